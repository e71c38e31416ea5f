#include "ClickHelpers.h"
#include "OrvanLumbrelAudioProcessor.h"
#include "RandomSettingsPanel.h"

#include <gtest/gtest.h>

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

            for (auto* child : panel.getChildren())
                if (auto* toggle = dynamic_cast<juce::ToggleButton*> (child))
                    result.push_back (toggle);

            return result;
        }

        juce::TextButton* closeButton() const
        {
            for (auto* child : panel.getChildren())
                if (auto* button = dynamic_cast<juce::TextButton*> (child))
                    return button;

            return nullptr;
        }

        OrvanLumbrelAudioProcessor processor;
        orvan::ParameterRandomizer randomizer { processor.apvts, orvan::ParameterRandomizer::makeLumbrelGroups() };
        orvan::RandomSettingsPanel panel { randomizer, "Randomize Options" };
    };

    TEST_F (RandomSettingsPanelTest, EditorTableGivesA260By246PanelWithCloseButtonTopRight)
    {
        EXPECT_EQ (panel.getWidth(), 260);
        EXPECT_EQ (panel.getHeight(), 246);
        EXPECT_FALSE (panel.isVisible());

        auto* close = closeButton();
        ASSERT_NE (close, nullptr);
        EXPECT_EQ (close->getButtonText(), "X");
        EXPECT_EQ (close->getBounds(), juce::Rectangle<int> (228, 6, 24, 24));
    }

    TEST_F (RandomSettingsPanelTest, TogglesFillTwoColumnsUnderTheirGroupsInTableOrder)
    {
        struct Expected { const char* label; juce::Rectangle<int> bounds; };
        const Expected expected[] = {
            { "Attack",     { 14, 64, 110, 24 } },  { "Release",   { 135, 64, 110, 24 } },
            { "Input Min",  { 14, 120, 110, 24 } }, { "Input Max", { 135, 120, 110, 24 } },
            { "Mode",       { 14, 176, 110, 24 } }, { "Range",     { 135, 176, 110, 24 } },
            { "Grain Size", { 14, 200, 110, 24 } },
        };

        const auto found = toggles();
        ASSERT_EQ (found.size(), std::size (expected));

        for (size_t i = 0; i < found.size(); ++i)
        {
            SCOPED_TRACE (expected[i].label);
            EXPECT_EQ (found[i]->getButtonText(), expected[i].label);
            EXPECT_EQ (found[i]->getBounds(), expected[i].bounds);
            EXPECT_TRUE (found[i]->getToggleState());
            EXPECT_TRUE (found[i]->isVisible());
        }
    }

    TEST_F (RandomSettingsPanelTest, PanelWithoutGroupsIs260By54)
    {
        orvan::ParameterRandomizer empty (processor.apvts, {});
        orvan::RandomSettingsPanel emptyPanel (empty, "Randomize Options");

        EXPECT_EQ (emptyPanel.getWidth(), 260);
        EXPECT_EQ (emptyPanel.getHeight(), 54);
        EXPECT_EQ (emptyPanel.getNumChildComponents(), 1); // only "X"
    }

    TEST_F (RandomSettingsPanelTest, TogglesStartFromTheFlagsAndClicksWriteThem)
    {
        auto groups = orvan::ParameterRandomizer::makeLumbrelGroups();
        groups[2].entries[1].enabled = false; // "Range"
        orvan::ParameterRandomizer partly (processor.apvts, std::move (groups));
        orvan::RandomSettingsPanel partlyPanel (partly, "Randomize Options");

        std::vector<juce::ToggleButton*> found;
        for (auto* child : partlyPanel.getChildren())
            if (auto* toggle = dynamic_cast<juce::ToggleButton*> (child))
                found.push_back (toggle);

        ASSERT_EQ (found.size(), 7u);
        EXPECT_FALSE (found[5]->getToggleState());

        std::vector<bool*> flags;
        for (auto& group : partly.groups)
            for (auto& entry : group.entries)
                flags.push_back (&entry.enabled);

        // Each click flips its own entry's flag and no other; a second click restores it.
        std::vector<bool> expectedFlags { true, true, true, true, true, false, true };

        for (int round = 0; round < 2; ++round)
        {
            for (size_t i = 0; i < found.size(); ++i)
            {
                SCOPED_TRACE (found[i]->getButtonText() + " round " + juce::String (round));
                testing_helpers::click (*found[i]);
                expectedFlags[i] = ! expectedFlags[i];

                for (size_t j = 0; j < flags.size(); ++j)
                {
                    EXPECT_EQ (*flags[j], expectedFlags[j]) << "entry " << j;
                    EXPECT_EQ (found[j]->getToggleState(), expectedFlags[j]) << "toggle " << j;
                }
            }
        }
    }

    TEST_F (RandomSettingsPanelTest, CloseButtonHidesThePanel)
    {
        panel.setVisible (true);
        auto* close = closeButton();
        ASSERT_NE (close, nullptr);

        testing_helpers::click (*close);

        EXPECT_FALSE (panel.isVisible());
    }
} // namespace
