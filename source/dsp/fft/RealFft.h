#pragma once

#include "dsp/fft/AlignedAllocator.h"
#include "dsp/fft/FftwPlan.h"

#include <complex>

namespace vorlen
{

// The FFT of N real samples, in double or float, through FFTW. Spectra hold N/2 + 1 bins from DC
// to Nyquist. The plans are made by prepare; a transform allocates nothing and takes no lock.
// Buffers on a 64-byte boundary (AlignedVector) are transformed where they are, others through
// a copy. One object serves one thread at a time (the scratch is its own).
template <typename Sample>
class RealFft
{
public:
    using Complex = std::complex<Sample>;

    // size is a power of two, at least 2. Allocates and takes the planner's lock: call from
    // preparation or a background thread only.
    void prepare (int size);

    int size() const noexcept { return n; }
    int bins() const noexcept { return n / 2 + 1; }

    // N samples in, N/2 + 1 bins out, unscaled: X[k] = sum x[t] e^(-2 pi j k t / N).
    void forward (const Sample* input, Complex* spectrum) noexcept;

    // N/2 + 1 bins of a real signal's spectrum in (the imaginary parts of DC and Nyquist are
    // taken as 0), N samples out, scaled by 1/N so that inverse (forward (x)) = x.
    void inverse (const Complex* spectrum, Sample* output) noexcept;

    // The same from the bins' real and imaginary parts held apart, as the same transform rounds.
    void inverse (const Sample* real, const Sample* imaginary, Sample* output) noexcept;

private:
    void inverseScaled (Sample* output) noexcept;

    int n = 0;
    AlignedVector<Sample> samples;
    AlignedVector<Complex> spectrumScratch; // the inverse's input, which FFTW overwrites
    FftwPlan<Sample> forwardPlan, inversePlan;
};

extern template class RealFft<double>;
extern template class RealFft<float>;

} // namespace vorlen
