#include "EditorCommand.h"

#include "BufferHealth.h"
#include "CurveStateEditor.h"
#include "DirectProcessCall.h"
#include "EditorCpuMeter.h"
#include "EditorWindow.h"
#include "IdleFloorCommand.h"
#include "IdleFloorComparison.h"
#include "ParameterAssignment.h"
#include "ParameterChangeList.h"
#include "PluginLoader.h"
#include "ScreenshotStats.h"
#include "X11Screen.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <thread>

namespace juce
{
    // The framework's one-round message pump (juce_events), which reports whether it found work.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
    constexpr int settleMs = 600;

    int fail (const juce::String& message)
    {
        std::cerr << "error: " << message << std::endl;
        return 1;
    }

    void settle()
    {
        // The plug-in paints from its own run-loop callbacks, which this loop dispatches.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (settleMs);
    }

    /** The area the plug-in's view covers: the hosted editor wraps one embedded window, whose
        size the plug-in decides (a view that cannot resize keeps its own). */
    juce::Rectangle<int> viewBounds (juce::Component& editor)
    {
        if (editor.getNumChildComponents() == 1)
            return editor.getChildComponent (0)->getScreenBounds();
        return editor.getScreenBounds();
    }

    /** --idle-cpu: rounds of the floor (IdleFloorCommand: an empty view of the editor's size in
        the same kind of window, in a child process, while the editor stays open here) and then
        the editor, each measured for the same time. False when the floor cannot be measured or
        the editor's idle cost is above --max-idle-over-floor in most rounds. */
    bool reportIdleCpu (juce::AudioPluginInstance& instance, juce::Component& editor, const juce::String& size,
                        const HostCommandLine& args)
    {
        const double seconds = args.getDouble ("--idle-cpu", 5.0);
        const int rounds = args.getInt ("--idle-rounds", 1);
        IdleFloorComparison comparison;

        for (int round = 0; round < rounds; ++round)
        {
            juce::String error;
            const auto floor = IdleFloorCommand::measureInChildProcess (editor.getWidth(), editor.getHeight(), seconds, error);
            if (! floor.has_value())
            {
                std::cout << "FAILED: the idle floor at " << size << ": " << error << std::endl;
                return false;
            }

            settle(); // the floor's window covered the editor's: let it repaint what was hidden
            comparison.add (*floor, EditorCpuMeter::measure (instance, seconds, false));
        }

        std::cout << "CPU at " << size << " idle: " << comparison.describe() << std::endl;

        if (! args.has ("--max-idle-over-floor"))
            return true;

        const auto bound = *IdleFloorComparison::Bound::parse (args.getValue ("--max-idle-over-floor"));
        const bool tooMuch = comparison.exceeds (bound);
        std::cout << (tooMuch ? "FAILED: " : "") << "idle at " << size << " against the bound of " << bound.describe()
                  << " (" << juce::String (bound.limitFor (comparison.medianFloorPercent()), 1)
                  << " % at the median floor): above it in " << comparison.roundsAbove (bound) << " of "
                  << comparison.getNumRounds() << " rounds" << (tooMuch ? ", more than half" : "") << std::endl;
        return ! tooMuch;
    }

    /** --idle-cpu and --audio-cpu: the open editor's CPU cost at its current size. False when
        the idle figure fails its bound. */
    bool reportCpu (juce::AudioPluginInstance& instance, juce::Component& editor, const HostCommandLine& args)
    {
        const auto area = viewBounds (editor);
        const auto size = juce::String (area.getWidth()) + "x" + juce::String (area.getHeight());
        bool withinBound = true;

        if (args.has ("--idle-cpu"))
            withinBound = reportIdleCpu (instance, editor, size, args);

        if (args.has ("--audio-cpu"))
        {
            const auto result = EditorCpuMeter::measure (instance, args.getDouble ("--audio-cpu", 5.0), true);
            std::cout << "CPU at " << size << " with audio playing: " << result.describe() << std::endl;
        }

        return withinBound;
    }

    bool parseSize (const juce::String& text, int& w, int& h)
    {
        w = text.upToFirstOccurrenceOf ("x", false, true).getIntValue();
        h = text.fromFirstOccurrenceOf ("x", false, true).getIntValue();
        return w > 0 && h > 0;
    }

