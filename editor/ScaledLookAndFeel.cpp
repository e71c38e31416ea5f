#include "ScaledLookAndFeel.h"

namespace orvan
{

juce::Font ScaledLookAndFeel::getLabelFont (juce::Label& label)
{
    const auto font = label.getFont();
    const float height = std::max (font.getHeight() * scale, smallestTextHeight);
    return height == font.getHeight() ? font : font.withHeight (height);
}

juce::BorderSize<int> ScaledLookAndFeel::getLabelBorderSize (juce::Label& label)
{
    const auto b = label.getBorderSize();
    return { scaled (b.getTop()), scaled (b.getLeft()), scaled (b.getBottom()), scaled (b.getRight()) };
}

void ScaledLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                          float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    // The framework draws inside the area less 10 px on every side; hand it an area grown by
    // the difference, so that the margin left is the scaled one.
    const int grow = 10 - scaled (10);
    LookAndFeel_V4::drawRotarySlider (g, x - grow, y - grow, width + 2 * grow, height + 2 * grow, sliderPos,
                                      rotaryStartAngle, rotaryEndAngle, slider);
}

juce::Slider::SliderLayout ScaledLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    auto layout = LookAndFeel_V4::getSliderLayout (slider);

    const auto position = slider.getTextBoxPosition();
    if (slider.isBar() || (position != juce::Slider::TextBoxLeft && position != juce::Slider::TextBoxRight))
        return layout;

    // The framework caps a side text box at the slider's width less 30 px of track.
    const int width = std::max (0, std::min (slider.getTextBoxWidth(), slider.getWidth() - scaled (30)));
    const int extra = width - layout.textBoxBounds.getWidth();
    if (extra <= 0)
        return layout;

    if (position == juce::Slider::TextBoxRight)
    {
        layout.textBoxBounds.setLeft (layout.textBoxBounds.getX() - extra);
        layout.sliderBounds.setRight (std::max (layout.sliderBounds.getX(), layout.sliderBounds.getRight() - extra));
    }
    else
    {
        layout.textBoxBounds.setWidth (width);
        layout.sliderBounds.setLeft (std::min (layout.sliderBounds.getRight(), layout.sliderBounds.getX() + extra));
    }
    return layout;
}

} // namespace orvan
