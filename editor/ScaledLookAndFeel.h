#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace orvan
{

/** The framework's look for the window's knobs, sliders and captions, with the measures it
    keeps fixed in pixels scaled like the rest of the window: the margin around a knob, the
    room kept for a slider's track beside its text box, label borders and label fonts (never
    below a readable floor). At scale 1 it draws exactly as the framework's own look. */
class ScaledLookAndFeel final : public juce::LookAndFeel_V4
{
public:
    static constexpr float smallestTextHeight = 8.0f; /**< px: smaller text is no longer readable */

    /** The window's scale factor: its width over its design width. */
    void setScale (float newScale) noexcept { scale = newScale; }
    float getScale() const noexcept { return scale; }

    /** The label's own font at the window's scale, never below smallestTextHeight. */
    juce::Font getLabelFont (juce::Label&) override;

    /** The label's own border at the window's scale. */
    juce::BorderSize<int> getLabelBorderSize (juce::Label&) override;

    /** The framework's knob, inside a margin that scales instead of its fixed 10 px. */
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    /** The framework's layout, keeping a scaled instead of a fixed 30 px for a track beside a
        side text box, so that a small window's box still holds its text. */
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;

private:
    /** A measure at the window's scale, truncated as the window's layout truncates. */
    int scaled (int k) const noexcept { return (int) (scale * (float) k); }

    float scale = 1.0f;
};

} // namespace orvan
