// The Windows module's editor opened by a host under Wine, as a Windows host opens it:
// embedded in a window of the host, resized, closed, again and again, while another thread plays
// audio through the plug-in. The window size follows the scale the editor picks for the display.
#include "HostAudioThread.h"
#include "LoadedModule.h"

#include <gtest/gtest.h>

#include <array>

namespace vst3_editor_windows
{
namespace
{

constexpr double kRate = 48000.0;
constexpr int kBlock = 256;

void runMessageLoop (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

// The design size at one of the scales the editor opens at.
bool isDesignSizeAtAScale (int width, int height)
{
    for (const float scale : std::array { 0.5f, 0.75f, 0.9f, 1.0f, 1.15f, 1.25f, 1.5f })
        if (width == juce::roundToInt (1280.0f * scale) && height == juce::roundToInt (860.0f * scale))
            return true;
    return false;
}

TEST (Vst3EditorWindows, OpensResizesAndClosesAgainAndAgainWhileAudioRuns)
{
    auto plugin = vorlen::test::loadModule (kRate, kBlock);
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (plugin->hasEditor());
    plugin->prepareToPlay (kRate, kBlock);
    {
        vorlen::test::HostAudioThread audio (*plugin, kBlock);
        for (int round = 0; round < 5; ++round)
        {
            juce::Component hostWindow;
            hostWindow.setSize (2000, 1400);
            hostWindow.addToDesktop (0);
            hostWindow.setVisible (true);

            std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
            ASSERT_NE (editor, nullptr) << round;
            hostWindow.addAndMakeVisible (*editor);
            runMessageLoop (60);

            const int width = editor->getWidth(), height = editor->getHeight();
            EXPECT_TRUE (isDesignSizeAtAScale (width, height)) << width << " x " << height;

            // The user drags the window bigger, then back.
            editor->setSize (width + 120, height + 80);
            runMessageLoop (40);
            EXPECT_EQ (editor->getWidth(), width + 120) << round;
            EXPECT_EQ (editor->getHeight(), height + 80) << round;
            editor->setSize (width, height);
            runMessageLoop (40);

            hostWindow.removeChildComponent (editor.get());
            runMessageLoop (40);
            editor.reset();
            runMessageLoop (20);
        }
        EXPECT_GT (audio.blocksPlayed(), 20) << "audio ran throughout";
    }
    plugin->releaseResources();
}

} // namespace
} // namespace vst3_editor_windows