    bool saveShot (juce::Component& editor, const juce::File& file, juce::String& report, juce::Image* grabbed = nullptr)
    {
        const auto area = viewBounds (editor);
        const auto image = X11Screen::grab (area);
        if (grabbed != nullptr)
            *grabbed = image;
        const ScreenshotStats stats (image);

        report = file.getFileName() + ": view " + juce::String (area.getWidth()) + "x" + juce::String (area.getHeight())
                 + " at " + juce::String (area.getX()) + "," + juce::String (area.getY()) + "; " + stats.describe();

        if (! image.isValid())
        {
            report += "; the screen could not be read";
            return false;
        }

        file.getParentDirectory().createDirectory();
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat png;
        if (! out.openedOk() || ! png.writeImageToStream (image, out))
        {
            report += "; cannot write " + file.getFullPathName();
            return false;
        }

        if (stats.looksBlank())
        {
            report += "; BLANK";
            return false;
        }
        return true;
    }

    //==============================================================================
    // --nan-automation: process() meets NaN and +Inf automation while the editor is open.

    constexpr int watchdogMs = 10000;     // one dispatch round longer than this: the loop never drains
    constexpr int automationBlocks = 150; // of 512 samples, about 1.6 s of audio
    constexpr int quietWindowMs = 200;
    constexpr int quietWindowBound = 300; // rounds with work in quietWindowMs: timers and repaints make tens, a message cycle thousands

    /** Ends the process when the message thread stays inside one dispatch round too long: a
        plug-in whose messages keep posting more never lets the round return. */
    class DispatchWatchdog
    {
    public:
        DispatchWatchdog() : thread ([this] { watch(); }) {}

        ~DispatchWatchdog()
        {
            stopped = true;
            thread.join();
        }

        void beat() noexcept { lastBeat = juce::Time::getMillisecondCounter(); }

    private:
        void watch()
        {
            while (! stopped)
            {
                std::this_thread::sleep_for (std::chrono::milliseconds (50));
                if (juce::Time::getMillisecondCounter() - lastBeat.load() > (juce::uint32) watchdogMs)
                {
                    std::cerr << "error: the message loop does not drain: one dispatch round has run for over "
                              << watchdogMs / 1000 << " s (the plug-in's messages keep posting more)" << std::endl;
                    std::_Exit (1);
                }
            }
        }

        std::atomic<juce::uint32> lastBeat { juce::Time::getMillisecondCounter() };
        std::atomic<bool> stopped { false };
        std::thread thread;
    };

    /** Dispatch rounds of the message thread, each one timed by the watchdog. */
    struct Pump
    {
        DispatchWatchdog watchdog;
        int roundsWithWork = 0;
        double longestRoundMs = 0.0;

        /** One round; false when nothing was pending. */
        bool round()
        {
            watchdog.beat();
            const auto start = juce::Time::getMillisecondCounterHiRes();
            const bool worked = juce::dispatchNextMessageOnSystemQueue (true);
            longestRoundMs = std::max (longestRoundMs, juce::Time::getMillisecondCounterHiRes() - start);
            watchdog.beat();
            roundsWithWork += worked ? 1 : 0;
            return worked;
        }

        /** Rounds with work within ms milliseconds. */
        int runFor (int ms)
        {
            const int before = roundsWithWork;
            for (const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms; juce::Time::getMillisecondCounter() < end;)
                if (! round())
                    juce::Thread::sleep (1);
            return roundsWithWork - before;
        }

        /** Dispatches what is pending; false when it keeps coming. */
        bool drain()
        {
            for (int i = 0; i < 1000; ++i)
                if (! round())
                    return true;
            return false;
        }
    };

    /** Counts what the host hears of the plug-in's parameters (performEdit reaches these listeners). */
    class HostEdits final : public juce::AudioProcessorListener
    {
    public:
        explicit HostEdits (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
        ~HostEdits() override { processor.removeListener (this); }

        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
        {
            if (watched.contains (index))
                ++count;
        }

        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        juce::Array<int> watched;
        std::atomic<int> count { 0 };

    private:
        juce::AudioProcessor& processor;
    };

    /** The same pixel but for anti-aliasing: a knob repainted in place may differ from its first
        paint by a level or two at an edge, while a "nan" text or a lost grid line differs by far more. */
    bool closeEnough (juce::Colour a, juce::Colour b)
    {
        constexpr int tolerance = 8; // of 255, per channel
        return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
               && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
    }

