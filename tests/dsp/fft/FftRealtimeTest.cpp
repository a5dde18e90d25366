#include "dsp/fft/RealFft.h"
#include "dsp/fft/RealFftPair.h"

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
// every size the engine and the analyzer use (FFTW picks a different plan for each size), and
// the pair of the convolver's size.
TEST (FftRealtime, TransformsNeitherAllocateNorLock)
{
    if (! RealtimeGuard::available())
        GTEST_SKIP() << "the allocator belongs to the sanitizer in this build";

    for (int n = 1024; n <= 262144; n *= 2)
        transformUnderTheGuard<double> (n);
    for (int n = 1024; n <= 65536; n *= 2)
        transformUnderTheGuard<float> (n);

    // The convolver's two channels at once.
    RealFftPair pair;
    pair.prepare (1024);
    AlignedVector<double> signals[2] = { AlignedVector<double> (1025, 0.25), AlignedVector<double> (1025, -0.5) };
    AlignedVector<double> parts[4];
    for (auto& part : parts)
        part.assign (513, 0.0);
    constexpr SpectrumLayout blocks { kSpectrumBlock, 2 * kSpectrumBlock };
    AlignedVector<double> blocked[2] = { AlignedVector<double> (33 * 2 * kSpectrumBlock), AlignedVector<double> (33 * 2 * kSpectrumBlock) };
    RealtimeGuard guard;
    for (const int offset : { 0, 1 })
    {
        pair.forward (signals[0].data() + offset, signals[1].data() + offset, blocked[0].data(), blocked[1].data(), blocks, offset == 1);
        pair.inverse ({ parts[0].data(), parts[1].data() }, { parts[2].data(), parts[3].data() }, signals[0].data() + offset,
                      signals[1].data() + offset);
    }
    EXPECT_EQ (guard.counts().allocations, 0);
    EXPECT_EQ (guard.counts().locks, 0);
}

} // namespace
} // namespace vorlen::test
