#include "dsp/engine/EqEngine.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

namespace vorlen
{
namespace
{

TEST (EqEngineFrame, MaxBlockIsAtLeast32)
{
    EqEngine engine;
    engine.prepare (48000.0, 16, true);
    EXPECT_EQ (engine.getMaxBlock(), 32);
    engine.prepare (48000.0, 65, true);
    EXPECT_EQ (engine.getMaxBlock(), 65);
}

// A run at latency 0 reads no dry signal back from the delay line, but must still fill it: after
// a switch to "Natural Phase" the output fades in on exactly the input delayed by the new
// latency, which for the first samples lies in the blocks played at latency 0.
TEST (EqEngineFrame, SwitchFromLatencyZeroFadesInOnTheDelayedInput)
{
    constexpr double rate = 48000.0;
    constexpr int block = 128;
    constexpr int length = 40 * block;
    const std::array<BandSettings, kNumBands> bands {};

    for (const bool stereo : { true, false })
    {
        SCOPED_TRACE (stereo ? "stereo" : "mono");
        std::mt19937 rng (7);
        std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
        std::vector<float> inLeft (length), inRight (length);
        for (int k = 0; k < length; ++k)
        {
            inLeft[static_cast<std::size_t> (k)] = noise (rng);
            inRight[static_cast<std::size_t> (k)] = noise (rng);
        }
        std::vector<float> left = inLeft, right = inRight;

        EqEngine engine;
        engine.prepare (rate, block, stereo);
        GlobalSettings globals;
        int fadeInStart = -1;
        for (int start = 0; start < length; start += block)
        {
            globals.mode = start < 10 * block ? modeZeroLatency : modeNaturalPhase;
            const bool wasAtZero = engine.getLatency() == 0;
            engine.process (left.data() + start, stereo ? right.data() + start : nullptr, nullptr, nullptr, block,
                            bands.data(), globals);
            if (wasAtZero && engine.getLatency() > 0)
                fadeInStart = start + block;
        }
        ASSERT_GT (fadeInStart, 0);
        const int latency = engine.getLatency();
        ASSERT_GT (latency, 0);

        // The fade-in holds the dry side for latency + 64 samples: the output is the delayed input
        // times the rising switch fade, computed here as the fade computes it.
        const double step = 1.0 / (0.005 * rate);
        double fade = 0.0;
        for (int k = fadeInStart; k < fadeInStart + latency + 64; ++k)
        {
            fade += step;
            const auto at = static_cast<std::size_t> (k);
            const auto source = static_cast<std::size_t> (k - latency);
            ASSERT_EQ (left[at], static_cast<float> (static_cast<double> (inLeft[source]) * fade)) << k;
            if (stereo)
            {
                ASSERT_EQ (right[at], static_cast<float> (static_cast<double> (inRight[source]) * fade)) << k;
            }
        }
    }
}

} // namespace
} // namespace vorlen
