#include "MatchTestSupport.h"
#include "EditorTestSupport.h"
#include "RenderSupport.h"

#include "editor/panels/MatchPanel.h"
#include "editor/look/QuorvaLookAndFeel.h"
#include "editor/widgets/QuorvaTooltips.h"
#include "processor/InstanceRegistry.h"
#include "processor/QuorvalVorlenProcessor.h"
#include "support/ProcessorSeam.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

using namespace vorlen;

namespace
{
constexpr double sampleRate = 48000.0;
// One editor tick of audio at 48 kHz.
constexpr int tickSamples = 1600;

// Two real processors in one process, A with the panel (inside a component with the editor's
// look and feel, 252 x 330 as in the side column), B as the reference instance. Both play the
// same pink noise; a tick plays 33 ms into both, runs both processor timers and the panel's
// status step as the editor's timer does.
struct MatchPanelFixture : testing::Test
{
    // The order matters: both processors are prepared before audio reaches them, and the refresh
    // comes before the selection because the box must already list B to have it picked. Every test
    // therefore starts in English with B as the reference and LEARN off.
    MatchPanelFixture()
    {
        // The prepared block size equals one tick, the largest block that play() is asked for
        // here.
        for (auto* p : { &a, &b })
            p->prepareToPlay (sampleRate, tickSamples);
        host.setLookAndFeel (&lookAndFeel);
        host.setSize (252, 330);
        host.addAndMakeVisible (panel);
        panel.setBounds (host.getLocalBounds());
        // A counts as watching for the whole test, because instances publish to the registry for
        // someone who watches.
        registry.setWatching (a.getRegistryId(), true);
        panel.refresh (Language::english);
        selectReference (b.getRegistryId());
    }

    // The registry outlives the fixture, so the watching mark has to be taken back or it would
    // leak into later tests.
    ~MatchPanelFixture() override
    {
        registry.setWatching (a.getRegistryId(), false);
        host.setLookAndFeel (nullptr);
    }

    // Throws on a missing id or a control of another type, so the test fails with the id in its
    // message and not on a null pointer.
    template <typename Control>
    Control& find (const char* id)
    {
        auto* control = dynamic_cast<Control*> (panel.findChildWithID (id));
        if (control == nullptr)
            throw std::runtime_error (std::string ("no control ") + id);
        return *control;
    }

    juce::String text (const char* labelId) { return find<juce::Label> (labelId).getText(); }
    juce::Button& button (const char* id) { return find<juce::Button> (id); }

    // Feeds one block to each processor. One noise value is drawn per sample and shared by both
    // tracks and both channels, so any difference between the spectra comes from the bands.
    // Silencing A still draws the noise, which leaves B's signal unchanged.
    void play (int samples, bool aSilent = false)
    {
        // The buffers cover all input channels, but only channels 0 and 1 get noise. Clearing
        // first keeps any further inputs silent, which the sidechain check relies on.
        juce::AudioBuffer<float> blockA (a.getTotalNumInputChannels(), samples), blockB (b.getTotalNumInputChannels(), samples);
        blockA.clear();
        blockB.clear();
        for (int i = 0; i < samples; ++i)
        {
            const float x = noise.next();
            for (int ch = 0; ch < 2; ++ch)
            {
                blockA.setSample (ch, i, aSilent ? 0.0f : x);
                blockB.setSample (ch, i, x);
            }
        }
        a.processBlock (blockA, midi);
        b.processBlock (blockB, midi);
    }

    // The panel steps last, after both timers have run on the new block, so it works with this
    // tick's state of the two instances.
    void tick (bool aSilent = false)
    {
        play (tickSamples, aSilent);
        b.timerCallback();
        a.timerCallback();
        panel.updateStatus();
    }

    void ticks (int count)
    {
        for (int i = 0; i < count; ++i)
            tick();
    }