    /** Pixels beyond anti-aliasing apart, and the area they cover; -1 when the sizes differ. */
    int differingPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int>& area)
    {
        if (! a.isValid() || ! b.isValid() || a.getBounds() != b.getBounds())
            return -1;

        int differing = 0;
        for (int y = 0; y < a.getHeight(); ++y)
        {
            for (int x = 0; x < a.getWidth(); ++x)
            {
                if (closeEnough (a.getPixelAt (x, y), b.getPixelAt (x, y)))
                    continue;
                ++differing;
                area = area.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : area.getUnion ({ x, y, 1, 1 });
            }
        }
        return differing;
    }

    /** While the editor stays open, an audio thread sends silent blocks to process() whose
        parameter changes end on NaN or +Inf (NaN last) for the given parameters; the message
        thread keeps dispatching meanwhile. Passes when every round returns, the queue drains,
        every block is answered with finite output, the host hears no edit of those parameters
        and the editor looks as it did before (silence and defaults, as NaN plays). */
    bool nanAutomation (juce::AudioPluginInstance& instance, juce::Component& editor, const juce::StringArray& names,
                        const juce::Image& before, const juce::File& afterFile, juce::String& report)
    {
        std::vector<Steinberg::Vst::ParamID> ids;
        HostEdits edits (instance);
        for (auto& name : names)
        {
            auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (ParameterAssignment::find (instance, name));
            if (hosted == nullptr)
            {
                report = "no parameter \"" + name + "\"";
                return false;
            }
            ids.push_back ((Steinberg::Vst::ParamID) hosted->getParameterID().getLargeIntValue());
            edits.watched.add (hosted->getParameterIndex());
        }

        constexpr int blockSize = 512;
        constexpr double nan = std::numeric_limits<double>::quiet_NaN();
        constexpr double inf = std::numeric_limits<double>::infinity();

        std::atomic<int> blocksDone { 0 }, refused { 0 };
        std::atomic<bool> finished { false };
        BufferHealth health;

        std::thread audio ([&]
        {
            ParameterChangeList changes;
            juce::AudioBuffer<float> block (2, blockSize);

            for (int b = 0; b < automationBlocks; ++b)
            {
                // The wrapper passes on a queue's last point: NaN, except +Inf in every fourth block.
                const bool infLast = b % 4 == 2;
                changes.clear();
                for (auto id : ids)
                {
                    changes.add (id, 0, infLast ? nan : inf);
                    changes.add (id, blockSize - 1, infLast ? inf : nan);
                }

                block.clear();
                refused += DirectProcessCall::process (instance, block, &changes) == Steinberg::kResultOk ? 0 : 1;
                health.add (block);
                ++blocksDone;
                juce::Thread::sleep (5);
            }
            finished = true;
        });

        Pump pump;
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) watchdogMs;
        while (! finished && juce::Time::getMillisecondCounter() < deadline)
            if (! pump.round())
                juce::Thread::sleep (1);

        const bool answered = finished.load();
        if (! answered)
        {
            std::cerr << "error: the plug-in stops answering: " << blocksDone.load() << " of " << automationBlocks
                      << " process() calls returned within " << watchdogMs / 1000 << " s" << std::endl;
            std::_Exit (1); // the audio thread cannot be joined
        }
        audio.join();

        const bool drained = pump.drain();
        const int quietRounds = pump.runFor (quietWindowMs);
        settle();

        juce::Image after;
        juce::String shot;
        const bool shotOk = saveShot (editor, afterFile, shot, &after);

        juce::Rectangle<int> differingArea;
        const int differing = differingPixels (after, before, differingArea);

        report = juce::String (automationBlocks) + " blocks with NaN/+Inf automation on " + names.joinIntoString (", ")
                 + ": " + juce::String (refused.load()) + " refused, output " + health.describe()
                 + "; message loop: " + juce::String (pump.roundsWithWork) + " rounds with work, longest "
                 + juce::String (pump.longestRoundMs, 1) + " ms, " + (drained ? "drained" : "DID NOT DRAIN") + ", "
                 + juce::String (quietRounds) + " rounds with work in " + juce::String (quietWindowMs) + " ms afterwards (bound "
                 + juce::String (quietWindowBound) + "); host edits of those parameters: " + juce::String (edits.count.load())
                 + "; " + shot + "; pixels differing from before (beyond anti-aliasing): " + juce::String (differing)
                 + (differing > 0 ? " within " + differingArea.toString() : juce::String());

