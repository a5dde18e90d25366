// The same forward plus inverse real transforms as fft_bench, through FFTW (double precision,
// plans measured once), to show what a library FFT would change. Built only where FFTW is
// installed (bench/fft/run-fftw-comparison.sh installs it).

#include <benchmark/benchmark.h>

#include <fftw3.h>

#include <random>

namespace vorlen
{
namespace
{

void fftwForwardAndInverse (benchmark::State& state)
{
    const int n = static_cast<int> (state.range (0));
    double* samples = fftw_alloc_real (static_cast<std::size_t> (n));
    fftw_complex* spectrum = fftw_alloc_complex (static_cast<std::size_t> (n / 2 + 1));
    fftw_plan forward = fftw_plan_dft_r2c_1d (n, samples, spectrum, FFTW_MEASURE);
    fftw_plan inverse = fftw_plan_dft_c2r_1d (n, spectrum, samples, FFTW_MEASURE);

    std::mt19937 random (1u);
    std::uniform_real_distribution<double> uniform (-1.0, 1.0);
    for (int i = 0; i < n; ++i)
        samples[i] = uniform (random);

    const double scale = 1.0 / n;
    for (auto _ : state)
    {
        fftw_execute (forward);
        fftw_execute (inverse);
        for (int i = 0; i < n; ++i)
            samples[i] *= scale;
        benchmark::DoNotOptimize (samples);
    }

    fftw_destroy_plan (forward);
    fftw_destroy_plan (inverse);
    fftw_free (spectrum);
    fftw_free (samples);
}

BENCHMARK (fftwForwardAndInverse)->RangeMultiplier (4)->Range (1024, 262144);

} // namespace
} // namespace vorlen
