#pragma once

/** The three ways of re-pitching, numbered as the "pitchMode" parameter's choices. */
enum class PitchMode
{
    repitch = 0,  // one read head moving at the ratio (PitchEngine)
    granular = 1, // two overlapping windowed grains (PitchEngine)
    varispeed = 2 // the span resampled at one ratio (VarispeedResampler)
};

/** The mode of a "pitchMode" choice index: 0 Repitch, 1 Granular, 2 and above Varispeed
    (a negative index reads as Repitch). */
inline PitchMode pitchModeFromIndex (int index) noexcept
{
    return index >= 2 ? PitchMode::varispeed : (index == 1 ? PitchMode::granular : PitchMode::repitch);
}
