// What the window repaints after each timer tick, and that painting only that gives the picture a
// whole repaint gives. The recorder stands in for the window's peer (tests/RepaintRecorder.h).

#include "OrvanLumbrelAudioProcessorEditorFixture.h"
#include "ReferencePicture.h"
#include "RepaintRecorder.h"
#include "TestArtefacts.h"

#include <cmath>
#include <functional>
#include <limits>

namespace
{
    using testing_helpers::RepaintRecorder;

    struct WindowSize
    {
        int width, height;
        float scale; // pixels per unit, as on a high-density display
    };

    const WindowSize windowSizes[] = { { 900, 750, 1.0f }, { 1800, 1500, 1.0f }, { 900, 750, 1.25f }, { 900, 750, 1.5f }, { 900, 750, 2.0f } };

    juce::String describe (const WindowSize& size)
    {
        return juce::String (size.width) + "x" + juce::String (size.height) + (size.scale != 1.0f ? "@" + juce::String (size.scale) : juce::String());
    }

    /** Pixels that differ between two ARGB images of one size. */
    int differingPixels (const juce::Image& a, const juce::Image& b)
    {
        const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData db (b, juce::Image::BitmapData::readOnly);
        int count = 0;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                count += da.getPixelColour (x, y) == db.getPixelColour (x, y) ? 0 : 1;

        return count;
    }

    class OrvanLumbrelAudioProcessorEditorRepaintTest : public OrvanLumbrelAudioProcessorEditorTest
    {
    protected:
        /** The window at a size, watched by a recorder, after the ticks that settle it (the first
            one narrows the range knob) and a whole paint at the size's scale, as on the screen,
            with nothing yet asked for. */
        void openAt (const WindowSize& size)
        {
            openWindow();
            window().setSize (size.width, size.height);
            recorder = std::make_unique<RepaintRecorder> (window());
            tick();
            tick();
            RepaintRecorder::renderWhole (window(), size.scale);
            recorder->clear();
        }

        void TearDown() override
        {
            recorder.reset();
            OrvanLumbrelAudioProcessorEditorTest::TearDown();
        }

        void setLevel (float level, float output)
        {
            processor.lastNormalisedLevel = level;
            processor.lastCurveOutput = output;
        }

        juce::MouseEvent curveEditorEvent (juce::Point<float> windowPoint, juce::ModifierKeys mods)
        {
            auto& c = curveEditor();
            const auto p = windowPoint - c.getPosition().toFloat();
            const auto now = juce::Time::getCurrentTime();
            return { juce::Desktop::getInstance().getMainMouseSource(), p, mods, juce::MouseInputSource::defaultPressure,
                     0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, p, now, 1, false };
        }

        /** A press on the curve editor, at a point in window coordinates, with no drag after it. */
        void pressCurveEditor (juce::Point<float> at)
        {
            curveEditor().mouseDown (curveEditorEvent (at, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier)));
        }

        /** A press and drag on the curve editor, between points in window coordinates. */
        void dragCurveEditor (juce::Point<float> from, juce::Point<float> to)
        {
            pressCurveEditor (from);
            dragCurveEditorOn (to);
        }

        /** One more drag step of a press made before, to a point in window coordinates. */
        void dragCurveEditorOn (juce::Point<float> to)
        {
            curveEditor().mouseDrag (curveEditorEvent (to, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier)));
        }

        void hoverCurveEditor (juce::Point<float> windowPoint) { curveEditor().mouseMove (curveEditorEvent (windowPoint, {})); }

        /** Moves the processor's level so that the marker's centre lands on a window point. */
        void setLevelAt (juce::Point<float> windowPoint)
        {
            const auto plot = plotInWindow();
            setLevel ((plot.getRight() - windowPoint.x) / plot.getWidth(), (plot.getBottom() - windowPoint.y) / plot.getHeight());
        }

        /** The curve editor's plot area in window coordinates, as the editor lays it out. */
        juce::Rectangle<float> plotInWindow()
        {
            const auto bounds = curveEditor().getBounds().toFloat();
            return { bounds.getX() + 20.0f, bounds.getY() + 20.0f, bounds.getWidth() - 90.0f, bounds.getHeight() - 65.0f };
        }

        /** The marker's halo square in window coordinates. */
        juce::Rectangle<float> haloInWindow (float level, float output)
        {
            const auto plot = plotInWindow();
            const juce::Point<float> centre { plot.getRight() - level * plot.getWidth(), plot.getBottom() - output * plot.getHeight() };
            return juce::Rectangle<float> (20.0f, 20.0f).withCentre (centre);
        }

        std::unique_ptr<RepaintRecorder> recorder;
    };
} // namespace

