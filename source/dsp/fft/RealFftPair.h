#pragma once

#include "dsp/fft/AlignedAllocator.h"
#include "dsp/fft/FftwPlan.h"
#include "dsp/fft/SplitSpectrum.h"

namespace vorlen
{

// The FFTs of two real signals of N samples at once, through one complex transform of N points
// whose real part is the first signal and whose imaginary part the second: each spectrum is
// told apart from the other by the symmetry of a real signal's spectrum, and on the way back
// the two are joined the same way. About three quarters of the cost of two real transforms at
// 1024 points. Spectra hold N/2 + 1 bins, split (FFTW's split-array plans, estimated, so every
// run rounds alike). Signals off a 64-byte boundary go through a copy.
class RealFftPair
{
public:
    // size is a power of two, at least 2. Allocates and takes the planner's lock.
    void prepare (int size);

    int size() const noexcept { return n; }
    int bins() const noexcept { return n / 2 + 1; }

    // N samples of each signal in, each one's N/2 + 1 bins out, unscaled, as RealFft::forward,
    // held as layout says. With halvesSwapped the signals are taken as given with their two
    // halves swapped, and their spectra come out as of the signals in order (the bins times
    // (-1)^k, which rounds nothing), so that a caller can let a new half take the place of the
    // older one instead of moving its samples.
    void forward (const double* a, const double* b, double* spectrumA, double* spectrumB, SpectrumLayout layout,
                  bool halvesSwapped) noexcept;

    // Each signal's N/2 + 1 bins in (read only; the imaginary parts of DC and Nyquist are taken
    // as 0), N samples of each out, scaled by 1/N, as RealFft::inverse.
    void inverse (SplitSpectrum spectrumA, SplitSpectrum spectrumB, double* a, double* b) noexcept;

private:
    int n = 0;
    AlignedVector<double> real, imaginary;   // the complex transform's points
    AlignedVector<double> copyA, copyB;      // signals off the plans' alignment
    FftwPlan<double> forwardPlan, inversePlan;
};

} // namespace vorlen
