#include "dsp/dynamics/SpectralProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <vector>

// The spectral processor on its own: what it does not touch comes out delayed by exactly one
// frame, the bins of a band's zone are turned down by the soft-knee 2:1 curve limited by the
// range, each placement acts on its own signal, and the sidechain can be the one that is heard.

namespace vorlen
{
namespace
{

constexpr double kRate = 48000.0;
constexpr int kFrame = 2048;

using Signal = std::vector<double>;
using Bands = std::array<BandSettings, kNumBands>;

Signal tone (int length, double frequency, double amplitude, double rate = kRate)
{
    Signal x (static_cast<std::size_t> (length));
    for (std::size_t k = 0; k < x.size(); ++k)
        x[k] = amplitude * std::sin (2.0 * std::numbers::pi * frequency * static_cast<double> (k) / rate);
    return x;
}

Signal noise (int length, unsigned seed)
{
    std::mt19937 generator (seed);
    std::uniform_real_distribution<double> uniform (-0.5, 0.5);
    Signal x (static_cast<std::size_t> (length));
    for (auto& v : x)
        v = uniform (generator);
    return x;
}

Signal sum (Signal a, const Signal& b)
{
    for (std::size_t k = 0; k < a.size(); ++k)
        a[k] += b[k];
    return a;
}

Signal scaled (Signal a, double factor)
{
    for (auto& v : a)
        v *= factor;
    return a;
}

// A spectral dynamic bell.
BandSettings spectralBell (float frequency, float q, float range, float threshold, int placement = placeStereo)
{
    BandSettings b;
    b.used = true;
    b.shape = shapeBell;
    b.frequency = frequency;
    b.q = q;
    b.placement = placement;
    b.dynamic = true;
    b.spectral = true;
    b.dynamicRange = range;
    b.threshold = threshold;
    return b;
}

Bands oneBand (const BandSettings& b)
{
    Bands bands {};
    bands[0] = b;
    return bands;
}

struct Stereo
{
    Signal left, right;
    Signal sidechainLeft, sidechainRight;  // empty: not connected
};

// Plays the signal through the processor in blocks, in place; an empty right plays mono.
void play (SpectralProcessor& processor, Stereo& s, const Bands& bands, int block, double attackMs = 10.0,
           double releaseMs = 120.0)
{
    const auto at = [] (Signal& x, int offset) { return x.empty() ? nullptr : x.data() + offset; };
    const int length = static_cast<int> (s.left.size());
    for (int start = 0; start < length; start += block)
        processor.process (s.left.data() + start, at (s.right, start), at (s.sidechainLeft, start),
                           at (s.sidechainRight, start), std::min (block, length - start), bands.data(), attackMs,
                           releaseMs);
}

// Amplitude of a sine of the given frequency in x over [from, to), by a single DFT bin over a
// whole number of periods.
double amplitudeAt (const Signal& x, double frequency, int from, int to)
{
    std::complex<double> acc;
    for (int k = from; k < to; ++k)
        acc += x[static_cast<std::size_t> (k)] * std::polar (1.0, -2.0 * std::numbers::pi * frequency * k / kRate);
    return 2.0 * std::abs (acc) / (to - from);
}

double gainDb (const Signal& in, const Signal& out, double frequency, int from, int to)
{
    return 20.0 * std::log10 (amplitudeAt (out, frequency, from + kFrame, to + kFrame) / amplitudeAt (in, frequency, from, to));
}

double dB (double gain)
{
    return std::pow (10.0, gain / 20.0);
}

// Anything no band moves comes out exactly one frame late, whatever the rate, block size or
// channel count, and whether the bands listen (below their thresholds) or there are none.
struct Reconstruction
{
    double rate;
    int block;
    bool stereo;
    bool listeningBands;
};

class SpectralReconstruction : public ::testing::TestWithParam<Reconstruction>
{
};

TEST_P (SpectralReconstruction, UntouchedSignalComesOutOneFrameLate)
{
    const Reconstruction c = GetParam();
    SpectralProcessor processor;
    processor.prepare (c.rate, c.stereo);
    const int frame = processor.latency();
    EXPECT_EQ (frame, SpectralProcessor::frameSizeFor (c.rate <= 50000.0 ? 1 : (c.rate <= 100000.0 ? 2 : 4)));

    Bands bands {};
    if (c.listeningBands)
        for (int i = 0; i < kNumBands; ++i)
            bands[static_cast<std::size_t> (i)] =
                spectralBell (static_cast<float> (40.0 * std::pow (1.3, i)), 1.0f, -12.0f, 20.0f, i % kNumPlacements);

    const int length = 6 * frame + 777;
    const Signal inLeft = noise (length, 1), inRight = noise (length, 2);
    Stereo s { inLeft, c.stereo ? inRight : Signal {}, {}, {} };
    play (processor, s, bands, c.block);

    double worst = 0.0;
    for (int k = frame; k < length; ++k)
    {
        const auto out = static_cast<std::size_t> (k), in = static_cast<std::size_t> (k - frame);
        worst = std::max (worst, std::abs (s.left[out] - inLeft[in]));
        if (c.stereo)
            worst = std::max (worst, std::abs (s.right[out] - inRight[in]));
    }
    EXPECT_LT (worst, 1e-12);
    for (int k = 0; k < frame; ++k)
        ASSERT_EQ (s.left[static_cast<std::size_t> (k)], 0.0) << "the first frame is silence, sample " << k;
}

INSTANTIATE_TEST_SUITE_P (RatesBlocksChannels, SpectralReconstruction,
                          ::testing::Values (Reconstruction { 48000.0, 512, true, true },
                                             Reconstruction { 48000.0, 1, false, true },
                                             Reconstruction { 44100.0, 333, true, false },
                                             Reconstruction { 96000.0, 4096, true, true },
                                             Reconstruction { 192000.0, 100, false, false }));

// A bell at 3 kHz, Q 4, range -6 dB, threshold -30 dB, with a 3 kHz sine that sits exactly on a
// bin and a 300 Hz sine outside the zone. A full-scale sine reads 0 dB, so an amplitude of 0.1
// reads -20 dB at its bin. The sine's neighbour bins read 6 dB less (the Hann window's side
// lines); the sine comes back with (2 g(bin) + g(neighbours)) / 3 of its amplitude.
struct OverThreshold
{
    const char* name;
    double overDb;
    double binChangeDb;        // at the sine's bin
    double neighbourChangeDb;  // at the two bins beside it, before their zone weight
};

void PrintTo (const OverThreshold& c, std::ostream* os)
{
    *os << c.name;
}

class SpectralGainComputer : public ::testing::TestWithParam<OverThreshold>
{
};

TEST_P (SpectralGainComputer, TurnsDownTheBinsOfTheZoneAndNothingElse)
{
    const OverThreshold c = GetParam();
    SpectralProcessor processor;
    processor.prepare (kRate, true);
    const Bands bands = oneBand (spectralBell (3000.0f, 4.0f, -6.0f, -30.0f));

    const int length = 2 * 48000;
    const Signal in = sum (tone (length, 3000.0, 0.1 * dB (c.overDb - 10.0)), tone (length, 300.0, 0.3));
    Stereo s { in, in, {}, {} };
    play (processor, s, bands, 256);

    const SpectralZone& zone = processor.zone (0);
    constexpr int bin = 128;  // 3000 Hz / (48000 Hz / 2048)
    EXPECT_NEAR (zone.binLevelDb[bin], -30.0 + c.overDb, 0.01);
    EXPECT_NEAR (zone.zoneWeight[bin], 1.0, 1e-3);

    const double neighbour = dB (c.neighbourChangeDb * static_cast<double> (zone.zoneWeight[bin + 1]));
    const double expected = 20.0 * std::log10 ((2.0 * dB (c.binChangeDb) + neighbour) / 3.0);
    const int from = length - 48000, to = length - 2 * kFrame;
    EXPECT_NEAR (gainDb (in, s.left, 3000.0, from, to), expected, 0.02);
    EXPECT_NEAR (gainDb (in, s.right, 3000.0, from, to), expected, 0.02);
    EXPECT_NEAR (gainDb (in, s.left, 300.0, from, to), 0.0, 0.01);
}

INSTANTIATE_TEST_SUITE_P (
    Levels, SpectralGainComputer,
    ::testing::Values (OverThreshold { "TenOverLosesFiveAtItsBin", 10.0, -5.0, -2.0 },
                       OverThreshold { "TwentyOverIsLimitedByTheRange", 20.0, -6.0, -6.0 },
                       OverThreshold { "InsideTheKnee", 2.0, -25.0 / 24.0, -1.0 / 24.0 },
                       OverThreshold { "BelowTheKneeIsUntouched", -4.0, 0.0, 0.0 }),
    [] (const ::testing::TestParamInfo<OverThreshold>& param) { return std::string (param.param.name); });

// The figures a spectral band publishes are the zone-weighted means over its bins.
TEST (SpectralProcessor, PublishesZoneWeightedMeans)
{
    SpectralProcessor processor;
    DynamicsReadout readout;
    processor.publishTo (&readout);
    processor.prepare (kRate, false);
    const Bands bands = oneBand (spectralBell (2000.0f, 1.0f, -4.0f, -50.0f));

    Stereo s { noise (kFrame * 20, 7), {}, {}, {} };
    play (processor, s, bands, kFrame / 4);  // every call ends on a frame

    const SpectralZone& zone = processor.zone (0);
    double weights = 0.0, levels = 0.0, changes = 0.0;
    for (int k = zone.lowBin; k <= zone.highBin; ++k)
    {
        const double w = zone.zoneWeight[static_cast<std::size_t> (k)];
        const double level = zone.binLevelDb[static_cast<std::size_t> (k)];
        const double over = level + 50.0;
        const double knee = over >= 3.0 ? over : (over > -3.0 ? (over + 3.0) * (over + 3.0) / 12.0 : 0.0);
        weights += w;
        levels += w * level;
        changes += w * w * -std::min (4.0, knee / 2.0);  // a bin's change carries its weight
    }
    ASSERT_GT (weights, 0.0);
    EXPECT_NEAR (readout.dynLevelDb[0].load(), levels / weights, 1e-3);
    EXPECT_NEAR (readout.dynOffsetDb[0].load(), changes / weights, 1e-3);
    EXPECT_LT (readout.dynOffsetDb[0].load(), -0.5f);
    EXPECT_FLOAT_EQ (readout.dynThresholdDb[0].load(), -50.0f);
}

// Each placement hears and moves its own signal: a loud 3 kHz sine on both channels in phase
// (no side) or in opposite phase (no mid), through one band of each placement.
struct PlacementCase
{
    const char* name;
    int placement;
    bool oppositePhase;
    bool stereo;
    bool leftTurnedDown, rightTurnedDown;
};

void PrintTo (const PlacementCase& c, std::ostream* os)
{
    *os << c.name;
}

class SpectralPlacement : public ::testing::TestWithParam<PlacementCase>
{
};

TEST_P (SpectralPlacement, ActsOnItsOwnSignal)
{
    const PlacementCase c = GetParam();
    SpectralProcessor processor;
    processor.prepare (kRate, c.stereo);
    const Bands bands = oneBand (spectralBell (3000.0f, 4.0f, -6.0f, -40.0f, c.placement));

    const int length = 48000;
    const Signal in = tone (length, 3000.0, 0.3);
    Stereo s { in, c.stereo ? scaled (in, c.oppositePhase ? -1.0 : 1.0) : Signal {}, {}, {} };
    play (processor, s, bands, 480);

    const int from = length / 2, to = length - 2 * kFrame;
    EXPECT_NEAR (gainDb (in, s.left, 3000.0, from, to), c.leftTurnedDown ? -6.0 : 0.0, 0.05);
    if (c.stereo)
    {
        EXPECT_NEAR (gainDb (in, s.right, 3000.0, from, to), c.rightTurnedDown ? -6.0 : 0.0, 0.05);
    }
}

INSTANTIATE_TEST_SUITE_P (
    Placements, SpectralPlacement,
    ::testing::Values (PlacementCase { "Stereo", placeStereo, false, true, true, true },
                       PlacementCase { "Left", placeLeft, false, true, true, false },
                       PlacementCase { "Right", placeRight, false, true, false, true },
                       PlacementCase { "MidOfMid", placeMid, false, true, true, true },
                       PlacementCase { "MidOfSide", placeMid, true, true, false, false },
                       PlacementCase { "SideOfSide", placeSide, true, true, true, true },
                       PlacementCase { "SideOfMid", placeSide, false, true, false, false },
                       PlacementCase { "MonoLeftActsAsStereo", placeLeft, false, false, true, false },
                       PlacementCase { "MonoMidActsAsStereo", placeMid, false, false, true, false },
                       PlacementCase { "MonoSideIsSkipped", placeSide, false, false, false, false }),
    [] (const ::testing::TestParamInfo<PlacementCase>& param) { return std::string (param.param.name); });

// With "External Sidechain" a loud sidechain turns down the bins of a quiet input; without the
// switch, or without a sidechain, the quiet input is heard and left alone.
struct SidechainCase
{
    const char* name;
    bool external;
    int sidechainChannels;
    bool turnedDown;
};

void PrintTo (const SidechainCase& c, std::ostream* os)
{
    *os << c.name;
}

class SpectralSidechain : public ::testing::TestWithParam<SidechainCase>
{
};

TEST_P (SpectralSidechain, LoudSidechainDrivesTheBins)
{
    const SidechainCase c = GetParam();
    SpectralProcessor processor;
    processor.prepare (kRate, true);
    BandSettings band = spectralBell (3000.0f, 4.0f, -6.0f, -40.0f);
    band.externalSidechain = c.external;
    const Bands bands = oneBand (band);

    const int length = 48000;
    const Signal in = tone (length, 3000.0, 0.003);  // about -50 dB at its bin
    const Signal loud = tone (length, 3000.0, 0.5);
    Stereo s { in, in, c.sidechainChannels > 0 ? loud : Signal {}, c.sidechainChannels > 1 ? loud : Signal {} };
    play (processor, s, bands, 256);

    const int from = length / 2, to = length - 2 * kFrame;
    EXPECT_NEAR (gainDb (in, s.left, 3000.0, from, to), c.turnedDown ? -6.0 : 0.0, 0.05);
    EXPECT_NEAR (gainDb (in, s.right, 3000.0, from, to), c.turnedDown ? -6.0 : 0.0, 0.05);
}

INSTANTIATE_TEST_SUITE_P (
    Sources, SpectralSidechain,
    ::testing::Values (SidechainCase { "StereoSidechain", true, 2, true },
                       SidechainCase { "MonoSidechain", true, 1, true },
                       SidechainCase { "SwitchOff", false, 2, false },
                       SidechainCase { "NoSidechainConnected", true, 0, false }),
    [] (const ::testing::TestParamInfo<SidechainCase>& param) { return std::string (param.param.name); });

// The bins follow the shared attack and release: after a loud burst drops below the knee, a
// short release gives the gain back at once and a long one holds it down.
TEST (SpectralProcessor, BinsReleaseWithTheSharedReleaseTime)
{
    for (const double releaseMs : { 10.0, 3000.0 })
    {
        SpectralProcessor processor;
        processor.prepare (kRate, false);
        const Bands bands = oneBand (spectralBell (3000.0f, 4.0f, -6.0f, -40.0f));

        const int length = 2 * 48000;
        Signal in = tone (length, 3000.0, 0.3);
        for (int k = length / 2; k < length; ++k)
            in[static_cast<std::size_t> (k)] *= 0.001;  // -60 dB, far below the knee
        Stereo s { in, {}, {}, {} };
        play (processor, s, bands, 256, 1.0, releaseMs);

        const int from = length / 2 + 9600, to = from + 9600;  // 200 to 400 ms after the drop
        const double gain = gainDb (in, s.left, 3000.0, from, to);
        if (releaseMs < 100.0)
            EXPECT_NEAR (gain, 0.0, 0.05);
        else
            EXPECT_LT (gain, -5.0);
    }
}

// An automatic threshold settles 4 dB above the zone's average level, so a steady noise is
// hardly touched; once it jumps 18 dB louder it is turned down.
TEST (SpectralProcessor, AutomaticThresholdFollowsTheZoneAverage)
{
    SpectralProcessor processor;
    DynamicsReadout readout;
    processor.publishTo (&readout);
    processor.prepare (kRate, false);
    BandSettings band = spectralBell (3000.0f, 1.0f, -6.0f, -90.0f);
    band.autoThreshold = true;
    const Bands bands = oneBand (band);

    Stereo steady { scaled (noise (12 * 48000, 3), 0.1), {}, {}, {} };
    play (processor, steady, bands, 256);
    EXPECT_NEAR (readout.dynThresholdDb[0].load(), readout.dynLevelDb[0].load() + 4.0f, 1.0f);
    EXPECT_GT (readout.dynOffsetDb[0].load(), -1.0f);

    Stereo loud { scaled (noise (48000 / 4, 4), 0.8), {}, {}, {} };
    play (processor, loud, bands, 256);
    EXPECT_LT (readout.dynOffsetDb[0].load(), -2.0f);
}

} // namespace
} // namespace vorlen
