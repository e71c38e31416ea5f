#pragma once

#include "TransferCurveNode.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

/** The transfer-curve editor: a chain of Bezier nodes drawn over a decibel/semitone grid.

    The user drags nodes and handles, double-clicks to insert a node and right-clicks to delete
    an interior one. After every change the curve is resampled into a 1024-entry table and handed
    to the owner through onCurveChanged. The input axis runs right to left: x = 0 (the quietest
    level) sits at the plot's right edge, x = 1 at its left edge; output 0 is at the bottom.
    Message thread only.
*/
class PitchCurveEditor final : public juce::Component
{
public:
    /** Starts with the flat pair and its table. */
    PitchCurveEditor();
    ~PitchCurveEditor() override;

    //==============================================================================
    /** Takes a new node list, brings it into shape, rebuilds the table and reports it. */
    void setNodes (std::vector<orvan::TransferCurveNode> newNodes);

    /** Shows a node list that changed elsewhere: brought into shape and drawn as setNodes does,
        but not reported, since it is already where onCurveChanged would send it. A drag in
        progress lets go, as the node it held may be gone. */
    void showNodes (std::vector<orvan::TransferCurveNode> newNodes);

    /** Replaces the curve with a ready-made shape: 0 "Linear", 1 "S-Curve", 2 "Inverted",
        3 "Step", 4 "Flat". */
    void applyPresetShape (int shapeIndex);

    /** Constrains the nodes, resamples them into the table and reports it through onCurveChanged. */
    void updateTable();

    /** Moves the live level marker (node space, as currentLevel and currentOutput). Repaints the
        marker's old and new areas, halo included, and nothing when it has not moved. */
    void setLevelMarker (float level, float output);

    /** Sets the axes: dB at x = 0 and x = 1, semitones at y = 1. Repaints the whole editor when
        one of them changed, and nothing otherwise. */
    void setDisplayRanges (float minDb, float maxDb, float rangeSt);

    /** The hover read-out's text, e.g. "-45.0 dB  ->  +6.0 st": the input level and the shift
        under the pointer. Empty while none is shown. */
    juce::String getReadoutText() const;

    //==============================================================================
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

    /** Length of the table handed to onCurveChanged. */
    static constexpr int tableSize = orvan::curveTableSize;

    //==============================================================================
    /** The edited curve, sorted by x; the owner may write it directly and then call updateTable. */
    std::vector<orvan::TransferCurveNode> nodes;

    // Written by setLevelMarker and setDisplayRanges, which repaint what changed. Written
    // directly, they repaint nothing: the writer then repaints the editor itself.
    float currentLevel = 0.0f;    // live level marker x, node space (set by the owner's timer)
    float currentOutput = 0.5f;   // live level marker y, node space
    float displayMinDb = -60.0f;  // input level at x = 0, dB
    float displayMaxDb = 0.0f;    // input level at x = 1, dB
    float displayRangeSt = 12.0f; // semitones at y = 1 (minus this at y = 0)

    /** Called with the table and its length (1024) after each rebuild. */
    std::function<void (const float*, int)> onCurveChanged;

private:
    enum class DragTarget
    {
        none = 0,
        node = 1,
        inHandle = 2,
        outHandle = 3
    };

    struct DragState
    {
        DragTarget target = DragTarget::none;
        int index = -1;                  // picked node's position in nodes, -1 for none
        juce::Rectangle<float> plotArea; // plot area at the last mouse-down
    };

    /** What the scene was drawn for, besides the curve and the nodes. */
    struct SceneKey
    {
        juce::Rectangle<int> area; // the editor's bounds within the window it is painted in
        float scale = 1.0f;        // pixels per unit
        float minDb = 0.0f, maxDb = 0.0f, rangeSt = 0.0f;
        int picked = -1;           // the node drawn picked, -1 for none

        bool operator== (const SceneKey& other) const noexcept;
    };

    void pressAt (const juce::MouseEvent& event); // picks what lies under a press, or deletes on a right-click
    int getPickedIndex() const noexcept;          // the node drawn picked, -1 for none
    void constrainNodes();
    void rebuildTable(); // constrains the nodes and resamples them, without reporting
    juce::Rectangle<float> getPlotArea() const;
    juce::Rectangle<int> getMarkerArea (float level, float output) const;
    juce::Rectangle<float> getReadoutBox (const juce::Rectangle<float>& plot) const; // empty when not shown
    void updateScene (const juce::Rectangle<float>& plot, juce::Point<int> origin, float scale);
    void drawScene (juce::Graphics& g, const juce::Rectangle<float>& plot);
    void drawGrid (juce::Graphics& g, const juce::Rectangle<float>& plot);
    void drawHoverInfo (juce::Graphics& g, const juce::Rectangle<float>& plot);

    float curveTable[tableSize] {}; // the curve sampled at x = j / 1023
    DragState drag;
    juce::Point<float> hoverPos; // last pointer position, component coordinates
    bool hoverActive = false;

    // The stroked curve only depends on the table and the plot area, so it is rebuilt
    // when either changes rather than on every paint.
    juce::Path curvePath;
    juce::Rectangle<float> curvePathArea;
    bool curvePathValid = false;

    // Everything under the level marker -- background, grid with its labels, plot border, curve
    // and nodes -- drawn once for the current size, pixel scale, ranges, curve and picked node,
    // in the window's pixels (the image's pixel (0, 0) is the window's). A paint copies
    // the part it needs and draws the marker and the hover texts over it, so whatever area is
    // repainted, its pixels are those of a whole paint.
    juce::Image sceneImage;
    SceneKey sceneKey;
    std::vector<orvan::TransferCurveNode> sceneNodes; // the nodes the scene shows
    bool paintsFromScene = false;                     // the last paint copied the scene

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PitchCurveEditor)
};

/** A pitch shift as text: "0 st" within 0.05 of zero, otherwise e.g. "+3.0 st" or "-12.0 st". */
juce::String formatSemitones (float semitones);
