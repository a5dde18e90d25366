// The built module's editor opened through JUCE's VST3 hosting on a real (virtual) X display,
// as a host opens it, and the LV2 plug-in's through JUCE's LV2 hosting: embedded in a window of
// the host, resized, closed, twenty times in a row (five for the LV2, which shares the editor),
// while another thread plays audio through the plug-in. Each opening reads the per-user
// language file, which the test flips between openings, so the editor comes up in English and
// Spanish in turn. Run under xvfb-run (see CMakeLists.txt); the sanitizer build checks for leaks.
// Also, on the same display, the editor built into this binary: what an idle tick repaints.
#include "LoadedLv2.h"
#include "HostedEditorRounds.h"
#include "LoadedModule.h"
#include "XlibAsHosts.h"
#include "display/EqDisplay.h"
#include "editor/shell/QuorvalVorlenEditor.h"
#include "processor/UiProperties.h"
#include "support/ScratchHome.h"
#include "support/MouseEvents.h"
#include "support/ProcessorSeam.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace
{

constexpr double kRate = 48000.0;
constexpr int kBlock = 256;

using vorlen::test::loadModule;
using vorlen::test::prepareXlibAsAHostDoes;
using vorlen::test::ScratchHome;

// The language the module's editor opens in, through the user's settings file.
void setLanguage (const ScratchHome& home, bool spanish)
{
    const auto file = home.folder.getChildFile (".config/quorvatech/suite-settings.txt");
    file.getParentDirectory().createDirectory();
    file.replaceWithText (spanish ? "tooltips=es\n" : "tooltips=en\n");
}

using AudioThread = vorlen::test::HostAudioThread;

void runMessageLoop (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

// Runs the message loop until the condition holds, for at most ten seconds (a loaded machine
// can hold a timer or a paint back for long); returns the condition.
template <typename Condition>
bool runMessageLoopUntil (Condition&& condition)
{
    for (int waited = 0; ! condition() && waited < 10000; waited += 10)
        runMessageLoop (10);
    return condition();
}

struct Format
{
    const char* name;
    std::unique_ptr<juce::AudioPluginInstance> (*load) (double, int);
    int rounds;
};

class HostedEditor : public testing::TestWithParam<Format>
{
};

TEST_P (HostedEditor, OpensResizesAndClosesAgainAndAgainWhileAudioRuns)
{
    prepareXlibAsAHostDoes();
    ASSERT_NE (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay(), nullptr)
        << "needs an X display (the test command starts xvfb-run)";

    ScratchHome home;
    auto plugin = GetParam().load (kRate, kBlock);
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (plugin->hasEditor());
    plugin->prepareToPlay (kRate, kBlock);

    {
        AudioThread audio (*plugin, kBlock);
        for (int round = 0; round < GetParam().rounds; ++round)
        {
            setLanguage (home, round % 2 == 1);

            SCOPED_TRACE (round);
            // The display is 1200 pixels high, so the editor opens at 100 %: 1280 x 860.
            vorlen::test::openResizeAndClose (*plugin, [] (int width, int height) {
                EXPECT_EQ (width, 1280);
                EXPECT_EQ (height, 860);
            });
        }
        EXPECT_GT (audio.blocksPlayed(), 100) << "audio ran throughout";
    }
    plugin->releaseResources();
}

INSTANTIATE_TEST_SUITE_P (EveryFormat, HostedEditor,
                          testing::Values (Format { "VST3", &loadModule, 20 }, Format { "LV2", &vorlen::test::loadLv2, 5 }),
                          [] (const testing::TestParamInfo<Format>& format) { return std::string (format.param.name); });

// The editor on screen: what its own paint is asked to cover. The content is transparent, so
// any repainted child has the editor paint the region below it first.
struct PaintRecordingEditor : vorlen::QuorvalVorlenEditor
{
    using QuorvalVorlenEditor::QuorvalVorlenEditor;

    void paint (juce::Graphics& g) override
    {
        painted = painted.getUnion (g.getClipBounds());
        QuorvalVorlenEditor::paint (g);
    }

    juce::Rectangle<int> painted;
};

TEST (EditorOnScreen, IdleTicksRepaintOnlyTheBypassLamp)
{
    prepareXlibAsAHostDoes();
    ScratchHome home;
    vorlen::QuorvalVorlenProcessor processor;
    processor.loadFactoryPreset (1);
    processor.setUiProperty (vorlen::ui::uiScale, 1.0);

    PaintRecordingEditor editor (processor);
    editor.addToDesktop (0);
    editor.setVisible (true);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! editor.painted.isEmpty(); })) << "the first paint covers the window";

    // About fifteen ticks of both timers with nothing changing. The server's exposures of the
    // newly mapped window can come late on a loaded machine and repaint it whole once, so a
    // few such periods are allowed; an editor that repaints more on every tick fails them all.
    const juce::Rectangle<int> lamp (1138, 26, 110, 38);
    bool onlyTheLamp = false;
    for (int period = 0; period < 6 && ! onlyTheLamp; ++period)
    {
        editor.painted = {};
        runMessageLoop (500);
        onlyTheLamp = ! editor.painted.isEmpty() && lamp.contains (editor.painted);
    }
    EXPECT_TRUE (onlyTheLamp) << "the lamp breathes and nothing else repaints: " << editor.painted.toString();

    // A change shows: the preset pill repaints on the next tick.
    editor.painted = {};
    vorlen::test::ProcessorSeam::setPresetName (processor, "Changed");
    const juce::Rectangle<int> pill (426, 29, 196, 32);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return editor.painted.intersects (pill); })) << editor.painted.toString();
}

