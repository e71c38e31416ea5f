#include "AllocationCounter.h"
#include "FrequencyMeasurement.h"
#include "ParameterSetting.h"
#include "ProcessorDriving.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

using namespace testing_helpers;

class BlockProcessingTest : public ::testing::Test
{
protected:
    OrvanLumbrelAudioProcessor processor;
    juce::MidiBuffer midi;
};

//==============================================================================
// Decided, not an accident: Varispeed works span by span and shows each span's level and curve
// output once, an empty block included, which heard nothing: level 0, output 0.5 (no shift).
// Repitch and Granular show the last sample's values, so a block without samples leaves the
// display as it was.
TEST_F (BlockProcessingTest, EmptyBlockShowsNothingHeardInVarispeedAndLeavesTheDisplayInTheOtherModes)
{
    struct Case { int mode; float level; float curve; };
    const Case cases[] = {
        { 0, 0.25f, 0.75f }, // left as it was
        { 1, 0.25f, 0.75f }, // left as it was
        { 2, 0.0f, 0.5f },   // the empty span's own values
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        prepare (processor, 48000.0, 512);
        setParameter (processor, ParamID::pitchMode, (float) c.mode);
        processor.lastNormalisedLevel = 0.25f;
        processor.lastCurveOutput = 0.75f;

        juce::AudioBuffer<float> empty (2, 0);
        processor.processBlock (empty, midi);

        EXPECT_FLOAT_EQ (processor.lastNormalisedLevel.load(), c.level);
        EXPECT_FLOAT_EQ (processor.lastCurveOutput.load(), c.curve);
    }
}

// The rule for the input range (ends kept apart, reversed and empty pairs) is CurveLookupTest's;
// these rows check that the processor hands the detected level and the host's pair, as they are,
// to it.
TEST_F (BlockProcessingTest, InputRangeParametersReachTheLevelMapping)
{
    struct Case { float minDb, maxDb, levelDb, expectedNorm; };
    const Case cases[] = {
        { -90.0f, -10.0f, -30.0f, 0.75f },            // away from the defaults, so both must arrive
        { -20.0f, -40.0f, -25.0f, 15.01f / 20.02f },  // reversed: lo -40.01, hi -19.99, not tidied first
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << c.minDb << " .. " << c.maxDb << " at " << c.levelDb << " dB");
        OrvanLumbrelAudioProcessor p;
        prepare (p, 48000.0, 512);
        setParameter (p, ParamID::inputMinDb, c.minDb);
        setParameter (p, ParamID::inputMaxDb, c.maxDb);
        setParameter (p, ParamID::attackMs, 0.1f);

        juce::AudioBuffer<float> dc (2, 48000);
        const auto level = juce::Decibels::decibelsToGain (c.levelDb, -200.0f);
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (dc.getWritePointer (ch), level, dc.getNumSamples());

        processInBlocks (p, dc, 512);
        EXPECT_NEAR (p.lastNormalisedLevel.load(), c.expectedNorm, 1.0e-3f);
    }
}

// Milliseconds to samples at each rate, and the ring that holds them, are DelayLineTest's. Through
// the processor: the rate it prepares reaches the rings, above 240 kHz where they grow, in each
// mode's path (the 48 kHz wiring of every mode is DryWetZeroGivesTheDelayedInputTimesTheGain...).
TEST_F (BlockProcessingTest, DelayInSamplesFollowsTheSampleRateUpTo384kHz)
{
    struct Case { double sampleRate; float delayMs; int mode; int expected; };
    const Case cases[] = {
        { 384000.0, 200.0f, 0, 76800 },
        { 352800.0, 200.0f, 1, 70560 },
        { 384000.0, 150.0f, 2, 57600 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << c.delayMs << " ms at " << c.sampleRate << " Hz, mode " << c.mode);
        OrvanLumbrelAudioProcessor p;
        prepare (p, c.sampleRate, 512);
        setParameter (p, ParamID::pitchMode, (float) c.mode);
        setParameter (p, ParamID::delayMs, c.delayMs);
        setParameter (p, ParamID::dryWetPct, 0.0f); // dry only: the delayed input itself

        juce::AudioBuffer<float> signal (2, 80000);
        signal.clear();
        signal.setSample (0, 0, 1.0f);
        signal.setSample (1, 0, 1.0f);
        processInBlocks (p, signal, 512);

        for (int ch = 0; ch < 2; ++ch)
        {
            const float* y = signal.getReadPointer (ch);
            const auto peak = std::max_element (y, y + signal.getNumSamples(), [] (float a, float b) { return std::abs (a) < std::abs (b); });
            EXPECT_EQ ((int) (peak - y), c.expected);
            EXPECT_FLOAT_EQ (*peak, 1.0f);
        }
    }
}