//==============================================================================
// The picture the peer would show, built tick by tick from the areas repainted, must be the
// picture of a whole repaint after every step: a stale marker, label or curve shows as a difference.
TEST_F (OrvanLumbrelAudioProcessorEditorRepaintTest, PartialRepaintsGiveTheWholeRepaintPicture)
{
    const struct
    {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        { "marker moves a little", [this] { setLevel (0.41f, 0.5f); } },
        { "marker moves a little more", [this] { setLevel (0.43f, 0.52f); } },
        { "marker jumps across the plot", [this] { setLevel (0.9f, 0.1f); } },
        { "marker to the top-left corner", [this] { setLevel (1.0f, 1.0f); } },
        { "marker past the bottom-right corner", [this] { setLevel (-0.5f, -2.0f); } },
        { "marker under the hint", [this] { setLevel (0.2f, 0.99f); } },
        { "nothing changes", [] {} },
        { "input range narrows", [this] { setRaw (ParamID::inputMinDb, -50.0f); setRaw (ParamID::inputMaxDb, -10.0f); } },
        { "marker moves over the new grid", [this] { setLevel (0.6f, 0.3f); } },
        { "pitch range widens", [this] { setRaw (ParamID::pitchRangeSt, 36.0f); } },
        { "Varispeed widens the range knob", [this] { setRaw (ParamID::pitchMode, 2.0f); } },
        { "a preset curve is chosen", [this] { curveEditor().applyPresetShape (1); } },
        { "marker moves over the new curve", [this] { setLevel (0.5f, 0.5f); } },
        { "a node is dragged", [this]
          {
              const auto plot = plotInWindow();
              dragCurveEditor (plot.getRelativePoint (0.5f, 0.5f), plot.getRelativePoint (0.45f, 0.3f));
          } },
        { "a press on an empty spot lets the node go", [this] { pressCurveEditor (plotInWindow().getRelativePoint (0.8f, 0.2f)); } },
        { "the node is pressed again, without a drag", [this] { pressCurveEditor (plotInWindow().getRelativePoint (0.45f, 0.3f)); } },
        { "marker onto the picked node", [this] { setLevelAt (plotInWindow().getRelativePoint (0.45f, 0.3f) + juce::Point<float> (3.0f, 2.0f)); } },
        { "pointer hovers with its read-out", [this] { hoverCurveEditor (plotInWindow().getRelativePoint (0.3f, 0.6f)); } },
        { "marker under the read-out's corner", [this] { setLevelAt (plotInWindow().getRelativePoint (0.3f, 0.6f) + juce::Point<float> (10.0f, -5.0f)); } },
        { "marker along under the read-out", [this] { setLevelAt (plotInWindow().getRelativePoint (0.3f, 0.6f) + juce::Point<float> (90.0f, -18.0f)); } },
        { "marker out from under the read-out", [this] { setLevelAt (plotInWindow().getRelativePoint (0.3f, 0.6f) + juce::Point<float> (175.0f, -18.0f)); } },
        { "the picked node is pressed again: the read-out moves to it", [this] { pressCurveEditor (plotInWindow().getRelativePoint (0.45f, 0.3f)); } },
        { "marker and both ranges at once", [this]
          {
              setLevel (0.05f, 0.95f);
              setRaw (ParamID::inputMinDb, -60.0f);
              setRaw (ParamID::inputMaxDb, 0.0f);
              setRaw (ParamID::pitchRangeSt, 12.0f);
          } },
        { "Granular enables the grain knob", [this] { setRaw (ParamID::pitchMode, 1.0f); } },
        { "marker moves back", [this] { setLevel (0.4f, 0.5f); } },
        // Each drag step painted on its own, after the press's whole repaint has been painted:
        // the step must ask for the curve and read-out it moves.
        { "the first node is pressed", [this] { pressCurveEditor (plotInWindow().getRelativePoint (1.0f, 1.0f)); } },
        { "the pressed node is dragged up", [this] { dragCurveEditorOn (plotInWindow().getRelativePoint (1.0f, 0.6f)); } },
        { "and dragged on", [this] { dragCurveEditorOn (plotInWindow().getRelativePoint (1.0f, 0.75f)); } },
    };

    for (const auto& size : windowSizes)
    {
        SCOPED_TRACE (describe (size));
        setLevel (0.4f, 0.5f);
        openAt (size);
        auto screen = RepaintRecorder::renderWhole (window(), size.scale);

        for (const auto& step : steps)
        {
            SCOPED_TRACE (step.what);
            step.change();
            tick();
            recorder->paintDirtyRegion (screen, size.scale);

            const auto whole = RepaintRecorder::renderWhole (window(), size.scale);
            if (differingPixels (screen, whole) == 0)
                continue;

            const auto difference = testing_helpers::comparePictures (screen, whole);
            const auto name = "partial-repaint-" + describe (size);
            testing_helpers::saveArtefact (screen, name + ".png");
            testing_helpers::saveArtefact (difference.map, name + "-difference.png");
            FAIL() << difference.count << " pixels differ from a whole repaint within " << difference.area.toString()
                   << "; see " << name << ".png and -difference.png in the test artefacts";
        }

        recorder.reset();
        editor.reset();
    }
}

