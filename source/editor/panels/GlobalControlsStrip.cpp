#include "GlobalControlsStrip.h"

#include "display/GraphKeys.h"
#include "editor/texts/AccessibleTitles.h"
#include "editor/texts/EditorTexts.h"
#include "editor/texts/RangeTexts.h"
#include "editor/texts/GlobalStripTexts.h"
#include "editor/look/QuorvaPalette.h"
#include "editor/widgets/QuorvaTooltips.h"
#include "processor/QuorvalVorlenProcessor.h"
#include "processor/UiProperties.h"
#include "processor/UiReading.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vorlen
{

namespace
{

    // A disabled box keeps its frame but fades, so it reads as not in use.
    constexpr float disabledBoxAlpha = 0.4f;
}

using Strip = GlobalControlsStrip;

const std::array<Strip::KnobDescription, 5> Strip::knobs { {
    { &Strip::scaleKnob, params::gainScale, captions::scaleKnob, hovertexts::scaleKnob, striptexts::scaleValue, "scale" },
    { &Strip::attackKnob, params::attackMs, captions::attackKnob, hovertexts::attackKnob, striptexts::attackValue, "attack" },
    { &Strip::releaseKnob, params::releaseMs, captions::releaseKnob, hovertexts::releaseKnob, striptexts::releaseValue,
      "release" },
    { &Strip::outputKnob, params::outputDb, captions::outputKnob, rangetexts::outputGain(), striptexts::outputValue, "output" },
    { &Strip::panKnob, params::pan, captions::panKnob, hovertexts::panKnob, striptexts::panValue, "pan" },
} };

const std::array<Strip::PillDescription, 9> Strip::pills { {
    { &Strip::analyzerButton, {}, false, captions::analyzerButton, hovertexts::analyzerButton, "analyzerButton" },
    { &Strip::matchButton, {}, true, {}, hovertexts::matchButton, "matchButton" },
    { &Strip::sketchButton, {}, true, {}, hovertexts::sketchButton, "sketchButton" },
    { &Strip::instancesButton, {}, true, captions::instancesButton, hovertexts::instancesButton, "instancesButton" },
    { &Strip::pianoButton, {}, true, {}, hovertexts::pianoButton, "pianoButton" },
    { &Strip::gainQButton, params::gainQ, true, {}, hovertexts::gainQButton, "gainQButton" },
    { &Strip::autoGainButton, params::autoGain, true, {}, hovertexts::autoGainButton, "autoGainButton" },
    { &Strip::phaseButton, params::phaseInvert, true, captions::phaseButton, hovertexts::phaseButton, "phaseButton" },
    { &Strip::helpButton, {}, false, {}, {}, "helpButton" }, // its hover text lists the graph's keys
} };

const std::array<Strip::BoxDescription, 4> Strip::boxes { {
    { &Strip::modeBox, params::mode, hovertexts::modeBox, titles::mode, "modeBox" },
    { &Strip::resolutionBox, params::lpRes, hovertexts::resolutionBox, titles::resolution, "resolutionBox" },
    { &Strip::characterBox, params::character, hovertexts::characterBox, titles::character, "characterBox" },
    { &Strip::rangeBox, {}, hovertexts::rangeBox, titles::displayRange, "rangeBox" },
} };

GlobalControlsStrip::GlobalControlsStrip (QuorvalVorlenProcessor& owner, QuorvaTooltips& tooltips)
    : processor (owner)
{
    // Boxes; the combo texts are the host's in both languages.
    for (const auto& d : boxes)
    {
        auto& box = this->*d.box;
        if (d.parameter)
        {
            box.addItemList (params::choiceNames (params::specOf (*d.parameter)), 1);
            boxAttachments.push_back (std::make_unique<ComboBoxAttachment> (processor.getGlobalParameter (*d.parameter),
                                                                            box, &processor.getUndoManager()));
        }
        addAndMakeVisible (box);
    }
    rangeBox.addItemList (graph::displayRangeNames(), 1);
    rangeBox.setSelectedItemIndex (view.get().storedRangeIndex, juce::dontSendNotification);
    rangeBox.onChange = [this] {
        const int index = rangeBox.getSelectedItemIndex();
        if (index >= 0)
            view.set (ui::range, index);
    };

    // Labels.
    for (auto* label : { &processingLabel, &characterLabel, &displayLabel, &latencyLabel })
    {
        label->setColour (juce::Label::textColourId, colourDim);
        label->setJustificationType (juce::Justification::centredLeft);
        addAndMakeVisible (label);
    }

    // Pills.
    for (const auto& d : pills)
    {
        auto& pill = this->*d.pill;
        addAndMakeVisible (pill);
        pill.setClickingTogglesState (d.toggles);
        if (d.parameter)
            pillAttachments.push_back (std::make_unique<ButtonAttachment> (processor.getGlobalParameter (*d.parameter),
                                                                           pill, &processor.getUndoManager()));
    }
    pianoButton.setToggleState (view.get().piano, juce::dontSendNotification);

    analyzerButton.onClick = [this] {
        if (onAnalyzerClicked)
            onAnalyzerClicked();
    };
    pianoButton.onClick = [this] {
        view.set (ui::piano, pianoButton.getToggleState());
        if (onPianoToggled)
            onPianoToggled();
    };
    sketchButton.onClick = [this] {
        if (onSketchToggled)
            onSketchToggled (sketchButton.getToggleState());
    };
    matchButton.onClick = [this] {
        if (onMatchToggled)
            onMatchToggled (matchButton.getToggleState());
    };
    instancesButton.onClick = [this] {
        if (onInstancesToggled)
            onInstancesToggled (instancesButton.getToggleState());
    };

    // Knobs.
    for (const auto& d : knobs)
    {
        auto& knob = this->*d.knob;
        setupKnob (knob, d.parameter);
        knob.slider.textFromValueFunction = d.valueText;
        knob.slider.updateText();
    }

    addAndMakeVisible (ladderMeter);

    registerHoverTexts (tooltips);
    setLanguage (Language::english);
    nameControls();

    // A mouse press on any control opens the undo step of its gesture.
    addMouseListener (this, true);
}

void GlobalControlsStrip::setupKnob (LabelledKnob& knob, params::Global parameter)
{
    knob.slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 64, 15);
    addAndMakeVisible (knob.slider);

    knob.caption.setJustificationType (juce::Justification::centred);
    knob.caption.setColour (juce::Label::textColourId, colourText);
    addAndMakeVisible (knob.caption);

    knob.attach (processor.getGlobalParameter (parameter), &processor.getUndoManager());

    // One drag (or double-click, or wheel movement) is one undo step, complete when it ends.
    knob.slider.onDragStart = [this] { processor.beginUndoStep ({}); };
    knob.slider.onDragEnd = [this] { processor.recordPendingParameterChanges(); };
}

