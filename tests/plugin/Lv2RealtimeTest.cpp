// The built LV2 plug-in, loaded through JUCE's LV2 hosting and run on a thread of the host's own
// with its sidechain connected, bands added and moved on every block, in every processing mode:
// not one allocation on that thread, the host's own work included (it writes each block's
// parameter changes into the plug-in's control port and reads its latency port).
#include "support/RealtimeGuard.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include "LoadedLv2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace vorlen::test::lv2_realtime
{

constexpr double kRate = 48000.0;
constexpr int kBlock = 32;
constexpr int kBlocks = 200;
constexpr int kBands = 24;

// The band parameters the automation moves, by their IDs' suffixes.
enum BandParam
{
    used,
    freq,
    gain,
    q,
    shape,
    slope,
    place,
    dyn,
    sc,
    spec,
    numMoved
};
constexpr std::array<const char*, numMoved> suffixes { "used", "freq", "gain", "q", "shape", "slope", "place", "dyn", "sc", "spec" };

// The host normalises an LV2 parameter linearly over its range, so a choice of n sits at i / (n - 1).
float choice (int index, int count)
{
    return static_cast<float> (index) / static_cast<float> (count - 1);
}

using BandParameters = std::array<std::array<juce::AudioProcessorParameter*, numMoved>, kBands>;

// What an automating host writes before block b: one more band in use every second block,
// every band in use gliding in frequency (about 150 Hz to 5 kHz), gain and Q, and every 40
// blocks new shapes, slopes and placements. Two bands in three are dynamic, every other one
// of them listening to the sidechain, and every fourth band is spectral.
void automate (const BandParameters& bands, int block)
{
    for (int band = 0; band <= std::min (block / 2, kBands - 1); ++band)
    {
        const auto& p = bands[(std::size_t) band];
        const double phase = 0.05 * block + 0.7 * band;
        const int layout = block / 40 + band;
        p[used]->setValue (1.0f);
        p[freq]->setValue (static_cast<float> (0.02 + 0.004 * band + 0.01 * std::sin (phase)));
        p[gain]->setValue (static_cast<float> (0.5 + 0.3 * std::cos (phase)));
        p[q]->setValue (static_cast<float> (0.03 + 0.02 * std::sin (1.3 * phase)));
        p[shape]->setValue (choice (layout % 9, 9));
        p[slope]->setValue (choice ((3 * layout + 1) % 10, 10));
        p[place]->setValue (choice (layout % 5, 5));
        p[dyn]->setValue (band % 3 != 2 ? 1.0f : 0.0f);
        p[sc]->setValue (band % 2 == 0 ? 1.0f : 0.0f);
        p[spec]->setValue (band % 4 == 1 ? 1.0f : 0.0f);
    }
}

class Lv2Realtime : public testing::TestWithParam<const char*>
{
};

TEST_P (Lv2Realtime, ProcessOnAFreshHostThreadDoesNotAllocate)
{
    if (! RealtimeGuard::available())
        GTEST_SKIP() << "the allocator belongs to the sanitizer in this build";

    auto plugin = vorlen::test::loadLv2 (kRate, kBlock);
    ASSERT_NE (plugin, nullptr);
    BandParameters bands {};
    for (int band = 0; band < kBands; ++band)
        for (int p = 0; p < numMoved; ++p)
        {
            bands[(std::size_t) band][(std::size_t) p] = vorlen::test::lv2Parameter (*plugin, "b" + juce::String (band + 1) + "_" + suffixes[(std::size_t) p]);
            ASSERT_NE (bands[(std::size_t) band][(std::size_t) p], nullptr);
        }

    auto layout = plugin->getBusesLayout();
    layout.inputBuses.getReference (1) = juce::AudioChannelSet::stereo();
    ASSERT_TRUE (plugin->setBusesLayout (layout));
    juce::AudioBuffer<float> buffer (plugin->getTotalNumInputChannels(), kBlock);
    juce::MidiBuffer midi;

    // The mode and auto gain reach the plug-in with a block on this thread; preparing again
    // (which makes the host re-create the plug-in from its state) starts the run afresh.
    plugin->prepareToPlay (kRate, kBlock);
    vorlen::test::setLv2Parameter (*plugin, "mode", GetParam());
    vorlen::test::setLv2Parameter (*plugin, "autoGain", "On");
    buffer.clear();
    plugin->processBlock (buffer, midi);
    plugin->releaseResources();
    plugin->prepareToPlay (kRate, kBlock);
    std::vector<RealtimeCounts> perBlock;
    perBlock.reserve (kBlocks);
    bool finite = true;

    // A new thread has none of the plug-in's thread-local storage yet, like a host's audio
    // thread the first time it calls into the plug-in.
    std::thread audioThread ([&] {
        for (int b = 0; b < kBlocks; ++b)
        {
            automate (bands, b);
            for (int i = 0; i < kBlock; ++i)
            {
                const auto v = 0.25f * std::sin (0.07f * static_cast<float> (b * kBlock + i));
                const float level = (b / 5) % 2 == 0 ? 1.0f : 0.05f;
                buffer.setSample (0, i, level * v);
                buffer.setSample (1, i, -level * v);
                buffer.setSample (2, i, (b / 7) % 2 == 0 ? 0.8f * v : 0.0f);
                buffer.setSample (3, i, (b / 7) % 2 == 0 ? 0.8f * v : 0.0f);
            }

            const RealtimeGuard guard;
            plugin->processBlock (buffer, midi);
            perBlock.push_back (guard.counts());

            for (int i = 0; i < kBlock; ++i)
                finite = finite && std::isfinite (buffer.getSample (0, i)) && std::isfinite (buffer.getSample (1, i));
        }
    });
    audioThread.join();
    plugin->releaseResources();

    ASSERT_EQ (perBlock.size(), static_cast<std::size_t> (kBlocks));
    for (std::size_t b = 0; b < perBlock.size(); ++b)
    {
        EXPECT_EQ (perBlock[b].allocations, 0) << "block " << b;
        EXPECT_GT (perBlock[b].locks, 0) << "block " << b << ": the guard sees the client take the processor's callback lock";
    }
    EXPECT_TRUE (finite);
}

INSTANTIATE_TEST_SUITE_P (EveryMode, Lv2Realtime, testing::Values ("Zero Latency", "Natural Phase", "Linear Phase"));

} // namespace vorlen::test::lv2_realtime
