#pragma once

#include "TransferCurveNode.h"

/** Places levels in dB on the input range, looks them up in a curve table and turns the curve
    output into a pitch shift in semitones: (output - 0.5) * 2 * pitch range, within the limit. */
class CurveLookup
{
public:
    static constexpr float minInputSpanDb = 0.01f; /**< least distance kept between the input range's ends */

    /** The ends in dB that levels are placed between. */
    struct InputRange
    {
        float lowDb, highDb;
    };

    /** The range levels are mapped over for an Input Min and Input Max in dB: the pair itself
        when Max lies at least minInputSpanDb above Min, otherwise each end moved out to keep
        that distance from the other, so a reversed or empty pair still maps rising levels
        upwards. The window draws its input axis by the same rule. */
    static InputRange mappedInputRange (float minDb, float maxDb) noexcept;

    /** The input range in dB, as mappedInputRange places it. */
    void setInputRange (float minDb, float maxDb) noexcept;

    /** The shift in semitones at curve output 1 (its negative at 0), and the largest shift
        either way. */
    void setPitchRange (float rangeSt, float limitSt) noexcept;

    /** Turns the levels in dB at values[0 .. length - 1] into shifts in semitones, in place,
        through a table of orvan::curveTableSize entries. norm and curve receive the last
        sample's position on the input range and curve output, both 0..1 (unchanged when length
        is 0). Returns the shifts' sum, added in sample order. */
    float process (const float* table, float* values, int length, float& norm, float& curve) const noexcept;

    float getLowDb() const noexcept { return lo; }  /**< the guarded input range's lower end */
    float getHighDb() const noexcept { return hi; } /**< and its upper end */

private:
    float lo = -60.0f;        // input range, dB
    float hi = 0.0f;
    float pitchRange = 12.0f; // semitones at curve output 1
    float limit = 24.0f;      // largest shift in semitones
};
