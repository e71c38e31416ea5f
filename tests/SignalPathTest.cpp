/*
 * Checks the processor's level detector, curve lookup and pitch shift against SignalPathModel,
 * sample by sample. Each parameterised case builds a signal for one channel layout and publishes a
 * bending curve table. It sets the pitch mode and detector, then runs the model over the whole
 * signal before feeding the processor the same signal in the uneven blocks of blockPattern. It
 * compares the display values at each block's last sample and every output sample. A second test
 * fixes the shift for a 48 semitone range in modes 0 and 1, checking it against the model's engine
 * path.
 */
#include "ParameterSetting.h"
#include "ProcessorDriving.h"
#include "SignalPathModel.h"

#include <gtest/gtest.h>

using namespace testing_helpers;

namespace
{
    constexpr double sampleRate = 48000.0;
    // 9600 samples are 0.2 s at 48 kHz, which is two full periods of the 4800-sample swell in
    // movingLevels.
    constexpr int numSamples = 9600;
    // One pass through the pattern covers 219 samples, so 9600 samples take 43 passes (9417) and
    // then 1, 1, 2, 1, 64, 1, 3 and a final block of 110, cut short by numSamples - start.
    constexpr int blockPattern[] = { 1, 1, 2, 1, 64, 1, 3, 128, 1, 17 }; // uneven blocks, many of one sample
    // prepare receives this as the maximum block size, so it has to stay at least as large as
    // every entry of blockPattern.
    constexpr int largestBlock = 128; // the largest in blockPattern

    // The model follows the same law in its own arithmetic: 1e-3 lets rounding differ and still
    // catches a wiring fault (a smoother 20 % slow fails nearly every case).
    constexpr float tolerance = 1.0e-3f;

    // What channel 1 carries relative to channel 0; mono gives a one-channel buffer instead.
    enum class Contents { same, leftOnly, opposite, different, mono };

    const char* nameOf (Contents c)
    {
        switch (c)
        {
            case Contents::same:      return "Same";
            case Contents::leftOnly:  return "LeftOnly";
            case Contents::opposite:  return "Opposite";
            case Contents::different: return "Different";
            case Contents::mono:      return "Mono";
        }
        // Reached only for a value outside the listed enumerators.
        return "";
    }

    /** A rising curve (-range at silence, +range at full level) that bends, so the entries between
        which a level falls matter: reading one entry alone is off by up to 2 / 1023. */
    std::array<float, OrvanLumbrelAudioProcessor::curveTableSize> risingCurve()
    {
        std::array<float, OrvanLumbrelAudioProcessor::curveTableSize> table;
        for (size_t j = 0; j < table.size(); ++j)
        {
            // x runs from 0 at the first entry to 1 at the last, and the entry holds x squared:
            // e.g. x = 0.5 stores 0.25.
            const auto x = (float) j / (float) (table.size() - 1);
            table[j] = x * x;
        }
        return table;
    }

    /** Channel 0: a 440 Hz tone swelling between -66 and -3 dB, gated down by 12 dB in steps.
        Channel 1 per contents; "Different" is a 1 kHz tone ramping from -70 to 0 dB. */
    juce::AudioBuffer<float> movingLevels (Contents contents)
    {
        const int channels = contents == Contents::mono ? 1 : 2;
        juce::AudioBuffer<float> b (channels, numSamples);
        const auto twoPi = juce::MathConstants<double>::twoPi;

        for (int i = 0; i < numSamples; ++i)
        {
            // A raised cosine in dB with a period of 4800 samples: -66 dB at i = 0, -66 + 63 = -3
            // dB at i = 2400, and back to -66 at 4800.
            const double swellDb = -66.0 + 63.0 * (0.5 - 0.5 * std::cos (twoPi * i / 4800.0));
            // Stretches of 600 samples cycle in threes: the first at full gain, the next two at
            // 0.25. For example, 0..599 is full, 600..1799 is a quarter and 1800 is full again.
            const double gate = (i / 600) % 3 == 0 ? 1.0 : 0.25;
            const auto left = (float) (gate * juce::Decibels::decibelsToGain (swellDb) * std::sin (twoPi * 440.0 * i / sampleRate));
            // Rises linearly in dB, from -70 at the first sample to just under 0 dB at the last.
            const auto other = (float) (juce::Decibels::decibelsToGain (-70.0 + 70.0 * i / numSamples) * std::sin (twoPi * 1000.0 * i / sampleRate));

            b.setSample (0, i, left);
            if (channels == 2)
            {
                const float right = contents == Contents::same      ? left
                                  : contents == Contents::leftOnly  ? 0.0f
                                  : contents == Contents::opposite  ? -left
                                                                    : other;
                b.setSample (1, i, right);
            }
        }
        return b;
    }

