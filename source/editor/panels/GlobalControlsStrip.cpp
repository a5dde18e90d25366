#include "GlobalControlsStrip.h"

#include "display/GraphKeys.h"
#include "editor/texts/AccessibleTitles.h"
#include "editor/texts/EditorTexts.h"
#include "editor/texts/RangeTexts.h"
#include "editor/texts/GlobalStripTexts.h"
#include "editor/look/QuorvaPalette.h"
#include "editor/widgets/QuorvaTooltips.h"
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

// Left and middle groups: the spans of their design widths. Right group, from the right edge:
// the ladder, PHASE, PAN, OUTPUT, the GAIN-Q / AUTO GAIN column, RELEASE, ATTACK, SCALE.
const Strip::KnobDescription Strip::knobs[] {
    { &Strip::scaleKnob, params::gainScale, captions::scaleKnob, hovertexts::scaleKnob, striptexts::scaleValue,
      knobColumn (7), "scale" },
    { &Strip::attackKnob, params::attackMs, captions::attackKnob, hovertexts::attackKnob, striptexts::attackValue,
      knobColumn (6), "attack" },
    { &Strip::releaseKnob, params::releaseMs, captions::releaseKnob, hovertexts::releaseKnob, striptexts::releaseValue,
      knobColumn (5, 4), "release" },
    { &Strip::outputKnob, params::outputDb, captions::outputKnob, rangetexts::outputGain(), striptexts::outputValue,
      knobColumn (3), "output" },
    { &Strip::panKnob, params::pan, captions::panKnob, hovertexts::panKnob, striptexts::panValue, knobColumn (2, 2), "pan" },
};

const Strip::PillDescription Strip::pills[] {
    { &Strip::analyzerButton, {}, false, captions::analyzerButton, hovertexts::analyzerButton,
      span (Group::middle, Row::firstControl, 0, 100), "analyzerButton" },
    { &Strip::matchButton, {}, true, {}, hovertexts::matchButton, span (Group::middle, Row::secondControl, 0, 80), "matchButton" },
    { &Strip::sketchButton, {}, true, {}, hovertexts::sketchButton, span (Group::middle, Row::secondControl, 84, 164), "sketchButton" },
    { &Strip::instancesButton, {}, true, captions::instancesButton, hovertexts::instancesButton,
      span (Group::middle, Row::secondControl, 168, 266), "instancesButton" },
    { &Strip::pianoButton, {}, true, {}, hovertexts::pianoButton, span (Group::middle, Row::firstControl, 282, 348), "pianoButton" },
    { &Strip::gainQButton, params::gainQ, true, {}, hovertexts::gainQButton, column (4, 92, 12, Row::firstControl), "gainQButton" },
    { &Strip::autoGainButton, params::autoGain, true, {}, hovertexts::autoGainButton, column (4, 92, 12, Row::secondControl),
      "autoGainButton" },
    { &Strip::phaseButton, params::phaseInvert, true, captions::phaseButton, hovertexts::phaseButton,
      column (1, 60, 8, Row::centred), "phaseButton" },
    // Its hover text lists the graph's keys.
    { &Strip::helpButton, {}, false, {}, {}, span (Group::middle, Row::secondControl, 270, 300), "helpButton" },
};

const Strip::BoxDescription Strip::boxes[] {
    { &Strip::modeBox, params::mode, hovertexts::modeBox, titles::mode, span (Group::left, Row::firstControl, 92, 220), "modeBox" },
    { &Strip::resolutionBox, params::lpRes, hovertexts::resolutionBox, titles::resolution,
      span (Group::left, Row::firstControl, 224, 316), "resolutionBox" },
    { &Strip::characterBox, params::character, hovertexts::characterBox, titles::character,
      span (Group::left, Row::secondControl, 92, 182), "characterBox" },
    // Narrowed, its caption takes some of its width ("PANTALLA" is long).
    { &Strip::rangeBox, {}, hovertexts::rangeBox, titles::displayRange, span (Group::middle, Row::firstControl, 172, 276, 24),
      "rangeBox" },
};

const Strip::LabelDescription Strip::labels[] {
    { &Strip::processingLabel, captions::processingLabel, span (Group::left, Row::firstCaption, 0, 90), "processingLabel" },
    { &Strip::characterLabel, captions::characterLabel, span (Group::left, Row::secondCaption, 0, 90), "characterLabel" },
    { &Strip::displayLabel, captions::displayLabel, span (Group::middle, Row::firstCaption, 106, 172, 0, 24), "displayLabel" },
};

const Strip::Place Strip::ladderPlace = column (0, 14, 0, Row::meter);
const Strip::Place Strip::latencyPlace = span (Group::left, Row::secondCaption, 186, 318);

