#include "RenderSupport.h"

#include "editor/panels/GlobalControlsStrip.h"
#include "editor/texts/GlobalStripTexts.h"
#include "editor/look/QuorvaLookAndFeel.h"
#include "editor/widgets/QuorvaTooltips.h"
#include "processor/QuorvalVorlenProcessor.h"
#include "support/MouseEvents.h"
#include "support/ProcessorSeam.h"

#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace vorlen;
using vorlen::test::pixelIs;
using vorlen::test::render;

namespace
{
// The editor's bottom area at the design size of 1280 x 860.
const juce::Rectangle<int> bottomArea { 22, 742, 1236, 92 };

// What a host sees of the processor's parameters: values and gestures per parameter index.
struct HostView : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        lastValue[index] = value;
        ++changes[index];
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { ++gestureBegins[index]; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { ++gestureEnds[index]; }

    std::map<int, float> lastValue;
    std::map<int, int> changes, gestureBegins, gestureEnds;
};

// The strip in the editor's place for it, inside a plain component of the design size.
struct Strip : testing::Test
{
    Strip()
    {
        host.setLookAndFeel (&lookAndFeel);
        host.addAndMakeVisible (strip);
        host.setSize (1280, 860);
        strip.setBounds (bottomArea);
        processor.addListener (&hostView);
    }

    ~Strip() override
    {
        processor.removeListener (&hostView);
        host.setLookAndFeel (nullptr);
    }

    template <typename Control>
    Control& find (const char* id)
    {
        auto* control = dynamic_cast<Control*> (strip.findChildWithID (id));
        if (control == nullptr)
            throw std::runtime_error (std::string ("no control ") + id);
        return *control;
    }

    juce::RangedAudioParameter& parameter (const char* id) { return *processor.getParameterTree().getParameter (id); }
    int indexOf (const char* id) { return parameter (id).getParameterIndex(); }
    float raw (const char* id) { return processor.getParameterTree().getRawParameterValue (id)->load(); }

    // Stands in for the parameter tree's own timer, which copies parameter changes into the
    // tree and so into the undo history.
    void recordParameterTree() { processor.recordPendingParameterChanges(); }

