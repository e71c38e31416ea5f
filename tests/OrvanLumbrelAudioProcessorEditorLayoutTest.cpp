/*
 * Checks the editor window's layout at several sizes: children stay inside the window and apart
 * from one another, section headings sit between their sections, doubling the size doubles every
 * child, resizing keeps its limits and aspect ratio, and the two input-range knobs bound each
 * other. Every fixture here opens the window in SetUp. placements() takes a snapshot of each named
 * child's bounds, keyed by name, so a test can compare snapshots taken before and after a resize.
 * LayoutAtSize then constrains the window to its parameter size and stops the test if the width
 * did not take.
 */
#include "OrvanLumbrelAudioProcessorEditorFixture.h"

#include <ostream>

namespace
{
    using Rect = juce::Rectangle<int>;

    struct Size
    {
        int width, height;
    };

    // Lets gtest print a Size parameter as, for example, 450x375 in failure messages.
    std::ostream& operator<< (std::ostream& os, const Size& s) { return os << s.width << "x" << s.height; }

    class OrvanLumbrelAudioProcessorEditorLayoutTest : public OrvanLumbrelAudioProcessorEditorTest
    {
    protected:
        void SetUp() override
        {
            OrvanLumbrelAudioProcessorEditorTest::SetUp();
            openWindow();
        }

        // The map orders entries by name, so the pairwise overlap loop below visits each pair in a
        // fixed order, and later tests can look up a child with at().
        std::map<juce::String, Rect> placements()
        {
            std::map<juce::String, Rect> result;
            for (const auto& [name, component] : Access::children (window()))
                result[name] = component->getBounds();
            return result;
        }
    };

    /** The start size is the reference picture's to pin; these are the other sizes, the one
        where single-precision scaling truncates (945) among them. */
    class LayoutAtSize : public OrvanLumbrelAudioProcessorEditorLayoutTest,
                         public ::testing::WithParamInterface<Size>
    {
    protected:
        void SetUp() override
        {
            OrvanLumbrelAudioProcessorEditorLayoutTest::SetUp();
            // setBoundsConstrained goes through the window's constrainer, so a size it rejects
            // would come back changed; the ASSERT stops the test rather than check the wrong size.
            window().setBoundsConstrained ({ 0, 0, GetParam().width, GetParam().height });
            ASSERT_EQ (window().getWidth(), GetParam().width);
        }
    };
} // namespace

//==============================================================================
TEST_P (LayoutAtSize, EveryChildLiesInsideTheWindowAndNoneOverlapAnother)
{
    const auto children = placements();
    // Starting b at std::next(a) compares each pair exactly once and never compares a child with
    // itself.
    for (auto a = children.begin(); a != children.end(); ++a)
    {
        SCOPED_TRACE (a->first);
        EXPECT_FALSE (a->second.isEmpty());
        EXPECT_TRUE (window().getLocalBounds().contains (a->second)) << a->second.toString();
        for (auto b = std::next (a); b != children.end(); ++b)
            EXPECT_FALSE (a->second.intersects (b->second)) << b->first << ": " << a->second.toString() << " and " << b->second.toString();
    }
}

TEST_P (LayoutAtSize, HeadingsLieBetweenTheirSectionsAndAboveTheirFirstControl)
{
    const auto children = placements();
    const auto ys = Access::headerYs (window());
    const int headerBottom = children.at ("curveEditor").getY(); // the curve editor starts under the header bar
    // Heading i must lie at or below above[i]: below the header bar for the first section, then
    // below the bottom of attackSlider and of inputMinSlider for the next two.
    const int above[] = { headerBottom, children.at ("attackSlider").getBottom(), children.at ("inputMinSlider").getBottom() };
    const char* const first[] = { "detectorModeLabel", "inputMinLabel", "pitchModeBox" };

    // Access::headerYs is read at indices 0 to 2 here, one y for each heading in section order.
    for (size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE (first[i]);
        EXPECT_GE (ys[i], above[i]);
        EXPECT_LT (ys[i], children.at (first[i]).getY());
    }
}

// Each test name is the width alone, so every width listed must be distinct.
INSTANTIATE_TEST_SUITE_P (Sizes, LayoutAtSize,
                          ::testing::Values (Size { 450, 375 }, Size { 600, 500 }, Size { 945, 787 },
                                             Size { 1200, 1000 }, Size { 1800, 1500 }),
                          [] (const ::testing::TestParamInfo<Size>& p) { return std::to_string (p.param.width); });

TEST_F (OrvanLumbrelAudioProcessorEditorLayoutTest, DoubleSizeWindowDoublesEveryUnit)
{
    // The start size is 900 wide, so 1800x1500 is exactly double.
    ASSERT_EQ (window().getWidth(), 900);
    const auto start = placements();
    window().setSize (1800, 1500);
    const auto doubled = placements();

    // Every unit doubles; only the knobs' centring gap, halved after scaling, may gain a pixel:
    // (220 - 150) / 2 = 35 where the start size truncates (110 - 75) / 2 to 17.
    for (const auto& [name, bounds] : start)
    {
        SCOPED_TRACE (name);
        const auto& b = doubled.at (name);
        // withX(0) sets the x aside, so the width, height and y must double exactly; the x is
        // checked on the next line with its one-pixel allowance for sliders.
        EXPECT_EQ (b.withX (0), bounds.withX (0) * 2);
        EXPECT_TRUE (b.getX() == bounds.getX() * 2 || (name.endsWith ("Slider") && b.getX() == bounds.getX() * 2 + 1)) << b.toString();
    }
}

TEST_F (OrvanLumbrelAudioProcessorEditorLayoutTest, ResizingKeepsTheLimitsAndTheAspectRatio)
{
    EXPECT_TRUE (window().isResizable());

    // The limits are 450x375 to 1800x1500 at a 6:5 ratio; asking 1200x700 keeps the height and
    // gives a width of 700 * 1.2 = 840, and asking 1000x700 keeps the width and gives a height of
    // 1000 / 1.2 = 833.33, truncated to 833.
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

    // The numbers fit a rule where each knob's inner end is the other knob's value, held within
    // -48 .. -12: the high minimum is max(-48, -60) = -48 and the low maximum is min(-12, 0) =
    // -12.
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

    // -5 lies above -12, so the low knob's maximum stays at the -12 limit instead of following.
    setRaw (ParamID::inputMaxDb, -5.0f);
    EXPECT_EQ (low.getMaximum(), -12.0);
}

TEST_F (OrvanLumbrelAudioProcessorEditorLayoutTest, KnobPulledIntoItsRangeLeavesItsParameterAlone)
{
    // The window is closed first so that it opens onto a value out of the knob's range.
    editor.reset();
    setRaw (ParamID::inputMaxDb, -70.0f); // e.g. from a restored project
    // Created after setRaw, so it counts only what opening the window sends the host.
    HostNotifications host (processor);
    openWindow();

    auto& high = Access::inputMaxSlider (window());
    EXPECT_EQ (high.getMinimum(), -48.0);
    EXPECT_EQ (high.getValue(), -48.0);
    EXPECT_FLOAT_EQ (raw (ParamID::inputMaxDb), -70.0f);
    EXPECT_EQ (host.countFor (indexOf (ParamID::inputMaxDb)), 0);
}
