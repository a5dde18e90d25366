#pragma once

#include "dsp/fft/AlignedAllocator.h"
#include "dsp/fft/FftwPlan.h"

#include <complex>

namespace vorlen
{

// An in-place complex FFT of one power-of-two size, in double or float, through FFTW. The plans
// are made by prepare; a transform allocates nothing and takes no lock. One object serves one
// thread at a time (the scratch is its own).
template <typename Sample>
class ComplexFft
{
public:
    using Complex = std::complex<Sample>;

    // Plans both directions for size (a power of two, at least 1). Allocates and takes the
    // planner's lock: call from preparation or a background thread only.
    void prepare (int size);

    int size() const noexcept { return n; }

    // Transforms n values in place. The forward transform is X[k] = sum x[t] e^(-2 pi j k t / n);
    // the inverse uses e^(+2 pi j k t / n) and is not scaled. Data on a 64-byte boundary is
    // transformed where it is, other data through a copy.
    void transform (Complex* data, bool inverse) noexcept;

private:
    int n = 0;
    AlignedVector<Complex> scratch;
    FftwPlan<Sample> forwardPlan, inversePlan;
};

extern template class ComplexFft<double>;
extern template class ComplexFft<float>;

} // namespace vorlen