    // Lets asynchronous updates (clicks, parameter changes from other threads) arrive.
    static void runMessages (int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    QuorvalVorlenProcessor processor;
    QuorvaLookAndFeel lookAndFeel { productAccents };
    juce::Component host;
    QuorvaTooltips tooltips { host };
    GlobalEdits edits { processor };
    ViewSettings view { processor };
    Readings readings { processor };
    GlobalControlsStrip strip { edits, view, readings, tooltips };
    HostView hostView;
};

juce::MouseEvent mouseEvent (juce::Component& target, juce::Point<float> position, juce::Point<float> downPosition,
                             bool dragged)
{
    return test::mouseEventOn (target, position, juce::ModifierKeys::leftButtonModifier, downPosition, 1, dragged);
}

// A mouse drag on the knob from its centre by the offset, in steps, as the framework delivers it.
void dragKnob (juce::Slider& knob, juce::Point<float> offset)
{
    juce::Component& target = knob;
    const auto start = knob.getLocalBounds().getCentre().toFloat();
    target.mouseDown (mouseEvent (knob, start, start, false));
    for (int step = 1; step <= 4; ++step)
        target.mouseDrag (mouseEvent (knob, start + offset * (static_cast<float> (step) / 4.0f), start, true));
    target.mouseUp (mouseEvent (knob, start + offset, start, true));
}

// Brightness of a pixel, 0..765.
int brightness (juce::Colour c)
{
    return c.getRed() + c.getGreen() + c.getBlue();
}
}

//==============================================================================
TEST (StripTexts, LatencyStatusInBothLanguages)
{
    const struct
    {
        int latency;
        double rate;
        bool spectral;
        Language language;
        const char* text;
    } cases[] = {
        { 0, 48000.0, false, Language::english, "no latency" },
        { 0, 48000.0, true, Language::english, "no latency" }, // a spectral band adds nothing to no latency
        { 0, 48000.0, true, Language::spanish, "sin latencia" },
        { 2048, 48000.0, false, Language::english, "2048 smp (42.7 ms)" },
        { 2048, 48000.0, true, Language::english, "2048 smp (42.7 ms + SPEC)" },
        { 2048, 48000.0, false, Language::spanish, "2048 muestras (42.7 ms)" },
        { 2048, 48000.0, true, Language::spanish, "2048 muestras (42.7 ms + SPEC)" },
        { 64, 44100.0, false, Language::english, "64 smp (1.5 ms)" },
        { 4608, 96000.0, false, Language::english, "4608 smp (48.0 ms)" },
        { -1, 48000.0, false, Language::english, "" }, // not computed yet
    };
    for (const auto& c : cases)
        EXPECT_EQ (striptexts::latencyStatus (c.latency, c.rate, c.spectral, c.language), juce::String (c.text))
            << c.latency << " samples, " << c.text;
}

TEST (StripTexts, AutoGainPill)
{
    const struct
    {
        bool on;
        float compensation;
        const char* text;
    } cases[] = {
        { true, 0.0f, "AUTO 0.0" },   { true, -1.04f, "AUTO -1.0" }, { true, 2.44f, "AUTO +2.4" },
        { true, 12.0f, "AUTO +12.0" }, { false, 3.0f, "AUTO GAIN" },  { false, 0.0f, "AUTO GAIN" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (striptexts::autoGainPill (c.on, c.compensation), juce::String (c.text)) << c.compensation;
}

TEST (StripTexts, KnobValues)
{
    const struct
    {
        juce::String (*format) (double);
        double value;
        const char* text;
    } cases[] = {
        { striptexts::scaleValue, 100.0, "100 %" },    { striptexts::scaleValue, -49.6, "-50 %" },
        { striptexts::attackValue, 5.0, "5.0 ms" },    { striptexts::attackValue, 0.14, "0.1 ms" },
        { striptexts::attackValue, 120.0, "120 ms" },  { striptexts::attackValue, 100.0 / 3.0, "33.3 ms" },
        { striptexts::attackValue, 29.8778, "29.9 ms" },  { striptexts::attackValue, 150.4, "150 ms" },
        { striptexts::releaseValue, 120.4, "120 ms" }, { striptexts::releaseValue, 1999.6, "2000 ms" },
        { striptexts::outputValue, 1.5, "+1.5 dB" },   { striptexts::outputValue, -3.0, "-3.0 dB" },
        { striptexts::outputValue, 0.0, "0.0 dB" },    { striptexts::panValue, 0.4, "C" },
        { striptexts::panValue, -0.4, "C" },           { striptexts::panValue, -25.0, "L25" },
        { striptexts::panValue, 100.0, "R100" },       { striptexts::panValue, 0.5, "R1" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.format (c.value), juce::String (c.text)) << c.value;
}

//==============================================================================
TEST_F (Strip, KnobsAndRightGroupAtTheDesignWidth)
{
    // 62-pixel knobs: SCALE, ATTACK, RELEASE left of the GAIN-Q / AUTO GAIN column, OUTPUT and
    // PAN right of it, then PHASE and the ladder at the right end.
    const struct
    {
        const char* caption;
        const char* knob;
        int x;
    } knobs[] = {
        { "scaleCaption", "scaleKnob", 722 }, { "attackCaption", "attackKnob", 784 },
        { "releaseCaption", "releaseKnob", 846 }, { "outputCaption", "outputKnob", 1016 },
        { "panCaption", "panKnob", 1078 },
    };
    for (const auto& k : knobs)
    {
        EXPECT_EQ (find<juce::Label> (k.caption).getBounds(), juce::Rectangle<int> (k.x, 8, 62, 14)) << k.caption;
        EXPECT_EQ (find<juce::Slider> (k.knob).getBounds(), juce::Rectangle<int> (k.x + 3, 22, 56, 62)) << k.knob;
    }
    EXPECT_EQ (find<juce::Button> ("gainQButton").getBounds(), juce::Rectangle<int> (912, 10, 92, 30));
    EXPECT_EQ (find<juce::Button> ("autoGainButton").getBounds(), juce::Rectangle<int> (912, 50, 92, 30));
    EXPECT_EQ (find<juce::Button> ("phaseButton").getBounds(), juce::Rectangle<int> (1142, 33, 60, 26));
    EXPECT_EQ (find<juce::Component> ("ladderMeter").getBounds(), juce::Rectangle<int> (1210, 10, 14, 72));
}

TEST_F (Strip, LeftAndMiddleGroupsAtTheDesignWidth)
{
    const struct
    {
        const char* id;
        juce::Rectangle<int> bounds;
    } cases[] = {
        { "processingLabel", { 12, 8, 90, 34 } },  { "modeBox", { 104, 10, 128, 30 } },
        { "resolutionBox", { 236, 10, 92, 30 } },  { "characterLabel", { 12, 48, 90, 34 } },
        { "characterBox", { 104, 50, 90, 30 } },   { "latencyLabel", { 198, 48, 132, 34 } },
        { "analyzerButton", { 342, 10, 100, 30 } }, { "displayLabel", { 448, 8, 66, 34 } },
        { "rangeBox", { 514, 10, 104, 30 } },      { "pianoButton", { 624, 10, 66, 30 } },
        { "matchButton", { 342, 50, 80, 30 } },    { "sketchButton", { 426, 50, 80, 30 } },
        { "instancesButton", { 510, 50, 98, 30 } }, { "helpButton", { 612, 50, 30, 30 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (find<juce::Component> (c.id).getBounds(), c.bounds) << c.id;
}

TEST_F (Strip, RenderedKnobsLadderAndPhaseSitWhereTheyAreLaidOut)
{
    processor.getParameterTree().getParameter ("phase")->setValueNotifyingHost (1.0f);
    strip.showOutputLevel (0.0f);
    const auto image = render (host);
    const auto at = [] (int x, int y) { return juce::Point<int> (bottomArea.getX() + x, bottomArea.getY() + y); };

    // OUTPUT and PAN rest in the middle of their travel: the pointer stands straight up from
    // the knob's centre (slider x + 28, y + 31), the lower half of the body is dark.
    for (const int knobX : { 1019, 1081 })
    {
        const auto pointerAt = at (knobX + 28, 22 + 31 - 9);
        const auto bodyAt = at (knobX + 28, 22 + 31 + 9);
        const auto pointer = image.getPixelAt (pointerAt.x, pointerAt.y);
        EXPECT_GT (pointer.getRed(), 200) << knobX;
        EXPECT_GT (pointer.getRed() - pointer.getGreen(), 40) << knobX;
        EXPECT_LT (brightness (image.getPixelAt (bodyAt.x, bodyAt.y)), 200) << knobX;
    }

    // The ladder at full level (3-pixel segments, 4 apart, from its bottom edge): the top
    // segment in the warning colour, the bottom one in the accent.
    const auto ladderTop = at (1217, 10 + 10);
    EXPECT_TRUE (pixelIs (image, ladderTop.x, ladderTop.y, colourWarning));
    const auto ladderBottom = at (1217, 10 + 70);
    EXPECT_TRUE (pixelIs (image, ladderBottom.x, ladderBottom.y, juce::Colour (productAccents.light)));

    // PHASE is on: its outline is in the accent.
    const auto phaseEdge = at (1142 + 1, 33 + 13);
    const auto edge = image.getPixelAt (phaseEdge.x, phaseEdge.y);
    EXPECT_GT (edge.getRed() - edge.getGreen(), 40);
}

//==============================================================================
TEST_F (Strip, LatencyStatusFollowsTheProcessorAndTheLanguage)
{
    auto& status = find<juce::Label> ("latencyLabel");
    processor.prepareToPlay (48000.0, 512);
    strip.refreshStatus();
    EXPECT_EQ (status.getText(), "no latency");

    strip.setLanguage (Language::spanish);
    EXPECT_EQ (status.getText(), "no latency") << "the status changes language on the next tick";
    strip.refreshStatus();
    EXPECT_EQ (status.getText(), "sin latencia");

    // A used, enabled, dynamic, spectral bell band adds the spectral stage's 2048 samples.
    BandSettings band;
    band.used = true;
    band.dynamic = true;
    band.spectral = true;
    processor.setBand (0, band);
    processor.timerCallback();
    strip.refreshStatus();
    EXPECT_EQ (status.getText(), "2048 muestras (42.7 ms + SPEC)");

    processor.getParameterTree().getParameter ("mode")->setValueNotifyingHost (1.0f);  // Linear Phase
    processor.getParameterTree().getParameter ("lpRes")->setValueNotifyingHost (0.0f); // Low: 2048 / 2 + 512 samples, plus 2048 spectral
    processor.timerCallback();
    strip.refreshStatus();
    EXPECT_EQ (status.getText(), "3584 muestras (74.7 ms + SPEC)");

    strip.setLanguage (Language::english);
    processor.setBandParameter (0, params::spectral, 0.0f);
    processor.timerCallback();
    strip.refreshStatus();
    EXPECT_EQ (status.getText(), "1536 smp (32.0 ms)");

    processor.setSpecReserve (true);
    processor.timerCallback();
    strip.refreshStatus();
    EXPECT_EQ (status.getText(), "3584 smp (74.7 ms + SPEC)");
}

TEST_F (Strip, ResolutionBoxIsGreyedUnlessLinearPhase)
{
    auto& resolution = find<juce::ComboBox> ("resolutionBox");
    const auto arrowCentre = [] (const juce::Component& box) {
        // The arrow's triangle is centred 9 pixels left of the box's right edge.
        return juce::Point<int> (bottomArea.getX() + box.getRight() - 9, bottomArea.getY() + box.getBounds().getCentreY());
    };
    const auto resolutionArrow = arrowCentre (resolution);
    const auto modeArrow = arrowCentre (find<juce::ComboBox> ("modeBox"));

    const struct
    {
        float mode; // normalised: 0, 0.5, 1 are the three modes
        bool enabled;
    } cases[] = { { 0.0f, false }, { 0.5f, false }, { 1.0f, true }, { 0.0f, false } };
    for (const auto& c : cases)
    {
        processor.getParameterTree().getParameter ("mode")->setValueNotifyingHost (c.mode);
        strip.refreshStatus();
        EXPECT_EQ (resolution.isEnabled(), c.enabled) << c.mode;

        const auto image = render (host);
        const auto shown = image.getPixelAt (resolutionArrow.x, resolutionArrow.y);
        EXPECT_TRUE (pixelIs (image, modeArrow.x, modeArrow.y, juce::Colour (productAccents.light))) << c.mode;
        if (c.enabled)
        {
            EXPECT_TRUE (pixelIs (image, resolutionArrow.x, resolutionArrow.y, juce::Colour (productAccents.light))) << c.mode;
        }
        else
        {
            EXPECT_LT (brightness (shown), brightness (juce::Colour (productAccents.light)) / 2) << c.mode;
        }
    }
}

TEST_F (Strip, AutoGainPillShowsTheCompensationWhileOn)
{
    auto& pill = find<juce::Button> ("autoGainButton");
    strip.refreshStatus();
    EXPECT_EQ (pill.getButtonText(), "AUTO GAIN");

    processor.getParameterTree().getParameter ("autoGain")->setValueNotifyingHost (1.0f);
    strip.refreshStatus();
    EXPECT_EQ (pill.getButtonText(), "AUTO 0.0"); // nothing played yet: no compensation
    EXPECT_TRUE (pill.getToggleState());
}

TEST_F (Strip, LanguageRetextsCaptionsAndPills)
{
    const struct
    {
        const char* id;
        const char* english;
        const char* spanish;
    } cases[] = {
        { "processingLabel", "PROCESSING", "PROCESO" }, { "characterLabel", "CHARACTER", "CARÁCTER" },
        { "displayLabel", "DISPLAY", "PANTALLA" },      { "analyzerButton", "ANALYZER", "ANALIZADOR" },
        { "instancesButton", "INSTANCES", "INSTANCIAS" }, { "phaseButton", "PHASE", "FASE" },
        { "scaleCaption", "SCALE", "ESCALA" },          { "attackCaption", "ATTACK", "ATAQUE" },
        { "releaseCaption", "RELEASE", "RELEASE" },     { "outputCaption", "OUTPUT", "SALIDA" },
        { "panCaption", "PAN", "PAN" },                 { "matchButton", "MATCH", "MATCH" },
    };
    const auto textOf = [this] (const char* id) {
        auto* component = strip.findChildWithID (id);
        if (auto* label = dynamic_cast<juce::Label*> (component))
            return label->getText();
        return dynamic_cast<juce::Button&> (*component).getButtonText();
    };
    for (const auto language : { Language::spanish, Language::english })
    {
        strip.setLanguage (language);
        for (const auto& c : cases)
            EXPECT_EQ (textOf (c.id), juce::String::fromUTF8 (language == Language::spanish ? c.spanish : c.english)) << c.id;
    }
}

//==============================================================================
TEST_F (Strip, ClickingAPillSetsItsParameterAsOneGesture)
{
    const struct
    {
        const char* pill;
        const char* parameterId;
    } cases[] = { { "gainQButton", "gainQ" }, { "autoGainButton", "autoGain" }, { "phaseButton", "phase" } };
    for (const auto& c : cases)
    {
        const int index = indexOf (c.parameterId);
        find<juce::Button> (c.pill).triggerClick();
        runMessages (20);
        EXPECT_EQ (raw (c.parameterId), 1.0f) << c.pill;
        EXPECT_EQ (hostView.lastValue[index], 1.0f) << c.pill;
        EXPECT_EQ (hostView.gestureBegins[index], 1) << c.pill;
        EXPECT_EQ (hostView.gestureEnds[index], 1) << c.pill;

        find<juce::Button> (c.pill).triggerClick();
        runMessages (20);
        EXPECT_EQ (raw (c.parameterId), 0.0f) << c.pill;
        EXPECT_EQ (hostView.lastValue[index], 0.0f) << c.pill;
    }
}

TEST_F (Strip, ChoosingABoxItemSetsItsParameter)
{
    const struct
    {
        const char* box;
        const char* parameterId;
        int itemId;
        float value;
    } cases[] = {
        { "modeBox", "mode", 3, 2.0f },      { "modeBox", "mode", 2, 1.0f },
        { "resolutionBox", "lpRes", 5, 4.0f }, { "resolutionBox", "lpRes", 1, 0.0f },
        { "characterBox", "character", 3, 2.0f },
    };
    for (const auto& c : cases)
    {
        const int index = indexOf (c.parameterId);
        const int gesturesBefore = hostView.gestureBegins[index];
        find<juce::ComboBox> (c.box).setSelectedId (c.itemId, juce::sendNotificationSync);
        EXPECT_EQ (raw (c.parameterId), c.value) << c.box << " item " << c.itemId;
        EXPECT_EQ (hostView.gestureBegins[index], gesturesBefore + 1) << c.box;
        EXPECT_FLOAT_EQ (hostView.lastValue[index], parameter (c.parameterId).convertTo0to1 (c.value)) << c.box;
    }
}

TEST_F (Strip, TurningAKnobIsOneGestureAndOneUndoStep)
{
    const struct
    {
        const char* knob;
        const char* parameterId;
        juce::Point<float> drag;
        bool upwards;
    } cases[] = {
        { "outputKnob", "output", { 0.0f, -50.0f }, true },
        { "panKnob", "pan", { -60.0f, 0.0f }, false },
        { "scaleKnob", "gainScale", { 10.0f, -30.0f }, true },
        { "attackKnob", "attack", { 0.0f, 40.0f }, false },
        { "releaseKnob", "release", { 25.0f, 0.0f }, true },
    };
    auto& bypass = parameter ("bypass");
    for (const auto& c : cases)
    {
        // An earlier step of another gesture, which the drag must not join, though the tree
        // has not yet recorded its change when the drag starts.
        processor.beginUndoStep ("Earlier");
        bypass.setValueNotifyingHost (1.0f);

        const int index = indexOf (c.parameterId);
        const float before = raw (c.parameterId);
        dragKnob (find<juce::Slider> (c.knob), c.drag);
        const float after = raw (c.parameterId);
        EXPECT_EQ (after > before, c.upwards) << c.knob << ": " << before << " -> " << after;
        EXPECT_NE (after, before) << c.knob;
        EXPECT_EQ (hostView.gestureBegins[index], 1) << c.knob;
        EXPECT_EQ (hostView.gestureEnds[index], 1) << c.knob;
        EXPECT_GT (hostView.changes[index], 1) << c.knob << " moves while it is dragged";

        // One undo step takes the whole drag back; the earlier step stays.
        recordParameterTree();
        processor.getUndoManager().undo();
        EXPECT_FLOAT_EQ (raw (c.parameterId), before) << c.knob;
        EXPECT_EQ (raw ("bypass"), 1.0f) << c.knob;

        processor.getUndoManager().undo();
        EXPECT_EQ (raw ("bypass"), 0.0f) << c.knob;
        processor.getUndoManager().clearUndoHistory();
    }
}

TEST_F (Strip, KnobsShowTheirValueTexts)
{
    processor.getParameterTree().getParameter ("output")->setValueNotifyingHost (parameter ("output").convertTo0to1 (-3.0f));
    processor.getParameterTree().getParameter ("pan")->setValueNotifyingHost (parameter ("pan").convertTo0to1 (-25.0f));
    EXPECT_EQ (find<juce::Slider> ("outputKnob").getTextFromValue (find<juce::Slider> ("outputKnob").getValue()), "-3.0 dB");
    EXPECT_EQ (find<juce::Slider> ("panKnob").getTextFromValue (find<juce::Slider> ("panKnob").getValue()), "L25");
    EXPECT_EQ (find<juce::Slider> ("scaleKnob").getTextFromValue (find<juce::Slider> ("scaleKnob").getValue()), "100 %");
    EXPECT_EQ (find<juce::Slider> ("attackKnob").getTextFromValue (find<juce::Slider> ("attackKnob").getValue()), "10 ms");
    EXPECT_EQ (find<juce::Slider> ("releaseKnob").getTextFromValue (find<juce::Slider> ("releaseKnob").getValue()), "120 ms");
}

TEST_F (Strip, ViewSwitchesWriteTheViewSettingsAndCallTheEditor)
{
    int analyzerClicks = 0, pianoCalls = 0;
    std::vector<std::pair<juce::String, bool>> toggles;
    strip.onAnalyzerClicked = [&] { ++analyzerClicks; };
    strip.onPianoToggled = [&] { ++pianoCalls; };
    strip.onMatchToggled = [&] (bool on) { toggles.emplace_back ("match", on); };
    strip.onSketchToggled = [&] (bool on) { toggles.emplace_back ("sketch", on); };
    strip.onInstancesToggled = [&] (bool on) { toggles.emplace_back ("instances", on); };

    for (const char* pill : { "analyzerButton", "matchButton", "sketchButton", "instancesButton", "matchButton", "pianoButton" })
        find<juce::Button> (pill).triggerClick();
    runMessages (30);

    EXPECT_EQ (analyzerClicks, 1);
    const std::vector<std::pair<juce::String, bool>> expected { { "match", true }, { "sketch", true }, { "instances", true },
                                                                { "match", false } };
    EXPECT_EQ (toggles, expected);
    EXPECT_EQ (pianoCalls, 1);
    EXPECT_TRUE (static_cast<bool> (processor.copyUiState().getProperty ("piano")));
    EXPECT_FALSE (find<juce::Button> ("analyzerButton").getToggleState()) << "ANALYZER never stays on";

    find<juce::ComboBox> ("rangeBox").setSelectedItemIndex (0, juce::sendNotificationSync);
    EXPECT_EQ (static_cast<int> (processor.copyUiState().getProperty ("range")), 0);
    EXPECT_FALSE (processor.getUndoManager().canUndo()) << "view settings are written without undo";
}

//==============================================================================
TEST_F (Strip, HostChangesFromAnotherThreadMoveTheControls)
{
    // Automation arrives on another thread; the controls show it once the message loop has run.
    std::thread automation ([this] {
        parameter ("mode").setValueNotifyingHost (1.0f);
        parameter ("character").setValueNotifyingHost (0.5f);
        parameter ("gainQ").setValueNotifyingHost (1.0f);
        parameter ("output").setValueNotifyingHost (parameter ("output").convertTo0to1 (6.0f));
        parameter ("pan").setValueNotifyingHost (parameter ("pan").convertTo0to1 (40.0f));
    });
    automation.join();
    // The attachments' updates are posted to the message thread; a loaded machine may deliver
    // them late, so the loop runs until the last of them has arrived, for at most ten seconds.
    const auto arrived = [this] { return std::abs (find<juce::Slider> ("panKnob").getValue() - 40.0) < 0.1; };
    for (int waited = 0; ! arrived() && waited < 10000; waited += 10)
        runMessages (10);
    strip.refreshStatus();

    EXPECT_EQ (find<juce::ComboBox> ("modeBox").getSelectedId(), 3);
    EXPECT_TRUE (find<juce::ComboBox> ("resolutionBox").isEnabled());
    EXPECT_EQ (find<juce::ComboBox> ("characterBox").getText(), "Subtle");
    EXPECT_TRUE (find<juce::Button> ("gainQButton").getToggleState());
    EXPECT_NEAR (find<juce::Slider> ("outputKnob").getValue(), 6.0, 0.01);
    EXPECT_NEAR (find<juce::Slider> ("panKnob").getValue(), 40.0, 0.1);
}

TEST_F (Strip, RangeAndPianoFollowAReloadWithoutRunningTheirActions)
{
    int pianoCalls = 0;
    strip.onPianoToggled = [&] { ++pianoCalls; };
    auto& range = find<juce::ComboBox> ("rangeBox");
    auto& piano = find<juce::Button> ("pianoButton");
    EXPECT_EQ (range.getText(), "+/- 12 dB"); // the default index 2
    EXPECT_FALSE (piano.getToggleState());

    const struct
    {
        juce::var range;
        const char* shown;
        bool piano;
    } cases[] = {
        { 0, "+/- 3 dB", true }, { 3, "+/- 30 dB", false }, { 7, "", true }, { -1, "", false }, { 1, "+/- 6 dB", true },
    };
    for (const auto& c : cases)
    {
        processor.setUiProperty ("range", c.range);
        processor.setUiProperty ("piano", c.piano);
        strip.followViewSettings();
        EXPECT_EQ (range.getText(), c.shown) << c.range.toString();
        EXPECT_EQ (piano.getToggleState(), c.piano) << c.range.toString();
        EXPECT_TRUE (processor.copyUiState().getProperty ("range").equalsWithSameType (c.range)) << "no change action ran";
    }
    EXPECT_EQ (pianoCalls, 0);

    test::ProcessorSeam::removeUiProperty (processor, "range");
    strip.followViewSettings();
    EXPECT_EQ (range.getText(), "+/- 12 dB");
}
