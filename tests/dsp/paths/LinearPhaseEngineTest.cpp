#include "LinearPhaseTestSupport.h"

#include "dsp/filters/FilterDesign.h"
#include "dsp/filters/FilterResponse.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>

// "Linear Phase" through the engine: latencies, kernels, magnitudes and phase, routes, kernel
// swaps, configuration changes, and offline against real-time operation.

namespace vorlen::test
{
namespace
{

TEST (LinearPhaseEngine, LatencyIsHalfTheKernelPlusOneBlockAtEveryResolutionAndRate)
{
    struct Case
    {
        double rate;
        int latencies[5];
    };
    for (const Case& c : { Case { 44100.0, { 1536, 2560, 4608, 8704, 16896 } },
                           Case { 48000.0, { 1536, 2560, 4608, 8704, 16896 } },
                           Case { 96000.0, { 2560, 4608, 8704, 16896, 33280 } },
                           Case { 192000.0, { 4608, 8704, 16896, 33280, 66048 } } })
    {
        EqEngine engine;
        engine.prepare (c.rate, 512, true);
        for (int r = 0; r < 5; ++r)
        {
            EXPECT_EQ (engine.latencyFor (modeLinearPhase, r, false), c.latencies[r]) << c.rate << " " << r;
            EXPECT_EQ (EqEngine::configurationLatency (modeLinearPhase, r, false, c.rate), c.latencies[r]);
        }
    }
}

// The impulse response of one band at a rate and resolution, offline so that the kernel is
// there from the first block.
std::vector<float> impulseResponse (const Bands& bands, double rate, int lpRes, int length, int& latency)
{
    EqEngine engine;
    prepareOffline (engine, rate, false);
    std::vector<float> x = impulse (length);
    run (engine, x, nullptr, bands, linearPhase (lpRes), 512);
    latency = engine.getLatency();
    return x;
}

TEST (LinearPhaseEngine, ImpulseComesOutAsAKernelSymmetricAboutTheLatency)
{
    const Bands bands = oneBand (makeBand (shapeBell, slope12, 800.0f, 9.0f, 2.0f));
    for (double rate : { 48000.0, 96000.0 })
    {
        int latency = 0;
        const std::vector<float> y = impulseResponse (bands, rate, 2, 40000, latency);
        EXPECT_EQ (latency, rate == 48000.0 ? 4608 : 8704);

        const int half = (latency - 512);
        std::size_t peak = 0;
        for (std::size_t k = 0; k < y.size(); ++k)
            if (std::abs (y[k]) > std::abs (y[peak]))
                peak = k;
        EXPECT_EQ (peak, static_cast<std::size_t> (latency)) << rate;

        double asymmetry = 0.0;
        for (int k = 1; k < half; ++k)
            asymmetry = std::max (asymmetry, std::abs (static_cast<double> (y[static_cast<std::size_t> (latency + k)])
                                                       - static_cast<double> (y[static_cast<std::size_t> (latency - k)])));
        EXPECT_LT (asymmetry, 1e-6) << rate;
        EXPECT_EQ (maxAbs (y, 0, static_cast<std::size_t> (latency - half)), 0.0) << rate;
        EXPECT_LT (maxAbs (y, static_cast<std::size_t> (latency + half)), 1e-12) << rate;
    }
}

TEST (LinearPhaseEngine, FlatBandsReturnTheInputDelayedByExactlyTheLatency)
{
    Bands bands = oneBand (makeBand (shapeBell, slope12, 1000.0f, 0.0f, 1.0f));
    bands[1] = makeBand (shapeHighShelf, slope12, 3000.0f, 6.0f, 1.0f);
    bands[1].enabled = false;

    for (int lpRes = 0; lpRes < 5; ++lpRes)
    {
        EqEngine engine;
        prepareOffline (engine, kRate, true);
        const std::vector<float> inL = noise (60000, 1u), inR = noise (60000, 2u);
        std::vector<float> l = inL, r = inR;
        run (engine, l, &r, bands, linearPhase (lpRes), 480);

        const auto latency = static_cast<std::size_t> (engine.getLatency());
        EXPECT_EQ (latency, static_cast<std::size_t> (engine.latencyFor (modeLinearPhase, lpRes, false)));
        double error = 0.0;
        for (std::size_t k = 0; k < l.size(); ++k)
        {
            const float wantL = k >= latency ? inL[k - latency] : 0.0f;
            const float wantR = k >= latency ? inR[k - latency] : 0.0f;
            error = std::max ({ error, std::abs (static_cast<double> (l[k] - wantL)), std::abs (static_cast<double> (r[k] - wantR)) });
        }
        EXPECT_LT (error, 1e-5) << "resolution " << lpRes;
    }
}

struct ShapeCase
{
    const char* name;
    BandSettings band;
};

void PrintTo (const ShapeCase& c, std::ostream* os)
{
    *os << c.name;
}

class LinearPhaseBand : public ::testing::TestWithParam<ShapeCase>
{
};

// Magnitude of the measured response against the prototype's, with the ideal brickwall term,
// and a group delay equal to the latency across the passband.
TEST_P (LinearPhaseBand, MagnitudeOfThePrototypeAndLinearPhase)
{
    const BandSettings band = GetParam().band;
    int latency = 0;
    const std::vector<float> y = impulseResponse (oneBand (band), kRate, 3, 40000, latency);
    const AnalogCascade prototype = designBand (band.shape, band.slope, band.frequency, band.gain,
                                                effectiveQ (band.q, band.gain, band.shape, false), true);

    const auto response = [&y] (double f) {
        std::complex<double> sum;
        for (std::size_t k = 0; k < y.size(); ++k)
            if (y[k] != 0.0f)
                sum += static_cast<double> (y[k]) * std::polar (1.0, -2.0 * std::numbers::pi * f * static_cast<double> (k) / kRate);
        return sum;
    };

    for (int i = 0; i < 40; ++i)
    {
        const double f = 40.0 * std::pow (500.0, i / 39.0);
        const double analogDb = 20.0 * std::log10 (std::max (magnitude (prototype, f), 1e-9));
        const std::complex<double> h = response (f);
        const double measuredDb = 20.0 * std::log10 (std::max (std::abs (h), 1e-9));

        // Near a brickwall edge the kernel's finite length shows; the stop band is far down.
        const double edge = std::abs (std::log2 (f / static_cast<double> (band.frequency)));
        if (band.slope == slopeBrickwall && edge < 0.15)
            continue;
        if (analogDb < -40.0)
        {
            EXPECT_LT (measuredDb, -40.0) << f << " Hz";
            continue;
        }
        EXPECT_NEAR (measuredDb, analogDb, 0.2) << f << " Hz";

        // Group delay from the phase change over 1 Hz: the latency, to within a sample.
        const std::complex<double> next = response (f + 1.0);
        const double groupDelay = -std::arg (next / h) / (2.0 * std::numbers::pi * 1.0 / kRate);
        EXPECT_NEAR (groupDelay, latency, 1.0) << f << " Hz";
    }
}

INSTANTIATE_TEST_SUITE_P (
    Shapes, LinearPhaseBand,
    ::testing::Values (ShapeCase { "Bell", makeBand (shapeBell, slope12, 1000.0f, 9.0f, 1.5f) },
                       ShapeCase { "BellCut", makeBand (shapeBell, slope12, 6000.0f, -12.0f, 4.0f) },
                       ShapeCase { "LowShelf", makeBand (shapeLowShelf, slope24, 300.0f, 6.0f, 0.7f) },
                       ShapeCase { "LowCut", makeBand (shapeLowCut, slope24, 200.0f, 0.0f, 0.7071f) },
                       ShapeCase { "HighCutBrickwall", makeBand (shapeHighCut, slopeBrickwall, 5000.0f, 0.0f, 1.0f) },
                       ShapeCase { "LowCutBrickwall", makeBand (shapeLowCut, slopeBrickwall, 400.0f, 0.0f, 1.0f) },
                       ShapeCase { "TiltShelf", makeBand (shapeTiltShelf, slope12, 1000.0f, 10.0f, 0.7f) }),
    [] (const ::testing::TestParamInfo<ShapeCase>& param) { return std::string (param.param.name); });

// A stereo pair's response at frequency f, from left to (left, right) outputs.
TEST (LinearPhaseEngine, MidAndSideBandsBuildTheCrossRoutesAndSideDoesNothingOnMono)
{
    const BandSettings mid = makeBand (shapeBell, slope12, 1000.0f, 9.0f, 1.0f, placeMid);
    const BandSettings side = makeBand (shapeBell, slope12, 1000.0f, -9.0f, 1.0f, placeSide);
    const double g = std::pow (10.0, 9.0 / 20.0);

    for (const BandSettings& band : { mid, side })
    {
        EqEngine engine;
        prepareOffline (engine, kRate, true);
        std::vector<float> l = impulse (20000), r (20000, 0.0f);
        run (engine, l, &r, oneBand (band), linearPhase (2), 512);

        // Left alone is half mid, half side: out L = (mid + side) / 2, out R = (mid - side) / 2.
        const double m = band.placement == placeMid ? g : 1.0;
        const double s = band.placement == placeSide ? 1.0 / g : 1.0;
        EXPECT_NEAR (spectrumDb (l, 1000.0, kRate), 20.0 * std::log10 ((m + s) / 2.0), 0.1) << band.placement;
        EXPECT_NEAR (spectrumDb (r, 1000.0, kRate), 20.0 * std::log10 (std::abs (m - s) / 2.0), 0.1) << band.placement;
        EXPECT_LT (spectrumDb (r, 30.0, kRate), -60.0) << band.placement;
    }

    // On one channel "Side" is skipped and "Mid" acts like "Stereo".
    int latency = 0;
    const std::vector<float> sideMono = impulseResponse (oneBand (side), kRate, 2, 12000, latency);
    EXPECT_NEAR (sideMono[static_cast<std::size_t> (latency)], 1.0f, 1e-6f);
    EXPECT_LT (maxAbs (sideMono, 0, static_cast<std::size_t> (latency)), 1e-6);
    EXPECT_LT (maxAbs (sideMono, static_cast<std::size_t> (latency + 1)), 1e-6);

    BandSettings stereoBand = mid;
    stereoBand.placement = placeStereo;
    const std::vector<float> midMono = impulseResponse (oneBand (mid), kRate, 2, 12000, latency);
    EXPECT_EQ (midMono, impulseResponse (oneBand (stereoBand), kRate, 2, 12000, latency));
}

TEST (LinearPhaseEngine, OfflineRenderingGivesTheRealtimeOutputOnceKernelsHaveSettled)
{
    const Bands bands = oneBand (makeBand (shapeHighShelf, slope24, 2500.0f, -7.0f, 0.8f));
    const GlobalSettings globals = linearPhase (1);
    constexpr int block = 256;

    EqEngine realtime;
    realtime.prepare (kRate, block, true);
    std::vector<float> scratchL (block), scratchR (block);
    int blocks = 0;
    ASSERT_TRUE (settleRealtime (realtime, scratchL, &scratchR, bands, globals, block, blocks));

    EqEngine offline;
    prepareOffline (offline, kRate, true, block);
    std::vector<float> silenceL (static_cast<std::size_t> (blocks * block), 0.0f), silenceR = silenceL;
    run (offline, silenceL, &silenceR, bands, globals, block);

    const std::vector<float> inL = noise (48000, 3u), inR = noise (48000, 4u);
    std::vector<float> rtL = inL, rtR = inR, offL = inL, offR = inR;
    run (realtime, rtL, &rtR, bands, globals, block);
    run (offline, offL, &offR, bands, globals, block);

    EXPECT_EQ (rtL, offL);
    EXPECT_EQ (rtR, offR);
    EXPECT_GT (maxAbs (rtL), 0.1);
}

// A band whose gain jumps between +12 and -12 dB every 20 ms: every jump is a new kernel, and
// each swap is spread over 512 samples, so the output of a sine never steps.
TEST (LinearPhaseEngine, AMovingBandMakesAStreamOfCrossfadedKernels)
{
    using namespace std::chrono_literals;
    constexpr int block = 480;
    EqEngine engine;
    engine.prepare (kRate, block, false);

    Bands bands = oneBand (makeBand (shapeBell, slope12, 1000.0f, 12.0f, 0.5f));
    const GlobalSettings globals = linearPhase (1);
    std::vector<float> scratch (block);
    int blocks = 0;
    ASSERT_TRUE (settleRealtime (engine, scratch, nullptr, bands, globals, block, blocks));
    const int before = engine.linearPhaseKernelsTaken();

    constexpr double frequency = 1000.0, amplitude = 0.25;
    std::vector<float> out;
    for (int b = 0; b < 200; ++b)
    {
        bands[0].gain = (b / 2) % 2 == 0 ? 12.0f : -12.0f;
        bands[0].frequency = static_cast<float> (900.0 + b);
        std::vector<float> x (block);
        for (int i = 0; i < block; ++i)
            x[static_cast<std::size_t> (i)] = static_cast<float> (
                amplitude * std::sin (2.0 * std::numbers::pi * frequency * (blocks * block + i) / kRate));
        engine.process (x.data(), nullptr, nullptr, nullptr, block, bands.data(), globals);
        out.insert (out.end(), x.begin(), x.end());
        ++blocks;
        std::this_thread::sleep_for (4ms);
    }

    const int swaps = engine.linearPhaseKernelsTaken() - before;
    EXPECT_GE (swaps, 20);

    // The steepest a 1 kHz sine at +12 dB gets is 4 x 0.25 x 2 pi 1000 / 48000 = 0.13 per sample; a
    // swap without the crossfade would jump by up to 4 x 0.25.
    EXPECT_LT (maxStep (out, 0, out.size()), 0.2);
    EXPECT_GT (maxAbs (out), 0.5);
}

// A resolution change goes through the engine's configuration change: a fade, then the new
// latency, with the delayed input meeting the new kernel, and no jump however late it comes.
TEST (LinearPhaseEngine, AResolutionChangeIsAConfigurationChange)
{
    for (bool offline : { true, false })
    {
        constexpr int block = 512;
        EqEngine engine;
        if (offline)
            prepareOffline (engine, kRate, false, block);
        else
            engine.prepare (kRate, block, false);

        const Bands bands {};
        GlobalSettings globals = linearPhase (2);
        std::vector<float> scratch (block);
        int blocks = 0;
        ASSERT_TRUE (settleRealtime (engine, scratch, nullptr, bands, globals, block, blocks));
        EXPECT_EQ (engine.getLatency(), 4608);

        // The sine plays on until the new kernel has played for 60 blocks: in real time it comes
        // from the design thread, which a loaded machine may keep waiting. The first ten blocks
        // come faster than the thread can answer, so its kernel arrives after the dry hold.
        globals.lpRes = 0;
        std::vector<float> in, out;
        int settledBlocks = 0;
        for (int b = 0; b < 4000 && settledBlocks < 60; ++b)
        {
            std::vector<float> x (block);
            for (int i = 0; i < block; ++i)
                x[static_cast<std::size_t> (i)] =
                    static_cast<float> (0.5 * std::sin (2.0 * std::numbers::pi * 440.0 * (b * block + i) / kRate));
            in.insert (in.end(), x.begin(), x.end());
            engine.process (x.data(), nullptr, nullptr, nullptr, block, bands.data(), globals);
            out.insert (out.end(), x.begin(), x.end());
            settledBlocks = engine.getLatency() == 1536 && engine.hasLinearPhaseKernel() ? settledBlocks + 1 : 0;
            if (! offline && b >= 10)
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
        EXPECT_EQ (engine.getLatency(), 1536) << offline;
        EXPECT_EQ (settledBlocks, 60) << offline;

        // The fades keep it smooth; the last half second is the input 1536 samples late.
        EXPECT_LT (maxStep (out, 0, out.size()), 0.06) << offline;
        double error = 0.0;
        for (std::size_t k = out.size() - 24000; k < out.size(); ++k)
            error = std::max (error, std::abs (static_cast<double> (out[k] - in[k - 1536])));
        EXPECT_LT (error, 1e-5) << offline;
    }
}

// Back in real time after offline blocks, the design thread goes on from the settings the
// offline blocks ended with, not from the request it had before them: the kernel made offline
// keeps playing (over a tenth of a second of blocks no kernel of the older settings follows it),
// and a change in real time is designed as before.
TEST (LinearPhaseEngine, RealtimeAfterOfflineBlocksGoesOnFromTheLatestSettings)
{
    using namespace std::chrono_literals;
    constexpr int block = 256;
    EqEngine engine;
    engine.prepare (kRate, block, false);
    const GlobalSettings globals = linearPhase (0);
    Bands bands = oneBand (makeBand (shapeBell, slope12, 1000.0f, 12.0f, 1.0f));
    std::vector<float> scratch (block);
    int blocks = 0;
    ASSERT_TRUE (settleRealtime (engine, scratch, nullptr, bands, globals, block, blocks));

    const auto silentBlock = [&] {
        std::fill (scratch.begin(), scratch.end(), 0.0f);
        engine.process (scratch.data(), nullptr, nullptr, nullptr, block, bands.data(), globals);
    };

    // Offline the boost turns into a cut, whose kernel the audio thread designs itself.
    engine.setNonRealtime (true);
    bands[0].gain = -12.0f;
    const int beforeOffline = engine.linearPhaseKernelsTaken();
    for (int b = 0; b < 8; ++b)
        silentBlock();
    ASSERT_EQ (engine.linearPhaseKernelsTaken(), beforeOffline + 1);

    engine.setNonRealtime (false);
    const int afterOffline = engine.linearPhaseKernelsTaken();
    for (int b = 0; b < 100; ++b)
    {
        silentBlock();
        std::this_thread::sleep_for (1ms);
    }
    EXPECT_EQ (engine.linearPhaseKernelsTaken(), afterOffline);

    // What plays is the cut: a 1 kHz sine at 0.25 comes out near 0.25 x 10^(-12/20) = 0.06, where
    // the boost would make it 1.
    std::vector<float> sine (static_cast<std::size_t> (40 * block));
    for (std::size_t i = 0; i < sine.size(); ++i)
        sine[i] = static_cast<float> (0.25 * std::sin (2.0 * std::numbers::pi * 1000.0 * static_cast<double> (i) / kRate));
    run (engine, sine, nullptr, bands, globals, block);
    EXPECT_LT (maxAbs (sine, sine.size() - 8 * block), 0.07);
    EXPECT_GT (maxAbs (sine, sine.size() - 8 * block), 0.05);

    // A change in real time reaches the design thread as before.
    bands[0].frequency = 2000.0f;
    for (int attempt = 0; attempt < 4000 && engine.linearPhaseKernelsTaken() == afterOffline; ++attempt)
    {
        silentBlock();
        std::this_thread::sleep_for (1ms);
    }
    EXPECT_EQ (engine.linearPhaseKernelsTaken(), afterOffline + 1);
}

// From the very first block of play in real time the output is the input delayed by the
// latency, even while the design thread's first kernel is late: the blocks come faster than it
// can answer, and the dry signal stands in until the kernel plays.
TEST (LinearPhaseEngine, PlayStartsOnTheDelayedInputBeforeTheFirstKernel)
{
    constexpr int block = 256;
    Bands bands = oneBand (makeBand (shapeBell, slope12, 1000.0f, 0.0f, 1.0f));
    EqEngine engine;
    engine.prepare (kRate, block, false);
    const GlobalSettings globals = linearPhase (2);

    std::vector<float> in, out;
    int settledBlocks = 0;
    for (int b = 0; b < 4000 && settledBlocks < 40; ++b)
    {
        std::vector<float> x = noise (block, 7u + static_cast<unsigned> (b));
        in.insert (in.end(), x.begin(), x.end());
        engine.process (x.data(), nullptr, nullptr, nullptr, block, bands.data(), globals);
        out.insert (out.end(), x.begin(), x.end());
        settledBlocks = engine.hasLinearPhaseKernel() ? settledBlocks + 1 : 0;
        if (b >= 40)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    ASSERT_EQ (settledBlocks, 40);

    const auto latency = static_cast<std::size_t> (engine.getLatency());
    double error = 0.0;
    for (std::size_t k = 0; k < out.size(); ++k)
        error = std::max (error, std::abs (static_cast<double> (out[k] - (k >= latency ? in[k - latency] : 0.0f))));
    EXPECT_LT (error, 1e-5);
}

// Dynamic bands in "Linear Phase": the engine's detectors hear the zone of each band in the input
// or the sidechain, and the kernels follow the offsets they find. Offline, so every kernel is
// designed before the block that needs it.
TEST (LinearPhaseEngine, DynamicBandsFollowTheirZoneAndTheSidechain)
{
    constexpr int length = 48000;
    const auto loud = sine (length, 1000.0, kRate, 0.5);
    const auto quiet = sine (length, 1000.0, kRate, 0.01);

    struct Case
    {
        const char* name;
        const std::vector<float>& main;
        bool external;
        const std::vector<float>* sidechain;  // null: not connected
        double gainDb;
    };
    const Case cases[] = {
        { "loud own input", loud, false, nullptr, -6.0 },
        { "quiet own input", quiet, false, nullptr, 0.0 },
        { "loud sidechain", quiet, true, &loud, -6.0 },
        { "external without a sidechain", quiet, true, nullptr, 0.0 },
    };
    for (const Case& c : cases)
    {
        BandSettings bell = makeBand (shapeBell, slope12, 1000.0f, 0.0f, 1.0f);
        bell.dynamic = true;
        bell.dynamicRange = -6.0f;
        bell.threshold = -30.0f;
        bell.externalSidechain = c.external;
        const Bands bands = oneBand (bell);

        EqEngine engine;
        prepareOffline (engine, kRate, true);
        std::vector<float> left = c.main, right = c.main;
        for (int start = 0; start < length; start += 512)
            engine.process (left.data() + start, right.data() + start,
                            c.sidechain != nullptr ? c.sidechain->data() + start : nullptr, nullptr,
                            std::min (512, length - start), bands.data(), linearPhase (0));

        EXPECT_NEAR (engine.getDynamicGainDb (0), c.gainDb, 0.01) << c.name;
        const std::vector<float> in (c.main.begin() + length / 2, c.main.end());
        for (const auto* out : { &left, &right })
        {
            const std::vector<float> settled (out->begin() + length / 2, out->end());
            EXPECT_NEAR (spectrumDb (settled, 1000.0, kRate) - spectrumDb (in, 1000.0, kRate), c.gainDb, 0.15) << c.name;
        }
    }
}

} // namespace
} // namespace vorlen::test
