/*
 * Draws and drives a paged strip of curve preset slots whose contents live in the CurvePresetStore
 * member. Pointer moves set the hover flags through updateHover, and mouseDown acts on those
 * flags. The arrows change page, the gear opens an asynchronous menu whose result reaches
 * handleGearMenuResult only while the bar still exists, and a click on a filled slot selects it
 * and calls onPresetSelected. paint reads the same hover, page and selection state plus the
 * store's nodes, so state changes are followed by repaint. All geometry is computed from the
 * current width and height when needed.
 */
#include "CurvePresetBar.h"

#include "EditorPalette.h"
#include "Fonts.h"

#include <array>

namespace
{
    namespace palette = orvan::palette;

    constexpr float leftMargin = 36.0f;     // room for the previous-page arrow
    // Example: at a width of 900 the ten slots share 900 - 132 = 768 px, a pitch of 76.8 px.
    constexpr float reservedWidth = 132.0f; // both margins: arrows and page label
    constexpr float prevArrowX = 18.0f;
    // At a width of 900 the next arrow is centred at x = 822.
    constexpr float nextArrowInset = 78.0f; // next arrow's centre, from the right edge
    // The gear's hit box starts 4 px right of and below the slot centre and is 18 px square,
    // covering the icon drawn at centre + 11 with radius 6, which spans 5 to 17 px from the
    // centre.
    constexpr float gearBoxOffset = 4.0f;
    constexpr float gearBoxSize = 18.0f;
    // Length of the table passed to orvan::buildCurveTable, and the step count passed with it.
    constexpr int thumbnailEntries = 32;
    constexpr int thumbnailSteps = 16;
} // namespace

CurvePresetBar::CurvePresetBar (const juce::String& presetKey)
    : store (presetKey)
{
    setInterceptsMouseClicks (true, true);
}

CurvePresetBar::~CurvePresetBar() = default;

//==============================================================================
float CurvePresetBar::centreY() const noexcept
{
    // The centre line sits 5 px above the middle so the slot numbers drawn from cy + 22 to cy + 34
    // fit below the discs; a height of 80 gives cy = 35.
    return (float) getHeight() * 0.5f - 5.0f;
}

float CurvePresetBar::slotPitch() const noexcept
{
    return ((float) getWidth() - reservedWidth) / (float) slotsPerPage;
}

float CurvePresetBar::slotCentreX (int pageSlot) const noexcept
{
    // Slot 0 at width 900: 36 + 76.8 * 0.5 = 74.4.
    return leftMargin + slotPitch() * ((float) pageSlot + 0.5f);
}

bool CurvePresetBar::isFilled (int index) const
{
    return ! store.getSlotNodes (index).empty();
}

int CurvePresetBar::slotIndexAt (juce::Point<float> position) const
{
    // All discs share one centre line, so dy is computed once. The hit radius is about 24.5 px, so
    // circles overlap when the pitch drops below 49 px, and the lower slot then wins.
    const float dy = position.y - centreY();
    const float dySquared = dy * dy;

    for (int i = 0; i < slotsPerPage; ++i)
    {
        const float dx = position.x - slotCentreX (i);

        if (dx * dx + dySquared <= hitRadiusSquared)
            return i;
    }

    return -1;
}

void CurvePresetBar::updateHover (juce::Point<float> position)
{
    // The old flags are kept so that only a visible change triggers a repaint.
    const auto oldHovered = hoveredSlot;
    const auto oldGear = gearHovered;
    const auto oldPrev = prevHovered;
    const auto oldNext = nextHovered;

    const float cy = centreY();
    const float nextX = (float) getWidth() - nextArrowInset;

    hoveredSlot = slotIndexAt (position);
    gearHovered = false;
    // Each arrow is hot in a 30 px square around its centre; for the previous arrow that centre is
    // the middle of the triangle painted from x 12 to 24.
    prevHovered = std::abs (position.x - prevArrowX) < arrowHotHalfSize && std::abs (position.y - cy) < arrowHotHalfSize;
    nextHovered = std::abs (position.x - nextX) < arrowHotHalfSize && std::abs (position.y - cy) < arrowHotHalfSize;

    if (hoveredSlot >= 0)
    {
        const float gx = slotCentreX (hoveredSlot) + gearBoxOffset;
        const float gy = cy + gearBoxOffset;
        gearHovered = position.x >= gx && position.x < gx + gearBoxSize
                   && position.y >= gy && position.y < gy + gearBoxSize;
    }

    if (hoveredSlot != oldHovered || gearHovered != oldGear || prevHovered != oldPrev || nextHovered != oldNext)
        repaint();
}

//==============================================================================
void CurvePresetBar::mouseMove (const juce::MouseEvent& e)
{
    updateHover (e.position);
}

