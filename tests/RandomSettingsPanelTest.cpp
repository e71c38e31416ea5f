/*
 * Checks the randomize options panel built from the Lumbrel groups: its fixed size, its close
 * button, one toggle per entry in table order, and a layout of two columns per group under drawn
 * headings and separators. The fixture builds a processor, a ParameterRandomizer over its
 * parameter state and the panel over that randomizer. Tests find controls by walking the panel's
 * children, so they rely on the toggles being added in table order. One test reads pixels from a
 * snapshot of the panel, and the click tests check that each toggle writes straight into its own
 * entry's enabled flag.
 */
#include "ButtonTextRoom.h"
#include "ClickHelpers.h"
#include "OrvanLumbrelAudioProcessor.h"
#include "PixelColours.h"
#include "RandomSettingsPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace
{
    class RandomSettingsPanelTest : public ::testing::Test
    {
    protected:
        /** The panel's toggles and close button, in child order. */
        std::vector<juce::ToggleButton*> toggles() const
        {
            std::vector<juce::ToggleButton*> result;

            // A TextButton is not a ToggleButton, so the close button drops out here and only the
            // entry toggles remain, in the order they were added.
            for (auto* child : panel.getChildren())
                if (auto* toggle = dynamic_cast<juce::ToggleButton*> (child))
                    result.push_back (toggle);

            return result;
        }

        juce::TextButton* closeButton() const
        {
            // Returns the first TextButton child, which is the close button since no toggle
            // matches; returns null when there is none.
            for (auto* child : panel.getChildren())
                if (auto* button = dynamic_cast<juce::TextButton*> (child))
                    return button;

            return nullptr;
        }

        // Declared in construction order: the randomizer binds to the processor's parameter state
        // and the panel to the randomizer, so moving these members would hand each an object not
        // yet built.
        OrvanLumbrelAudioProcessor processor;
        orvan::ParameterRandomizer randomizer { processor.apvts, orvan::ParameterRandomizer::makeLumbrelGroups() };
        orvan::RandomSettingsPanel panel { randomizer, "Randomize Options" };
    };

    TEST_F (RandomSettingsPanelTest, EditorTableGivesA260By246PanelWithACloseButton)
    {
        EXPECT_EQ (panel.getWidth(), 260);
        EXPECT_EQ (panel.getHeight(), 246);
        // The panel starts hidden; only its owner shows it.
        EXPECT_FALSE (panel.isVisible());

        auto* close = closeButton();
        ASSERT_NE (close, nullptr);
        EXPECT_EQ (close->getButtonText(), "X");
    }

    TEST_F (RandomSettingsPanelTest, TogglesFollowTheTableAllOnAndVisible)
    {
        const char* const labels[] = { "Attack", "Release", "Input Min", "Input Max", "Mode", "Range", "Grain Size" };

        const auto found = toggles();
        // Seven labels, one toggle per entry across all Lumbrel groups, and every entry starts
        // enabled.
        ASSERT_EQ (found.size(), std::size (labels));

        for (size_t i = 0; i < found.size(); ++i)
        {
            SCOPED_TRACE (labels[i]);
            EXPECT_EQ (found[i]->getButtonText(), labels[i]);
            EXPECT_TRUE (found[i]->getToggleState());
            EXPECT_TRUE (found[i]->isVisible());
        }
    }

    TEST_F (RandomSettingsPanelTest, ControlsLieInsideWithoutOverlapAndTheirTextsFit)
    {
        std::vector<juce::Component*> controls (panel.getChildren().begin(), panel.getChildren().end());
        // Eight children: the seven toggles and the close button.
        ASSERT_EQ (controls.size(), 8u);

        for (size_t i = 0; i < controls.size(); ++i)
        {
            const auto bounds = controls[i]->getBounds();
            SCOPED_TRACE (controls[i]->getName() + " " + bounds.toString());
            EXPECT_FALSE (bounds.isEmpty());
            // Each control must lie wholly inside the panel, and the inner loop checks every pair
            // once, each control against those after it.
            EXPECT_TRUE (panel.getLocalBounds().contains (bounds));
            for (size_t j = i + 1; j < controls.size(); ++j)
                EXPECT_FALSE (bounds.intersects (controls[j]->getBounds())) << controls[j]->getBounds().toString();
        }

        for (auto* toggle : toggles())
            EXPECT_TRUE (testing_helpers::textFits (*toggle)) << toggle->getButtonText();
        EXPECT_TRUE (testing_helpers::textFits (*closeButton()));
    }

    /** Toggles read in table order, two to a row, left column first; each group's rows start
        below the group before it, apart from it by room for the group's heading; the close
        button sits at the top right, above them all. */
    TEST_F (RandomSettingsPanelTest, TogglesReadInTableOrderInTwoColumnsUnderTheirGroups)
    {
        const auto found = toggles();
        const auto close = closeButton()->getBounds();
        EXPECT_GT (close.getX(), panel.getWidth() / 2);
        // The close button's bottom is the first line the group rows must clear.
        EXPECT_LE (close.getBottom(), found.front()->getY());

        // index runs through the flat toggle list across all groups, so found[index] is the
        // current group's first toggle when its inner loop starts.
        size_t index = 0;
        int previousGroupBottom = close.getBottom();

        for (const auto& group : randomizer.groups)
        {
            SCOPED_TRACE (group.name);
            const auto first = found[index]->getBounds();
            // At least half a toggle's height is left above each group's first row for its
            // heading.
            EXPECT_GE (first.getY() - previousGroupBottom, first.getHeight() / 2) << "room for the heading";

            for (size_t k = 0; k < group.entries.size(); ++k, ++index)
            {
                const auto b = found[index]->getBounds();
                SCOPED_TRACE (found[index]->getButtonText() + " " + b.toString());
                EXPECT_EQ (b.withZeroOrigin(), first.withZeroOrigin()) << "one size for all";
                // Odd k is the right column, on the same row as the toggle before it and starting
                // past its right edge; even k starts a new row in the left column, directly under
                // the previous row.
                if (k % 2 == 1)
                {
                    const auto left = found[index - 1]->getBounds();
                    EXPECT_EQ (b.getY(), left.getY()) << "beside its left neighbour";
                    EXPECT_GT (b.getX(), left.getRight());
                }
                else
                {
                    EXPECT_EQ (b.getX(), first.getX()) << "in the left column";
                    if (k > 0)
                    {
                        EXPECT_EQ (b.getY(), found[index - 1]->getBottom()) << "on the next row";
                    }
                }
            }
            // The next group's gap is measured from the bottom of this group's last row.
            previousGroupBottom = found[index - 1]->getBottom();
        }
        // Every toggle must be used by some group, with none left over.
        EXPECT_EQ (index, found.size());
    }

    /** Each group's heading is drawn in the room between the group before it (or the title
        band) and the group's first toggle row, starting at the toggles' left edge, with a
        separator line above every heading but the first. */
    TEST_F (RandomSettingsPanelTest, HeadingsAndSeparatorsAreDrawnInsideThePanelOverTheirGroups)
    {
        // Colours the panel paints for headings and separator lines; the tolerances below allow
        // for anti-aliased text but almost none for the line.
        const juce::Colour headingText { 0xff6090b0 };
        const juce::Colour separator { 0xff2a3545 };

        const auto image = panel.createComponentSnapshot (panel.getLocalBounds()).convertedToFormat (juce::Image::ARGB);
        const auto width = image.getWidth();

        /** Pixels of a row in the colour, and the leftmost of them. */
        const auto inkOfRow = [&image, width] (int y, juce::Colour colour, int within)
        {
            // left starts at the image width, so a row with no matching pixel leaves headingLeft
            // at width.
            std::pair<int, int> countAndLeft { 0, width };
            for (int x = 0; x < width; ++x)
            {
                if (testing_helpers::colourDistance (image.getPixelAt (x, y), colour) <= within)
                {
                    ++countAndLeft.first;
                    countAndLeft.second = std::min (countAndLeft.second, x);
                }
            }
            return countAndLeft;
        };

        const auto found = toggles();
        size_t index = 0;
        int above = closeButton()->getBottom();

        for (size_t g = 0; g < randomizer.groups.size(); ++g)
        {
            const auto& group = randomizer.groups[g];
            SCOPED_TRACE (group.name);
            const auto first = found[index]->getBounds();

            int headingPixels = 0, headingTop = -1, headingLeft = width, separatorRows = 0;
            // Scans only the gap between the previous group's last row (or the close button) and
            // this group's first row.
            for (int y = above; y < first.getY(); ++y)
            {
                const auto [count, left] = inkOfRow (y, headingText, 100); // the text's solid pixels
                if (count > 0 && headingTop < 0)
                    headingTop = y;
                headingPixels += count;
                headingLeft = std::min (headingLeft, left);

                // A separator row needs more than half the width in the line colour and must lie
                // above the heading's first inked row, so text rows never count as a line.
                if (headingTop < 0 && inkOfRow (y, separator, 4).first > width / 2)
                    ++separatorRows;
            }

            EXPECT_GT (headingPixels, 20) << "the heading between rows " << above << " and " << first.getY();
            EXPECT_NEAR (headingLeft, first.getX(), 3) << "over the group's left column";
            // Exactly one such row, so the line must be a single pixel row thick at this scale.
            EXPECT_EQ (separatorRows, g == 0 ? 0 : 1) << "a line above every heading but the first";

            // Skips this group's toggles so that found[index] becomes the next group's first.
            index += group.entries.size();
            above = found[index - 1]->getBottom();
        }
    }

    TEST_F (RandomSettingsPanelTest, PanelWithoutGroupsIs260By54)
    {
        // With no groups the panel keeps its width but shrinks to 54 pixels tall, holding only the
        // close button.
        orvan::ParameterRandomizer empty (processor.apvts, {});
        orvan::RandomSettingsPanel emptyPanel (empty, "Randomize Options");

        EXPECT_EQ (emptyPanel.getWidth(), 260);
        EXPECT_EQ (emptyPanel.getHeight(), 54);
        EXPECT_EQ (emptyPanel.getNumChildComponents(), 1); // only "X"
    }

    TEST_F (RandomSettingsPanelTest, TogglesStartFromTheFlagsAndClicksWriteThem)
    {
        auto groups = orvan::ParameterRandomizer::makeLumbrelGroups();
        // Flat index 5 in table order, so found[5] must start off while the other six start on.
        groups[2].entries[1].enabled = false; // "Range"
        orvan::ParameterRandomizer partly (processor.apvts, std::move (groups));
        orvan::RandomSettingsPanel partlyPanel (partly, "Randomize Options");

        std::vector<juce::ToggleButton*> found;
        for (auto* child : partlyPanel.getChildren())
            if (auto* toggle = dynamic_cast<juce::ToggleButton*> (child))
                found.push_back (toggle);

        ASSERT_EQ (found.size(), 7u);
        EXPECT_FALSE (found[5]->getToggleState());

        // Pointers to each entry's flag in flat table order, so flags[j] pairs with found[j].
        std::vector<bool*> flags;
        for (auto& group : partly.groups)
            for (auto& entry : group.entries)
                flags.push_back (&entry.enabled);

        // Each click flips its own entry's flag and no other; a second click restores it.
        std::vector<bool> expectedFlags { true, true, true, true, true, false, true };

        // The first round clicks every toggle once, leaving every flag inverted (Range true, the
        // rest false), and the second round turns them all back.
        for (int round = 0; round < 2; ++round)
        {
            for (size_t i = 0; i < found.size(); ++i)
            {
                SCOPED_TRACE (found[i]->getButtonText() + " round " + juce::String (round));
                testing_helpers::click (*found[i]);
                expectedFlags[i] = ! expectedFlags[i];

                for (size_t j = 0; j < flags.size(); ++j)
                {
                    // Both the entry flag and the shown state of every toggle must match after
                    // each single click, so a click that touched a neighbour fails at once.
                    EXPECT_EQ (*flags[j], expectedFlags[j]) << "entry " << j;
                    EXPECT_EQ (found[j]->getToggleState(), expectedFlags[j]) << "toggle " << j;
                }
            }
        }
    }

    TEST_F (RandomSettingsPanelTest, CloseButtonHidesThePanel)
    {
        // Shown first, because a panel that is already hidden would pass the check without the
        // click doing anything.
        panel.setVisible (true);
        auto* close = closeButton();
        ASSERT_NE (close, nullptr);

        testing_helpers::click (*close);

        EXPECT_FALSE (panel.isVisible());
    }
} // namespace
