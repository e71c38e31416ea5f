// The curve editor paints from a picture of everything under the level marker: what it paints
// must cover its whole area (it tells the window it is opaque) and, repainted in parts as the
// marker moves, must come out as a whole paint does, at any pixel scale.

#include "PitchCurveEditorFixture.h"
#include "RepaintRecorder.h"

#include <algorithm>
#include <cstdlib>

namespace
{
    using testing_helpers::RepaintRecorder;

    const juce::Colour sentinel { 0xff00ff00 }; // a green the editor never draws

    int pixelsOf (const juce::Image& image, juce::Colour colour)
    {
        int count = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                count += image.getPixelAt (x, y) == colour ? 1 : 0;
        return count;
    }

    int differingPixels (const juce::Image& a, const juce::Image& b)
    {
        int count = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                count += a.getPixelAt (x, y) == b.getPixelAt (x, y) ? 0 : 1;
        return count;
    }
} // namespace

//==============================================================================
TEST_F (PitchCurveEditorTest, OpaqueEditorCoversEveryPixelAtEverySizeAndScale)
{
    ASSERT_TRUE (editor.isOpaque());

    const struct
    {
        int width, height;
        float scale;
    } cases[] = {
        { editorWidth, editorHeight, 1.0f }, { editorWidth, editorHeight, 2.0f }, { editorWidth, editorHeight, 1.25f },
        { 1320, 1260, 1.0f },                { 61, 40, 1.0f }, // smaller than the margins: no plot at all
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + "x" + juce::String (c.height) + " at " + juce::String (c.scale));
        editor.setSize (c.width, c.height);
        editor.currentLevel = 0.3f;
        hover ({ 100.0f, 30.0f });

        juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) c.width * c.scale),
                           juce::roundToInt ((float) c.height * c.scale), false);
        image.clear (image.getBounds(), sentinel);
        {
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (c.scale));
            editor.paintEntireComponent (g, true);
        }

        EXPECT_EQ (pixelsOf (image, sentinel), 0) << "pixels left as they were under the editor";
    }
}

TEST_F (PitchCurveEditorTest, MarkerRepaintedInPartsLooksAsAWholePaintAtEveryScale)
{
    editor.applyPresetShape (1); // S-Curve: the marker sits on the curve, which it cuts through
    editor.setVisible (true);

    for (const float scale : { 1.0f, 2.0f, 1.5f })
    {
        SCOPED_TRACE (scale);
        RepaintRecorder recorder (editor);
        editor.setLevelMarker (0.5f, 0.5f);
        auto screen = RepaintRecorder::renderWhole (editor, scale);
        recorder.clear();

        for (const float level : { 0.52f, 0.6f, 0.3f, 0.31f })
        {
            SCOPED_TRACE (level);
            const float output = lastTable[(size_t) juce::roundToInt (level * (PitchCurveEditor::tableSize - 1))];
            editor.setLevelMarker (level, output);
            ASSERT_TRUE (recorder.paintDirtyRegion (screen, scale));
            EXPECT_EQ (differingPixels (screen, RepaintRecorder::renderWhole (editor, scale)), 0);
        }
    }
}

// Partial and whole paints both copy the scene, so they agree even when the scene itself is
// drawn wrongly at a scale; this compares the picture at 2 pixels per unit, each 2 x 2 block
// averaged, with the picture at 1. Text and thin lines differ a little between the two scales
// (measured: 0.9 levels of 255 on average); a scene drawn at the wrong scale or place differs
// by 10 and more.
TEST_F (PitchCurveEditorTest, PaintAtTwicePixelsShowsWhatThePaintAtOneShows)
{
    editor.applyPresetShape (1);
    editor.setLevelMarker (0.3f, 0.4f);
    press (screenOf (0.5f, 0.5f)); // a picked node
    hover (screenOf (0.7f, 0.6f)); // and a read-out

    // Within a window, off its origin, so that where the window draws the editor counts.
    juce::Component window;
    window.setSize (editorWidth + 60, editorHeight + 40);
    window.addAndMakeVisible (editor);
    editor.setTopLeftPosition (37, 23);

    const auto one = RepaintRecorder::renderWhole (window, 1.0f);
    const auto two = RepaintRecorder::renderWhole (window, 2.0f);
    window.removeChildComponent (&editor);

    double total = 0.0;
    for (int y = 0; y < one.getHeight(); ++y)
    {
        for (int x = 0; x < one.getWidth(); ++x)
        {
            const auto p = one.getPixelAt (x, y);
            int sum[3] {};
            for (int dy = 0; dy < 2; ++dy)
            {
                for (int dx = 0; dx < 2; ++dx)
                {
                    const auto q = two.getPixelAt (2 * x + dx, 2 * y + dy);
                    sum[0] += q.getRed();
                    sum[1] += q.getGreen();
                    sum[2] += q.getBlue();
                }
            }
            total += std::max ({ std::abs (sum[0] / 4 - p.getRed()), std::abs (sum[1] / 4 - p.getGreen()),
                                 std::abs (sum[2] / 4 - p.getBlue()) });
        }
    }

    EXPECT_LT (total / (one.getWidth() * one.getHeight()), 3.0) << "mean difference in levels of 255";
}
