#include "EditorCommand.h"

#include "PluginLoader.h"
#include "ScreenshotStats.h"
#include "X11Screen.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <iostream>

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

    bool parseSize (const juce::String& text, int& w, int& h)
    {
        w = text.upToFirstOccurrenceOf ("x", false, true).getIntValue();
        h = text.fromFirstOccurrenceOf ("x", false, true).getIntValue();
        return w > 0 && h > 0;
    }

    bool saveShot (juce::Component& editor, const juce::File& file, juce::String& report)
    {
        const auto area = viewBounds (editor);
        const auto image = X11Screen::grab (area);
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
} // namespace

int EditorCommand::run (const HostCommandLine& args)
{
    if (args.getPositionals().size() != 2 || ! args.findUnknown ({ "--size" }).isEmpty())
    {
        std::cerr << "usage: OrvanHost editor <bundle.vst3> <out.png> [--size WxH ...]\n"
                     "       (needs an X display, e.g. xvfb-run -a -s \"-screen 0 1280x1024x24\" OrvanHost editor ...)"
                  << std::endl;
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
        juce::DocumentWindow window ("OrvanLumbrel", juce::Colours::darkgrey, 0, true);
        window.setUsingNativeTitleBar (false);
        window.setTitleBarHeight (0);
        window.setContentNonOwned (editor.get(), true);
        window.setTopLeftPosition (20, 20);
        window.setVisible (true);
        window.toFront (false);
        settle();

        const auto own = viewBounds (*editor);
        std::cout << "Editor opened at " << own.getWidth() << "x" << own.getHeight() << std::endl;

        juce::String report;
        const bool ok = saveShot (*editor, outFile, report);
        failures += ok ? 0 : 1;
        std::cout << report << std::endl;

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
        }

        window.clearContentComponent();
    }

    editor.reset();
    instance->releaseResources();

    if (failures > 0)
        return fail (juce::String (failures) + " screenshot(s) blank or unreadable");

    std::cout << "Editor screenshots: OK" << std::endl;
    return 0;
}
