#pragma once

#include "dsp/EqSettings.h"

namespace vorlen
{

// The zone filters and envelopes of a chunk's dynamic bands, one band per SIMD lane: each lane
// runs its band's zone biquad (transposed direct form II) over one or two channels and follows
// the larger power with the shared attack and release, exactly as the band's detector does
// sample by sample. Filled by the caller, run, and read back.
struct DetectorLanes
{
    static constexpr int kMaxLanes = kNumBands;  // a multiple of every vector width
    static constexpr int kMaxChunk = 32;

    int count = 0;  // lanes in use; the kernel also runs the rest, which hold zeros

    // Per lane: the zone biquad, its states per channel, the envelope, and whether the second
    // channel is heard (1) or not (0; its states are then left as they are).
    alignas (64) double b0[kMaxLanes] {};
    alignas (64) double b1[kMaxLanes] {};
    alignas (64) double b2[kMaxLanes] {};
    alignas (64) double a1[kMaxLanes] {};
    alignas (64) double a2[kMaxLanes] {};
    alignas (64) double s1[2][kMaxLanes] {};
    alignas (64) double s2[2][kMaxLanes] {};
    alignas (64) double envelope[kMaxLanes] {};
    alignas (64) double twoChannels[kMaxLanes] {};

    // The chunk's samples, sample by sample across the lanes: input[channel][k][lane]. A lane that
    // hears one channel never uses its second.
    alignas (64) double input[2][kMaxChunk][kMaxLanes] {};

    // Instead of input, when every lane hears the same channels: the first channel's and the
    // second's n samples (the second null when no lane hears two).
    const double* shared[2] {};
};

// Runs the first n samples of every lane; compiled for each instruction set and picked at run
// time, with the same rounding on every one.
void runDetectorLanes (DetectorLanes& lanes, int n, double attackStep, double releaseStep) noexcept;

} // namespace vorlen
