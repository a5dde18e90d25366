// Throughput of the engine on stereo audio at 48 kHz, as a realtime factor: seconds of audio
// processed per second of one core ("realtime" counter); "Zero Latency" unless the name says
// otherwise. The host block is the benchmark argument; blocks up to the engine's maximum go
// through in one call, as the processor hands them over.

#include "dsp/dynamics/BandDynamics.h"
#include "dsp/engine/EqEngine.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <thread>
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
    return BandSettings::make (shape, static_cast<float> (frequency), static_cast<float> (gain), static_cast<float> (q))
        .withSlope (slope);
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

constexpr int kLength = static_cast<int> (kRate) * kSecondsOfAudio;

std::vector<float> whiteNoise()
{
    std::vector<float> source (static_cast<std::size_t> (kLength));
    std::mt19937 rng (1);
    std::uniform_real_distribution<float> noise (-0.25f, 0.25f);
    for (auto& v : source)
        v = noise (rng);
    return source;
}

// Program-like material: pink noise (independent white noises low-passed at octaves from 10 Hz
// to 20 kHz, each weighted by one over the square root of its corner, which sums to a 1/f
// spectrum) at -20 dBFS RMS, its level swung by +-12 dB at 4 Hz so that dynamic bands never
// settle.
std::vector<float> programMaterial (unsigned seed, double modulationPhase)
{
    std::mt19937 rng (seed);
    std::normal_distribution<double> white (0.0, 1.0);
    constexpr int kOctaves = 12;
    double lowPassed[kOctaves] {};
    std::vector<double> pink (static_cast<std::size_t> (kLength));
    double power = 0.0;
    for (auto& v : pink)
    {
        v = 0.0;
        for (int o = 0; o < kOctaves; ++o)
        {
            const double corner = 10.0 * std::ldexp (1.0, o);
            lowPassed[o] += (white (rng) - lowPassed[o]) * (1.0 - std::exp (-2.0 * std::numbers::pi * corner / kRate));
            v += lowPassed[o] / std::sqrt (corner);
        }
        power += v * v;
    }

    const double scale = 0.1 / std::sqrt (power / kLength);
    std::vector<float> out (pink.size());
    for (std::size_t k = 0; k < out.size(); ++k)
    {
        const double swing = 12.0 * std::sin (2.0 * std::numbers::pi * 4.0 * static_cast<double> (k) / kRate + modulationPhase);
        out[k] = static_cast<float> (pink[k] * scale * std::pow (10.0, swing / 20.0));
    }
    return out;
}

struct Material
{
    std::vector<float> left, right;
    std::vector<float> sidechainLeft, sidechainRight;  // empty: no sidechain
};

