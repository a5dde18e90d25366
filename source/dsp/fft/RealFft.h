#pragma once

#include "dsp/fft/ComplexFft.h"

#include <complex>
#include <vector>

namespace vorlen
{

// The FFT of N real samples through a complex FFT of N/2 points, in double or float. Spectra hold
// N/2 + 1 bins from DC to Nyquist. Tables and scratch are built by prepare; a transform allocates
// nothing. One object serves one thread at a time (the scratch is its own).
template <typename Sample>
class RealFft
{
public:
    using Complex = std::complex<Sample>;

    // size is a power of two, at least 2. Allocates: call from preparation only.
    void prepare (int size);

    int size() const noexcept { return n; }
    int bins() const noexcept { return n / 2 + 1; }

    // N samples in, N/2 + 1 bins out, unscaled: X[k] = sum x[t] e^(-2 pi j k t / N).
    void forward (const Sample* input, Complex* spectrum) noexcept;

    // N/2 + 1 bins of a real signal's spectrum in, N samples out, scaled by 1/N so that
    // inverse (forward (x)) = x.
    void inverse (const Complex* spectrum, Sample* output) noexcept;

private:
    int n = 0;
    ComplexFft<Sample> half;
    std::vector<Complex> scratch;
    std::vector<Complex> splitTwiddles;
};

extern template class RealFft<double>;
extern template class RealFft<float>;

} // namespace vorlen
