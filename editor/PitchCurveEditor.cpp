#include "PitchCurveEditor.h"

#include "EditorPalette.h"
#include "Fonts.h"
#include "TransferCurveShapes.h"

#include <algorithm>
#include <cmath>

namespace
{
    using Node = orvan::TransferCurveNode;
    using orvan::clampUnit;

    constexpr float minNodeGap = 0.01f;      // smallest x distance between neighbouring nodes
    constexpr float pickRadius = 10.0f;      // px, node and handle hit test
    constexpr float deleteRadius = 14.0f;    // px, right-click delete
    constexpr float insertDeadZone = 0.02f;  // no insertion this close to either end of the axis
    constexpr float insertHandleShare = 0.15f; // new node's handles reach this share of the segment

    namespace Colours
    {
        const juce::Colour background = orvan::palette::plotBackground;
        const juce::Colour minorLine = orvan::palette::minorLine;
        const juce::Colour majorLine = orvan::palette::majorLine;
        const juce::Colour centreLine = orvan::palette::centreLine;
        const juce::Colour border = orvan::palette::outline;
        const juce::Colour label = orvan::palette::caption;
        const juce::Colour accent = orvan::palette::accent;
        const juce::Colour markerHalo = orvan::palette::levelMarkerHalo;
        const juce::Colour handleLine = orvan::palette::handleLine;
        const juce::Colour pickedHandle = orvan::palette::pickedHandle;
        const juce::Colour nodeDot = orvan::palette::grip;
        const juce::Colour white = orvan::palette::highlight;
        const juce::Colour hint = orvan::palette::hint;
        const juce::Colour readoutFill = orvan::palette::readoutFill;
    } // namespace Colours

    constexpr float labelFontHeight = 12.0f;
    constexpr float markerHaloRadius = 10.0f; // px
    constexpr float markerCoreRadius = 5.0f;  // px

    /** Equal, counting NaN as equal to NaN: a value that stays NaN has not changed. */
    bool sameValue (float a, float b) noexcept { return a == b || (std::isnan (a) && std::isnan (b)); }

    bool sameNodes (const std::vector<Node>& a, const std::vector<Node>& b) noexcept
    {
        return std::equal (a.begin(), a.end(), b.begin(), b.end(), [] (const Node& p, const Node& q)
        {
            return sameValue (p.x, q.x) && sameValue (p.y, q.y) && sameValue (p.inX, q.inX) && sameValue (p.inY, q.inY)
                && sameValue (p.outX, q.outX) && sameValue (p.outY, q.outY);
        });
    }

    bool lessByX (const Node& a, const Node& b) noexcept { return a.x < b.x; }

    /** Keeps an interior node between its neighbours, at least minNodeGap from each. When the
        neighbours are too close for both, the gap to the predecessor wins so the order holds. */
    float interiorX (float x, float previousX, float nextX) noexcept
    {
        const float lower = previousX + minNodeGap;
        return std::max (lower, std::min (x, nextX - minNodeGap));
    }

    /** Node space to screen; the input axis runs right to left. */
    juce::Point<float> toScreen (const juce::Rectangle<float>& plot, float x, float y) noexcept
    {
        return { plot.getRight() - x * plot.getWidth(), plot.getBottom() - y * plot.getHeight() };
    }

    /** Screen to node space, clamped to the unit square. The plot must have a size. */
    juce::Point<float> toNodeSpace (const juce::Rectangle<float>& plot, juce::Point<float> p) noexcept
    {
        return { clampUnit ((plot.getRight() - p.x) / plot.getWidth()),
                 clampUnit ((plot.getBottom() - p.y) / plot.getHeight()) };
    }

    bool hasSize (const juce::Rectangle<float>& plot) noexcept
    {
        return plot.getWidth() > 0.0f && plot.getHeight() > 0.0f;
    }

    float distance (juce::Point<float> a, juce::Point<float> b) noexcept
    {
        return std::hypot (a.x - b.x, a.y - b.y);
    }

    void drawText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, juce::Justification justification)
    {
        g.drawFittedText (text, area, justification, 1);
    }
} // namespace

juce::String formatSemitones (float semitones)
{
    if (std::abs (semitones) < 0.05f)
        return "0 st";

    return (semitones > 0.0f ? "+" : "") + juce::String ((double) semitones, 1) + " st";
}

