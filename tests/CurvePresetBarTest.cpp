/*
 * Drives a CurvePresetBar with mouse events built by hand and with direct calls into its private
 * hover, paging, selection and gear-menu state, then checks that state and the rendered pictures.
 * Events go straight to mouseMove, mouseDown or mouseExit, so no window or real pointer is
 * involved, and clickAt always moves before it presses so the hover state is set first. A
 * cached-image hook counts repaint requests, and snapshots are compared pixel by pixel to tie hit
 * areas to what is drawn. Saves go through the bar's own store into the temporary home that
 * PresetTestHome provides.
 */
#include "CurvePresetBar.h"
#include "PresetTestHome.h"
#include "ReferencePicture.h"
#include "TestArtefacts.h"
#include "TransferCurveShapes.h"

#include <gtest/gtest.h>

#include <cmath>

using Curve = std::vector<orvan::TransferCurveNode>;

namespace
{
    /** Counts whole-component repaints of the component it is attached to. */
    struct RepaintCounter final : juce::CachedComponentImage
    {
        // Holds a reference to the fixture's counter, so the fixture can read and reset it while
        // the component owns this object.
        explicit RepaintCounter (int& countToUse) : count (countToUse) {}
        void paint (juce::Graphics&) override {}
        // Both the whole-component hook and the partial-area hook add one, so every repaint
        // request is counted whatever its area.
        bool invalidateAll() override { ++count; return true; }
        bool invalidate (const juce::Rectangle<int>&) override { ++count; return true; }
        void releaseResources() override {}

        int& count;
    };

    // Two nodes from (0, 0) to (1, 1), each as x, y, inX, inY, outX, outY; a loaded curve whose
    // second node has y 1 is this one, while the flat curve's nodes sit at y 0.5.
    Curve risingCurve() { return { { 0.0f, 0.0f, 0.0f, 0.0f, 0.33f, 0.33f }, { 1.0f, 1.0f, 0.66f, 0.66f, 1.0f, 1.0f } }; }

    constexpr int barWidth = 660;
    constexpr int barHeight = 65;
    // Ten slots share the width left after 132 px of side space, 36 on the left and 96 on the
    // right as slotX and the arrow positions show, so each slot is 52.8 px wide.
    constexpr float pitch = 52.8f; // (660 - 132) / 10
    // The vertical centre of the slots and the arrows, 5 px above the middle of the bar.
    constexpr float cy = 27.5f;    // 65 / 2 - 5

    // Centre of slot i on the current page: slot 0 is at 36 + 26.4 = 62.4 and slot 9 is at 537.6.
    float slotX (int i) { return 36.0f + pitch * ((float) i + 0.5f); }
} // namespace

class CurvePresetBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Refuses to run unless the presets folder lies inside the temporary home, so no test
        // writes to a real Documents folder.
        ASSERT_TRUE (CurvePresetStore::getPresetsFolder().isAChildOf (home.getHome()));
        // The key names the preset file that the bar's store reads and writes.
        bar = std::make_unique<CurvePresetBar> ("lumbrel");
        bar->setSize (barWidth, barHeight);
        bar->setVisible (true);
        // The component takes ownership of the counter, which then reports into repaints for the
        // rest of the test.
        bar->setCachedComponentImage (new RepaintCounter (repaints));
        // Zeroed after the counter is attached, so only requests made by the test itself are
        // counted.
        repaints = 0;
    }

    void TearDown() override { bar.reset(); }

    //==============================================================================
    static juce::MouseEvent event (CurvePresetBar& b, juce::Point<float> pos,
                                   juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        // The press time and the event time are both now, the click count is 1 and the press
        // position equals pos, so each event looks like a fresh single press at that point, with
        // the bar as both target and origin.
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(), pos, mods,
                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                 juce::MouseInputSource::defaultTiltY, &b, &b, now, pos, now, 1, false };
    }

    void moveTo (float x, float y) { bar->mouseMove (event (*bar, { x, y })); }

    void clickAt (float x, float y, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        // Moves first, as a real pointer would, so the hover flags are current before mouseDown
        // sees the press.
        moveTo (x, y);
        bar->mouseDown (event (*bar, { x, y }, mods));
    }

    // The previous-page arrow is centred at x 18; the next-page arrow is 78 px from the right
    // edge, at x 582.
    void clickPrev() { clickAt (18.0f, cy); }
    void clickNext() { clickAt ((float) barWidth - 78.0f, cy); }

    // Private state of the bar, read through the fixture (a friend).
    int hoveredSlot() const { return bar->hoveredSlot; }
    int selectedSlot() const { return bar->selectedSlot; }
    int currentPage() const { return bar->currentPage; }
    bool gearHovered() const { return bar->gearHovered; }
    bool prevHovered() const { return bar->prevHovered; }
    bool nextHovered() const { return bar->nextHovered; }
    juce::PopupMenu gearMenu (int index) const { return bar->createGearMenu (index); }

    // Static, so a test can pass a SafePointer whose bar has already been deleted.
    static void deliver (const juce::Component::SafePointer<CurvePresetBar>& b, int index, int result)
    {
        CurvePresetBar::deliverGearMenuResult (b, index, result);
    }

    void answerMenu (int index, int result) { deliver (bar.get(), index, result); }

    // Snapshot of the whole bar clipped to its bounds; scale renders it at that multiple of its
    // size, which the pixel tests divide back out.
    juce::Image render (float scale = 1.0f) const { return bar->createComponentSnapshot (bar->getLocalBounds(), true, scale); }

    PresetTestHome home;
    std::unique_ptr<CurvePresetBar> bar;
    int repaints = 0;
};

//==============================================================================
TEST_F (CurvePresetBarTest, SlotHitAreasFollowTheBarGeometry)
{
    // Hit areas are discs of radius sqrt (600), about 24.49, around each slot centre; half the
    // pitch is 26.4, so a point 24.6 from a centre lies in the gap between two discs and hits
    // nothing.
    const struct
    {
        float x, y;
        int slot;
    } cases[] = {
        { slotX (0), cy, 0 },
        { slotX (4), cy, 4 },
        { slotX (9), cy, 9 },
        { slotX (3) + 24.4f, cy, 3 },        // just inside the radius of sqrt (600)
        { slotX (3) - 24.4f, cy, 3 },
        { slotX (3), cy + 24.4f, 3 },
        { slotX (3) + 24.6f, cy, -1 },       // just outside, in the gap between slots
        { slotX (3) + 17.0f, cy + 17.0f, 3 }, // 24.04 from the centre
        { slotX (3) + 17.5f, cy + 17.5f, -1 },// 24.75 from the centre
        { slotX (5), cy - 25.0f, -1 },
        { 18.0f, cy, -1 },
        { (float) barWidth - 40.0f, cy, -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.x) + ", " + juce::String (c.y));
        moveTo (c.x, c.y);
        EXPECT_EQ (hoveredSlot(), c.slot);
    }
}

TEST_F (CurvePresetBarTest, GearCountsOnlyInsideItsBoxAndTheSlotHitArea)
{
    // Offsets are from slot 6's centre. The gear box runs from 4 to 22 px right of and below the
    // centre, with the left and top edges inside and the right edge outside; a point must also lie
    // in the slot's disc, so (18, 18), 25.46 from the centre, misses.
    const struct
    {
        float dx, dy;
        bool gear;
    } cases[] = {
        { 4.0f, 4.0f, true },    // the box's top-left corner is inside
        { 3.9f, 10.0f, false },
        { 10.0f, 3.9f, false },
        { 15.0f, 15.0f, true },
        { 21.9f, 4.0f, true },
        { 22.0f, 4.0f, false },  // the right edge is outside
        { 18.0f, 18.0f, false }, // in the box, but beyond the slot's hit radius
        { 0.0f, 0.0f, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.dx) + ", " + juce::String (c.dy));
        moveTo (slotX (6) + c.dx, cy + c.dy);
        EXPECT_EQ (gearHovered(), c.gear);
    }
}

