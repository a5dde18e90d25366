#pragma once

namespace vorlen
{

// The bins of a spectrum held as two arrays, their real parts and their imaginary parts, bin
// after bin.
struct SplitSpectrum
{
    double* real;
    double* imaginary;
};

} // namespace vorlen
