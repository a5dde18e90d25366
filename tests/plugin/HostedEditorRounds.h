#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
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

// One round of a host with the plug-in's editor: opened in a window of the host, its opening
// size given to the check, dragged bigger by the user and back, taken out and closed.
inline void openResizeAndClose (juce::AudioPluginInstance& plugin, const std::function<void (int, int)>& checkOpeningSize)
{
    const auto runMessageLoop = [] (int milliseconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds); };

    juce::Component hostWindow;
    hostWindow.setSize (2000, 1400);
    hostWindow.addToDesktop (0);
    hostWindow.setVisible (true);

    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin.createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    hostWindow.addAndMakeVisible (*editor);
    runMessageLoop (60);

    const int width = editor->getWidth(), height = editor->getHeight();
    checkOpeningSize (width, height);

    editor->setSize (width + 120, height + 80);
    runMessageLoop (40);
    EXPECT_EQ (editor->getWidth(), width + 120);
    EXPECT_EQ (editor->getHeight(), height + 80);
    editor->setSize (width, height);
    runMessageLoop (40);

    // The framework's embedding component (host side) answers the plug-in window's configure
    // events with a posted call that holds a raw pointer to itself, so the events of taking the
    // editor out are let through while it still exists.
    hostWindow.removeChildComponent (editor.get());
    runMessageLoop (40);
    editor.reset();
    runMessageLoop (20);
}

} // namespace vorlen::test
