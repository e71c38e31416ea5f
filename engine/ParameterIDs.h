#pragma once

/** The parameter IDs. They are the keys of saved projects and of host automation: never rename one. */
namespace ParamID
{
inline constexpr const char* pitchMode    = "pitchMode";
inline constexpr const char* detectorMode = "detectorMode";
inline constexpr const char* attackMs     = "attackMs";
inline constexpr const char* releaseMs    = "releaseMs";
inline constexpr const char* inputMinDb   = "inputMinDb";
inline constexpr const char* inputMaxDb   = "inputMaxDb";
inline constexpr const char* pitchRangeSt = "pitchRangeSt";
inline constexpr const char* grainSizeMs  = "grainSizeMs";
inline constexpr const char* dryWetPct    = "dryWetPct";
inline constexpr const char* outputGainDb = "outputGainDb";
inline constexpr const char* delayMs      = "delayMs";
} // namespace ParamID
