#pragma once

#include "PitchCurveEditor.h"

#include <gtest/gtest.h>

#include <vector>

/** A curve editor at a known size with its reports recorded.

    At 490 x 265 the plot is 400 x 200 px: left 20, top 20, right 420, bottom 220, so node space
    (x, y) sits at screen (420 - 400 x, 220 - 200 y).
*/
class PitchCurveEditorTest : public ::testing::Test
{
protected:
    static constexpr int editorWidth = 490;
    static constexpr int editorHeight = 265;
    static constexpr float plotRight = 420.0f;
    static constexpr float plotBottom = 220.0f;
    static constexpr float plotWidth = 400.0f;
    static constexpr float plotHeight = 200.0f;

    using Node = orvan::TransferCurveNode;
    using Nodes = std::vector<Node>;

    void SetUp() override
    {
        editor.setSize (editorWidth, editorHeight);
        editor.onCurveChanged = [this] (const float* table, int size)
        {
            reportSizes.push_back (size);
            lastTable.assign (table, table + size);
        };
    }

    static juce::Point<float> screenOf (float x, float y)
    {
        return { plotRight - x * plotWidth, plotBottom - y * plotHeight };
    }

    static Nodes flatWithInterior (std::initializer_list<Node> interior)
    {
        Nodes result { { 0.0f, 0.5f, 0.0f, 0.5f, 0.0f, 0.5f } };
        result.insert (result.end(), interior.begin(), interior.end());
        result.push_back ({ 1.0f, 0.5f, 1.0f, 0.5f, 1.0f, 0.5f });
        return result;
    }

    /** A node with its handles flat and pulled in to its own x. */
    static Node nodeAt (float x, float y) { return { x, y, x, y, x, y }; }

    juce::MouseEvent mouseEvent (juce::Point<float> position,
                                 juce::ModifierKeys mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                 int clicks = 1)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &editor, &editor, now, position, now, clicks, false);
    }

    void press (juce::Point<float> p) { editor.mouseDown (mouseEvent (p)); }
    void dragTo (juce::Point<float> p) { editor.mouseDrag (mouseEvent (p)); }
    void hover (juce::Point<float> p) { editor.mouseMove (mouseEvent (p, juce::ModifierKeys())); }

    void rightClick (juce::Point<float> p)
    {
        editor.mouseDown (mouseEvent (p, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
    }

    void doubleClick (juce::Point<float> p) { editor.mouseDoubleClick (mouseEvent (p, {}, 2)); }

    /** Replaces the curve and forgets the report that came with it. */
    void setCurve (Nodes nodes)
    {
        editor.setNodes (std::move (nodes));
        reportSizes.clear();
    }

    /** The editor painted by the software renderer at its current size. */
    juce::Image render()
    {
        return editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f).convertedToFormat (juce::Image::ARGB);
    }

    std::vector<float> xsOf() const
    {
        std::vector<float> xs;
        for (const auto& n : editor.nodes)
            xs.push_back (n.x);
        return xs;
    }

    PitchCurveEditor editor;
    std::vector<int> reportSizes; // one entry per onCurveChanged call
    std::vector<float> lastTable;
};
