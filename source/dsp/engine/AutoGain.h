#pragma once

#include "dsp/EqSettings.h"

#include <array>
#include <cstddef>
#include <atomic>

namespace vorlen
{

// The level compensation that keeps the perceived loudness roughly constant while bands boost
// or cut: minus the weighted average of the summed static curve over 20 Hz..20 kHz, limited to
// +-24 dB. Recomputed only for the bands whose record changed since the last call.
//
// The curve is kept in linear terms: each band's share is its squared magnitude at the points
// (the square root of it for a band placed on one side), so that the sum of the bands' dB
// curves is 10 log10 of a product and costs a logarithm per point and group of bands instead
// of one per point and band.
class AutoGain
{
public:
    static constexpr int kPoints = 96;
    static constexpr double kLimitDb = 24.0;

    AutoGain();

    // Forgets the cache; the next update recomputes every band.
    void reset() noexcept;

    // bands carry gains already scaled by the gain scale. Returns the compensation in dB and
    // publishes it for the editor.
    double update (const std::array<BandSettings, kNumBands>& bands, bool gainQ) noexcept;

    float publishedDb() const noexcept { return published.load (std::memory_order_relaxed); }

private:
    static bool counts (const BandSettings& band) noexcept;
    void computeBand (int index, const BandSettings& band, bool gainQ) noexcept;

    std::array<double, kPoints> frequencies {};
    std::array<double, kPoints> weights {};
    double weightSum = 0.0;

    bool valid = false;
    bool cachedGainQ = false;
    std::array<BandSettings, kNumBands> cachedBands {};
    std::array<bool, kNumBands> bandCounts {};
    std::array<std::array<double, kPoints>, kNumBands> bandShares {};

    double autoGainDb = 0.0;
    std::atomic<float> published { 0.0f };
};

} // namespace vorlen
