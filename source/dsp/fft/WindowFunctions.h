#pragma once

#include <vector>

namespace vorlen
{

// The zeroth-order modified Bessel function I0(x) = sum ((x/2)^k / k!)^2, for Kaiser windows.
// This variant stops once a term falls below 1e-14 of the running sum (at most 60 terms).
double besselI0 (double x) noexcept;

// The same series summed over exactly 50 terms, as the resampler design uses it.
double besselI0FiftyTerms (double x) noexcept;

template <typename Sample>
struct Window
{
    std::vector<Sample> weights;
    double gainCorrection = 1.0; // 2 / sum of the weights: restores a sine's amplitude
};

// The periodic Hann window w[i] = 0.5 - 0.5 cos(2 pi i / size), i = 0..size-1. Allocates.
template <typename Sample>
Window<Sample> hannWindow (int size);

extern template Window<double> hannWindow<double> (int);
extern template Window<float> hannWindow<float> (int);

} // namespace vorlen
