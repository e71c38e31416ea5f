#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  The part of a window's peer that tests and benchmarks need without a display: it collects
    the areas a top-level component and its children ask to repaint, and paints exactly those,
    as JUCE's Linux peer does (clear each area, then one paint clipped to all of them).
    No gtest here: the benchmark uses it too.
*/
namespace testing_helpers
{
class RepaintRecorder
{
public:
    /** Attaches to a top-level component (one without a parent) until destroyed, and makes it
        visible: a hidden component drops its repaint requests. */
    explicit RepaintRecorder (juce::Component& c) : component (c)
    {
        jassert (component.getParentComponent() == nullptr);
        component.setCachedComponentImage (new Collector (*this));
        component.setVisible (true);
    }

    ~RepaintRecorder() { component.setCachedComponentImage (nullptr); }

    /** Repaint requests since the last takeDirtyRegion, whatever their size. */
    int getRequestCount() const noexcept { return requests; }

    const juce::RectangleList<int>& getDirtyRegion() const noexcept { return dirty; }

    /** Forgets what was asked for so far. */
    void clear()
    {
        dirty.clear();
        requests = 0;
    }

    /** Paints the areas asked for since the last call onto `image` (the component's size times
        `scale`, ARGB) and forgets them; returns false when nothing was asked for. */
    bool paintDirtyRegion (juce::Image& image, float scale = 1.0f)
    {
        const auto region = dirty;
        clear();
        if (region.isEmpty())
            return false;

        paintRegion (component, image, region, scale);
        return true;
    }

    /** The component as a fresh ARGB image, painted whole, `scale` pixels per unit. */
    static juce::Image renderWhole (juce::Component& c, float scale = 1.0f)
    {
        juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) c.getWidth() * scale),
                           juce::roundToInt ((float) c.getHeight() * scale), true);
        paintRegion (c, image, juce::RectangleList<int> (c.getLocalBounds()), scale);
        return image;
    }

    /** As the peer does it: the areas in pixels, cleared, then one paint clipped to them all. */
    static void paintRegion (juce::Component& c, juce::Image& image, const juce::RectangleList<int>& region, float scale = 1.0f)
    {
        juce::RectangleList<int> pixels;
        for (auto& area : region)
            pixels.add ((area.toFloat() * scale).getSmallestIntegerContainer());

        for (auto& area : pixels)
            image.clear (area);

        juce::Graphics g (image);
        if (g.reduceClipRegion (pixels))
        {
            g.addTransform (juce::AffineTransform::scale (scale));
            c.paintEntireComponent (g, true);
        }
    }

private:
    /** A top-level component hands every invalidated area to its cached image first. */
    struct Collector final : juce::CachedComponentImage
    {
        explicit Collector (RepaintRecorder& r) : owner (r) {}

        void paint (juce::Graphics&) override {} // only children are painted through this
        bool invalidateAll() override { return invalidate (owner.component.getLocalBounds()); }

        bool invalidate (const juce::Rectangle<int>& area) override
        {
            ++owner.requests;
            owner.dirty.add (area.getIntersection (owner.component.getLocalBounds()));
            return true;
        }

        void releaseResources() override {}

        RepaintRecorder& owner;
    };

    juce::Component& component;
    juce::RectangleList<int> dirty;
    int requests = 0;
};
} // namespace testing_helpers
