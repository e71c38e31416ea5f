#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <optional>
#include <string>

/** Points HOME at a fresh temporary folder for the lifetime of the object, so that the
    framework's Documents folder (HOME/Documents on Linux when no user-dirs file exists) is
    a scratch folder and tests never touch the real one.
*/
class PresetTestHome
{
public:
    PresetTestHome()
        : home (juce::File::getSpecialLocation (juce::File::tempDirectory)
                    .getChildFile ("OrvanPresetHome-" + juce::Uuid().toString()))
    {
        (void) home.createDirectory();

        if (const char* old = std::getenv ("HOME"))
            oldHome = std::string (old);

        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    }

    ~PresetTestHome()
    {
        if (oldHome)
            setenv ("HOME", oldHome->c_str(), 1);
        else
            unsetenv ("HOME");

        (void) home.deleteRecursively();
    }

    juce::File getHome() const { return home; }
    juce::File getDocuments() const { return home.getChildFile ("Documents"); }
    juce::File getPresetFile() const { return getDocuments().getChildFile ("OrvanSound/Presets/lumbrel_presets.json"); }

    /** Writes text byte for byte into the preset file, creating its folders. */
    void writePresetFile (const juce::String& text) const
    {
        const auto file = getPresetFile();
        (void) file.getParentDirectory().createDirectory();
        (void) file.deleteFile();
        (void) file.create(); // replaceWithData would delete the file for empty text
        (void) file.appendData (text.toRawUTF8(), text.getNumBytesAsUTF8());
    }

private:
    juce::File home;
    std::optional<std::string> oldHome;

    JUCE_DECLARE_NON_COPYABLE (PresetTestHome)
};
