// Cost of turning one band's settings into biquads (designBand + toDigital) at 48 kHz: the work
// the audio thread repeats for every moving band every 32-sample chunk (every fourth chunk for
// cascades of more than six biquads).
//
// The "coreShare" counter is the fraction of one core that 24 such bands gliding at once take.

#include "dsp/EqSettings.h"
#include "dsp/filters/DigitalConversion.h"
#include "dsp/filters/FilterDesign.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace vorlen;

constexpr double kSampleRate = 48000.0;
constexpr double kChunksPerSecond = kSampleRate / 32.0;

void measure (benchmark::State& state, int shape, int slope, double frequencyHz, double gainDb, double q)
{
    ConversionScratch scratch;
    int sections = 0;
    // The frequency glides a little between iterations, as it does under automation.
    double glide = 0.0;
    for (auto _ : state)
    {
        glide = glide > 0.01 ? 0.0 : glide + 1e-4;
        const AnalogCascade analog = designBand (shape, slope, frequencyHz * (1.0 + glide), gainDb, q, false);
        const BiquadCascade digital = toDigital (analog, kSampleRate, scratch);
        benchmark::DoNotOptimize (digital);
        sections = digital.sectionCount;
    }

    const double redesignsPerSecond = kNumBands * (sections <= 6 ? kChunksPerSecond : kChunksPerSecond / 4.0);
    state.counters["biquads"] = sections;
    state.counters["coreShare"] = benchmark::Counter (1.0 / redesignsPerSecond,
                                                      benchmark::Counter::kIsIterationInvariantRate
                                                          | benchmark::Counter::kInvert);
}

void BM_Bell12 (benchmark::State& state) { measure (state, shapeBell, slope12, 3000.0, 6.0, 1.0); }
void BM_LowShelf96 (benchmark::State& state) { measure (state, shapeLowShelf, slope96, 2000.0, 9.0, 0.7071); }
void BM_LowShelf96Cut (benchmark::State& state) { measure (state, shapeLowShelf, slope96, 2000.0, -9.0, 0.7071); }
void BM_HighCutBrickwall (benchmark::State& state) { measure (state, shapeHighCut, slopeBrickwall, 5000.0, 0.0, 0.7071); }
void BM_LowCutBrickwall (benchmark::State& state) { measure (state, shapeLowCut, slopeBrickwall, 5000.0, 0.0, 0.7071); }

// Every shape and slope, at a frequency where every section is of a fitted class.
void BM_AllShapesAndSlopes (benchmark::State& state)
{
    measure (state, static_cast<int> (state.range (0)), static_cast<int> (state.range (1)), 2000.0, -9.0, 1.0);
}

BENCHMARK (BM_Bell12);
BENCHMARK (BM_LowShelf96);
BENCHMARK (BM_LowShelf96Cut);
BENCHMARK (BM_HighCutBrickwall);
BENCHMARK (BM_LowCutBrickwall);
BENCHMARK (BM_AllShapesAndSlopes)->ArgsProduct ({ benchmark::CreateDenseRange (0, kNumShapes - 1, 1),
                                                  benchmark::CreateDenseRange (0, kNumSlopes - 1, 1) });
} // namespace
