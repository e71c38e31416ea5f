/*
 * Measures the CPU floor of an open, empty hosted view. run() checks WxH and SECONDS, puts an
 * EmptyHostedView in an EditorWindow, pumps messages so the window can paint, and then prints one
 * result line. measureInChildProcess starts this same executable with the idle-floor command,
 * keeps its own message loop going until the child exits or a deadline passes, and parses that
 * printed line back. Both sides depend on resultPrefix and the line's layout, so run()'s output
 * and parseResult must change together.
 */
#include "IdleFloorCommand.h"

#include "EditorWindow.h"
#include "EmptyHostedView.h"
#include "X11Screen.h"

#include <iostream>

namespace
{
    constexpr int settleMs = 600; // as long as the editor command lets a window paint first
    // Marks the one line that parseResult looks for in the child's output.
    const juce::String resultPrefix = "Idle floor: ";

    // Splits at the first x, ignoring case: "640x480" gives 640 and 480. Text without an x leaves
    // h at 0 and fails, and so does any side outside 1..8192.
    bool parseSize (const juce::String& text, int& w, int& h)
    {
        w = text.upToFirstOccurrenceOf ("x", false, true).getIntValue();
        h = text.fromFirstOccurrenceOf ("x", false, true).getIntValue();
        return w > 0 && h > 0 && w <= 8192 && h <= 8192;
    }

    /** Reads back the line run() prints: "<process> % of one core (message thread <thread> %) over <wall> s". */
    std::optional<EditorCpuMeter::Result> parseResult (const juce::String& output)
    {
        for (auto& line : juce::StringArray::fromLines (output))
        {
            if (! line.startsWith (resultPrefix))
                continue;

            EditorCpuMeter::Result r;
            // Each field is read as the number at the start of the text after its marker, so "12.5
            // % of one core..." gives 12.5.
            r.processPercent = line.fromFirstOccurrenceOf (resultPrefix, false, false).getDoubleValue();
            r.messageThreadPercent = line.fromFirstOccurrenceOf ("(message thread ", false, false).getDoubleValue();
            r.wallSeconds = line.fromLastOccurrenceOf (" over ", false, false).getDoubleValue();
            // A matching line without a positive wall time is skipped, so a garbled line does not
            // pass as a result.
            if (r.wallSeconds > 0.0)
                return r;
        }
        return std::nullopt;
    }
} // namespace

int IdleFloorCommand::run (const HostCommandLine& args)
{
    int w = 0, h = 0;
    // This is read before the count check; a missing second positional gives 0, which fails the
    // range test below.
    const double seconds = args.getPositional (1).getDoubleValue();

    // Written as !(x > 0 && x <= 600) so that NaN is refused too. With findUnknown({}), only
    // --help and --quiet are allowed.
    if (args.getPositionals().size() != 2 || ! parseSize (args.getPositional (0), w, h) || ! (seconds > 0.0 && seconds <= 600.0)
        || ! args.findUnknown ({}).isEmpty())
    {
        std::cerr << "usage: OrvanHost idle-floor WxH SECONDS   (needs an X display)" << std::endl;
        return 2;
    }

    if (! X11Screen::isDisplayAvailable())
    {
        std::cerr << "error: no X display; run under xvfb-run -a -s \"-screen 0 1280x1024x24\"" << std::endl;
        return 1;
    }

    // The view is declared before the inner scope so it outlives the window, which only borrows it
    // and detaches it in its destructor.
    EmptyHostedView view;
    view.setSize (w, h);
    {
        EditorWindow window (view);
        // Lets the window map and paint before measuring, so the cost of the first paint stays out
        // of the figure.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (settleMs);
        // parseResult reads this exact line back when the command runs as a child.
        std::cout << resultPrefix << EditorCpuMeter::measure (seconds).describe() << std::endl;
    }
    return 0;
}

std::optional<EditorCpuMeter::Result> IdleFloorCommand::measureInChildProcess (int width, int height, double seconds,
                                                                               juce::String& error)
{
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    juce::ChildProcess child;
    // The seconds go as the text of a double, which the child reads back with getDoubleValue.
    const auto size = juce::String (width) + "x" + juce::String (height);
    if (! child.start (juce::StringArray { self.getFullPathName(), "idle-floor", size, juce::String (seconds) }))
    {
        error = "cannot start " + self.getFullPathName() + " idle-floor";
        return std::nullopt;
    }

    // Generous: the child starts up, lets its window paint and measures, on a machine that may be busy.
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + 1000.0 * (seconds + 30.0);
    // Polls in 20 ms rounds of message dispatch instead of blocking, so this process's own windows
    // are still served. With seconds = 5, the child gets 35 s before it is killed.
    while (child.isRunning())
    {
        if (juce::Time::getMillisecondCounterHiRes() > deadline)
        {
            child.kill();
            error = "idle-floor did not finish within " + juce::String (seconds + 30.0, 0) + " s";
            return std::nullopt;
        }
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }

    // Read only after the child has exited, so any error text the child printed ends up in error.
    const auto output = child.readAllProcessOutput();
    const auto result = parseResult (output);
    // A result needs both a zero exit code and a line that parses.
    if (child.getExitCode() != 0 || ! result.has_value())
    {
        error = "idle-floor failed (exit code " + juce::String (child.getExitCode()) + "): " + output.trim();
        return std::nullopt;
    }
    return result;
}
