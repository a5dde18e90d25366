#pragma once

#include "../../support/InstructionSets.h"
#include "dsp/filters/BiquadCascade.h"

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

} // namespace vorlen::test
