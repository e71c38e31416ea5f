#include "ButtonTextRoom.h"
#include "ClickHelpers.h"
#include "OrvanLumbrelAudioProcessor.h"
#include "RandomSettingsPanel.h"
#include "RandomizerControls.h"
#include "TestArtefacts.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

namespace
{
    /** Stands in for the editor window: a plain parent with the window's dark background. */
    struct Window final : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (getBackground()); }
        // Static so the snapshot test can compare pixels with the same colour the window fills.
        static juce::Colour getBackground() { return juce::Colour (0xff161b22); }
    };

    class RandomizerControlsTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // Created in SetUp so the lambda can capture this; the callback only counts, which
            // lets tests tell reset clicks from die clicks.
            controls = std::make_unique<orvan::RandomizerControls> (randomizer, [this] { ++resets; });
        }

        /** reset, die, gear: the strip's buttons in the order they were added. */
        juce::TextButton& button (int index) const
        {
            // The panel never becomes the strip's child, so indices 0 to 2 are always the three
            // buttons.
            return *dynamic_cast<juce::TextButton*> (controls->getChildComponent (index));
        }

        juce::TextButton& resetButton() const     { return button (0); }
        juce::TextButton& randomizeButton() const { return button (1); }
        juce::TextButton& gearButton() const      { return button (2); }

        /** The options panel, once the gear has put it into the window. */
        orvan::RandomSettingsPanel* panelIn (juce::Component& parent) const
        {
            // The panel is added to the strip's parent, so it is searched for there rather than in
            // the strip.
            for (auto* child : parent.getChildren())
                if (auto* panel = dynamic_cast<orvan::RandomSettingsPanel*> (child))
                    return panel;

            return nullptr;
        }

        /** Places the strip in a window of the given size, as the editor's layout does. */
        void placeInWindow (juce::Rectangle<int> windowSize, juce::Rectangle<int> stripBounds)
        {
            window.setSize (windowSize.getWidth(), windowSize.getHeight());
            // The strip needs a parent before the gear can open the panel, since the panel goes
            // into that parent.
            window.addAndMakeVisible (*controls);
            controls->setBounds (stripBounds);
        }

        OrvanLumbrelAudioProcessor processor;
        orvan::ParameterRandomizer randomizer { processor.apvts, orvan::ParameterRandomizer::makeLumbrelGroups() };
        Window window;
        int resets = 0;
        // Declared last so it is destroyed first, while the window and randomizer it refers to
        // still exist.
        std::unique_ptr<orvan::RandomizerControls> controls;
    };

    TEST_F (RandomizerControlsTest, ButtonsShowResetDieAndGearAsSingleCodePointsWithTheirColours)
    {
        // Only the three buttons exist, because no gear click has yet happened inside a window.
        ASSERT_EQ (controls->getNumChildComponents(), 3); // the panel is nobody's child yet

        // Expected text, fill and off-state text colour for each button, in child order.
        struct Expected { juce::String text; juce::uint32 fill, textColour; };
        const Expected expected[] = {
            { "Reset",                                        0xff3a4454, 0xffe7f0ff },
            { juce::String::charToString ((juce::juce_wchar) 0x1F3B2), 0xff4a5568, 0xffffcc66 },
            { juce::String::charToString ((juce::juce_wchar) 0x2699),  0xff2a3444, 0xff8899aa },
        };

        for (int i = 0; i < 3; ++i)
        {
            SCOPED_TRACE (i);
            auto& b = button (i);
            EXPECT_EQ (b.getButtonText(), expected[i].text);
            EXPECT_EQ (b.findColour (juce::TextButton::buttonColourId).getARGB(), expected[i].fill);
            EXPECT_EQ (b.findColour (juce::TextButton::textColourOffId).getARGB(), expected[i].textColour);
        }

        EXPECT_EQ (randomizeButton().getButtonText().length(), 1);
        EXPECT_EQ (gearButton().getButtonText().length(), 1); // no variation selector
        // Compares the raw UTF-8 bytes, so any extra code point after the gear fails here as well
        // as in the length check.
        EXPECT_STREQ (gearButton().getButtonText().toRawUTF8(), "\xE2\x9A\x99");
    }

    /** The strip at the editor's smallest, start and largest sizes, and between. */
    class RandomizerControlsStripTest : public RandomizerControlsTest,
                                        public ::testing::WithParamInterface<juce::Point<int>>
    {
    };

    TEST_P (RandomizerControlsStripTest, ResetDieAndGearStandInOrderInsideTheStripAndTheirTextsFit)
    {
        // The parameter's x is the strip width and y its height; setSize lays the buttons out
        // again.
        controls->setSize (GetParam().x, GetParam().y);
        const auto strip = controls->getLocalBounds();
        juce::TextButton* const order[] = { &resetButton(), &randomizeButton(), &gearButton() };

        for (size_t i = 0; i < 3; ++i)
        {
            auto& b = *order[i];
            SCOPED_TRACE (b.getButtonText() + " " + b.getBounds().toString());
            EXPECT_TRUE (strip.contains (b.getBounds()));
            EXPECT_EQ (b.getY(), 0) << "the strip's whole height";
            EXPECT_EQ (b.getHeight(), strip.getHeight());
            if (i > 0)
            {
                // Each button starts past the previous one's right edge, so neighbours never
                // touch.
                EXPECT_GT (b.getX(), order[i - 1]->getRight()) << "left to right, apart";
            }
        }

        // Reset sits flush left and the gear flush right.
        EXPECT_EQ (resetButton().getX(), 0);
        EXPECT_EQ (gearButton().getRight(), strip.getRight());
        EXPECT_GE (resetButton().getWidth(), randomizeButton().getWidth()) << "the word gets the wider share";

        // The die's own drawing is DieButtonTest's; the word and the gear are plain text.
        EXPECT_TRUE (testing_helpers::textFits (resetButton()));
        EXPECT_TRUE (testing_helpers::textFits (gearButton()));
    }

    TEST_F (RandomizerControlsTest, GearKeepsItsWidthAtEverySize)
    {
        // These are the smallest and largest sizes from the list below.
        controls->setSize (110, 13);
        const int gearWidth = gearButton().getWidth();
        controls->setSize (440, 52);
        EXPECT_EQ (gearButton().getWidth(), gearWidth);
    }

    // Five sizes with one aspect ratio: half, three quarters, once, one and a half and twice
    // 220x26. The lambda names each case, for example 110x13.
    INSTANTIATE_TEST_SUITE_P (StripSizes, RandomizerControlsStripTest,
                              ::testing::Values (juce::Point<int> { 110, 13 }, juce::Point<int> { 165, 19 },
                                                 juce::Point<int> { 220, 26 }, juce::Point<int> { 330, 39 },
                                                 juce::Point<int> { 440, 52 }),
                              [] (const auto& size) { return std::to_string (size.param.x) + "x" + std::to_string (size.param.y); });

    struct Placement
    {
        // window supplies only a size; strip is the strip's bounds in the window, and panel is the
        // bounds the panel must get.
        juce::Rectangle<int> window, strip, panel;
    };

    // Lets gtest print a failing placement as its strip and window size.
    void PrintTo (const Placement& p, std::ostream* os)
    {
        *os << "strip " << p.strip.toString() << " in " << p.window.getWidth() << "x" << p.window.getHeight();
    }

    class RandomizerControlsPlacementTest : public RandomizerControlsTest,
                                            public ::testing::WithParamInterface<Placement>
    {
    };

    TEST_P (RandomizerControlsPlacementTest, GearOpensThePanelRightAlignedAboveTheStripKeptOffTheWindowEdges)
    {
        const auto& c = GetParam();
        placeInWindow (c.window, c.strip);

        testing_helpers::click (gearButton());

        auto* panel = panelIn (window);
        ASSERT_NE (panel, nullptr);
        EXPECT_TRUE (panel->isVisible());
        EXPECT_EQ (panel->getBounds(), c.panel);
        // The panel must be the window's last child, drawn over every sibling.
        EXPECT_EQ (window.getChildComponent (window.getNumChildComponents() - 1), panel); // frontmost
    }

    // In the 900x750 window the strip's right edge is 230, so a 260-wide panel would start at -30
    // and is raised to 5, and its top is 588 - 246 - 5 = 337. In the large window the panel starts
    // at 460 - 260 = 200 with its top at 1176 - 246 - 5 = 925. With the strip at y 100 the top
    // would be 100 - 246 - 5 = -151, also raised to 5.
    INSTANTIATE_TEST_SUITE_P (WindowSizes, RandomizerControlsPlacementTest, ::testing::Values (
        Placement { { 900, 750 },   { 10, 588, 220, 26 },  { 5, 337, 260, 246 } },   // x -30 raised to 5
        Placement { { 1800, 1500 }, { 20, 1176, 440, 52 }, { 200, 925, 260, 246 } },
        Placement { { 900, 750 },   { 10, 100, 220, 26 },  { 5, 5, 260, 246 } }));  // y raised to 5 as well

    TEST_F (RandomizerControlsTest, GearTogglesThePanelAndReopensItAtTheNewPlace)
    {
        placeInWindow ({ 900, 750 }, { 10, 588, 220, 26 });
        juce::Component curveEditor;
        // Added after the strip, so opening must still bring the panel in front of a later
        // sibling.
        window.addAndMakeVisible (curveEditor); // a sibling added after the strip

        testing_helpers::click (gearButton());
        auto* panel = panelIn (window);
        ASSERT_NE (panel, nullptr);
        EXPECT_TRUE (panel->isVisible());

        testing_helpers::click (gearButton());
        EXPECT_FALSE (panel->isVisible());
        // Closing keeps the same panel object in the window for the next opening.
        EXPECT_EQ (panelIn (window), panel); // hidden, not deleted

        // Adding curveEditor again moves it to the front, so reopening must raise the panel once
        // more.
        window.addAndMakeVisible (curveEditor); // brought to the front meanwhile
        window.setSize (1800, 1500);
        controls->setBounds (20, 1176, 440, 52);
        EXPECT_FALSE (panel->isVisible()); // resizing does not move or show it

        testing_helpers::click (gearButton());
        EXPECT_TRUE (panel->isVisible());
        // Reopening recomputes the place from the strip's new bounds: 460 - 260 = 200 and 1176 -
        // 246 - 5 = 925.
        EXPECT_EQ (panel->getPosition(), juce::Point<int> (200, 925));
        EXPECT_EQ (window.getChildComponent (window.getNumChildComponents() - 1), panel);
    }

    TEST_F (RandomizerControlsTest, CloseButtonHidesAndGearShowsAgain)
    {
        placeInWindow ({ 900, 750 }, { 10, 588, 220, 26 });
        testing_helpers::click (gearButton());
        auto* panel = panelIn (window);
        ASSERT_NE (panel, nullptr);

        juce::TextButton* close = nullptr;
        // The panel's only TextButton is its close button, since its toggles are ToggleButtons.
        for (auto* child : panel->getChildren())
            if (auto* b = dynamic_cast<juce::TextButton*> (child))
                close = b;

        ASSERT_NE (close, nullptr);
        testing_helpers::click (*close);
        EXPECT_FALSE (panel->isVisible());

        testing_helpers::click (gearButton());
        EXPECT_TRUE (panel->isVisible());
    }

    TEST_F (RandomizerControlsTest, GearDoesNothingWhileTheStripHasNoParent)
    {
        // Sized but never added to the window, so there is no parent to put the panel in.
        controls->setSize (220, 26);
        testing_helpers::click (gearButton());

        // Still three children, so the panel was not put into the strip instead.
        EXPECT_EQ (controls->getNumChildComponents(), 3);
        EXPECT_EQ (panelIn (window), nullptr);
    }

    TEST_F (RandomizerControlsTest, DestroyingTheStripTakesItsPanelOutOfTheWindow)
    {
        placeInWindow ({ 900, 750 }, { 10, 588, 220, 26 });
        testing_helpers::click (gearButton());
        ASSERT_NE (panelIn (window), nullptr);

        // Destroying the strip while its panel is open must leave the window with no children at
        // all, neither strip nor panel.
        controls.reset();

        EXPECT_EQ (window.getNumChildComponents(), 0);
    }

    TEST_F (RandomizerControlsTest, DieRandomizesTheEnabledParametersAndTheCurve)
    {
        int curveCalls = 0;
        // Replaces the curve hook with a counter so the test sees exactly one call per die click.
        randomizer.onRandomize = [&] (juce::Random&) { ++curveCalls; };
        auto* attack = processor.apvts.getParameter (ParamID::attackMs);
        auto* dryWet = processor.apvts.getParameter (ParamID::dryWetPct);
        const auto attackBefore = attack->getValue();
        const auto dryWetBefore = dryWet->getValue();

        testing_helpers::click (randomizeButton());

        EXPECT_EQ (curveCalls, 1);
        // Attack belongs to an enabled group, so randomizing must move it; dry/wet belongs to no
        // group and must stay put.
        EXPECT_NE (attack->getValue(), attackBefore);
        EXPECT_EQ (dryWet->getValue(), dryWetBefore); // in no group
        // The die must not trigger the reset callback.
        EXPECT_EQ (resets, 0);
    }

    TEST_F (RandomizerControlsTest, ResetCallsTheResetCallbackAndDoesNothingWithoutOne)
    {
        testing_helpers::click (resetButton());
        EXPECT_EQ (resets, 1);

        // A null reset callback is accepted, and clicking reset then has no effect.
        orvan::RandomizerControls withoutReset (randomizer, nullptr);
        auto* reset = dynamic_cast<juce::TextButton*> (withoutReset.getChildComponent (0));
        ASSERT_NE (reset, nullptr);
        testing_helpers::click (*reset); // must not throw
        EXPECT_EQ (resets, 1);
    }

    TEST_F (RandomizerControlsTest, RendersTheOpenPanelAboveTheStrip)
    {
        placeInWindow ({ 280, 300 }, { 10, 262, 220, 26 });
        testing_helpers::click (gearButton());
        auto* panel = panelIn (window);
        ASSERT_NE (panel, nullptr);
        // The strip's right edge 230 minus 260 gives -30, raised to 5; the top is 262 - 246 - 5 =
        // 11.
        ASSERT_EQ (panel->getBounds(), juce::Rectangle<int> (5, 11, 260, 246));

        // A snapshot at scale 2 of the 280-wide window is 560 pixels wide, so every sample point
        // below is doubled.
        const auto image = window.createComponentSnapshot (window.getLocalBounds(), true, 2.0f);
        ASSERT_EQ (image.getWidth(), 560);

        // The panel is drawn over the window; beside it the window shows.
        const auto windowColour = window.getBackground();
        // (120, 230) lies inside the panel's 5..265 by 11..257, while (270, 100) lies to its right
        // and above the strip.
        EXPECT_NE (image.getPixelAt (2 * 120, 2 * 230), windowColour) << "inside the panel";
        EXPECT_EQ (image.getPixelAt (2 * 270, 2 * 100), windowColour) << "beside the panel";

        // Saves the image for inspection; the assertions above do not depend on it.
        testing_helpers::saveArtefact (image, "randomizer-controls-open-panel.png");
    }
} // namespace
