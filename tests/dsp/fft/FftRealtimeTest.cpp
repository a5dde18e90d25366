#include "dsp/fft/RealFft.h"

#include "support/RealtimeGuard.h"

#include <gtest/gtest.h>

#include <complex>
#include <vector>

namespace vorlen::test
{
namespace
{

// Once prepared, transforms in both directions and precisions neither allocate nor lock.
TEST (FftRealtime, TransformsNeitherAllocateNorLock)
{
    if (! RealtimeGuard::available())
        GTEST_SKIP() << "the allocator belongs to the sanitizer in this build";

    constexpr int n = 4096;
    RealFft<double> fft;
    RealFft<float> fftFloat;
    fft.prepare (n);
    fftFloat.prepare (n);
    std::vector<double> samples (n, 0.25);
    std::vector<float> samplesFloat (n, 0.25f);
    std::vector<std::complex<double>> spectrum (n / 2 + 1);
    std::vector<std::complex<float>> spectrumFloat (n / 2 + 1);

    RealtimeGuard guard;
    for (int i = 0; i < 4; ++i)
    {
        fft.forward (samples.data(), spectrum.data());
        fft.inverse (spectrum.data(), samples.data());
        fftFloat.forward (samplesFloat.data(), spectrumFloat.data());
        fftFloat.inverse (spectrumFloat.data(), samplesFloat.data());
    }

    EXPECT_EQ (guard.counts().allocations, 0);
    EXPECT_EQ (guard.counts().locks, 0);
}

} // namespace
} // namespace vorlen::test
