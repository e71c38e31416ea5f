/*
 * Checks the processor's parameter list against the shared table in testing_helpers: order, IDs,
 * names, flags, and the text shown at the start, default, middle and end of each range. param
 * looks a parameter up by ID and throws when it is missing. textAt snaps a normalised position
 * through the parameter's own range before asking for its text. Further tests pin down the parsing
 * of typed text, the steps of grain size and pitch range, and that choice parameters hold their
 * index as the raw value.
 */
#include "OrvanLumbrelAudioProcessor.h"
#include "ParameterTable.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
    class ParametersTest : public ::testing::Test
    {
    protected:
        OrvanLumbrelAudioProcessor processor;

        juce::RangedAudioParameter& param (const char* id)
        {
            auto* p = processor.apvts.getParameter (id);
            // Throwing instead of returning null makes a missing ID fail the test rather than
            // crash on the dereference.
            if (p == nullptr)
                throw std::runtime_error (std::string ("no parameter ") + id);
            return *p;
        }

        juce::String textAt (const char* id, float normalised)
        {
            auto& p = param (id);
            // The round trip through the real range yields the text for the value the parameter
            // would actually hold, steps included.
            return p.getText (p.convertTo0to1 (p.convertFrom0to1 (normalised)), 1024);
        }
    };
} // namespace

TEST_F (ParametersTest, ElevenParametersInOrderWithNamesAndNoLabel)
{
    const auto& rows = testing_helpers::parameterFaces;
    const auto& list = processor.getParameters();
    ASSERT_EQ (list.size(), testing_helpers::parameterCount);

    for (int i = 0; i < list.size(); ++i)
    {
        SCOPED_TRACE (rows[i].id);
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (list[i]);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->getParameterID(), rows[i].id);
        EXPECT_EQ (p->getName (100), rows[i].name);
        EXPECT_EQ (p->getLabel(), "");
        EXPECT_TRUE (p->isAutomatable());
        EXPECT_FALSE (p->isMetaParameter());
        EXPECT_EQ (p->getCategory(), juce::AudioProcessorParameter::genericParameter);
        EXPECT_EQ (p->getVersionHint(), 0);
        // Only the first two parameters are choices; every later one must not be.
        EXPECT_EQ (dynamic_cast<juce::AudioParameterChoice*> (p) != nullptr, i < 2);
    }
}

TEST_F (ParametersTest, ValueTextsAtStartDefaultAndEnd)
{
    for (const auto& row : testing_helpers::parameterFaces)
    {
        SCOPED_TRACE (row.id);
        auto& p = param (row.id);
        EXPECT_EQ (textAt (row.id, 0.0f), row.startText);
        EXPECT_EQ (p.getCurrentValueAsText(), row.defaultText);
        EXPECT_EQ (textAt (row.id, 1.0f), row.endText);
        EXPECT_NEAR (p.getDefaultValue(), row.normalisedDefault, 1.0e-4f);
        if (row.halfText != nullptr)
        {
            EXPECT_EQ (textAt (row.id, 0.5f), row.halfText);
        }
    }
}

TEST_F (ParametersTest, TextIsWholeWhateverLengthIsAsked)
{
    auto& attack = param ("attackMs");
    // A maximum length of 4 still returns the full text.
    EXPECT_EQ (attack.getText (1.0f, 4), "2000.0 ms");
}

TEST_F (ParametersTest, TypedTextIsReadByItsLeadingNumberAndHeldInRange)
{
    auto& attack = param ("attackMs");
    EXPECT_EQ (attack.getText (attack.getValueForText ("250 ms"), 0), "250.0 ms");
    EXPECT_EQ (attack.getText (attack.getValueForText ("250"), 0), "250.0 ms");
    // Out-of-range numbers are clamped: 3000 gives the 2000 ms top and -5 the 0.1 ms bottom, and
    // the unit suffix is ignored.
    EXPECT_EQ (attack.getText (attack.getValueForText ("3000"), 0), "2000.0 ms");
    EXPECT_EQ (attack.getText (attack.getValueForText ("-5"), 0), "0.1 ms");
}

TEST_F (ParametersTest, GrainSizeMovesInWholeMillisecondsAndPitchRangeInHalfSemitones)
{
    auto& grain = param ("grainSizeMs");
    for (int i = 0; i <= 200; ++i)
        ASSERT_FALSE (grain.getText ((float) i / 200.0f, 0).containsChar ('.')) << i;

    auto& range = param ("pitchRangeSt");
    std::set<float> values;
    for (int i = 0; i <= 4000; ++i)
        values.insert (range.convertFrom0to1 ((float) i / 4000.0f));
    // Sampling 4001 positions hits every step: from 1 to 48 in half semitones is (48 - 1) / 0.5 +
    // 1 = 95 values.
    EXPECT_EQ (values.size(), 95u);
    EXPECT_EQ (*values.begin(), 1.0f);
    EXPECT_EQ (*values.rbegin(), 48.0f);
}

TEST_F (ParametersTest, RawValuesOfChoicesAreTheirIndexes)
{
    param ("pitchMode").setValueNotifyingHost (1.0f);
    param ("detectorMode").setValueNotifyingHost (1.0f);
    // Normalised 1.0 gives raw 2 for pitchMode, the index of its third choice, and raw 1 for
    // detectorMode, its second.
    EXPECT_EQ (processor.apvts.getRawParameterValue ("pitchMode")->load(), 2.0f);
    EXPECT_EQ (processor.apvts.getRawParameterValue ("detectorMode")->load(), 1.0f);
    EXPECT_EQ (param ("pitchMode").getCurrentValueAsText(), "Varispeed");
    EXPECT_EQ (param ("detectorMode").getCurrentValueAsText(), "RMS");
}
