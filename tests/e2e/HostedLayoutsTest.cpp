// Bus layouts that the plug-in accepts through the VST3 wrapper, and audio through them.

#include "BufferHealth.h"
#include "BusesLayouts.h"
#include "FrequencyMeasurement.h"
#include "HostedPlugin.h"
#include "OfflineRenderer.h"
#include "SignalGenerator.h"

using testing_helpers::busesLayout;

class HostedLayoutsTest : public ::testing::Test
{
protected:
    // Sums the squares of every channel over [start, start + length) and divides by length ×
    // channels, so one root covers all channels together. The range must lie inside the buffer.
    static double rms (const juce::AudioBuffer<float>& buffer, int start, int length)
    {
        double sum = 0.0;
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = start; i < start + length; ++i)
                sum += (double) buffer.getSample (ch, i) * buffer.getSample (ch, i);
        return std::sqrt (sum / (double) (length * buffer.getNumChannels()));
    }
};

// Checks each pair both ways on the same instance, so a layout reported as unsupported must also
// fail to apply. Only equal mono or stereo pairs pass.
TEST_F (HostedLayoutsTest, OnlyEqualMonoOrStereoLayoutsAreAccepted)
{
    using Set = juce::AudioChannelSet;
    struct Case
    {
        Set in, out;
        bool accepted;
    };
    const Case cases[] = {
        { Set::mono(),   Set::mono(),   true },
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(),   Set::stereo(), false },
        { Set::stereo(), Set::mono(),   false },
        { Set::create5point1(), Set::create5point1(), false },
    };

    auto instance = HostedPlugin::load();
    ASSERT_NE (instance, nullptr);

    for (auto& c : cases)
    {
        SCOPED_TRACE ((c.in.getDescription() + " -> " + c.out.getDescription()).toStdString());
        EXPECT_EQ (instance->checkBusesLayoutSupported (busesLayout (c.in, c.out)), c.accepted);
        EXPECT_EQ (instance->setBusesLayout (busesLayout (c.in, c.out)), c.accepted);
    }
}

TEST_F (HostedLayoutsTest, MonoAndStereoProcessTheSignalThrough)
{
    // Each layout gets a freshly loaded instance, so the layout set in one pass cannot carry into
    // the next.
    for (auto set : { juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo() })
    {
        SCOPED_TRACE (set.getDescription().toStdString());
        auto instance = HostedPlugin::load();
        ASSERT_NE (instance, nullptr);
        // The layout is applied before prepareToPlay, and the channel counts are read back
        // afterwards to confirm that the host prepared the chosen layout.
        ASSERT_TRUE (instance->setBusesLayout (busesLayout (set, set)));
        instance->prepareToPlay (48000.0, 256);

        ASSERT_EQ (instance->getTotalNumInputChannels(), set.size());
        ASSERT_EQ (instance->getTotalNumOutputChannels(), set.size());

        juce::AudioBuffer<float> input;
        ASSERT_TRUE (SignalGenerator::generate ("sine", 48000.0, 0.5, set.size(), input));
        const auto output = OfflineRenderer::render (*instance, input, 256, 0);

        BufferHealth health;
        health.add (output);
        EXPECT_TRUE (health.isFinite()) << health.describe();
        ASSERT_EQ (output.getNumChannels(), set.size());

        // Defaults: a flat curve (no shift) and a fully wet mix: the tone comes through in every
        // channel at its own pitch and about its own level.
        const int half = input.getNumSamples() / 2;
        // The bounds 0.5 and 2.0 allow the level to be within about 6 dB of the input, on the
        // second half only, after the start has passed.
        EXPECT_GT (rms (output, half, half), 0.5 * rms (input, half, half));
        EXPECT_LT (rms (output, half, half), 2.0 * rms (input, half, half));

        // Every output channel is compared against input channel 0's frequency.
        const double inputHz = testing_helpers::medianCrossingFrequency (input.getReadPointer (0) + half, half, 48000.0);
        ASSERT_GT (inputHz, 0.0);
        for (int ch = 0; ch < set.size(); ++ch)
        {
            const double outputHz = testing_helpers::medianCrossingFrequency (output.getReadPointer (ch) + half, half, 48000.0);
            // Five cents is about 0.29 % in frequency; at 440 Hz that is roughly 1.3 Hz.
            EXPECT_NEAR (testing_helpers::centsBetween (outputHz, inputHz), 0.0, 5.0) << "channel " << ch << ": " << outputHz << " Hz";
        }
    }
}
