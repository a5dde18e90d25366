// The Windows module's editor opened by a host under Wine, as a Windows host opens it:
// embedded in a window of the host, resized, closed, again and again, while another thread plays
// audio through the plug-in. The window size follows the scale the editor picks for the display.
#include "HostedEditorRounds.h"
#include "LoadedModule.h"

#include <gtest/gtest.h>

#include <array>

namespace vst3_editor_windows
{
namespace
{

constexpr double kRate = 48000.0;
constexpr int kBlock = 256;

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
            SCOPED_TRACE (round);
            vorlen::test::openResizeAndClose (*plugin, [] (int width, int height) {
                EXPECT_TRUE (isDesignSizeAtAScale (width, height)) << width << " x " << height;
            });
        }
        EXPECT_GT (audio.blocksPlayed(), 20) << "audio ran throughout";
    }
    plugin->releaseResources();
}

} // namespace
} // namespace vst3_editor_windows
