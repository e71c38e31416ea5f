// Painting of the curve editor, checked on pixels of software-rendered snapshots. The fixture's
// 490 x 265 editor has its plot at x 20..420, y 20..220; node x = 0 is at the right edge.

#include "PitchCurveEditorFixture.h"
#include "PixelColours.h"
#include "TestArtefacts.h"

#include <gmock/gmock.h>

#include <cmath>

using ::testing::FloatNear;
using ::testing::Pointwise;
using testing_helpers::colourDistance;
using testing_helpers::isAccentish;

namespace
{
    const juce::Colour background { 0xff14181f };
    const juce::Colour accent { 0xffff9966 };
    const juce::Colour markerHalo { 0x66ff9966 };

    int brightness (juce::Colour c) { return c.getRed() + c.getGreen() + c.getBlue(); }

    bool anyAccentInColumn (const juce::Image& image, int x, int yFrom, int yTo)
    {
        for (int y = yFrom; y <= yTo; ++y)
            if (isAccentish (image.getPixelAt (x, y)))
                return true;
        return false;
    }

    /** The brightest pixel across a one-pixel line at a whole coordinate (it covers the two pixels
        either side of it), looked at on one row or column. */
    int verticalLineBrightness (const juce::Image& image, int x, int row)
    {
        return std::max (brightness (image.getPixelAt (x - 1, row)), brightness (image.getPixelAt (x, row)));
    }

    int horizontalLineBrightness (const juce::Image& image, int y, int column)
    {
        return std::max (brightness (image.getPixelAt (column, y - 1)), brightness (image.getPixelAt (column, y)));
    }

    /** Centres of the runs of ink (pixels well above the background) along one axis within a band;
        runs less than minGap apart count as one, so a label with a blank inside stays one run. */
    std::vector<float> inkRunCentres (const juce::Image& image, juce::Rectangle<int> band, bool alongX, int minGap)
    {
        std::vector<float> centres;
        int runStart = -1, runEnd = -1;
        const int from = alongX ? band.getX() : band.getY();
        const int to = alongX ? band.getRight() : band.getBottom();

        for (int i = from; i < to; ++i)
        {
            bool ink = false;
            for (int j = alongX ? band.getY() : band.getX(); j < (alongX ? band.getBottom() : band.getRight()) && ! ink; ++j)
                ink = brightness (alongX ? image.getPixelAt (i, j) : image.getPixelAt (j, i)) > brightness (background) + 60;

            if (! ink)
                continue;

            if (runStart >= 0 && i - runEnd > minGap)
            {
                centres.push_back ((float) (runStart + runEnd) * 0.5f);
                runStart = -1;
            }

            if (runStart < 0)
                runStart = i;
            runEnd = i;
        }

        if (runStart >= 0)
            centres.push_back ((float) (runStart + runEnd) * 0.5f);

        return centres;
    }

    constexpr int gridRow = 185; // clear of the curve, the marker and the semitone lines below
} // namespace

//==============================================================================
TEST_F (PitchCurveEditorTest, LinearCurveRisesTowardTheLeft)
{
    editor.applyPresetShape (0);
    editor.currentLevel = 0.0f; // marker out of the way, in the bottom-right corner
    editor.currentOutput = 0.0f;
    const auto image = render();

    // Between the handle lines (which lie over the straight curve near its ends): node x = 0.6 is
    // at column 180 and x = 0.4 at column 260; output 0.6 is row 100 and 0.4 row 140.
    EXPECT_TRUE (anyAccentInColumn (image, 180, 97, 103));
    EXPECT_FALSE (anyAccentInColumn (image, 180, 120, 160));
    EXPECT_TRUE (anyAccentInColumn (image, 260, 137, 143));
    EXPECT_FALSE (anyAccentInColumn (image, 260, 80, 120));
}

TEST_F (PitchCurveEditorTest, LevelMarkerSitsAtTheLevelAndOutput)
{
    editor.currentLevel = 0.25f;
    editor.currentOutput = 0.8f;
    const auto image = render();

    // (0.25, 0.8) is at (320, 60); its mirror image across the plot's centre column is (120, 60).
    EXPECT_LE (colourDistance (image.getPixelAt (320, 60), accent), 6);
    EXPECT_LE (colourDistance (image.getPixelAt (327, 60), background.overlaidWith (markerHalo)), 6);
    EXPECT_LE (colourDistance (image.getPixelAt (120, 60), background), 6);

    testing_helpers::saveArtefact (image, "PitchCurveEditor-default.png");
}