// The pointer over the graph: moves that change nothing drawn repaint nothing, reaching a dot
// repaints the graph (its curve, dot, read-out and button box).
TEST (EditorOnScreen, PointerOverTheGraphRepaintsOnlyWhenTheHoverChanges)
{
    prepareXlibAsAHostDoes();
    ScratchHome home;
    vorlen::QuorvalVorlenProcessor processor;
    processor.setUiProperty (vorlen::ui::uiScale, 1.0);
    vorlen::BandSettings band;
    band.used = true;
    band.frequency = 1000.0f;
    band.gain = 6.0f;
    processor.setBand (0, band);

    PaintRecordingEditor editor (processor);
    editor.addToDesktop (0);
    editor.setVisible (true);
    vorlen::EqDisplay* graph = nullptr;
    for (auto* child : editor.getContent().getChildren())
        if (auto* display = dynamic_cast<vorlen::EqDisplay*> (child))
            graph = display;
    ASSERT_NE (graph, nullptr);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! editor.painted.isEmpty(); }));

    const auto graphBounds = editor.getLocalArea (graph, graph->getLocalBounds());
    const auto plot = graph->getMapping().plot;
    const auto move = [&] (juce::Point<float> p) {
        graph->mouseMove (vorlen::test::mouseEventOn (*graph, p));
    };

    // The server's exposures of the newly mapped window can come late on a loaded machine and
    // repaint it whole during one round of moves; a graph that repaints on moves that change
    // nothing fails every round.
    bool quiet = false;
    for (int round = 0; round < 6 && ! quiet; ++round)
    {
        move (plot.getRelativePoint (0.1f, 0.8f));
        runMessageLoop (100);
        editor.painted = {};
        for (int step = 1; step <= 10; ++step)
            move (plot.getRelativePoint (0.1f + 0.01f * (float) step, 0.8f));
        runMessageLoop (200);
        quiet = ! editor.painted.intersects (graphBounds);
    }
    EXPECT_TRUE (quiet) << editor.painted.toString();

    editor.painted = {};
    move (graph->getMapping().dotPosition (band, 1.0));
    EXPECT_TRUE (runMessageLoopUntil ([&] { return editor.painted.contains (graphBounds.reduced (8)); })) << editor.painted.toString();
}

} // namespace
