/*
 * Implements the state command. It loads and prepares an instance, then sets it from --set
 * assignments or from a state file, and saves its state. It restores that state into a second,
 * separately loaded instance and compares the two, parameter by parameter and by saving the
 * restored state again. Each instance processes one silent block before its state is saved or
 * compared. Exit codes are 2 for bad arguments and 1 for any failure, a mismatch included.
 */
#include "StateCommand.h"

#include "OfflineRenderer.h"
#include "ParameterAssignment.h"
#include "PluginLoader.h"

#include <iostream>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    // Two normalised values count as equal within this tolerance, and their displayed texts must
    // also match exactly.
    constexpr float tolerance = 1.0e-6f;

    int fail (const juce::String& message)
    {
        std::cerr << "error: " << message << std::endl;
        return 1;
    }

    std::unique_ptr<juce::AudioPluginInstance> makePrepared (const juce::File& bundle, juce::String& error)
    {
        auto instance = PluginLoader::load (bundle, sampleRate, blockSize, error);
        if (instance != nullptr)
            instance->prepareToPlay (sampleRate, blockSize);
        return instance;
    }

    /** A host delivers parameter changes with the next process call; run one so that the
        plug-in's own state has seen them, as it would have in a session. */
    void processOneBlock (juce::AudioProcessor& processor)
    {
        // The buffer is as wide as whichever side has more channels, so the processor gets every
        // channel it expects.
        juce::AudioBuffer<float> block (juce::jmax (processor.getTotalNumInputChannels(),
                                                    processor.getTotalNumOutputChannels()), blockSize);
        block.clear();
        OfflineRenderer::processBlock (processor, block);
    }

    /** Prints a table of both instances' parameters; returns the number that differ. */
    int compareParameters (juce::AudioProcessor& original, juce::AudioProcessor& restored)
    {
        const auto& a = original.getParameters();
        const auto& b = restored.getParameters();

        if (a.size() != b.size())
        {
            std::cout << "parameter counts differ: " << a.size() << " and " << b.size() << std::endl;
            // Differing counts are reported as the larger count, which is at least 1, so the
            // caller always fails.
            return juce::jmax (a.size(), b.size());
        }

        int differences = 0;
        std::cout << "Parameter        saved          restored" << std::endl;

        for (int i = 0; i < a.size(); ++i)
        {
            const float va = a[i]->getValue(), vb = b[i]->getValue();
            const auto ta = a[i]->getText (va, 64), tb = b[i]->getText (vb, 64);
            // For example, 0.5 against 0.5000004 passes on value but still differs if the texts
            // read 250 ms and 251 ms.
            const bool same = std::abs (va - vb) <= tolerance && ta == tb;
            differences += same ? 0 : 1;

            std::cout << "  " << a[i]->getName (64).paddedRight (' ', 14) << " " << ta.paddedRight (' ', 14) << " "
                      << tb.paddedRight (' ', 14) << (same ? "" : "  DIFFERS") << std::endl;
        }

        return differences;
    }
} // namespace

int StateCommand::run (const HostCommandLine& args)
{
    // --read and --set exclude each other, since the state read from the file would replace the
    // assigned values.
    if (args.getPositionals().size() != 1 || ! args.findUnknown ({ "--set", "--write", "--read" }).isEmpty()
        || (args.has ("--read") && args.has ("--set")))
    {
        std::cerr << "usage: OrvanHost state <bundle.vst3> [--set id=value ...] [--write state.bin]\n"
                     "       OrvanHost state <bundle.vst3> --read state.bin [--write state.bin]" << std::endl;
        return 2;
    }

    const auto bundle = PluginLoader::resolveBundle (args.getPositional (0));
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    juce::String error;

    auto original = makePrepared (bundle, error);
    if (original == nullptr)
        return fail (error);

    juce::MemoryBlock state;

    if (args.has ("--read"))
    {
        const auto file = cwd.getChildFile (args.getValue ("--read"));
        // An empty file counts as unreadable.
        if (! file.loadFileAsData (state) || state.isEmpty())
            return fail ("cannot read " + file.getFullPathName());

        original->setStateInformation (state.getData(), (int) state.getSize());
        std::cout << "Read " << state.getSize() << " bytes from " << file.getFullPathName() << std::endl;
    }
    else
    {
        int wrongValues = 0;

        for (auto& assignment : args.getAll ("--set"))
        {
            if (! ParameterAssignment::apply (*original, assignment, error))
                return fail (error);

            // What was asked must be what the plug-in holds, or the comparison below proves little.
            auto* p = ParameterAssignment::find (*original, assignment.upToFirstOccurrenceOf ("=", false, false).trim());
            float wanted = 0.0f;
            // The text is converted to the normalised value it should have produced, and the
            // plug-in's value must then come within 1e-3 of it.
            ParameterAssignment::toNormalised (*p, assignment.fromFirstOccurrenceOf ("=", false, false).trim(), wanted, error);

            if (std::abs (p->getValue() - wanted) > 1.0e-3f)
            {
                std::cout << "  " << p->getName (64) << " holds " << p->getValue() << " after setting " << wanted << std::endl;
                ++wrongValues;
            }
        }

        if (wrongValues > 0)
            return fail (juce::String (wrongValues) + " parameter(s) did not take their value");
    }

    // Runs after either branch, so a state read from a file also passes through a block before it
    // is saved again.
    processOneBlock (*original);
    // state is reused. After --read it held the file's bytes; now it holds what the plug-in saves,
    // and that is what gets written and restored.
    original->getStateInformation (state);
    std::cout << "Saved " << state.getSize() << " bytes of state" << std::endl;

    if (args.has ("--write"))
    {
        const auto file = cwd.getChildFile (args.getValue ("--write"));
        file.getParentDirectory().createDirectory();
        if (! file.replaceWithData (state.getData(), state.getSize()))
            return fail ("cannot write " + file.getFullPathName());
        std::cout << "Wrote " << file.getFullPathName() << std::endl;
    }

    // The restore goes into a separately loaded and prepared instance, so what that instance holds
    // comes from the saved block.
    auto restored = makePrepared (bundle, error);
    if (restored == nullptr)
        return fail (error);

    restored->setStateInformation (state.getData(), (int) state.getSize());
    processOneBlock (*restored);

    const int differences = compareParameters (*original, *restored);

    // Saving the restored instance must give the same block again: this covers what the
    // parameters do not show, such as the transfer curve.
    juce::MemoryBlock again;
    restored->getStateInformation (again);
    // MemoryBlock equality compares both size and bytes.
    const bool sameBlock = again == state;
    std::cout << "State saved again from the restored instance: " << (sameBlock ? "identical" : "DIFFERENT") << " ("
              << again.getSize() << " bytes)" << std::endl;

    // Parameter differences are reported ahead of a differing block.
    if (differences > 0)
        return fail (juce::String (differences) + " parameter(s) differ after the restore");
    if (! sameBlock)
        return fail ("the restored instance saves a different state");

    std::cout << "State round trip: OK" << std::endl;
    return 0;
}
