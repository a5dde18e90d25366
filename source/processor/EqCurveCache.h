#pragma once

#include "dsp/EqSettings.h"
#include "dsp/filters/DisplayGrid.h"

#include <array>

namespace vorlen
{

// The instance's summed EQ curve, recomputed only when something it depends on changed: the
// gain scale, the gain-Q switch, the ideal-brickwall flag, or a band's shape settings. The
// dynamic settings do not move the static curve and are not compared.
class EqCurveCache
{
public:
    using Bands = std::array<BandSettings, kNumBands>;

    // Returns true when the curve was recomputed.
    bool update (const Bands& newBands, double newGainScale, bool newGainQ, bool newIdealBrickwall) noexcept;

    const DisplayCurve& curveDb() const noexcept { return curve; }

private:
    bool matches (const Bands& newBands, double newGainScale, bool newGainQ, bool newIdealBrickwall) const noexcept;

    Bands bands {};
    double gainScale = 1.0;
    bool gainQ = false;
    bool idealBrickwall = false;
    bool valid = false;
    DisplayCurve curve {};
};

} // namespace vorlen
