/*
 * Collects paired floor and editor measurements round by round and reduces them to medians and a
 * count of rounds over a Bound. add() must receive each round's pair together, because roundsAbove
 * and describe() index floors and editors in parallel. Bound::parse reads the RATIOx+POINTS text
 * from the command line, and Bound::describe writes it back in trimmed form.
 */
#include "IdleFloorComparison.h"

#include <algorithm>

namespace
{
    // Median of one Result field, chosen by member pointer. It sorts a copy, so input order does
    // not matter, and an empty list gives 0. An even count averages the middle pair: {3, 1, 4, 2}
    // sorts to {1, 2, 3, 4} and gives 2.5.
    template <typename Field>
    double median (const std::vector<EditorCpuMeter::Result>& results, Field field)
    {
        if (results.empty())
            return 0.0;

        std::vector<double> values;
        for (auto& r : results)
            values.push_back (r.*field);
        std::sort (values.begin(), values.end());

        const auto n = values.size();
        return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
    }
} // namespace

juce::String IdleFloorComparison::Bound::describe() const
{
    // Formats with two decimals, then strips trailing zeros and a dangling point: 2 goes "2.00" to
    // "2." to "2", and 1.5 gives "1.5".
    return juce::String (ratio, 2).trimCharactersAtEnd ("0").trimCharactersAtEnd (".") + "x the floor + "
           + juce::String (points, 2).trimCharactersAtEnd ("0").trimCharactersAtEnd (".") + " points";
}

std::optional<IdleFloorComparison::Bound> IdleFloorComparison::Bound::parse (const juce::String& text)
{
    // Trimmed and lower-cased, so " 3X+3 " reads like "3x+3".
    const auto t = text.trim().toLowerCase();
    // Digits with at most one point; signs, exponents and empty text are refused.
    const auto isNumber = [] (const juce::String& s)
    {
        return s.isNotEmpty() && s.containsOnly ("0123456789.") && s.indexOfChar ('.') == s.lastIndexOfChar ('.');
    };

    Bound bound;
    auto rest = t;

    // Tracing "2x+1": the ratio is "2", the rest is "+1", and the points are 1. "2x" leaves the
    // rest empty and the points at 0; "+1" alone keeps the ratio at 1.
    if (t.containsChar ('x'))
    {
        const auto ratio = t.upToFirstOccurrenceOf ("x", false, false);
        if (! isNumber (ratio))
            return std::nullopt;
        bound.ratio = ratio.getDoubleValue();
        rest = t.fromFirstOccurrenceOf ("x", false, false);
    }

    if (rest.isNotEmpty())
    {
        if (! rest.startsWithChar ('+') || ! isNumber (rest.substring (1)))
            return std::nullopt;
        bound.points = rest.substring (1).getDoubleValue();
    }
    else if (! t.containsChar ('x'))
    {
        // Empty text, with no x and nothing left, is not a bound.
        return std::nullopt;
    }

    // Below 1x, the editor would have to cost less than nothing drawn at all.
    if (! (bound.ratio >= 1.0 && bound.ratio <= 100.0 && bound.points >= 0.0 && bound.points <= 100.0))
        return std::nullopt;
    return bound;
}

void IdleFloorComparison::add (const EditorCpuMeter::Result& floor, const EditorCpuMeter::Result& editor)
{
    floors.push_back (floor);
    editors.push_back (editor);
}

double IdleFloorComparison::medianFloorPercent() const
{
    return median (floors, &EditorCpuMeter::Result::processPercent);
}

double IdleFloorComparison::medianEditorPercent() const
{
    return median (editors, &EditorCpuMeter::Result::processPercent);
}

int IdleFloorComparison::roundsAbove (const Bound& bound) const
{
    int above = 0;
    for (size_t i = 0; i < floors.size(); ++i)
        above += editors[i].processPercent > bound.limitFor (floors[i].processPercent) ? 1 : 0;
    return above;
}

juce::String IdleFloorComparison::describe() const
{
    const auto percent = [] (double v) { return juce::String (v, 1); };

    juce::String rounds;
    // Pairs are printed editor first, to one decimal.
    for (size_t i = 0; i < floors.size(); ++i)
        rounds << (i > 0 ? ", " : "") << percent (editors[i].processPercent) << " / " << percent (floors[i].processPercent);

    // The first floor's wall time stands for the length of every round.
    const auto seconds = floors.empty() ? 0.0 : floors.front().wallSeconds;
    return percent (medianEditorPercent()) + " % of one core (message thread "
           + percent (median (editors, &EditorCpuMeter::Result::messageThreadPercent))
           + " %); the floor, an empty view of the same size: " + percent (medianFloorPercent()) + " % (message thread "
           + percent (median (floors, &EditorCpuMeter::Result::messageThreadPercent)) + " %); "
           + (floors.size() > 1 ? "medians of " + juce::String ((int) floors.size()) + " rounds of " : "over ")
           + juce::String (seconds, 1) + " s each (editor / floor: " + rounds + ")";
}
