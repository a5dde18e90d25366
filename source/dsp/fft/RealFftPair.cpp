#include "RealFftPair.h"

#include "dsp/fft/PairedBins.h"

#include <algorithm>
#include <cassert>
#include <cstddef>

namespace vorlen
{

void RealFftPair::prepare (int size)
{
    assert (size >= 2 && (size & (size - 1)) == 0);
    n = size;
    for (auto* buffer : { &real, &imaginary, &copyA, &copyB })
        buffer->assign (static_cast<std::size_t> (n), 0.0);
    forwardPlan = FftwPlan<double>::splitComplex (n, copyA.data(), copyB.data(), real.data(), imaginary.data());
    // The inverse transform is the forward one with real and imaginary parts swapped on both sides.
    inversePlan = FftwPlan<double>::splitComplex (n, imaginary.data(), real.data(), copyB.data(), copyA.data());
}

void RealFftPair::forward (const double* a, const double* b, double* spectrumA, double* spectrumB, SpectrumLayout layout,
                           bool halvesSwapped) noexcept
{
    if (! FftwPlan<double>::aligned (a))
        a = std::copy_n (a, n, copyA.data()) - n;
    if (! FftwPlan<double>::aligned (b))
        b = std::copy_n (b, n, copyB.data()) - n;
    forwardPlan.executeSplit (a, b, real.data(), imaginary.data());
    splitPairedBins (real.data(), imaginary.data(), n, spectrumA, spectrumB, layout, halvesSwapped);
}

void RealFftPair::inverse (SplitSpectrum spectrumA, SplitSpectrum spectrumB, double* a, double* b) noexcept
{
    // Scaled by 1/N on the way in: a power of two, so the scale rounds nothing.
    double* zr = real.data();
    double* zi = imaginary.data();
    joinPairedBins (spectrumA, spectrumB, n, 1.0 / static_cast<double> (n), zr, zi);

    double* outA = FftwPlan<double>::aligned (a) ? a : copyA.data();
    double* outB = FftwPlan<double>::aligned (b) ? b : copyB.data();
    inversePlan.executeSplit (zi, zr, outB, outA);
    if (outA != a)
        std::copy_n (outA, n, a);
    if (outB != b)
        std::copy_n (outB, n, b);
}

} // namespace vorlen