        return refused == 0 && health.isFinite() && drained && quietRounds <= quietWindowBound && edits.count == 0
               && shotOk && differing == 0;
    }

    //==============================================================================
    // --restore-curve: a host restores a state with another curve while the editor is open.

    constexpr int restoreTicksMs = 300;         // about nine of the editor's 33 ms ticks
    constexpr int leastRedrawnPixels = 200;     // a curve drawn anew moves far more than a marker's anti-aliasing

    /** While the editor stays open, restores a state whose curve is the given shape (as a
        host's undo or project reload does), lets the editor's timer run and grabs the window
        again. Passes when the window is drawn differently from its first grab (it shows the
        restored curve) and the plug-in's saved state still holds the restored curve after more
        ticks (the editor did not hand its old curve back). */
    bool restoredCurve (juce::AudioPluginInstance& instance, juce::Component& editor, const juce::String& shape,
                        const juce::Image& before, const juce::File& afterFile, juce::String& report)
    {
        juce::String error;
        if (! CurveStateEditor::applyShape (instance, shape, error))
        {
            report = "restoring a state with the curve \"" + shape + "\": " + error;
            return false;
        }
        const auto restoredText = CurveStateEditor::readCurveText (instance);

        Pump pump;
        pump.runFor (restoreTicksMs);
        settle();

        juce::Image after;
        juce::String shot;
        const bool shotOk = saveShot (editor, afterFile, shot, &after);
        juce::Rectangle<int> area;
        const int differing = differingPixels (after, before, area);

        pump.runFor (restoreTicksMs);
        const auto laterText = CurveStateEditor::readCurveText (instance);
        const bool kept = laterText == restoredText;

        report = "state with the \"" + shape + "\" curve restored while the editor is open; " + shot
                 + "; pixels differing from before (beyond anti-aliasing): " + juce::String (differing)
                 + (differing > 0 ? " within " + area.toString() : juce::String()) + " (at least "
                 + juce::String (leastRedrawnPixels) + " expected); the saved state after "
                 + juce::String (2 * restoreTicksMs) + " ms more " + (kept ? "still holds it" : "holds " + juce::JSON::toString (juce::JSON::parse (laterText), true));

        return shotOk && differing >= leastRedrawnPixels && kept;
    }
} // namespace

