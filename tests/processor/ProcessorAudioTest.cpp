#include "processor/QuorvalVorlenProcessor.h"
#include "support/RealtimeGuard.h"
#include "support/ProcessorSeam.h"

#include <gtest/gtest.h>

#include <vector>

namespace vorlen
{
namespace
{

using Set = juce::AudioChannelSet;

// The output bus mirrors the main input. A disabled sidechain still takes the second input bus,
// with zero channels.
juce::AudioProcessor::BusesLayout layoutOf (Set main, Set sidechain)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (main);
    layout.inputBuses.add (sidechain);
    layout.outputBuses.add (main);
    return layout;
}

TEST (ProcessorLayouts, AcceptsMonoOrStereoWithOptionalSidechain)
{
    QuorvalVorlenProcessor processor;
    struct Case
    {
        Set in, sidechain, out;
        bool accepted;
    };
    const Case cases[] = {
        { Set::stereo(), Set::stereo(), Set::stereo(), true },
        { Set::stereo(), Set::mono(), Set::stereo(), true },
        { Set::stereo(), Set::disabled(), Set::stereo(), true },
        { Set::mono(), Set::disabled(), Set::mono(), true },
        { Set::mono(), Set::stereo(), Set::mono(), true },
        { Set::stereo(), Set::disabled(), Set::mono(), false },
        { Set::mono(), Set::disabled(), Set::stereo(), false },
        { Set::stereo(), Set::create5point1(), Set::stereo(), false },
        { Set::create5point1(), Set::disabled(), Set::create5point1(), false },
    };
    for (const auto& c : cases)
    {
        auto layout = layoutOf (c.in, c.sidechain);
        // layoutOf has copied the main input to the output, so the output is replaced here;
        // otherwise the stereo-to-mono and mono-to-stereo cases could not be expressed.
        layout.outputBuses.getReference (0) = c.out;
        EXPECT_EQ (processor.checkBusesLayoutSupported (layout), c.accepted)
            << c.in.getDescription() << " / " << c.sidechain.getDescription() << " / " << c.out.getDescription();
    }
}

// A processor prepared for a given layout, with a host-sized buffer to feed it.
struct PreparedProcessor : testing::Test
{
    QuorvalVorlenProcessor processor;
    juce::MidiBuffer midi;

    // ASSERT_TRUE in a void helper returns from the helper only: after a refused layout
    // prepareToPlay is skipped, but the calling test runs on.
    void prepare (Set main, Set sidechain, int blockSize = 512)
    {
        ASSERT_TRUE (processor.setBusesLayout (layoutOf (main, sidechain)));
        processor.prepareToPlay (48000.0, blockSize);
    }