//==============================================================================
PitchCurveEditor::PitchCurveEditor()
{
    setInterceptsMouseClicks (true, true);
    setWantsKeyboardFocus (true);
    setOpaque (true); // paint covers every pixel, so nothing behind needs painting first

    nodes = orvan::makeFlatCurve();
    updateTable();
}

PitchCurveEditor::~PitchCurveEditor() = default;

//==============================================================================
void PitchCurveEditor::setNodes (std::vector<orvan::TransferCurveNode> newNodes)
{
    nodes = std::move (newNodes);
    constrainNodes();
    updateTable();
    repaint();
}

void PitchCurveEditor::showNodes (std::vector<orvan::TransferCurveNode> newNodes)
{
    nodes = std::move (newNodes);
    drag = {};
    rebuildTable();
    repaint();
}

void PitchCurveEditor::applyPresetShape (int shapeIndex)
{
    nodes = orvan::makePresetCurve (shapeIndex);
    constrainNodes();
    updateTable();
    repaint();
}

void PitchCurveEditor::updateTable()
{
    rebuildTable();

    if (onCurveChanged)
        onCurveChanged (curveTable, tableSize);
}

void PitchCurveEditor::rebuildTable()
{
    constrainNodes();
    orvan::buildCurveTable (nodes, curveTable, tableSize, orvan::curveTableSteps);
    curvePathValid = false;
}

void PitchCurveEditor::setLevelMarker (float level, float output)
{
    if (sameValue (level, currentLevel) && sameValue (output, currentOutput))
        return;

    const auto oldArea = getMarkerArea (currentLevel, currentOutput);
    currentLevel = level;
    currentOutput = output;

    // Drawn straight rather than copied (before the first paint, or with nothing to paint), a
    // shape cut by the edge of the repainted area can come out a shade off there: only a whole
    // repaint is sure to match.
    if (! paintsFromScene)
    {
        repaint();
        return;
    }

    // The marker is drawn whole within its own area. The read-out box lies over it and is
    // drawn, not copied, so when they meet the box is repainted whole as well.
    const auto box = getReadoutBox (getPlotArea());
    const auto boxArea = box.isEmpty() ? juce::Rectangle<int>()
                                       : box.expanded (1.0f).getSmallestIntegerContainer().getIntersection (getLocalBounds());

    for (const auto& area : { oldArea, getMarkerArea (currentLevel, currentOutput) })
    {
        repaint (area);
        if (boxArea.intersects (area))
            repaint (boxArea);
    }
}

void PitchCurveEditor::setDisplayRanges (float minDb, float maxDb, float rangeSt)
{
    if (sameValue (minDb, displayMinDb) && sameValue (maxDb, displayMaxDb) && sameValue (rangeSt, displayRangeSt))
        return;

    // Grid, labels and the read-out all follow the ranges.
    displayMinDb = minDb;
    displayMaxDb = maxDb;
    displayRangeSt = rangeSt;
    repaint();
}

bool PitchCurveEditor::SceneKey::operator== (const SceneKey& other) const noexcept
{
    return area == other.area && scale == other.scale && sameValue (minDb, other.minDb) && sameValue (maxDb, other.maxDb)
        && sameValue (rangeSt, other.rangeSt) && picked == other.picked;
}

void PitchCurveEditor::constrainNodes()
{
    const auto n = nodes.size();
    if (n < 2)
        return;

    // Pin the ends before sorting, so whatever was given first and last becomes the ends.
    nodes.front().x = 0.0f;
    nodes.front().y = clampUnit (nodes.front().y);
    nodes.back().x = 1.0f;
    nodes.back().y = clampUnit (nodes.back().y);

    std::sort (nodes.begin(), nodes.end(), lessByX);

    for (size_t i = 1; i + 1 < n; ++i)
    {
        auto& node = nodes[i];
        node.x = interiorX (node.x, nodes[i - 1].x, nodes[i + 1].x);
        node.y = clampUnit (node.y);
    }

    for (size_t i = 0; i < n; ++i)
    {
        auto& node = nodes[i];

        if (i == 0)
            node.inX = node.x;
        else
            node.inX = nodes[i - 1].x > node.inX ? nodes[i - 1].x : std::min (node.x, node.inX);

        if (i == n - 1)
            node.outX = node.x;
        else
            node.outX = node.x > node.outX ? node.x : std::min (nodes[i + 1].x, node.outX);

        node.inY = clampUnit (node.inY);
        node.outY = clampUnit (node.outY);
    }
}

