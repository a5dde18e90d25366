// EQ Match end to end through the editor: two real processors in one process, the MATCH pill,
// the panel in the side column driven by the editor's own tick, and APPLY.

#include "EditorTestSupport.h"
#include "MatchTestSupport.h"

#include "display/EqDisplay.h"
#include "editor/shell/QuorvalVorlenEditor.h"
#include "processor/InstanceRegistry.h"
#include "support/ProcessorSeam.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace vorlen
{
namespace
{

constexpr double sampleRate = 48000.0;
// One editor tick of audio at 48 kHz.
constexpr int tickSamples = 1600;

struct MatchInEditor : testing::Test
{
    MatchInEditor()
    {
        for (auto* p : { &a, &b })
            p->prepareToPlay (sampleRate, tickSamples);
    }

    // 33 ms of the same noise into both, then both processor timers and A's editor tick.
    void tick()
    {
        juce::AudioBuffer<float> blockA (a.getTotalNumInputChannels(), tickSamples),
            blockB (b.getTotalNumInputChannels(), tickSamples);
        blockA.clear();
        blockB.clear();
        for (int i = 0; i < tickSamples; ++i)
        {
            const float x = noise.next();
            for (int ch = 0; ch < 2; ++ch)
            {
                blockA.setSample (ch, i, x);
                blockB.setSample (ch, i, x);
            }
        }
        a.processBlock (blockA, midi);
        b.processBlock (blockB, midi);
        b.timerCallback();
        a.timerCallback();
        editor->timerCallback();
    }

    template <typename Type>
    Type& control (const juce::String& id)
    {
        auto* found = test::findChild<Type> (*editor, [&] (const Type& c) { return c.getComponentID() == id; });
        if (found == nullptr)
            throw std::runtime_error ("no control " + id.toStdString());
        return *found;
    }

    test::ScratchHome home;
    QuorvalVorlenProcessor a, b;
    juce::MidiBuffer midi;
    test::PinkNoise noise { 21 };
    std::unique_ptr<QuorvalVorlenEditor> editor = std::make_unique<QuorvalVorlenEditor> (a);
};

// B plays through a +6 dB high shelf at 4 kHz and A plays the same noise flat. Opened from its
// pill, the panel learns against B for ten seconds of editor ticks; APPLY gives A a high shelf
// of about +6 dB above 6 kHz in one undo step, ends the learning and the graph's selection, and
// X closes the panel and switches its pill off.
TEST_F (MatchInEditor, LearningAgainstAnotherInstanceMatchesItsHighShelf)
{
    b.setBand (0, { .used = true, .frequency = 4000.0f, .gain = 6.0f, .shape = shapeHighShelf });
    a.setBand (5, { .used = true, .frequency = 300.0f, .gain = -2.0f });
    auto* graphFound = test::findChild<EqDisplay> (*editor, [] (const EqDisplay&) { return true; });
    ASSERT_NE (graphFound, nullptr);
    auto& graph = *graphFound;
    editor->timerCallback();
    graph.selectOnly (5);

    auto& matchPill = control<juce::Button> ("matchButton");
    auto* panel = test::findNamed (*editor, "match panel");
    ASSERT_NE (panel, nullptr);
    const int graphWidth = graph.getWidth();
    test::click (matchPill);
    ASSERT_TRUE (panel->isVisible());
    EXPECT_LT (graph.getWidth(), graphWidth) << "the graph makes room for the side column";

    auto& reference = control<juce::ComboBox> ("referenceBox");
    EXPECT_EQ (reference.getItemText (0), "Sidechain");
    const auto others = InstanceRegistry::instance().getOthers (a.getRegistryId());
    for (std::size_t i = 0; i < others.size(); ++i)
        if (others[i].id == b.getRegistryId())
            reference.setSelectedItemIndex (static_cast<int> (i) + 1, juce::sendNotificationSync);
    ASSERT_EQ (reference.getText(), "Vorlen " + juce::String (b.getRegistryId()));

    auto& learn = control<juce::Button> ("learnButton");
    auto& apply = control<juce::Button> ("applyButton");
    test::click (learn);
    ASSERT_TRUE (learn.getToggleState());
    for (int i = 0; i < 300; ++i)
        tick();
    EXPECT_EQ (control<juce::Label> ("statusLabel").getText(), "Learned: 10.0 s ...");
    EXPECT_EQ (reference.getText(), "Vorlen " + juce::String (b.getRegistryId())) << "the list refreshes keep the choice";

    ASSERT_TRUE (apply.isEnabled());
    test::click (apply);
    EXPECT_FALSE (learn.getToggleState());
    EXPECT_EQ (a.getUndoManager().getUndoDescription(), "EQ Match");
    EXPECT_TRUE (graph.getSelection().empty());
    EXPECT_EQ (graph.getPrimaryBand(), -1);

    a.timerCallback();
    const auto shelf = test::measureShelf (test::ProcessorSeam::eqCurveDb (a), test::ProcessorSeam::eqCurveDb (b));
    std::printf ("[ figure   ] through the editor: base %.2f dB; shelf above it 6-20 kHz %.2f .. %.2f dB "
                 "(B's own shelf within %.2f dB)\n",
                 shelf.baseDb, shelf.lowestDb, shelf.highestDb, shelf.worstFromReferenceDb);
    EXPECT_LT (shelf.worstFromSixDb, 1.0);
    EXPECT_LT (shelf.worstFromReferenceDb, 0.5);

    test::click (control<juce::Button> ("closeButton"));
    EXPECT_FALSE (panel->isVisible());
    EXPECT_FALSE (matchPill.getToggleState());
    EXPECT_EQ (graph.getWidth(), graphWidth);
}

} // namespace
} // namespace vorlen