    // The channel count spans both input buses: stereo main with a mono sidechain gives 3
    // channels, with a disabled sidechain 2.
    juce::AudioBuffer<float> buffer (int numSamples, float value = 0.0f)
    {
        juce::AudioBuffer<float> b (processor.getTotalNumInputChannels(), numSamples);
        for (int ch = 0; ch < b.getNumChannels(); ++ch)
            juce::FloatVectorOperations::fill (b.getWritePointer (ch), value, numSamples);
        return b;
    }
};

// 32 is raised to 64 while 65 stays 65, so this is a lower limit and not a rounding to powers of
// two or multiples of 64.
TEST_F (PreparedProcessor, EnginePreparedWithAtLeast64Samples)
{
    prepare (Set::stereo(), Set::disabled(), 32);
    EXPECT_EQ (processor.getEngine().getMaxBlock(), 64);
    prepare (Set::stereo(), Set::disabled(), 65);
    EXPECT_EQ (processor.getEngine().getMaxBlock(), 65);
}

TEST_F (PreparedProcessor, MetersReadSilenceAndFullScale)
{
    prepare (Set::stereo(), Set::disabled());
    auto block = buffer (512);
    processor.processBlock (block, midi);
    // Digital silence has no finite level in dB, so the meter is expected to stop at exactly -100.
    EXPECT_EQ (processor.getOutputLevelDb (0), -100.0f);
    EXPECT_EQ (processor.getOutputLevelDb (1), -100.0f);

    // A single negative sample must read 0 dB, which needs a peak of absolute values; an average
    // over 512 samples would be far lower. The left meter staying at -100 shows that the channels
    // are metered separately.
    block.setSample (1, 100, -1.0f);
    processor.processBlock (block, midi);
    EXPECT_EQ (processor.getOutputLevelDb (0), -100.0f);
    EXPECT_FLOAT_EQ (processor.getOutputLevelDb (1), 0.0f);
}

TEST_F (PreparedProcessor, MonoMetersShowTheOneChannelTwice)
{
    prepare (Set::mono(), Set::disabled());
    auto block = buffer (256, 0.5f);
    processor.processBlock (block, midi);
    // 20 * log10 (0.5) is -6.0206 dB.
    EXPECT_NEAR (processor.getOutputLevelDb (0), -6.0206f, 1.0e-3f);
    EXPECT_EQ (processor.getOutputLevelDb (0), processor.getOutputLevelDb (1));
}

TEST_F (PreparedProcessor, SidechainFlagFollowsTheBus)
{
    struct Case
    {
        Set sidechain;
        bool active;
    };
    // One processor runs through the three layouts, so the flag also has to change when the bus
    // appears between two prepare calls.
    for (const auto& c : { Case { Set::disabled(), false }, Case { Set::mono(), true }, Case { Set::stereo(), true } })
    {
        prepare (Set::stereo(), c.sidechain);
        auto block = buffer (128);
        processor.processBlock (block, midi);
        EXPECT_EQ (processor.isSidechainActive(), c.active) << c.sidechain.getDescription();
    }
}

// A dynamic bell set to the external sidechain hears the sidechain bus of every layout: a loud
// tone there ducks it by its range while the main signal is quiet; without the bus it follows
// the quiet main signal and stays put.
TEST_F (PreparedProcessor, SidechainBusReachesTheDetectors)
{
    struct Case
    {
        Set main, sidechain;
        float offset;
    };
    const Case cases[] = {
        { Set::stereo(), Set::stereo(), -6.0f }, { Set::stereo(), Set::mono(), -6.0f },
        { Set::mono(), Set::stereo(), -6.0f },   { Set::mono(), Set::mono(), -6.0f },
        { Set::stereo(), Set::disabled(), 0.0f }, { Set::mono(), Set::disabled(), 0.0f },
    };
    for (const auto& c : cases)
    {
        prepare (c.main, c.sidechain);
        // Threshold and range are left at the BandSettings defaults, so the expected -6 dB depends
        // on those defaults.
        BandSettings bell;
        bell.used = true;
        bell.frequency = 1000.0f;
        bell.dynamic = true;
        bell.externalSidechain = true;
        processor.setBand (0, bell);

        const int mainChannels = c.main.size();
        auto block = buffer (512);
        // 100 blocks of 512 samples are about 1.07 s at 48 kHz, which gives the gain time to
        // settle within the 1e-6 dB tolerance. The block is refilled on each pass because
        // processBlock has replaced its contents.
        for (int b = 0; b < 100; ++b)
        {
            for (int i = 0; i < 512; ++i)
            {
                // The phase counts samples across blocks (b * 512 + i), so the tone has no jump at
                // block borders.
                const float tone = std::sin (2.0f * juce::MathConstants<float>::pi * 1000.0f * float (b * 512 + i) / 48000.0f);
                for (int ch = 0; ch < block.getNumChannels(); ++ch)
                    block.setSample (ch, i, (ch < mainChannels ? 0.001f : 0.5f) * tone);
            }
            processor.processBlock (block, midi);
        }
        EXPECT_NEAR (processor.getEngine().getDynamicGainDb (0), c.offset, 1e-6f)
            << c.main.getDescription() << " / " << c.sidechain.getDescription();
    }
}

TEST_F (PreparedProcessor, EmptyBlockUpdatesNothing)
{
    prepare (Set::stereo(), Set::mono());
    auto block = buffer (64, 1.0f);
    processor.processBlock (block, midi);
    ASSERT_TRUE (processor.isSidechainActive());

    // Three channels match stereo plus mono, but there are no samples. Metering this block as
    // silence would drop the level from 0 dB to the -100 floor.
    juce::AudioBuffer<float> empty (3, 0);
    processor.processBlock (empty, midi);
    EXPECT_TRUE (processor.isSidechainActive());
    EXPECT_FLOAT_EQ (processor.getOutputLevelDb (0), 0.0f);
}

TEST_F (PreparedProcessor, HostBlocksLargerThanAnnouncedPassThrough)
{
    prepare (Set::stereo(), Set::disabled(), 64);
    auto block = buffer (2048);
    // The ramp repeats every 97 samples, which does not line up with the announced 64, so a chunk
    // that is repeated, dropped or misplaced inside the 2048 samples changes the comparison.
    for (int i = 0; i < 2048; ++i)
        block.setSample (0, i, static_cast<float> (i % 97) / 97.0f);
    // Copied before the call, as processBlock writes its result into the same buffer. No band is
    // in use, so the samples must match exactly.
    const juce::AudioBuffer<float> input (block);
    processor.processBlock (block, midi);
    for (int i = 0; i < 2048; ++i)
        ASSERT_EQ (block.getSample (0, i), input.getSample (0, i)) << i;
}

TEST_F (PreparedProcessor, AudioCallbackNeitherAllocatesNorLocks)
{
    if (! test::RealtimeGuard::available())
        GTEST_SKIP() << "the sanitizer owns the allocator";
    prepare (Set::stereo(), Set::stereo(), 512);
    auto block = buffer (2048, 0.25f);
    // Bands 0, 1 and 2 are set up as static, dynamic and spectral, so the guarded calls cover the
    // three kinds together. The block is also four times the announced 512 samples.
    processor.setBandParameter (0, params::used, 1.0f);
    processor.setBandParameter (0, params::gain, 6.0f);
    processor.setBandParameter (1, params::used, 1.0f);
    processor.setBandParameter (1, params::dynamic, 1.0f);
    processor.setBandParameter (1, params::externalSidechain, 1.0f);
    processor.setBandParameter (1, params::threshold, -60.0f);
    processor.setBandParameter (2, params::used, 1.0f);
    processor.setBandParameter (2, params::dynamic, 1.0f);
    processor.setBandParameter (2, params::spectral, 1.0f);
    processor.setBandParameter (2, params::externalSidechain, 1.0f);
    processor.setBandParameter (2, params::threshold, -60.0f);
    // One block runs before the guard exists, so what the first pass after the parameter changes
    // does is not counted.
    processor.processBlock (block, midi);

    test::RealtimeCounts counts;
    {
        test::RealtimeGuard guard;
        for (int i = 0; i < 20; ++i)
        {
            // The sidechain swings, so that the dynamic and spectral bands move all the time.
            for (int ch = 2; ch < block.getNumChannels(); ++ch)
                juce::FloatVectorOperations::fill (block.getWritePointer (ch), i % 2 == 0 ? 0.9f : 0.001f, 2048);
            processor.processBlock (block, midi);
        }
        // The counts are copied out while the guard is alive and checked after it is gone, which
        // keeps the test macros' own work out of them.
        counts = guard.counts();
    }
    EXPECT_EQ (counts.allocations, 0);
    EXPECT_EQ (counts.locks, 0);
}

TEST (ProcessorTrackName, KeepsTheLastNonEmptyNameTheHostGives)
{
    QuorvalVorlenProcessor processor;
    juce::AudioProcessor::TrackProperties properties;
    properties.name = "Lead Vocal";
    processor.updateTrackProperties (properties);
    EXPECT_EQ (test::ProcessorSeam::trackName (processor), "Lead Vocal");

    properties.name = {};
    processor.updateTrackProperties (properties);
    EXPECT_EQ (test::ProcessorSeam::trackName (processor), "Lead Vocal");
}

// Checks the guard itself: the zero counts expected of the audio callback mean something only if
// real allocations and locks are seen.
TEST (RealtimeGuard, SeesAllocationsAndLocks)
{
    if (! test::RealtimeGuard::available())
        GTEST_SKIP() << "the sanitizer owns the allocator";

    test::RealtimeCounts counts;
    {
        test::RealtimeGuard guard;
        juce::HeapBlock<float> heap (64);
        std::vector<int> vector (64, 1);
        // Using both blocks, 1 from the vector plus 1 for the non-null pointer, gives the
        // allocations a visible effect.
        EXPECT_EQ (vector[3] + static_cast<int> (heap.get() != nullptr), 2);
        juce::CriticalSection outer;
        juce::CriticalSection inner;
        {
            // Taken and released on its own, this lock counts but is not nested. Outer and then
            // inner follow, making three locks, of which only inner is taken while another is
            // held.
            const juce::ScopedLock released (outer);
        }
        const juce::ScopedLock held (outer);
        const juce::ScopedLock nested (inner);
        counts = guard.counts();
    }
    EXPECT_GE (counts.allocations, 1);
    EXPECT_GE (counts.locks, 3);
    EXPECT_EQ (counts.nestedLocks, 1);
}

} // namespace
} // namespace vorlen
