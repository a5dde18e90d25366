#include "dsp/engine/GainAnchors.h"


#include <cmath>

namespace vorlen
{

bool GainAnchors::interpolate (const BandDesignKey& key, double gainDb, BandDesigner& designer,
                               ConversionScratch& scratch, BiquadCascade& out) noexcept
{
    const double position = gainDb / kStepDb;
    const double floor = std::floor (position);
    // Both grid gains at least one step away from 0 dB, on the same side. Anchors are only ever
    // made for a band whose design is smooth in the gain, so the band they were made for is.
    const bool sameBand = valid && key == designedFor;
    if (! (floor >= 1.0 || floor <= -2.0) || ! (std::abs (floor) < 1e6))
        return false;
    if (! sameBand)
    {
        // A band whose design is not smooth in the gain is found so once (an exp) for its key.
        if (key == roughFor)
            return false;
        if (! smoothInGain (key.shape, std::exp (key.logFrequency), key.sampleRate))
        {
            roughFor = key;
            return false;
        }
    }

    const auto index = static_cast<long> (floor);
    const auto design = [&] (long i, BiquadCascade& anchor) {
        designer.design (key, static_cast<double> (i) * kStepDb, scratch, anchor);
    };
    if (! sameBand || index != lowIndex)
    {
        // A gain that moves on by one step keeps the design it passed: the anchors swap roles.
        if (sameBand && index == lowIndex + 1)
        {
            lowSlot ^= 1;
            design (index + 1, anchors[lowSlot ^ 1]);
        }
        else if (sameBand && index == lowIndex - 1)
        {
            lowSlot ^= 1;
            design (index, anchors[lowSlot]);
        }
        else
        {
            design (index, anchors[lowSlot]);
            design (index + 1, anchors[lowSlot ^ 1]);
        }
        designedFor = key;
        lowIndex = index;
        valid = true;
    }

    const BiquadCascade& low = anchors[lowSlot];
    const BiquadCascade& high = anchors[lowSlot ^ 1];
    if (low.sectionCount != high.sectionCount)
        return false;

    // Biquads past the count stay unity: only those the last cascade used need resetting.
    for (int i = low.sectionCount; i < out.sectionCount; ++i)
        out.biquads[i] = {};

    const double t = position - floor;
    out.sectionCount = low.sectionCount;
    for (int i = 0; i < low.sectionCount; ++i)
    {
        const Biquad& a = low.biquads[i];
        const Biquad& b = high.biquads[i];
        Biquad& c = out.biquads[i];
        c.b0 = a.b0 + (b.b0 - a.b0) * t;
        c.b1 = a.b1 + (b.b1 - a.b1) * t;
        c.b2 = a.b2 + (b.b2 - a.b2) * t;
        c.a1 = a.a1 + (b.a1 - a.a1) * t;
        c.a2 = a.a2 + (b.a2 - a.a2) * t;
    }
    return true;
}

} // namespace vorlen
