#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

// Bands that are not dynamic cost no detection in any mode: their detectors are looked at once
// after their settings change, never again while they stay as they are, and publish no level.

namespace vorlen::test
{
namespace
{

// Every shape, slope and placement, none dynamic but for a spectral one (which the spectral
// processor runs, not the band detectors).
Bands staticBands()
{
    Bands bands {};
    for (int i = 0; i < kNumBands; ++i)
        bands[static_cast<std::size_t> (i)] = makeBand (i % kNumShapes, i % kNumSlopes, static_cast<float> (40.0 * std::pow (1.3, i)),
                                                        i % 2 == 0 ? 5.0f : -4.0f, 1.2f, i % kNumPlacements);
    bands[3] = makeBand (shapeBell, slope12, 900.0f, 3.0f, 1.0f).withDynamics (-6.0f, -40.0f).withSpectral();
    bands[5].dynamic = true;   // a notch has no gain to move: not dynamic
    return bands;
}

struct ModeCase
{
    const char* name;
    int mode;
    int block;
};

class StaticBandDetection : public ::testing::TestWithParam<ModeCase>
{
protected:
    void SetUp() override
    {
        engine = std::make_unique<EqEngine>();
        engine->prepare (kRate, 512, true);
        engine->setNonRealtime (true);   // "Linear Phase" designs its kernels in the calls
        globals.mode = GetParam().mode;
    }

    // Runs a quarter of a second and returns how many bands the detectors looked at meanwhile.
    long long looksOver (const Bands& bands)
    {
        const long long before = engine->dynamicsBandsLookedAt();
        auto left = whiteNoise (12000, 1), right = whiteNoise (12000, 2);
        run (*engine, left, &right, bands, globals, GetParam().block);
        return engine->dynamicsBandsLookedAt() - before;
    }

    std::unique_ptr<EqEngine> engine;
    GlobalSettings globals;
};

TEST_P (StaticBandDetection, StaticBandsAreLookedAtOnlyAfterTheyChange)
{
    Bands bands = staticBands();
    looksOver (bands);   // the first look, and in "Zero Latency" and "Natural Phase" the fade-ins
    looksOver (bands);
    EXPECT_EQ (looksOver (bands), 0);
    for (int i = 0; i < kNumBands; ++i)
        EXPECT_TRUE (i == 3 || engine->getDynamicLevelDb (i) == -120.0f)   // 3: the spectral processor's level
            << "band " << i << ": " << engine->getDynamicLevelDb (i);

    // A band that changes is looked at again, and then left alone.
    bands[7].gain = -2.0f;
    EXPECT_GT (looksOver (bands), 0);
    looksOver (bands);
    EXPECT_EQ (looksOver (bands), 0);

    // A dynamic band is looked at in every chunk; the static ones still are not.
    bands[0] = makeBand (shapeBell, slope12, 1000.0f, 0.0f, 1.0f).withDynamics (-6.0f, -40.0f);
    looksOver (bands);
    const long long chunks = 12000 / BandDynamics::kMaxChunk;
    const long long looks = looksOver (bands);
    EXPECT_GE (looks, chunks);
    EXPECT_LE (looks, 2 * chunks);   // "Natural Phase" runs a band's detector oversampled, in shorter chunks
    EXPECT_GT (engine->getDynamicLevelDb (0), -30.0f);
}

INSTANTIATE_TEST_SUITE_P (EveryMode, StaticBandDetection,
                          ::testing::Values (ModeCase { "ZeroLatency", modeZeroLatency, 512 },
                                             ModeCase { "ZeroLatencyOddBlocks", modeZeroLatency, 37 },
                                             ModeCase { "NaturalPhase", modeNaturalPhase, 512 },
                                             ModeCase { "LinearPhase", modeLinearPhase, 512 },
                                             ModeCase { "LinearPhaseOddBlocks", modeLinearPhase, 100 }),
                          [] (const ::testing::TestParamInfo<ModeCase>& modeInfo) { return std::string (modeInfo.param.name); });

} // namespace
} // namespace vorlen::test