GlobalControlsStrip::GlobalControlsStrip (GlobalEdits& globalEdits, ViewSettings& viewSettings, const Readings& readingsToShow,
                                          QuorvaTooltips& tooltips)
    : edits (globalEdits), view (viewSettings), readings (readingsToShow)
{
    // Boxes; the combo texts are the host's in both languages.
    for (const auto& d : boxes)
    {
        auto& box = this->*d.box;
        if (d.parameter)
        {
            box.addItemList (params::choiceNames (params::specOf (*d.parameter)), 1);
            boxAttachments.push_back (std::make_unique<ComboBoxAttachment> (edits.parameter (*d.parameter), box,
                                                                            &edits.history()));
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

    // Captions, and the latency read-out like them.
    const auto addLabel = [this] (juce::Label& label) {
        label.setColour (juce::Label::textColourId, colourDim);
        label.setJustificationType (juce::Justification::centredLeft);
        addAndMakeVisible (label);
    };
    for (const auto& d : labels)
        addLabel (this->*d.label);
    addLabel (latencyLabel);

    // Pills.
    for (const auto& d : pills)
    {
        auto& pill = this->*d.pill;
        addAndMakeVisible (pill);
        pill.setClickingTogglesState (d.toggles);
        if (d.parameter)
            pillAttachments.push_back (std::make_unique<ButtonAttachment> (edits.parameter (*d.parameter), pill,
                                                                           &edits.history()));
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

    knob.attach (edits.parameter (parameter), &edits.history());

    // One drag (or double-click, or wheel movement) is one undo step, complete when it ends.
    knob.slider.onDragStart = [this] { edits.beginStep(); };
    knob.slider.onDragEnd = [this] { edits.endStep(); };
}

// Component IDs after the controls' roles, so that tests and tools find them in the tree.
void GlobalControlsStrip::nameControls()
{
    for (const auto& d : boxes)
        (this->*d.box).setComponentID (d.name);
    for (const auto& d : pills)
        (this->*d.pill).setComponentID (d.name);
    for (const auto& d : labels)
        (this->*d.label).setComponentID (d.name);
    latencyLabel.setComponentID ("latencyLabel");
    for (const auto& d : knobs)
    {
        (this->*d.knob).slider.setComponentID (juce::String (d.name) + "Knob");
        (this->*d.knob).caption.setComponentID (juce::String (d.name) + "Caption");
    }
    ladderMeter.setComponentID ("ladderMeter");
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
    for (const auto& d : labels)
        (this->*d.label).setText (textFor (d.caption, language), juce::dontSendNotification);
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
    const auto latency = readings.latency();
    latencyLabel.setText (striptexts::latencyStatus (latency.samples, latency.sampleRate,
                                                     latency.samples > 0 && latency.spectral, language),
                          juce::dontSendNotification);

    const auto globals = edits.globals();
    const bool linearPhase = globals.mode == modeLinearPhase;
    resolutionBox.setEnabled (linearPhase);
    resolutionBox.setAlpha (linearPhase ? 1.0f : disabledBoxAlpha);

    // Button texts repaint only when they change.
    autoGainButton.setButtonText (striptexts::autoGainPill (globals.autoGain, readings.autoGainDb()));
}

void GlobalControlsStrip::followViewSettings()
{
    rangeBox.setSelectedItemIndex (view.get().storedRangeIndex, juce::dontSendNotification);
    pianoButton.setToggleState (view.get().piano, juce::dontSendNotification);
}

void GlobalControlsStrip::showOutputLevel (float levelDb)
{
    ladderMeter.level = levelDb;
    // Requested on each call, even if the level is the same as before.
    ladderMeter.repaint();
}

void GlobalControlsStrip::mouseDown (const juce::MouseEvent&)
{
    edits.beginStep();
}

// Puts the caption on top and centres the slider in what is left. In an area 66 wide and 100 high
// the caption takes 14, leaving 86; s is min(70, 66) = 66, so the slider is 66 by 82 and starts 2
// below the caption.
void GlobalControlsStrip::layoutKnob (LabelledKnob& knob, juce::Rectangle<int> area)
{
    const int captionHeight = std::min (area.getHeight(), 14);
    knob.caption.setBounds (area.getX(), area.getY(), area.getWidth(), captionHeight);

    const int below = area.getHeight() - captionHeight;
    const int s = std::max (0, std::min (below - 16, area.getWidth()));
    // The slider is never narrower than 56. In an area 40 wide it therefore reaches 8 beyond each
    // side, still centred.
    const int sliderWidth = std::max (s, 56);
    const int sliderHeight = s + 16;
    knob.slider.setBounds (area.getX() + (area.getWidth() - sliderWidth) / 2,
                           area.getY() + captionHeight + (below - sliderHeight) / 2, sliderWidth, sliderHeight);
}

std::vector<GlobalControlsStrip::Placed> GlobalControlsStrip::placedControls()
{
    std::vector<Placed> placed;
    for (const auto& d : boxes)
        placed.push_back ({ d.place, &(this->*d.box), nullptr });
    for (const auto& d : labels)
        placed.push_back ({ d.place, &(this->*d.label), nullptr });
    for (const auto& d : pills)
        placed.push_back ({ d.place, &(this->*d.pill), nullptr });
    for (const auto& d : knobs)
        placed.push_back ({ d.place, nullptr, &(this->*d.knob) });
    placed.push_back ({ latencyPlace, &latencyLabel, nullptr });
    placed.push_back ({ ladderPlace, &ladderMeter, nullptr });
    return placed;
}

// Three groups, left to right: processing and character; the analyzer, display and view
// switches; the knobs and output switches, filled from the right edge. A narrow strip first
// narrows the two left groups (their texts shrink to fit), down to seven tenths, so that the
// knobs keep the room their captions need.
void GlobalControlsStrip::resized()
{
    struct GroupRule
    {
        Group group;
        int width, gapAfter;
    };
    constexpr int margin = 12;
    constexpr GroupRule leftGroup { Group::left, 318, 12 }, middleGroup { Group::middle, 352, 10 };
    constexpr float leastSqueeze = 0.7f;
    constexpr int maximumKnobWidth = 66, minimumKnobWidth = 58, centredPillHeight = 26;

    // Rows from the top: each line a caption over a control, sharing the usable height.
    constexpr int top = 8;
    const int usable = std::max (0, getHeight() - 2 * top);
    const int half = usable / 2;
    const auto vertical = [&] (Row row) -> std::pair<int, int> {
        const int captionHeight = std::max (0, half - 4), controlHeight = std::max (0, half - 8);
        switch (row)
        {
            case Row::firstCaption: return { top, captionHeight };
            case Row::firstControl: return { top + 2, controlHeight };
            case Row::secondCaption: return { top + half + 2, captionHeight };
            case Row::secondControl: return { top + half + 4, controlHeight };
            case Row::whole: return { top, usable };
            case Row::meter: return { top + 2, std::max (0, usable - 4) };
            case Row::centred: return { top + (usable - centredPillHeight) / 2, centredPillHeight };
        }
        return {};
    };
    const auto put = [&vertical] (const Placed& p, int x, int width) {
        const auto [y, height] = vertical (p.place.row);
        if (p.knob != nullptr)
            layoutKnob (*p.knob, { x, y, width, height });
        else
            p.component->setBounds (x, y, width, height);
    };
    const auto placed = placedControls();

    // The right group's columns, counted from the right edge, from their controls' places.
    struct ColumnRule
    {
        int width = 0, gap = 0;
    };
    std::vector<ColumnRule> columns;
    for (const auto& p : placed)
        if (p.place.group == Group::right)
        {
            columns.resize (std::max (columns.size(), size_t (p.place.column) + 1));
            columns[(size_t) p.place.column] = { p.place.width, p.place.gap };
        }
    const auto isKnob = [] (const ColumnRule& c) { return c.width == 0; };
    const auto firstKnob = (size_t) (std::find_if (columns.begin(), columns.end(), isKnob) - columns.begin());
    const int knobCount = (int) std::count_if (columns.begin(), columns.end(), isKnob);
    int fixedBeforeKnobs = 0, fixedAfterFirstKnob = 0, fixedNeeds = 0;
    for (size_t c = 0; c < columns.size(); ++c)
    {
        const int room = columns[c].width + columns[c].gap;
        fixedNeeds += room;
        (c <= firstKnob ? fixedBeforeKnobs : fixedAfterFirstKnob) += room;
    }

    const int w = getWidth();
    const float squeeze = std::clamp (static_cast<float> (w - 2 * margin - leftGroup.gapAfter - middleGroup.gapAfter
                                                          - fixedNeeds - knobCount * minimumKnobWidth)
                                          / static_cast<float> (leftGroup.width + middleGroup.width),
                                      leastSqueeze, 1.0f);
    const auto sq = [squeeze] (int width) { return juce::roundToInt (static_cast<float> (width) * squeeze); };
    const auto shifted = [squeeze] (int at, int shift) { return at + juce::roundToInt ((1.0f - squeeze) * static_cast<float> (shift)); };

    // The left and middle groups: each control at its span, the group narrowed as a whole.
    int x = margin;
    for (const auto& group : { leftGroup, middleGroup })
    {
        for (const auto& p : placed)
            if (p.place.group == group.group)
            {
                const int from = sq (shifted (p.place.from, p.place.fromShift));
                put (p, x + from, sq (shifted (p.place.to, p.place.toShift)) - from);
            }
        x += sq (group.width) + group.gapAfter;
    }

    // The right group from the right edge. The knobs share what is left, as if there were two
    // more of them, as wide as the strip allows; never narrower than a caption needs while
    // there is room for that.
    const int rest = std::max (0, w - margin - fixedBeforeKnobs - x);
    const int k = std::min (std::max (rest / (knobCount + 2), std::min (minimumKnobWidth, (rest - fixedAfterFirstKnob) / std::max (1, knobCount))),
                            maximumKnobWidth);
    std::vector<int> columnX (columns.size());
    int right = std::max (0, w - margin);
    for (size_t c = 0; c < columns.size(); ++c)
    {
        right -= columns[c].gap + (isKnob (columns[c]) ? k : columns[c].width);
        columnX[c] = right;
    }
    for (const auto& p : placed)
        if (p.place.group == Group::right)
            put (p, columnX[(size_t) p.place.column], p.place.width > 0 ? p.place.width : k);
}

} // namespace vorlen