void CurvePresetBar::mouseExit (const juce::MouseEvent&)
{
    // The arrows keep their state until the pointer next moves over the bar.
    hoveredSlot = -1;
    gearHovered = false;
    repaint();
}

void CurvePresetBar::mouseDown (const juce::MouseEvent& e)
{
    // Any mouse button pages and picks alike.
    if (prevHovered)
    {
        // At the first or last page the arrow click changes nothing, but it still returns before
        // any slot is hit-tested.
        if (currentPage > 0)
        {
            --currentPage;
            repaint();
        }
        return;
    }

    if (nextHovered)
    {
        if (currentPage < numPages - 1)
        {
            ++currentPage;
            repaint();
        }
        return;
    }

    // The slot is hit-tested from the click position, while the gear test below also needs the
    // hovered slot from the last move to be that same slot.
    const int i = slotIndexAt (e.position);
    if (i < 0)
        return;

    // Page-relative to absolute: page 3, slot 4 gives index 34, shown as number 35.
    const int index = currentPage * slotsPerPage + i;

    // The gear also works on an empty slot, which is the only way to save into one.
    if (gearHovered && i == hoveredSlot)
    {
        showGearMenu (index);
        return;
    }

    if (! isFilled (index))
        return;

    // Set before calling out, so a clearSelection made inside the callback is the value that
    // remains.
    selectedSlot = index;

    if (onPresetSelected)
        onPresetSelected (store.getSlotNodes (index));

    repaint();
}

void CurvePresetBar::clearSelection()
{
    // Nothing was selected, so there is nothing to repaint.
    if (selectedSlot < 0)
        return;

    selectedSlot = -1;
    repaint();
}

//==============================================================================
juce::PopupMenu CurvePresetBar::createGearMenu (int index) const
{
    juce::PopupMenu menu;
    // Saving is enabled only while getCurrentCurve is set; deleting is offered only for a filled
    // slot.
    menu.addItem (saveCurrentCurveId, "Save Current Curve", getCurrentCurve != nullptr, false);

    if (isFilled (index))
    {
        menu.addSeparator();
        menu.addItem (deletePresetId, "Delete Preset", true, false);
    }

    return menu;
}

void CurvePresetBar::showGearMenu (int index)
{
    // The menu may outlive the bar: its callback checks that the bar still exists.
    createGearMenu (index).showMenuAsync (juce::PopupMenu::Options(),
                                          [safeThis = juce::Component::SafePointer<CurvePresetBar> (this), index] (int result)
                                          {
                                              deliverGearMenuResult (safeThis, index, result);
                                          });
}

void CurvePresetBar::deliverGearMenuResult (const juce::Component::SafePointer<CurvePresetBar>& bar, int index, int result)
{
    if (auto* b = bar.getComponent())
        b->handleGearMenuResult (index, result);
}

void CurvePresetBar::handleGearMenuResult (int index, int result)
{
    // A dismissed menu gives 0, which matches neither id and changes nothing.
    if (result == saveCurrentCurveId)
    {
        // Checked again because the callback may have been cleared while the menu was open.
        if (! getCurrentCurve)
            return;

        const auto nodes = getCurrentCurve();
        // The empty name makes the store call the slot "Preset N"; the store writes the file at
        // once.
        store.storeSlot (index, nodes, {});
        repaint();
    }
    else if (result == deletePresetId)
    {
        store.clearSlot (index);

        // Deleting another slot leaves the selection as it was.
        if (selectedSlot == index)
            selectedSlot = -1;

        repaint();
    }
}

