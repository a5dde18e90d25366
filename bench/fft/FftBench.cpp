// Time of one real forward plus one inverse transform, per size and precision: the convolver's
// 1024-point pair, the kernel designer's inverse sizes and the analyzer's float sizes.

#include "dsp/fft/RealFft.h"

#include <benchmark/benchmark.h>

#include <complex>
#include <random>
#include <vector>

namespace vorlen
{
namespace
{

template <typename Sample>
void forwardAndInverse (benchmark::State& state)
{
    const int n = static_cast<int> (state.range (0));
    RealFft<Sample> fft;
    fft.prepare (n);

    std::mt19937 random (1u);
    std::uniform_real_distribution<double> uniform (-1.0, 1.0);
    std::vector<Sample> samples (static_cast<std::size_t> (n));
    for (auto& s : samples)
        s = static_cast<Sample> (uniform (random));
    std::vector<std::complex<Sample>> spectrum (static_cast<std::size_t> (fft.bins()));

    for (auto _ : state)
    {
        fft.forward (samples.data(), spectrum.data());
        fft.inverse (spectrum.data(), samples.data());
        benchmark::DoNotOptimize (samples.data());
    }
}

BENCHMARK (forwardAndInverse<double>)->RangeMultiplier (4)->Range (1024, 262144);
BENCHMARK (forwardAndInverse<float>)->Arg (2048)->Arg (8192)->Arg (65536);

} // namespace
} // namespace vorlen
