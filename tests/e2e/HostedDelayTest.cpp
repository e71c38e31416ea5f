// "Delay" heard through the VST3 boundary: an impulse in, the dry signal out, at the rates a
// host may run at.

#include "HostedPlugin.h"
#include "OfflineRenderer.h"
#include "ParameterAssignment.h"

#include <algorithm>
#include <cmath>

// Sets a 200 ms delay with the mix fully wet, then checks that a unit impulse comes back as one
// full-scale peak exactly round(rate × 0.2) samples later: 8820 samples at 44.1 kHz, 76800 at 384
// kHz.
TEST (HostedDelayTest, TheLongestDelayPlaysAsSetAtEveryRate)
{
    constexpr int blockSize = 512;

    for (const double rate : { 44100.0, 96000.0, 192000.0, 384000.0 })
    {
        SCOPED_TRACE (::testing::Message() << rate << " Hz");
        auto instance = HostedPlugin::load (rate, blockSize);
        ASSERT_NE (instance, nullptr);
        instance->prepareToPlay (rate, blockSize);

        juce::String error;
        for (const char* assignment : { "delayMs=200", "dryWetPct=0" }) // the delayed input alone
            ASSERT_TRUE (ParameterAssignment::apply (*instance, assignment, error)) << error;

        const int expected = (int) std::lround (rate * 0.2);
        std::vector<float> output;
        juce::AudioBuffer<float> block (2, blockSize);
        // Runs at least two blocks past the expected sample so the echo falls inside the output.
        // At 44.1 kHz the loop stops once start reaches 9844, which gives 20 blocks, or 10240
        // samples.
        for (int start = 0; start < expected + 2 * blockSize; start += blockSize)
        {
            block.clear();
            if (start == 0)
                for (int ch = 0; ch < 2; ++ch)
                    block.setSample (ch, 0, 1.0f);

            OfflineRenderer::processBlock (*instance, block);
            // The impulse goes into both channels, but only channel 1 is collected.
            output.insert (output.end(), block.getReadPointer (1), block.getReadPointer (1) + blockSize);
        }

        // Compares by magnitude so that an inverted echo is still the peak; the check below then
        // requires it to be +1.
        const auto peak = std::max_element (output.begin(), output.end(), [] (float a, float b) { return std::abs (a) < std::abs (b); });
        EXPECT_EQ ((int) (peak - output.begin()), expected);
        EXPECT_FLOAT_EQ (*peak, 1.0f);
    }
}