juce::Rectangle<float> PitchCurveEditor::getPlotArea() const
{
    // Room for the dB labels below and the semitone labels to the right.
    constexpr float left = 20.0f, top = 20.0f, right = 70.0f, bottom = 45.0f;
    const auto width = std::max (0.0f, std::max (0.0f, (float) getWidth() - left) - right);
    const auto height = std::max (0.0f, std::max (0.0f, (float) getHeight() - top) - bottom);
    return { left, top, width, height };
}

juce::Rectangle<float> PitchCurveEditor::getReadoutBox (const juce::Rectangle<float>& plot) const
{
    if (! hoverActive || ! plot.contains (hoverPos))
        return {};

    // Beside the pointer, flipped to its left near the plot's right edge and below it near the top.
    constexpr float boxWidth = 150.0f, boxHeight = 22.0f, offset = 12.0f;
    const float boxX = hoverPos.x + offset + boxWidth > plot.getRight() ? hoverPos.x - offset - boxWidth : hoverPos.x + offset;
    const float boxY = hoverPos.y - 28.0f < plot.getY() ? hoverPos.y + offset : hoverPos.y - 28.0f;
    return { boxX, boxY, boxWidth, boxHeight };
}

juce::String PitchCurveEditor::getReadoutText() const
{
    const auto plot = getPlotArea();
    if (getReadoutBox (plot).isEmpty())
        return {};

    const auto p = toNodeSpace (plot, hoverPos);
    const float levelDb = displayMinDb + (displayMaxDb - displayMinDb) * p.x;
    const float semitones = (p.y - 0.5f) * 2.0f * displayRangeSt;
    return juce::String ((double) levelDb, 1) + " dB  ->  " + formatSemitones (semitones);
}

juce::Rectangle<int> PitchCurveEditor::getMarkerArea (float level, float output) const
{
    const auto centre = toScreen (getPlotArea(), level, output);

    // Where a non-finite marker lands is up to the renderer: repaint everything.
    if (! (std::isfinite (centre.x) && std::isfinite (centre.y)))
        return getLocalBounds();

    // The halo's square as paint computes it, one pixel wider for its anti-aliased rim.
    const juce::Rectangle<float> halo { centre.x - markerHaloRadius, centre.y - markerHaloRadius,
                                        2.0f * markerHaloRadius, 2.0f * markerHaloRadius };
    return halo.expanded (1.0f).getIntersection (getLocalBounds().toFloat()).getSmallestIntegerContainer();
}

//==============================================================================
void PitchCurveEditor::mouseMove (const juce::MouseEvent& event)
{
    hoverPos = event.position;
    hoverActive = true;
    repaint();
}

void PitchCurveEditor::mouseExit (const juce::MouseEvent&)
{
    hoverActive = false;
    repaint();
}

void PitchCurveEditor::mouseDown (const juce::MouseEvent& event)
{
    // A press picks a node or lets one go, and a pick moves the read-out to the press: the
    // scene and what lies over it change, and the timer repaints only the marker.
    const auto picked = getPickedIndex();
    const auto readout = getReadoutBox (getPlotArea());

    pressAt (event);

    if (getPickedIndex() != picked || getReadoutBox (getPlotArea()) != readout)
        repaint();
}

int PitchCurveEditor::getPickedIndex() const noexcept
{
    return drag.target != DragTarget::none ? drag.index : -1;
}

