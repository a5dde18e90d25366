// Compiled once per instruction set by Highway (foreach_target.h includes this file again for
// each); the build keeps floating-point contraction off here, so that no multiply and add fuse.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "dsp/engine/FrameLoops.cpp"
#include <hwy/foreach_target.h>

#include <hwy/highway.h>

#include "dsp/engine/FrameLoops.h"

#include <cmath>

HWY_BEFORE_NAMESPACE();
namespace vorlen
{
namespace HWY_NAMESPACE
{

void CopyToDoubles (const float* input, double* first, double* second, int n)
{
    for (int k = 0; k < n; ++k)
        first[k] = second[k] = input[k];
}

void MixSettled (const double* dry, const double* wet, float* out, int n, double g, double bypass)
{
    for (int k = 0; k < n; ++k)
    {
        const double d = dry[k];
        const double p = g * d + (g * wet[k] - g * d);
        out[k] = static_cast<float> (p + (d - p) * bypass);
    }
}

float PeakMagnitude (const float* x, int n)
{
    // One running maximum per position in a run of samples: maxima across arrays vectorise, a
    // single running maximum does not.
    constexpr int kRun = 64;
    float peaks[kRun] {};
    int k = 0;
    for (; k + kRun <= n; k += kRun)
        for (int j = 0; j < kRun; ++j)
        {
            const float a = std::abs (x[k + j]);
            peaks[j] = peaks[j] < a ? a : peaks[j];
        }

    float peak = 0.0f;
    for (const float p : peaks)
        peak = peak < p ? p : peak;
    for (; k < n; ++k)
    {
        const float a = std::abs (x[k]);
        peak = peak < a ? a : peak;
    }
    return peak;
}

} // namespace HWY_NAMESPACE
} // namespace vorlen
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace vorlen
{

HWY_EXPORT (CopyToDoubles);
HWY_EXPORT (MixSettled);
HWY_EXPORT (PeakMagnitude);

void copyToDoubles (const float* input, double* first, double* second, int n) noexcept
{
    HWY_DYNAMIC_DISPATCH (CopyToDoubles) (input, first, second, n);
}

void mixSettled (const double* dry, const double* wet, float* out, int n, double gain, double bypass) noexcept
{
    HWY_DYNAMIC_DISPATCH (MixSettled) (dry, wet, out, n, gain, bypass);
}

float peakMagnitude (const float* x, int n) noexcept
{
    return HWY_DYNAMIC_DISPATCH (PeakMagnitude) (x, n);
}

} // namespace vorlen
#endif