    /** Calls fn (start, length) for each block of the signal, cut by blockPattern. */
    template <typename Fn>
    void forEachBlock (Fn&& fn)
    {
        for (int start = 0, b = 0; start < numSamples; ++b)
        {
            // The modulo repeats the pattern; the min trims the final block so that start never
            // passes numSamples.
            const int n = std::min (blockPattern[(size_t) b % std::size (blockPattern)], numSamples - start);
            fn (start, n);
            start += n;
        }
    }

    /** The largest difference seen and where. */
    struct WorstError
    {
        void add (float actual, float expected, int sample)
        {
            // Strictly greater, so the earliest of equal errors is kept; at stays -1 when every
            // difference is zero.
            if (std::abs (actual - expected) > error)
            {
                error = std::abs (actual - expected);
                at = sample;
            }
        }

        float error = 0.0f;
        int at = -1;
    };

    struct Expected
    {
        std::vector<SignalPathModel::Point> points; // per sample
        juce::AudioBuffer<float> output;
    };

    /** The model's output for the signal, cut into the same blocks as the processor's. */
    Expected runModel (const SignalPathModel::Settings& settings, const juce::AudioBuffer<float>& input)
    {
        const int channels = input.getNumChannels();
        // The output starts as a copy of the input because both paths overwrite samples in place.
        Expected e { {}, input };
        SignalPathModel::Detector detector (settings);

        for (int i = 0; i < numSamples; ++i)
        {
            // In stereo the detector hears the mean of the two channels. For opposite contents
            // that mean is zero throughout, which is why the range check at the end of the test
            // skips that case.
            const float mean = channels == 2 ? (input.getSample (0, i) + input.getSample (1, i)) * 0.5f : input.getSample (0, i);
            e.points.push_back (detector.step (mean));
        }

        // Modes 0 and 1 go through EnginePath one sample at a time; any other mode takes the
        // varispeed path below.
        if (settings.mode < 2)
        {
            SignalPathModel::EnginePath path (settings, channels);
            for (int i = 0; i < numSamples; ++i)
            {
                // Zero-initialised with two slots, so in mono the second slot stays unused.
                float frame[2] {};
                for (int ch = 0; ch < channels; ++ch)
                    frame[ch] = input.getSample (ch, i);
                path.step (e.points[(size_t) i].semitones, frame);
                for (int ch = 0; ch < channels; ++ch)
                    e.output.setSample (ch, i, frame[ch]);
            }
            return e;
        }

        SignalPathModel::VarispeedPath path (settings);
        // Varispeed works on whole blocks, so the model gets the same cuts as the processor, along
        // with that block's per-sample shifts.
        forEachBlock ([&] (int start, int n)
        {
            std::vector<float> shifts;
            for (int i = start; i < start + n; ++i)
                shifts.push_back (e.points[(size_t) i].semitones);

            std::vector<std::vector<float>> block ((size_t) channels);
            for (int ch = 0; ch < channels; ++ch)
                block[(size_t) ch].assign (input.getReadPointer (ch, start), input.getReadPointer (ch, start) + n);

            path.processBlock (shifts, block);
            for (int ch = 0; ch < channels; ++ch)
                e.output.copyFrom (ch, start, block[(size_t) ch].data(), n);
        });
        return e;
    }
} // namespace

//==============================================================================
static std::string nameOfCase (const ::testing::TestParamInfo<std::tuple<int, bool, Contents>>& info)
{
    // Indexed by the mode, which has to stay within the 0, 1, 2 of the instantiation.
    static const char* const modes[] = { "Repitch", "Granular", "Varispeed" };
    // For example, (2, true, mono) gives "VarispeedRmsMono".
    return std::string (modes[std::get<0> (info.param)]) + (std::get<1> (info.param) ? "Rms" : "Peak")
         + nameOf (std::get<2> (info.param));
}

class SignalPathTest : public ::testing::TestWithParam<std::tuple<int, bool, Contents>>
{
};

