// One timer tick of the open window and the painting it causes, as the window's peer would
// paint it: the areas the tick asked to repaint, cleared and painted in one clipped pass.
// "idle": nothing changes between ticks; "moving": the level marker moves every tick. "@1.5" and
// the like paint at that many pixels per unit, as on a high-density display.

#include "OrvanLumbrelAudioProcessor.h"
#include "OrvanLumbrelAudioProcessorEditor.h"
#include "PresetTestHome.h"     // tests/support
#include "RepaintRecorder.h"    // tests/support

#include <benchmark/benchmark.h>

#include <cmath>

/** The window declares this struct its friend (for the tests); here it only runs the timer. */
struct OrvanLumbrelAudioProcessorEditorTestAccess
{
    static void tick (OrvanLumbrelAudioProcessorEditor& e) { e.timerCallback(); }
};

namespace
{
    void windowTick (benchmark::State& state, int width, bool moving, float scale)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        const PresetTestHome home; // the preset bar reads its file from a scratch folder
        OrvanLumbrelAudioProcessor processor;
        processor.prepareToPlay (48000.0, 512);
        processor.lastNormalisedLevel = 0.4f;
        processor.lastCurveOutput = 0.5f;

        OrvanLumbrelAudioProcessorEditor editor (processor);
        editor.setSize (width, width * 5 / 6);
        testing_helpers::RepaintRecorder recorder (editor);

        // The first ticks narrow the range knob and settle the display: start from a whole paint.
        OrvanLumbrelAudioProcessorEditorTestAccess::tick (editor);
        OrvanLumbrelAudioProcessorEditorTestAccess::tick (editor);
        juce::Image screen (juce::Image::ARGB, juce::roundToInt ((float) editor.getWidth() * scale),
                            juce::roundToInt ((float) editor.getHeight() * scale), true);
        recorder.clear();
        testing_helpers::RepaintRecorder::paintRegion (editor, screen, juce::RectangleList<int> (editor.getLocalBounds()), scale);

        long long paintedPixels = 0;
        int step = 0;

        for (auto _ : state)
        {
            if (moving)
                processor.lastNormalisedLevel = 0.4f + 0.3f * std::sin (0.2f * (float) step++);

            OrvanLumbrelAudioProcessorEditorTestAccess::tick (editor);

            for (auto& area : recorder.getDirtyRegion())
            {
                const auto pixels = (area.toFloat() * scale).getSmallestIntegerContainer();
                paintedPixels += pixels.getWidth() * pixels.getHeight();
            }

            recorder.paintDirtyRegion (screen, scale);
        }

        state.counters["px/tick"] = benchmark::Counter ((double) paintedPixels, benchmark::Counter::kAvgIterations);
    }
} // namespace

BENCHMARK_CAPTURE (windowTick, 900x750/idle, 900, false, 1.0f)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (windowTick, 900x750/moving, 900, true, 1.0f)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (windowTick, 1800x1500/idle, 1800, false, 1.0f)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (windowTick, 1800x1500/moving, 1800, true, 1.0f)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (windowTick, 900x750@1.25/idle, 900, false, 1.25f)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (windowTick, 900x750@1.25/moving, 900, true, 1.25f)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (windowTick, 900x750@1.5/idle, 900, false, 1.5f)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (windowTick, 900x750@1.5/moving, 900, true, 1.5f)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (windowTick, 900x750@2/idle, 900, false, 2.0f)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (windowTick, 900x750@2/moving, 900, true, 2.0f)->Unit (benchmark::kMicrosecond);
