// "Linear Phase" costs. Kernel design: the time of one design at each resolution (argument 0..4)
// at 48 and 96 kHz, with 24 bands, when one band moves (the case of a dragged band: one band
// curve is evaluated again) and when all of them do. Convolution: the realtime factor (seconds
// of audio per second of one core, "realtime" counter) of the partitioned convolver at each
// resolution, on two channels with every band on both, with some on the left only, and with the
// mid/side matrix.

#include "dsp/paths/KernelDesigner.h"
#include "dsp/paths/PartitionedConvolver.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace vorlen
{
namespace
{

// How the bands are placed: all on both channels, some on the left only, or every placement.
enum class Placements
{
    stereo,
    someLeft,
    midSide
};

DesignRequest spreadBands (int lpRes, Placements placements)
{
    DesignRequest request;
    request.lpRes = lpRes;
    request.stereo = true;
    for (int i = 0; i < kNumBands; ++i)
    {
        BandSettings& b = request.bands[static_cast<std::size_t> (i)];
        b.used = true;
        b.shape = i % kNumShapes;
        b.slope = (i * 3) % kNumSlopes;
        b.frequency = static_cast<float> (40.0 * std::pow (2.0, i * 0.35));
        b.gain = i % 2 == 0 ? 6.0f : -4.0f;
        b.q = 0.8f;
        b.placement = placements == Placements::midSide    ? i % kNumPlacements
                    : placements == Placements::someLeft ? (i % 3 == 0 ? placeLeft : placeStereo)
                                                         : placeStereo;
    }
    return request;
}

void kernelDesign (benchmark::State& state, double rate, bool allBandsMove)
{
    const int lpRes = static_cast<int> (state.range (0));
    const int factor = rate <= 50000.0 ? 1 : 2;
    auto designer = std::make_unique<KernelDesigner>();
    designer->prepare (rate, factor);
    KernelSlots slots;
    slots.prepare (KernelDesigner::kernelLength (4, factor) / kPartitionSize);

    DesignRequest request = spreadBands (lpRes, Placements::someLeft);
    designer->design (request, slots[0]);
    int step = 0;
    for (auto _ : state)
    {
        ++step;
        ++request.generation;
        const float wobble = static_cast<float> (step % 50);
        if (allBandsMove)
            for (auto& b : request.bands)
                b.frequency += wobble * 0.01f;
        else
            request.bands[7].frequency = 800.0f + wobble;
        designer->design (request, slots[0]);
        benchmark::DoNotOptimize (slots[0].spectra[0].data());
    }
}

void convolution (benchmark::State& state, Placements placements)
{
    const int lpRes = static_cast<int> (state.range (0));
    constexpr double rate = 48000.0;
    auto designer = std::make_unique<KernelDesigner>();
    designer->prepare (rate, 1);
    auto slots = std::make_unique<KernelSlots>();
    const int partitions = KernelDesigner::kernelLength (4, 1) / kPartitionSize;
    slots->prepare (partitions);
    designer->design (spreadBands (lpRes, placements), (*slots)[0]);
    slots->publish (0);

    PartitionedConvolver convolver;
    convolver.prepare (partitions, true);
    convolver.reset (KernelDesigner::kernelLength (lpRes, 1));

    constexpr int block = 512;
    std::mt19937 random (1u);
    std::uniform_real_distribution<double> uniform (-0.5, 0.5);
    std::vector<double> left (48000), right (48000);
    for (std::size_t i = 0; i < left.size(); ++i)
    {
        left[i] = uniform (random);
        right[i] = uniform (random);
    }
    // Fill the delay lines so that every partition is in use.
    for (int start = 0; start + block <= static_cast<int> (left.size()); start += block)
        convolver.process (left.data() + start, right.data() + start, block, *slots);

    for (auto _ : state)
    {
        for (int start = 0; start + block <= static_cast<int> (left.size()); start += block)
            convolver.process (left.data() + start, right.data() + start, block, *slots);
        benchmark::DoNotOptimize (left.data());
    }
    state.counters["realtime"] = benchmark::Counter (static_cast<double> (state.iterations()) * 48000.0 / rate,
                                                     benchmark::Counter::kIsRate);
}

BENCHMARK_CAPTURE (kernelDesign, oneBandMoves48k, 48000.0, false)->DenseRange (0, 4)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (kernelDesign, allBandsMove48k, 48000.0, true)->DenseRange (0, 4)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (kernelDesign, oneBandMoves96k, 96000.0, false)->DenseRange (0, 4)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (kernelDesign, allBandsMove96k, 96000.0, true)->DenseRange (0, 4)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (convolution, stereo, Placements::stereo)->DenseRange (0, 4)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (convolution, someLeft, Placements::someLeft)->DenseRange (0, 4)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (convolution, midSide, Placements::midSide)->DenseRange (0, 4)->Unit (benchmark::kMillisecond);

} // namespace
} // namespace vorlen