TEST_F (CurvePresetBarTest, GearIsDrawnWhereAClickOpensItsMenu)
{
    // The gear changes colour, and nothing else does, when the pointer moves from the slot's
    // centre onto it: the pixels that change are the gear's. Each must be a point where a
    // click would open the menu, or the visible gear would load the preset instead.
    for (float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        moveTo (slotX (6), cy);
        ASSERT_FALSE (gearHovered());
        const auto plain = render (scale);

        moveTo (slotX (6) + 10.0f, cy + 10.0f);
        ASSERT_TRUE (gearHovered());
        const auto lit = render (scale);

        // Each changed pixel's centre is mapped back to component coordinates by dividing by the
        // scale: pixel (200, 60) at scale 2 becomes (100.25, 30.25).
        std::vector<juce::Point<float>> gearPixels;
        for (int y = 0; y < lit.getHeight(); ++y)
            for (int x = 0; x < lit.getWidth(); ++x)
                if (lit.getPixelAt (x, y) != plain.getPixelAt (x, y))
                    gearPixels.push_back ({ ((float) x + 0.5f) / scale, ((float) y + 0.5f) / scale });

        // The pixel count grows with the square of the scale, and so does the threshold: more than
        // 30 pixels at 1x and more than 120 at 2x.
        EXPECT_GT (gearPixels.size(), (size_t) (30.0f * scale * scale)) << "the gear is drawn";

        for (const auto p : gearPixels)
        {
            moveTo (p.x, p.y);
            EXPECT_EQ (hoveredSlot(), 6) << p.toString();
            EXPECT_TRUE (gearHovered()) << "gear pixel at " << p.toString() << " outside the gear's box";
        }
    }
}

TEST_F (CurvePresetBarTest, ArrowZonesAreStrictSquaresAroundTheArrows)
{
    // Each arrow zone is the open square 15 px each way around the arrow's centre, so an offset of
    // 14.9 on both axes is inside and an offset of exactly 15 on either axis is outside.
    const float next = (float) barWidth - 78.0f;
    const struct
    {
        float x, y;
        bool prev, nextHot;
    } cases[] = {
        { 18.0f, cy, true, false },
        { 32.9f, cy + 14.9f, true, false },
        { 33.0f, cy, false, false },
        { 18.0f, cy - 15.0f, false, false },
        { next, cy, false, true },
        { next - 14.9f, cy - 14.9f, false, true },
        { next + 15.0f, cy, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.x) + ", " + juce::String (c.y));
        moveTo (c.x, c.y);
        EXPECT_EQ (prevHovered(), c.prev);
        EXPECT_EQ (nextHovered(), c.nextHot);
    }
}

TEST_F (CurvePresetBarTest, PagingStopsAtTheFirstAndLastPage)
{
    // On page 0 the previous arrow leaves the page unchanged.
    clickPrev();
    EXPECT_EQ (currentPage(), 0);

    // Twelve clicks from page 0 would go past page 9, the last of ten pages for 100 slots, so
    // paging must stop there.
    for (int i = 1; i <= 12; ++i)
        clickNext();
    EXPECT_EQ (currentPage(), 9);

    // The pointer is already on the next arrow from the earlier clicks, so the move changes no
    // hover state either.
    repaints = 0;
    clickNext();
    EXPECT_EQ (currentPage(), 9);
    EXPECT_EQ (repaints, 0) << "a click on the last page's next arrow repaints nothing";

    clickPrev();
    EXPECT_EQ (currentPage(), 8);
    EXPECT_EQ (repaints, 2) << "one for the arrow's hover, one for the page";
}

