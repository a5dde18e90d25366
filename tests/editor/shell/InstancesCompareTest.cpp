// Two real processors in one process, each with its editor, as two tracks of a host: choosing
// the other in the Instances panel (a click on its real row) draws its spectrum on this graph,
// the choice keeps this editor watching, and closing either editor or destroying either
// processor leaves the other working.
#include "EditorTestSupport.h"
#include "RenderSupport.h"

#include "display/EqDisplay.h"
#include "editor/panels/InstancesPanel.h"
#include "editor/shell/QuorvalVorlenEditor.h"
#include "processor/InstanceRegistry.h"
#include "processor/UiProperties.h"

#include <memory>

namespace vorlen
{
namespace
{

constexpr double hostRate = 48000.0;
constexpr int hostBlock = 1600;

template <typename ComponentType>
ComponentType& findIn (juce::Component& parent)
{
    auto* found = test::findChild<ComponentType> (parent, [] (const ComponentType&) { return true; });
    if (found == nullptr)
        throw std::runtime_error ("component not found");
    return *found;
}

struct Track
{
    Track()
    {
        processor->prepareToPlay (hostRate, hostBlock);
        // Untilted and over 120 dB, so the white-noise spectrum the other plays is a level line
        // well below the 0 dB line of the curves.
        processor->setUiProperty (ui::anaTilt.name, 0);
        processor->setUiProperty (ui::anaRange.name, 2);
        processor->setUiProperty (ui::uiScale, 1.0);
        openEditor();
    }

    void openEditor() { editor = std::make_unique<QuorvalVorlenEditor> (*processor); }

    // 33 ms of audio (silence or white noise at about -10 dBFS), then the processor's timer.
    void play (bool loud)
    {
        juce::AudioBuffer<float> block (2, hostBlock);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < hostBlock; ++i)
                block.setSample (ch, i, loud ? 0.6f * (random.nextFloat() - 0.5f) : 0.0f);
        processor->processBlock (block, midi);
        processor->timerCallback();
    }

    int id() const { return processor->getRegistryId(); }
    EqDisplay& graph() { return findIn<EqDisplay> (*editor); }
    InstancesPanel& panel() { return findIn<InstancesPanel> (*editor); }
    QuorvaPillButton& pill (const juce::String& text)
    {
        auto* found = test::findPill (*editor, text);
        if (found == nullptr)
            throw std::runtime_error ("no pill " + text.toStdString());
        return *found;
    }

    std::unique_ptr<QuorvalVorlenProcessor> processor = std::make_unique<QuorvalVorlenProcessor>();
    std::unique_ptr<QuorvalVorlenEditor> editor;
    juce::MidiBuffer midi;
    juce::Random random { 7 };
};

struct InstancesCompare : testing::Test
{
    // Both tracks play for a while, their timers and editors ticking as in a host (the loud
    // track's first, so the quiet track's graph has its latest spectrum).
    void run (int ticks)
    {
        for (int i = 0; i < ticks; ++i)
            for (auto* track : { &loud, &quiet })
            {
                if (track->processor == nullptr)
                    continue;
                track->play (track == &loud);
                if (track->editor != nullptr)
                    track->editor->timerCallback();
            }
    }

    // Whether the quiet track's graph shows a level line where the loud track's spectrum lies:
    // the greyish white of the compared spectrum, a few columns checked.
    bool showsLoudSpectrum()
    {
        InstanceEntry entry;
        if (! InstanceRegistry::instance().getEntry (loudId, entry) || ! entry.hasSpectrum)
            return false;
        auto& graph = quiet.graph();
        const auto image = test::render (graph);
        const auto plot = graph.getMapping().plot;
        int found = 0;
        for (const int index : { 250, 280, 310 })
        {
            const int x = juce::roundToInt (graph.getMapping().gridX (index));
            const int y = juce::roundToInt (plot.getY() + plot.getHeight() * -entry.spectrum[(size_t) index] / 120.0f);
            // The noisy line is steep, and a column may cross it a few pixels from its vertex.
            for (int dy = -6; dy <= 6; ++dy)
                if (const auto c = image.getPixelAt (x, y + dy); c.getBrightness() > 0.3f && c.getSaturation() < 0.2f)
                {
                    ++found;
                    break;
                }
        }
        return found == 3;
    }