//==============================================================================
void CurvePresetBar::paint (juce::Graphics& g)
{
    const float w = (float) getWidth();
    const float cy = centreY();

    g.fillAll (palette::presetBarBackground);

    g.setColour (palette::majorLine);
    g.drawLine (0.0f, 0.0f, w, 0.0f, 1.0f);

    {
        // A left-pointing triangle from x 12 to 24, centred on prevArrowX.
        g.setColour (prevHovered ? palette::coolAccent : palette::pageArrow);
        juce::Path arrow;
        arrow.startNewSubPath (24.0f, cy - 8.0f);
        arrow.lineTo (24.0f, cy + 8.0f);
        arrow.lineTo (12.0f, cy);
        arrow.closeSubPath();
        g.fillPath (arrow);
    }

    {
        // A right-pointing triangle 12 px wide, centred on the next arrow's hot zone.
        const float m = w - nextArrowInset;
        g.setColour (nextHovered ? palette::coolAccent : palette::pageArrow);
        juce::Path arrow;
        arrow.startNewSubPath (m - 6.0f, cy - 8.0f);
        arrow.lineTo (m - 6.0f, cy + 8.0f);
        arrow.lineTo (m + 6.0f, cy);
        arrow.closeSubPath();
        g.fillPath (arrow);
    }

    g.setColour (palette::presetLabel);
    g.setFont (orvan::makeFont (11.0f));
    // The page label, such as "3/10", is right-aligned in a 50 px box that ends 5 px from the
    // right edge.
    g.drawText (juce::String (currentPage + 1) + "/" + juce::String (numPages),
                juce::Rectangle<int> (getWidth() - 55, (int) cy - 8, 50, 16),
                juce::Justification::centredRight, false);

    for (int i = 0; i < slotsPerPage; ++i)
    {
        const int index = currentPage * slotsPerPage + i;
        const float cx = slotCentreX (i);
        const auto& nodes = store.getSlotNodes (index);
        const bool filled = ! nodes.empty();

        // The selection is compared by absolute index, so it shows only on its own page, and it
        // wins over hover.
        const auto discColour = index == selectedSlot ? palette::selectedSlotDisc
                              : i == hoveredSlot      ? palette::hoveredSlotDisc
                                                      : palette::slotDisc;
        g.setColour (discColour);
        // The disc has a 20 px radius; the hit test reaches a little further.
        g.fillEllipse (cx - 20.0f, cy - 20.0f, 40.0f, 40.0f);

        g.setColour (filled ? palette::filledSlotOutline : palette::outline);
        g.drawEllipse (cx - 19.0f, cy - 19.0f, 38.0f, 38.0f, 1.5f);

        if (filled)
        {
            drawCurveThumbnail (g, { cx - 14.0f, cy - 14.0f, 28.0f, 28.0f }, nodes);
        }
        else
        {
            g.setColour (palette::emptySlotPlus);
            g.drawLine (cx - 6.0f, cy, cx + 6.0f, cy, 1.5f);
            g.drawLine (cx, cy - 6.0f, cx, cy + 6.0f, 1.5f);
        }

        // The gear is drawn only on the hovered slot, where updateHover tests for it.
        if (i == hoveredSlot)
        {
            g.setColour (gearHovered ? palette::highlight : palette::slotGear);
            drawGearIcon (g, cx + 11.0f, cy + 11.0f, 6.0f);
        }

        g.setColour (palette::presetLabel);
        g.setFont (orvan::makeFont (10.0f));
        // The label box is snapped to whole pixels.
        g.drawText (juce::String (index + 1),
                    juce::Rectangle<float> ((float) (int) (cx - 10.0f), (float) (int) (cy + 22.0f), 20.0f, 12.0f),
                    juce::Justification::centred, false);
    }
}

void CurvePresetBar::resized()
{
    // No children; every position is computed from the current size when needed.
}

//==============================================================================
void CurvePresetBar::drawCurveThumbnail (juce::Graphics& g, juce::Rectangle<float> area,
                                         const std::vector<orvan::TransferCurveNode>& nodes)
{
    // A slot with one node still counts as filled, but it gets no thumbnail.
    if (nodes.size() < 2)
        return;

    std::array<float, thumbnailEntries> table {};
    orvan::buildCurveTable (nodes, table.data(), thumbnailEntries, thumbnailSteps);

    // Mirrored like the curve editor: input 0 (the quietest level) at the right edge.
    juce::Path path;

    for (int j = 0; j < thumbnailEntries; ++j)
    {
        // With x 10 and width 28, entry 0 lands at x 38 and entry 31 at x 10.
        const float x = area.getX() + (1.0f - (float) j / (float) (thumbnailEntries - 1)) * area.getWidth();
        // A table value of 0 lands on the bottom edge and 1 on the top; other values are not
        // clamped.
        const float y = area.getBottom() - area.getHeight() * table[(size_t) j];

        if (j == 0)
            path.startNewSubPath (x, y);
        else
            path.lineTo (x, y);
    }

    g.setColour (palette::slotThumbnail);
    g.strokePath (path, juce::PathStrokeType (1.5f));
}

void CurvePresetBar::drawGearIcon (juce::Graphics& g, float cx, float cy, float radius)
{
    // A six-pointed star: twelve vertices alternating between the full and the half radius.
    juce::Path star;

    for (int k = 0; k < 12; ++k)
    {
        // The vertices are 30 degrees apart; even k sit at full radius, which makes the six
        // points.
        const float a = (float) k * juce::MathConstants<float>::pi / 6.0f;
        const float r = (k % 2 == 0) ? radius : radius * 0.5f;
        const float x = cx + std::cos (a) * r;
        const float y = cy + std::sin (a) * r;

        if (k == 0)
            star.startNewSubPath (x, y);
        else
            star.lineTo (x, y);
    }

    star.closeSubPath();
    g.fillPath (star);

    // The centre hole has a diameter of 0.6 times the radius, painted in the disc colour. The
    // colour stays set afterwards, and the caller sets its own next.
    const float q = radius * 0.5f;
    g.setColour (palette::slotDisc);
    g.fillEllipse (cx - 0.6f * q, cy - 0.6f * q, 1.2f * q, 1.2f * q);
}
