#pragma once

#include <complex>
#include <vector>

namespace vorlen
{

// An in-place radix-2 complex FFT of one power-of-two size, in double or float. Tables are built
// by prepare; a transform allocates nothing.
template <typename Sample>
class ComplexFft
{
public:
    using Complex = std::complex<Sample>;

    // Builds the bit-reversal and twiddle tables for size (a power of two, at least 1).
    // Allocates: call from preparation only.
    void prepare (int size);

    int size() const noexcept { return n; }

    // Transforms n values in place. The forward transform is X[k] = sum x[t] e^(-2 pi j k t / n);
    // the inverse uses the conjugate twiddles and is not scaled.
    void transform (Complex* data, bool inverse) const noexcept;

private:
    template <bool inverse>
    void butterflies (Complex* data) const noexcept;

    int n = 0;
    std::vector<int> bitReverse;
    std::vector<Complex> twiddles;
};

extern template class ComplexFft<double>;
extern template class ComplexFft<float>;

} // namespace vorlen