void PitchCurveEditor::pressAt (const juce::MouseEvent& event)
{
    const auto plot = getPlotArea();
    drag = { DragTarget::none, -1, plot };

    const int n = (int) nodes.size();

    if (event.mods.isRightButtonDown())
    {
        if (n < 3)
            return;

        int nearest = -1;
        float nearestDistance = 0.0f;

        for (int i = 1; i < n - 1; ++i)
        {
            const auto& node = nodes[(size_t) i];
            const auto d = distance (toScreen (plot, node.x, node.y), event.position);

            if (nearest < 0 || d < nearestDistance)
            {
                nearest = i;
                nearestDistance = d;
            }
        }

        if (nearestDistance <= deleteRadius)
        {
            nodes.erase (nodes.begin() + nearest);
            constrainNodes();
            updateTable();
            repaint();
        }

        return;
    }

    const auto hits = [&] (float x, float y) { return distance (toScreen (plot, x, y), event.position) <= pickRadius; };

    for (int i = 0; i < n; ++i)
    {
        const auto& node = nodes[(size_t) i];
        auto target = DragTarget::none;

        if (hits (node.x, node.y))
            target = DragTarget::node;
        else if (i > 0 && hits (node.inX, node.inY))
            target = DragTarget::inHandle;
        else if (i < n - 1 && hits (node.outX, node.outY))
            target = DragTarget::outHandle;

        if (target != DragTarget::none)
        {
            drag.target = target;
            drag.index = i;
            hoverPos = event.position;
            hoverActive = true;
            return;
        }
    }
}

void PitchCurveEditor::mouseDrag (const juce::MouseEvent& event)
{
    const int n = (int) nodes.size();

    if (drag.target == DragTarget::none || drag.index < 0 || drag.index >= n)
        return;

    hoverPos = event.position;
    hoverActive = true;

    if (! hasSize (drag.plotArea))
        return;

    const auto p = toNodeSpace (drag.plotArea, event.position);
    const auto i = (size_t) drag.index;
    auto& node = nodes[i];

    switch (drag.target)
    {
        case DragTarget::node:
            if (drag.index == 0)
                node.x = 0.0f;
            else if (drag.index == n - 1)
                node.x = 1.0f;
            else
                node.x = interiorX (p.x, nodes[i - 1].x, nodes[i + 1].x);

            node.y = p.y;
            break;

        case DragTarget::inHandle:
            node.inX = p.x;
            node.inY = p.y;
            break;

        case DragTarget::outHandle:
            node.outX = p.x;
            node.outY = p.y;
            break;

        case DragTarget::none:
            return;
    }

    updateTable();
    repaint();
}

void PitchCurveEditor::mouseDoubleClick (const juce::MouseEvent& event)
{
    const auto plot = getPlotArea();

    // Insertion needs a segment to split and a plot to map through.
    if (nodes.size() < 2 || ! hasSize (plot))
        return;

    const auto p = toNodeSpace (plot, event.position);

    if (p.x <= insertDeadZone || p.x >= 1.0f - insertDeadZone)
        return;

    size_t segment = 0;
    for (size_t i = 0; i + 1 < nodes.size(); ++i)
    {
        if (nodes[i].x <= p.x && p.x <= nodes[i + 1].x)
        {
            segment = i;
            break;
        }
    }

    const auto& a = nodes[segment];
    const auto& b = nodes[segment + 1];
    const float reach = (b.x - a.x) * insertHandleShare;
    const Node inserted { p.x, p.y, std::max (p.x - reach, a.x), p.y, std::min (p.x + reach, b.x), p.y };

    nodes.push_back (inserted);
    // Sorted first, so that constrainNodes does not pin the new node to x = 1 as the last element.
    std::sort (nodes.begin(), nodes.end(), lessByX);
    constrainNodes();
    updateTable();
    repaint();
}

//==============================================================================
void PitchCurveEditor::paint (juce::Graphics& g)
{
    const auto plot = getPlotArea();
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();

    // The scene is kept in the window's own pixels, at the scale the window is painted at, so
    // that it copies pixel for pixel on a high-density display as well.
    paintsFromScene = std::isfinite (scale) && scale > 0.0f && ! getLocalBounds().isEmpty();

    if (paintsFromScene)
    {
        // Where the window draws this editor: the window's origin as seen from here, in units.
        const auto origin = -getLocalPoint (getTopLevelComponent(), juce::Point<int>());
        updateScene (plot, origin, scale);

        // Only the part being painted: the renderer's cost follows the size of the image drawn,
        // not of the area clipped to. One unit more all round takes in the pixels the clip's
        // edge cuts through at a scale other than 1.
        const auto area = g.getClipBounds().expanded (1).getIntersection (getLocalBounds());
        const auto pixels = ((area + origin).toFloat() * scale).getSmallestIntegerContainer().getIntersection (sceneImage.getBounds());

        const juce::Graphics::ScopedSaveState state (g);
        g.setOpacity (1.0f); // an image is drawn with the current colour's alpha
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality); // whole pixels: a copy, never a blend
        g.drawImageTransformed (sceneImage.getClippedImage (pixels),
                                juce::AffineTransform::translation (pixels.getPosition().toFloat())
                                    .scaled (1.0f / scale)
                                    .translated (-origin.toFloat()));
    }
    else
    {
        drawScene (g, plot);
    }

    // The marker is left unclamped: the owner's timer keeps both values within 0..1.
    const auto marker = toScreen (plot, currentLevel, currentOutput);
    g.setColour (Colours::markerHalo);
    g.fillEllipse (marker.x - markerHaloRadius, marker.y - markerHaloRadius, 2.0f * markerHaloRadius, 2.0f * markerHaloRadius);
    g.setColour (Colours::accent);
    g.fillEllipse (marker.x - markerCoreRadius, marker.y - markerCoreRadius, 2.0f * markerCoreRadius, 2.0f * markerCoreRadius);

    drawHoverInfo (g, plot);
}

