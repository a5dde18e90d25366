#include "EngineTestSupport.h"

#include "support/RealtimeGuard.h"

#include <gtest/gtest.h>

// Everything the engine does per block, with every setting moving, dynamic and spectral bands
// following a level that moves on their input or on a sidechain that comes and goes, and not one
// allocation or lock on the thread that calls process.

namespace vorlen::test
{
namespace
{

TEST (EqEngineRealtime, ProcessNeitherAllocatesNorLocks)
{
    if (! RealtimeGuard::available())
        GTEST_SKIP() << "the allocator belongs to the sanitizer in this build";

    constexpr double rate = 48000.0;
    constexpr int block = 256;
    EqEngine engine;
    engine.prepare (rate, block, true);

    const std::vector<float> tone = sine (block, 330.0, rate);
    std::vector<float> left = tone, right = tone, sidechain = sine (block, 1200.0, rate);
    Bands bands {};
    GlobalSettings globals;

    RealtimeGuard guard;
    for (int b = 0; b < 400; ++b)
    {
        for (int i = 0; i < kNumBands; ++i)
        {
            BandSettings& band = bands[static_cast<std::size_t> (i)];
            band.used = (b + i) % 7 != 0;
            band.shape = (b / 20 + i) % kNumShapes;
            band.slope = (b / 30 + i) % kNumSlopes;
            band.placement = (b / 25 + i) % kNumPlacements;
            band.frequency = static_cast<float> (50.0 * (i + 1) * (1.0 + 0.002 * (b % 100)));
            band.gain = static_cast<float> ((b % 13) - 6);
            band.q = static_cast<float> (0.5 + 0.1 * (b % 20));
            band.dynamic = i % 4 != 3;
            band.dynamicRange = i % 2 == 0 ? -9.0f : 6.0f;
            band.threshold = -40.0f;
            band.autoThreshold = (b / 45 + i) % 3 == 0;
            band.externalSidechain = i % 3 == 0;
            band.spectral = (b / 55 + i) % 4 == 1;
        }
        globals.attackMs = 1.0 + (b % 30);
        globals.releaseMs = 20.0 + 5.0 * (b % 40);
        globals.mode = (b / 100) % 3;
        globals.lpRes = (b / 45) % 5;
        globals.character = (b / 50) % 3;
        globals.autoGain = (b / 40) % 2 == 0;
        globals.gainQ = (b / 60) % 2 == 0;
        globals.bypass = (b / 90) % 2 == 1;
        globals.phaseInvert = (b / 70) % 2 == 1;
        globals.pan = ((b % 50) - 25) / 25.0;
        globals.soloBand = (b / 35) % 3 == 0 ? (b / 35) % kNumBands : -1;
        globals.specReserve = (b / 80) % 2 == 1;

        // The input swings over 40 dB, so that the dynamic bands never settle.
        const float level = std::pow (10.0f, -static_cast<float> (b % 9) / 4.0f);
        for (std::size_t k = 0; k < tone.size(); ++k)
            left[k] = right[k] = level * tone[k];

        const bool mono = (b / 150) % 2 == 1;
        const int sidechainChannels = (b / 15) % 3;
        engine.process (left.data(), mono ? nullptr : right.data(), sidechainChannels > 0 ? sidechain.data() : nullptr,
                        sidechainChannels > 1 ? sidechain.data() : nullptr, block, bands.data(), globals);
    }

    EXPECT_EQ (guard.counts().allocations, 0);
    EXPECT_EQ (guard.counts().locks, 0);
}

// "Natural Phase" at every oversampling factor: bands glide across the bank thresholds and
// migrate, dynamic bands in both banks listen to the input or a sidechain, blocks of every
// size and channel count, and the mode switches in and out.
TEST (EqEngineRealtime, NaturalPhaseNeitherAllocatesNorLocks)
{
    if (! RealtimeGuard::available())
        GTEST_SKIP() << "the allocator belongs to the sanitizer in this build";

    for (double rate : { 44100.0, 96000.0, 192000.0 })
    {
        constexpr int block = 512;
        EqEngine engine;
        engine.prepare (rate, block, true);

        std::vector<float> left (block), right (block), sidechain = sine (block, 9000.0, rate);
        Bands bands {};
        GlobalSettings globals;

        RealtimeGuard guard;
        for (int b = 0; b < 200; ++b)
        {
            for (int i = 0; i < kNumBands; ++i)
            {
                BandSettings& band = bands[static_cast<std::size_t> (i)];
                band.used = true;
                band.shape = (i + b / 50) % kNumShapes;
                band.placement = (i + b / 40) % kNumPlacements;
                // Half the bands swing between 0.05 and 0.15 of the rate, across both thresholds.
                const double swing = 0.1 + 0.05 * std::sin (0.2 * b + i);
                band.frequency = static_cast<float> (i % 2 == 0 ? swing * rate : 40.0 * (i + 1));
                band.gain = static_cast<float> ((i % 7) - 3);
                band.dynamic = i % 3 != 2;
                band.threshold = -40.0f;
                band.externalSidechain = i % 4 == 0;
            }
            globals.mode = (b / 60) % 3 == 2 ? modeZeroLatency : modeNaturalPhase;

            const float level = std::pow (10.0f, -static_cast<float> (b % 9) / 4.0f);
            for (int k = 0; k < block; ++k)
                left[static_cast<std::size_t> (k)] = right[static_cast<std::size_t> (k)]
                    = level * static_cast<float> (std::sin (0.37 * (b * block + k)));

            const int n = b % 5 == 0 ? 17 : block;
            const bool mono = (b / 30) % 2 == 1;
            engine.process (left.data(), mono ? nullptr : right.data(), b % 3 != 0 ? sidechain.data() : nullptr,
                            b % 3 == 2 ? sidechain.data() : nullptr, n, bands.data(), globals);
        }

        EXPECT_EQ (guard.counts().allocations, 0) << rate;
        EXPECT_EQ (guard.counts().locks, 0) << rate;
    }
}

// While the host renders offline the audio thread designs the "Linear Phase" kernels itself, at
// every resolution, from tables and buffers that prepare allocated.
TEST (EqEngineRealtime, OfflineLinearPhaseDesignNeitherAllocatesNorLocks)
{
    if (! RealtimeGuard::available())
        GTEST_SKIP() << "the allocator belongs to the sanitizer in this build";

    constexpr double rate = 96000.0;
    constexpr int block = 512;
    EqEngine engine;
    engine.setNonRealtime (true);
    engine.prepare (rate, block, true);

    std::vector<float> left = sine (block, 330.0, rate), right = left;
    Bands bands {};
    GlobalSettings globals;
    globals.mode = modeLinearPhase;

    RealtimeGuard guard;
    for (int b = 0; b < 60; ++b)
    {
        for (int i = 0; i < 6; ++i)
        {
            BandSettings& band = bands[static_cast<std::size_t> (i)];
            band.used = true;
            band.shape = (b + i) % kNumShapes;
            band.slope = (b / 3 + i) % kNumSlopes;
            band.placement = (b / 5 + i) % kNumPlacements;
            band.frequency = static_cast<float> (100.0 * (i + 1) + b);
        }
        globals.lpRes = (b / 12) % 5;
        engine.process (left.data(), right.data(), nullptr, nullptr, block, bands.data(), globals);
    }

    EXPECT_GT (engine.linearPhaseKernelsTaken(), 5);
    EXPECT_EQ (guard.counts().allocations, 0);
    EXPECT_EQ (guard.counts().locks, 0);
}

} // namespace
} // namespace vorlen::test
