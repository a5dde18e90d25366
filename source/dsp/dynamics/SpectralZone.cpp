/*
 * Turns a band's filter curve into per-bin weights between 0 and 1. prepare fixes the number of
 * bins and drops the cached settings, follow redraws the weights and the bin range when those
 * settings change, and reset clears only the level history. prepare must run before follow.
 */
#include "dsp/dynamics/SpectralZone.h"

#include "dsp/filters/FilterDesign.h"
#include "dsp/filters/FilterResponse.h"

#include <algorithm>
#include <cmath>

namespace vorlen
{

void SpectralZone::prepare (int bins)
{
    zoneWeight.assign (static_cast<std::size_t> (bins), 0.0f);
    binLevelDb.assign (static_cast<std::size_t> (bins), -120.0f);
    // Breaks the match with the cached settings, so the next follow refills the weights just
    // zeroed.
    shape = -1;
    lowBin = 0;
    highBin = -1;
    reset();
}

void SpectralZone::reset() noexcept
{
    std::fill (binLevelDb.begin(), binLevelDb.end(), -120.0f);
    averageDb = -60.0;
}

void SpectralZone::follow (const BandSettings& band, const double* binFrequencies, double* scratch) noexcept
{
    if (band.shape == shape && band.slope == slope && band.frequency == frequency && band.q == q)
        return;
    shape = band.shape;
    slope = band.slope;
    frequency = band.frequency;
    q = band.q;

    const AnalogCascade curve = designBand (shape, slope, static_cast<double> (frequency), 12.0,
                                            effectiveQ (static_cast<double> (q), 12.0, shape, false), true);
    const int bins = static_cast<int> (zoneWeight.size());
    squaredMagnitudes (curve, binFrequencies, bins, scratch);

    // |dB| of the curve: 10 log10 of the squared magnitude, floored at a magnitude of 1e-9.
    double largest = 0.0;
    for (int k = 0; k < bins; ++k)
    {
        scratch[k] = std::abs (10.0 * std::log10 (std::max (scratch[k], 1e-18)));
        largest = std::max (largest, scratch[k]);
    }

    lowBin = 0;
    highBin = -1;
    for (int k = 0; k < bins; ++k)
    {
        // With a largest value of 12 dB, a bin at 6 dB weighs 0.5. A curve flat at 0 dB gives zero
        // weights and an empty zone.
        const double w = largest > 0.0 ? std::clamp (scratch[k] / largest, 0.0, 1.0) : 0.0;
        zoneWeight[static_cast<std::size_t> (k)] = static_cast<float> (w);
        if (w > 0.02)
        {
            // Holds only until the first bin passes, so lowBin is set once while highBin keeps
            // moving up.
            if (highBin < lowBin)
                lowBin = k;
            highBin = k;
        }
    }
}

} // namespace vorlen