// Component IDs after the controls' roles, so that tests and tools find them in the tree.
void GlobalControlsStrip::nameControls()
{
    for (const auto& d : boxes)
        (this->*d.box).setComponentID (d.name);
    for (const auto& d : pills)
        (this->*d.pill).setComponentID (d.name);
    for (const auto& d : knobs)
    {
        (this->*d.knob).slider.setComponentID (juce::String (d.name) + "Knob");
        (this->*d.knob).caption.setComponentID (juce::String (d.name) + "Caption");
    }
    const std::pair<juce::Component*, const char*> others[] = {
        { &processingLabel, "processingLabel" }, { &characterLabel, "characterLabel" },
        { &displayLabel, "displayLabel" },       { &latencyLabel, "latencyLabel" },
        { &ladderMeter, "ladderMeter" },
    };
    for (const auto& [component, name] : others)
        component->setComponentID (name);
}

void GlobalControlsStrip::registerHoverTexts (QuorvaTooltips& tooltips)
{
    for (const auto& d : boxes)
        tooltips.add (this->*d.box, d.hover);
    for (const auto& d : pills)
        if (d.hover)
            tooltips.add (this->*d.pill, *d.hover);
    for (const auto& d : knobs)
        tooltips.add ((this->*d.knob).slider, d.hover);
    tooltips.add (helpButton, graphkeys::helpButtonText());
}

