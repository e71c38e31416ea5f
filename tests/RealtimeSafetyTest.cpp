/*
 * Checks that processBlock keeps audio-thread rules. It must not allocate or free in any pitch
 * mode or block size, and must make no system call at all. It must pass input through bit for bit
 * when unprepared and give finite, bounded output under extreme settings. Allocations are counted
 * by an AllocationCounter scoped around single calls. System calls are caught by running
 * processBlock in a forked child under a seccomp filter that kills the child on any call other
 * than exit. The noise generator has a fixed seed, so every run feeds the same samples.
 */
#include "AllocationCounter.h"
#include "ParameterSetting.h"
#include "ProcessorDriving.h"

#include <gtest/gtest.h>

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

using namespace testing_helpers;

/** processBlock as the audio thread sees it: no allocation, no system call, finite output. */
class RealtimeSafetyTest : public ::testing::Test
{
protected:
    static constexpr double sampleRate = 48000.0;
    static constexpr int preparedBlock = 512;

    /** Full-scale noise with a level that swings, so the shift keeps moving. */
    static void fillNoise (juce::AudioBuffer<float>& b, std::mt19937& rng)
    {
        std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
        // Within each block the first 500 samples are at full scale and samples 500 to 996 at 1 %,
        // so only blocks longer than 500 samples see the level drop; a 64-sample block stays loud
        // throughout.
        for (int ch = 0; ch < b.getNumChannels(); ++ch)
            for (int i = 0; i < b.getNumSamples(); ++i)
                b.setSample (ch, i, noise (rng) * (i % 997 < 500 ? 1.0f : 0.01f));
    }

    void prepareWithRisingCurve (OrvanLumbrelAudioProcessor& p, int mode)
    {
        prepare (p, sampleRate, preparedBlock);
        publishRisingCurve (p);
        setParameter (p, ParamID::pitchMode, (float) mode);
        // A nonzero delay and a partial dry/wet mix so that the delay line and the dry path run
        // too.
        setParameter (p, ParamID::delayMs, 20.0f);
        setParameter (p, ParamID::dryWetPct, 60.0f);
    }

    juce::MidiBuffer midi;
    std::mt19937 rng { 1234 };
};

TEST_F (RealtimeSafetyTest, ProcessBlockAllocatesNothingInAnyModeOrBlockSize)
{
    if (! AllocationCounter::available)
        GTEST_SKIP() << "allocation hooks are off in sanitizer builds";

    for (const int mode : { 0, 1, 2 })
    {
        // 1 and 2000 bracket the prepared 512; the oversized block must not make processBlock
        // allocate either.
        for (const int n : { 1, 64, 512, 2000 }) // 2000: longer than prepared
        {
            SCOPED_TRACE (::testing::Message() << "mode " << mode << ", block " << n);
            OrvanLumbrelAudioProcessor p;
            prepareWithRisingCurve (p, mode);

            juce::AudioBuffer<float> block (2, n);
            for (int k = 0; k < 20; ++k)
            {
                fillNoise (block, rng);
                // Publishing mid-run swaps the curve table outside the counter, so the next
                // processBlock must take up the new table without allocating.
                if (k == 10)
                    publishConstantCurve (p, 0.9f);

                // Scoped to the single call, so setup and noise generation are not counted.
                AllocationCounter counter;
                p.processBlock (block, midi);
                ASSERT_EQ (counter.allocations(), 0);
                ASSERT_EQ (counter.frees(), 0);
            }

            // A zero-sample block must also pass without allocating.
            juce::AudioBuffer<float> empty (2, 0);
            AllocationCounter counter;
            p.processBlock (empty, midi);
            EXPECT_EQ (counter.allocations(), 0);
        }
    }
}

TEST_F (RealtimeSafetyTest, AllocationCounterSeesHeapUse)
{
    if (! AllocationCounter::available)
        GTEST_SKIP() << "allocation hooks are off in sanitizer builds";

    AllocationCounter counter;
    auto* onHeap = new std::vector<float> (100);
    void* volatile raw = std::malloc (16); // volatile: the pair must not be optimised away
    std::free (raw);
    delete onHeap;
    // At least three allocations are expected: the vector object, its 100-float storage and the
    // malloc block. Fewer would mean the hooks miss heap use and the test above proves nothing.
    EXPECT_GE (counter.allocations(), 3);
    EXPECT_GE (counter.frees(), 3);
}

