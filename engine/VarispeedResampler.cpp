#include "VarispeedResampler.h"

#include <algorithm>
#include <cmath>

void VarispeedResampler::prepare (int maximumBlockSize)
{
    // The resampler itself never writes more than one span; the room is kept as it always was.
    const auto maxBlock = (size_t) std::max (maximumBlockSize, 0);
    for (auto& out : varispeedOutput)
        out.resize (20 * maxBlock);
}

int VarispeedResampler::process (const float* const* spans, int numChannels, int length, float ratio) noexcept
{
    const int numUsed = std::min (numChannels, maxChannels);

    bool haveOutput = numUsed > 0;
    for (int ch = 0; ch < numUsed; ++ch)
        haveOutput = haveOutput && ! varispeedOutput[(size_t) ch].empty();

    if (! haveOutput || length <= 0)
        return 0;

    int produced = 0;

    for (int ch = 0; ch < numUsed; ++ch)
    {
        const float* span = spans[ch];
        float* out = varispeedOutput[(size_t) ch].data();

        if (std::abs (ratio - 1.0f) < 0.0001f)
        {
            std::copy (span, span + length, out);
            produced = length;
            continue;
        }

        // Positions past the span's end would never be heard, so the loop stops there.
        int count = 0;
        for (double pos = 0.0; pos < (double) (length - 1) && count < length; pos += (double) ratio)
        {
            const int k = (int) pos;
            const auto f = (float) (pos - k);
            out[count++] = (1.0f - f) * span[k] + f * span[k + 1];
        }
        produced = count;
    }

    return std::min (produced, length);
}
