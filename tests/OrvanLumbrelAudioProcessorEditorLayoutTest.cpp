#include "OrvanLumbrelAudioProcessorEditorFixture.h"

#include <ostream>

namespace
{
    using Rect = juce::Rectangle<int>;

    struct Placement
    {
        const char* child;
        Rect bounds;
    };

    /** Every child at the start size, where one unit is one pixel. */
    const Placement startSize[] = {
        { "resetCurveButton", { 837, 12, 55, 31 } },  { "curvePresetBox", { 727, 12, 100, 31 } },
        { "outputGainLabel", { 560, 15, 55, 25 } },   { "outputGainSlider", { 615, 15, 90, 25 } },
        { "dryWetLabel", { 400, 15, 55, 25 } },       { "dryWetSlider", { 455, 15, 90, 25 } },
        { "delayLabel", { 240, 15, 55, 25 } },        { "delaySlider", { 295, 15, 90, 25 } },
        { "presetBar", { 240, 685, 660, 65 } },       { "curveEditor", { 240, 55, 660, 630 } },
        { "detectorModeLabel", { 10, 85, 220, 18 } }, { "detectorModeBox", { 15, 103, 210, 26 } },
        { "attackLabel", { 10, 139, 110, 18 } },      { "releaseLabel", { 120, 139, 110, 18 } },
        { "attackSlider", { 27, 157, 75, 75 } },      { "releaseSlider", { 137, 157, 75, 75 } },
        { "inputMinLabel", { 10, 284, 110, 18 } },    { "inputMaxLabel", { 120, 284, 110, 18 } },
        { "inputMinSlider", { 27, 302, 75, 75 } },    { "inputMaxSlider", { 137, 302, 75, 75 } },
        { "pitchModeBox", { 15, 429, 210, 26 } },
        { "pitchRangeLabel", { 10, 465, 110, 18 } },  { "grainSizeLabel", { 120, 465, 110, 18 } },
        { "pitchRangeSlider", { 27, 483, 75, 75 } },  { "grainSizeSlider", { 137, 483, 75, 75 } },
        { "randomizerControls", { 10, 588, 220, 26 } },
    };

    /** At half size every unit is truncated on its own, so sums drift from plain halving. */
    const Placement halfSize[] = {
        { "resetCurveButton", { 419, 6, 27, 15 } },   { "curveEditor", { 120, 27, 330, 316 } },
        { "presetBar", { 120, 343, 330, 32 } },       { "detectorModeBox", { 7, 51, 105, 13 } },
        { "attackSlider", { 14, 78, 37, 37 } },       { "randomizerControls", { 5, 292, 110, 13 } },
    };

    struct SizeCase
    {
        int width, height;
        std::array<int, 3> headings;
    };

    std::ostream& operator<< (std::ostream& os, const SizeCase& c)
    {
        return os << c.width << "x" << c.height;
    }

    class OrvanLumbrelAudioProcessorEditorLayoutTest : public OrvanLumbrelAudioProcessorEditorTest
    {
    protected:
        void SetUp() override
        {
            OrvanLumbrelAudioProcessorEditorTest::SetUp();
            openWindow();
        }

        void expectPlacements (const Placement* begin, const Placement* end)
        {
            const auto children = Access::children (window());
            ASSERT_EQ (children.size(), std::size (startSize)) << "every laid-out child has a row";

            for (auto* p = begin; p != end; ++p)
            {
                SCOPED_TRACE (p->child);
                EXPECT_EQ (children.at (p->child)->getBounds(), p->bounds);
            }
        }
    };

    class HeadingsAtSize : public OrvanLumbrelAudioProcessorEditorLayoutTest,
                           public ::testing::WithParamInterface<SizeCase>
    {
    };
} // namespace

//==============================================================================
TEST_F (OrvanLumbrelAudioProcessorEditorLayoutTest, StartSizeWindowPlacesEveryChild)
{
    ASSERT_EQ (window().getBounds(), Rect (0, 0, 900, 750));
    expectPlacements (std::begin (startSize), std::end (startSize));
}

TEST_F (OrvanLumbrelAudioProcessorEditorLayoutTest, HalfSizeWindowTruncatesEachUnitOnItsOwn)
{
    window().setSize (450, 375);
    expectPlacements (std::begin (halfSize), std::end (halfSize));
}

TEST_F (OrvanLumbrelAudioProcessorEditorLayoutTest, DoubleSizeWindowDoublesEveryUnit)
{
    window().setSize (1800, 1500);

    // Every unit doubles; only the knobs' centring gap, halved after scaling, gains a pixel:
    // (220 - 150) / 2 = 35 where the start size truncates (110 - 75) / 2 to 17.
    const std::map<juce::String, int> knobX { { "attackSlider", 55 },   { "releaseSlider", 275 },
                                              { "inputMinSlider", 55 }, { "inputMaxSlider", 275 },
                                              { "pitchRangeSlider", 55 }, { "grainSizeSlider", 275 } };
    const auto children = Access::children (window());

    for (const auto& p : startSize)
    {
        SCOPED_TRACE (p.child);
        const auto it = knobX.find (p.child);
        const int x = it != knobX.end() ? it->second : p.bounds.getX() * 2;
        EXPECT_EQ (children.at (p.child)->getBounds(),
                   Rect (x, p.bounds.getY() * 2, p.bounds.getWidth() * 2, p.bounds.getHeight() * 2));
    }

    EXPECT_EQ (Access::curveEditor (window()).getBounds(), Rect (480, 110, 1320, 1260));
    EXPECT_EQ (Access::randomizerControls (window()).getBounds(), Rect (20, 1176, 440, 52));
}

