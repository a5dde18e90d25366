#include "dsp/dynamics/BandDynamics.h"

#include <algorithm>
#include <cmath>

namespace vorlen
{

namespace
{

// A dynamic band's detector and the one or two channels it hears in this chunk.
struct Listener
{
    DynamicsDetector* detector;
    const double* a;
    const double* b;  // null: one channel
};

// A source (input or sidechain) in the forms the placements ask for; mid and side are made
// only when some band asks for them.
struct Source
{
    Source (const double* l, const double* r) noexcept : left (l), right (r) {}

    const double* left;
    const double* right;  // null: one channel
    double mid[BandDynamics::kMaxChunk];  // filled only when asked for
    double side[BandDynamics::kMaxChunk];
    bool midSideMade = false;

    void makeMidSide (int n) noexcept
    {
        if (midSideMade)
            return;
        for (int k = 0; k < n; ++k)
        {
            mid[k] = (left[k] + right[k]) * 0.5;
            side[k] = (left[k] - right[k]) * 0.5;
        }
        midSideMade = true;
    }

    Listener listener (DynamicsDetector& d, int placement, int n) noexcept
    {
        if (right == nullptr)
            return { &d, left, nullptr };
        switch (placement)
        {
            case placeLeft: return { &d, left, nullptr };
            case placeRight: return { &d, right, nullptr };
            case placeMid: makeMidSide (n); return { &d, mid, nullptr };
            case placeSide: makeMidSide (n); return { &d, side, nullptr };
            default: return { &d, left, right };
        }
    }
};

constexpr std::array<int, kNumBands> everyBand = [] {
    std::array<int, kNumBands> all {};
    for (int i = 0; i < kNumBands; ++i)
        all[static_cast<std::size_t> (i)] = i;
    return all;
}();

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
    detect (everyBand, bands, logFrequencies, logQs, attackMs, releaseMs, inputLeft, inputRight, sidechainLeft,
            sidechainRight, n);
}

void BandDynamics::detect (std::span<const int> listed, const BandSettings* bands, const double* logFrequencies,
                           const double* logQs, double attackMs, double releaseMs, const double* inputLeft,
                           const double* inputRight, const double* sidechainLeft, const double* sidechainRight,
                           int n) noexcept
{
    const double attack = std::exp (-1.0 / (std::max (attackMs, 0.05) * 0.001 * sampleRate));
    const double release = std::exp (-1.0 / (std::max (releaseMs, 1.0) * 0.001 * sampleRate));
    const auto at = [] (const double* p, int offset) { return p != nullptr ? p + offset : nullptr; };

    for (int start = 0; start < n; start += kMaxChunk)
        detectChunk (listed, bands, logFrequencies, logQs, attack, release, inputLeft + start, at (inputRight, start),
                     at (sidechainLeft, start), at (sidechainRight, start), std::min (kMaxChunk, n - start));
}

void BandDynamics::detectChunk (std::span<const int> listed, const BandSettings* bands, const double* logFrequencies, const double* logQs,
                                double attack, double release, const double* inputLeft, const double* inputRight,
                                const double* sidechainLeft, const double* sidechainRight, int n) noexcept
{
    Source input (inputLeft, inputRight);
    Source sidechain (sidechainLeft, sidechainRight);
    Listener one[kNumBands], two[kNumBands];
    int ones = 0, twos = 0;

    for (const int index : listed)
    {
        const auto i = static_cast<std::size_t> (index);
        DynamicsDetector& d = detectors[i];
        const BandSettings& b = bands[i];
        if (! DynamicsDetector::isDynamic (b))
        {
            d.offsetDb = 0.0;
            continue;
        }

        d.updateFilter (b.shape, logFrequencies[i], logQs[i], sampleRate, conversionScratch);
        const bool external = b.externalSidechain && sidechainLeft != nullptr;
        const Listener l = (external ? sidechain : input).listener (d, b.placement, n);
        if (l.b == nullptr)
            one[ones++] = l;
        else
            two[twos++] = l;
    }

    // Sample by sample across the bands, so that the bands' recursions run side by side.
    const double attackStep = 1.0 - attack, releaseStep = 1.0 - release;
    for (int k = 0; k < n; ++k)
    {
        for (int j = 0; j < ones; ++j)
        {
            DynamicsDetector& d = *one[j].detector;
            const double y = d.filter (0, one[j].a[k]);
            d.follow (y * y, attackStep, releaseStep);
        }
        for (int j = 0; j < twos; ++j)
        {
            DynamicsDetector& d = *two[j].detector;
            const double y0 = d.filter (0, two[j].a[k]);
            const double y1 = d.filter (1, two[j].b[k]);
            d.follow (std::max (y0 * y0, y1 * y1), attackStep, releaseStep);
        }
    }

    for (const int index : listed)
    {
        const auto i = static_cast<std::size_t> (index);
        DynamicsDetector& d = detectors[i];
        const BandSettings& b = bands[i];
        if (DynamicsDetector::isDynamic (b))
        {
            d.measure (n, sampleRate);
            d.computeOffset (b);
        }

        if (publication == nullptr || (publishMask != nullptr && ! (*publishMask)[i]))
            continue;
        // Spectral bands show the offsets of the spectral processor instead.
        if (DynamicsDetector::isDynamic (b) || ! needsSpectral (b))
            publication->dynOffsetDb[i].store (static_cast<float> (d.offsetDb), std::memory_order_relaxed);
        if (DynamicsDetector::isDynamic (b))
        {
            publication->dynLevelDb[i].store (static_cast<float> (d.levelDb), std::memory_order_relaxed);
            publication->dynThresholdDb[i].store (static_cast<float> (d.thresholdDb (b)), std::memory_order_relaxed);
        }
    }
}

} // namespace vorlen
