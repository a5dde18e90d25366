#pragma once

#include "dsp/filters/BiquadCascade.h"

#include <cstddef>

// The one filter loop of the equaliser: biquads in series, each in transposed direct form II,
//     y = b0 x + s1;  s1 = b1 x - a1 y + s2;  s2 = b2 x - a2 y,
// run with the widest SIMD the CPU has (chosen at run time). Consecutive biquads of a chain run
// in different lanes, biquad i on sample k - i, so several recursions are in flight per sample;
// the two chains of a pair (left and right, or mid and side) share every register. Every result
// is bit for bit what the loop above gives one biquad and one sample at a time.

namespace vorlen
{

// One biquad of a chain: its coefficients and its state (s1, s2), updated in place.
struct BiquadStage
{
    const Biquad* coefficients = nullptr;
    double* state = nullptr;
};

// Stages run in order over signal (n samples, filtered in place).
struct BiquadChain
{
    const BiquadStage* stages = nullptr;
    int count = 0;
    double* signal = nullptr;
};

// Appends the cascade's sections with their states; returns the new count. (Defined here, so
// that the bands' loops that build the chains every chunk inline it.)
inline int appendCascade (BiquadStage* stages, int count, const BiquadCascade& cascade, double (*state)[2]) noexcept
{
    for (int i = 0; i < cascade.sectionCount; ++i)
        stages[count++] = { &cascade.biquads[i], state[i] };
    return count;
}

// Coefficients that move on every `length` samples (0: never): over the m-th run of length
// samples, stage i runs with stages[i].coefficients[m * stride] (stride counted in biquads) while
// its state carries on, as if each run were filtered on its own with its own coefficients.
struct CoefficientSteps
{
    int length = 0;
    std::ptrdiff_t stride = 0;
};

void runBiquadChain (const BiquadChain& chain, int n, CoefficientSteps steps = {}) noexcept;

// Two independent chains over the same n samples; their lengths may differ.
void runBiquadChains (const BiquadChain& a, const BiquadChain& b, int n, CoefficientSteps steps = {}) noexcept;

// The instruction set the kernel runs with on this CPU ("AVX3", "AVX2", "SSE4", ...).
const char* biquadKernelTarget() noexcept;

} // namespace vorlen
