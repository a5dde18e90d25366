#pragma once

#include "dsp/EqSettings.h"
#include "dsp/engine/BandDesigner.h"
#include "dsp/filters/BiquadCascade.h"
#include "dsp/filters/ConversionScratch.h"

#include <algorithm>

namespace vorlen
{

// The coefficients of a band whose only moving value is its gain (an automated gain or a dynamic
// band's offset), taken between exact designs at the two neighbouring gains of a grid kStepDb
// apart. Each coefficient is interpolated linearly, which keeps the response within 0.01 dB and
// 0.1 degree of the exact design at that gain (the band's tests hold it to that), and keeps the
// poles inside the unit circle (the stable biquads form a convex set). A gain that moves across
// a grid gain costs one exact design instead of one per chunk.
class GainAnchors
{
public:
    static constexpr double kStepDb = 0.5;

    // Whether a band's exact design changes smoothly with its gain. A bell's fit points around
    // its centre spread with its bandwidth, which moves with its gain; within an octave of the
    // top of the band (0.66 pi, 20 kHz or Nyquist) they cross where their weights change or where
    // they are dropped, and the design jumps. A shelf's points do not depend on its gain.
    static bool smoothInGain (int shape, double frequencyHz, double fs) noexcept
    {
        return shape != shapeBell || 2.0 * frequencyHz < std::min (0.33 * fs, 20000.0);
    }

    void clear() noexcept { valid = false; }

    // Sets out and returns true, or returns false where there is nothing to interpolate: within
    // one step of 0 dB (where a band turns from boost to cut and its sections change), where the
    // design is not smooth in the gain, and between designs of different section counts. The exact
    // designs are made as needed, by the band's designer.
    bool interpolate (const BandDesignKey& key, double gainDb, BandDesigner& designer, ConversionScratch& scratch,
                      BiquadCascade& out) noexcept;

private:
    BandDesignKey designedFor {};
    BandDesignKey roughFor {};   // the last key found not smooth in the gain
    bool valid = false;
    long lowIndex = 0;      // anchors[lowSlot] is designed at lowIndex steps, the other one step above
    int lowSlot = 0;
    BiquadCascade anchors[2] {};
};

} // namespace vorlen
