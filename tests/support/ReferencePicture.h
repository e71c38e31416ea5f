#pragma once

#include "TestArtefacts.h"

#include <cstdlib>

/*  Reference pictures in tests/fixtures: a render must match its picture pixel for pixel.

    Only when a change of look is intended, regenerate them: run the tests with
    ORVAN_WRITE_REFERENCE_PICTURES=1 (each writes its picture into the source tree and skips),
    look at the new pictures, commit them.
*/
namespace testing_helpers
{
/** Pixels that differ, their bounding box, and a map of them (white where they differ). */
struct PictureDifference
{
    int count = 0;
    juce::Rectangle<int> area;
    juce::Image map;
};

inline PictureDifference comparePictures (const juce::Image& actual, const juce::Image& expected)
{
    PictureDifference d;
    d.map = juce::Image (juce::Image::RGB, actual.getWidth(), actual.getHeight(), true);

    for (int y = 0; y < actual.getHeight(); ++y)
    {
        for (int x = 0; x < actual.getWidth(); ++x)
        {
            if (actual.getPixelAt (x, y).getARGB() == expected.getPixelAt (x, y).getARGB())
                continue;

            ++d.count;
            d.area = d.area.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : d.area.getUnion ({ x, y, 1, 1 });
            d.map.setPixelAt (x, y, juce::Colours::white);
        }
    }
    return d;
}

inline bool regeneratingReferencePictures() { return std::getenv ("ORVAN_WRITE_REFERENCE_PICTURES") != nullptr; }

inline juce::File referencePicture (const juce::String& name)
{
    return juce::File (ORVAN_TEST_FIXTURE_DIR).getChildFile (name + ".png");
}

/** Expects the render to equal the reference picture `name`; on a difference the render and a
    map of the differing pixels go to the test artefacts as `artefactName`-actual/-difference. */
inline void expectReferencePicture (const juce::Image& render, const juce::String& name, const juce::String& artefactName)
{
    const auto file = referencePicture (name);
    ASSERT_TRUE (file.existsAsFile()) << file.getFullPathName();

    const auto image = render.convertedToFormat (juce::Image::ARGB);
    const auto expected = juce::ImageFileFormat::loadFrom (file).convertedToFormat (juce::Image::ARGB);
    ASSERT_EQ (expected.getBounds(), image.getBounds());

    const auto difference = comparePictures (image, expected);
    if (difference.count > 0)
    {
        saveArtefact (image, artefactName + "-actual.png");
        saveArtefact (difference.map, artefactName + "-difference.png");
    }

    EXPECT_EQ (difference.count, 0) << "pixels differ from " << name << " within " << difference.area.toString()
                                    << "; see " << artefactName << "-actual.png and -difference.png in the test artefacts";
}

/** Writes the reference picture `name` into the source tree; false when it cannot. */
inline bool writeReferencePicture (const juce::Image& render, const juce::String& name)
{
    const auto file = referencePicture (name);
    (void) file.getParentDirectory().createDirectory();
    (void) file.deleteFile();
    juce::FileOutputStream stream (file);
    return stream.openedOk() && juce::PNGImageFormat().writeImageToStream (render.convertedToFormat (juce::Image::ARGB), stream);
}
} // namespace testing_helpers