void PitchCurveEditor::updateScene (const juce::Rectangle<float>& plot, juce::Point<int> origin, float scale)
{
    const SceneKey key { getBounds().withPosition (origin), scale, displayMinDb, displayMaxDb, displayRangeSt,
                         getPickedIndex() };

    // The table, and so the curve, follows from the nodes.
    if (sceneImage.isValid() && key == sceneKey && sameNodes (nodes, sceneNodes))
        return;

    // Drawn where and as large as the window draws the editor: the renderer rounds coordinates
    // after moving and scaling them there, so the scene drawn anywhere else could differ from a
    // whole paint by a shade here and there. The part of the image left of and above the
    // editor is never drawn.
    const auto area = key.area;
    const auto pixels = (area.toFloat() * scale).getSmallestIntegerContainer();
    if (sceneImage.getWidth() != pixels.getRight() || sceneImage.getHeight() != pixels.getBottom())
        sceneImage = juce::Image (juce::Image::ARGB, pixels.getRight(), pixels.getBottom(), true);

    juce::Graphics imageGraphics (sceneImage);
    imageGraphics.addTransform (juce::AffineTransform::scale (scale));
    imageGraphics.reduceClipRegion (area);
    imageGraphics.setOrigin (area.getPosition());
    drawScene (imageGraphics, plot);

    sceneKey = key;
    sceneNodes = nodes;
}

void PitchCurveEditor::drawScene (juce::Graphics& g, const juce::Rectangle<float>& plot)
{
    g.fillAll (Colours::background);
    drawGrid (g, plot);

    g.setColour (Colours::border);
    g.drawRect (plot, 1.0f);

    if (! curvePathValid || curvePathArea != plot)
    {
        curvePath.clear();
        curvePath.preallocateSpace (tableSize * 3 + 3);

        for (int i = 0; i < tableSize; ++i)
        {
            const float x = plot.getRight() - plot.getWidth() * ((float) i / (float) (tableSize - 1));
            const float y = plot.getBottom() - plot.getHeight() * clampUnit (curveTable[i]);

            if (i == 0)
                curvePath.startNewSubPath (x, y);
            else
                curvePath.lineTo (x, y);
        }

        curvePathArea = plot;
        curvePathValid = true;
    }

    g.setColour (Colours::accent);
    g.strokePath (curvePath, juce::PathStrokeType (2.0f));

    const int n = (int) nodes.size();

    for (int k = 0; k < n; ++k)
    {
        const auto& node = nodes[(size_t) k];
        const auto pos = toScreen (plot, node.x, node.y);
        const auto in = toScreen (plot, node.inX, node.inY);
        const auto out = toScreen (plot, node.outX, node.outY);
        const bool picked = getPickedIndex() == k;

        g.setColour (Colours::handleLine);
        if (k > 0)
            g.drawLine ({ pos, in }, 1.0f);
        if (k < n - 1)
            g.drawLine ({ pos, out }, 1.0f);

        g.setColour (picked ? Colours::pickedHandle : Colours::label);
        if (k > 0)
            g.fillEllipse (in.x - 3.0f, in.y - 3.0f, 6.0f, 6.0f);
        if (k < n - 1)
            g.fillEllipse (out.x - 3.0f, out.y - 3.0f, 6.0f, 6.0f);

        g.setColour (picked ? Colours::white : Colours::nodeDot);
        g.fillEllipse (pos.x - 5.5f, pos.y - 5.5f, 11.0f, 11.0f);

        if (picked)
        {
            g.setColour (Colours::accent);
            g.drawEllipse (pos.x - 8.0f, pos.y - 8.0f, 16.0f, 16.0f, 1.5f);
        }
    }
}

