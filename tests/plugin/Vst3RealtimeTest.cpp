// The built module, loaded as a host loads it and run on a thread of the host's own, with bands
// added and moved on every block, in every processing mode: not one allocation on that thread,
// and no lock but the framework's own.
//
// A module loaded at run time gets its thread-local storage from the allocator on each thread's
// first use, which a test binary linked with the same code never sees; only the real module on a
// fresh thread shows it (the module keeps its thread-local storage in the static block instead).
// The module is also built with a fix to the framework's VST3 client, which would otherwise copy
// a channel mapping on the heap in every process call.
//
// Locks are the framework's: JUCE's hosting code in this test takes a few of its own around the
// call, the client takes the processor's callback lock around the audio callback, and for every
// parameter change it receives, the parameter's listener lock with the parameter tree's
// listener-list lock inside it. So the block without parameter changes must take no lock inside
// another (nothing inside the callback lock), and every block must take exactly the locks the
// same module takes for the same host traffic with all its bands switched off.
//
// The same holds when the host's automation points lie inside its blocks, which the module
// runs in parts split at those points; JUCE's hosting sends every change at a block's start,
// so those blocks are sent through the module's own VST3 interfaces.
#include "support/RealtimeGuard.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include "DirectProcess.h"
#include "LoadedModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace vorlen::test::vst3_realtime
{

constexpr double kRate = 48000.0;
constexpr int kBlock = 32;
constexpr int kBlocks = 300;
constexpr int kModes = 3;

constexpr int kParamsPerBand = 14;
constexpr int kBands = 24;
constexpr int kMode = kBands * kParamsPerBand;
constexpr int kAutoGain = kBands * kParamsPerBand + 4;
constexpr int kGainQ = kBands * kParamsPerBand + 5;

constexpr int kLargeBlock = 2048;
constexpr int kLargeBlocks = 12;
constexpr int kPointSpacing = 64;

// Slots within a band, in host order.
enum BandParam
{
    used = 0,
    on = 1,
    freq = 2,
    gain = 3,
    q = 4,
    shape = 5,
    slope = 6,
    place = 7,
    dyn = 8,
    thr = 10,
    sc = 12,
    spec = 13
};

using Parameters = std::vector<juce::AudioProcessorParameter*>;

float choice (int index, int count)
{
    return static_cast<float> (index) / static_cast<float> (count - 1);
}

// What an automating host writes before block b: one more band in use every second block, every
// band in use gliding in frequency, gain and Q, and every 40 blocks new shapes, slopes and
// placements (so bands fade out and back in). Shapes and slopes cover the 72 dB/oct and
// brickwall cascades and the flat tilt. Every glide value written differs from the one before.
// Two bands in three are dynamic, every other one of them listening to the sidechain, and
// every fourth band is spectral.
void automate (const Parameters& parameters, int block)
{
    const auto set = [&] (int band, int slot, float value) {
        parameters[static_cast<std::size_t> (band * kParamsPerBand + slot)]->setValue (value);
    };

    for (int band = 0; band <= std::min (block / 2, kBands - 1); ++band)
    {
        const double phase = 0.05 * block + 0.7 * band;
        const int layout = block / 40 + band;
        set (band, used, 1.0f);
        set (band, freq, static_cast<float> (0.15 + 0.035 * band + 0.05 * std::sin (phase)));
        set (band, gain, static_cast<float> (0.5 + 0.3 * std::cos (phase)));
        set (band, q, static_cast<float> (0.5 + 0.2 * std::sin (1.3 * phase)));
        set (band, shape, choice (layout % 9, 9));
        set (band, slope, choice ((3 * layout + 1) % 10, 10));
        set (band, place, choice (layout % 5, 5));
        set (band, dyn, band % 3 != 2 ? 1.0f : 0.0f);
        set (band, thr, 0.5f);
        set (band, sc, band % 2 == 0 ? 1.0f : 0.0f);
        set (band, spec, band % 4 == 1 ? 1.0f : 0.0f);
    }
    parameters[kGainQ]->setValue ((block / 100) % 2 == 0 ? 1.0f : 0.0f);
}

struct Played
{
    std::vector<RealtimeCounts> perBlock;
    bool finite = true;
};

// Prepares a fresh instance on this (message) thread in the given processing mode with all 24
// bands in use, or all of them switched off, then plays kBlocks blocks on a new thread: the
// first block carries no parameter change and designs every band from scratch (as after a
// transport start), the others carry the automation above.
Played play (int mode, bool bandsOn)
{
    Played run;
    auto plugin = vorlen::test::loadModule (kRate, kBlock);
    EXPECT_NE (plugin, nullptr);
    if (plugin == nullptr)
        return run;

    const Parameters parameters (plugin->getParameters().begin(), plugin->getParameters().end());
    EXPECT_GT (parameters.size(), static_cast<std::size_t> (kGainQ));
    for (auto* p : parameters)
        if (p == nullptr)
            return run;

    auto layout = plugin->getBusesLayout();
    layout.inputBuses.getReference (1) = juce::AudioChannelSet::stereo();
    EXPECT_TRUE (plugin->setBusesLayout (layout));

    juce::AudioBuffer<float> buffer (juce::jmax (plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels()),
                                     kBlock);
    juce::MidiBuffer midi;

    plugin->prepareToPlay (kRate, kBlock);
    automate (parameters, 2 * kBands);
    for (int band = 0; band < kBands; ++band)
        parameters[static_cast<std::size_t> (band * kParamsPerBand + on)]->setValue (bandsOn ? 1.0f : 0.0f);
    parameters[kAutoGain]->setValue (1.0f);
    parameters[kMode]->setValue (choice (mode, kModes));
    buffer.clear();
    plugin->processBlock (buffer, midi);
    plugin->releaseResources();
    plugin->prepareToPlay (kRate, kBlock);

    run.perBlock.reserve (kBlocks);

    // A new thread has none of the module's thread-local storage yet, like a host's audio thread
    // the first time it calls into the plug-in.
    std::thread audioThread ([&] {
        for (int b = 0; b < kBlocks; ++b)
        {
            if (b > 0)
                automate (parameters, b);
            // Main and sidechain levels swing, so that the dynamic bands keep moving.
            for (int i = 0; i < kBlock; ++i)
            {
                const auto v = 0.25f * std::sin (0.07f * static_cast<float> (b * kBlock + i));
                const float level = (b / 5) % 2 == 0 ? 1.0f : 0.05f;
                buffer.setSample (0, i, level * v);
                buffer.setSample (1, i, -level * v);
                for (int ch = 2; ch < buffer.getNumChannels(); ++ch)
                    buffer.setSample (ch, i, (b / 7) % 2 == 0 ? 0.8f * v : 0.0f);
            }

            const RealtimeGuard guard;
            plugin->processBlock (buffer, midi);
            run.perBlock.push_back (guard.counts());

            for (int i = 0; i < kBlock; ++i)
                run.finite = run.finite && std::isfinite (buffer.getSample (0, i)) && std::isfinite (buffer.getSample (1, i));
        }
    });
    audioThread.join();
    plugin->releaseResources();
    return run;
}

// The points of large block `block`: every band's frequency, gain and Q along the glides above,
// a point every 64 samples, and in every fourth block new shapes, slopes and placements at
// sample 1000.
void automateInside (vorlen::test::DirectProcess& host, int block)
{
    const auto point = [&] (int band, int slot, int offset, double value) {
        host.addPoint (band * kParamsPerBand + slot, offset, value);
    };

    for (int band = 0; band < kBands; ++band)
    {
        for (int offset = 0; offset < kLargeBlock; offset += kPointSpacing)
        {
            const double phase = 0.05 * (block * kLargeBlock + offset) / kBlock + 0.7 * band;
            point (band, freq, offset, 0.15 + 0.035 * band + 0.05 * std::sin (phase));
            point (band, gain, offset, 0.5 + 0.3 * std::cos (phase));
            point (band, q, offset, 0.5 + 0.2 * std::sin (1.3 * phase));
        }
        if (block % 4 == 1)
        {
            const int layout = block / 4 + band;
            point (band, shape, 1000, choice (layout % 9, 9));
            point (band, slope, 1000, choice ((3 * layout + 1) % 10, 10));
            point (band, place, 1000, choice (layout % 5, 5));
        }
    }
}

// As play, in large blocks with the points above, sent through the module's own interfaces
// with the sidechain bus enabled. The set-up block (every band in use, dynamic and spectral as
// above, on or off; auto gain; the mode) is played on this thread before the instance is
// prepared again.
Played playWithPointsInside (int mode, bool bandsOn)
{
    Played run;
    auto plugin = vorlen::test::loadModule (kRate, kLargeBlock);
    EXPECT_NE (plugin, nullptr);
    if (plugin == nullptr)
        return run;

    auto layout = plugin->getBusesLayout();
    layout.inputBuses.getReference (1) = juce::AudioChannelSet::stereo();
    EXPECT_TRUE (plugin->setBusesLayout (layout));
    plugin->prepareToPlay (kRate, kLargeBlock);
    vorlen::test::DirectProcess host (*plugin);

    std::vector<float> left (kLargeBlock), right (kLargeBlock), sidechainLeft (kLargeBlock), sidechainRight (kLargeBlock);
    for (int band = 0; band < kBands; ++band)
    {
        const auto setUp = [&] (int slot, bool value) { host.addPoint (band * kParamsPerBand + slot, 0, value ? 1.0 : 0.0); };
        setUp (used, true);
        setUp (on, bandsOn);
        setUp (dyn, band % 3 != 2);
        setUp (sc, band % 2 == 0);
        setUp (spec, band % 4 == 1);
        host.addPoint (band * kParamsPerBand + thr, 0, 0.5);
    }
    host.addPoint (kAutoGain, 0, 1.0);
    host.addPoint (kMode, 0, choice (mode, kModes));
    EXPECT_EQ (host.process (left.data(), right.data(), kLargeBlock, sidechainLeft.data(), sidechainRight.data()),
               Steinberg::kResultOk);
    plugin->releaseResources();
    plugin->prepareToPlay (kRate, kLargeBlock);

    run.perBlock.reserve (kLargeBlocks);
    std::thread audioThread ([&] {
        for (int b = 0; b < kLargeBlocks; ++b)
        {
            automateInside (host, b);
            for (std::size_t i = 0; i < left.size(); ++i)
            {
                const auto t = static_cast<float> (static_cast<std::size_t> (b * kLargeBlock) + i);
                const auto v = 0.25f * std::sin (0.07f * t);
                const float level = (static_cast<int> (i) / 512 + b) % 2 == 0 ? 1.0f : 0.05f;
                left[i] = level * v;
                right[i] = -level * v;
                sidechainLeft[i] = sidechainRight[i] = (static_cast<int> (i) / 700 + b) % 2 == 0 ? 0.8f * v : 0.0f;
            }

            const RealtimeGuard guard;
            const auto result = host.process (left.data(), right.data(), kLargeBlock, sidechainLeft.data(), sidechainRight.data());
            run.perBlock.push_back (guard.counts());
            run.finite = run.finite && result == Steinberg::kResultOk;

            for (std::size_t i = 0; i < left.size(); ++i)
                run.finite = run.finite && std::isfinite (left[i]) && std::isfinite (right[i]);
        }
    });
    audioThread.join();
    plugin->releaseResources();
    return run;
}

// Every block of both runs free of allocations, and the working run taking exactly the locks
// the idle run takes (the framework's own), block by block.
void expectNoAllocationAndTheIdleLocks (const Played& idle, const Played& working, int blocks)
{
    ASSERT_EQ (idle.perBlock.size(), static_cast<std::size_t> (blocks));
    ASSERT_EQ (working.perBlock.size(), static_cast<std::size_t> (blocks));

    for (std::size_t b = 0; b < working.perBlock.size(); ++b)
    {
        const auto& counts = working.perBlock[b];
        EXPECT_EQ (counts.allocations, 0) << "block " << b;
        EXPECT_EQ (idle.perBlock[b].allocations, 0) << "block " << b;
        EXPECT_EQ (counts.locks, idle.perBlock[b].locks) << "block " << b;
        EXPECT_EQ (counts.nestedLocks, idle.perBlock[b].nestedLocks) << "block " << b;
    }
}

class Vst3Realtime : public testing::TestWithParam<int>
{
};

TEST_P (Vst3Realtime, ProcessOnAFreshHostThreadNeitherAllocatesNorLocks)
{
    if (! RealtimeGuard::available())
        GTEST_SKIP() << "the allocator belongs to the sanitizer in this build";

    const Played idle = play (GetParam(), false);
    const Played working = play (GetParam(), true);
    expectNoAllocationAndTheIdleLocks (idle, working, kBlocks);
    EXPECT_EQ (working.perBlock[0].nestedLocks, 0) << "the first block carries no parameter change";
    EXPECT_TRUE (working.finite);
}

TEST_P (Vst3Realtime, BlocksWithPointsInsideNeitherAllocateNorLock)
{
    if (! RealtimeGuard::available())
        GTEST_SKIP() << "the allocator belongs to the sanitizer in this build";

    const Played idle = playWithPointsInside (GetParam(), false);
    const Played working = playWithPointsInside (GetParam(), true);
    expectNoAllocationAndTheIdleLocks (idle, working, kLargeBlocks);
    EXPECT_TRUE (working.finite);
}

// "Zero Latency", "Natural Phase", "Linear Phase".
INSTANTIATE_TEST_SUITE_P (EveryMode, Vst3Realtime, testing::Range (0, kModes));

} // namespace vorlen::test::vst3_realtime
