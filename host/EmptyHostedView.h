#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

/** What the host shows in place of a plug-in's editor when the plug-in draws nothing: the same
    embedding as JUCE's VST3 host gives a plug-in's view on Linux (an XEmbedComponent whose host
    window gets a framework window of its own as a child, as a plug-in's view adds itself), with
    an opaque, empty component in it. Put into the editor's window at the editor's size, it costs
    what the framework costs for an open, still editor: the floor the editor is measured against. */
class EmptyHostedView final : public juce::Component
{
public:
    EmptyHostedView();
    ~EmptyHostedView() override;

    void resized() override;

private:
    juce::XEmbedComponent embedded { true, false };
    juce::Component view; // stands for the plug-in's view: a window of its own, nothing in it

    JUCE_DECLARE_NON_COPYABLE (EmptyHostedView)
};