    // The reference picked as the user picks it from the box, with notification.
    void selectReference (int registryId)
    {
        // Item id 1 is the sidechain and the instance at index i has id i + 2, so with B alone in
        // the list B is item 2. An id that is not registered, such as 0, leaves 1 and picks the
        // sidechain. The synchronous notification makes the panel react before this returns.
        auto& box = find<juce::ComboBox> ("referenceBox");
        const auto others = registry.getOthers (a.getRegistryId());
        int itemId = 1;
        for (std::size_t i = 0; i < others.size(); ++i)
            if (others[i].id == registryId)
                itemId = static_cast<int> (i) + 2;
        box.setSelectedId (itemId, juce::sendNotificationSync);
    }

    // Counts used slots wherever they are; it does not show that they are contiguous.
    int usedBands()
    {
        int count = 0;
        for (int slot = 0; slot < kNumBands; ++slot)
            count += a.getBand (slot).used ? 1 : 0;
        return count;
    }

    InstanceRegistry& registry = InstanceRegistry::instance();
    QuorvalVorlenProcessor a, b;
    juce::MidiBuffer midi;
    test::PinkNoise noise { 21 };
    QuorvaLookAndFeel lookAndFeel { productAccents };
    juce::Component host;
    QuorvaTooltips tooltips { host };
    BandEdits edits { a };
    Readings readings { a };
    MatchPanel panel { edits, readings, tooltips };
};

using MatchPanelTest = MatchPanelFixture;

TEST_F (MatchPanelTest, ReferencesAreTheSidechainAndTheOtherInstances)
{
    auto& box = find<juce::ComboBox> ("referenceBox");
    const auto others = registry.getOthers (a.getRegistryId());
    // One item more than the registry's other instances, for the sidechain entry at the top.
    ASSERT_EQ (box.getNumItems(), static_cast<int> (others.size()) + 1);
    EXPECT_EQ (box.getItemText (0), "Sidechain");
    for (std::size_t i = 0; i < others.size(); ++i)
    {
        EXPECT_EQ (box.getItemText (static_cast<int> (i) + 1), others[i].name);
        EXPECT_NE (others[i].id, a.getRegistryId());
    }
    EXPECT_EQ (box.getText(), "Vorlen " + juce::String (b.getRegistryId()));

    // A third instance appears on the next refresh and the choice stays; when the chosen one goes,
    // the choice falls back to the sidechain without clearing what was learned.
    test::mouseClick (button ("learnButton"));
    ticks (3);
    {
        QuorvalVorlenProcessor c;
        panel.refresh (Language::english);
        // The list in `others` was taken before this instance existed, so the two extra items are
        // the sidechain and the newcomer.
        EXPECT_EQ (box.getNumItems(), static_cast<int> (others.size()) + 2);
        EXPECT_EQ (box.getText(), "Vorlen " + juce::String (b.getRegistryId()));
        EXPECT_EQ (panel.learnedFrames(), 3);
        selectReference (c.getRegistryId());
        EXPECT_EQ (panel.learnedFrames(), 0) << "a new reference starts from nothing";
        // A tick runs the timers of A and B only, so the newly chosen instance has still published
        // nothing.
        tick();
        EXPECT_EQ (panel.learnedFrames(), 0) << "an instance without a published spectrum contributes nothing";
        b.timerCallback();
        c.timerCallback();
        tick();
        EXPECT_EQ (panel.learnedFrames(), 1);
    }
    // The third instance was destroyed at the end of the block above, and this refresh is what
    // makes the panel notice.
    panel.refresh (Language::english);
    EXPECT_EQ (box.getText(), "Sidechain");
    EXPECT_EQ (panel.learnedFrames(), 1);
    tick();
    EXPECT_EQ (panel.learnedFrames(), 1) << "no sidechain plays";
    // One frame is 1600 / 48000 = 0.033 s, which shows as 0.0. The dots remain because LEARN is
    // still on.
    EXPECT_EQ (text ("statusLabel"), "Learned: 0.0 s ...");
}

// The status line and APPLY through the panel's states.
TEST_F (MatchPanelTest, StatusAndApplyFollowTheLearnedTime)
{
    panel.updateStatus();
    EXPECT_EQ (text ("statusLabel"), "Press LEARN and play both.");
    EXPECT_FALSE (button ("applyButton").isEnabled());

    test::mouseClick (button ("learnButton"));
    ASSERT_TRUE (button ("learnButton").getToggleState());
    // B plays while A is silent. This tick must not count, or the frame totals below would be one
    // too high.
    tick (true);
    EXPECT_EQ (text ("statusLabel"), "Waiting for sound in both...") << "this track is silent";

    struct Step
    {
        int frames;
        bool applyEnabled;
        const char* status;
    };
    int learned = 0;
    // 14 frames are 0.467 s and already read as 0.5 s, yet APPLY stays off until frame 15, a true
    // half second. The button follows the frame count, not the rounded text.
    for (const Step step : { Step { 14, false, "Learned: 0.5 s ..." }, Step { 15, true, "Learned: 0.5 s ..." },
                             Step { 45, true, "Learned: 1.5 s ..." } })
    {
        // Frame counts in the table are totals, so only the difference is played: 14, then 1, then
        // 30 ticks.
        ticks (step.frames - learned);
        learned = step.frames;
        SCOPED_TRACE (step.frames);
        EXPECT_EQ (panel.learnedFrames(), step.frames);
        EXPECT_EQ (button ("applyButton").isEnabled(), step.applyEnabled);
        EXPECT_EQ (text ("statusLabel"), step.status);
    }

    // Stopping keeps the material; the status drops the trailing dots.
    test::mouseClick (button ("learnButton"));
    // LEARN is off now, so this tick updates the status line but leaves the count at 45.
    tick();
    EXPECT_EQ (panel.learnedFrames(), 45);
    EXPECT_EQ (text ("statusLabel"), "Learned: 1.5 s");
}

// LEARN on existing material continues the same sums; CLEAR while learning restarts from zero
// and keeps learning; a new reference clears.
TEST_F (MatchPanelTest, LearnContinuesClearAndNewReferenceRestart)
{
    struct Case
    {
        const char* action;
        int framesAfterActionAndTwoTicks;
        bool learning;
    };
    test::mouseClick (button ("learnButton"));
    ticks (10);
    // The second click stops learning, so the two ticks after it add nothing to the 10 frames.
    test::mouseClick (button ("learnButton"));
    ticks (2);
    ASSERT_EQ (panel.learnedFrames(), 10);

    // The steps build on each other and cannot be reordered: 10 + 2 = 12, cleared and 2 more,
    // cleared by the new reference and 2 more, stopped at 2, then cleared to 0 with LEARN off.
    for (const Case c : { Case { "learn again", 12, true }, Case { "clear", 2, true },
                          Case { "other reference", 2, true }, Case { "stop", 2, false }, Case { "clear", 0, false } })
    {
        SCOPED_TRACE (c.action);
        const std::string action = c.action;
        // Both actions are the same click on a toggle; the state left by the previous step decides
        // whether it starts or stops.
        if (action == "learn again" || action == "stop")
            test::mouseClick (button ("learnButton"));
        else if (action == "clear")
            test::mouseClick (button ("clearButton"));
        else
        {
            // Goes by way of the sidechain because B is already selected, and picking the current
            // item again would not be a change for the combo box.
            selectReference (0);
            EXPECT_EQ (panel.learnedFrames(), 0);
            selectReference (b.getRegistryId());
        }
        ticks (2);
        EXPECT_EQ (panel.learnedFrames(), c.framesAfterActionAndTwoTicks);
        EXPECT_EQ (button ("learnButton").getToggleState(), c.learning);
    }
    EXPECT_EQ (text ("statusLabel"), "Press LEARN and play both.");
}

// B plays through a high shelf, A plays flat: APPLY with three bands replaces A's bands by at
// most three fitted ones in one undo step "EQ Match", stops learning and calls onApplied.
TEST_F (MatchPanelTest, ApplyReplacesTheBandsInOneUndoStep)
{
    b.setBand (0, { .used = true, .frequency = 4000.0f, .gain = 6.0f, .shape = shapeHighShelf });
    const BandSettings before[] { { .used = true, .frequency = 120.0f, .gain = -4.0f },
                                  { .used = true, .frequency = 900.0f, .gain = 3.0f, .q = 2.0f } };
    // Applied as a named undo step of its own, so there is something recognisable beneath "EQ
    // Match" to return to.
    a.replaceBands (before, "Earlier");
    // Read back from the processor, so the later comparisons use the values it really holds and
    // not the literals above.
    const BandSettings earlier[] { a.getBand (0), a.getBand (1) };

    int applied = 0;
    panel.onApplied = [&applied] { ++applied; };
    auto& bandsKnob = find<juce::Slider> ("bandsSlider");
    EXPECT_EQ (bandsKnob.getValue(), 8.0);
    EXPECT_EQ (find<juce::Slider> ("amountSlider").getValue(), 100.0);
    bandsKnob.setValue (3.0, juce::sendNotificationSync);

    test::mouseClick (button ("learnButton"));
    // One frame short of the 15 that enable APPLY, so the click below lands on a disabled button
    // and must change nothing.
    ticks (14);
    test::mouseClick (button ("applyButton"));
    EXPECT_EQ (applied, 0) << "APPLY is disabled before half a second";
    EXPECT_EQ (a.getBand (0), earlier[0]);

    // Brings the total to 44 frames, 1.467 s, which the status rounds to 1.5 s.
    ticks (30);
    test::mouseClick (button ("applyButton"));
    // The missing dots in the status show that APPLY also ended the learning.
    panel.updateStatus();
    EXPECT_EQ (applied, 1);
    EXPECT_FALSE (button ("learnButton").getToggleState());
    EXPECT_EQ (text ("statusLabel"), "Learned: 1.5 s");
    EXPECT_GE (usedBands(), 1);
    EXPECT_LE (usedBands(), 3);
    // With n used bands in total, finding every slot from n upwards unused proves that they fill
    // slots 0 to n - 1 without gaps.
    for (int slot = usedBands(); slot < kNumBands; ++slot)
        EXPECT_FALSE (a.getBand (slot).used) << "the fitted bands take the first slots";
    EXPECT_EQ (a.getUndoManager().getUndoDescription(), "EQ Match");

    // A single undo has to bring back both earlier bands; the description then names the next step
    // that can be undone.
    a.getUndoManager().undo();
    EXPECT_EQ (usedBands(), 2);
    EXPECT_EQ (a.getBand (0), earlier[0]);
    EXPECT_EQ (a.getBand (1), earlier[1]);
    EXPECT_EQ (a.getUndoManager().getUndoDescription(), "Earlier");
}

TEST_F (MatchPanelTest, LanguageRetextsThePanel)
{
    struct Texts
    {
        Language language;
        const char *learn, *apply, *clear, *bands, *amount, *idle;
    };
    // Spanish comes first because the fixture starts in English, so both passes really change the
    // language.
    for (const Texts t : { Texts { Language::spanish, "APRENDER", "APLICAR", "BORRAR", "BANDAS", "CANTIDAD",
                                   "Apretá APRENDER y hacé sonar las dos." },
                           Texts { Language::english, "LEARN", "APPLY", "CLEAR", "BANDS", "AMOUNT", "Press LEARN and play both." } })
    {
        SCOPED_TRACE (t.learn);
        panel.refresh (t.language);
        EXPECT_EQ (button ("learnButton").getButtonText(), t.learn);
        EXPECT_EQ (button ("applyButton").getButtonText(), t.apply);
        EXPECT_EQ (button ("clearButton").getButtonText(), t.clear);
        EXPECT_EQ (text ("bandsLabel"), t.bands);
        EXPECT_EQ (text ("amountLabel"), t.amount);
        EXPECT_EQ (text ("titleLabel"), "EQ MATCH");
        // The status step takes no language argument; it uses the one from the last refresh.
        panel.updateStatus();
        EXPECT_EQ (text ("statusLabel"), juce::String::fromUTF8 (t.idle));
    }
    panel.refresh (Language::spanish);
    test::mouseClick (button ("learnButton"));
    // 15 ticks give exactly half a second, enough to see the learning text in Spanish too.
    ticks (15);
    EXPECT_EQ (text ("statusLabel"), "Aprendido: 0.5 s ...");
    EXPECT_EQ (find<juce::ComboBox> ("referenceBox").getItemText (0), "Sidechain");
}

TEST_F (MatchPanelTest, CloseCallsOnClose)
{
    int closed = 0;
    panel.onClose = [&closed] { ++closed; };
    test::mouseClick (button ("closeButton"));
    EXPECT_EQ (closed, 1);
}

TEST_F (MatchPanelTest, LayoutInTheSideColumn)
{
    struct Place
    {
        const char* id;
        juce::Rectangle<int> bounds;
    };
    for (const Place p : { Place { "closeButton", { 216, 8, 26, 22 } }, Place { "titleLabel", { 10, 8, 206, 22 } },
                           Place { "referenceBox", { 10, 34, 232, 24 } }, Place { "learnButton", { 10, 64, 113, 26 } },
                           Place { "clearButton", { 129, 64, 113, 26 } }, Place { "statusLabel", { 10, 94, 232, 18 } },
                           Place { "bandsLabel", { 10, 112, 116, 14 } }, Place { "bandsSlider", { 36, 126, 64, 64 } },
                           Place { "amountLabel", { 126, 112, 116, 14 } }, Place { "amountSlider", { 152, 126, 64, 64 } },
                           Place { "applyButton", { 10, 194, 232, 28 } } })
        EXPECT_EQ (panel.findChildWithID (p.id)->getBounds(), p.bounds) << p.id;

    // A panel squeezed to almost nothing still lays out without negative sizes.
    panel.setSize (12, 20);
    for (auto* child : panel.getChildren())
        EXPECT_TRUE (child->getWidth() >= 0 && child->getHeight() >= 0) << child->getComponentID();
}

// End to end: B plays pink noise through a +6 dB high shelf at 4 kHz, A the same noise flat.
// Learning in A against B and applying gives A a high shelf of about +6 dB above 6 kHz.
TEST_F (MatchPanelTest, MatchingAHighShelfOfAnotherInstance)
{
    b.setBand (0, { .used = true, .frequency = 4000.0f, .gain = 6.0f, .shape = shapeHighShelf });
    for (int i = 0; i < 10; ++i)
        play (tickSamples);

    test::mouseClick (button ("learnButton"));
    ticks (300);
    test::mouseClick (button ("applyButton"));
    ASSERT_GE (usedBands(), 1);
    a.timerCallback();

    const auto shelf = test::measureShelf (test::ProcessorSeam::eqCurveDb (a), test::ProcessorSeam::eqCurveDb (b));
    std::printf ("[ figure   ] base %.2f dB; shelf above it 6-20 kHz %.2f .. %.2f dB (B's own shelf within %.2f dB)\n",
                 shelf.baseDb, shelf.lowestDb, shelf.highestDb, shelf.worstFromReferenceDb);
    EXPECT_LT (shelf.worstFromSixDb, 1.0);
    EXPECT_LT (shelf.worstFromReferenceDb, 0.5);
}

// The panel as the side column shows it, written for a look when VORLEN_RENDER_DIR is set.
TEST_F (MatchPanelTest, RendersOverTheGraph)
{
    panel.refresh (Language::english);
    test::mouseClick (button ("learnButton"));
    // 20 frames are past the 15-frame threshold, so the picture shows APPLY enabled while LEARN is
    // on.
    ticks (20);
    const auto image = vorlen::test::render (host, colourWindow);
    ASSERT_TRUE (button ("applyButton").isEnabled());
    // Without the variable the panel is still rendered, but no file is written.
    if (const auto dir = juce::SystemStats::getEnvironmentVariable ("VORLEN_RENDER_DIR", {}); dir.isNotEmpty())
    {
        juce::FileOutputStream out (juce::File (dir).getChildFile ("match-panel.png"));
        // A JUCE file stream opens an existing file at its end. Rewinding and truncating replaces
        // an earlier picture, where otherwise the new PNG would be appended to it.
        out.setPosition (0);
        out.truncate();
        juce::PNGImageFormat().writeImageToStream (image, out);
    }
}

} // namespace