TEST_F (BlockProcessingTest, DryWetZeroGivesTheDelayedInputTimesTheGainWhileShifting)
{
    for (const int mode : { 0, 1, 2 })
    {
        SCOPED_TRACE (mode);
        OrvanLumbrelAudioProcessor p;
        prepare (p, 48000.0, 256);
        publishConstantCurve (p, 1.0f); // +12 semitones
        setParameter (p, ParamID::pitchMode, (float) mode);
        setParameter (p, ParamID::dryWetPct, 0.0f);
        setParameter (p, ParamID::outputGainDb, 6.0f);
        setParameter (p, ParamID::delayMs, 10.0f);

        auto signal = makeSine (2, 9600, 440.0, 48000.0, 0.5f);
        const auto input = signal;
        processInBlocks (p, signal, 256);

        const float gain = std::pow (10.0f, 6.0f * 0.05f);
        for (int i = 480; i < signal.getNumSamples(); ++i)
            ASSERT_FLOAT_EQ (signal.getSample (0, i), input.getSample (0, i - 480) * gain) << "sample " << i;
    }
}

TEST_F (BlockProcessingTest, NonFiniteParameterValuesPlayAsTheDefaults)
{
    // A host may hand over a NaN normalised value (the VST3 wrapper's clamp lets it through);
    // such a parameter plays as its default instead of poisoning the output.
    for (const int mode : { 0, 1, 2 })
    {
        SCOPED_TRACE (mode);
        OrvanLumbrelAudioProcessor reference, damaged;
        for (auto* p : { &reference, &damaged })
        {
            prepare (*p, 48000.0, 256);
            publishConstantCurve (*p, 0.75f);
            setParameter (*p, ParamID::pitchMode, (float) mode);
        }

        for (auto* id : { ParamID::attackMs, ParamID::releaseMs, ParamID::inputMinDb, ParamID::inputMaxDb,
                          ParamID::pitchRangeSt, ParamID::grainSizeMs, ParamID::dryWetPct, ParamID::outputGainDb,
                          ParamID::delayMs })
        {
            // What the wrapper does with a value from the host: set it, then tell the listeners.
            juce::AudioProcessorParameter* param = damaged.apvts.getParameter (id);
            const float nan = std::numeric_limits<float>::quiet_NaN();
            param->setValue (nan);
            param->sendValueChangedMessageToListeners (nan);
            ASSERT_TRUE (std::isnan (damaged.apvts.getRawParameterValue (id)->load())) << id;
        }

        auto expected = makeSine (2, 4096, 440.0, 48000.0, 0.5f);
        auto actual = expected;
        processInBlocks (reference, expected, 256);
        processInBlocks (damaged, actual, 256);

        for (int i = 0; i < actual.getNumSamples(); ++i)
            ASSERT_EQ (actual.getSample (0, i), expected.getSample (0, i)) << "sample " << i;

        EXPECT_TRUE (std::isfinite (damaged.getTailLengthSeconds()));
    }
}

TEST_F (BlockProcessingTest, DryWetFullGivesOnlyTheEngineOutput)
{
    // Granular at no shift reads baseDelay + grainLength behind: nothing may sound before that.
    prepare (processor, 48000.0, 512);
    setParameter (processor, ParamID::pitchMode, 1.0f);

    auto signal = makeSine (2, 9600, 440.0, 48000.0, 0.5f);
    const auto input = signal;
    processInBlocks (processor, signal, 512);

    const int delay = 960 + 2400;
    for (int i = 0; i < delay - 2; ++i)
        ASSERT_NEAR (signal.getSample (0, i), 0.0f, 1.0e-6f) << "sample " << i;
    for (int i = delay + 2; i < signal.getNumSamples(); ++i)
        ASSERT_NEAR (signal.getSample (0, i), 0.707f * input.getSample (0, i - delay), 1.0e-3f) << "sample " << i;
}

