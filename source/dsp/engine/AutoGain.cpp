#include "AutoGain.h"

#include "dsp/filters/FilterDesign.h"
#include "dsp/filters/FilterResponse.h"

#include <algorithm>
#include <cmath>

namespace vorlen
{

AutoGain::AutoGain()
{
    // 20 Hz..20 kHz, log-spaced; the extremes of hearing count less than the middle.
    for (int j = 0; j < kPoints; ++j)
    {
        const double f = 20.0 * std::pow (1000.0, j / 95.0);
        double c = 1.0;
        if (f < 60.0)
            c = 0.3 + 0.7 * std::log (f / 20.0) / std::log (3.0);
        else if (f > 8000.0)
            c = 0.3 + 0.7 * std::log (20000.0 / f) / std::log (2.5);

        frequencies[static_cast<std::size_t> (j)] = f;
        weights[static_cast<std::size_t> (j)] = c;
        weightSum += c;
    }
}

void AutoGain::reset() noexcept
{
    valid = false;
    autoGainDb = 0.0;
    published.store (0.0f, std::memory_order_relaxed);
}

bool AutoGain::counts (const BandSettings& band) noexcept
{
    // Cuts, notches and band passes remove content rather than change a level; leave them out.
    const bool gainShape = band.shape == shapeBell || band.shape == shapeLowShelf || band.shape == shapeHighShelf
                        || band.shape == shapeTiltShelf || band.shape == shapeFlatTilt;
    return band.used && band.enabled && gainShape;
}

void AutoGain::computeBand (int index, const BandSettings& band, bool gainQ) noexcept
{
    const auto b = static_cast<std::size_t> (index);
    bandCounts[b] = counts (band);
    if (! bandCounts[b])
        return;

    const double q = effectiveQ (band.q, band.gain, band.shape, gainQ);
    const AnalogCascade cascade = designBand (band.shape, band.slope, band.frequency, band.gain, q, false);
    const double p = (band.placement == placeStereo || band.placement == placeMid) ? 1.0 : 0.5;

    for (size_t j = 0; j < static_cast<std::size_t> (kPoints); ++j)
        bandCurves[b][j] = p * 20.0 * std::log10 (std::max (magnitude (cascade, frequencies[j]), 1e-9));
}

double AutoGain::update (const std::array<BandSettings, kNumBands>& bands, bool gainQ) noexcept
{
    const bool all = ! valid || gainQ != cachedGainQ;
    bool changed = all;

    for (int i = 0; i < kNumBands; ++i)
    {
        const auto b = static_cast<std::size_t> (i);
        if (all || ! (bands[b] == cachedBands[b]))
        {
            computeBand (i, bands[b], gainQ);
            changed = true;
        }
    }

    if (! changed)
        return autoGainDb;

    cachedBands = bands;
    cachedGainQ = gainQ;
    valid = true;

    double weighted = 0.0;
    for (size_t j = 0; j < static_cast<std::size_t> (kPoints); ++j)
    {
        double total = 0.0;
        for (size_t b = 0; b < static_cast<std::size_t> (kNumBands); ++b)
            if (bandCounts[b])
                total += bandCurves[b][j];
        weighted += weights[j] * total;
    }

    autoGainDb = std::clamp (-weighted / weightSum, -kLimitDb, kLimitDb);
    published.store (static_cast<float> (autoGainDb), std::memory_order_relaxed);
    return autoGainDb;
}

} // namespace vorlen
