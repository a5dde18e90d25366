#include "EngineTestSupport.h"

#include "dsp/filters/DigitalConversion.h"
#include "dsp/filters/FilterDesign.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace vorlen::test
{
namespace
{

struct Stereo
{
    std::vector<float> l, r;
};

// Runs a stereo signal through a freshly prepared engine with fixed settings.
Stereo process (Stereo in, const Bands& bands, const GlobalSettings& globals, int block = 512)
{
    // The signal comes in by value because the engine overwrites its buffers; the caller keeps the
    // original to compare against. The engine is prepared for 512 samples, so block should not be
    // larger.
    EqEngine engine;
    engine.prepare (kRate, 512, true);
    run (engine, in.l, &in.r, bands, globals, block);
    return in;
}

TEST (EqEngine, FirstBlockPlaysTheBandsAtOnce)
{
    const BandSettings band = makeBand (shapeBell, slope12, 1000.0f, 12.0f, 1.0f);
    EqEngine engine;
    engine.prepare (kRate, 512, true);
    std::vector<float> l = impulse (512), r = impulse (512);
    // The temporary band array lives until the end of this full expression, so its pointer is
    // valid during the call but must not be kept after it.
    engine.process (l.data(), r.data(), nullptr, nullptr, 512, oneBand (band).data(), GlobalSettings {});

    // The same biquads run by hand from silence.
    const auto scratch = std::make_unique<ConversionScratch>();
    // A bell at this slope is a single section, so one biquad is the complete reference.
    const BiquadCascade c = toDigital (designBand (shapeBell, slope12, 1000.0, 12.0, 1.0, false), kRate, *scratch);
    ASSERT_EQ (c.sectionCount, 1);
    const Biquad& b = c.biquads[0];
    // The two state variables start at zero, like a freshly prepared engine. In the loop s1 must
    // be updated before s2, because it needs the s2 of the previous sample.
    double s1 = 0.0, s2 = 0.0;
    for (std::size_t k = 0; k < l.size(); ++k)
    {
        const double x = k == 0 ? 1.0 : 0.0;
        const double y = b.b0 * x + s1;
        s1 = b.b1 * x - b.a1 * y + s2;
        s2 = b.b2 * x - b.a2 * y;
        ASSERT_NEAR (l[k], y, 1e-6) << k;
        ASSERT_EQ (l[k], r[k]);
    }
}

TEST (EqEngine, ShapeChangeAndGlidesStayWithinTheSlewOfTheSignal)
{
    // A 900 Hz sine through a +12 dB bell: the steepest honest step between samples is that of
    // a 900 Hz sine of the output's amplitude. A click would jump far beyond it. (900 Hz keeps
    // the changes away from the zero crossings, where a jump could hide.)
    BandSettings band = makeBand (shapeBell, slope12, 1000.0f, 12.0f, 1.0f);
    EqEngine engine;
    engine.prepare (kRate, 512, true);
    std::vector<float> l = sine (48000, 900.0, kRate), r = l;

    // The lambda holds band by reference, so an edit between two calls reaches the engine with the
    // next block of 64. The ranges must be multiples of 64, or the last block would run past its
    // end.
    auto runFrom = [&] (int from, int to) {
        for (int start = from; start < to; start += 64)
            engine.process (l.data() + start, r.data() + start, nullptr, nullptr, 64, oneBand (band).data(),
                            GlobalSettings {});
    };

    runFrom (0, 9600);
    // The first 4800 samples are left out so that the onset of the sine does not enter the
    // reference.
    const double slew = maxStep (l, 4800, 9600);
    // A 900 Hz sine moves by at most 2 * pi * 900 / 48000, about 0.118 of its amplitude, per
    // sample, and +12 dB is a factor of about 3.98. The bound of 0.1925 lies below their product
    // with 0.5, so passing it shows that the boost is present in the reference.
    ASSERT_GT (slew, 0.5 * 3.5 * 0.11);

    // Three kinds of change follow in turn: the shape alone, then frequency, gain and Q together,
    // then slope and placement. Each gets at least 9600 samples to finish before the next.
    band.shape = shapeHighShelf;
    runFrom (9600, 19200);
    band.frequency = 4000.0f;
    band.gain = -9.0f;
    band.q = 3.0f;
    runFrom (19200, 28800);
    band.slope = slope48;
    band.placement = placeMid;
    runFrom (28800, 48000);

    EXPECT_LE (maxStep (l, 9600, 48000), slew * 1.02);
    // Equal channels have no side signal, so the move to mid placement must not make them differ.
    EXPECT_EQ (l, r);
}

TEST (EqEngine, FlatBandsWithWarmCharacterGiveTheInputExactly)
{
    Bands bands {};
    const int shapes[] = { shapeBell, shapeLowShelf, shapeHighShelf, shapeTiltShelf, shapeFlatTilt };
    for (int i = 0; i < 10; ++i)
        bands[static_cast<std::size_t> (i)] = makeBand (shapes[i % 5], slope12 + i % 4, 200.0f * float (i + 1), 0.0f, 1.0f,
                                                        i % 3 == 0 ? placeLeft : placeStereo);
    GlobalSettings globals;
    globals.character = characterWarm;

    const Stereo in { whiteNoise (4096, 1), whiteNoise (4096, 2) };
    const Stereo out = process (in, bands, globals);
    EXPECT_EQ (out.l, in.l);
    EXPECT_EQ (out.r, in.r);

    // The same with a boost is coloured, so the character really runs.
    bands[0].gain = 12.0f;
    EXPECT_NE (process (in, bands, globals).l, process (in, bands, GlobalSettings {}).l);
}

TEST (EqEngine, PhaseInvertNegatesTheProcessedSignal)
{
    const Bands bands = oneBand (makeBand (shapeHighShelf, slope24, 3000.0f, 6.0f, 0.7f));
    const Stereo in { whiteNoise (48000, 3), whiteNoise (48000, 4) };
    GlobalSettings inverted;
    inverted.phaseInvert = true;

    const Stereo plain = process (in, bands, GlobalSettings {});
    const Stereo negated = process (in, bands, inverted);
    for (std::size_t k = 24000; k < in.l.size(); ++k)
    {
        ASSERT_NEAR (negated.l[k], -plain.l[k], 1e-6) << k;
        ASSERT_NEAR (negated.r[k], -plain.r[k], 1e-6) << k;
    }
    // Switched on while playing, it glides through zero in about 20 ms instead of jumping.
    EqEngine engine;
    engine.prepare (kRate, 512, true);
    Stereo dc { std::vector<float> (512, 0.5f), std::vector<float> (512, 0.5f) };
    run (engine, dc.l, &dc.r, Bands {}, GlobalSettings {}, 512);
    Stereo glide { std::vector<float> (4800, 0.5f), std::vector<float> (4800, 0.5f) };
    run (engine, glide.l, &glide.r, Bands {}, inverted, 512);
    EXPECT_LT (maxStep (glide.l, 0, 4800), 0.5 * 2.0 / 960.0);
    EXPECT_GT (glide.l[400], 0.0f);
    EXPECT_LT (glide.l[1600], 0.0f);
}

// An export or a bounce prepares the engine and starts at once: the first samples must already
// have the output stage's set level, balance, polarity and bypass, not glide there from unity.
TEST (EqEngine, FirstBlockPlaysTheOutputStageAsSet)
{
    const Bands boost = oneBand (makeBand (shapeBell, slope12, 1000.0f, 12.0f, 1.0f));
    // The right channel has half the level of the left, so swapped channels would be noticed.
    const Stereo in { sine (2048, 1000.0, kRate), sine (2048, 1000.0, kRate, 0.25) };
    const Stereo neutral = process (in, boost, GlobalSettings {});

    struct Case
    {
        const char* name;
        GlobalSettings globals;
        double left, right; // expected factor on the neutral output (before auto gain)
        bool dry = false;   // expected: the input itself
    };
    const auto with = [] (auto change) {
        GlobalSettings g;
        change (g);
        return g;
    };
    // The factors follow from the settings: -12 dB is 10^(-12/20) = 0.2512, and a pan of 0.6
    // leaves the right at 1 and the left at 1 - 0.6 = 0.4. With everything on, the pan of -0.5
    // halves the right to 0.1256 and the polarity makes both negative. Bypass ignores the output
    // gain.
    const Case cases[] = {
        { "output -12 dB", with ([] (GlobalSettings& g) { g.outputDb = -12.0; }), 0.251188643, 0.251188643 },
        { "pan 0.6", with ([] (GlobalSettings& g) { g.pan = 0.6; }), 0.4, 1.0 },
        { "polarity", with ([] (GlobalSettings& g) { g.phaseInvert = true; }), -1.0, -1.0 },
        { "auto gain", with ([] (GlobalSettings& g) { g.autoGain = true; }), 1.0, 1.0 },
        { "all", with ([] (GlobalSettings& g) { g.outputDb = -12.0; g.pan = -0.5; g.phaseInvert = true; g.autoGain = true; }),
          -0.251188643, -0.125594322 },
        { "bypass", with ([] (GlobalSettings& g) { g.bypass = true; g.outputDb = -12.0; }), 1.0, 1.0, true },
    };

    // This is 0.01 dB as a relative error, about 0.00115. The comparisons add 1e-6, since a purely
    // relative margin would vanish where the sine crosses zero.
    const double tolerance = std::pow (10.0, 0.01 / 20.0) - 1.0;
    for (const auto& c : cases)
    {
        EqEngine engine;
        engine.prepare (kRate, 512, true);
        Stereo out = in;
        engine.process (out.l.data(), out.r.data(), nullptr, nullptr, 512, boost.data(), c.globals);
        // The compensation is read back after the block and multiplied into the expectation. The
        // samples therefore show that the gain applied is the gain reported; its exact size is not
        // tested here.
        const double autoGainDb = static_cast<double> (engine.getAutoGainDb());
        const double autoGain = c.globals.autoGain ? std::pow (10.0, autoGainDb / 20.0) : 1.0;
        if (c.globals.autoGain)
        {
            EXPECT_LT (autoGainDb, -0.5) << c.name;
        }

        for (std::size_t k = 0; k < 512; ++k)
        {
            const double expectedL = static_cast<double> (c.dry ? in.l[k] : neutral.l[k]) * (c.dry ? 1.0 : c.left * autoGain);
            const double expectedR = static_cast<double> (c.dry ? in.r[k] : neutral.r[k]) * (c.dry ? 1.0 : c.right * autoGain);
            ASSERT_NEAR (out.l[k], expectedL, std::abs (expectedL) * tolerance + 1e-6) << c.name << " at " << k;
            ASSERT_NEAR (out.r[k], expectedR, std::abs (expectedR) * tolerance + 1e-6) << c.name << " at " << k;
        }
    }
}

TEST (EqEngine, PanIsALinearBalance)
{
    const Stereo in { whiteNoise (48000, 5), whiteNoise (48000, 6) };
    struct Case
    {
        double pan, left, right;
    };
    for (const Case c : { Case { 1.0, 0.0, 1.0 }, Case { -0.5, 1.0, 0.5 }, Case { 0.25, 0.75, 1.0 } })
    {
        GlobalSettings globals;
        globals.pan = c.pan;
        const Stereo out = process (in, Bands {}, globals);
        for (std::size_t k = 24000; k < in.l.size(); k += 7)
        {
            ASSERT_NEAR (out.l[k], c.left * static_cast<double> (in.l[k]), 1e-6) << c.pan;
            ASSERT_NEAR (out.r[k], c.right * static_cast<double> (in.r[k]), 1e-6) << c.pan;
        }
    }
}

TEST (EqEngine, OutputGainAndAutoGainScaleTheOutput)
{
    // A boost at 8 kHz, measured with a 100 Hz sine it does not touch.
    const Bands bands = oneBand (makeBand (shapeHighShelf, slope12, 8000.0f, 12.0f, 0.7f));
    const std::vector<float> tone = sine (48000, 100.0, kRate);
    GlobalSettings globals;
    globals.autoGain = true;
    globals.outputDb = 3.0;

    EqEngine engine;
    engine.prepare (kRate, 512, true);
    Stereo out { tone, tone };
    run (engine, out.l, &out.r, bands, globals, 512);

    const double autoGainDb = engine.getAutoGainDb();
    EXPECT_LT (autoGainDb, -0.5);
    // The two gains add in decibels. If the reported compensation were -2 dB, the total would be
    // +1 dB and the expected peak 0.5 * 1.122 = 0.561. At 480 samples per period the tone is
    // sampled exactly at its crest, so the largest sample is its amplitude.
    const double expected = 0.5 * std::pow (10.0, (autoGainDb + 3.0) / 20.0);
    EXPECT_NEAR (maxAbs (out.l, 24000), expected, 0.005);
}

TEST (EqEngine, GainScaleMultipliesEveryBandGain)
{
    const Stereo in { whiteNoise (8192, 7), whiteNoise (8192, 8) };
    GlobalSettings half;
    half.gainScale = 0.5;
    const Stereo scaled = process (in, oneBand (makeBand (shapeBell, slope12, 2000.0f, 12.0f, 1.0f)), half);
    const Stereo direct = process (in, oneBand (makeBand (shapeBell, slope12, 2000.0f, 6.0f, 1.0f)), GlobalSettings {});
    EXPECT_EQ (scaled.l, direct.l);

    GlobalSettings inverted;
    inverted.gainScale = -1.0;
    const Stereo negative = process (in, oneBand (makeBand (shapeBell, slope12, 2000.0f, 6.0f, 1.0f)), inverted);
    const Stereo cut = process (in, oneBand (makeBand (shapeBell, slope12, 2000.0f, -6.0f, 1.0f)), GlobalSettings {});
    EXPECT_EQ (negative.l, cut.l);
}

TEST (EqEngine, BypassReturnsTheInputWithoutOutputGain)
{
    GlobalSettings globals;
    globals.bypass = true;
    globals.outputDb = -12.0;
    globals.character = characterSubtle;
    const Stereo in { whiteNoise (48000, 9), whiteNoise (48000, 10) };
    const Stereo out = process (in, oneBand (makeBand (shapeBell, slope12, 1000.0f, 12.0f, 1.0f)), globals);
    for (std::size_t k = 24000; k < in.l.size(); ++k)
    {
        ASSERT_NEAR (out.l[k], in.l[k], 1e-6) << k;
        ASSERT_NEAR (out.r[k], in.r[k], 1e-6) << k;
    }
}

TEST (EqEngine, ConfigurationLatencyForEveryConfiguration)
{
    struct Case
    {
        double rate;
        int mode, lpRes;
        bool spectral;
        int latency;
    };
    // In these rows linear phase costs 512 samples plus 1024 that double with each step of lpRes
    // and each doubling of the rate: at 96 kHz and lpRes 2 that is 512 + 8192 = 8704. The spectral
    // part adds 2048 at 48 kHz and grows with the rate too. An lpRes of 9 gives the same result as
    // 4.
    const Case cases[] = {
        { 48000.0, modeZeroLatency, 2, false, 0 },      { 48000.0, modeZeroLatency, 2, true, 2048 },
        { 44100.0, modeNaturalPhase, 2, false, 64 },    { 96000.0, modeNaturalPhase, 2, false, 59 },
        { 192000.0, modeNaturalPhase, 2, false, 0 },    { 48000.0, modeLinearPhase, 0, false, 1536 },
        { 48000.0, modeLinearPhase, 2, false, 4608 },   { 48000.0, modeLinearPhase, 4, false, 16896 },
        { 96000.0, modeLinearPhase, 2, false, 8704 },   { 192000.0, modeLinearPhase, 0, true, 4608 + 8192 },
        { 96000.0, modeNaturalPhase, 1, true, 59 + 4096 }, { 48000.0, modeLinearPhase, 9, false, 16896 },
    };
    for (const Case& c : cases)
        EXPECT_EQ (EqEngine::configurationLatency (c.mode, c.lpRes, c.spectral, c.rate), c.latency)
            << c.rate << " Hz, mode " << c.mode << ", lpRes " << c.lpRes << ", spectral " << c.spectral;
}

// Requests for a path that is not built yet run on "Zero Latency"; the latency a host is told
// must be the one the audio has. (Offline, so that a "Linear Phase" kernel is there at once.)
TEST (EqEngine, LatencyForIsTheLatencyTheAudioHas)
{
    for (const double rate : { 44100.0, 96000.0 })
        for (const int mode : { modeZeroLatency, modeNaturalPhase, modeLinearPhase })
            for (const bool spectral : { false, true })
            {
                EqEngine engine;
                engine.setNonRealtime (true);
                engine.prepare (rate, 512, true);
                auto globals = GlobalSettings {};
                globals.mode = mode;
                globals.specReserve = spectral;
                std::vector<float> l = impulse (16384), r = impulse (16384);
                run (engine, l, &r, Bands {}, globals, 512);
                EXPECT_EQ (engine.latencyFor (mode, 2, spectral), engine.getLatency()) << mode << " " << spectral;
                // "Natural Phase" spreads the impulse a little through its resampling chain.
                const auto peak = std::max_element (l.begin(), l.end(), [] (float a, float b) { return std::abs (a) < std::abs (b); });
                EXPECT_EQ (peak - l.begin(), engine.getLatency()) << mode << " " << spectral;
                EXPECT_NEAR (l[(size_t) engine.getLatency()], 1.0f, mode == modeNaturalPhase ? 0.02f : 1e-6f)
                    << mode << " " << spectral;
            }
}

TEST (EqEngine, EmptyBlockTouchesNoAudio)
{
    EqEngine engine;
    engine.prepare (kRate, 512, true);
    float l = 0.25f, r = -0.25f;
    // One float per channel is enough, as a count of 0 permits no access. The boosting band is
    // there so that a sample processed by mistake could show a change.
    engine.process (&l, &r, nullptr, nullptr, 0, oneBand (makeBand (shapeBell, slope12, 100.0f, 12.0f, 1.0f)).data(),
                    GlobalSettings {});
    EXPECT_EQ (l, 0.25f);
    EXPECT_EQ (r, -0.25f);
}

} // namespace
} // namespace vorlen::test
