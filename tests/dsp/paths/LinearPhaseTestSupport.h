#pragma once

#include "dsp/engine/EngineTestSupport.h"

#include <chrono>
#include <thread>

namespace vorlen::test
{

inline GlobalSettings linearPhase (int lpRes)
{
    GlobalSettings globals;
    globals.mode = modeLinearPhase;
    globals.lpRes = lpRes;
    return globals;
}

// An engine prepared for "Linear Phase" as a host that renders offline runs it: every kernel is
// designed on the calling thread before the block that needs it.
inline void prepareOffline (EqEngine& engine, double rate, bool stereo, int block = 512)
{
    engine.setNonRealtime (true);
    engine.prepare (rate, block, stereo);
}

// Runs blocks of silence in real time until the design thread's first kernel plays, and then
// 1024 samples more, for the engine's fade from the dry signal to it.
inline bool settleRealtime (EqEngine& engine, std::vector<float>& scratchLeft, std::vector<float>* scratchRight,
                            const Bands& bands, const GlobalSettings& globals, int block, int& blocksRun)
{
    using namespace std::chrono_literals;
    int fadeBlocks = (1024 + block - 1) / block;
    for (int attempt = 0; attempt < 4000; ++attempt)
    {
        std::fill (scratchLeft.begin(), scratchLeft.end(), 0.0f);
        if (scratchRight != nullptr)
            std::fill (scratchRight->begin(), scratchRight->end(), 0.0f);
        engine.process (scratchLeft.data(), scratchRight != nullptr ? scratchRight->data() : nullptr, nullptr, nullptr,
                        block, bands.data(), globals);
        ++blocksRun;
        if (engine.hasLinearPhaseKernel() && fadeBlocks-- == 0)
            return true;
        std::this_thread::sleep_for (1ms);
    }
    return false;
}

inline std::vector<float> noise (int length, unsigned seed, float amplitude = 0.5f)
{
    std::vector<float> x (static_cast<std::size_t> (length));
    unsigned state = seed;
    for (auto& v : x)
    {
        state = state * 1664525u + 1013904223u;
        v = amplitude * (static_cast<float> (state >> 8) / 8388608.0f - 1.0f);
    }
    return x;
}

} // namespace vorlen::test
