// Throughput of "Natural Phase" beside "Zero Latency" with the same 24 bands on stereo noise at
// 48 kHz, as a realtime factor: seconds of audio processed per second of one core ("realtime"
// counter; its inverse is the share of one core). Half the bands lie above 0.1 of the rate and
// run in the bank at four times the rate. Arguments: the host block, and the mode (0 "Zero
// Latency", 1 "Natural Phase").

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

constexpr double kRate = 48000.0;
constexpr int kLength = static_cast<int> (kRate);

using Bands = std::array<BandSettings, kNumBands>;

// Twelve bands from 40 Hz to 3.6 kHz and twelve from 5.5 kHz to 19 kHz, boosts and cuts in turn.
Bands spreadBands (int shape, int slope)
{
    Bands bands {};
    for (int i = 0; i < kNumBands; ++i)
    {
        BandSettings& b = bands[static_cast<std::size_t> (i)];
        b.used = true;
        b.shape = shape;
        b.slope = slope;
        b.frequency = static_cast<float> (i < 12 ? 40.0 * std::pow (90.0, i / 11.0) : 5500.0 * std::pow (3.45, (i - 12) / 11.0));
        b.gain = i % 2 == 0 ? 6.0f : -4.0f;
        b.q = 0.8f + 0.1f * static_cast<float> (i % 5);
    }
    return bands;
}

// Every band moves with every host block: a 0.5 Hz sweep of a third of an octave either way
// (so the bands keep to their banks), +-6 dB and a factor of 1.4 in Q, each at its own phase.
void glide (Bands& bands, const Bands& base, double seconds)
{
    for (int i = 0; i < kNumBands; ++i)
    {
        const auto b = static_cast<std::size_t> (i);
        const double phase = 2.0 * std::numbers::pi * 0.5 * seconds + 0.26 * i;
        bands[b].frequency = static_cast<float> (static_cast<double> (base[b].frequency) * std::exp2 (std::sin (phase) / 3.0));
        bands[b].gain = static_cast<float> (static_cast<double> (base[b].gain) * std::cos (phase));
        bands[b].q = static_cast<float> (static_cast<double> (base[b].q) * std::exp2 (0.5 * std::sin (1.3 * phase)));
    }
}

void runMode (benchmark::State& state, const Bands& base, bool gliding)
{
    const int hostBlock = static_cast<int> (state.range (0));
    GlobalSettings globals;
    globals.mode = state.range (1) != 0 ? modeNaturalPhase : modeZeroLatency;

    EqEngine engine;
    engine.prepare (kRate, std::max (hostBlock, 64), true);

    std::vector<float> source (static_cast<std::size_t> (kLength));
    std::mt19937 rng (1);
    std::uniform_real_distribution<float> noise (-0.25f, 0.25f);
    for (auto& v : source)
        v = noise (rng);
    std::vector<float> left, right;

    Bands bands = base;
    long blocks = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        left = source;
        right = source;
        state.ResumeTiming();

        for (int start = 0; start + hostBlock <= kLength; start += hostBlock)
        {
            if (gliding)
                glide (bands, base, static_cast<double> (blocks++ * hostBlock) / kRate);
            engine.process (left.data() + start, right.data() + start, nullptr, nullptr, hostBlock, bands.data(), globals);
        }
        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
    }
    state.counters["realtime"] = benchmark::Counter (1.0, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_StaticBells (benchmark::State& state)
{
    runMode (state, spreadBands (shapeBell, slope12), false);
}

void BM_GlidingBells (benchmark::State& state)
{
    runMode (state, spreadBands (shapeBell, slope12), true);
}

// The costliest cascades: 72 dB/oct tilt shelves, six biquads each, redesigned as they glide.
void BM_GlidingTiltShelves72 (benchmark::State& state)
{
    runMode (state, spreadBands (shapeTiltShelf, slope72), true);
}

void blocksAndModes (benchmark::internal::Benchmark* b)
{
    b->ArgNames ({ "block", "natural" })->ArgsProduct ({ { 32, 512 }, { 0, 1 } })->Unit (benchmark::kMillisecond);
}

BENCHMARK (BM_StaticBells)->Apply (blocksAndModes);
BENCHMARK (BM_GlidingBells)->Apply (blocksAndModes);
BENCHMARK (BM_GlidingTiltShelves72)->Apply (blocksAndModes);

} // namespace
} // namespace vorlen