void GlobalControlsStrip::setLanguage (Language newLanguage)
{
    language = newLanguage;
    processingLabel.setText (textFor (captions::processingLabel, language), juce::dontSendNotification);
    characterLabel.setText (textFor (captions::characterLabel, language), juce::dontSendNotification);
    displayLabel.setText (textFor (captions::displayLabel, language), juce::dontSendNotification);
    for (const auto& d : pills)
        if (d.caption)
            (this->*d.pill).setButtonText (textFor (*d.caption, language));
    for (const auto& d : boxes)
        (this->*d.box).setTitle (textFor (d.title, language));
    helpButton.setTitle (textFor (titles::help, language));
    for (const auto& d : knobs)
    {
        auto& knob = this->*d.knob;
        knob.caption.setText (textFor (d.caption, language), juce::dontSendNotification);
        knob.slider.setTitle (knob.caption.getText());
    }
}

void GlobalControlsStrip::refreshStatus()
{
    const int latency = processor.getLastLatency();
    latencyLabel.setText (striptexts::latencyStatus (latency, processor.getPreparedSampleRate(),
                                                     latency > 0 && processor.needsSpectralProcessing(), language),
                          juce::dontSendNotification);

    GlobalSettings globals;
    processor.fillGlobalSettings (globals);
    const bool linearPhase = globals.mode == modeLinearPhase;
    resolutionBox.setEnabled (linearPhase);
    resolutionBox.setAlpha (linearPhase ? 1.0f : disabledBoxAlpha);

    // Button texts repaint only when they change.
    autoGainButton.setButtonText (striptexts::autoGainPill (globals.autoGain,
                                                            processor.getEngine().getAutoGainDb()));
}

void GlobalControlsStrip::followViewSettings()
{
    rangeBox.setSelectedItemIndex (view.get().storedRangeIndex, juce::dontSendNotification);
    pianoButton.setToggleState (view.get().piano, juce::dontSendNotification);
}

void GlobalControlsStrip::showOutputLevel (float levelDb)
{
    ladderMeter.level = levelDb;
    ladderMeter.repaint();
}

void GlobalControlsStrip::mouseDown (const juce::MouseEvent&)
{
    processor.beginUndoStep ({});
}

void GlobalControlsStrip::layoutKnob (LabelledKnob& knob, juce::Rectangle<int> area)
{
    const int captionHeight = std::min (area.getHeight(), 14);
    knob.caption.setBounds (area.getX(), area.getY(), area.getWidth(), captionHeight);

    const int below = area.getHeight() - captionHeight;
    const int s = std::max (0, std::min (below - 16, area.getWidth()));
    const int sliderWidth = std::max (s, 56);
    const int sliderHeight = s + 16;
    knob.slider.setBounds (area.getX() + (area.getWidth() - sliderWidth) / 2,
                           area.getY() + captionHeight + (below - sliderHeight) / 2, sliderWidth, sliderHeight);
}

