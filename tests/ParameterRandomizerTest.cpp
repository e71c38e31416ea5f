/*
 * Tests that the randomiser takes one float per enabled, existing table entry, in the editor
 * table's order, from the generator it is given, and then passes that same generator on to
 * onRandomize. The fixture snapshots every ranged parameter's normalised value before a run. It
 * then replays a second generator with the same seed to predict each drawn value after the
 * parameter's own snapping. Disabled entries and IDs the processor lacks take no draw and keep
 * their values, and a host listener counts change notifications and gestures.
 */
#include "OrvanLumbrelAudioProcessor.h"
#include "ParameterRandomizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace
{
    /** Counts what the host hears: value changes and change gestures. */
    struct HostListener final : juce::AudioProcessorListener
    {
        // Records the index of each change so the test can count notifications; the value itself
        // is ignored.
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { changed.push_back (index); }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        // Begin and end add to one counter, so any gesture at all leaves it non-zero.
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++gestures; }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++gestures; }

        std::vector<int> changed;
        int gestures = 0;
    };

    class ParameterRandomizerTest : public ::testing::Test
    {
    protected:
        // A fixed seed lets a reference generator built with it replay exactly the draws the
        // randomiser made.
        static constexpr juce::int64 seed = 20240611;

        /** The parameter IDs of the editor's table, in drawing order. */
        static std::vector<juce::String> tableOrder()
        {
            std::vector<juce::String> ids;

            // Built from the same group factory the randomiser is constructed with, so this order
            // is the order the draws are expected in.
            for (const auto& group : orvan::ParameterRandomizer::makeLumbrelGroups())
                for (const auto& entry : group.entries)
                    ids.push_back (entry.paramID);

            return ids;
        }

        /** Every parameter's normalised value, by ID. */
        std::map<juce::String, float> snapshot() const
        {
            std::map<juce::String, float> values;

            // Only ranged parameters carry an ID here; any others are left out of every
            // comparison.
            for (auto* p : processor.getParameters())
                if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
                    values[ranged->getParameterID()] = ranged->getValue();

            return values;
        }

        /** The normalised value a parameter ends with when given the draw v (its own snapping included). */
        float expectedAfterDraw (const juce::String& id, float v) const
        {
            auto* parameter = processor.apvts.getParameter (id);
            // The raw draw is mapped into the real range and back, so a stepped or choice
            // parameter is compared against the normalised value it actually snapped to, not the
            // raw float.
            return parameter->convertTo0to1 (parameter->convertFrom0to1 (v));
        }

        /** Checks that the listed IDs took consecutive draws of a generator seeded like the randomiser's,
            that every other parameter kept its value, and returns that reference generator. */
        void expectDrawsInOrder (const std::vector<juce::String>& drawnIDs,
                                 const std::map<juce::String, float>& before,
                                 juce::Random& reference) const
        {
            const auto after = snapshot();
            const std::set<juce::String> drawn (drawnIDs.begin(), drawnIDs.end());

            for (const auto& id : drawnIDs)
            {
                SCOPED_TRACE (id);
                // Takes one reference draw per expected ID, in order; an entry that consumed a
                // draw it shouldn't have shifts every later expectation.
                const auto v = reference.nextFloat();
                EXPECT_NEAR (after.at (id), expectedAfterDraw (id, v), 1.0e-6f);
            }

            for (const auto& [id, value] : before)
            {
                // Parameters outside the drawn list must be exactly unchanged, which catches
                // disabled entries or neighbours being written.
                if (drawn.count (id) == 0)
                {
                    EXPECT_EQ (after.at (id), value) << id;
                }
            }
        }

        // Returns a pointer into the randomiser's own groups so a test can toggle enabled after
        // construction; nullptr when the ID is absent.
        orvan::ParameterRandomizer::Entry* findEntry (orvan::ParameterRandomizer& randomizer, const juce::String& id)
        {
            for (auto& group : randomizer.groups)
                for (auto& entry : group.entries)
                    if (entry.paramID == id)
                        return &entry;

            return nullptr;
        }

        OrvanLumbrelAudioProcessor processor;
    };

    TEST_F (ParameterRandomizerTest, EditorTableNamesSevenExistingParametersUnderThreeHeadingsAllEnabled)
    {
        struct Row { const char* group; const char* id; const char* label; };
        const Row expected[] = {
            { "ENVELOPE", "attackMs", "Attack" },        { "ENVELOPE", "releaseMs", "Release" },
            { "INPUT RANGE", "inputMinDb", "Input Min" }, { "INPUT RANGE", "inputMaxDb", "Input Max" },
            { "PITCH", "pitchMode", "Mode" },            { "PITCH", "pitchRangeSt", "Range" },
            { "PITCH", "grainSizeMs", "Grain Size" },
        };

        const auto groups = orvan::ParameterRandomizer::makeLumbrelGroups();
        // The row counter walks the flat expected list across group boundaries, so the headings
        // must hold exactly these rows in this order.
        ASSERT_EQ (groups.size(), 3u);

        size_t row = 0;

        for (const auto& group : groups)
        {
            for (const auto& entry : group.entries)
            {
                ASSERT_LT (row, std::size (expected));
                SCOPED_TRACE (entry.paramID);
                EXPECT_EQ (group.name, expected[row].group);
                EXPECT_EQ (entry.paramID, expected[row].id);
                EXPECT_EQ (entry.label, expected[row].label);
                EXPECT_TRUE (entry.enabled);
                // Each table row must name a parameter the processor really has.
                EXPECT_NE (processor.apvts.getParameter (entry.paramID), nullptr);
                ++row;
            }
        }

        // Catches a table with fewer rows than expected, which the bound check inside the loop
        // cannot.
        EXPECT_EQ (row, std::size (expected));
    }

    TEST_F (ParameterRandomizerTest, SeededGeneratorDrawsEntriesInTableOrderThenHandsItToOnRandomize)
    {
        orvan::ParameterRandomizer randomizer (processor.apvts, orvan::ParameterRandomizer::makeLumbrelGroups());
        HostListener host;
        processor.addListener (&host);

        juce::Random* handedOver = nullptr;
        float nextDrawInCallback = -1.0f;
        randomizer.onRandomize = [&] (juce::Random& r)
        {
            handedOver = &r;
            // Drawing once here exposes the generator's position: it must be the value right after
            // the seven parameter draws.
            nextDrawInCallback = r.nextFloat();
        };

        const auto before = snapshot();
        juce::Random random (seed);
        randomizer.randomize (random);
        // host is a local, so it is detached before the test body ends and the fixture's processor
        // can no longer reach it.
        processor.removeListener (&host);

        juce::Random reference (seed);
        expectDrawsInOrder (tableOrder(), before, reference);

        // The callback gets the caller's own generator, not a new one, so it continues the same
        // sequence.
        EXPECT_EQ (handedOver, &random);
        EXPECT_EQ (nextDrawInCallback, reference.nextFloat());

        // The host hears each of the seven values, with no gesture around them.
        EXPECT_EQ (host.changed.size(), 7u);
        // Values reach the host as plain changes with no begin/end gesture pair around them.
        EXPECT_EQ (host.gestures, 0);
    }

    class ParameterRandomizerSkipTest : public ParameterRandomizerTest,
                                        public ::testing::WithParamInterface<std::vector<const char*>>
    {
    };

    TEST_P (ParameterRandomizerSkipTest, SkippedEntriesConsumeNoDraw)
    {
        const auto& disabled = GetParam();
        orvan::ParameterRandomizer randomizer (processor.apvts, orvan::ParameterRandomizer::makeLumbrelGroups());
        std::vector<juce::String> drawn;

        for (const auto& id : tableOrder())
        {
            auto* entry = findEntry (randomizer, id);
            ASSERT_NE (entry, nullptr) << id;
            // An entry stays enabled unless this case lists its ID; the enabled ones form the
            // expected draw order.
            entry->enabled = std::none_of (disabled.begin(), disabled.end(), [&id] (const char* d) { return id == d; });

            if (entry->enabled)
                drawn.push_back (id);
        }

        float curveDraw = -1.0f;
        randomizer.onRandomize = [&] (juce::Random& r) { curveDraw = r.nextFloat(); };

        const auto before = snapshot();
        juce::Random random (seed);
        randomizer.randomize (random);

        juce::Random reference (seed);
        expectDrawsInOrder (drawn, before, reference); // disabled entries keep their values
        // The callback's draw follows the last enabled entry's, so skipped entries must not
        // advance the generator.
        EXPECT_EQ (curveDraw, reference.nextFloat());
    }

    // The cases disable the first entry, entries in two different groups, and the last entry.
    INSTANTIATE_TEST_SUITE_P (DisabledEntries, ParameterRandomizerSkipTest, ::testing::Values (
        std::vector<const char*> { ParamID::attackMs },
        std::vector<const char*> { ParamID::attackMs, ParamID::pitchMode },
        std::vector<const char*> { ParamID::inputMaxDb, ParamID::grainSizeMs }));

    TEST_F (ParameterRandomizerTest, UnknownParameterIDIsSkippedWithoutADraw)
    {
        // A single hand-built group whose middle ID matches no parameter; the expected draws go
        // straight from attack to release.
        orvan::ParameterRandomizer randomizer (processor.apvts,
                                               { { "G", { { ParamID::attackMs, "Attack", true },
                                                          { "noSuchParameter", "Ghost", true },
                                                          { ParamID::releaseMs, "Release", true } } } });
        const auto before = snapshot();
        juce::Random random (seed);
        randomizer.randomize (random);

        juce::Random reference (seed);
        expectDrawsInOrder ({ ParamID::attackMs, ParamID::releaseMs }, before, reference);
    }

    TEST_F (ParameterRandomizerTest, AllDisabledChangesNothingAndStillCallsOnRandomizeFromTheFirstDraw)
    {
        auto groups = orvan::ParameterRandomizer::makeLumbrelGroups();

        for (auto& group : groups)
            for (auto& entry : group.entries)
                entry.enabled = false;

        orvan::ParameterRandomizer randomizer (processor.apvts, std::move (groups));
        int calls = 0;
        float firstDraw = -1.0f;
        randomizer.onRandomize = [&] (juce::Random& r)
        {
            ++calls;
            firstDraw = r.nextFloat();
        };

        const auto before = snapshot();
        juce::Random random (seed);
        randomizer.randomize (random);

        // Comparing the whole map shows no parameter moved at all.
        EXPECT_EQ (snapshot(), before);
        EXPECT_EQ (calls, 1);
        // With nothing drawn, the callback's first value is the generator's very first output for
        // this seed.
        EXPECT_EQ (firstDraw, juce::Random (seed).nextFloat());
    }

    TEST_F (ParameterRandomizerTest, WithoutOnRandomizeOnlyTheParametersChange)
    {
        // No callback set: randomising must still draw and apply the same sequence.
        orvan::ParameterRandomizer randomizer (processor.apvts, orvan::ParameterRandomizer::makeLumbrelGroups());
        const auto before = snapshot();
        juce::Random random (seed);
        randomizer.randomize (random);

        juce::Random reference (seed);
        expectDrawsInOrder (tableOrder(), before, reference);
    }

    TEST_F (ParameterRandomizerTest, UnseededCallsStartUnrelatedSequences)
    {
        // Empty groups, so the callback's draw is the only one; randomize with no argument
        // supplies its own generator.
        orvan::ParameterRandomizer randomizer (processor.apvts, {});
        std::vector<juce::int64> firstDraws;
        randomizer.onRandomize = [&] (juce::Random& r) { firstDraws.push_back (r.nextInt64()); };

        randomizer.randomize();
        randomizer.randomize();

        ASSERT_EQ (firstDraws.size(), 2u);
        // Equal first 64-bit values from two unseeded runs would mean both started from the same
        // seed.
        EXPECT_NE (firstDraws[0], firstDraws[1]);
    }
} // namespace