TEST_F (PitchCurveEditorTest, DecibelGridStepsBySpan)
{
    struct Case
    {
        const char* name;
        float minDb, maxDb;
        std::vector<int> majorColumns; // inside the plot, away from its border
        std::vector<int> minorColumns;
        std::vector<int> emptyColumns;
        std::vector<float> labelCentres; // every major line, border ones included
    };

    const Case cases[] = {
        { "span 60: labels every 12 dB, lines every 6", -60.0f, 0.0f,
          { 340, 260, 180, 100 }, { 380, 300, 220, 140, 60 }, { 360, 320, 200 },
          { 20.0f, 100.0f, 180.0f, 260.0f, 340.0f, 420.0f } },
        { "span 48: labels every 6 dB, lines every 3", -48.0f, 0.0f,
          { 370, 320, 270, 220, 170, 120, 70 }, { 395, 345, 245, 95 }, { 357, 333, 207 },
          { 20.0f, 70.0f, 120.0f, 170.0f, 220.0f, 270.0f, 320.0f, 370.0f, 420.0f } },
        { "span 48.5: labels every 12 dB", -48.5f, 0.0f, {}, {}, {}, { 20.0f, 118.97f, 217.94f, 316.91f, 415.88f } },
        { "-50 to -10: grid starts at -48 and ends at -12", -50.0f, -10.0f,
          { 400, 340, 280, 220, 160, 100, 40 }, { 370, 310, 130 }, { 385, 355, 55 },
          { 40.0f, 100.0f, 160.0f, 220.0f, 280.0f, 340.0f, 400.0f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        editor.displayMinDb = c.minDb;
        editor.displayMaxDb = c.maxDb;
        editor.currentLevel = 0.5f;
        const auto image = render();
        const int empty = brightness (background);

        for (int x : c.emptyColumns)
            EXPECT_LE (verticalLineBrightness (image, x, gridRow), empty + 3) << "column " << x;

        int brightestMinor = 0;
        for (int x : c.minorColumns)
        {
            const int b = verticalLineBrightness (image, x, gridRow);
            EXPECT_GT (b, empty + 10) << "column " << x;
            brightestMinor = std::max (brightestMinor, b);
        }

        for (int x : c.majorColumns)
            EXPECT_GT (verticalLineBrightness (image, x, gridRow), std::max (brightestMinor, empty + 10) + 10) << "column " << x;

        // Labels sit centred under the major lines (rows 226..242).
        const auto labels = inkRunCentres (image, { 0, 228, image.getWidth(), 14 }, true, 8);
        EXPECT_THAT (labels, Pointwise (FloatNear (3.0f), c.labelCentres));
    }
}

TEST_F (PitchCurveEditorTest, SemitoneGridFollowsThePitchRange)
{
    struct Case
    {
        float rangeSt;
        std::vector<float> labelRows; // below the plot's top border
    };

    // Range 12: +/-3 at rows 95/145, +/-6 at 70/170, -12 at 220. Range 1: only "0 st".
    const Case cases[] = { { 12.0f, { 70.0f, 95.0f, 120.0f, 145.0f, 170.0f, 220.0f } }, { 1.0f, { 120.0f } } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rangeSt);
        editor.displayRangeSt = c.rangeSt;
        editor.currentLevel = 0.5f;
        const auto image = render();

        const auto labels = inkRunCentres (image, { 424, 30, 66, 196 }, false, 4);
        EXPECT_THAT (labels, Pointwise (FloatNear (2.0f), c.labelRows));
    }

    // Range 24: octave lines (+/-12 at rows 70, 170) are drawn brighter than +/-6 (95, 145).
    editor.displayRangeSt = 24.0f;
    const auto image = render();
    const int empty = brightness (background);
    const int column = 310;

    EXPECT_LE (horizontalLineBrightness (image, 82, column), empty + 3);
    for (int row : { 95, 145 })
        EXPECT_GT (horizontalLineBrightness (image, row, column), empty + 10) << "row " << row;
    for (int row : { 70, 170 })
        EXPECT_GT (horizontalLineBrightness (image, row, column), horizontalLineBrightness (image, 95, column) + 10) << "row " << row;
}

TEST_F (PitchCurveEditorTest, SemitoneGridReachesBothEndsAtEveryRange)
{
    struct Case
    {
        float rangeSt;
        std::vector<float> labelRows; // clear of the crowd of small steps around "0 st"
        std::vector<int> octaveRows, otherRows, emptyRows;
    };

    // The +/-range lines lie on the plot's top and bottom borders, showing in rows 19 and 220
    // beside them; the lowest label is the -range one at row 220. Range 48: +/-36 at rows
    // 45/195, +/-24 at 70/170, +/-12 at 95/145.
    const Case cases[] = {
        { 12.0f, { 70.0f, 95.0f, 145.0f, 170.0f, 220.0f }, {}, { 70, 95, 145, 170 }, { 82, 158 } },
        { 24.0f, { 70.0f, 95.0f, 145.0f, 170.0f, 220.0f }, { 70, 170 }, { 95, 145 }, { 82, 158 } },
        { 48.0f, { 45.0f, 70.0f, 95.0f, 145.0f, 170.0f, 195.0f, 220.0f }, { 45, 70, 95, 145, 170, 195 }, {}, { 57, 82, 182 } },
    };

    const int empty = brightness (background);
    const int column = 310;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rangeSt);
        editor.displayRangeSt = c.rangeSt;
        editor.currentLevel = 0.5f;
        const auto image = render();

        auto labels = inkRunCentres (image, { 424, 30, 66, 70 }, false, 4);
        const auto lower = inkRunCentres (image, { 424, 140, 66, 86 }, false, 4);
        labels.insert (labels.end(), lower.begin(), lower.end());
        EXPECT_THAT (labels, Pointwise (FloatNear (2.0f), c.labelRows));

        for (int row : { 19, 220 })
            EXPECT_GT (brightness (image.getPixelAt (column, row)), empty + 10) << "the end line beside the border, row " << row;

        for (int row : c.emptyRows)
            EXPECT_LE (horizontalLineBrightness (image, row, column), empty + 3) << "row " << row;

        int brightestOther = empty + 10;
        for (int row : c.otherRows)
        {
            EXPECT_GT (horizontalLineBrightness (image, row, column), empty + 10) << "row " << row;
            brightestOther = std::max (brightestOther, horizontalLineBrightness (image, row, column));
        }

        for (int row : c.octaveRows)
            EXPECT_GT (horizontalLineBrightness (image, row, column), brightestOther + 10) << "row " << row;
    }
}

