#include "NaturalPhaseTestSupport.h"

#include "dsp/filters/FilterDesign.h"
#include "dsp/filters/FilterResponse.h"
#include "dsp/paths/NaturalPhasePath.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

// "Natural Phase" through the engine: latency by rate, the resampling chain as the response of
// flat bands, closeness to the analog prototypes near the top of the audio band against "Zero
// Latency", and switching modes while audio runs.

namespace vorlen::test
{
namespace
{

TEST (NaturalPhaseEngine, LatencyIs64Or59Or0SamplesByRate)
{
    for (const auto& [rate, expected] : { std::pair { 44100.0, 64 }, { 48000.0, 64 }, { 96000.0, 59 }, { 192000.0, 0 } })
    {
        EqEngine engine;
        engine.prepare (rate, 256, true);
        EXPECT_EQ (engine.latencyFor (modeNaturalPhase, 2, false), expected) << rate;

        std::vector<float> x (256, 0.0f);
        run (engine, x, nullptr, Bands {}, naturalPhase(), 256);
        EXPECT_EQ (engine.getLatency(), expected) << rate;
    }
}

// Flat bands: only the resampling chain acts, a linear-phase low pass that is flat to 21 kHz at
// 48 kHz and takes its delay out as a whole number of samples.
TEST (NaturalPhaseEngine, FlatBandsAreTheInputDelayedThroughTheResamplingChain)
{
    const std::vector<double> h48 = engineImpulseResponse (48000.0, naturalPhase(), Bands {});
    std::size_t peak = 0;
    for (std::size_t k = 0; k < h48.size(); ++k)
        if (std::abs (h48[k]) > std::abs (h48[peak]))
            peak = k;
    EXPECT_EQ (peak, 64u);

    for (double f = 20.0; f <= 21000.0; f *= 1.05)
    {
        const auto r = responseAt (h48, f, 48000.0, 64);
        ASSERT_NEAR (20.0 * std::log10 (std::abs (r)), 0.0, 0.01) << f;
        ASSERT_NEAR (std::arg (r), 0.0, 1e-5) << f;
    }
    EXPECT_NEAR (20.0 * std::log10 (std::abs (responseAt (h48, 23000.0, 48000.0, 64))), -1.7, 0.3);
    // At the host's Nyquist frequency each pass of the outer stage halves the tone, and its
    // image folds back onto it at the same level: -6 dB in all.
    EXPECT_NEAR (20.0 * std::log10 (std::abs (responseAt (h48, 24000.0, 48000.0, 64))), -6.02, 0.05);

    const std::vector<double> h96 = engineImpulseResponse (96000.0, naturalPhase(), Bands {});
    for (double f = 20.0; f <= 40000.0; f *= 1.05)
        ASSERT_NEAR (20.0 * std::log10 (std::abs (responseAt (h96, f, 96000.0, 59))), 0.0, 0.01) << f;
}

// At 192 kHz nothing is resampled: every band runs at the host rate exactly as in "Zero Latency".
TEST (NaturalPhaseEngine, AtFactorOneRunsLikeZeroLatency)
{
    Bands bands {};
    bands[0] = makeBand (shapeBell, slope12, 18000.0f, 10.0f, 1.0f);
    bands[1] = makeBand (shapeLowCut, slope24, 80.0f, 0.0f, 0.7f);
    bands[2] = makeBand (shapeFlatTilt, slope12, 1000.0f, -4.0f, 1.0f, placeMid);
    EXPECT_EQ (engineImpulseResponse (192000.0, naturalPhase(), bands, 4096),
               engineImpulseResponse (192000.0, GlobalSettings {}, bands, 4096));
}

struct Errors
{
    double magnitudeDb = 0.0;
    double phaseDegrees = 0.0;
};

// Impulse responses of one band in either mode straight from the band paths, which costs far
// less than an engine each; the engine's own response is checked above and below.
std::vector<double> pathImpulseResponse (const BandSettings& band, double rate, int mode)
{
    constexpr int length = 4096;
    std::vector<double> h (length, 0.0), input (length, 0.0);
    h[0] = input[0] = 1.0;
    if (mode == modeNaturalPhase)
    {
        auto path = std::make_unique<NaturalPhasePath>();
        path->prepare (rate, length);
        path->takeOverAll (oneBand (band), false, 10.0, 120.0);
        path->run (h.data(), nullptr, input.data(), nullptr, nullptr, nullptr, length);
    }
    else
    {
        auto bank = std::make_unique<IirBandBank>();
        bank->prepare (rate);
        bank->load (oneBand (band), false, 10.0, 120.0);
        bank->takeOverAll();
        bank->process (h.data(), nullptr, input.data(), nullptr, nullptr, nullptr, length);
    }
    return h;
}

// The worst distance from the analog prototype over the given frequencies, where the prototype
// is above -40 dB (deep in a notch or a stop band neither magnitude nor phase means much).
Errors errorsAgainstAnalog (const BandSettings& band, double rate, const std::vector<double>& h, int delay,
                            const std::vector<double>& frequencies)
{
    const AnalogCascade analog = designBand (band.shape, band.slope, band.frequency, band.gain,
                                             effectiveQ (band.q, band.gain, band.shape, false), false);
    Errors e;
    for (double f : frequencies)
    {
        const auto digital = responseAt (h, f, rate, delay);
        const auto prototype = response (analog, 2.0 * std::numbers::pi * f);
        const double prototypeDb = 20.0 * std::log10 (std::abs (prototype));
        if (prototypeDb < -40.0)
            continue;
        e.magnitudeDb = std::max (e.magnitudeDb, std::abs (20.0 * std::log10 (std::abs (digital)) - prototypeDb));
        e.phaseDegrees = std::max (e.phaseDegrees, std::abs (std::arg (digital / prototype)) * 180.0 / std::numbers::pi);
    }
    return e;
}

Errors engineErrors (const BandSettings& band, double rate, int mode, const std::vector<double>& frequencies)
{
    GlobalSettings globals;
    globals.mode = mode;
    return errorsAgainstAnalog (band, rate, engineImpulseResponse (rate, globals, oneBand (band), 4096),
                                EqEngine::configurationLatency (mode, 2, false, rate), frequencies);
}

Errors pathErrors (const BandSettings& band, double rate, int mode, const std::vector<double>& frequencies)
{
    return errorsAgainstAnalog (band, rate, pathImpulseResponse (band, rate, mode),
                                mode == modeNaturalPhase ? NaturalPhasePath::latency (rate) : 0, frequencies);
}

TEST (NaturalPhaseEngine, BellAt18kHzIsCloserToTheAnalogPrototypeAt20kHzThanZeroLatency)
{
    const BandSettings bell = makeBand (shapeBell, slope12, 18000.0f, 10.0f, 1.0f);
    const Errors natural = engineErrors (bell, 48000.0, modeNaturalPhase, { 20000.0 });
    const Errors zero = engineErrors (bell, 48000.0, modeZeroLatency, { 20000.0 });
    std::printf ("Bell 18 kHz +10 dB at 48 kHz, at 20 kHz: Natural Phase %.4f dB %.3f deg, Zero Latency %.4f dB %.3f deg\n",
                 natural.magnitudeDb, natural.phaseDegrees, zero.magnitudeDb, zero.phaseDegrees);
    EXPECT_LT (natural.phaseDegrees, zero.phaseDegrees);
    EXPECT_LT (natural.magnitudeDb, zero.magnitudeDb);
    EXPECT_LT (natural.phaseDegrees, 3.0);
    EXPECT_LT (natural.magnitudeDb, 0.05);
}

// Every shape with bands from 10 to 18 kHz, measured from 10 to 20 kHz. "Natural Phase" is
// as close to the prototype as the same bands run at four times the rate (the conversion's own
// limit: the resampling chain adds nothing there), and closer than "Zero Latency". The table
// goes to the test's output.
TEST (NaturalPhaseEngine, EveryShapeFollowsItsPrototypeAbove10kHzAsAtFourTimesTheRate)
{
    const char* names[kNumShapes] = { "Bell", "Low Shelf", "Low Cut", "High Shelf", "High Cut",
                                      "Notch", "Band Pass", "Tilt Shelf", "Flat Tilt" };
    std::vector<double> frequencies;
    for (double f = 10000.0; f <= 20000.0; f += 250.0)
        frequencies.push_back (f);

    const auto worst = [] (const Errors& a, const Errors& b) {
        return Errors { std::max (a.magnitudeDb, b.magnitudeDb), std::max (a.phaseDegrees, b.phaseDegrees) };
    };
    std::printf ("| shape | rate | Natural Phase dB | deg | Zero Latency dB | deg | at 4x rate dB | deg |\n");
    for (double rate : { 44100.0, 48000.0 })
        for (int shape = 0; shape < kNumShapes; ++shape)
        {
            Errors natural, zero, oversampled;
            for (float f : { 10000.0f, 12500.0f, 15000.0f, 18000.0f })
            {
                const BandSettings band = makeBand (shape, slope12, f, 10.0f, 1.0f);
                natural = worst (natural, pathErrors (band, rate, modeNaturalPhase, frequencies));
                zero = worst (zero, pathErrors (band, rate, modeZeroLatency, frequencies));
                oversampled = worst (oversampled, pathErrors (band, 4.0 * rate, modeZeroLatency, frequencies));
            }
            std::printf ("| %s | %.1f kHz | %.3f | %.2f | %.3f | %.2f | %.3f | %.2f |\n", names[shape], rate / 1000.0,
                         natural.magnitudeDb, natural.phaseDegrees, zero.magnitudeDb, zero.phaseDegrees,
                         oversampled.magnitudeDb, oversampled.phaseDegrees);
            const std::string where = std::string (names[shape]) + " at " + std::to_string (rate);
            EXPECT_LT (natural.magnitudeDb, oversampled.magnitudeDb + 0.02) << where;
            EXPECT_LT (natural.phaseDegrees, oversampled.phaseDegrees + 0.1) << where;
            EXPECT_LT (natural.magnitudeDb, zero.magnitudeDb) << where;
            EXPECT_LT (natural.phaseDegrees, zero.phaseDegrees) << where;
        }
}

// A switch either way while a tone plays: a fade to silence and back, never a step, and the
// new latency at the switch.
TEST (NaturalPhaseEngine, SwitchingModesWhileAudioRunsFadesWithoutAStep)
{
    constexpr double rate = 48000.0;
    constexpr int block = 128;
    EqEngine engine;
    engine.prepare (rate, block, true);
    Bands bands {};
    bands[0] = makeBand (shapeBell, slope12, 12000.0f, 6.0f, 1.0f);
    bands[1] = makeBand (shapeLowShelf, slope12, 200.0f, -3.0f, 0.7f);

    std::vector<float> left = sine (48000, 440.0, rate, 0.5), right = left;
    GlobalSettings globals;
    std::vector<int> latencies;
    for (int start = 0; start < 48000; start += block)
    {
        globals.mode = start < 12000 ? modeZeroLatency : (start < 30000 ? modeNaturalPhase : modeZeroLatency);
        engine.process (left.data() + start, right.data() + start, nullptr, nullptr, block, bands.data(), globals);
        latencies.push_back (engine.getLatency());
    }

    // Once the tone has started, 440 Hz at 0.5 moves by under 0.03 per sample.
    EXPECT_LT (maxStep (left, 2000, left.size()), 0.03);
    EXPECT_EQ (latencies.front(), 0);
    EXPECT_EQ (latencies[12000 / block + 4], 64);
    EXPECT_EQ (latencies.back(), 0);
}

} // namespace
} // namespace vorlen::test
