#include "dsp/paths/LinearPhaseTestSupport.h"

#include <gtest/gtest.h>

#include <complex>
#include <numbers>
#include <string>

// Spectral bands through the engine, in every processing mode: the frame's latency is added to
// the mode's and reported, idle spectral bands and the reserve pass the signal through delayed by
// exactly the reported latency, toggling "Spectral" goes through a configuration change, and the
// bins of the zone are turned down whatever path ran before.

namespace vorlen::test
{
namespace
{

constexpr int kModes[] = { modeZeroLatency, modeNaturalPhase, modeLinearPhase };

std::string modeName (int mode)
{
    return mode == modeZeroLatency ? "Zero Latency" : (mode == modeNaturalPhase ? "Natural Phase" : "Linear Phase");
}

BandSettings spectralBand (int shape, float frequency, float q, float range, float threshold)
{
    BandSettings b = makeBand (shape, slope12, frequency, 0.0f, q);
    b.dynamic = true;
    b.spectral = true;
    b.dynamicRange = range;
    b.threshold = threshold;
    return b;
}

// A sine's complex amplitude over [from, to) by a single DFT bin, with its phase at from.
std::complex<double> phasor (const std::vector<float>& x, double frequency, double rate, int from, int to)
{
    std::complex<double> acc;
    for (int k = from; k < to; ++k)
        acc += static_cast<double> (x[static_cast<std::size_t> (k)])
             * std::polar (1.0, -2.0 * std::numbers::pi * frequency * (k - from) / rate);
    return acc * (2.0 / (to - from));
}

// An engine that renders offline, so that a "Linear Phase" kernel plays from the first block.
std::unique_ptr<EqEngine> offlineEngine (double rate, bool stereo = true)
{
    auto engine = std::make_unique<EqEngine>();
    prepareOffline (*engine, rate, stereo);
    return engine;
}

TEST (SpectralEngine, FrameLatencyIsAddedToEveryModeAtEveryRate)
{
    struct Case
    {
        double rate;
        int frame;
    };
    for (const Case& c : { Case { 44100.0, 2048 }, Case { 48000.0, 2048 }, Case { 96000.0, 4096 }, Case { 192000.0, 8192 } })
    {
        EqEngine engine;
        engine.prepare (c.rate, 512, true);
        for (const int mode : kModes)
            for (int lpRes = 0; lpRes < 5; ++lpRes)
                EXPECT_EQ (engine.latencyFor (mode, lpRes, true), engine.latencyFor (mode, lpRes, false) + c.frame)
                    << c.rate << " Hz, " << modeName (mode) << ", resolution " << lpRes;
        EXPECT_EQ (engine.latencyFor (modeZeroLatency, 2, true), c.frame);
    }
    EXPECT_EQ (EqEngine::configurationLatency (modeNaturalPhase, 2, true, 48000.0), 64 + 2048);
    EXPECT_EQ (EqEngine::configurationLatency (modeLinearPhase, 2, true, 48000.0), 4608 + 2048);
    EXPECT_EQ (EqEngine::configurationLatency (modeLinearPhase, 0, true, 96000.0), 2560 + 4096);
}

// With the latency reserved and no spectral band, or with spectral bands that stay below their
// thresholds, the output is the input delayed by the reported latency: within 0.01 dB and in phase
// at every test frequency.
struct PassCase
{
    int mode;
    bool idleBands;  // false: reserve only
};

class SpectralPassThrough : public ::testing::TestWithParam<PassCase>
{
};

TEST_P (SpectralPassThrough, OutputIsTheInputDelayedByTheReportedLatency)
{
    const PassCase c = GetParam();
    constexpr double rate = 48000.0;
    const auto engine = offlineEngine (rate);
    GlobalSettings globals;
    globals.mode = c.mode;
    globals.specReserve = ! c.idleBands;

    Bands bands {};
    if (c.idleBands)
    {
        const int shapes[] = { shapeBell, shapeLowShelf, shapeHighShelf, shapeTiltShelf, shapeFlatTilt };
        for (int i = 0; i < 8; ++i)
            bands[static_cast<std::size_t> (i)] =
                spectralBand (shapes[i % 5], static_cast<float> (100.0 * (i + 1) * (i + 1)), 1.0f, -12.0f, 0.0f);
    }

    const double frequencies[] = { 150.0, 1000.0, 4700.0, 11000.0 };
    const int length = 48000;
    std::vector<float> in (static_cast<std::size_t> (length), 0.0f);
    for (const double f : frequencies)
    {
        const std::vector<float> s = sine (length, f, rate, 0.2);
        for (std::size_t k = 0; k < in.size(); ++k)
            in[k] += s[k];
    }
    std::vector<float> left = in, right = in;
    run (*engine, left, &right, bands, globals, 512);

    const int latency = engine->getLatency();
    EXPECT_EQ (latency, engine->latencyFor (c.mode, globals.lpRes, false) + 2048);
    const int from = 24000, to = length - latency;
    for (const double f : frequencies)
    {
        const auto x = phasor (in, f, rate, from, to);
        for (const auto* out : { &left, &right })
        {
            const auto y = phasor (*out, f, rate, from + latency, to + latency);
            EXPECT_NEAR (20.0 * std::log10 (std::abs (y) / std::abs (x)), 0.0, 0.01) << f << " Hz";
            EXPECT_NEAR (std::arg (y / x), 0.0, 0.01) << f << " Hz";
        }
    }
}

INSTANTIATE_TEST_SUITE_P (
    Modes, SpectralPassThrough,
    ::testing::Values (PassCase { modeZeroLatency, false }, PassCase { modeZeroLatency, true },
                       PassCase { modeNaturalPhase, false }, PassCase { modeNaturalPhase, true },
                       PassCase { modeLinearPhase, false }, PassCase { modeLinearPhase, true }),
    [] (const ::testing::TestParamInfo<PassCase>& param) {
        const int mode = param.param.mode;
        return std::string (mode == modeZeroLatency ? "ZeroLatency" : (mode == modeNaturalPhase ? "NaturalPhase" : "LinearPhase"))
             + (param.param.idleBands ? "IdleBands" : "Reserve");
    });

// Turning "Spectral" on and off during playback switches the configuration, and the latency with
// it, unless the reserve keeps the frame's latency all along.
TEST (SpectralEngine, TogglingSpectralChangesTheLatencyUnlessReserved)
{
    for (const int mode : kModes)
        for (const bool reserve : { false, true })
        {
            const auto engine = offlineEngine (48000.0);
            GlobalSettings globals;
            globals.mode = mode;
            globals.specReserve = reserve;
            const int without = engine->latencyFor (mode, globals.lpRes, false);
            const int with = without + 2048;

            BandSettings band = spectralBand (shapeBell, 3000.0f, 2.0f, -6.0f, -30.0f);
            std::vector<float> left = sine (48000 / 4, 440.0, 48000.0), right = left;
            for (const bool spectral : { false, true, false })
            {
                band.spectral = spectral;
                std::vector<float> l = left, r = right;
                run (*engine, l, &r, oneBand (band), globals, 256);
                EXPECT_EQ (engine->getLatency(), spectral || reserve ? with : without)
                    << modeName (mode) << (reserve ? ", reserved" : "") << (spectral ? ", spectral" : "");
                EXPECT_EQ (engine->latencyFor (mode, globals.lpRes, spectral || reserve), engine->getLatency());
            }
        }
}

// A spectral "Bell" at 3 kHz, Q 4, range -6 dB, threshold -30 dB in every mode: a steady 3 kHz sine
// 10 dB over the threshold loses 5 dB at its bin (and 2 dB at its neighbours, whose window side
// lines read 6 dB less, so the sine comes back with (2 g + g') / 3 of its amplitude); a 300 Hz sine
// outside the zone is untouched.
TEST (SpectralEngine, TurnsDownTheZoneInEveryMode)
{
    constexpr double rate = 48000.0;
    const double expected = 20.0 * std::log10 ((2.0 * std::pow (10.0, -5.0 / 20.0) + std::pow (10.0, -2.0 / 20.0)) / 3.0);
    for (const int mode : kModes)
    {
        const auto engine = offlineEngine (rate);
        GlobalSettings globals;
        globals.mode = mode;
        const Bands bands = oneBand (spectralBand (shapeBell, 3000.0f, 4.0f, -6.0f, -30.0f));

        const int length = 2 * 48000;
        std::vector<float> in = sine (length, 3000.0, rate, 0.1), low = sine (length, 300.0, rate, 0.3);
        for (std::size_t k = 0; k < in.size(); ++k)
            in[k] += low[k];
        std::vector<float> left = in, right = in;
        run (*engine, left, &right, bands, globals, 512);

        const int latency = engine->getLatency();
        const int from = length / 2, to = length - latency;
        for (const auto* out : { &left, &right })
        {
            const double gain3k = std::abs (phasor (*out, 3000.0, rate, from + latency, to + latency))
                                / std::abs (phasor (in, 3000.0, rate, from, to));
            const double gain300 = std::abs (phasor (*out, 300.0, rate, from + latency, to + latency))
                                 / std::abs (phasor (in, 300.0, rate, from, to));
            EXPECT_NEAR (20.0 * std::log10 (gain3k), expected, 0.05) << modeName (mode);
            EXPECT_NEAR (20.0 * std::log10 (gain300), 0.0, 0.01) << modeName (mode);
        }
        // Zone-weighted means over the bell's bins, most of which hear nothing.
        EXPECT_LT (engine->getDynamicLevelDb (0), -40.0f);
        EXPECT_LT (engine->getDynamicGainDb (0), -0.1f);
        EXPECT_GT (engine->getDynamicGainDb (0), -2.0f);
        EXPECT_FLOAT_EQ (engine->getDynamicThresholdDb (0), -30.0f);
    }
}

// A spectral band keeps its static curve in the band path and takes no time-domain offset: with
// its zone below threshold it sounds exactly like the same band without dynamics.
TEST (SpectralEngine, SpectralBandKeepsItsStaticCurve)
{
    constexpr double rate = 48000.0;
    BandSettings band = spectralBand (shapeBell, 1000.0f, 1.0f, -12.0f, -80.0f);
    band.gain = 6.0f;
    BandSettings plain = band;
    plain.dynamic = false;

    const std::vector<float> in = sine (48000, 1000.0, rate, 0.25);
    std::vector<float> spectralOut = in, plainOut = in;
    GlobalSettings reserved;
    reserved.specReserve = true;
    {
        const auto engine = offlineEngine (rate, false);
        band.dynamicRange = 0.0f;  // the bins may not move: only the static curve remains
        run (*engine, spectralOut, nullptr, oneBand (band), reserved, 512);
    }
    {
        const auto engine = offlineEngine (rate, false);
        run (*engine, plainOut, nullptr, oneBand (plain), reserved, 512);
    }
    for (std::size_t k = 0; k < in.size(); ++k)
        ASSERT_NEAR (spectralOut[k], plainOut[k], 1e-5) << k;
    EXPECT_GT (maxAbs (plainOut, 24000), 0.45);
}

} // namespace
} // namespace vorlen::test
