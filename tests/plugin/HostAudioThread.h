#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace vorlen::test
{

// A host's audio thread: blocks of a quiet sine for as long as it runs.
class HostAudioThread
{
public:
    HostAudioThread (juce::AudioPluginInstance& p, int blockSize) : plugin (p), block (blockSize)
    {
        thread = std::thread ([this] { run(); });
    }

    ~HostAudioThread()
    {
        running = false;
        thread.join();
    }

    HostAudioThread (const HostAudioThread&) = delete;
    HostAudioThread& operator= (const HostAudioThread&) = delete;

    int blocksPlayed() const { return blocks.load(); }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (std::max (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels()), block);
        juce::MidiBuffer midi;
        double phase = 0.0;
        while (running)
        {
            buffer.clear();
            for (int i = 0; i < block; ++i, phase += 0.06)
                for (int c = 0; c < 2; ++c)
                    buffer.setSample (c, i, 0.25f * static_cast<float> (std::sin (phase)));
            plugin.processBlock (buffer, midi);
            ++blocks;
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    }

    juce::AudioPluginInstance& plugin;
    const int block;
    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::thread thread;
};

} // namespace vorlen::test
