// The analyzer's two sides: one compute per resolution and rate (the message thread's work per
// analyzer and tick, with 33 ms of new audio), and the audio thread's push per sample.
#include "dsp/analyzer/SpectrumAnalyzer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace vorlen
{
namespace
{

std::vector<float> noise (int n)
{
    std::vector<float> v (static_cast<size_t> (n));
    unsigned state = 12345;
    for (auto& x : v)
    {
        state = state * 1664525u + 1013904223u;
        x = static_cast<float> (state >> 8) / 16777216.0f - 0.5f;
    }
    return v;
}

// Arguments: resolution index, sample rate.
void computeOneFrame (benchmark::State& state)
{
    const int resolution = static_cast<int> (state.range (0));
    const auto rate = static_cast<double> (state.range (1));
    const int tickSamples = static_cast<int> (rate * 0.033);
    SpectrumAnalyzer analyzer;
    analyzer.prepare (rate);
    const auto input = noise (tickSamples);

    for (auto _ : state)
    {
        analyzer.push (input.data(), nullptr, tickSamples);
        benchmark::DoNotOptimize (analyzer.compute (resolution, 2, false));
    }
    state.counters["fft"] = analyzer.fftSize (resolution);
}
BENCHMARK (computeOneFrame)->ArgsProduct ({ { 0, 1, 2, 3 }, { 48000, 96000 } })->Unit (benchmark::kMicrosecond);

void pushStereoBlock (benchmark::State& state)
{
    SpectrumAnalyzer analyzer;
    analyzer.prepare (48000.0);
    const auto left = noise (512), right = noise (512);
    int pushed = 0;
    for (auto _ : state)
    {
        analyzer.push (left.data(), right.data(), 512);
        // Drain now and then so the ring never fills and every push copies.
        if (++pushed % 64 == 0)
            analyzer.compute (0, 2, true);
    }
    state.SetItemsProcessed (state.iterations() * 512);
}
BENCHMARK (pushStereoBlock);

} // namespace
} // namespace vorlen
