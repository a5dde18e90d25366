// Time of one band fit for 1, 8 and 16 bands: the wait between pressing APPLY (or releasing a
// sketch) and seeing the bands, on the message thread. Goal: under 50 ms for 16 bands.
//
// The target is the sum of 16 mixed bands with a notch, so that every allowed band is placed and
// the refinement runs its full course.

#include "dsp/EqSettings.h"
#include "dsp/filters/FilterDesign.h"
#include "dsp/filters/FilterResponse.h"
#include "dsp/match/BandFit.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
using namespace vorlen;

FitTarget busyTarget()
{
    FitTarget t = makeFitGrid (20.0, 20000.0);
    for (int k = 0; k < 16; ++k)
    {
        const int shape = k == 0 ? shapeLowShelf : k == 15 ? shapeHighShelf : k == 9 ? shapeNotch : shapeBell;
        const double frequency = 30.0 * std::pow (2.0, 0.6 * k);
        const double gain = (k % 2 == 0 ? 1.0 : -1.0) * (2.0 + k % 5);
        const AnalogCascade c = designBand (shape, slope12, frequency, gain, 0.7 + 0.3 * (k % 4), false);
        for (std::size_t i = 0; i < t.frequencies.size(); ++i)
            t.targetsDb[i] += 20.0 * std::log10 (std::max (magnitude (c, t.frequencies[i]), 1e-9));
    }
    return t;
}

void BM_FitBands (benchmark::State& state)
{
    const FitTarget target = busyTarget();
    const int maxBands = static_cast<int> (state.range (0));
    int found = 0;
    for (auto _ : state)
    {
        const FittedBands fit = fitBands (target, maxBands, 0.1);
        benchmark::DoNotOptimize (fit);
        found = fit.count;
    }
    state.counters["bands"] = found;
}

BENCHMARK (BM_FitBands)->Arg (1)->Arg (8)->Arg (16)->Unit (benchmark::kMillisecond);
} // namespace