void runEngine (benchmark::State& state, const Bands& base, const Material& material, bool gliding, bool autoGain,
                GlobalSettings globals = {})
{
    const int hostBlock = static_cast<int> (state.range (0));
    EqEngine engine;
    engine.prepare (kRate, std::max (hostBlock, 64), true);

    std::vector<float> left = material.left, right = material.right;
    const bool sidechain = ! material.sidechainLeft.empty();

    globals.autoGain = autoGain;
    Bands bands = base;

    // Until the design thread's first kernel plays, "Linear Phase" has nothing to convolve.
    for (int start = 0; globals.mode == modeLinearPhase && ! engine.hasLinearPhaseKernel(); start = (start + hostBlock) % (kLength - hostBlock))
    {
        engine.process (left.data() + start, right.data() + start, nullptr, nullptr, hostBlock, bands.data(), globals);
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    long blocks = 0;
    std::array<float, kNumBands> offsets {};
    long offsetMoves = 0;

    for (auto _ : state)
    {
        // Fresh input each pass, so the filters never settle on silence or on denormals.
        state.PauseTiming();
        left = material.left;
        right = material.right;
        state.ResumeTiming();

        for (int start = 0; start + hostBlock <= kLength; start += hostBlock)
        {
            if (gliding)
                automate (bands, base, static_cast<double> (blocks++ * hostBlock) / kRate);
            engine.process (left.data() + start, right.data() + start,
                            sidechain ? material.sidechainLeft.data() + start : nullptr,
                            sidechain ? material.sidechainRight.data() + start : nullptr, hostBlock, bands.data(),
                            globals);

            for (int i = 0; i < kNumBands; ++i)
            {
                const float offset = engine.getDynamicGainDb (i);
                offsetMoves += std::abs (offset - offsets[static_cast<std::size_t> (i)]) > 0.01f ? 1 : 0;
                offsets[static_cast<std::size_t> (i)] = offset;
            }
        }
        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
    }

    state.counters["realtime"] = benchmark::Counter (kSecondsOfAudio, benchmark::Counter::kIsIterationInvariantRate);
    // How often a band's published offset moved by more than the redesign step, per band and
    // second of audio: shows that the dynamic bands really move.
    state.counters["offsetMoves"] = static_cast<double> (offsetMoves) / (static_cast<double> (state.iterations()) * kNumBands * kSecondsOfAudio);
}

void runEngine (benchmark::State& state, const Bands& base, bool gliding, bool autoGain)
{
    static const auto noise = whiteNoise();
    runEngine (state, base, Material { noise, noise, {}, {} }, gliding, autoGain);
}

Bands dynamic (Bands bands)
{
    for (std::size_t i = 0; i < bands.size(); ++i)
    {
        bands[i].dynamic = true;
        bands[i].threshold = -20.0f;
        bands[i].dynamicRange = i % 2 == 0 ? -6.0f : 4.0f;
    }
    return bands;
}

Bands withExternalSidechain (Bands bands)
{
    for (auto& b : bands)
        b.externalSidechain = true;
    return bands;
}

const Material& program (bool sidechain)
{
    static const Material withSidechain { programMaterial (1, 0.0), programMaterial (2, 0.0), programMaterial (3, 1.0),
                                          programMaterial (4, 1.0) };
    static const Material without { withSidechain.left, withSidechain.right, {}, {} };
    return sidechain ? withSidechain : without;
}

// No band at all: what the engine's frame costs around the bands.
void BM_NoBand (benchmark::State& state)
{
    runEngine (state, Bands {}, false, false);
}

void BM_StaticBells (benchmark::State& state)
{
    runEngine (state, staticBells(), false, false);
}

// The static bells on the program material, for comparison with the dynamic ones below.
void BM_StaticBellsProgram (benchmark::State& state)
{
    runEngine (state, staticBells(), program (false), false, false);
}

// The same 24 bells, dynamic (threshold -20 dB, ranges -6 and +4 dB), on program material whose
// level swings by +-12 dB at 4 Hz. Second argument: every band listens to an external stereo
// sidechain of the same kind (1), or to its own input (0).
void BM_DynamicBells (benchmark::State& state)
{
    const bool sidechain = state.range (1) != 0;
    const Bands bands = dynamic (staticBells());
    runEngine (state, sidechain ? withExternalSidechain (bands) : bands, program (sidechain), false, false);
}

// The expensive case: 24 dynamic 72 dB/oct tilt shelves (six biquads each) on the same
// material; every moving offset redesigns its band.
void BM_DynamicTiltShelves72 (benchmark::State& state)
{
    runEngine (state, dynamic (glidingBase (shapeTiltShelf, slope72)), program (false), false, false);
}

// The detectors and gain computers of the 24 dynamic bells alone, chunk by chunk over the
// program material: their share of BM_DynamicBells.
void BM_DynamicsDetectors (benchmark::State& state)
{
    const Bands bands = dynamic (staticBells());
    double logFrequencies[kNumBands], logQs[kNumBands];
    for (std::size_t i = 0; i < bands.size(); ++i)
    {
        logFrequencies[i] = std::log (static_cast<double> (bands[i].frequency));
        logQs[i] = std::log (static_cast<double> (bands[i].q));
    }

    const Material& m = program (false);
    std::vector<double> left (m.left.begin(), m.left.end()), right (m.right.begin(), m.right.end());
    auto dynamics = std::make_unique<BandDynamics>();
    dynamics->prepare (kRate);

    for (auto _ : state)
    {
        for (int start = 0; start < kLength; start += 32)
            dynamics->detect (bands.data(), logFrequencies, logQs, 10.0, 120.0, left.data() + start,
                              right.data() + start, nullptr, nullptr, 32);
        benchmark::DoNotOptimize (dynamics->offsetDb (0));
    }
    state.counters["realtime"] = benchmark::Counter (kSecondsOfAudio, benchmark::Counter::kIsIterationInvariantRate);
}

// The 24 static bells in "Linear Phase" at each resolution (second argument, 0 = "Low"), once
// the first kernel plays: the convolution and what runs around it.
void BM_LinearPhaseBells (benchmark::State& state)
{
    static const auto noise = whiteNoise();
    GlobalSettings globals;
    globals.mode = modeLinearPhase;
    globals.lpRes = static_cast<int> (state.range (1));
    runEngine (state, staticBells(), Material { noise, noise, {}, {} }, false, false, globals);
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

void blocksAndSidechain (benchmark::internal::Benchmark* b)
{
    b->ArgNames ({ "block", "sidechain" })->ArgsProduct ({ { 32, 512 }, { 0, 1 } })->Unit (benchmark::kMillisecond);
}

BENCHMARK (BM_NoBand)->Apply (hostBlocks);
BENCHMARK (BM_StaticBells)->Apply (hostBlocks);
BENCHMARK (BM_StaticBellsProgram)->ArgName ("block")->Arg (32)->Arg (512)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_DynamicBells)->Apply (blocksAndSidechain);
BENCHMARK (BM_DynamicTiltShelves72)->ArgName ("block")->Arg (32)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_DynamicsDetectors)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_LinearPhaseBells)->ArgNames ({ "block", "res" })->ArgsProduct ({ { 512 }, { 0, 1, 2, 3, 4 } })->Unit (benchmark::kMillisecond);
BENCHMARK (BM_StaticMixed48)->Apply (hostBlocks);
BENCHMARK (BM_GlidingTiltShelves72)->Apply (hostBlocksAndAutoGain);
BENCHMARK (BM_GlidingBrickwallCuts)->Apply (hostBlocksAndAutoGain);
BENCHMARK (BM_GlidingFlatTilts)->Apply (hostBlocksAndAutoGain);

} // namespace
} // namespace vorlen
