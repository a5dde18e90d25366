#include "AutoGain.h"

#include "dsp/filters/FilterDesign.h"
#include "dsp/filters/FilterResponse.h"

#include <algorithm>
#include <cmath>

namespace vorlen
{

namespace
{
constexpr double kShareFloor = 1e-18;
constexpr int kGroup = 8;

// Adds 10 log10 of each product to total and starts the products again from 1.
void addDb (std::array<double, AutoGain::kPoints>& product, std::array<double, AutoGain::kPoints>& total) noexcept
{
    for (std::size_t j = 0; j < product.size(); ++j)
    {
        total[j] += 10.0 * std::log10 (product[j]);
        product[j] = 1.0;
    }
}
} // namespace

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
    return band.used && band.enabled && shapeTraits (band.shape).hasGain;
}

void AutoGain::computeBand (int index, const BandSettings& band, bool gainQ) noexcept
{
    const auto b = static_cast<std::size_t> (index);
    bandCounts[b] = counts (band);
    if (! bandCounts[b])
        return;

    const double q = effectiveQ (band.q, band.gain, band.shape, gainQ);
    const AnalogCascade cascade = designBand (band.shape, band.slope, band.frequency, band.gain, q, false);
    auto& share = bandShares[b];
    squaredMagnitudes (cascade, frequencies.data(), kPoints, share.data());

    // Floored at -180 dB as the curves are (a magnitude of 1e-9); capped at +180 dB, far beyond
    // any band, so that a product of kGroup shares stays within range.
    for (double& v : share)
        v = std::clamp (v, kShareFloor, 1.0 / kShareFloor);

    // A band on one side counts half its dB: the square root of its share.
    if (band.placement != placeStereo && band.placement != placeMid)
        for (double& v : share)
            v = std::sqrt (v);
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

    // Sum of the bands' dB at each point: 10 log10 of the product of their shares, taken over
    // groups of at most kGroup bands.
    std::array<double, kPoints> totalDb {};
    std::array<double, kPoints> product;
    product.fill (1.0);
    int inGroup = 0;
    for (std::size_t b = 0; b < static_cast<std::size_t> (kNumBands); ++b)
    {
        if (! bandCounts[b])
            continue;
        for (std::size_t j = 0; j < product.size(); ++j)
            product[j] *= bandShares[b][j];
        if (++inGroup == kGroup)
        {
            addDb (product, totalDb);
            inGroup = 0;
        }
    }
    if (inGroup > 0)
        addDb (product, totalDb);

    double weighted = 0.0;
    for (std::size_t j = 0; j < static_cast<std::size_t> (kPoints); ++j)
        weighted += weights[j] * totalDb[j];

    autoGainDb = std::clamp (-weighted / weightSum, -kLimitDb, kLimitDb);
    published.store (static_cast<float> (autoGainDb), std::memory_order_relaxed);
    return autoGainDb;
}

} // namespace vorlen
