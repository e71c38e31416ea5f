#pragma once

#include <array>
#include <cstddef>
#include <vector>

/** Varispeed's resampler: plays a span of delayed input at one ratio, by linear interpolation
    from the span's first sample. Nothing carries over from one span to the next, so a ratio
    above 1 leaves the end of the span without output, and a ratio below 1 plays only the
    span's beginning. Audio thread, except prepare().
*/
class VarispeedResampler
{
public:
    static constexpr int maxChannels = 2;

    /** Output room for 20 x the largest block per channel, resized in place (old contents stay
        at the front); none for a largest block of 0 or less, which leaves every span without
        output. Allocates. */
    void prepare (int maximumBlockSize);

    /** Resamples length samples of each of the first numChannels spans (maxChannels at most)
        at the playback ratio and returns how many output samples each channel got: length when
        the ratio is within 0.0001 of 1 (a plain copy), otherwise one per position below
        length - 1, at most length. 0 without channels or output room. length must not exceed
        the largest block prepared for. */
    int process (const float* const* spans, int numChannels, int length, float ratio) noexcept;

    /** A channel's output from the last process() call. */
    const float* getOutput (int channel) const noexcept { return varispeedOutput[(std::size_t) channel].data(); }

private:
    std::array<std::vector<float>, maxChannels> varispeedOutput;
};