TEST_P (SignalPathTest, LevelCurveAndShiftFollowTheModelSampleBySample)
{
    const auto [mode, rms, contents] = GetParam();
    const auto table = risingCurve();
    auto signal = movingLevels (contents);
    const int channels = signal.getNumChannels();

    OrvanLumbrelAudioProcessor p;
    prepare (p, sampleRate, largestBlock, channels);
    p.publishCurveTable (table.data(), (int) table.size());
    setParameter (p, ParamID::pitchMode, (float) mode);
    setParameter (p, ParamID::detectorMode, rms ? 1.0f : 0.0f);
    setParameter (p, ParamID::attackMs, 2.0f);
    setParameter (p, ParamID::releaseMs, 30.0f);

    // Settings::of reads its values from p, so it has to come after the curve is published and
    // every parameter is set.
    const auto expected = runModel (SignalPathModel::Settings::of (p, sampleRate, table.data()), signal);

    juce::MidiBuffer midi;
    WorstError norm, curve;
    float lowestNorm = 1.0f, highestNorm = 0.0f;
    forEachBlock ([&] (int start, int n)
    {
        // The block refers to signal's own channel memory from start, so processBlock writes into
        // signal; after the loop, signal holds the processor's output.
        juce::AudioBuffer<float> block (signal.getArrayOfWritePointers(), channels, start, n);
        p.processBlock (block, midi);

        // The display values hold the detector at the block's last sample.
        const int last = start + n - 1;
        // For a one-sample block at 0, last is 0; for the 64-sample block starting at 5, last is
        // 68.
        const auto& point = expected.points[(size_t) last];
        norm.add (p.lastNormalisedLevel.load(), point.norm, last);
        curve.add (p.lastCurveOutput.load(), point.curve, last);

        lowestNorm = std::min (lowestNorm, point.norm);
        highestNorm = std::max (highestNorm, point.norm);
    });

    EXPECT_LT (norm.error, tolerance) << "input range position, worst at sample " << norm.at;
    EXPECT_LT (curve.error, tolerance) << "curve output, worst at sample " << curve.at;

    // ASSERT stops at the first mismatch, so a wiring fault reports one sample rather than
    // thousands.
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < numSamples; ++i)
            ASSERT_NEAR (signal.getSample (ch, i), expected.output.getSample (ch, i), tolerance) << "channel " << ch << ", sample " << i;

    // The levels really moved across the range (no case may pass on a flat stretch alone).
    if (contents != Contents::opposite)
    {
        // The model's normalised level, at block ends, must dip below 0.2 and rise above 0.8 at
        // least once.
        EXPECT_LT (lowestNorm, 0.2f);
        EXPECT_GT (highestNorm, 0.8f);
    }
}

// 3 modes by 2 detectors by 5 channel contents make 30 cases.
INSTANTIATE_TEST_SUITE_P (ModesDetectorsAndChannels, SignalPathTest,
    ::testing::Combine (::testing::Values (0, 1, 2), ::testing::Bool(),
                        ::testing::Values (Contents::same, Contents::leftOnly, Contents::opposite,
                                           Contents::different, Contents::mono)),
    nameOfCase);

//==============================================================================
TEST (PitchRangeTest, RangeOf48OutsideVarispeedShiftsByTheCurveWithin24Semitones)
{
    struct Case { int mode; float curve; float semitones; };
    // With a range of 48, 0.75 gives (0.75 - 0.5) x 2 x 48 = +24 and 0.625 gives +12. 0.125 would
    // give -36, but the expected -24 requires the shift to stay within 24 semitones in these
    // modes.
    const Case cases[] = {
        { 0, 0.75f, 24.0f }, { 0, 0.625f, 12.0f }, { 0, 0.125f, -24.0f },
        { 1, 0.75f, 24.0f }, { 1, 0.625f, 12.0f }, { 1, 0.125f, -24.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << "mode " << c.mode << ", curve " << c.curve);
        OrvanLumbrelAudioProcessor p;
        prepare (p, sampleRate, 256);
        publishConstantCurve (p, c.curve);
        setParameter (p, ParamID::pitchMode, (float) c.mode);
        setParameter (p, ParamID::pitchRangeSt, 48.0f);

        auto signal = makeSine (2, numSamples, 330.0, sampleRate, 0.5f);
        // Copied before processing, because processInBlocks overwrites signal with the processor's
        // output.
        auto expected = signal;
        processInBlocks (p, signal, 256);

        // The shift given literally: only the smoother's glide and the engines lie between it and the output.
        SignalPathModel::EnginePath path (SignalPathModel::Settings::of (p, sampleRate), 2);
        for (int i = 0; i < numSamples; ++i)
        {
            float frame[2] = { expected.getSample (0, i), expected.getSample (1, i) };
            path.step (c.semitones, frame);
            ASSERT_NEAR (signal.getSample (0, i), frame[0], tolerance) << "sample " << i;
            ASSERT_NEAR (signal.getSample (1, i), frame[1], tolerance) << "sample " << i;
        }
    }
}
