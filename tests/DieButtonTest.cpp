// The randomiser strip's die, rendered: a die on every system, whether or not the font has one.

#include "OrvanLumbrelAudioProcessor.h"
#include "PixelColours.h"
#include "RandomizerControls.h"
#include "TestArtefacts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace
{
    const juce::String die = juce::String::charToString ((juce::juce_wchar) 0x1F3B2);
    const juce::Colour dieFace { 0xff4a5568 }; // the die button's fill
    const juce::Colour dieInk { 0xffffcc66 };  // its text colour

    /** Mostly text colour: the anti-aliased edges of thin strokes count only when they are. */
    bool isInk (juce::Colour c)
    {
        return testing_helpers::colourDistance (c, dieInk) < testing_helpers::colourDistance (c, dieFace);
    }

    /** The smallest rectangle holding every ink pixel of the area (empty when there is none). */
    juce::Rectangle<int> inkBounds (const juce::Image& image, juce::Rectangle<int> area)
    {
        juce::Rectangle<int> bounds;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (isInk (image.getPixelAt (x, y)))
                    bounds = bounds.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1)
                                              : bounds.getUnion ({ x, y, 1, 1 });
        return bounds;
    }

    int inkCount (const juce::Image& image, juce::Rectangle<int> area)
    {
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += isInk (image.getPixelAt (x, y)) ? 1 : 0;
        return count;
    }

    /** A font whose only glyph is the die, drawn as a solid square: nothing like the drawn die. */
    juce::Typeface::Ptr makeSolidDieTypeface()
    {
        auto* typeface = new juce::CustomTypeface();
        typeface->setCharacteristics ("SolidDie", 0.8f, false, false, 0);
        juce::Path square;
        square.addRectangle (0.05f, -0.7f, 0.7f, 0.7f);
        typeface->addGlyph (0x1F3B2, square, 0.8f);
        return juce::Typeface::Ptr (typeface);
    }

    struct SolidDieLookAndFeel final : juce::LookAndFeel_V4
    {
        juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override
        {
            return juce::Font (typeface).withHeight (juce::jmin (16.0f, (float) buttonHeight * 0.6f));
        }

        juce::Typeface::Ptr typeface = makeSolidDieTypeface();
    };

    class DieButtonTest : public ::testing::Test
    {
    protected:
        void TearDown() override { strip.setLookAndFeel (nullptr); }

        juce::TextButton& dieButton() { return *dynamic_cast<juce::TextButton*> (strip.getChildComponent (1)); }

        /** The strip at a size, rendered at a scale, and the die button's area in the image. */
        juce::Image render (int width, int height, float scale, juce::Rectangle<int>& dieArea)
        {
            strip.setSize (width, height);
            dieArea = (dieButton().getBounds().toFloat() * scale).toNearestInt();
            return strip.createComponentSnapshot (strip.getLocalBounds(), true, scale).convertedToFormat (juce::Image::ARGB);
        }

        OrvanLumbrelAudioProcessor processor;
        orvan::ParameterRandomizer randomizer { processor.apvts, orvan::ParameterRandomizer::makeLumbrelGroups() };
        orvan::RandomizerControls strip { randomizer, nullptr };
    };
} // namespace

//==============================================================================
TEST_F (DieButtonTest, ShowsADieWithPipsAndKeepsTheDieAsItsText)
{
    EXPECT_EQ (dieButton().getButtonText(), die);

    const struct
    {
        int width, height;
        float scale;
    } sizes[] = { { 220, 26, 1.0f }, { 220, 26, 3.0f }, { 440, 52, 1.0f } };

    for (const auto& size : sizes)
    {
        SCOPED_TRACE (juce::String (size.width) + "x" + juce::String (size.height) + " at " + juce::String (size.scale));
        juce::Rectangle<int> area;
        const auto image = render (size.width, size.height, size.scale, area);

        const auto ink = inkBounds (image, area);
        ASSERT_FALSE (ink.isEmpty()) << "nothing drawn on the die button";
        EXPECT_TRUE (area.reduced (2).contains (ink));
        const float glyphHeight = dieButton().getLookAndFeel().getTextButtonFont (dieButton(), size.height).getHeight() * size.scale;
        EXPECT_GE ((float) ink.getHeight(), glyphHeight * 0.6f) << "about the size of a glyph";
        EXPECT_LE ((float) ink.getHeight(), glyphHeight);
        EXPECT_LE (std::abs (ink.getWidth() - ink.getHeight()), 2) << "square, like a die";

        // An empty box has ink only along its border; a die also inside it.
        const auto inside = ink.reduced (ink.getWidth() / 4, ink.getHeight() / 4);
        EXPECT_GT (inkCount (image, inside), 0) << "no pips: an empty box";

        if (size.scale == 3.0f)
            testing_helpers::saveArtefact (image, "randomizer-strip-die.png");
    }
}

TEST_F (DieButtonTest, FontWithTheDieDrawsItsOwnGlyph)
{
    SolidDieLookAndFeel lookAndFeel;
    ASSERT_TRUE (orvan::fontHasGlyph (lookAndFeel.getTextButtonFont (dieButton(), 26), 0x1F3B2));
    strip.setLookAndFeel (&lookAndFeel);

    juce::Rectangle<int> area;
    const auto image = render (220, 26, 3.0f, area);

    // The font's solid square, every pixel inked, rather than an outline with pips.
    const auto ink = inkBounds (image, area);
    ASSERT_FALSE (ink.isEmpty());
    const auto inside = ink.reduced (2);
    EXPECT_EQ (inkCount (image, inside), inside.getWidth() * inside.getHeight());
    EXPECT_EQ (dieButton().getButtonText(), die);
}