TEST_F (RealtimeSafetyTest, ProcessBlockMakesNoSystemCall)
{
    if (ORVAN_SANITIZED_BUILD)
        GTEST_SKIP() << "sanitizer runtimes make system calls of their own";

    for (const int mode : { 0, 1, 2 })
    {
        SCOPED_TRACE (mode);
        OrvanLumbrelAudioProcessor p;
        prepareWithRisingCurve (p, mode);
        juce::AudioBuffer<float> block (2, 1500);
        fillNoise (block, rng);
        p.processBlock (block, midi); // resolves lazily bound symbols before the filter goes on

        // A seccomp filter cannot be removed once set, so it goes on a forked child and leaves the
        // test process free.
        const pid_t child = fork();
        ASSERT_NE (child, -1);

        if (child == 0)
        {
            // Every system call but exit kills the child.
            sock_filter filter[] = {
                BPF_STMT (BPF_LD | BPF_W | BPF_ABS, (uint32_t) offsetof (seccomp_data, nr)),
                BPF_JUMP (BPF_JMP | BPF_JEQ | BPF_K, SYS_exit_group, 2, 0),
                BPF_JUMP (BPF_JMP | BPF_JEQ | BPF_K, SYS_exit, 1, 0),
                BPF_STMT (BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
                BPF_STMT (BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
            };
            // The filter's first statement loads the call number; exit_group jumps two ahead and
            // exit one ahead to the allow return, and anything else falls through to kill.
            sock_fprog program { (unsigned short) (sizeof (filter) / sizeof (filter[0])), filter };

            // The kernel refuses a filter from an unprivileged process unless no-new-privileges is
            // set first; the exit code 77 tells the parent that setup failed.
            if (prctl (PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0
                || syscall (SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &program) != 0)
                _exit (77);

            for (int k = 0; k < 5; ++k)
                p.processBlock (block, midi);

            // Leaves by a raw exit_group rather than exit(), whose cleanup could make other system
            // calls and get the child killed.
            syscall (SYS_exit_group, 0);
        }

        int status = 0;
        waitpid (child, &status, 0);
        // Exit code 77 means the filter could not be installed, not that processBlock failed.
        if (WIFEXITED (status) && WEXITSTATUS (status) == 77)
            GTEST_SKIP() << "seccomp is not available here";

        // A killed child ends by a signal rather than an exit, so any forbidden call fails this
        // check.
        EXPECT_TRUE (WIFEXITED (status) && WEXITSTATUS (status) == 0)
            << "processBlock made a system call (signal " << (WIFSIGNALED (status) ? WTERMSIG (status) : 0) << ")";
    }
}

TEST_F (RealtimeSafetyTest, UnpreparedProcessorPassesTheInputThroughWithoutAllocating)
{
    for (const int mode : { 0, 1, 2 })
    {
        SCOPED_TRACE (mode);
        OrvanLumbrelAudioProcessor p;
        // No prepare call, so processBlock runs on a processor that was never prepared.
        setParameter (p, ParamID::pitchMode, (float) mode);

        juce::AudioBuffer<float> block (2, 256);
        fillNoise (block, rng);
        // The copy is taken before processing so the output can be compared sample by sample.
        const auto input = block;

        {
            AllocationCounter counter;
            p.processBlock (block, midi);
            // Checked only where the allocation hooks exist; the pass-through check below runs
            // everywhere.
            if (AllocationCounter::available)
            {
                EXPECT_EQ (counter.allocations(), 0);
            }
        }

        // Exact equality: unprepared processing must leave every sample untouched.
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < block.getNumSamples(); ++i)
                ASSERT_EQ (block.getSample (ch, i), input.getSample (ch, i));
    }
}

TEST_F (RealtimeSafetyTest, OutputStaysFiniteForExtremeSettingsAndFullScaleNoise)
{
    struct Setting { const char* id; float value; };
    using Settings = std::vector<Setting>;
    // Each set pushes several parameters to their ends at once; the last set puts the input
    // minimum above the input maximum.
    const std::vector<Settings> extremes = {
        { { ParamID::attackMs, 0.1f }, { ParamID::releaseMs, 1.0f }, { ParamID::pitchRangeSt, 48.0f } },
        { { ParamID::attackMs, 2000.0f }, { ParamID::releaseMs, 5000.0f }, { ParamID::detectorMode, 1.0f } },
        { { ParamID::grainSizeMs, 20.0f }, { ParamID::outputGainDb, 24.0f }, { ParamID::delayMs, 200.0f } },
        { { ParamID::grainSizeMs, 200.0f }, { ParamID::inputMinDb, -120.0f }, { ParamID::inputMaxDb, -120.0f },
          { ParamID::pitchRangeSt, 48.0f }, { ParamID::dryWetPct, 0.0f } },
        { { ParamID::inputMinDb, 0.0f }, { ParamID::inputMaxDb, -120.0f }, { ParamID::outputGainDb, -24.0f },
          { ParamID::detectorMode, 1.0f }, { ParamID::pitchRangeSt, 48.0f } },
    };

    for (const double rate : { 22050.0, 48000.0, 384000.0 })
    {
        for (const int mode : { 0, 1, 2 })
        {
            for (size_t e = 0; e < extremes.size(); ++e)
            {
                SCOPED_TRACE (::testing::Message() << rate << " Hz, mode " << mode << ", settings " << e);
                OrvanLumbrelAudioProcessor p;
                prepare (p, rate, preparedBlock);
                setParameter (p, ParamID::pitchMode, (float) mode);
                for (const auto& s : extremes[e])
                    setParameter (p, s.id, s.value);

                // A jagged curve: the shift leaps between the extremes as the level moves.
                std::array<float, OrvanLumbrelAudioProcessor::curveTableSize> jagged;
                // Alternates between 0 and 1 every 64 table entries.
                for (size_t j = 0; j < jagged.size(); ++j)
                    jagged[j] = (j / 64) % 2 == 0 ? 0.0f : 1.0f;
                p.publishCurveTable (jagged.data(), (int) jagged.size());

                juce::AudioBuffer<float> block (2, preparedBlock);
                for (int k = 0; k < 60; ++k)
                {
                    fillNoise (block, rng);
                    p.processBlock (block, midi);
                    // +24 dB is a gain factor of about 15.8 on full-scale noise, so the bound of
                    // 100 leaves room for overshoot while still catching runaway output.
                    for (int ch = 0; ch < 2; ++ch)
                        for (int i = 0; i < block.getNumSamples(); ++i)
                            ASSERT_TRUE (std::isfinite (block.getSample (ch, i)) && std::abs (block.getSample (ch, i)) < 100.0f)
                                << "block " << k << ", sample " << i << ": " << block.getSample (ch, i);
                }
            }
        }
    }
}
