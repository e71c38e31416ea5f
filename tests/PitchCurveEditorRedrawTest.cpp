// A painted curve editor painted again: what it shows follows the latest curve and size, not
// what it drew before. The fixture's 490 x 265 editor has its plot at x 20..420, y 20..220.

#include "PitchCurveEditorFixture.h"
#include "PixelColours.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace
{
    /** The rows of one column where the curve's colour shows. */
    std::vector<int> curveRowsInColumn (const juce::Image& image, int x)
    {
        std::vector<int> rows;
        for (int y = 0; y < image.getHeight(); ++y)
            if (testing_helpers::isAccentish (image.getPixelAt (x, y)))
                rows.push_back (y);
        return rows;
    }

    bool allNear (const std::vector<int>& rows, int centre)
    {
        for (int y : rows)
            if (std::abs (y - centre) > 3)
                return false;
        return ! rows.empty();
    }
} // namespace

//==============================================================================
TEST_F (PitchCurveEditorTest, RepaintShowsTheNewCurveAfterAChange)
{
    editor.currentLevel = 0.0f; // marker out of the way, in the bottom-right corner
    editor.currentOutput = 0.0f;

    // Node x 0.6 is column 180; the flat curve crosses it at row 120, the linear one at row 100.
    editor.applyPresetShape (4); // Flat
    ASSERT_TRUE (allNear (curveRowsInColumn (render(), 180), 120));

    editor.applyPresetShape (0); // Linear
    EXPECT_TRUE (allNear (curveRowsInColumn (render(), 180), 100));

    // A node dragged by the mouse: the first node (x 0, right edge) pulled up to output 0.4.
    // Column 300 is node x 0.3, where the reported table says the curve now lies.
    press (screenOf (0.0f, 0.0f));
    dragTo (screenOf (0.0f, 0.4f));
    ASSERT_EQ (editor.nodes.front().y, 0.4f);
    ASSERT_EQ (lastTable.size(), (size_t) PitchCurveEditor::tableSize);
    const float output = lastTable[(size_t) std::lround (0.3f * (PitchCurveEditor::tableSize - 1))];
    ASSERT_GT (output, 0.4f) << "the drag must move the curve at column 300 off the linear one";
    EXPECT_TRUE (allNear (curveRowsInColumn (render(), 300), (int) std::lround (plotBottom - output * plotHeight)));
}

TEST_F (PitchCurveEditorTest, RepaintShowsTheCurveInTheNewPlotAfterAResize)
{
    editor.currentLevel = 0.0f;
    editor.currentOutput = 0.0f;
    editor.applyPresetShape (4); // Flat: output 0.5 across the plot
    ASSERT_TRUE (allNear (curveRowsInColumn (render(), 180), 120));

    // Twice as tall: the plot's bottom moves down by the added height, and its height with it.
    editor.setSize (editorWidth, editorHeight + 200);
    const int newCentreRow = (int) (plotBottom + 200.0f - (plotHeight + 200.0f) * 0.5f);
    EXPECT_TRUE (allNear (curveRowsInColumn (render(), 180), newCentreRow));
}
