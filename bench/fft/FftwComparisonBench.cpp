// The same forward plus inverse real transforms as fft_bench, straight through FFTW with plans
// measured once (FFTW_MEASURE) and scaled as the project's inverse is: the reference the
// project's transforms are held to.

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

void fftwfForwardAndInverse (benchmark::State& state)
{
    const int n = static_cast<int> (state.range (0));
    float* samples = fftwf_alloc_real (static_cast<std::size_t> (n));
    fftwf_complex* spectrum = fftwf_alloc_complex (static_cast<std::size_t> (n / 2 + 1));
    fftwf_plan forward = fftwf_plan_dft_r2c_1d (n, samples, spectrum, FFTW_MEASURE);
    fftwf_plan inverse = fftwf_plan_dft_c2r_1d (n, spectrum, samples, FFTW_MEASURE);

    std::mt19937 random (1u);
    std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);
    for (int i = 0; i < n; ++i)
        samples[i] = uniform (random);

    const float scale = 1.0f / static_cast<float> (n);
    for (auto _ : state)
    {
        fftwf_execute (forward);
        fftwf_execute (inverse);
        for (int i = 0; i < n; ++i)
            samples[i] *= scale;
        benchmark::DoNotOptimize (samples);
    }

    fftwf_destroy_plan (forward);
    fftwf_destroy_plan (inverse);
    fftwf_free (spectrum);
    fftwf_free (samples);
}

BENCHMARK (fftwForwardAndInverse)->RangeMultiplier (2)->Range (1024, 262144);
BENCHMARK (fftwfForwardAndInverse)->RangeMultiplier (2)->Range (1024, 262144);

} // namespace
} // namespace vorlen
