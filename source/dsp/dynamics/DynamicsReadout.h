#pragma once

#include "dsp/EqSettings.h"

#include <array>
#include <atomic>

namespace vorlen
{

// What the dynamics of the running path publish per band: the gain offset it applies (which the
// editor draws), the level its detector reads and the threshold in use (which the engine's
// readers and the tests look at), all in dB. Single writer (the audio thread), relaxed stores
// and loads: a reader sees at most one stale value for one frame.
struct DynamicsReadout
{
    std::array<std::atomic<float>, kNumBands> dynOffsetDb {};
    std::array<std::atomic<float>, kNumBands> dynLevelDb {};
    std::array<std::atomic<float>, kNumBands> dynThresholdDb {};
};

} // namespace vorlen
