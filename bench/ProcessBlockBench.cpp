// processBlock per pitch mode: stereo, 48 kHz, 512-sample blocks, a level that swings through a
// rising curve so the shift keeps changing. "realtime" is seconds of audio per second of CPU.

#include "OrvanLumbrelAudioProcessor.h"
#include "ParameterSetting.h"
#include "ProcessorDriving.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
    using namespace testing_helpers;

    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int signalBlocks = 96; // about a second of audio, then it repeats

    void processBlockInMode (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        OrvanLumbrelAudioProcessor processor;
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
        setParameter (processor, ParamID::pitchMode, (float) state.range (0));
        setParameter (processor, ParamID::pitchRangeSt, 12.0f);

        // Level in dB maps straight onto the curve: -60 dB gives -12 st, 0 dB gives +12 st.
        publishRisingCurve (processor);

        // A 220 Hz tone whose level sweeps between -40 and -3 dB twice a second.
        juce::AudioBuffer<float> source (2, signalBlocks * blockSize);
        for (int i = 0; i < source.getNumSamples(); ++i)
        {
            const double t = i / sampleRate;
            const double levelDb = -21.5 + 18.5 * std::sin (juce::MathConstants<double>::twoPi * 2.0 * t);
            const auto v = (float) (std::pow (10.0, levelDb / 20.0) * std::sin (juce::MathConstants<double>::twoPi * 220.0 * t));
            source.setSample (0, i, v);
            source.setSample (1, i, v);
        }

        juce::AudioBuffer<float> block (2, blockSize);
        juce::MidiBuffer midi;
        int next = 0;

        for (auto _ : state)
        {
            for (int ch = 0; ch < 2; ++ch)
                block.copyFrom (ch, 0, source, ch, next * blockSize, blockSize);
            next = (next + 1) % signalBlocks;

            processor.processBlock (block, midi);
            benchmark::DoNotOptimize (block.getReadPointer (0));
        }

        const double audioSeconds = (double) state.iterations() * blockSize / sampleRate;
        state.counters["realtime"] = benchmark::Counter (audioSeconds, benchmark::Counter::kIsRate);
    }
} // namespace

BENCHMARK (processBlockInMode)->Arg (0)->Name ("processBlock/Repitch");
BENCHMARK (processBlockInMode)->Arg (1)->Name ("processBlock/Granular");
BENCHMARK (processBlockInMode)->Arg (2)->Name ("processBlock/Varispeed");

BENCHMARK_MAIN();
