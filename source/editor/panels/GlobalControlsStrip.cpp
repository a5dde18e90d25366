#include "GlobalControlsStrip.h"

#include "display/GraphKeys.h"
#include "editor/texts/AccessibleTitles.h"
#include "editor/texts/EditorTexts.h"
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
    { &Strip::outputKnob, params::outputDb, captions::outputKnob, hovertexts::outputKnob, striptexts::outputValue, "output" },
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

    // Left group: processing and character.
    processingLabel.setBounds (12, top, 90, captionHeight);
    modeBox.setBounds (104, firstControl, 128, controlHeight);
    resolutionBox.setBounds (236, firstControl, 92, controlHeight);
    characterLabel.setBounds (12, secondCaption, 90, captionHeight);
    characterBox.setBounds (104, secondControl, 90, controlHeight);
    latencyLabel.setBounds (198, secondCaption, 132, captionHeight);

    // Middle group: analyzer, display range and the view switches.
    const int inner = std::max (0, w - 24);
    const int leftGroup = std::min (inner, 318);
    const int middle = 12 + leftGroup + std::min (inner - leftGroup, 12);
    analyzerButton.setBounds (middle, firstControl, 100, controlHeight);
    displayLabel.setBounds (middle + 106, top, 66, captionHeight);
    rangeBox.setBounds (middle + 172, firstControl, 104, controlHeight);
    pianoButton.setBounds (middle + 282, firstControl, 66, controlHeight);
    matchButton.setBounds (middle, secondControl, 80, controlHeight);
    sketchButton.setBounds (middle + 84, secondControl, 80, controlHeight);
    instancesButton.setBounds (middle + 168, secondControl, 98, controlHeight);
    helpButton.setBounds (middle + 270, secondControl, 30, controlHeight);

    // Right group, filled from the right edge: ladder, phase, two knobs, the gain-Q / auto gain
    // column, three knobs.
    const int rightEdge = std::max (0, w - 12);
    const int afterMiddle = middle + 352;
    const int rightStart = afterMiddle + std::clamp (rightEdge - afterMiddle, 0, 10);
    const int rest = std::max (0, rightEdge - rightStart);
    int right = rightEdge;
    const auto take = [&right] (int width) {
        right -= width;
        return right;
    };

    ladderMeter.setBounds (take (14), firstControl, 14, std::max (0, usable - 4));
    take (6);
    phaseButton.setBounds (take (64) + 2, top + (usable - 26) / 2, 60, 26);

    const int k = std::min (std::max (0, rest - 14 - 6 - 64) / 7, 66);
    layoutKnob (panKnob, { take (k), top, k, usable });
    layoutKnob (outputKnob, { take (k), top, k, usable });
    take (8);
    const int column = take (96);
    gainQButton.setBounds (column, firstControl, 92, controlHeight);
    autoGainButton.setBounds (column, secondControl, 92, controlHeight);
    take (4);
    layoutKnob (releaseKnob, { take (k), top, k, usable });
    layoutKnob (attackKnob, { take (k), top, k, usable });
    layoutKnob (scaleKnob, { take (k), top, k, usable });
}

} // namespace vorlen
