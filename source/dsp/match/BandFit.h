#pragma once

#include "dsp/EqSettings.h"
#include "dsp/match/FitTarget.h"

#include <array>

// Finds a few bands whose summed response follows a target curve: greedy placement on the
// largest deviation, then a Levenberg-Marquardt refinement of all bands together.

namespace vorlen
{

// Limits of a fitted band.
constexpr double kFitMinHz = 20.0;
constexpr double kFitMaxHz = 20000.0;
constexpr double kFitMaxGainDb = 24.0;
constexpr double kFitMinQ = 0.2;
constexpr double kFitMaxQ = 16.0;
// A band that ends closer to 0 dB than this is left out of the result.
constexpr double kFitMinGainDb = 0.1;

// The bands a fit returns, in the order they were found.
struct FittedBands
{
    std::array<BandSettings, kNumBands> bands {};
    int count = 0;

    const BandSettings* begin() const noexcept { return bands.data(); }
    const BandSettings* end() const noexcept { return bands.data() + count; }
};

// Fits at most maxBands (clamped to 0..kNumBands) "Bell", "Low Shelf" or "High Shelf" bands at
// 12 dB/oct to the target. Placement stops when the largest weighted deviation left is below
// stopThresholdDb. The records are used, enabled, stereo and not dynamic.
FittedBands fitBands (const FitTarget& target, int maxBands, double stopThresholdDb);

} // namespace vorlen