//==============================================================================
namespace
{
    // The guard page: touching it publishes a new table, then lets the block carry on.
    OrvanLumbrelAudioProcessor* publishTarget = nullptr;
    void* guardPage = nullptr;
    size_t guardPageSize = 0;
    volatile sig_atomic_t guardHits = 0;

    void publishOnGuardPage (int, siginfo_t* info, void*)
    {
        auto* address = static_cast<char*> (info->si_addr);
        auto* page = static_cast<char*> (guardPage);
        if (address < page || address >= page + guardPageSize)
            std::abort();

        ++guardHits;
        publishConstantCurve (*publishTarget, 0.0f);
        mprotect (guardPage, guardPageSize, PROT_READ | PROT_WRITE);
    }
} // namespace

TEST_F (BlockProcessingTest, TableOfTheBlockStartServesTheWholeBlockWhenANewOneIsPublishedMidway)
{
    if (ORVAN_SANITIZED_BUILD)
        GTEST_SKIP() << "sanitizers own the SIGSEGV handler";

    guardPageSize = (size_t) sysconf (_SC_PAGESIZE);
    const int n = (int) (2 * guardPageSize / sizeof (float));

    for (const int mode : { 0, 1, 2 })
    {
        SCOPED_TRACE (mode);
        OrvanLumbrelAudioProcessor p;
        prepare (p, 48000.0, n);
        setParameter (p, ParamID::pitchMode, (float) mode);
        publishConstantCurve (p, 0.9f);

        // Channel 0 spans two pages; the second is unreadable until the handler has published.
        auto* memory = static_cast<float*> (mmap (nullptr, 2 * guardPageSize, PROT_READ | PROT_WRITE,
                                                  MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        ASSERT_NE (memory, MAP_FAILED);
        std::vector<float> right ((size_t) n);
        for (int i = 0; i < n; ++i)
            memory[i] = right[(size_t) i] = 0.1f * (float) std::sin (0.05 * i);

        publishTarget = &p;
        guardPage = reinterpret_cast<char*> (memory) + guardPageSize;
        guardHits = 0;

        struct sigaction action {}, previous {};
        action.sa_sigaction = publishOnGuardPage;
        action.sa_flags = SA_SIGINFO;
        sigemptyset (&action.sa_mask);
        sigaction (SIGSEGV, &action, &previous);
        mprotect (guardPage, guardPageSize, PROT_NONE);

        float* channels[] = { memory, right.data() };
        juce::AudioBuffer<float> block (channels, 2, n);
        p.processBlock (block, midi);

        sigaction (SIGSEGV, &previous, nullptr);
        EXPECT_EQ (guardHits, 1);
        EXPECT_FLOAT_EQ (p.lastCurveOutput.load(), 0.9f) << "the block switched tables midway";

        p.processBlock (block, midi);
        EXPECT_FLOAT_EQ (p.lastCurveOutput.load(), 0.0f) << "the next block missed the publication";

        munmap (memory, 2 * guardPageSize);
    }
}

//==============================================================================
struct PitchCase
{
    const char* name;
    int mode;
    float pitchRange;
    float curve;
    double expectedSemitones;
};

[[maybe_unused]] static void PrintTo (const PitchCase& c, std::ostream* os) { *os << c.name; }

class BlockProcessingPitchTest : public ::testing::TestWithParam<PitchCase>
{
};

TEST_P (BlockProcessingPitchTest, SteadySineComesOutAtTheShiftedFrequency)
{
    const auto c = GetParam();
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    const double ratio = std::pow (2.0, c.expectedSemitones / 12.0);

    // Varispeed shows about 512 * f / sampleRate unbroken periods per block, whatever the ratio.
    double input = c.mode == 2 ? 700.0 : 300.0;
    if (c.mode == 1)
    {
        // The two grains sit half a grain period apart; at this input frequency they stay in phase,
        // so the sum is a clean sine whose period can be read sample by sample.
        const double halfGrainSeconds = 1200.0 / sampleRate;
        const double k = std::max (1.0, std::round (input * halfGrainSeconds * std::abs (ratio - 1.0)));
        input = k / (halfGrainSeconds * std::abs (ratio - 1.0));
    }

    OrvanLumbrelAudioProcessor p;
    prepare (p, sampleRate, blockSize);
    publishConstantCurve (p, c.curve);
    setParameter (p, ParamID::pitchMode, (float) c.mode);
    setParameter (p, ParamID::pitchRangeSt, c.pitchRange);

    // Varispeed's smoother steps once per block: 480 blocks to arrive at 48 kHz.
    const int settle = c.mode == 2 ? 500 * blockSize : 4800;
    const int analysed = 48000;
    auto signal = makeSine (2, settle + analysed, input, sampleRate, 0.5f);
    processInBlocks (p, signal, blockSize);

    for (int ch = 0; ch < 2; ++ch)
    {
        const double measured = medianCrossingFrequency (signal.getReadPointer (ch) + settle, analysed, sampleRate);
        EXPECT_NEAR (centsBetween (measured, input * ratio), 0.0, 3.0)
            << "input " << input << " Hz, measured " << measured << " Hz";
    }
}

INSTANTIATE_TEST_SUITE_P (AllModes, BlockProcessingPitchTest,
    ::testing::Values (PitchCase { "RepitchUpOctave", 0, 12.0f, 1.0f, 12.0 },
                       PitchCase { "RepitchUpFifth", 0, 7.0f, 1.0f, 7.0 },
                       PitchCase { "RepitchDownOctave", 0, 12.0f, 0.0f, -12.0 },
                       PitchCase { "RepitchCappedAt24", 0, 48.0f, 1.0f, 24.0 },
                       PitchCase { "GranularUpOctave", 1, 12.0f, 1.0f, 12.0 },
                       PitchCase { "GranularUpFifth", 1, 7.0f, 1.0f, 7.0 },
                       PitchCase { "GranularDownOctave", 1, 12.0f, 0.0f, -12.0 },
                       PitchCase { "GranularCappedAt24", 1, 48.0f, 0.0f, -24.0 },
                       PitchCase { "VarispeedUpOctave", 2, 12.0f, 1.0f, 12.0 },
                       PitchCase { "VarispeedUpFifth", 2, 7.0f, 1.0f, 7.0 },
                       PitchCase { "VarispeedDownOctave", 2, 12.0f, 0.0f, -12.0 },
                       PitchCase { "VarispeedBeyond24", 2, 30.0f, 1.0f, 30.0 }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST_F (BlockProcessingTest, BlockLongerThanPreparedSoundsLikeTheSameAudioInPreparedBlocks)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int longBlock = 3 * blockSize + 100;

    for (const int mode : { 0, 1, 2 })
    {
        SCOPED_TRACE (::testing::Message() << "mode " << mode);
        OrvanLumbrelAudioProcessor inLongBlocks, reference;

        for (auto* p : { &inLongBlocks, &reference })
        {
            prepare (*p, sampleRate, blockSize);
            setParameter (*p, ParamID::pitchMode, (float) mode);
            setParameter (*p, ParamID::dryWetPct, 70.0f);
            setParameter (*p, ParamID::delayMs, 5.0f);
            setParameter (*p, ParamID::attackMs, 1.0f);
            publishRisingCurve (*p); // the shift follows the level
        }

        // A level that rises and falls, so the shift moves from block to block.
        juce::AudioBuffer<float> signal (2, 40 * blockSize + 77);
        for (int i = 0; i < signal.getNumSamples(); ++i)
        {
            const auto envelope = 0.5f + 0.45f * (float) std::sin (0.0004 * i);
            for (int ch = 0; ch < 2; ++ch)
                signal.setSample (ch, i, envelope * (float) std::sin (0.07 * i + ch));
        }
        auto longOutput = signal, preparedOutput = signal;

        processInBlocks (inLongBlocks, longOutput, longBlock);

        // The same audio with each long block split at the prepared size by the caller.
        for (int start = 0; start < signal.getNumSamples(); start += longBlock)
        {
            const int length = std::min (longBlock, signal.getNumSamples() - start);
            for (int offset = 0; offset < length; offset += blockSize)
            {
                juce::AudioBuffer<float> b (preparedOutput.getArrayOfWritePointers(), 2, start + offset,
                                            std::min (blockSize, length - offset));
                reference.processBlock (b, midi);
            }
        }

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < signal.getNumSamples(); ++i)
                ASSERT_EQ (longOutput.getSample (ch, i), preparedOutput.getSample (ch, i)) << "channel " << ch << ", sample " << i;

        EXPECT_EQ (inLongBlocks.lastCurveOutput.load(), reference.lastCurveOutput.load());
        EXPECT_NE (signal.getSample (0, 20000), longOutput.getSample (0, 20000)); // it was shifted at all
    }
}