TEST_F (PitchCurveEditorTest, PickedNodeIsRingedUntilTheNextMouseDown)
{
    editor.applyPresetShape (1); // middle node at (220, 120)
    const auto ringTop = [this] { return isAccentish (render().getPixelAt (220, 112)); };

    EXPECT_FALSE (ringTop());

    press (screenOf (0.5f, 0.5f));
    EXPECT_TRUE (ringTop());

    // Moving the pointer is no press: the ring stays, the read-out follows the pointer.
    editor.currentLevel = 0.25f;
    editor.currentOutput = 0.18f;
    hover ({ 150.5f, 150.5f });
    const auto image = render();
    EXPECT_TRUE (isAccentish (image.getPixelAt (220, 112)));
    testing_helpers::saveArtefact (image, "PitchCurveEditor-s-curve-hover.png");

    press (screenOf (0.1f, 0.9f)); // misses everything
    EXPECT_FALSE (ringTop());
}

TEST_F (PitchCurveEditorTest, HoverReadOutBoxStaysInsideThePlot)
{
    struct Case
    {
        const char* name;
        juce::Point<float> pointer;
        juce::Point<int> boxTopLeft;   // whole pixel of the box's top-left corner
        juce::Point<int> otherTopLeft; // where the box would have gone otherwise
    };

    const Case cases[] = {
        { "right and above the pointer", { 150.5f, 170.5f }, { 162, 142 }, { 162, 182 } },
        { "100 px from the plot's right edge: left of the pointer", { 320.5f, 170.5f }, { 158, 142 }, { 332, 142 } },
        { "near the plot's top: below the pointer", { 150.5f, 40.5f }, { 162, 52 }, { 162, 12 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        hover (c.pointer);
        const auto image = render();

        const auto topEdge = c.boxTopLeft + juce::Point<int> (75, 0);
        EXPECT_LE (colourDistance (image.getPixelAt (topEdge.x, topEdge.y), accent), 6);

        const auto otherEdge = c.otherTopLeft + juce::Point<int> (75, 0);
        EXPECT_FALSE (isAccentish (image.getPixelAt (otherEdge.x, otherEdge.y)));

        int whitePixels = 0;
        for (int y = c.boxTopLeft.y + 4; y < c.boxTopLeft.y + 18; ++y)
            for (int x = c.boxTopLeft.x + 5; x < c.boxTopLeft.x + 145; ++x)
                whitePixels += brightness (image.getPixelAt (x, y)) > 600 ? 1 : 0;
        EXPECT_GT (whitePixels, 20) << "read-out text";
    }
}

TEST_F (PitchCurveEditorTest, HoverReadOutOnlyInsideThePlotWhileHovering)
{
    const auto boxEdgeShown = [this] (juce::Point<int> topLeft)
    {
        const auto image = render();
        return isAccentish (image.getPixelAt (topLeft.x + 75, topLeft.y));
    };

    hover ({ 419.5f, 170.5f }); // last column inside: box goes left, to x 257.5
    EXPECT_TRUE (boxEdgeShown ({ 257, 142 }));

    hover ({ 420.0f, 170.5f }); // the plot's right edge is outside it
    EXPECT_FALSE (boxEdgeShown ({ 258, 142 }));

    hover ({ 200.5f, 220.0f }); // nor is its bottom edge
    EXPECT_FALSE (boxEdgeShown ({ 212, 192 }));

    hover ({ 200.5f, 170.5f });
    EXPECT_TRUE (boxEdgeShown ({ 212, 142 }));
    editor.mouseExit (mouseEvent ({ 200.5f, 170.5f }, {}));
    EXPECT_FALSE (boxEdgeShown ({ 212, 142 }));
}

TEST_F (PitchCurveEditorTest, HoverReadOutGivesTheLevelAndShiftUnderThePointer)
{
    const struct
    {
        float minDb, maxDb, rangeSt;
        float x, y; // node space: x = 0 at the plot's right edge, y = 0 at its bottom
        const char* text;
    } cases[] = {
        { -60.0f, 0.0f, 12.0f, 0.25f, 0.75f, "-45.0 dB  ->  +6.0 st" },  // -60 + 60 / 4; (0.75 - 0.5) x 2 x 12
        { -60.0f, 0.0f, 12.0f, 0.75f, 0.25f, "-15.0 dB  ->  -6.0 st" },
        { -48.0f, -12.0f, 24.0f, 0.1f, 0.95f, "-44.4 dB  ->  +21.6 st" }, // -48 + 36 / 10; 0.45 x 2 x 24
        { -48.0f, -12.0f, 24.0f, 0.5f, 0.5f, "-30.0 dB  ->  0 st" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        editor.setDisplayRanges (c.minDb, c.maxDb, c.rangeSt);
        hover (screenOf (c.x, c.y));
        EXPECT_EQ (editor.getReadoutText(), juce::String (c.text));
    }

    editor.mouseExit (mouseEvent (screenOf (0.5f, 0.5f), {}));
    EXPECT_TRUE (editor.getReadoutText().isEmpty()) << "no read-out once the pointer has left";
}

TEST_F (PitchCurveEditorTest, SemitonesAreWrittenWithSignAndOneDecimal)
{
    const std::pair<float, const char*> cases[] = {
        { 0.04f, "0 st" }, { -0.04f, "0 st" }, { 0.0f, "0 st" }, { 12.0f, "+12.0 st" },
        { -24.0f, "-24.0 st" }, { 3.0f, "+3.0 st" }, { -3.66f, "-3.7 st" },
    };

    for (const auto& [value, text] : cases)
        EXPECT_EQ (formatSemitones (value), juce::String (text)) << value;
}

TEST_F (PitchCurveEditorTest, PaintsWithoutAPlotArea)
{
    editor.setSize (80, 50);
    hover ({ 20.0f, 20.0f });
    const auto image = render();

    EXPECT_EQ (image.getWidth(), 80);
    EXPECT_LE (colourDistance (image.getPixelAt (5, 45), background), 6);
}
