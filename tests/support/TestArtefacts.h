#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace testing_helpers
{
/** Writes an image as PNG into the build's test-artefacts folder, for people to look at, and
    returns the file. A folder or file that cannot be written fails the test, not the run. */
inline juce::File saveArtefact (const juce::Image& image, const juce::String& name)
{
    const juce::File folder (ORVAN_TEST_ARTEFACT_DIR);
    const auto file = folder.getChildFile (name);

    if (! folder.createDirectory().wasOk())
    {
        ADD_FAILURE() << "could not create " << folder.getFullPathName();
        return file;
    }

    (void) file.deleteFile();

    juce::FileOutputStream stream (file);
    if (! stream.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, stream))
        ADD_FAILURE() << "could not write " << file.getFullPathName();

    return file;
}
} // namespace testing_helpers