    test::ScratchHome home;
    Track quiet, loud;
    const int loudId = loud.id();
};

TEST_F (InstancesCompare, ChoosingTheOtherDrawsItsSpectrumAndEitherSideMayGo)
{
    run (20);
    EXPECT_FALSE (showsLoudSpectrum()) << "nothing chosen";

    // INSTANCES opens the panel; the other track's row is clicked.
    test::click (quiet.pill ("INSTANCES"));
    ASSERT_TRUE (quiet.panel().isVisible());
    const auto loudName = "Vorlen " + juce::String (loudId);
    test::mouseClick (quiet.pill (loudName));
    EXPECT_EQ (quiet.graph().getCompareInstance(), loudId);
    run (20);
    EXPECT_TRUE (showsLoudSpectrum());

    // The panel closed with its X: the overlay stays, and so does the watch that keeps the other
    // publishing; re-opened, the row is still lit.
    test::mouseClick (*quiet.panel().findChildWithID ("closeButton"));
    EXPECT_FALSE (quiet.panel().isVisible());
    EXPECT_FALSE (quiet.pill ("INSTANCES").getToggleState());
    InstanceEntry before, after;
    InstanceRegistry::instance().getEntry (loudId, before);
    juce::Thread::sleep (5);
    run (3);
    InstanceRegistry::instance().getEntry (loudId, after);
    EXPECT_NE (after.lastUpdateMs, before.lastUpdateMs) << "the other still publishes";
    EXPECT_TRUE (showsLoudSpectrum());
    test::click (quiet.pill ("INSTANCES"));
    EXPECT_TRUE (quiet.pill (loudName).getToggleState());
    EXPECT_FALSE (quiet.pill ("NONE").getToggleState());

    // The other track's window closes: it keeps publishing for this one.
    loud.editor.reset();
    run (20);
    EXPECT_TRUE (showsLoudSpectrum());

    // The other track's window opens again and shows this track in its own list.
    loud.openEditor();
    test::click (loud.pill ("INSTANCES"));
    EXPECT_NE (test::findPill (*loud.editor, "Vorlen " + juce::String (quiet.id())), nullptr);
    run (5);

    // This window closes and re-opens: the other's window is unaffected.
    quiet.editor.reset();
    run (5);
    quiet.openEditor();
    run (5);
    EXPECT_FALSE (showsLoudSpectrum()) << "a new window starts with nothing chosen";

    // The other instance is destroyed while chosen: this graph drops the overlay and the row goes
    // at the next list refresh.
    test::click (quiet.pill ("INSTANCES"));
    test::mouseClick (quiet.pill (loudName));
    run (20);
    ASSERT_TRUE (showsLoudSpectrum());
    loud.editor.reset();
    loud.processor.reset();
    run (31);
    EXPECT_FALSE (showsLoudSpectrum());
    EXPECT_EQ (test::findPill (*quiet.editor, loudName), nullptr);
    EXPECT_EQ (quiet.graph().getCompareInstance(), loudId) << "the choice stays until NONE";
    EXPECT_TRUE (quiet.panel().isVisible());
}

TEST_F (InstancesCompare, DestroyingThisProcessorLeavesTheOtherWorking)
{
    const int quietId = quiet.id();
    const auto quietName = "Vorlen " + juce::String (quietId);
    test::click (loud.pill ("INSTANCES"));
    test::mouseClick (loud.pill (quietName));
    run (10);

    quiet.editor.reset();
    quiet.processor.reset();
    run (31);
    EXPECT_EQ (test::findPill (*loud.editor, quietName), nullptr) << "its row went";
    EXPECT_EQ (loud.panel().getSelectedId(), quietId);
    EXPECT_EQ (loud.graph().getCompareInstance(), quietId);

    // Choosing none ends the watch.
    test::mouseClick (loud.pill ("NONE"));
    test::click (loud.pill ("INSTANCES"));
    run (1);
    EXPECT_EQ (InstanceRegistry::instance().watcherCount(), 0);
}

} // namespace
} // namespace vorlen