TEST_F (CurvePresetBarTest, MouseMoveRepaintsOnlyWhenTheHoverChanges)
{
    // Walks the pointer through the slot interior, onto the gear, into empty space and onto an
    // arrow; only a change of hover target may cost a repaint.
    moveTo (slotX (3), cy);
    EXPECT_EQ (repaints, 1);

    moveTo (slotX (3) + 2.0f, cy - 2.0f);
    moveTo (slotX (3) - 5.0f, cy + 1.0f);
    EXPECT_EQ (repaints, 1) << "still on the same slot";

    moveTo (slotX (3) + 8.0f, cy + 8.0f);
    EXPECT_EQ (repaints, 2) << "onto the gear";

    moveTo (slotX (3) + 9.0f, cy + 9.0f);
    EXPECT_EQ (repaints, 2);

    // The point is 46 px from slot 3's centre and 27.2 px from slot 4's, so it lies outside both
    // discs.
    moveTo (slotX (3) + 40.0f, cy - 24.0f);
    EXPECT_EQ (repaints, 3) << "off every slot";

    moveTo (18.0f, cy);
    EXPECT_EQ (repaints, 4) << "onto an arrow";

    bar->mouseExit (event (*bar, { -5.0f, -5.0f }));
    EXPECT_EQ (hoveredSlot(), -1);
    EXPECT_TRUE (prevHovered()) << "the arrow keeps its state until the next move";
}

TEST_F (CurvePresetBarTest, ClickOnAFilledSlotLoadsItWithAnyButton)
{
    // Slot 12 is slot 2 of the second page, and it holds a flat curve so the last step can tell
    // which preset was loaded.
    bar->store.storeSlot (2, risingCurve(), {});
    bar->store.storeSlot (12, orvan::makeFlatCurve(), {});

    Curve received;
    int calls = 0;
    // Copies the nodes handed to the callback and counts the calls.
    bar->onPresetSelected = [&] (const Curve& nodes) { received = nodes; ++calls; };

    const juce::ModifierKeys buttons[] = { juce::ModifierKeys::leftButtonModifier,
                                           juce::ModifierKeys::rightButtonModifier,
                                           juce::ModifierKeys::middleButtonModifier };

    for (const auto& button : buttons)
    {
        SCOPED_TRACE (button.getRawFlags());
        calls = 0;
        received.clear();
        repaints = 0;

        clickAt (slotX (2), cy, button);

        EXPECT_EQ (selectedSlot(), 2);
        EXPECT_EQ (calls, 1);
        ASSERT_EQ (received.size(), 2u);
        EXPECT_EQ (received[1].y, 1.0f);
        // From the second button on, hover and selection are already on slot 2, so this repaint
        // comes from the click itself.
        EXPECT_GE (repaints, 1);
    }

    // On page 1 the same screen position holds absolute slot 12, whose flat curve has y 0.5.
    clickNext();
    clickAt (slotX (2), cy);
    EXPECT_EQ (selectedSlot(), 12) << "the absolute index on page 2";
    EXPECT_EQ (received[1].y, 0.5f);
}

TEST_F (CurvePresetBarTest, ClickOnAnEmptySlotDoesNothing)
{
    bar->store.storeSlot (2, risingCurve(), {});
    int calls = 0;
    bar->onPresetSelected = [&] (const Curve&) { ++calls; };

    // Selects filled slot 2 first, so a later click that wrongly changed the selection would show.
    clickAt (slotX (2), cy);
    moveTo (slotX (5), cy);
    repaints = 0;

    // Presses without a move first: one on empty slot 5, and one 30 px right of it and 25 px
    // above, clear of every slot and arrow.
    bar->mouseDown (event (*bar, { slotX (5), cy }));
    bar->mouseDown (event (*bar, { slotX (5) + 30.0f, cy - 25.0f }));

    EXPECT_EQ (calls, 1);
    EXPECT_EQ (selectedSlot(), 2);
    EXPECT_EQ (repaints, 0);
}

