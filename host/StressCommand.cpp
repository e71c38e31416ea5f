/*
 * Runs a fixed list of stress stages against a plug-in bundle and prints a pass, fail or skip line
 * for each. Each stage loads its own instances, adds the blocks it processes to the BufferHealth
 * it is given, and may leave a note. A stage passes when it returns true and its health is finite.
 * A stage with a skip reason runs only when its option is on the command line. The exit code is 0
 * only when no stage that ran failed.
 */
#include "StressCommand.h"

#include "BufferHealth.h"
#include "CurveStateEditor.h"
#include "OfflineRenderer.h"
#include "ParameterAssignment.h"
#include "PluginLoader.h"
#include "DirectProcessCall.h"
#include "ParameterChangeList.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <iostream>
#include <limits>
#include <thread>

namespace
{
    using Instance = std::unique_ptr<juce::AudioPluginInstance>;

    // Assignments for the three pitchMode choices by index; the stages cycle through them or pick
    // one by mode number.
    const juce::StringArray pitchModes { "pitchMode=0", "pitchMode=1", "pitchMode=2" };

    // Short times, the widest range, the longest delay and full gain: the hardest settings.
    const juce::StringArray extremeSettings { "attackMs=0.1", "releaseMs=1", "inputMinDb=-120", "inputMaxDb=0",
                                              "pitchRangeSt=48", "grainSizeMs=20", "delayMs=200",
                                              "outputGainDb=24", "dryWetPct=50", "detectorMode=1" };
    // The input range upside down, which the processor must guard.
    const juce::StringArray invertedRange { "inputMinDb=-10", "inputMaxDb=-90", "attackMs=2000", "releaseMs=5000",
                                            "grainSizeMs=200", "delayMs=0", "outputGainDb=-24" };

    // One row of the stage table: a name for the report and the function that runs the stage. An
    // optional stage also carries the reason printed when it is skipped and the option that
    // enables it.
    struct Stage
    {
        juce::String name;
        std::function<bool (const juce::File&, BufferHealth&, juce::String&)> run;
        const char* skipReason = nullptr; // set: runs only when asked for with its option
        const char* option = nullptr;
    };

    // JUCE 7.0.5's VST3 wrapper copies every block into scratch buffers sized by setupProcessing
    // (ClientBufferMapperData::getMappedBuffer in juce_VST3Common.h) before the processor sees
    // it, so a longer block overruns the plug-in's heap; JUCE's own host crashes on one too.
    constexpr const char* oversizedReason =
        "JUCE 7.0.5's VST3 wrapper copies each block into scratch buffers sized by setupProcessing, so a block "
        "longer than announced overruns its heap before the processor sees it (ClientBufferMapperData::"
        "getMappedBuffer in juce_VST3Common.h); run with --oversized-blocks to try it anyway";

    Instance load (const juce::File& bundle, juce::String& error)
    {
        return PluginLoader::load (bundle, 48000.0, 512, error);
    }

    // Errors are discarded, and the remaining settings are still applied.
    void applyAll (juce::AudioProcessor& processor, const juce::StringArray& settings)
    {
        juce::String ignored;
        for (auto& s : settings)
            ParameterAssignment::apply (processor, s, ignored);
    }

    /** A block of noise whose level moves through silence, a whisper, normal and full scale. */
    void fillInput (juce::AudioBuffer<float>& block, int numSamples, juce::Random& random, int blockIndex)
    {
        static constexpr float levels[] = { 0.0f, 1.0e-6f, 0.25f, 1.0f };
        // The level cycles with the block index: block 0 is silent, block 1 is at 1e-6, block 2 at
        // 0.25, block 3 at full scale, and block 4 is silent again.
        const float level = levels[blockIndex % 4];

        for (int ch = 0; ch < block.getNumChannels(); ++ch)
            for (int i = 0; i < numSamples; ++i)
                block.setSample (ch, i, level * (random.nextFloat() * 2.0f - 1.0f));
    }

