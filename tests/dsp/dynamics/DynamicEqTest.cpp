#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// Dynamic bands through the engine: the offset the gain computer publishes is the gain the band
// applies to the audio, the sidechain reaches the detectors, and a de-esser made of one dynamic
// bell turns down a sibilant burst and nothing else.

namespace vorlen::test
{
namespace
{

constexpr int kSecond = 48000;

struct Audio
{
    std::vector<float> left, right;
    std::vector<float> sidechainLeft, sidechainRight;  // empty: not connected
};

// Runs the audio through engine in host blocks of 256 samples, in place.
void play (EqEngine& engine, Audio& a, const Bands& bands, const GlobalSettings& globals)
{
    constexpr int block = 256;
    const auto at = [] (std::vector<float>& x, int offset) { return x.empty() ? nullptr : x.data() + offset; };
    const int length = static_cast<int> (a.left.size());
    for (int start = 0; start < length; start += block)
        engine.process (a.left.data() + start, at (a.right, start), at (a.sidechainLeft, start),
                        at (a.sidechainRight, start), std::min (block, length - start), bands.data(), globals);
}

std::vector<float> add (std::vector<float> a, const std::vector<float>& b)
{
    for (std::size_t k = 0; k < a.size(); ++k)
        a[k] += b[k];
    return a;
}

std::vector<float> slice (const std::vector<float>& x, int from, int to)
{
    return { x.begin() + from, x.begin() + to };
}

// Gain in dB at one frequency of what the engine made of the input over [from, to).
double gainDb (const std::vector<float>& in, const std::vector<float>& out, double frequency, int from, int to)
{
    return spectrumDb (slice (out, from, to), frequency, kRate) - spectrumDb (slice (in, from, to), frequency, kRate);
}

double maxDifference (const std::vector<float>& a, const std::vector<float>& b, int from, int to)
{
    double m = 0.0;
    for (int k = from; k < to; ++k)
        m = std::max (m, std::abs (static_cast<double> (a[static_cast<std::size_t> (k)] - b[static_cast<std::size_t> (k)])));
    return m;
}

BandSettings dynamicBell (float frequency, float q, float range, float threshold)
{
    BandSettings b = makeBand (shapeBell, slope12, frequency, 0.0f, q);
    b.dynamic = true;
    b.dynamicRange = range;
    b.threshold = threshold;
    return b;
}

// The static curve measured where it acts: a steady 1 kHz sine in a dynamic bell at 1 kHz, the
// threshold set at, 10 and 20 dB below the level the detector reads. Equal attack and release
// keep the reading steady.
TEST (DynamicEq, StaticCurveOnThePublishedOffsetAndOnTheAudio)
{
    GlobalSettings globals;
    globals.attackMs = globals.releaseMs = 50.0;
    const auto sine = test::sine (kSecond, 1000.0, kRate, 0.25);

    EqEngine probe;
    probe.prepare (kRate, 512, true);
    Audio quiet { sine, sine, {}, {} };
    play (probe, quiet, oneBand (dynamicBell (1000.0f, 1.0f, -6.0f, 50.0f)), globals);
    const double level = probe.getDynamicLevelDb (0);
    ASSERT_NEAR (level, 20.0 * std::log10 (0.25), 0.1);

    struct Point
    {
        double over, range, offset;
    };
    for (const Point& p : { Point { 0.0, -6.0, -0.375 }, Point { 10.0, -6.0, -5.0 }, Point { 20.0, -6.0, -6.0 },
                            Point { 0.0, 6.0, 0.375 }, Point { 10.0, 6.0, 5.0 }, Point { 20.0, 6.0, 6.0 } })
    {
        EqEngine engine;
        engine.prepare (kRate, 512, true);
        Audio a { sine, sine, {}, {} };
        const auto bell = dynamicBell (1000.0f, 1.0f, static_cast<float> (p.range), static_cast<float> (level - p.over));
        play (engine, a, oneBand (bell), globals);

        EXPECT_NEAR (engine.getDynamicGainDb (0), p.offset, 0.03) << p.over << " dB over, range " << p.range;
        EXPECT_NEAR (engine.getDynamicThresholdDb (0), level - p.over, 1e-4);
        EXPECT_NEAR (gainDb (sine, a.left, 1000.0, kSecond / 2, kSecond), p.offset, 0.05)
            << p.over << " dB over, range " << p.range;
        EXPECT_NEAR (gainDb (sine, a.right, 1000.0, kSecond / 2, kSecond), p.offset, 0.05);
    }
}

// A loud sidechain ducks a dynamic bell on a quiet main signal; without the sidechain, or with
// the band listening to its own input, the quiet signal passes untouched.
TEST (DynamicEq, SidechainDucksTheMainSignal)
{
    const auto quiet = sine (kSecond, 1000.0, kRate, 0.01);
    const auto loud = sine (kSecond, 1000.0, kRate, 0.5);
    BandSettings bell = dynamicBell (1000.0f, 1.0f, -6.0f, -30.0f);
    bell.externalSidechain = true;

    struct Case
    {
        const char* name;
        bool external;
        std::vector<float> sidechainLeft, sidechainRight;
        double gain;
    };
    const Case cases[] = {
        { "stereo sidechain", true, loud, loud, -6.0 },
        { "mono sidechain", true, loud, {}, -6.0 },
        { "no sidechain", true, {}, {}, 0.0 },
        { "band on its own input", false, loud, loud, 0.0 },
    };
    for (const auto& c : cases)
    {
        EqEngine engine;
        engine.prepare (kRate, 512, true);
        bell.externalSidechain = c.external;
        Audio a { quiet, quiet, c.sidechainLeft, c.sidechainRight };
        play (engine, a, oneBand (bell), GlobalSettings {});
        EXPECT_NEAR (gainDb (quiet, a.left, 1000.0, kSecond / 2, kSecond), c.gain, 0.05) << c.name;
        EXPECT_NEAR (engine.getDynamicGainDb (0), c.gain, 1e-6) << c.name;
    }
}

// A sibilant burst (a 6.8 kHz tone) over a quieter voice-band signal: the de-esser turns the burst
// down by its range, leaves the audio before it exactly as it was, and after its release within
// the 0.01 dB an offset may move before the band is redesigned.
TEST (DynamicEq, DeEsserDucksASibilantBurstOnly)
{
    auto voice = add (add (sine (3 * kSecond, 220.0, kRate, 0.05), sine (3 * kSecond, 700.0, kRate, 0.05)),
                      sine (3 * kSecond, 1500.0, kRate, 0.05));
    auto burst = sine (3 * kSecond, 6800.0, kRate, 0.3);
    const int burstStart = kSecond, burstEnd = kSecond + kSecond / 2;
    for (int k = 0; k < 3 * kSecond; ++k)
        if (k < burstStart || k >= burstEnd)
            burst[static_cast<std::size_t> (k)] = 0.0f;
    const auto input = add (voice, burst);

    BandSettings deEsser = dynamicBell (6800.0f, 2.5f, -7.0f, -32.0f);
    EqEngine engine;
    engine.prepare (kRate, 512, true);
    Audio a { input, input, {}, {} };
    play (engine, a, oneBand (deEsser), GlobalSettings {});

    EXPECT_LT (maxDifference (input, a.left, 0, burstStart), 1e-6);
    EXPECT_NEAR (gainDb (input, a.left, 6800.0, burstStart + kSecond / 10, burstEnd), -7.0, 0.2);
    EXPECT_NEAR (gainDb (input, a.left, 220.0, burstStart + kSecond / 10, burstEnd), 0.0, 0.1);
    EXPECT_LT (maxDifference (input, a.left, burstEnd + kSecond, 3 * kSecond), 0.15 * 0.0012);
    EXPECT_NEAR (gainDb (input, a.left, 1500.0, burstEnd + kSecond, 3 * kSecond), 0.0, 0.01);
}

} // namespace
} // namespace vorlen::test
