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
#include "support/RealtimeGuard.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include "LoadedModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace
{

using vorlen::test::RealtimeCounts;
using vorlen::test::RealtimeGuard;

constexpr double kRate = 48000.0;
constexpr int kBlock = 32;
constexpr int kBlocks = 300;
constexpr int kModes = 3;

constexpr int kParamsPerBand = 14;
constexpr int kBands = 24;
constexpr int kMode = kBands * kParamsPerBand;
constexpr int kAutoGain = kBands * kParamsPerBand + 4;
constexpr int kGainQ = kBands * kParamsPerBand + 5;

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

class Vst3Realtime : public testing::TestWithParam<int>
{
};

TEST_P (Vst3Realtime, ProcessOnAFreshHostThreadNeitherAllocatesNorLocks)
{
    if (! RealtimeGuard::available())
        GTEST_SKIP() << "the allocator belongs to the sanitizer in this build";

    const Played idle = play (GetParam(), false);
    const Played working = play (GetParam(), true);
    ASSERT_EQ (idle.perBlock.size(), static_cast<std::size_t> (kBlocks));
    ASSERT_EQ (working.perBlock.size(), static_cast<std::size_t> (kBlocks));

    for (std::size_t b = 0; b < working.perBlock.size(); ++b)
    {
        const auto& counts = working.perBlock[b];
        EXPECT_EQ (counts.allocations, 0) << "block " << b;
        EXPECT_EQ (idle.perBlock[b].allocations, 0) << "block " << b;
        EXPECT_EQ (counts.locks, idle.perBlock[b].locks) << "block " << b;
        EXPECT_EQ (counts.nestedLocks, idle.perBlock[b].nestedLocks) << "block " << b;
    }
    EXPECT_EQ (working.perBlock[0].nestedLocks, 0) << "the first block carries no parameter change";
    EXPECT_TRUE (working.finite);
}

// "Zero Latency", "Natural Phase", "Linear Phase".
INSTANTIATE_TEST_SUITE_P (EveryMode, Vst3Realtime, testing::Range (0, kModes));

} // namespace