    /** Processes `count` blocks of `size` samples with moving input; counts the output. */
    void processBlocks (juce::AudioProcessor& processor, int size, int count, BufferHealth& health, int seed = 1)
    {
        juce::Random random (seed);
        // At least two channels and one sample are allocated, so a zero-sized request still gets a
        // usable buffer.
        juce::AudioBuffer<float> block (juce::jmax (2, processor.getTotalNumOutputChannels()), juce::jmax (size, 1));

        for (int b = 0; b < count; ++b)
        {
            // With avoidReallocating set, a size no larger than the first allocation reuses its
            // memory, so blocks of 0 or 100 samples keep the buffer made at construction.
            block.setSize (block.getNumChannels(), size, false, false, true);
            // The seed offsets the level cycle, so with seed 2 the first block uses the 0.25
            // level.
            fillInput (block, size, random, b + seed);
            OfflineRenderer::processBlock (processor, block);
            health.add (block, size);
        }
    }

    //==============================================================================
    bool processBeforePrepare (const juce::File& bundle, BufferHealth& health, juce::String& note)
    {
        auto instance = load (bundle, note);
        if (instance == nullptr)
            return false;

        juce::AudioBuffer<float> block (2, 64);
        juce::Random random (7);
        fillInput (block, 64, random, 2);

        // process() is called on an instance that has had no prepareToPlay, and its answer is kept
        // for the note.
        const int result = DirectProcessCall::process (*instance, block);
        health.add (block);
        note = "process() answered " + juce::String (result);

        // And a normal life afterwards.
        instance->prepareToPlay (48000.0, 512);
        processBlocks (*instance, 512, 8, health);
        // The stage fails only when process answered -1; any other answer passes as long as the
        // output stays finite.
        return result != -1;
    }

