#include "EqCurveCache.h"

#include "dsp/filters/FilterResponse.h"

#include <algorithm>

namespace vorlen
{

namespace
{
    // Floats compared exactly: any change, however small, moves the curve.
    bool sameShape (const BandSettings& a, const BandSettings& b) noexcept
    {
        return a.used == b.used && a.enabled == b.enabled && a.frequency == b.frequency && a.gain == b.gain
            && a.q == b.q && a.shape == b.shape && a.slope == b.slope && a.placement == b.placement;
    }
}

bool EqCurveCache::matches (const Bands& newBands, double newGainScale, bool newGainQ,
                            bool newIdealBrickwall) const noexcept
{
    return valid && gainScale == newGainScale && gainQ == newGainQ && idealBrickwall == newIdealBrickwall
        && std::equal (bands.begin(), bands.end(), newBands.begin(), sameShape);
}

bool EqCurveCache::update (const Bands& newBands, double newGainScale, bool newGainQ, bool newIdealBrickwall) noexcept
{
    if (matches (newBands, newGainScale, newGainQ, newIdealBrickwall))
        return false;

    curve = totalCurveDb (newBands, newGainScale, newGainQ, newIdealBrickwall);
    bands = newBands;
    gainScale = newGainScale;
    gainQ = newGainQ;
    idealBrickwall = newIdealBrickwall;
    valid = true;
    return true;
}

} // namespace vorlen
