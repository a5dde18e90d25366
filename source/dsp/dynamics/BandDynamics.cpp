#include "dsp/dynamics/BandDynamics.h"

#include <algorithm>
#include <cmath>

namespace vorlen
{

namespace
{

// The one or two channels a dynamic band hears in this chunk.
struct Listener
{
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

    Listener listener (int placement, int n) noexcept
    {
        if (right == nullptr)
            return { left, nullptr };
        switch (placement)
        {
            case placeLeft: return { left, nullptr };
            case placeRight: return { right, nullptr };
            case placeMid: makeMidSide (n); return { mid, nullptr };
            case placeSide: makeMidSide (n); return { side, nullptr };
            default: return { left, right };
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
    averageStepChunk = 0;
    ballisticsFor = { -1.0, -1.0 };
    looks = 0;
    reset();
}

void BandDynamics::reset() noexcept
{
    for (auto& d : detectors)
        d.reset();
    quiet.fill (false);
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
    // Settings arrive between calls only, so a band passed by here is passed by in every chunk.
    int looked[kNumBands];
    std::size_t count = 0;
    for (const int index : listed)
    {
        const auto i = static_cast<std::size_t> (index);
        if (! quiet[i] || quietPublished[i] != publishes (i) || ! (quietSettings[i] == bands[i]))
            looked[count++] = index;
    }
    if (count == 0)
        return;

    // The time constants rarely change between calls: exp only when they do.
    if (attackMs != ballisticsFor[0] || releaseMs != ballisticsFor[1])
    {
        ballisticsFor = { attackMs, releaseMs };
        attackCoefficient = std::exp (-1.0 / (std::max (attackMs, 0.05) * 0.001 * sampleRate));
        releaseCoefficient = std::exp (-1.0 / (std::max (releaseMs, 1.0) * 0.001 * sampleRate));
    }
    const auto at = [] (const double* p, int offset) { return p != nullptr ? p + offset : nullptr; };

    for (int start = 0; start < n; start += kMaxChunk)
        detectChunk (std::span<const int> (looked, count), bands, logFrequencies, logQs, attackCoefficient, releaseCoefficient, inputLeft + start, at (inputRight, start),
                     at (sidechainLeft, start), at (sidechainRight, start), std::min (kMaxChunk, n - start));
}

void BandDynamics::detectChunk (std::span<const int> listed, const BandSettings* bands, const double* logFrequencies, const double* logQs,
                                double attack, double release, const double* inputLeft, const double* inputRight,
                                const double* sidechainLeft, const double* sidechainRight, int n) noexcept
{
    Source input (inputLeft, inputRight);
    Source sidechain (sidechainLeft, sidechainRight);
    DynamicsDetector* heard[kNumBands];
    int heardBand[kNumBands];
    const double* heardFirst[kNumBands];
    const double* heardSecond[kNumBands];
    int count = 0;
    looks += static_cast<long long> (listed.size());

    for (const int index : listed)
    {
        const auto i = static_cast<std::size_t> (index);
        DynamicsDetector& d = detectors[i];
        const BandSettings& b = bands[i];
        quiet[i] = ! DynamicsDetector::isDynamic (b);
        if (quiet[i])
        {
            d.offsetDb = 0.0;
            quietPublished[i] = publishes (i);
            quietSettings[i] = b;
            // Spectral bands show the offsets of the spectral processor instead.
            if (quietPublished[i] && ! needsSpectral (b))
                publication->dynOffsetDb[i].store (0.0f, std::memory_order_relaxed);
            continue;
        }

        d.updateFilter (b.shape, logFrequencies[i], logQs[i], sampleRate, conversionScratch);
        const bool external = b.externalSidechain && sidechainLeft != nullptr;
        const Listener l = (external ? sidechain : input).listener (b.placement, n);

        // The band takes the next lane: its zone biquad, states, envelope and channels.
        const int j = count;
        heardBand[count] = index;
        heard[count++] = &d;
        const Biquad& c = d.detectorFilter;
        lanes.b0[j] = c.b0;
        lanes.b1[j] = c.b1;
        lanes.b2[j] = c.b2;
        lanes.a1[j] = c.a1;
        lanes.a2[j] = c.a2;
        for (int channel = 0; channel < 2; ++channel)
        {
            lanes.s1[channel][j] = d.detectorState[channel][0];
            lanes.s2[channel][j] = d.detectorState[channel][1];
        }
        lanes.envelope[j] = d.envelope;
        lanes.twoChannels[j] = l.b != nullptr ? 1.0 : 0.0;
        heardFirst[j] = l.a;
        heardSecond[j] = l.b;
    }

    // Lanes that all hear the same channels read them where they are; others get copies of
    // theirs, sample by sample across the lanes (a lane that hears one channel ignores its second).
    const double* first = count > 0 ? heardFirst[0] : nullptr;
    const double* second = nullptr;
    bool shared = true;
    for (int j = 0; j < count && shared; ++j)
    {
        second = second != nullptr ? second : heardSecond[j];
        shared = heardFirst[j] == first && (heardSecond[j] == nullptr || heardSecond[j] == second);
    }
    lanes.shared[0] = shared ? first : nullptr;
    lanes.shared[1] = shared ? second : nullptr;
    for (int j = 0; j < count && ! shared; ++j)
    {
        for (int k = 0; k < n; ++k)
            lanes.input[0][k][j] = heardFirst[j][k];
        if (heardSecond[j] != nullptr)
            for (int k = 0; k < n; ++k)
                lanes.input[1][k][j] = heardSecond[j][k];
    }

    // Sample by sample, the bands side by side in the lanes of a vector.
    lanes.count = count;
    runDetectorLanes (lanes, n, 1.0 - attack, 1.0 - release);

    // The chunks of a call are as long as the last one's but for its last.
    if (n != averageStepChunk)
    {
        averageStepChunk = n;
        averageStep = DynamicsDetector::averageStepFor (n, sampleRate);
    }
    double levels[kNumBands];
    for (int j = 0; j < count; ++j)
    {
        DynamicsDetector& d = *heard[j];
        for (int channel = 0; channel < 2; ++channel)
        {
            d.detectorState[channel][0] = lanes.s1[channel][j];
            d.detectorState[channel][1] = lanes.s2[channel][j];
        }
        d.envelope = lanes.envelope[j];
        levels[j] = d.settledPower();
    }
    // The logarithms in a row, free of the bands' other steps.
    for (int j = 0; j < count; ++j)
        levels[j] = DynamicsDetector::levelOf (levels[j]);
    for (int j = 0; j < count; ++j)
    {
        DynamicsDetector& d = *heard[j];
        const auto i = static_cast<std::size_t> (heardBand[j]);
        const BandSettings& b = bands[i];
        d.measure (levels[j], averageStep);
        d.computeOffset (b);
        if (publishes (i))
        {
            publication->dynOffsetDb[i].store (static_cast<float> (d.offsetDb), std::memory_order_relaxed);
            publication->dynLevelDb[i].store (static_cast<float> (d.levelDb), std::memory_order_relaxed);
            publication->dynThresholdDb[i].store (static_cast<float> (d.thresholdDb (b)), std::memory_order_relaxed);
        }
    }
}

} // namespace vorlen
