// Time of one real forward plus one inverse transform, per size and precision, on aligned
// buffers as the engine holds them: every power of two from the convolver's 1024 points to the
// kernel designer's 262144. bench/fft/run-fftw-comparison.sh runs it beside FFTW's own.

#include "dsp/fft/RealFft.h"

#include <benchmark/benchmark.h>

#include <complex>
#include <random>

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
    AlignedVector<Sample> samples (static_cast<std::size_t> (n));
    for (auto& s : samples)
        s = static_cast<Sample> (uniform (random));
    AlignedVector<std::complex<Sample>> spectrum (static_cast<std::size_t> (fft.bins()));

    for (auto _ : state)
    {
        fft.forward (samples.data(), spectrum.data());
        fft.inverse (spectrum.data(), samples.data());
        benchmark::DoNotOptimize (samples.data());
    }
}

BENCHMARK (forwardAndInverse<double>)->RangeMultiplier (2)->Range (1024, 262144);
BENCHMARK (forwardAndInverse<float>)->RangeMultiplier (2)->Range (1024, 262144);

} // namespace
} // namespace vorlen