    /** Every parameter's VST3 id, in the instance's parameter order (the bypass last). */
    std::vector<Steinberg::Vst::ParamID> vst3Ids (juce::AudioPluginInstance& instance)
    {
        // Only hosted parameters yield an id, read from the parameter's string ID as a number. The
        // caller checks that the list matches the parameter count before indexing it by parameter
        // position.
        std::vector<Steinberg::Vst::ParamID> ids;
        for (auto* p : instance.getParameters())
            if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p))
                ids.push_back ((Steinberg::Vst::ParamID) hosted->getParameterID().getLargeIntValue());
        return ids;
    }

    bool nonFiniteAutomation (const juce::File& bundle, BufferHealth& health, juce::String& note)
    {
        auto instance = load (bundle, note);
        if (instance == nullptr)
            return false;

        constexpr int blockSize = 256;
        instance->prepareToPlay (48000.0, blockSize);

        const auto& parameters = instance->getParameters();
        const auto ids = vst3Ids (*instance);
        auto* modeParameter = ParameterAssignment::find (*instance, "pitchMode");
        auto* bypassParameter = instance->getBypassParameter();
        // Indexing ids by parameter index below is valid only when every parameter produced an id.
        if (ids.size() != (size_t) parameters.size() || modeParameter == nullptr || bypassParameter == nullptr)
        {
            note = "cannot find the VST3 ids, the pitch mode or the bypass";
            return false;
        }
        const auto modeIndex = (size_t) modeParameter->getParameterIndex();
        const auto bypassIndex = (size_t) bypassParameter->getParameterIndex();

        constexpr double nan = std::numeric_limits<double>::quiet_NaN();
        constexpr double inf = std::numeric_limits<double>::infinity();
        const double badValues[] = { nan, inf, -inf, -1.0, 2.0 };
        constexpr int numBad = (int) (sizeof (badValues) / sizeof (badValues[0]));

        ParameterChangeList changes;
        juce::AudioBuffer<float> block (2, blockSize);
        juce::Random random (17);
        int blockIndex = 0, refused = 0;

        const auto send = [&] (ParameterChangeList* list)
        {
            fillInput (block, blockSize, random, blockIndex++);
            refused += DirectProcessCall::process (*instance, block, list) == Steinberg::kResultOk ? 0 : 1;
            health.add (block);
        };

        // Each queue holds two points: another bad value first, the block's value last (the one
        // the wrapper passes on). Per mode and value: everything bad, the mode and bypass sane
        // (the engine runs on bad values), the mode sane and the bypass bad.
        for (int mode = 0; mode < 3; ++mode)
        {
            for (int v = 0; v < numBad; ++v)
            {
                for (int variant = 0; variant < 3; ++variant)
                {
                    for (int repeat = 0; repeat < 2; ++repeat)
                    {
                        // The list is emptied before each refill, so points from the previous send
                        // do not accumulate.
                        changes.clear();
                        for (size_t i = 0; i < ids.size(); ++i)
                        {
                            double value = badValues[v];
                            // Variant 0 leaves every value bad. Variants 1 and 2 give the mode its
                            // real normalised value (mode 1 is 0.5), and variant 1 also sets the
                            // bypass to 0.
                            if (i == modeIndex && variant > 0)
                                value = mode / 2.0;
                            if (i == bypassIndex && variant == 1)
                                value = 0.0;

                            // The first point cycles through the other bad values by parameter.
                            // For v 0, parameter 0 gets index (0 + 1 + 0) % 5, which is +Inf,
                            // first and NaN last.
                            changes.add (ids[i], 0, badValues[(v + 1 + (int) i) % numBad]);
                            changes.add (ids[i], blockSize - 1, value);
                        }
                        send (&changes);
                    }
                    // After each pair of bad sends, a block with no changes shows whether the
                    // plug-in carries on from what it was given.
                    send (nullptr);
                }
            }
        }

        // Through the edit controller: JUCE's host hands a value set on the message thread to
        // setParamNormalized at once, and to the processor with the next block.
        for (int mode = 0; mode < 3; ++mode)
        {
            // Mode 2 sets 1.0. The two blocks that follow deliver it before every other parameter
            // is set to NaN through setValue.
            modeParameter->setValue ((float) mode / 2.0f);
            processBlocks (*instance, blockSize, 2, health, mode);
            for (auto* p : parameters)
                if (p != modeParameter)
                    p->setValue (std::numeric_limits<float>::quiet_NaN());
            processBlocks (*instance, blockSize, 8, health, mode + 10);
        }
        // Finally the mode itself gets NaN as well, and eight more blocks run.
        modeParameter->setValue (std::numeric_limits<float>::quiet_NaN());
        processBlocks (*instance, blockSize, 8, health, 20);

        // Sane values again: the plug-in must sound, not stay silent or stuck.
        changes.clear();
        for (size_t i = 0; i < ids.size(); ++i)
            changes.add (ids[i], 0, parameters[(int) i]->getDefaultValue());

        BufferHealth recovery;
        // 48 blocks of 256 samples cover 12288 samples, 0.256 s at 48000 Hz, and the output peak
        // is measured over all of them.
        for (int b = 0; b < 48; ++b)
        {
            for (int ch = 0; ch < block.getNumChannels(); ++ch)
                for (int i = 0; i < blockSize; ++i)
                    block.setSample (ch, i, 0.25f * (random.nextFloat() * 2.0f - 1.0f));
            refused += DirectProcessCall::process (*instance, block, b == 0 ? &changes : nullptr) == Steinberg::kResultOk ? 0 : 1;
            recovery.add (block);
        }
        health.add (recovery);
        instance->releaseResources();

        note = "NaN, +Inf, -Inf, -1 and 2 for all " + juce::String (ids.size())
               + " parameters through process() in every mode, NaN through setParamNormalized; "
               + "output peak after defaults " + juce::String (recovery.getPeak(), 3);
        if (refused > 0)
            note += "; " + juce::String (refused) + " process calls refused";
        // Recovery means a peak above 0.01 over those blocks while the input noise is at 0.25; a
        // refused call anywhere in the stage also fails it.
        return refused == 0 && recovery.getPeak() > 0.01f;
    }

    /** One second of a 300 Hz sine at -20 dBFS in both channels, with `value` at `index` in each. */
    juce::AudioBuffer<float> sineWith (float value, int index)
    {
        // 0.1 is -20 dBFS. The signal is 48000 samples long, one second at the rate that every
        // render here uses.
        juce::AudioBuffer<float> signal (2, 48000);
        for (int i = 0; i < signal.getNumSamples(); ++i)
            for (int ch = 0; ch < 2; ++ch)
                signal.setSample (ch, i, 0.1f * (float) std::sin (juce::MathConstants<double>::twoPi * 300.0 * i / 48000.0));

        for (int ch = 0; ch < 2; ++ch)
            signal.setSample (ch, index, value);
        return signal;
    }

    /** Renders the input in a fresh instance with a rising curve, so that a level stuck at
        either end would move the pitch, and a delay, so that the rings are heard. */
    bool renderInMode (const juce::File& bundle, int mode, const juce::AudioBuffer<float>& input,
                       juce::AudioBuffer<float>& output, juce::String& error)
    {
        auto instance = load (bundle, error);
        if (instance == nullptr)
            return false;

        instance->prepareToPlay (48000.0, 512);
        // The curve is applied after prepareToPlay and before the other settings, the same order
        // the render command uses.
        if (! CurveStateEditor::applyShape (*instance, "rising", error))
            return false;
        applyAll (*instance, { pitchModes[mode], "delayMs=10", "dryWetPct=70" });

        // No tail is rendered, so both renders have the input's length and can be compared sample
        // for sample.
        output = OfflineRenderer::render (*instance, input, 512, 0);
        instance->releaseResources();
        return true;
    }

    /** Where two renders first differ bit for bit, or -1. */
    int firstDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        // The loop is sample-major, so the result is the earliest differing sample in any channel.
        // Unlike ==, memcmp treats two identical NaNs as equal and treats -0 and +0 as different.
        for (int i = 0; i < a.getNumSamples(); ++i)
            for (int ch = 0; ch < a.getNumChannels(); ++ch)
                if (std::memcmp (a.getReadPointer (ch) + i, b.getReadPointer (ch) + i, sizeof (float)) != 0)
                    return i;
        return -1;
    }

    bool nonFiniteInput (const juce::File& bundle, BufferHealth& health, juce::String& note)
    {
        struct BadSample { const char* name; float value; int index; }; // mid-block, a block's last and first sample
        constexpr float inf = std::numeric_limits<float>::infinity();
        // With 512-sample blocks, index 1000 falls inside block 1, index 1023 is the last sample
        // of block 1, and index 1024 is the first sample of block 2.
        const BadSample badSamples[] = { { "NaN", std::numeric_limits<float>::quiet_NaN(), 1000 },
                                         { "+Inf", inf, 1023 },
                                         { "-Inf", -inf, 1024 } };

        juce::StringArray differing;
        for (int mode = 0; mode < 3; ++mode)
        {
            for (const auto& bad : badSamples)
            {
                juce::AudioBuffer<float> withZero, withBad;
                // Both renders use fresh instances with identical settings, so the inputs differ
                // only in the one sample.
                if (! renderInMode (bundle, mode, sineWith (0.0f, bad.index), withZero, note)
                    || ! renderInMode (bundle, mode, sineWith (bad.value, bad.index), withBad, note))
                    return false;

                // Only the bad render feeds the health, which fails the stage if it is not finite.
                health.add (withBad);
                const int at = firstDifference (withBad, withZero);
                if (at >= 0)
                    differing.add (pitchModes[mode] + " " + bad.name + " from sample " + juce::String (at));
            }
        }

        note = "one NaN, +Inf or -Inf input sample in a sine, every pitch mode: ";
        note += differing.isEmpty() ? juce::String ("output bit for bit as with 0 in its place")
                                    : "output differs from 0 in its place: " + differing.joinIntoString (", ");
        return differing.isEmpty();
    }

    bool prepareTwice (const juce::File& bundle, BufferHealth& health, juce::String& note)
    {
        auto instance = load (bundle, note);
        if (instance == nullptr)
            return false;

        // For each mode the same instance is prepared three times, at 512, 64 and then 2048, with
        // no release in between. It is then fed 100-sample blocks below the announced size.
        for (auto& mode : pitchModes)
        {
            applyAll (*instance, { mode });
            instance->prepareToPlay (48000.0, 512);
            processBlocks (*instance, 512, 8, health);
            instance->prepareToPlay (48000.0, 64);
            processBlocks (*instance, 64, 64, health);
            instance->prepareToPlay (48000.0, 2048);
            processBlocks (*instance, 2048, 4, health);
            processBlocks (*instance, 100, 8, health);
            instance->releaseResources();
        }
        return true;
    }

    bool blockLongerThanAnnounced (const juce::File& bundle, BufferHealth& health, juce::String& note)
    {
        auto instance = load (bundle, note);
        if (instance == nullptr)
            return false;

        instance->prepareToPlay (48000.0, 256);
        juce::Random random (5);
        int refused = 0;

        for (auto& mode : pitchModes)
        {
            applyAll (*instance, { mode });
            processBlocks (*instance, 256, 2, health); // delivers the mode change

            for (int size : { 1024, 4096, 1024 })
            {
                juce::AudioBuffer<float> block (2, size);
                fillInput (block, size, random, 3);
                // Each oversized block goes straight to process() with no new prepareToPlay, so
                // the announced size is still 256.
                refused += DirectProcessCall::process (*instance, block) == 0 ? 0 : 1;
                health.add (block);
            }

            processBlocks (*instance, 256, 4, health);
        }

        note = "blocks of 1024 and 4096 sent straight to process() after announcing 256";
        if (refused > 0)
            note += "; " + juce::String (refused) + " refused";
        // The stage passes on finite output alone; refusals are only reported in the note.
        return true;
    }

    bool sampleRates (const juce::File& bundle, BufferHealth& health, juce::String& note)
    {
        auto instance = load (bundle, note);
        if (instance == nullptr)
            return false;

        const double rates[] = { 8000.0, 11025.0, 16000.0, 22050.0, 44100.0, 48000.0, 88200.0,
                                 96000.0, 176400.0, 192000.0, 352800.0, 384000.0 };
        const int sizes[] = { 512, 1, 100, 333 };

        for (auto rate : rates)
        {
            instance->prepareToPlay (rate, 512);
            // Enough 512-sample blocks for 50 ms, plus two. At 48000 Hz, 2400 / 512 truncates to
            // 4, giving 6 blocks; at 8000 Hz it gives 0 + 2.
            const int blocks = (int) (rate * 0.05 / 512.0) + 2;

            // Settings accumulate and are never reset. From the second rate on, the empty
            // "default" set applies nothing, so it runs with the inverted range, and extreme
            // values it did not override, left over from the previous rate.
            for (auto& settings : { juce::StringArray(), extremeSettings, invertedRange })
            {
                applyAll (*instance, settings);
                for (auto& mode : pitchModes)
                {
                    applyAll (*instance, { mode });
                    for (auto size : sizes)
                        processBlocks (*instance, size, size == 512 ? blocks : 8, health);
                }
            }
            instance->releaseResources();
        }
        note = "8 kHz to 384 kHz, every pitch mode, default, extreme and inverted settings";
        return true;
    }

    bool zeroLengthBlocks (const juce::File& bundle, BufferHealth& health, juce::String& note)
    {
        auto instance = load (bundle, note);
        if (instance == nullptr)
            return false;

        instance->prepareToPlay (48000.0, 512);
        for (auto& mode : pitchModes)
        {
            applyAll (*instance, { mode });
            for (int i = 0; i < 16; ++i)
            {
                // A zero-sample block alternates with a block of 512 or 1 samples, seeded by i so
                // that the input level cycles.
                processBlocks (*instance, 0, 1, health);
                processBlocks (*instance, i % 2 == 0 ? 512 : 1, 1, health, i);
            }
        }
        return true;
    }

    bool restoreWhileProcessing (const juce::File& bundle, BufferHealth& health, juce::String& note)
    {
        auto instance = load (bundle, note);
        if (instance == nullptr)
            return false;

        instance->prepareToPlay (48000.0, 256);
        // extremeState captures the extreme settings once and is restored in every round, so the
        // audio thread keeps meeting the same hard settings.
        applyAll (*instance, extremeSettings);
        juce::MemoryBlock extremeState;
        instance->getStateInformation (extremeState);

        std::atomic<bool> stop { false };
        std::atomic<int> blocksDone { 0 };
        BufferHealth audioHealth;

        // The audio thread processes blocks on the shared instance until stop is set, while this
        // thread saves, changes and restores the instance's state at the same time.
        std::thread audio ([&]
        {
            juce::Random random (3);
            juce::AudioBuffer<float> block (2, 256);
            for (int b = 0; ! stop.load(); ++b)
            {
                fillInput (block, 256, random, b);
                OfflineRenderer::processBlock (*instance, block);
                audioHealth.add (block);
                blocksDone.fetch_add (1);
            }
        });

        juce::Random random (11);
        int restores = 0;
        for (int i = 0; i < 60; ++i)
        {
            juce::MemoryBlock state;
            instance->getStateInformation (state);
            // Each round saves the current state, changes the mode and the delay, restores the
            // saved state and then the extreme one. That makes two restores per round, 120 in all.
            applyAll (*instance, { pitchModes[i % 3], "delayMs=" + juce::String (random.nextInt (200)) });
            instance->setStateInformation (state.getData(), (int) state.getSize());
            instance->setStateInformation (extremeState.getData(), (int) extremeState.getSize());
            ++restores;
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }

        // stop must be set before join, or the audio thread never leaves its loop.
        stop = true;
        audio.join();
        health.add (audioHealth);
        note = juce::String (restores * 2) + " restores during " + juce::String (blocksDone.load()) + " blocks";
        // The stage passes only if the audio thread completed at least one block.
        return blocksDone.load() > 0;
    }

    bool manyInstances (const juce::File& bundle, BufferHealth& health, juce::String& note)
    {
        constexpr int count = 32;
        std::vector<Instance> instances;

        const auto start = juce::Time::getMillisecondCounterHiRes();
        for (int i = 0; i < count; ++i)
        {
            auto instance = load (bundle, note);
            if (instance == nullptr)
            {
                note = "instance " + juce::String (i + 1) + ": " + note;
                return false;
            }
            instance->prepareToPlay (48000.0, 512);
            // Modes are given in turn, and the delay grows by 6 ms per instance, from 0 to 186 ms
            // across the 32.
            applyAll (*instance, { pitchModes[i % 3], "delayMs=" + juce::String (i * 6) });
            instances.push_back (std::move (instance));
        }
        // Only the time spent loading is reported. The 24 rounds that follow give each instance
        // one 512-sample block per round, with seeds b * 100 + i, so no two blocks share a seed.
        const auto loaded = juce::Time::getMillisecondCounterHiRes();

        // Round robin, as a session with 32 tracks would run them.
        for (int b = 0; b < 24; ++b)
            for (size_t i = 0; i < instances.size(); ++i)
                processBlocks (*instances[i], 512, 1, health, b * 100 + (int) i);

        for (auto& instance : instances)
            instance->releaseResources();
        instances.clear();

        note = juce::String (count) + " instances loaded in " + juce::String ((loaded - start) / 1000.0, 2) + " s";
        return true;
    }
} // namespace

