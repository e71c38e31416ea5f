#include "DelayLine.h"

#include <algorithm>

void DelayLine::prepare (int numChannels, double newSampleRate)
{
    sampleRate = newSampleRate;

    // Sized so the longest delay plays as set at high rates too; the cap keeps a bogus rate
    // from asking for an absurd ring.
    const double ringRate = sampleRate > 0.0 ? std::min (sampleRate, longestDelayRate) : 0.0; // NaN too
    const auto longest = (int) ((float) ringRate * (longestDelayMs * 0.001f)); // as setDelayMs rounds
    ringLength = std::max (minRingLength, longest + 1);

    delayLines.resize ((size_t) std::max (numChannels, 1));
    for (auto& ring : delayLines)
    {
        ring.resize ((size_t) ringLength);
        std::fill (ring.begin(), ring.end(), 0.0f);
    }

    delayWritePosition = 0;
    setDelay (0);
}

void DelayLine::setDelayMs (float delayMs) noexcept
{
    // Clamped before the conversion so no sample rate can overflow the int.
    const float samples = (float) sampleRate * (delayMs * 0.001f);
    setDelay (samples > 0.0f ? (int) std::min (samples, (float) (ringLength - 1)) : 0);
}

void DelayLine::setDelay (int delaySamples) noexcept
{
    delay = std::clamp (delaySamples, 0, ringLength - 1);
    readPosition = delayWritePosition - delay < 0 ? delayWritePosition - delay + ringLength
                                                  : delayWritePosition - delay;
}

void DelayLine::processRun (int channel, const float* input, float* output, int length) noexcept
{
    if ((size_t) channel >= delayLines.size())
    {
        std::copy (input, input + length, output);
        return;
    }

    float* ring = delayLines[(size_t) channel].data();
    int writePos = delayWritePosition;
    int readPos = readPosition;

    // In stretches that wrap neither head. Sample by sample the ring would be written and then
    // read delay behind: so a stretch reads the ring where that lies before the stretch's first
    // sample (reading first keeps the old contents of the part about to be overwritten), and
    // the stretch's own input from there on; then it writes the stretch into the ring.
    for (int j = 0; j < length;)
    {
        const int run = std::min ({ length - j, ringLength - writePos, ringLength - readPos });

        if (delay <= 0)
        {
            std::copy (input + j, input + j + run, output + j);
        }
        else
        {
            const int fromRing = std::min (run, delay);
            std::copy (ring + readPos, ring + readPos + fromRing, output + j);
            std::copy (input + j, input + j + (run - fromRing), output + j + fromRing);
        }

        std::copy (input + j, input + j + run, ring + writePos);

        j += run;
        writePos = writePos + run == ringLength ? 0 : writePos + run;
        readPos = readPos + run == ringLength ? 0 : readPos + run;
    }
}

void DelayLine::advance (int length) noexcept
{
    delayWritePosition = (delayWritePosition + length) % ringLength;
    setDelay (delay);
}
