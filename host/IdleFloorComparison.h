#pragma once

#include "EditorCpuMeter.h"

#include <optional>
#include <vector>

/** The open editor's idle cost against a floor measured in the same run: an empty view of the
    same size in the same window (EmptyHostedView), the two measured in turn, round after round,
    so that a change in the machine's load reaches both alike: a single figure moves with the
    load, the editor's cost against a floor measured beside it far less. */
class IdleFloorComparison
{
public:
    /** At most ratio times the floor plus points (percentage points of one core). */
    struct Bound
    {
        double ratio = 1.0;
        double points = 0.0;

        double limitFor (double floorPercent) const noexcept { return ratio * floorPercent + points; }
        juce::String describe() const;

        /** "RATIOx+POINTS", "RATIOx" or "+POINTS" (e.g. "2x+1": twice the floor and 1 point more). */
        static std::optional<Bound> parse (const juce::String& text);
    };

    /** One round: the floor, then the editor, measured right after each other. */
    void add (const EditorCpuMeter::Result& floor, const EditorCpuMeter::Result& editor);

    int getNumRounds() const noexcept { return (int) floors.size(); }
    double medianFloorPercent() const;
    double medianEditorPercent() const;

    /** Rounds whose editor figure is above the bound on their own floor. */
    int roundsAbove (const Bound& bound) const;

    /** Above the bound in more than half the rounds: a few rounds disturbed by the machine
        cannot fail it, an editor that costs more every round does. */
    bool exceeds (const Bound& bound) const { return 2 * roundsAbove (bound) > getNumRounds(); }

    /** The medians, the message thread's share, and every round's pair. */
    juce::String describe() const;

private:
    std::vector<EditorCpuMeter::Result> floors, editors;
};
