#include "dsp/filters/BiquadChains.h"

#include <benchmark/benchmark.h>
#include <hwy/targets.h>

#include <cmath>
#include <vector>

// The filter kernel alone on every instruction set this CPU runs: a stereo pair of chains of
// `sections` biquads (a band bank's pass) over blocks of 32 or 512 samples, in the long blocks
// also with coefficients that move on every 32 samples (a bank's held chunks of dynamic bands).
// Rate = samples per second of CPU time, per channel.

namespace vorlen
{
namespace
{

void BM_StereoChains (benchmark::State& state)
{
    const auto target = static_cast<int64_t> (state.range (0));
    const int sections = static_cast<int> (state.range (1));
    const int block = static_cast<int> (state.range (2));
    const bool stepping = state.range (3) != 0;
    constexpr int kRun = 32;
    hwy::SetSupportedTargetsForTest (target);
    state.SetLabel (hwy::TargetName (target));

    // Per run of kRun samples, each section's coefficients (the same values run to run: what is
    // measured is reading them).
    const int runs = stepping ? block / kRun : 1;
    std::vector<Biquad> biquads (static_cast<std::size_t> (sections * runs));
    for (int m = 0; m < runs; ++m)
        for (int i = 0; i < sections; ++i)
        {
            // A gentle resonance per section, stable and far from denormal.
            const double r = 0.95, w = 0.05 + 0.1 * i;
            biquads[static_cast<std::size_t> (m * sections + i)] = { 0.9, -1.7 * std::cos (w), 0.8, -2.0 * r * std::cos (w), r * r };
        }
    std::vector<double> states (static_cast<std::size_t> (4 * sections), 0.0);
    std::vector<BiquadStage> stages[2];
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < sections; ++i)
            stages[c].push_back ({ &biquads[static_cast<std::size_t> (i)], &states[static_cast<std::size_t> (4 * i + 2 * c)] });

    std::vector<double> inLeft (static_cast<std::size_t> (block)), inRight (static_cast<std::size_t> (block));
    for (int k = 0; k < block; ++k)
    {
        inLeft[static_cast<std::size_t> (k)] = std::sin (0.01 * k);
        inRight[static_cast<std::size_t> (k)] = std::cos (0.013 * k);
    }
    auto left = inLeft, right = inRight;
    for (auto _ : state)
    {
        left = inLeft;
        right = inRight;
        runBiquadChains ({ stages[0].data(), sections, left.data() }, { stages[1].data(), sections, right.data() }, block,
                         stepping ? CoefficientSteps { kRun, sections } : CoefficientSteps {});
        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
    }
    state.SetItemsProcessed (state.iterations() * block);
    hwy::SetSupportedTargetsForTest (0);
}

void targetsAndSections (benchmark::internal::Benchmark* b)
{
    for (int64_t left = hwy::SupportedTargets() & HWY_TARGETS; left != 0; left &= left - 1)
        for (const int sections : { 1, 8, 24 })
        {
            b->Args ({ left & -left, sections, 32, 0 });
            b->Args ({ left & -left, sections, 512, 0 });
            b->Args ({ left & -left, sections, 512, 1 });
        }
}

BENCHMARK (BM_StereoChains)->Apply (targetsAndSections);

} // namespace
} // namespace vorlen