void PitchCurveEditor::drawGrid (juce::Graphics& g, const juce::Rectangle<float>& plot)
{
    const float left = plot.getX(), right = plot.getRight();
    const float top = plot.getY(), bottom = plot.getBottom();
    const float width = plot.getWidth(), height = plot.getHeight();

    const float span = displayMaxDb - displayMinDb;
    const float step = span > 48.0f ? 12.0f : 6.0f;
    const float half = step * 0.5f;
    const auto xForDb = [&] (float v) { return right - width * juce::jlimit (0.0f, 1.0f, (v - displayMinDb) / span); };

    // The owner keeps the span positive; without one there is no axis to draw.
    const bool hasDbAxis = span > 0.0f;

    if (hasDbAxis)
    {
        g.setColour (Colours::minorLine);
        for (float v = std::ceil (displayMinDb / half) * half; v <= displayMaxDb + 0.001f; v += half)
            g.drawLine (xForDb (v), top, xForDb (v), bottom, 1.0f);
    }

    g.setFont (orvan::makeFont (labelFontHeight));

    if (hasDbAxis)
    {
        for (float v = std::ceil (displayMinDb / step) * step; v <= displayMaxDb + 0.001f; v += step)
        {
            const float x = xForDb (v);
            g.setColour (Colours::majorLine);
            g.drawLine (x, top, x, bottom, 1.0f);

            g.setColour (Colours::label);
            drawText (g, juce::String ((int) std::lround (v)) + " dB",
                      { (int) (x - 30.0f), (int) (bottom + 6.0f), 60, 16 }, juce::Justification::centred);
        }
    }

    const float centreY = bottom - height * 0.5f;
    g.setColour (Colours::centreLine);
    g.drawLine (left, centreY, right, centreY, 1.5f);

    if (displayRangeSt > 0.0f)
    {
        for (const float v : { -48.0f, -36.0f, -24.0f, -12.0f, -6.0f, -3.0f, 0.0f, 3.0f, 6.0f, 12.0f, 24.0f, 36.0f, 48.0f })
        {
            const float magnitude = std::abs (v);
            if (magnitude > displayRangeSt)
                continue;

            const float y = bottom - ((v / displayRangeSt + 1.0f) * 0.5f) * height;

            if (magnitude >= 0.1f)
            {
                const bool octave = magnitude == 12.0f || magnitude == 24.0f || magnitude == 36.0f || magnitude == 48.0f;
                g.setColour (octave ? Colours::majorLine : Colours::minorLine);
                g.drawLine (left, y, right, y, 1.0f);
            }

            g.setColour (Colours::label);
            drawText (g, formatSemitones (v), { (int) (right + 4.0f), (int) (y - 8.0f), 62, 16 }, juce::Justification::left);
        }
    }

    g.setColour (Colours::label);
    drawText (g, "Input (dB)", { (int) left, (int) (bottom + 25.0f), (int) width, 18 }, juce::Justification::centred);
    drawText (g, "Pitch (st)", { (int) (right + 4.0f), (int) top - 18, 66, 16 }, juce::Justification::left);
}

void PitchCurveEditor::drawHoverInfo (juce::Graphics& g, const juce::Rectangle<float>& plot)
{
    g.setColour (Colours::hint);
    g.setFont (orvan::makeFont (labelFontHeight));
    drawText (g, "DblClick: Add   RightClick: Del   Drag: Move",
              { (int) plot.getX(), (int) plot.getY() + 4, (int) plot.getWidth() - 5, 16 }, juce::Justification::topRight);

    const auto box = getReadoutBox (plot);
    if (box.isEmpty())
        return;

    const auto text = getReadoutText();

    g.setColour (Colours::readoutFill);
    g.fillRoundedRectangle (box, 6.0f);
    g.setColour (Colours::accent);
    g.drawRoundedRectangle (box, 6.0f, 1.0f);
    g.setColour (Colours::white);
    drawText (g, text, box.toNearestInt(), juce::Justification::centred);
}