int EditorCommand::run (const HostCommandLine& args)
{
    if (args.getPositionals().size() != 2
        || ! args.findUnknown ({ "--size", "--nan-automation", "--restore-curve", "--idle-cpu", "--idle-rounds",
                                 "--max-idle-over-floor", "--audio-cpu" }).isEmpty())
    {
        std::cerr << "usage: OrvanHost editor <bundle.vst3> <out.png> [--size WxH ...] [--nan-automation ID[,ID...]]\n"
                     "                      [--restore-curve rising|falling]\n"
                     "                      [--idle-cpu SECONDS [--idle-rounds N] [--max-idle-over-floor RATIOx+POINTS]]\n"
                     "                      [--audio-cpu SECONDS]\n"
                     "       (needs an X display, e.g. xvfb-run -a -s \"-screen 0 1280x1024x24\" OrvanHost editor ...)"
                  << std::endl;
        return 2;
    }

    for (const auto* option : { "--idle-cpu", "--audio-cpu" })
    {
        const double seconds = args.getDouble (option, 5.0);
        if (! (seconds > 0.0 && seconds <= 600.0))
        {
            std::cerr << "error: " << option << " takes a number of seconds, more than 0 and at most 600" << std::endl;
            return 2;
        }
    }

    const int rounds = args.getInt ("--idle-rounds", 1);
    if (args.has ("--idle-rounds") && ! (rounds >= 1 && rounds <= 50 && args.has ("--idle-cpu")))
    {
        std::cerr << "error: --idle-rounds takes a number from 1 to 50 and needs --idle-cpu" << std::endl;
        return 2;
    }

    if (args.has ("--max-idle-over-floor")
        && ! (IdleFloorComparison::Bound::parse (args.getValue ("--max-idle-over-floor")).has_value() && args.has ("--idle-cpu")))
    {
        std::cerr << "error: --max-idle-over-floor takes RATIOx+POINTS, RATIOx or +POINTS (e.g. 3x+3: three times the\n"
                     "floor and 3 percentage points more; RATIO at least 1) and needs --idle-cpu" << std::endl;
        return 2;
    }

    if (! X11Screen::isDisplayAvailable())
        return fail ("no X display; run under xvfb-run -a -s \"-screen 0 1280x1024x24\"");

    const auto bundle = PluginLoader::resolveBundle (args.getPositional (0));
    const auto outFile = juce::File::getCurrentWorkingDirectory().getChildFile (args.getPositional (1));
    juce::String error;

    auto instance = PluginLoader::load (bundle, 48000.0, 512, error);
    if (instance == nullptr)
        return fail (error);

    instance->prepareToPlay (48000.0, 512);

    if (! instance->hasEditor())
        return fail ("the plug-in reports no editor");

    std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
    if (editor == nullptr)
        return fail ("the plug-in's editor could not be created");

    int failures = 0;
    {
        EditorWindow window (*editor);
        settle();

        const auto own = viewBounds (*editor);
        std::cout << "Editor opened at " << own.getWidth() << "x" << own.getHeight() << std::endl;

        juce::String report;
        juce::Image first;
        const bool ok = saveShot (*editor, outFile, report, &first);
        failures += ok ? 0 : 1;
        std::cout << report << std::endl;
        failures += reportCpu (*instance, *editor, args) ? 0 : 1;

        if (args.has ("--nan-automation"))
        {
            const auto names = juce::StringArray::fromTokens (args.getValue ("--nan-automation"), ",", {});
            const auto afterFile = outFile.getSiblingFile (outFile.getFileNameWithoutExtension() + "-after-nan"
                                                           + outFile.getFileExtension());
            const bool automated = nanAutomation (*instance, *editor, names, first, afterFile, report);
            failures += automated ? 0 : 1;
            std::cout << (automated ? "" : "FAILED: ") << report << std::endl;
        }

        if (args.has ("--restore-curve"))
        {
            const auto shape = args.getValue ("--restore-curve");
            const auto afterFile = outFile.getSiblingFile (outFile.getFileNameWithoutExtension() + "-after-restore"
                                                           + outFile.getFileExtension());
            const bool shown = restoredCurve (*instance, *editor, shape, first, afterFile, report);
            failures += shown ? 0 : 1;
            std::cout << (shown ? "" : "FAILED: ") << report << std::endl;
        }

        for (auto& sizeText : args.getAll ("--size"))
        {
            int w = 0, h = 0;
            if (! parseSize (sizeText, w, h))
                return fail ("bad --size \"" + sizeText + "\", expected WxH");

            editor->setSize (w, h);
            settle();

            const auto now = viewBounds (*editor);
            if (now.getWidth() == own.getWidth() && now.getHeight() == own.getHeight() && (w != own.getWidth() || h != own.getHeight()))
            {
                std::cout << "--size " << sizeText << ": the editor keeps its own size " << own.getWidth() << "x"
                          << own.getHeight() << " (not resizable); no extra screenshot" << std::endl;
                editor->setSize (own.getWidth(), own.getHeight());
                settle();
                continue;
            }

            if (now.getWidth() != w || now.getHeight() != h)
                std::cout << "--size " << sizeText << ": the editor chose " << now.getWidth() << "x" << now.getHeight()
                          << std::endl;

            const auto sized = outFile.getSiblingFile (outFile.getFileNameWithoutExtension() + "-" + sizeText
                                                       + outFile.getFileExtension());
            const bool sizedOk = saveShot (*editor, sized, report);
            failures += sizedOk ? 0 : 1;
            std::cout << report << std::endl;
            failures += reportCpu (*instance, *editor, args) ? 0 : 1;
        }
    }

    editor.reset();
    instance->releaseResources();

    if (failures > 0)
        return fail (juce::String (failures) + " check(s) failed: a screenshot blank or unreadable, the NaN automation, the restored curve, or the idle CPU bound");

    std::cout << "Editor screenshots: OK" << std::endl;
    return 0;
}
