#pragma once

// Plain values, no framework: the unit tests and the end-to-end tests (which see the host's
// JUCE, not the plug-in's) both read the parameters' faces from this one table.

#include <iterator>

namespace testing_helpers
{
/** One parameter as a host sees it: its ID, name and texts, in the plug-in's order. */
struct ParameterFace
{
    const char* id;
    const char* name;
    const char* startText;    // at normalised 0
    const char* defaultText;
    const char* endText;      // at normalised 1
    float normalisedDefault;
    const char* halfText;     // at normalised 0.5; nullptr for a two-way choice (the framework rounds it)
};

inline constexpr ParameterFace parameterFaces[] = {
    { "pitchMode",    "Pitch Mode",    "Repitch",   "Repitch",  "Varispeed", 0.0f,    "Granular" },
    { "detectorMode", "Detector Mode", "Peak",      "Peak",     "RMS",       0.0f,    nullptr },
    { "attackMs",     "Attack",        "0.1 ms",    "5.0 ms",   "2000.0 ms", 0.1220f, "276.1 ms" },
    { "releaseMs",    "Release",       "1.0 ms",    "100.0 ms", "5000.0 ms", 0.2534f, "690.9 ms" },
    { "inputMinDb",   "Input Min",     "-120.0 dB", "-60.0 dB", "0.0 dB",    0.5f,    "-60.0 dB" },
    { "inputMaxDb",   "Input Max",     "-120.0 dB", "0.0 dB",   "0.0 dB",    1.0f,    "-60.0 dB" },
    { "pitchRangeSt", "Pitch Range",   "1.0 st",    "12.0 st",  "48.0 st",   0.2340f, "24.5 st" },
    { "grainSizeMs",  "Grain Size",    "20 ms",     "50 ms",    "200 ms",    0.4082f, "65 ms" },
    { "dryWetPct",    "Dry/Wet",       "0.0 %",     "100.0 %",  "100.0 %",   1.0f,    "50.0 %" },
    { "outputGainDb", "Output Gain",   "-24.0 dB",  "0.0 dB",   "24.0 dB",   0.5f,    "0.0 dB" },
    { "delayMs",      "Delay",         "0.0 ms",    "0.0 ms",   "200.0 ms",  0.0f,    "50.0 ms" },
};

inline constexpr int parameterCount = (int) std::size (parameterFaces);
} // namespace testing_helpers
