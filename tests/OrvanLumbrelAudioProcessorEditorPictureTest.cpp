#include "OrvanLumbrelAudioProcessorEditorFixture.h"
#include "TestArtefacts.h"

#include <cstdlib>

/*  The window's reference picture at its start size, tests/fixtures/window-900x750.png.

    Any change to the window must leave this picture as it is, pixel for pixel. Only when a
    change of look is intended, regenerate it: run this test with ORVAN_WRITE_REFERENCE_PICTURES=1
    (it writes the file into the source tree and skips), look at the new picture, commit it.
*/

namespace
{
    const juce::File referenceFolder (ORVAN_TEST_FIXTURE_DIR);

    class OrvanLumbrelAudioProcessorEditorPictureTest : public OrvanLumbrelAudioProcessorEditorTest
    {
    protected:
        /** The window at rest: parameters at their defaults, the empty preset file, one timer tick. */
        juce::Image renderAtRest (int width, int height)
        {
            openWindow();
            window().setSize (width, height);
            tick();
            return window().createComponentSnapshot (window().getLocalBounds()).convertedToFormat (juce::Image::ARGB);
        }
    };

    /** Pixels that differ, their bounding box, and a picture of them (white where they differ). */
    struct Difference
    {
        int count = 0;
        juce::Rectangle<int> area;
        juce::Image picture;
    };

    Difference compare (const juce::Image& actual, const juce::Image& expected)
    {
        Difference d;
        d.picture = juce::Image (juce::Image::RGB, actual.getWidth(), actual.getHeight(), true);

        for (int y = 0; y < actual.getHeight(); ++y)
        {
            for (int x = 0; x < actual.getWidth(); ++x)
            {
                if (actual.getPixelAt (x, y).getARGB() == expected.getPixelAt (x, y).getARGB())
                    continue;

                ++d.count;
                d.area = d.area.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1)
                                          : d.area.getUnion ({ x, y, 1, 1 });
                d.picture.setPixelAt (x, y, juce::Colours::white);
            }
        }
        return d;
    }

    bool writePng (const juce::Image& image, const juce::File& file)
    {
        (void) file.getParentDirectory().createDirectory();
        (void) file.deleteFile();
        juce::FileOutputStream stream (file);
        return stream.openedOk() && juce::PNGImageFormat().writeImageToStream (image, stream);
    }
} // namespace

//==============================================================================
TEST_F (OrvanLumbrelAudioProcessorEditorPictureTest, StartSizeWindowMatchesItsReferencePicture)
{
    const auto reference = referenceFolder.getChildFile ("window-900x750.png");
    const auto image = renderAtRest (900, 750);

    if (std::getenv ("ORVAN_WRITE_REFERENCE_PICTURES") != nullptr)
    {
        ASSERT_TRUE (writePng (image, reference)) << reference.getFullPathName();
        GTEST_SKIP() << "wrote " << reference.getFullPathName();
    }

    ASSERT_TRUE (reference.existsAsFile()) << reference.getFullPathName();
    const auto expected = juce::ImageFileFormat::loadFrom (reference).convertedToFormat (juce::Image::ARGB);
    ASSERT_EQ (expected.getBounds(), image.getBounds());

    const auto difference = compare (image, expected);
    if (difference.count > 0)
    {
        testing_helpers::saveArtefact (image, "window-900x750-actual.png");
        testing_helpers::saveArtefact (difference.picture, "window-900x750-difference.png");
    }

    EXPECT_EQ (difference.count, 0) << "pixels differ within " << difference.area.toString().toStdString()
                                    << "; see window-900x750-actual.png and -difference.png in the test artefacts";
}