TEST_F (CurvePresetBarTest, ClickOnAFilledSlotWithoutACallbackStillSelects)
{
    // No onPresetSelected is set, so the selection must not depend on there being one.
    bar->store.storeSlot (0, risingCurve(), {});
    clickAt (slotX (0), cy);
    EXPECT_EQ (selectedSlot(), 0);
}

//==============================================================================
TEST_F (CurvePresetBarTest, GearMenuOffersSaveAndDeleteOnlyForAFilledSlot)
{
    bar->store.storeSlot (1, risingCurve(), {});

    // Flattens a menu into one string per item, the id and then the text, with a disabled mark and
    // separators shown as ---, so a whole menu can be compared in one check.
    const auto items = [] (const juce::PopupMenu& menu)
    {
        juce::StringArray found;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            found.add (item.isSeparator ? "---"
                                        : juce::String (item.itemID) + " " + item.text + (item.isEnabled ? "" : " (disabled)"));
        }
        return found;
    };

    // Save is disabled while getCurrentCurve is unset; Delete appears, after a separator, only for
    // the filled slot 1.
    EXPECT_EQ (items (gearMenu (0)), juce::StringArray ({ "1 Save Current Curve (disabled)" }));
    EXPECT_EQ (items (gearMenu (1)), juce::StringArray ({ "1 Save Current Curve (disabled)", "---", "2 Delete Preset" }));

    // Once a curve source exists, Save is enabled even for an empty slot.
    bar->getCurrentCurve = [] { return orvan::makeFlatCurve(); };
    EXPECT_EQ (items (gearMenu (0)), juce::StringArray ({ "1 Save Current Curve" }));
}

TEST_F (CurvePresetBarTest, GearMenuResultsSaveDeleteOrDoNothing)
{
    bar->getCurrentCurve = [] { return risingCurve(); };

    // Results follow the menu's item ids: 0 for a dismissed menu, 1 for Save, 2 for Delete.
    answerMenu (34, 0);
    EXPECT_FALSE (home.getPresetFile().exists()) << "a dismissed menu writes nothing";

    answerMenu (34, 1);
    ASSERT_EQ (bar->store.getSlotNodes (34).size(), 2u);
    // An empty name takes the default, built from the one-based slot number, so slot 34 becomes
    // Preset 35.
    EXPECT_EQ (bar->store.slots[34].name, "Preset 35");
    // A new store reading the same file shows that the save reached the disk.
    EXPECT_EQ (CurvePresetStore ("lumbrel").getSlotNodes (34).size(), 2u) << "saved to the file";

    answerMenu (34, 2);
    EXPECT_TRUE (bar->store.getSlotNodes (34).empty());
    EXPECT_EQ (bar->store.slots[34].name, "");
    EXPECT_TRUE (CurvePresetStore ("lumbrel").getSlotNodes (34).empty()) << "deleted from the file";
}

TEST_F (CurvePresetBarTest, SaveIsIgnoredWhileNoCurveIsSupplied)
{
    // Without getCurrentCurve, a Save answer is dropped: the slot stays empty and no file is
    // written.
    answerMenu (3, 1);
    EXPECT_TRUE (bar->store.getSlotNodes (3).empty());
    EXPECT_FALSE (home.getPresetFile().exists());
}

TEST_F (CurvePresetBarTest, DeletingTheSelectedSlotClearsTheSelection)
{
    bar->getCurrentCurve = [] { return risingCurve(); };
    // Fills slots 0 and 1 through the menu-answer path itself.
    answerMenu (0, 1);
    answerMenu (1, 1);

    clickAt (slotX (1), cy);
    ASSERT_EQ (selectedSlot(), 1);

    answerMenu (1, 1);
    EXPECT_EQ (selectedSlot(), 1) << "saving over the selected slot keeps it selected";

    answerMenu (0, 2);
    EXPECT_EQ (selectedSlot(), 1) << "deleting another slot keeps the selection";

    answerMenu (1, 2);
    EXPECT_EQ (selectedSlot(), -1);
}

