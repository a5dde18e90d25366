#pragma once

#include "dsp/EqSettings.h"

#include <array>
#include <atomic>

namespace vorlen
{

// What the dynamics of the running path show the editor, per band: the gain offset it applies,
// the level its detector reads and the threshold in use, all in dB. Single writer (the audio
// thread), relaxed stores and loads: a reader sees at most one stale value for one frame.
struct DynamicsReadout
{
    std::array<std::atomic<float>, kNumBands> dynOffsetDb {};
    std::array<std::atomic<float>, kNumBands> dynLevelDb {};
    std::array<std::atomic<float>, kNumBands> dynThresholdDb {};
};

} // namespace vorlen
