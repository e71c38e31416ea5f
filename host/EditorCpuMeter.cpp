/*
 * Measures the CPU time the whole process and the calling message thread spend while that thread
 * does nothing but block in message dispatch for a given wall-clock span. With audio, a
 * RealtimeAudio thread is started before the measurement and joined after it, so its processBlock
 * calls count in the process figure. The thread loops a generated swell through processBlock,
 * block after block, at the pace of real time.
 */
#include "EditorCpuMeter.h"

#include "SignalGenerator.h"

#include <atomic>
#include <thread>
#include <time.h>

namespace juce
{
    // The framework's one-round message pump (juce_events); blocks until work arrives when told to.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr double swellSeconds = 4.0; // two swells from -60 dB to -3 dB and back, then it repeats

    // The process clock sums every thread's CPU time; the thread clock counts only the caller's.
    double cpuSeconds (clockid_t clock)
    {
        timespec t {};
        clock_gettime (clock, &t);
        return (double) t.tv_sec + (double) t.tv_nsec * 1.0e-9;
    }

    /** Plays the swell through processBlock in real time, block after block, until stopped. */
    class RealtimeAudio
    {
    public:
        explicit RealtimeAudio (juce::AudioPluginInstance& p) : instance (p)
        {
            // At least one channel, so a plug-in with no inputs still gets a signal to generate.
            const int channels = std::max (1, instance.getTotalNumInputChannels());
            SignalGenerator::generate ("swell", sampleRate, swellSeconds, channels, source);
            // Sized for the larger of input and output channels so processBlock can write every
            // output in place.
            block.setSize (std::max (channels, instance.getTotalNumOutputChannels()), blockSize);
            // Started last: run() reads source and block, which must be ready first.
            thread = std::thread ([this] { run(); });
        }

        ~RealtimeAudio()
        {
            // The loop checks the flag once per period, so stopping can take up to one block
            // period.
            stopped = true;
            thread.join();
        }

        int blocksPlayed() const noexcept { return played.load(); }

    private:
        void run()
        {
            using Clock = std::chrono::steady_clock;
            // 512 / 48000 s, about 10.7 ms per block.
            const auto period = std::chrono::duration_cast<Clock::duration> (std::chrono::duration<double> (blockSize / sampleRate));
            auto due = Clock::now();
            int position = 0;

            while (! stopped)
            {
                block.clear();
                for (int ch = 0; ch < source.getNumChannels(); ++ch)
                    block.copyFrom (ch, 0, source, ch, position, blockSize);
                // Wrapping modulo (length - blockSize) keeps the copy inside the source: a
                // 192000-sample source wraps at 191488.
                position = (position + blockSize) % (source.getNumSamples() - blockSize);

                instance.processBlock (block, midi);
                ++played;

                // Deadlines advance by fixed steps, not from now, so a late block does not delay
                // later ones; after an overrun the sleeps return at once until it catches up.
                due += period;
                std::this_thread::sleep_until (due);
            }
        }

        juce::AudioPluginInstance& instance;
        juce::AudioBuffer<float> source, block;
        juce::MidiBuffer midi;
        std::atomic<bool> stopped { false };
        std::atomic<int> played { 0 };
        std::thread thread;
    };
} // namespace

juce::String EditorCpuMeter::Result::describe() const
{
    return juce::String (processPercent, 1) + " % of one core (message thread " + juce::String (messageThreadPercent, 1)
           + " %) over " + juce::String (wallSeconds, 1) + " s"
           + (blocksPlayed > 0 ? ", " + juce::String (blocksPlayed) + " blocks of audio played" : juce::String());
}

EditorCpuMeter::Result EditorCpuMeter::measure (juce::AudioPluginInstance& instance, double seconds, bool withAudio)
{
    std::unique_ptr<RealtimeAudio> audio;
    if (withAudio)
        audio = std::make_unique<RealtimeAudio> (instance);

    auto result = measure (seconds);

    if (audio != nullptr)
        result.blocksPlayed = audio->blocksPlayed();

    return result;
}

EditorCpuMeter::Result EditorCpuMeter::measure (double seconds)
{
    const double wallStart = juce::Time::getMillisecondCounterHiRes();
    const double processStart = cpuSeconds (CLOCK_PROCESS_CPUTIME_ID);
    const double threadStart = cpuSeconds (CLOCK_THREAD_CPUTIME_ID);

    // Blocking dispatch, as a host's event loop waits for work; a message at the end wakes
    // the loop even when the plug-in has nothing to do.
    const double end = wallStart + seconds * 1000.0;
    // Without this message, a dispatch that blocks on an idle plug-in might never return to check
    // the end time.
    std::thread alarm ([seconds]
    {
        std::this_thread::sleep_for (std::chrono::duration<double> (seconds));
        juce::MessageManager::callAsync ([] {});
    });

    while (juce::Time::getMillisecondCounterHiRes() < end)
        juce::dispatchNextMessageOnSystemQueue (false);

    alarm.join();

    Result result;
    result.wallSeconds = (juce::Time::getMillisecondCounterHiRes() - wallStart) / 1000.0;
    // Process time can pass 100 % when several threads run: 6 s of CPU over 5 s is 120 %.
    result.processPercent = 100.0 * (cpuSeconds (CLOCK_PROCESS_CPUTIME_ID) - processStart) / result.wallSeconds;
    result.messageThreadPercent = 100.0 * (cpuSeconds (CLOCK_THREAD_CPUTIME_ID) - threadStart) / result.wallSeconds;
    return result;
}
