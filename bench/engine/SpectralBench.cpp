// Spectral bands in "Zero Latency": realtime factor (seconds of audio per second of one core,
// "realtime" counter) of 1, 8 and 24 dynamic bells with "Spectral" on, beside the same bells as
// plain dynamic bands, at 48 and 96 kHz, all placed "Stereo" or alternately "Mid" and "Side".
// The input is pink-ish noise whose level swings by +-12 dB at 4 Hz, so the bins keep moving.
// Host blocks of 512 samples.

#include "dsp/engine/EqEngine.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace vorlen
{
namespace
{

constexpr int kBlock = 512;

std::vector<float> swungNoise (double rate, unsigned seed)
{
    std::mt19937 rng (seed);
    std::normal_distribution<double> white (0.0, 1.0);
    std::vector<float> x (static_cast<std::size_t> (rate));
    double low = 0.0;
    for (std::size_t k = 0; k < x.size(); ++k)
    {
        const double w = white (rng);
        low += (w - low) * 0.05;  // tilts the spectrum down, as program material does
        const double swing = 12.0 * std::sin (2.0 * std::numbers::pi * 4.0 * static_cast<double> (k) / rate);
        x[k] = static_cast<float> (0.05 * (0.3 * w + 3.0 * low) * std::pow (10.0, swing / 20.0));
    }
    return x;
}

// Arguments: bands, rate in kHz, mid/side (1) or stereo (0), spectral (1) or plain dynamic (0).
void BM_SpectralBands (benchmark::State& state)
{
    const int count = static_cast<int> (state.range (0));
    const double rate = 1000.0 * static_cast<double> (state.range (1));
    const bool midSide = state.range (2) != 0;
    const bool spectral = state.range (3) != 0;

    std::array<BandSettings, kNumBands> bands {};
    for (int i = 0; i < count; ++i)
    {
        BandSettings& b = bands[static_cast<std::size_t> (i)];
        b.used = true;
        b.frequency = static_cast<float> (60.0 * std::pow (2.0, i * 0.35));
        b.q = 1.5f;
        b.placement = midSide ? (i % 2 == 0 ? placeMid : placeSide) : placeStereo;
        b.dynamic = true;
        b.spectral = spectral;
        b.threshold = -50.0f;
        b.dynamicRange = -6.0f;
    }

    EqEngine engine;
    engine.prepare (rate, kBlock, true);
    const std::vector<float> sourceLeft = swungNoise (rate, 1), sourceRight = swungNoise (rate, 2);
    std::vector<float> left, right;
    const GlobalSettings globals;
    const int length = static_cast<int> (sourceLeft.size());

    for (auto _ : state)
    {
        state.PauseTiming();
        left = sourceLeft;
        right = sourceRight;
        state.ResumeTiming();
        for (int start = 0; start + kBlock <= length; start += kBlock)
            engine.process (left.data() + start, right.data() + start, nullptr, nullptr, kBlock, bands.data(), globals);
        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
    }
    state.counters["realtime"] = benchmark::Counter (1.0, benchmark::Counter::kIsIterationInvariantRate);
}

void spectralCases (benchmark::internal::Benchmark* b)
{
    b->ArgNames ({ "bands", "kHz", "midSide", "spectral" });
    for (const int rate : { 48, 96 })
        for (const int midSide : { 0, 1 })
            for (const int count : { 1, 8, 24 })
                for (const int spectral : { 0, 1 })
                    b->Args ({ count, rate, midSide, spectral });
    b->Unit (benchmark::kMillisecond);
}

BENCHMARK (BM_SpectralBands)->Apply (spectralCases);

} // namespace
} // namespace vorlen
