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

    /** Paints the areas asked for since the last call onto `image` (the component's size,
        ARGB) and forgets them; returns false when nothing was asked for. */
    bool paintDirtyRegion (juce::Image& image)
    {
        const auto region = dirty;
        clear();
        if (region.isEmpty())
            return false;

        paintRegion (component, image, region);
        return true;
    }

    /** The component as a fresh ARGB image, painted whole. */
    static juce::Image renderWhole (juce::Component& c)
    {
        juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
        paintRegion (c, image, juce::RectangleList<int> (c.getLocalBounds()));
        return image;
    }

    static void paintRegion (juce::Component& c, juce::Image& image, const juce::RectangleList<int>& region)
    {
        for (auto& area : region)
            image.clear (area);

        juce::Graphics g (image);
        if (g.reduceClipRegion (region))
            c.paintEntireComponent (g, true);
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
