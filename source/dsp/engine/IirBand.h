#pragma once

#include "dsp/EqSettings.h"
#include "dsp/engine/BandDesigner.h"
#include "dsp/engine/CascadeState.h"
#include "dsp/engine/GainAnchors.h"
#include "dsp/engine/OnePoleSmoother.h"
#include "dsp/filters/BiquadCascade.h"

#include <limits>

namespace vorlen
{

// One band of an IIR bank: the settings it runs with, its crossfade against its own input, its
// smoothed parameters, the coefficients and the filter states (set 0: left or mid, set 1:
// right or side).
struct IirBand
{
    static constexpr double kNeverDesigned = 1e9;

    BandSettings incoming {};
    BandSettings active {};
    bool activeOn = false;

    double mix = 0.0;
    double previousMix = 0.0;
    double targetMix = 0.0;
    bool pending = false;
    // Off and silent, and a whole chunk has seen it so (its dynamics offset is 0 and published):
    // the chunks skip it until it is switched on again.
    bool resting = false;

    OnePoleSmoother logFrequency;
    OnePoleSmoother gainDb;
    OnePoleSmoother logQ;

    // The targets of logFrequency and logQ, and the values of active they were taken of: the
    // logarithms are only taken again when those change.
    float targetFrequency = std::numeric_limits<float>::quiet_NaN();
    float targetQ = std::numeric_limits<float>::quiet_NaN();
    double targetLogFrequency = 0.0;
    double targetLogQ = 0.0;

    double designedLogFrequency = kNeverDesigned;
    double designedGain = 0.0;
    double designedLogQ = 0.0;
    double designedDynamic = 0.0;
    int chunksSinceDesign = 0;

    BiquadCascade filter {};
    // filter is interpolated between the designs at neighbouring gains while only the gain moves;
    // the exact design follows once it stops.
    bool approximate = false;
    GainAnchors gainAnchors;
    BandDesigner designer;
    CascadeState state;
};

} // namespace vorlen