TEST_F (CurvePresetBarTest, MenuAnsweredAfterTheBarIsGoneIsHarmless)
{
    bar->getCurrentCurve = [] { return risingCurve(); };
    bar->store.storeSlot (5, risingCurve(), {});
    const auto before = home.getPresetFile().loadFileAsString();

    const juce::Component::SafePointer<CurvePresetBar> safe (bar.get());
    // Deleting the bar empties the SafePointer, as the assert checks; a Save answer and a Delete
    // answer must then both leave the file exactly as it was.
    bar.reset(); // the window closes while the menu is open

    ASSERT_EQ (safe.getComponent(), nullptr);
    deliver (safe, 3, 1);
    deliver (safe, 5, 2);

    EXPECT_EQ (home.getPresetFile().loadFileAsString(), before);
}

//==============================================================================
TEST_F (CurvePresetBarTest, ThumbnailIsDrawnMirroredWithInputZeroOnTheRight)
{
    bar->store.storeSlot (0, risingCurve(), {});
    const auto image = render();

    // The colour the thumbnail's curve line is matched against.
    const juce::Colour line (0xffaaccee);
    // The thumbnail is a 28 px square centred on the slot, running from 48.4 to 76.4 across for
    // slot 0.
    const float left = slotX (0) - 14.0f;
    const float top = cy - 14.0f;

    // For each column, the row whose pixel is nearest the line's colour must sit where the
    // mirrored curve is: input = 1 - (x - left) / 28, y = bottom - 28 * input.
    for (float dx : { -10.0f, -5.0f, 0.0f, 5.0f, 10.0f })
    {
        SCOPED_TRACE (dx);
        // For dx 0: column 62 has its centre at 62.5, so input is 1 - 14.1 / 28 = 0.496 and the
        // line is expected at y 13.5 + 28 - 13.9 = 27.6.
        const int px = (int) std::floor (slotX (0) + dx);
        const float centreX = (float) px + 0.5f;
        const float input = 1.0f - (centreX - left) / 28.0f;
        const float expectedY = top + 28.0f - 28.0f * input;

        int bestRow = -1;
        float bestDistance = 1.0e9f;

        // Searches 17 px above and below the centre, a little beyond the thumbnail's 14 px
        // half-height.
        for (int py = (int) (cy - 17.0f); py <= (int) (cy + 17.0f); ++py)
        {
            const auto c = image.getPixelAt (px, py);
            // The distance is the sum of the red, green and blue differences, each in 0 .. 1; the
            // closest row must come within 0.6 and lie within 2 px of the expected y.
            const float d = std::abs (c.getFloatRed() - line.getFloatRed()) + std::abs (c.getFloatGreen() - line.getFloatGreen())
                          + std::abs (c.getFloatBlue() - line.getFloatBlue());
            if (d < bestDistance)
            {
                bestDistance = d;
                bestRow = py;
            }
        }

        EXPECT_NEAR ((float) bestRow + 0.5f, expectedY, 2.0f);
        EXPECT_LT (bestDistance, 0.6f) << "the line is drawn in this column";
    }
}

TEST_F (CurvePresetBarTest, EmptySlotShowsAPlusAndFilledSlotNone)
{
    bar->store.storeSlot (1, orvan::makeFlatCurve(), {});
    const auto image = render();

    // The plus crosses the disc's centre above and below the middle; the flat thumbnail
    // runs only horizontally there.
    const auto plusColour = juce::Colour (0xff4a5a6a);
    EXPECT_EQ (image.getPixelAt ((int) slotX (0), (int) cy - 4), plusColour);
    EXPECT_NE (image.getPixelAt ((int) slotX (1), (int) cy - 4), plusColour);
}

