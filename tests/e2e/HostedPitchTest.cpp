// The pitch shift heard through the VST3 boundary: a flat curve set through the plug-in's saved
// state, a steady full-scale sine in, the output's frequency measured.

#include "CurveStateEditor.h"
#include "FrequencyMeasurement.h"
#include "HostedPlugin.h"
#include "OfflineRenderer.h"
#include "ParameterAssignment.h"

#include <algorithm>
#include <cmath>

namespace
{
    struct PitchCase
    {
        const char* mode;
        double semitones;
        int settleBlock;      // blocks while the shift settles
        double settleSeconds;
        int measureBlock;     // blocks while the output is measured
        int grainMs;          // "Grain Size"
        int rangeSt;          // "Pitch Range"
    };

    // Two crossfaded grains whose read delays differ by half a grain's sweep, L (r - 1) / 2
    // samples, make a tone's phase step from one grain to the next; unless that step is whole
    // cycles the output's strongest line sits up to 1 / L away from r x f (at 300 Hz and 50 ms
    // grains, +7 st reads +36 cents and -12 st -92 cents). The grain sizes below make the step
    // whole cycles of the 300 Hz tone (6, 5.01, -3 and 45), so the output is r x f itself.
    // "Varispeed" steps its semitone smoother once per block (480 steps at 48 kHz), so it glides
    // with short blocks; it resamples each block from its first sample and leaves the block's end
    // silent when pitching up, so it is measured on long blocks, whose sounding part holds cycles.
    const PitchCase pitchCases[] = {
        { "Repitch",   12.0, 512, 0.3, 512, 50, 12 },
        { "Repitch",    7.0, 512, 0.3, 512, 50, 12 },
        { "Repitch",  -12.0, 512, 0.3, 512, 50, 12 },
        { "Granular",  12.0, 512, 0.3, 512, 40, 12 },
        { "Granular",   7.0, 512, 0.3, 512, 67, 12 },
        { "Granular", -12.0, 512, 0.3, 512, 40, 12 },
        { "Granular",  24.0, 512, 0.3, 512, 100, 24 },  // the top of the range: grains start further back
        { "Varispeed", 12.0,  64, 1.0, 4096, 50, 12 },
        { "Varispeed",  7.0,  64, 1.0, 4096, 50, 12 },
        { "Varispeed",-12.0,  64, 1.0, 4096, 50, 12 },
    };

    void PrintTo (const PitchCase& c, std::ostream* os)
    {
        *os << c.mode << " " << c.semitones << " st";
    }

    std::string caseName (const ::testing::TestParamInfo<PitchCase>& info)
    {
        const auto st = (int) info.param.semitones;
        return std::string (info.param.mode) + (st < 0 ? "Down" : "Up") + std::to_string (std::abs (st));
    }
} // namespace

class HostedPitchTest : public ::testing::TestWithParam<PitchCase>
{
protected:
    static constexpr double sampleRate = 48000.0;
    static constexpr double inputHz = 300.0;
    static constexpr double measureSeconds = 0.5;

    void SetUp() override
    {
        const auto& c = GetParam();
        instance = HostedPlugin::load (sampleRate, std::max (c.settleBlock, c.measureBlock));
        ASSERT_NE (instance, nullptr);
        instance->prepareToPlay (sampleRate, std::max (c.settleBlock, c.measureBlock));

        // The curve's height maps onto plus or minus the range: 0.5 + shift / (2 x range).
        juce::String error;
        const auto nodes = CurveStateEditor::flatNodes (0.5 + c.semitones / (2.0 * c.rangeSt));
        ASSERT_TRUE (CurveStateEditor::applyNodes (*instance, nodes, error)) << error;

        for (auto assignment : { juce::String ("pitchMode=") + c.mode, "pitchRangeSt=" + juce::String (c.rangeSt),
                                 juce::String ("dryWetPct=100"), "grainSizeMs=" + juce::String (c.grainMs) })
            ASSERT_TRUE (ParameterAssignment::apply (*instance, assignment, error)) << error;
    }

    /** Plays `seconds` of the sine on both channels in blocks of `blockSize`, the phase running
        on from the last call; returns channel 0 of the output. */
    std::vector<float> play (int blockSize, double seconds)
    {
        const int total = (int) std::lround (seconds * sampleRate / blockSize) * blockSize;
        std::vector<float> output;
        output.reserve ((size_t) total);
        juce::AudioBuffer<float> block (2, blockSize);

        for (int start = 0; start < total; start += blockSize)
        {
            for (int i = 0; i < blockSize; ++i)
            {
                const auto phase = juce::MathConstants<double>::twoPi * inputHz * (double) samplesPlayed++ / sampleRate;
                const auto sample = (float) std::sin (phase);
                block.setSample (0, i, sample);
                block.setSample (1, i, sample);
            }
            OfflineRenderer::processBlock (*instance, block);
            output.insert (output.end(), block.getReadPointer (0), block.getReadPointer (0) + blockSize);
        }
        return output;
    }

    static double rms (const std::vector<float>& x)
    {
        double sum = 0.0;
        for (auto v : x)
            sum += (double) v * v;
        return x.empty() ? 0.0 : std::sqrt (sum / (double) x.size());
    }

    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::int64 samplesPlayed = 0;
};

TEST_P (HostedPitchTest, OutputFrequencyFollowsTheCurvesShift)
{
    const auto& c = GetParam();
    play (c.settleBlock, c.settleSeconds);
    const auto output = play (c.measureBlock, measureSeconds);

    ASSERT_GT (rms (output), 0.1) << "the output is (nearly) silent";

    const double expectedHz = inputHz * std::pow (2.0, c.semitones / 12.0);
    const double measuredHz = testing_helpers::medianCrossingFrequency (output.data(), (int) output.size(), sampleRate);
    ASSERT_GT (measuredHz, 0.0);

    const double cents = testing_helpers::centsBetween (measuredHz, expectedHz);
    EXPECT_NEAR (cents, 0.0, 5.0) << "measured " << measuredHz << " Hz, expected " << expectedHz << " Hz";
}

INSTANTIATE_TEST_SUITE_P (ModesAndShifts, HostedPitchTest, ::testing::ValuesIn (pitchCases), caseName);
