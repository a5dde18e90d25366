#include "processor/InstanceRegistry.h"
#include "processor/QuorvalVorlenProcessor.h"
#include "processor/UiProperties.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <numeric>
#include <random>
#include <thread>
#include <vector>

// Many instances in one process, the way a large project has them: 64 processors created and
// destroyed in random order on the message thread while their timers run, some of them playing
// audio on threads of their own and some watching the others. Built with AddressSanitizer and
// with ThreadSanitizer, this is where use after free and data races between the audio thread,
// the timers and the registry show up.

namespace vorlen
{
namespace
{

// One instance, optionally playing: an audio thread calls processBlock until told to stop.
class Instance
{
public:
    Instance (bool playing, bool editorOpen, unsigned seed)
    {
        processor.prepareToPlay (48000.0, 256);
        processor.setEditorOpen (editorOpen);
        // The smallest FFT: the sanitizers make large ones slow, and the size changes no hand-over.
        processor.setUiProperty (ui::anaRes.name, 0);
        processor.setBandParameter (static_cast<int> (seed % kNumBands), params::used, 1.0f);
        processor.setBandParameter (static_cast<int> (seed % kNumBands), params::gain, 4.0f);
        if (playing)
            audio = std::thread ([this, seed] { play (seed); });
    }

    ~Instance()
    {
        stop.store (true);
        if (audio.joinable())
            audio.join();
    }

    QuorvalVorlenProcessor processor;

private:
    void play (unsigned seed)
    {
        juce::AudioBuffer<float> block (processor.getTotalNumInputChannels(), 256);
        juce::MidiBuffer midi;
        juce::Random random (static_cast<juce::int64> (seed));
        while (! stop.load())
        {
            for (int ch = 0; ch < block.getNumChannels(); ++ch)
                for (int i = 0; i < block.getNumSamples(); ++i)
                    block.setSample (ch, i, random.nextFloat() - 0.5f);
            processor.processBlock (block, midi);
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    }

    std::atomic<bool> stop { false };
    std::thread audio;
};

TEST (ManyInstances, CreatedAndDestroyedInRandomOrderWhileRunning)
{
    constexpr int slots = 64;
    constexpr int maxPlaying = 4;
    auto& registry = InstanceRegistry::instance();
    std::mt19937 random (1234);
    std::array<std::unique_ptr<Instance>, slots> instances;
    std::array<bool, slots> playing {};
    int created = 0;

    const auto countPlaying = [&] { return static_cast<int> (std::count (playing.begin(), playing.end(), true)); };
    const auto runTimers = [] (int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); };

    // Every slot filled once, then emptied and refilled at random, then all emptied at random.
    for (int step = 0; step < 3 * slots; ++step)
    {
        const auto slot = static_cast<size_t> (random() % slots);
        if (instances[slot] == nullptr && created < 2 * slots)
        {
            const bool play = countPlaying() < maxPlaying && random() % 2 == 0;
            instances[slot] = std::make_unique<Instance> (play, random() % 3 == 0, static_cast<unsigned> (random()));
            playing[slot] = play;
            ++created;
            if (random() % 4 == 0)
                registry.setWatching (instances[slot]->processor.getRegistryId(), true);
        }
        else if (instances[slot] != nullptr)
        {
            instances[slot].reset();
            playing[slot] = false;
        }

        const auto live = std::count_if (instances.begin(), instances.end(), [] (const auto& i) { return i != nullptr; });
        if (step % 3 == 0)
        {
            for (const auto& instance : instances)
            {
                if (instance != nullptr)
                {
                    EXPECT_EQ (static_cast<long> (registry.getOthers (instance->processor.getRegistryId()).size()), live - 1);
                }
            }
        }
        runTimers (1 + static_cast<int> (random() % 4));
    }

    std::vector<size_t> order (slots);
    std::iota (order.begin(), order.end(), size_t { 0 });
    std::shuffle (order.begin(), order.end(), random);
    for (size_t slot : order)
    {
        instances[slot].reset();
        runTimers (1);
    }

    EXPECT_GE (created, slots);
    EXPECT_EQ (registry.watcherCount(), 0) << "every watch left with its processor";
    EXPECT_TRUE (registry.getOthers (0).empty());
}

} // namespace
} // namespace vorlen
