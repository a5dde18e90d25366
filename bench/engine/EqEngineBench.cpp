// Throughput of the engine in "Zero Latency" on stereo audio at 48 kHz, as a realtime factor:
// seconds of audio processed per second of one core ("realtime" counter). The host block is
// the benchmark argument; blocks up to the engine's maximum go through in one call, as the
// processor hands them over.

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
constexpr int kSecondsOfAudio = 1;

using Bands = std::array<BandSettings, kNumBands>;

BandSettings band (int shape, int slope, double frequency, double gain, double q)
{
    BandSettings b;
    b.used = true;
    b.shape = shape;
    b.slope = slope;
    b.frequency = static_cast<float> (frequency);
    b.gain = static_cast<float> (gain);
    b.q = static_cast<float> (q);
    return b;
}

// Band i spread over 40 Hz..13 kHz, alternating boosts and cuts.
double spreadFrequency (int i)
{
    return 40.0 * std::pow (2.0, i * 0.35);
}

Bands staticBells()
{
    Bands bands {};
    for (int i = 0; i < kNumBands; ++i)
        bands[static_cast<std::size_t> (i)] = band (shapeBell, slope12, spreadFrequency (i), i % 2 == 0 ? 6.0 : -4.0, 1.0 + 0.2 * i);
    return bands;
}

Bands staticMixed48()
{
    Bands bands {};
    for (int i = 0; i < kNumBands; ++i)
        bands[static_cast<std::size_t> (i)] = band (i % kNumShapes, slope48, spreadFrequency (i), i % 2 == 0 ? 6.0 : -4.0, 0.8);
    return bands;
}

// The shapes whose redesign costs the most per chunk while they move.
Bands glidingBase (int shape, int slope)
{
    Bands bands {};
    for (int i = 0; i < kNumBands; ++i)
        bands[static_cast<std::size_t> (i)] = band (shape, slope, spreadFrequency (i), 6.0, 0.8);
    return bands;
}

// Every band's frequency, gain and Q move with every host block: a 0.5 Hz sweep of one
// octave either way, +-6 dB and a factor of two in Q, each band at its own phase.
void automate (Bands& bands, const Bands& base, double seconds)
{
    for (int i = 0; i < kNumBands; ++i)
    {
        const auto b = static_cast<std::size_t> (i);
        const double phase = 2.0 * std::numbers::pi * 0.5 * seconds + 0.26 * i;
        bands[b].frequency = static_cast<float> (static_cast<double> (base[b].frequency) * std::exp2 (std::sin (phase)));
        bands[b].gain = static_cast<float> (static_cast<double> (base[b].gain) * std::cos (phase));
        bands[b].q = static_cast<float> (static_cast<double> (base[b].q) * std::exp2 (std::sin (1.3 * phase)));
    }
}

void runEngine (benchmark::State& state, const Bands& base, bool gliding, bool autoGain)
{
    const int hostBlock = static_cast<int> (state.range (0));
    EqEngine engine;
    engine.prepare (kRate, std::max (hostBlock, 64), true);

    const int length = static_cast<int> (kRate) * kSecondsOfAudio;
    std::vector<float> source (static_cast<std::size_t> (length));
    std::mt19937 rng (1);
    std::uniform_real_distribution<float> noise (-0.25f, 0.25f);
    for (auto& v : source)
        v = noise (rng);
    std::vector<float> left = source, right = source;

    GlobalSettings globals;
    globals.autoGain = autoGain;
    Bands bands = base;
    long blocks = 0;

    for (auto _ : state)
    {
        // Fresh input each pass, so the filters never settle on silence or on denormals.
        state.PauseTiming();
        left = source;
        right = source;
        state.ResumeTiming();

        for (int start = 0; start + hostBlock <= length; start += hostBlock)
        {
            if (gliding)
                automate (bands, base, static_cast<double> (blocks++ * hostBlock) / kRate);
            engine.process (left.data() + start, right.data() + start, nullptr, nullptr, hostBlock, bands.data(),
                            globals);
        }
        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
    }

    state.counters["realtime"] = benchmark::Counter (kSecondsOfAudio, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_StaticBells (benchmark::State& state)
{
    runEngine (state, staticBells(), false, false);
}

void BM_StaticMixed48 (benchmark::State& state)
{
    runEngine (state, staticMixed48(), false, false);
}

// Second argument: "Auto Gain" on (1) or off (0). While it is on, every moving band's curve
// is evaluated at 96 frequencies on every host block.
void BM_GlidingTiltShelves72 (benchmark::State& state)
{
    runEngine (state, glidingBase (shapeTiltShelf, slope72), true, state.range (1) != 0);
}

void BM_GlidingBrickwallCuts (benchmark::State& state)
{
    runEngine (state, glidingBase (shapeHighCut, slopeBrickwall), true, state.range (1) != 0);
}

void BM_GlidingFlatTilts (benchmark::State& state)
{
    runEngine (state, glidingBase (shapeFlatTilt, slope12), true, state.range (1) != 0);
}

void hostBlocks (benchmark::internal::Benchmark* b)
{
    b->ArgName ("block")->Arg (32)->Arg (512)->Arg (4096)->Unit (benchmark::kMillisecond);
}

void hostBlocksAndAutoGain (benchmark::internal::Benchmark* b)
{
    b->ArgNames ({ "block", "autoGain" })->ArgsProduct ({ { 32, 512, 4096 }, { 0, 1 } })->Unit (benchmark::kMillisecond);
}

BENCHMARK (BM_StaticBells)->Apply (hostBlocks);
BENCHMARK (BM_StaticMixed48)->Apply (hostBlocks);
BENCHMARK (BM_GlidingTiltShelves72)->Apply (hostBlocksAndAutoGain);
BENCHMARK (BM_GlidingBrickwallCuts)->Apply (hostBlocksAndAutoGain);
BENCHMARK (BM_GlidingFlatTilts)->Apply (hostBlocksAndAutoGain);

} // namespace
} // namespace vorlen
