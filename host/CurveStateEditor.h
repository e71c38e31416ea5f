#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Gives a hosted OrvanLumbrel a transfer curve through its saved state, the only way a host
    can reach the curve: the instance's state is read back, the plug-in's "curveNodes" text
    replaced and the state restored. Knows the plug-in's state block (the framework's XML
    block with a "Parameters" root), nothing else of it. */
class CurveStateEditor
{
public:
    /** "flat" (no pitch change), "rising" (quiet down, loud up) and "falling". */
    static juce::StringArray getShapes();

    static bool applyShape (juce::AudioPluginInstance& instance, const juce::String& shape, juce::String& error);

    /** Any curve: a JSON array of nodes, six numbers each (x, y, incoming handle x, y,
        outgoing handle x, y). Fails when the plug-in does not hold the curve afterwards. */
    static bool applyNodes (juce::AudioPluginInstance& instance, const juce::String& nodes, juce::String& error);

    /** A flat curve at height `y` (0.5 is no shift, 1 the full range up). */
    static juce::String flatNodes (double y);

    /** The curve text the instance's state holds now; empty when unreadable. */
    static juce::String readCurveText (juce::AudioPluginInstance& instance);

private:
    static juce::String shapeText (const juce::String& shape);
};