// Three groups, left to right: processing and character; the analyzer, display and view
// switches; the knobs and output switches, filled from the right edge. A narrow strip first
// narrows the two left groups (their texts shrink to fit), down to seven tenths, so that the
// knobs keep the room their captions need.
void GlobalControlsStrip::resized()
{
    const int w = getWidth();
    const int usable = std::max (0, getHeight() - 16);
    const int half = usable / 2;
    const int captionHeight = std::max (0, half - 4);
    const int controlHeight = std::max (0, half - 8);
    const int top = 8;
    const int firstControl = 10;
    const int secondCaption = top + half + 2;
    const int secondControl = top + half + 4;

    constexpr int margin = 12, leftGap = 12, rightGap = 10;
    constexpr int leftWidth = 318, middleWidth = 352;
    constexpr int maximumKnobWidth = 66, minimumKnobWidth = 58, knobCount = 5;
    constexpr int ladderWidth = 14, phaseWidth = 64, columnWidth = 96, rightGaps = 6 + 8 + 4;
    const int rightNeeds = ladderWidth + phaseWidth + columnWidth + rightGaps + knobCount * minimumKnobWidth;
    const float squeeze = std::clamp (static_cast<float> (w - 2 * margin - leftGap - rightGap - rightNeeds)
                                          / static_cast<float> (leftWidth + middleWidth),
                                      0.7f, 1.0f);
    const auto sq = [squeeze] (int width) { return juce::roundToInt (static_cast<float> (width) * squeeze); };

    // Each group's controls at design offsets within it, narrowed together.
    int x = margin;
    const auto place = [&x, &sq] (juce::Component& c, int from, int to, int y, int height) {
        c.setBounds (x + sq (from), y, sq (to) - sq (from), height);
    };

    // Left group: processing and character.
    place (processingLabel, 0, 90, top, captionHeight);
    place (modeBox, 92, 220, firstControl, controlHeight);
    place (resolutionBox, 224, 316, firstControl, controlHeight);
    place (characterLabel, 0, 90, secondCaption, captionHeight);
    place (characterBox, 92, 182, secondControl, controlHeight);
    place (latencyLabel, 186, leftWidth, secondCaption, captionHeight);

    // Middle group: analyzer, display range and the view switches.
    x += sq (leftWidth) + leftGap;
    place (analyzerButton, 0, 100, firstControl, controlHeight);
    // Narrowed, the caption takes some of the range box's width ("PANTALLA" is long).
    const int captionEnd = 172 + juce::roundToInt ((1.0f - squeeze) * 24.0f);
    place (displayLabel, 106, captionEnd, top, captionHeight);
    place (rangeBox, captionEnd, 276, firstControl, controlHeight);
    place (pianoButton, 282, 348, firstControl, controlHeight);
    place (matchButton, 0, 80, secondControl, controlHeight);
    place (sketchButton, 84, 164, secondControl, controlHeight);
    place (instancesButton, 168, 266, secondControl, controlHeight);
    place (helpButton, 270, 300, secondControl, controlHeight);

    // Right group, filled from the right edge: ladder, phase, two knobs, the gain-Q / auto gain
    // column, three knobs.
    const int rightStart = x + sq (middleWidth) + rightGap;
    int right = std::max (0, w - margin);
    const auto take = [&right] (int width) {
        right -= width;
        return right;
    };

    ladderMeter.setBounds (take (ladderWidth), firstControl, ladderWidth, std::max (0, usable - 4));
    take (6);
    phaseButton.setBounds (take (phaseWidth) + 2, top + (usable - 26) / 2, phaseWidth - 4, 26);

    // A seventh of what is left, as wide as the strip allows; never narrower than a caption
    // needs while there is room for that.
    const int rest = std::max (0, right - rightStart);
    const int k = std::min (std::max (rest / 7, std::min (minimumKnobWidth, (rest - columnWidth - 12) / knobCount)), maximumKnobWidth);
    layoutKnob (panKnob, { take (k), top, k, usable });
    layoutKnob (outputKnob, { take (k), top, k, usable });
    take (8);
    const int column = take (columnWidth);
    gainQButton.setBounds (column, firstControl, columnWidth - 4, controlHeight);
    autoGainButton.setBounds (column, secondControl, columnWidth - 4, controlHeight);
    take (4);
    layoutKnob (releaseKnob, { take (k), top, k, usable });
    layoutKnob (attackKnob, { take (k), top, k, usable });
    layoutKnob (scaleKnob, { take (k), top, k, usable });
}

} // namespace vorlen
