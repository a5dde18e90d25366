#include "dsp/fft/RealFft.h"

#include "support/RealtimeGuard.h"

#include <gtest/gtest.h>

#include <complex>
#include <cstddef>
#include <string>

namespace vorlen::test
{
namespace
{

template <typename Sample>
void transformUnderTheGuard (int n)
{
    SCOPED_TRACE (std::string (sizeof (Sample) == 8 ? "double " : "float ") + std::to_string (n));
    RealFft<Sample> fft;
    fft.prepare (n);
    AlignedVector<Sample> samples (static_cast<std::size_t> (n) + 1, Sample (0.25));
    AlignedVector<std::complex<Sample>> spectrum (static_cast<std::size_t> (fft.bins()) + 1);

    RealtimeGuard guard;
    // On aligned buffers, and one value off them (through the copies).
    for (const int offset : { 0, 1 })
    {
        fft.forward (samples.data() + offset, spectrum.data() + offset);
        fft.inverse (spectrum.data() + offset, samples.data() + offset);
    }

    EXPECT_EQ (guard.counts().allocations, 0);
    EXPECT_EQ (guard.counts().locks, 0);
}

// Once prepared, transforms in both directions and precisions neither allocate nor lock, at
// every size the engine and the analyzer use (FFTW picks a different plan for each size).
TEST (FftRealtime, TransformsNeitherAllocateNorLock)
{
    if (! RealtimeGuard::available())
        GTEST_SKIP() << "the allocator belongs to the sanitizer in this build";

    for (int n = 1024; n <= 262144; n *= 2)
        transformUnderTheGuard<double> (n);
    for (int n = 1024; n <= 65536; n *= 2)
        transformUnderTheGuard<float> (n);
}

} // namespace
} // namespace vorlen::test