TEST_F (OrvanLumbrelAudioProcessorEditorLayoutTest, WidthScaleIsSinglePrecisionAndTruncated)
{
    // 945 / 900 in single precision lies just below 1.05: 240 and 100 units lose a pixel.
    // 945 x 787 is the nearest the ratio allows; the constrainer rounds the height to 788.
    window().setBoundsConstrained ({ 0, 0, 945, 787 });
    ASSERT_EQ (window().getWidth(), 945);
    ASSERT_EQ (window().getHeight(), 788);

    const auto children = Access::children (window());
    EXPECT_EQ (children.at ("curveEditor")->getX(), 251);
    EXPECT_EQ (children.at ("curveEditor")->getWidth(), 945 - 251);
    EXPECT_EQ (children.at ("presetBar")->getX(), 251);
    EXPECT_EQ (children.at ("curvePresetBox")->getWidth(), 104);
}

TEST_P (HeadingsAtSize, HeadingsFollowTheKnobRows)
{
    const auto c = GetParam();
    window().setSize (c.width, c.height);
    EXPECT_EQ (Access::headerYs (window()), c.headings);
}

INSTANTIATE_TEST_SUITE_P (Sizes, HeadingsAtSize,
                          ::testing::Values (SizeCase { 900, 750, { 63, 262, 407 } },
                                             SizeCase { 450, 375, { 31, 130, 202 } },
                                             SizeCase { 1800, 1500, { 126, 524, 814 } }));

TEST_F (OrvanLumbrelAudioProcessorEditorLayoutTest, ResizingKeepsTheLimitsAndTheAspectRatio)
{
    EXPECT_TRUE (window().isResizable());

    const struct
    {
        Rect asked, expected;
    } cases[] = {
        { { 0, 0, 3000, 2500 }, { 0, 0, 1800, 1500 } },
        { { 0, 0, 200, 150 }, { 0, 0, 450, 375 } },
        { { 0, 0, 1200, 1000 }, { 0, 0, 1200, 1000 } },
        { { 0, 0, 1200, 700 }, { 0, 0, 840, 700 } },   // only the height changed: the width follows
        { { 0, 0, 1000, 700 }, { 0, 0, 1000, 833 } },  // only the width changed: the height follows
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.asked.toString());
        window().setBoundsConstrained (c.asked);
        const auto b = window().getBounds();
        EXPECT_EQ (b.getWidth(), c.expected.getWidth());
        EXPECT_EQ (b.getHeight(), c.expected.getHeight());
    }
}

//==============================================================================
TEST_F (OrvanLumbrelAudioProcessorEditorLayoutTest, InputRangeKnobsStartInterlocked)
{
    auto& low = Access::inputMinSlider (window());
    auto& high = Access::inputMaxSlider (window());

    EXPECT_EQ (low.getMinimum(), -60.0);
    EXPECT_EQ (low.getMaximum(), -12.0);
    EXPECT_EQ (low.getInterval(), 1.0);
    EXPECT_EQ (high.getMinimum(), -48.0);
    EXPECT_EQ (high.getMaximum(), 0.0);
    EXPECT_EQ (high.getInterval(), 1.0);
}

TEST_F (OrvanLumbrelAudioProcessorEditorLayoutTest, InputRangeKnobsNarrowEachOther)
{
    auto& low = Access::inputMinSlider (window());
    auto& high = Access::inputMaxSlider (window());

    setRaw (ParamID::inputMinDb, -30.0f);
    EXPECT_EQ (high.getMinimum(), -30.0);
    EXPECT_EQ (high.getMaximum(), 0.0);

    setRaw (ParamID::inputMaxDb, -20.0f);
    EXPECT_EQ (low.getMinimum(), -60.0);
    EXPECT_EQ (low.getMaximum(), -20.0);

    setRaw (ParamID::inputMaxDb, -5.0f);
    EXPECT_EQ (low.getMaximum(), -12.0);
}

TEST_F (OrvanLumbrelAudioProcessorEditorLayoutTest, KnobPulledIntoItsRangeLeavesItsParameterAlone)
{
    editor.reset();
    setRaw (ParamID::inputMaxDb, -70.0f); // e.g. from a restored project
    HostNotifications host (processor);
    openWindow();

    auto& high = Access::inputMaxSlider (window());
    EXPECT_EQ (high.getMinimum(), -48.0);
    EXPECT_EQ (high.getValue(), -48.0);
    EXPECT_FLOAT_EQ (raw (ParamID::inputMaxDb), -70.0f);
    EXPECT_EQ (host.countFor (indexOf (ParamID::inputMaxDb)), 0);
}
