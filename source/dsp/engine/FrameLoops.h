#pragma once

namespace vorlen
{

// The engine frame's loops over every sample, compiled for each instruction set the CPU may have
// and picked at run time: plain arithmetic that the compiler vectorises, rounding the same way
// on every instruction set.

// first[k] = second[k] = input[k], for the dry and the wet copy of the input.
void copyToDoubles (const float* input, double* first, double* second, int n) noexcept;

// The output mix while gains and fades are settled: with p = g dry + (g wet - g dry),
// out = p + (dry - p) bypass.
void mixSettled (const double* dry, const double* wet, float* out, int n, double gain, double bypass) noexcept;

// The largest magnitude among x[0..n-1], NaN ignored; 0 when there is none.
float peakMagnitude (const float* x, int n) noexcept;

} // namespace vorlen