int StressCommand::run (const HostCommandLine& args)
{
    if (args.getPositionals().size() != 1 || ! args.findUnknown ({ "--oversized-blocks" }).isEmpty())
    {
        std::cerr << "usage: OrvanHost stress <bundle.vst3> [--oversized-blocks]" << std::endl;
        return 2;
    }

    const auto bundle = PluginLoader::resolveBundle (args.getPositional (0));

    // Stages run in table order, and only the oversized-block stage has a skip reason and an
    // option.
    const Stage stages[] = {
        { "process before prepare", processBeforePrepare },
        { "prepare again, smaller then larger block", prepareTwice },
        { "NaN and out-of-range automation", nonFiniteAutomation },
        { "NaN and infinite input samples", nonFiniteInput },
        { "block longer than announced", blockLongerThanAnnounced, oversizedReason, "--oversized-blocks" },
        { "sample rates", sampleRates },
        { "zero-length blocks", zeroLengthBlocks },
        { "state restore while processing", restoreWhileProcessing },
        { "32 instances", manyInstances },
    };

    int failures = 0, skipped = 0;
    BufferHealth total;

    for (auto& stage : stages)
    {
        if (stage.skipReason != nullptr && ! args.has (stage.option))
        {
            std::cout << "[SKIP] " << stage.name << ": " << stage.skipReason << std::endl;
            ++skipped;
            continue;
        }

        BufferHealth health;
        juce::String note;
        const auto started = juce::Time::getMillisecondCounterHiRes();
        const bool ran = stage.run (bundle, health, note);
        // A stage fails if its function returns false or its health is not finite.
        const bool ok = ran && health.isFinite();
        failures += ok ? 0 : 1;
        // Every stage that ran adds to the total, failed stages included.
        total.add (health);

        std::cout << (ok ? "[PASS] " : "[FAIL] ") << stage.name << " ("
                  << juce::String ((juce::Time::getMillisecondCounterHiRes() - started) / 1000.0, 2) << " s): "
                  << health.describe() << (note.isEmpty() ? "" : "; " + note) << std::endl;
    }

    std::cout << "Total: " << total.describe() << std::endl;
    // The stages that ran are the table size minus those skipped: 9 - 1 = 8 without
    // --oversized-blocks.
    const int ran = (int) (sizeof (stages) / sizeof (stages[0])) - skipped;
    std::cout << ran - failures << " passed, " << failures << " failed, " << skipped << " skipped" << std::endl;
    return failures == 0 ? 0 : 1;
}