TEST_F (OrvanLumbrelAudioProcessorEditorRepaintTest, IdleWindowPaintsNothing)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();

    const struct
    {
        const char* what;
        float level, output;
        int mode;
    } cases[] = {
        { "at rest", 0.0f, 0.5f, 0 },
        { "marker held mid-plot, Granular", 0.37f, 0.81f, 1 },
        { "level beyond the plot, Varispeed", 1.7f, -0.2f, 2 },
        { "level not a number", nan, nan, 0 },
    };

    for (const auto& size : windowSizes)
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (describe (size) + ", " + c.what);
            setLevel (c.level, c.output);
            setRaw (ParamID::pitchMode, (float) c.mode);
            openAt (size);

            for (int i = 0; i < 20; ++i)
                tick();

            EXPECT_EQ (recorder->getRequestCount(), 0) << "repaints asked for over 20 idle ticks";
            juce::Image screen (juce::Image::ARGB, size.width, size.height, true);
            EXPECT_FALSE (recorder->paintDirtyRegion (screen)) << "area painted: " << recorder->getDirtyRegion().getBounds().toString();

            recorder.reset();
            editor.reset();
        }
    }
}

TEST_F (OrvanLumbrelAudioProcessorEditorRepaintTest, MovingMarkerRepaintsOnlyItsOldAndNewPlaces)
{
    for (const auto& size : windowSizes)
    {
        SCOPED_TRACE (describe (size));
        setLevel (0.4f, 0.5f);
        openAt (size);

        const struct
        {
            float level, output;
        } moves[] = { { 0.42f, 0.5f }, { 0.8f, 0.2f }, { 1.0f, 1.0f }, { 0.0f, 0.0f } };

        float level = 0.4f, output = 0.5f;
        for (const auto& m : moves)
        {
            SCOPED_TRACE (juce::String (m.level) + ", " + juce::String (m.output));
            const auto before = haloInWindow (level, output);
            setLevel (m.level, m.output);
            tick();
            level = m.level;
            output = m.output;

            // Each halo square and one pixel of anti-aliasing around it, inside the curve editor.
            juce::RectangleList<int> allowed;
            for (auto halo : { before, haloInWindow (level, output) })
                allowed.add (halo.expanded (1.0f).getSmallestIntegerContainer().getIntersection (curveEditor().getBounds()));

            const auto dirty = recorder->getDirtyRegion();
            EXPECT_FALSE (dirty.isEmpty());
            auto outside = dirty;
            outside.subtract (allowed);
            EXPECT_TRUE (outside.isEmpty()) << "repainted beyond the marker: " << outside.getBounds().toString();
            recorder->clear();
        }

        recorder.reset();
        editor.reset();
    }
}

TEST_F (OrvanLumbrelAudioProcessorEditorRepaintTest, RangeChangeRepaintsTheWholeCurveEditorAndNoMore)
{
    const struct
    {
        const char* id;
        float value;
    } changes[] = { { ParamID::inputMinDb, -48.0f }, { ParamID::inputMaxDb, -6.0f }, { ParamID::pitchRangeSt, 24.0f } };

    openAt (windowSizes[0]);

    for (const auto& c : changes)
    {
        SCOPED_TRACE (c.id);
        setRaw (c.id, c.value);
        recorder->clear(); // the knob's own repaint, from its attachment
        tick();
        EXPECT_EQ (recorder->getDirtyRegion().getBounds(), curveEditor().getBounds());
        recorder->clear();
    }
}
