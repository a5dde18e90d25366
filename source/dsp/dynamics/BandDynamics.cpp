#include "dsp/dynamics/BandDynamics.h"

#include <algorithm>
#include <cmath>

namespace vorlen
{

namespace
{

// One detected channel: the zone signal's power per sample.
template <typename Read>
void followOne (DynamicsDetector& d, int n, double attack, double release, Read read) noexcept
{
    for (int k = 0; k < n; ++k)
    {
        const double a = d.filter (0, read (k));
        d.follow (a * a, attack, release);
    }
}

// Two detected channels: the louder of the two per sample.
void followBoth (DynamicsDetector& d, const double* left, const double* right, int n, double attack,
                 double release) noexcept
{
    for (int k = 0; k < n; ++k)
    {
        const double a = d.filter (0, left[k]);
        const double b = d.filter (1, right[k]);
        d.follow (std::max (a * a, b * b), attack, release);
    }
}

void listen (DynamicsDetector& d, int placement, const double* left, const double* right, int n, double attack,
             double release) noexcept
{
    if (right == nullptr)
        followOne (d, n, attack, release, [left] (int k) { return left[k]; });
    else if (placement == placeLeft)
        followOne (d, n, attack, release, [left] (int k) { return left[k]; });
    else if (placement == placeRight)
        followOne (d, n, attack, release, [right] (int k) { return right[k]; });
    else if (placement == placeMid)
        followOne (d, n, attack, release, [left, right] (int k) { return (left[k] + right[k]) * 0.5; });
    else if (placement == placeSide)
        followOne (d, n, attack, release, [left, right] (int k) { return (left[k] - right[k]) * 0.5; });
    else
        followBoth (d, left, right, n, attack, release);
}

} // namespace

void BandDynamics::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    reset();
}

void BandDynamics::reset() noexcept
{
    for (auto& d : detectors)
        d.reset();
}

void BandDynamics::detect (const BandSettings* bands, const double* logFrequencies, const double* logQs,
                           double attackMs, double releaseMs, const double* inputLeft, const double* inputRight,
                           const double* sidechainLeft, const double* sidechainRight, int n) noexcept
{
    if (n <= 0)
        return;

    const double attack = std::exp (-1.0 / (std::max (attackMs, 0.05) * 0.001 * sampleRate));
    const double release = std::exp (-1.0 / (std::max (releaseMs, 1.0) * 0.001 * sampleRate));

    for (std::size_t i = 0; i < detectors.size(); ++i)
    {
        DynamicsDetector& d = detectors[i];
        const BandSettings& b = bands[i];

        if (! DynamicsDetector::isDynamic (b))
        {
            d.offsetDb = 0.0;
            // Spectral bands show the offsets of the spectral processor instead.
            if (publication != nullptr && ! needsSpectral (b))
                publication->dynOffsetDb[i].store (0.0f, std::memory_order_relaxed);
            continue;
        }

        d.updateFilter (b.shape, logFrequencies[i], logQs[i], sampleRate, conversionScratch);

        const bool external = b.externalSidechain && sidechainLeft != nullptr;
        listen (d, b.placement, external ? sidechainLeft : inputLeft, external ? sidechainRight : inputRight, n, attack,
                release);

        d.measure (n, sampleRate);
        d.computeOffset (b);

        if (publication != nullptr)
        {
            publication->dynOffsetDb[i].store (static_cast<float> (d.offsetDb), std::memory_order_relaxed);
            publication->dynLevelDb[i].store (static_cast<float> (d.levelDb), std::memory_order_relaxed);
            publication->dynThresholdDb[i].store (static_cast<float> (d.thresholdDb (b)), std::memory_order_relaxed);
        }
    }
}

} // namespace vorlen
