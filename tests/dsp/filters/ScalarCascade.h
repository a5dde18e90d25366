#pragma once

#include "dsp/filters/BiquadCascade.h"

#include <hwy/targets.h>

#include <cstdint>
#include <vector>

// The reference the SIMD kernel answers to: the plain loop, one biquad and one sample at a time,
// in transposed direct form II. It is the equaliser's former filter loop, kept for the tests.

namespace vorlen::test
{

inline void runScalarCascade (const BiquadCascade& f, double (*state)[2], double* x, int n)
{
    for (int i = 0; i < f.sectionCount; ++i)
    {
        const Biquad c = f.biquads[i];
        double s1 = state[i][0];
        double s2 = state[i][1];
        for (int k = 0; k < n; ++k)
        {
            const double in = x[k];
            const double y = c.b0 * in + s1;
            s1 = c.b1 * in - c.a1 * y + s2;
            s2 = c.b2 * in - c.a2 * y;
            x[k] = y;
        }
        state[i][0] = s1;
        state[i][1] = s2;
    }
}

// Every instruction set the kernel was built for and this CPU runs (Highway's target bits).
inline std::vector<int64_t> kernelTargets()
{
    std::vector<int64_t> targets;
    for (int64_t left = hwy::SupportedTargets() & HWY_TARGETS; left != 0; left &= left - 1)
        targets.push_back (left & -left);
    return targets;
}

// Forces the kernel onto one instruction set while it lives.
struct ForcedTarget
{
    explicit ForcedTarget (int64_t target) { hwy::SetSupportedTargetsForTest (target); }
    ~ForcedTarget() { hwy::SetSupportedTargetsForTest (0); }
    ForcedTarget (const ForcedTarget&) = delete;
    ForcedTarget& operator= (const ForcedTarget&) = delete;
};

} // namespace vorlen::test