//==============================================================================
TEST_F (CurvePresetBarTest, SelectionHoverAndPagingRedrawWhereTheyHappen)
{
    bar->getCurrentCurve = [] { return risingCurve(); };

    const Curve sCurve { { 0.0f, 0.2f, 0.0f, 0.2f, 0.5f, 0.2f }, { 1.0f, 0.8f, 0.5f, 0.8f, 1.0f, 0.8f } };
    const Curve peak { { 0.0f, 0.5f, 0.0f, 0.5f, 0.2f, 0.5f }, { 0.5f, 1.0f, 0.4f, 1.0f, 0.6f, 1.0f },
                       { 1.0f, 0.1f, 0.8f, 0.1f, 1.0f, 0.1f } };

    // Filled slots are spread over both pages, with 11 and 14 being slots 1 and 4 of page 2, so
    // each step has a thumbnail or an empty slot that can change.
    bar->store.storeSlot (0, risingCurve(), {});
    bar->store.storeSlot (1, orvan::makeFlatCurve(), {});
    bar->store.storeSlot (3, sCurve, {});
    bar->store.storeSlot (6, peak, {});
    bar->store.storeSlot (11, peak, {});
    bar->store.storeSlot (14, sCurve, {});

    // Each step changes the picture, and where the step happened. The pictures are written
    // for people to look at as well.
    auto before = render();
    // Renders, requires at least one changed pixel with the changed area spanning x, saves 1x and
    // 3x pictures, then makes this render the baseline for the next step.
    const auto expectChangeAt = [&] (float x, const char* artefact)
    {
        SCOPED_TRACE (artefact);
        const auto after = render();
        const auto difference = testing_helpers::comparePictures (after, before);
        EXPECT_GT (difference.count, 0);
        EXPECT_TRUE (difference.area.getHorizontalRange().contains ((int) x)) << difference.area.toString();
        testing_helpers::saveArtefact (after, juce::String (artefact) + ".png");
        testing_helpers::saveArtefact (render (3.0f), juce::String (artefact) + "@3x.png");
        before = after;
    };

    clickAt (slotX (3), cy);
    // Moves to (22.4, -2.5), off every slot and arrow, so the selection of slot 3 is the only
    // difference from the first picture.
    moveTo (slotX (0) - 40.0f, cy - 30.0f);
    expectChangeAt (slotX (3), "CurvePresetBar-filled");

    moveTo (slotX (6) + 10.0f, cy + 10.0f);
    ASSERT_TRUE (gearHovered());
    expectChangeAt (slotX (6) + 10.0f, "CurvePresetBar-gear-hovered");

    moveTo (slotX (2), cy);
    expectChangeAt (slotX (2), "CurvePresetBar-empty-hovered");

    // After paging, slot 4's position shows absolute slot 14 with its S-shaped curve.
    clickNext();
    moveTo (slotX (4), cy);
    expectChangeAt (slotX (4), "CurvePresetBar-page2");
}

//==============================================================================
TEST_F (CurvePresetBarTest, ClearingTheSelectionUndrawsTheSlotAndRepaintsOnlyWhenOneWasSelected)
{
    bar->store.storeSlot (4, risingCurve(), {});

    // The disc left of the curve picture and inside the outline.
    const auto disc = [this] { return render().getPixelAt ((int) (slotX (4) - 17.0f), (int) cy); };

    clickAt (slotX (4), cy);
    // Clears the slot hover, so the disc colour shows the selection alone.
    bar->mouseExit (event (*bar, { -5.0f, -5.0f }));
    ASSERT_EQ (selectedSlot(), 4);
    EXPECT_EQ (disc(), juce::Colour (0xff3a4a5a)) << "drawn selected";

    repaints = 0;
    bar->clearSelection();
    EXPECT_EQ (selectedSlot(), -1);
    EXPECT_EQ (disc(), juce::Colour (0xff1a2530)) << "drawn as any other slot";
    EXPECT_EQ (repaints, 1);

    bar->clearSelection();
    EXPECT_EQ (repaints, 1) << "nothing selected, nothing to redraw";

    clickAt (slotX (4), cy);
    EXPECT_EQ (selectedSlot(), 4) << "a click selects again";
}
