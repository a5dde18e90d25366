#include "BandStrip.h"

#include "editor/texts/AccessibleTitles.h"
#include "editor/texts/BandStripTexts.h"
#include "editor/texts/RangeTexts.h"
#include "FrequencyText.h"
#include "GraphGeometry.h"
#include "editor/look/QuorvaLookAndFeel.h"
#include "editor/widgets/QuorvaTooltips.h"
#include "processor/ParameterTable.h"

#include <algorithm>
#include <cmath>

namespace vorlen
{

namespace
{
    juce::Colour scaledRgb (juce::Colour c, float factor)
    {
        const auto scale = [factor] (juce::uint8 v) { return static_cast<juce::uint8> (std::round (float (v) * factor)); };
        return juce::Colour (scale (c.getRed()), scale (c.getGreen()), scale (c.getBlue()), c.getAlpha());
    }

    juce::String signedDb (double value)
    {
        return (value > 0.0 ? "+" : "") + juce::String (value, 1) + " dB";
    }

    // Items laid out left to right take at most what is left.
    juce::Rectangle<int> takeLeft (juce::Rectangle<int>& area, int width)
    {
        return area.removeFromLeft (std::max (0, std::min (width, area.getWidth())));
    }

    juce::Rectangle<int> centred (juce::Rectangle<int> slot, int width, int height)
    {
        return slot.withSizeKeepingCentre (std::min (width, slot.getWidth()), std::min (height, slot.getHeight()));
    }

    constexpr int controlHeight = 24;

    // A control that does nothing for the band's shape or dynamics is disabled and drawn faded,
    // so the strip shows at a glance what matters for this band.
    constexpr float disabledAlpha = 0.35f;

    void enable (juce::Component& control, bool enabled)
    {
        control.setEnabled (enabled);
        control.setAlpha (enabled ? 1.0f : disabledAlpha);
    }

    void enable (LabelledKnob& knob, bool enabled)
    {
        enable (knob.slider, enabled);
        knob.caption.setAlpha (enabled ? 1.0f : disabledAlpha);
    }
}

int findSteppedBand (const BandArray& bands, int primaryBand, int direction) noexcept
{
    for (int k = 1; k <= kNumBands; ++k)
    {
        const int slot = ((primaryBand + k * direction) % kNumBands + kNumBands) % kNumBands;
        if (bands[(size_t) slot].used)
            return slot;
    }
    return -1;
}

// The tables come first: the strip reads them from its constructor on.
auto BandStrip::knobLinks() noexcept
{
    const auto db = [] (double v) { return signedDb (v); };
    return std::to_array<KnobLink> ({
        { &freqKnob, params::frequency, "FREQ", [] (double v) { return frequencyText (v); }, rangetexts::bandFrequency(),
          titles::frequency, Slot::share (Group::knobs, 0) },
        { &gainKnob, params::gain, "GAIN", db, rangetexts::bandGain(), titles::gain, Slot::share (Group::knobs, 1) },
        { &qKnob, params::q, "Q", [] (double v) { return juce::String (v, v < 10.0 ? 2 : 1); }, bandtexts::qKnob, titles::q,
          Slot::share (Group::knobs, 2) },
        { &rangeKnob, params::dynamicRange, "RANGE", db, bandtexts::rangeKnob, titles::dynamicRange,
          Slot::share (Group::knobs, 4) },
        { &threshKnob, params::threshold, "THRESH", [] (double v) { return juce::String (v, 1) + " dB"; },
          bandtexts::threshKnob, titles::threshold, Slot::share (Group::knobs, 5) },
    });
}

auto BandStrip::comboLinks() noexcept
{
    return std::to_array<ComboLink> ({
        { &shapeBox, params::shape, bandtexts::shapeBox, titles::shape, Slot::share (Group::boxes, 0), "shapeBox" },
        { &slopeBox, params::slope, bandtexts::slopeBox, titles::slope, Slot::share (Group::boxes, 1), "slopeBox" },
        { &placementBox, params::placement, bandtexts::placementBox, titles::placement, Slot::share (Group::boxes, 2),
          "placementBox" },
    });
}

auto BandStrip::buttonLinks() noexcept
{
    return std::to_array<ButtonLink> ({
        { &previousButton, {}, bandtexts::previousButton, titles::previousBand, Slot::fixed (Group::header, 0, 24, 24) },
        { &nextButton, {}, bandtexts::nextButton, titles::nextBand, Slot::fixed (Group::header, 2, 24, 24) },
        { &dynButton, params::dynamic, bandtexts::dynButton, titles::dynamic, Slot::fixed (Group::knobs, 3, 56, 50, 10) },
        { &autoButton, params::autoThreshold, bandtexts::autoButton, titles::autoThreshold, Slot::share (Group::switches, 0) },
        { &scButton, params::externalSidechain, bandtexts::scButton, titles::sidechain, Slot::share (Group::switches, 1) },
        { &specButton, params::spectral, bandtexts::specButton, titles::spectral, Slot::share (Group::switches, 2) },
        { &soloIcon, {}, bandtexts::soloIcon, titles::solo, Slot::fixed (Group::icons, 0, 60, 48) },
        { &onOffIcon, params::enabled, bandtexts::onOffIcon, titles::onOff, Slot::fixed (Group::icons, 1, 56, 48) },
        { &deleteButton, {}, bandtexts::deleteButton, titles::deleteBand, Slot::fixed (Group::icons, 2, 32, 32) },
    });
}

BandStrip::BandStrip (BandEdits& e, QuorvaTooltips& tooltips)
    : edits (e)
{
    addMouseListener (this, true);

    title.setJustificationType (juce::Justification::centred);
    // The same texts in both languages: the host's.
    for (const auto& link : comboLinks())
        link.box->addItemList (params::choiceNames (params::specOf (link.paramSlot)), 1);

    for (const auto& link : knobLinks())
        setUpKnob (link);

    for (const auto& link : buttonLinks())
        if (link.paramSlot)
            link.button->setClickingTogglesState (true);

    // Left to right.
    for (const auto& p : placedControls())
    {
        if (p.knob != nullptr)
        {
            addChildComponent (p.knob->caption);
            addChildComponent (p.knob->slider);
        }
        else
            addChildComponent (p.component);
    }
    // Named after their roles, so that tests and tools find them in the tree.
    for (const auto& link : comboLinks())
        link.box->setComponentID (link.name);

    registerHints (tooltips);

    previousButton.onClick = [this] { if (stepBand) stepBand (-1); };
    nextButton.onClick = [this] { if (stepBand) stepBand (1); };
    deleteButton.onClick = [this] { if (deleteBand) deleteBand(); };

    for (const auto& link : knobLinks())
    {
        auto& knob = *link.knob;
        knob.slider.onDragStart = [this, &knob] { knobDragStarted (knob); };
        knob.slider.onValueChange = [this, &knob, slot = link.paramSlot] { knobValueChanged (knob, slot); };
        knob.slider.onDragEnd = [this] { knobDragEnded(); };
    }
    for (const auto& link : comboLinks())
        link.box->onChange = [this, box = link.box, slot = link.paramSlot] { comboChanged (*box, slot); };
    for (const auto& link : buttonLinks())
        if (link.paramSlot)
            link.button->onClick = [this, button = link.button, slot = *link.paramSlot] { toggleClicked (*button, slot); };

    soloIcon.onPress = [this] { soloPressed(); };
    soloIcon.onDrag = [this] (int dx) { soloDragged (dx); };
    soloIcon.onRelease = [this] { soloReleased(); };
}

BandStrip::~BandStrip()
{
    removeMouseListener (this);
    detachControls();
}

void BandStrip::setUpKnob (const KnobLink& link)
{
    auto& knob = *link.knob;
    knob.slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 70, 15);
    knob.caption.setText (link.caption, juce::dontSendNotification);
    knob.caption.setJustificationType (juce::Justification::centred);
    knob.caption.setColour (juce::Label::textColourId, colourText);
    knob.caption.setFont (juce::Font (12.0f));
}

void BandStrip::registerHints (QuorvaTooltips& tooltips)
{
    for (const auto& link : comboLinks())
        tooltips.add (*link.box, link.hover);
    for (const auto& link : knobLinks())
        tooltips.add (link.knob->slider, link.hover);
    for (const auto& link : buttonLinks())
        tooltips.add (*link.button, link.hover);
}

//==============================================================================
void BandStrip::setBand (int slot)
{
    if (slot == band && slot != -1)
        return;

    detachControls();
    band = juce::jlimit (-1, kNumBands - 1, slot);
    applyBandAccents();

    for (auto* child : getChildren())
        child->setVisible (band >= 0);

    if (band >= 0)
    {
        attachControls();
        setValueTexts();
        updateTitle();
        refresh();
    }
    repaint();
}

void BandStrip::attachControls()
{
    auto* undo = &edits.history();
    const auto parameter = [this] (params::BandParam p) -> juce::RangedAudioParameter& {
        return *edits.parameter (band, p);
    };

    for (const auto& link : knobLinks())
        link.knob->attach (parameter (link.paramSlot), undo);

    for (const auto& link : comboLinks())
        comboAttachments.push_back (std::make_unique<juce::ComboBoxParameterAttachment> (parameter (link.paramSlot),
                                                                                         *link.box, undo));
    for (const auto& link : buttonLinks())
        if (link.paramSlot)
            buttonAttachments.push_back (std::make_unique<juce::ButtonParameterAttachment> (parameter (*link.paramSlot),
                                                                                            *link.button, undo));
}

void BandStrip::detachControls()
{
    for (const auto& link : knobLinks())
        link.knob->attachment.reset();
    comboAttachments.clear();
    buttonAttachments.clear();
}

void BandStrip::setValueTexts()
{
    for (const auto& link : knobLinks())
    {
        link.knob->slider.textFromValueFunction = link.valueText;
        link.knob->slider.updateText();
    }
    freqKnob.slider.valueFromTextFunction = [] (const juce::String& text) { return frequencyFromText (text); };
}

void BandStrip::updateTitle()
{
    if (band >= 0)
        title.setText (textFor (bandtexts::title, language) + juce::String (band + 1), juce::dontSendNotification);
}

void BandStrip::setLanguage (Language newLanguage)
{
    language = newLanguage;
    updateTitle();
    for (const auto& link : knobLinks())
        link.knob->slider.setTitle (textFor (link.title, language));
    for (const auto& link : comboLinks())
        link.box->setTitle (textFor (link.title, language));
    for (const auto& link : buttonLinks())
        link.button->setTitle (textFor (link.title, language));
    repaint();
}

//==============================================================================
void BandStrip::refresh()
{
    const auto now = juce::Time::getMillisecondCounter();
    for (const auto& link : comboLinks())
        link.box->expireUserPick (now);

    if (band < 0)
        return;

    const auto b = edits.band (band);
    const auto colour = graph::bandColour (band);

    soloIcon.setToggleState (edits.soloBand() == band, juce::dontSendNotification);
    for (auto* icon : { &soloIcon, &onOffIcon })
    {
        icon->accent = colour;
        icon->repaint();
    }

    const bool gainBearing = hasDynamicGain (b.shape);
    const bool dynamic = gainBearing && b.dynamic;
    enable (gainKnob, gainBearing);
    enable (dynButton, gainBearing);
    enable (slopeBox, shapeTraits (b.shape).hasSlope);
    enable (qKnob, shapeTraits (b.shape).hasQ);
    enable (rangeKnob, dynamic);
    enable (autoButton, dynamic);
    enable (scButton, dynamic);
    enable (specButton, dynamic);
    enable (threshKnob, dynamic && ! b.autoThreshold);

    title.setColour (juce::Label::textColourId, colour);
    updateTitle();
}

//==============================================================================
std::vector<int> BandStrip::otherSelectedBands() const
{
    std::vector<int> others;
    if (! getSelection)
        return others;
    for (const int slot : getSelection())
        if (slot != band && slot >= 0 && slot < kNumBands)
            others.push_back (slot);
    return others;
}

// Recording what is pending when a gesture ends puts all its writes, the other bands' included,
// into its own undo step.
void BandStrip::openUndoStep()
{
    edits.beginStep();
}

void BandStrip::closeUndoStep()
{
    edits.endStep();
}

void BandStrip::knobDragStarted (const LabelledKnob& knob)
{
    dragStartValue = knob.slider.getValue();
    dragSnapshot.clear();
    openUndoStep();
    for (const int slot : otherSelectedBands())
        dragSnapshot.emplace_back (slot, edits.band (slot));
}

void BandStrip::knobValueChanged (const LabelledKnob& knob, params::BandParam paramSlot)
{
    // Only the user's own drag of this knob moves the others; typed values and the
    // attachment's updates stay with the shown band.
    const bool draggedByMouse = mouseIsDown && pressedComponent == &knob.slider;
    if (dragSnapshot.empty() || ! draggedByMouse)
        return;

    const double v = knob.slider.getValue();
    const double ratio = v / std::max (dragStartValue, 1.0e-6);
    const double delta = v - dragStartValue;

    edits.moveFieldFrom (dragSnapshot, paramSlot, ratio, delta);
}

void BandStrip::knobDragEnded()
{
    closeUndoStep();
    dragSnapshot.clear();
}

void BandStrip::comboChanged (UserComboBox& box, params::BandParam paramSlot)
{
    if (! box.userPicked)
        return;
    box.userPicked = false;

    const int index = box.getSelectedItemIndex();
    if (index < 0)
        return;
    edits.setFieldOn (otherSelectedBands(), paramSlot, static_cast<float> (index));
    closeUndoStep();
}

void BandStrip::toggleClicked (const juce::Button& button, params::BandParam paramSlot)
{
    if (! mouseIsDown)
        return;

    edits.setFieldOn (otherSelectedBands(), paramSlot, button.getToggleState() ? 1.0f : 0.0f);
    closeUndoStep();
}

//==============================================================================
void BandStrip::soloPressed()
{
    if (band < 0)
        return;
    openUndoStep();
    soloStartFrequency = edits.band (band).frequency;
    soloHeld = true;
    edits.setSolo (band);
}

void BandStrip::soloDragged (int dx)
{
    if (band < 0 || ! soloHeld)
        return;
    auto b = edits.band (band);
    const double hz = double (soloStartFrequency) * std::exp2 (double (dx) / 90.0);
    b.frequency = static_cast<float> (params::specOf (params::frequency).clamp (hz));
    edits.setBand (band, b);
}

void BandStrip::soloReleased()
{
    if (! soloHeld)
        return;
    edits.setSolo (-1);
    soloHeld = false;
    closeUndoStep();
}

//==============================================================================
void BandStrip::mouseDown (const juce::MouseEvent& e)
{
    mouseIsDown = true;
    pressedComponent = e.originalComponent;
}

void BandStrip::mouseUp (const juce::MouseEvent&)
{
    mouseIsDown = false;
    pressedComponent = nullptr;
}

//==============================================================================
juce::Colour BandStrip::bandColourOrDim() const
{
    return band >= 0 ? graph::bandColour (band) : colourDim;
}

// While a band is shown the strip and its controls paint in the band's colours.
void BandStrip::applyBandAccents()
{
    for (const auto shade : { Accent::light, Accent::deep, Accent::mid })
        removeColour (static_cast<int> (shade));
    if (band < 0)
        return;

    const auto colour = graph::bandColour (band);
    setColour (static_cast<int> (Accent::light), colour);
    setColour (static_cast<int> (Accent::deep), scaledRgb (colour, 0.64516f));
    setColour (static_cast<int> (Accent::mid), scaledRgb (colour, 0.8f));
}

void BandStrip::paint (juce::Graphics& g)
{
    g.setColour (band >= 0 ? bandColourOrDim().withAlpha (0.9f) : colourDim.withAlpha (0.4f));
    g.fillRoundedRectangle (1.0f, 7.0f, 4.0f, static_cast<float> (std::max (0, getHeight() - 14)), 2.0f);

    if (band < 0)
    {
        const auto* quorva = dynamic_cast<QuorvaLookAndFeel*> (&getLookAndFeel());
        g.setFont (quorva != nullptr ? quorva->getDisplayFont (15.0f) : juce::Font (15.0f));
        g.setColour (colourDim);
        g.drawText (textFor (bandtexts::emptyHint, language),
                    juce::Rectangle<int> (16, 0, std::max (0, getWidth() - 32), getHeight()),
                    juce::Justification::centredLeft, true);
    }
}

std::vector<BandStrip::Placed> BandStrip::placedControls()
{
    constexpr Slot titleSlot { Group::header, 1, 74, 74, 0, true };
    std::vector<Placed> placed { { titleSlot, &title, nullptr } };
    for (const auto& link : knobLinks())
        placed.push_back ({ link.slot, nullptr, link.knob });
    for (const auto& link : comboLinks())
        placed.push_back ({ link.slot, link.box, nullptr });
    for (const auto& link : buttonLinks())
        placed.push_back ({ link.slot, link.button, nullptr });
    std::stable_sort (placed.begin(), placed.end(), [] (const Placed& a, const Placed& b) {
        return std::pair (a.slot.group, a.slot.index) < std::pair (b.slot.group, b.slot.index);
    });
    return placed;
}

void BandStrip::resized()
{
    // The groups in the order they take their room. A share slot is as wide as its group's cap
    // while the strip has room for every share's cap; a narrower strip gives each share its
    // group's least (the room its text needs at the legibility floor) and splits what is left
    // in proportion to what each lacks to its cap.
    struct GroupRule
    {
        Group group;
        int endWidth; // at the right end, up to this wide; 0 from the left
        int shareLeast, shareCap;
        int gapAfter;
    };
    constexpr GroupRule groups[] = {
        { Group::header, 0, 0, 0, 10 },     { Group::icons, 164, 0, 0, 0 }, { Group::boxes, 0, 70, 100, 8 },
        { Group::knobs, 0, 50, 70, 6 },     { Group::switches, 0, 40, 56, 0 },
    };
    constexpr int spacing = 4, knobCaptionHeight = 13, knobValueHeight = 14, knobValueWidth = 58;

    const auto placed = placedControls();
    auto area = getLocalBounds().reduced (10, 5);

    int fixedWidth = 0, leastWidth = 0, capWidth = 0;
    for (const auto& rule : groups)
    {
        fixedWidth += rule.endWidth + rule.gapAfter;
        for (const auto& p : placed)
            if (p.slot.group == rule.group && rule.endWidth == 0)
            {
                fixedWidth += p.slot.gapBefore + p.slot.width;
                leastWidth += p.slot.width > 0 ? 0 : rule.shareLeast;
                capWidth += p.slot.width > 0 ? 0 : rule.shareCap;
            }
    }
    const float towardsCap = capWidth > leastWidth ? std::clamp (static_cast<float> (area.getWidth() - fixedWidth - leastWidth)
                                                                     / static_cast<float> (capWidth - leastWidth),
                                                                 0.0f, 1.0f)
                                                   : 1.0f;

    for (const auto& rule : groups)
    {
        juce::Rectangle<int> end;
        auto& room = rule.endWidth > 0 ? (end = area.removeFromRight (std::min (rule.endWidth, area.getWidth()))) : area;
        const int share = rule.shareLeast + static_cast<int> (towardsCap * static_cast<float> (rule.shareCap - rule.shareLeast));

        for (const auto& p : placed)
        {
            if (p.slot.group != rule.group)
                continue;
            takeLeft (room, p.slot.gapBefore);
            const int width = p.slot.width > 0 ? p.slot.width : share;
            auto cell = takeLeft (room, width);
            if (p.knob != nullptr)
            {
                p.knob->caption.setBounds (cell.removeFromTop (knobCaptionHeight));
                p.knob->slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, std::max (width - spacing, knobValueWidth),
                                                knobValueHeight);
                p.knob->slider.setBounds (cell);
            }
            else
            {
                p.component->setBounds (centred (cell, p.slot.controlWidth > 0 ? p.slot.controlWidth : width - spacing,
                                                 p.slot.fullHeight ? cell.getHeight() : controlHeight));
            }
        }
        takeLeft (area, rule.gapAfter);
    }
}

} // namespace vorlen
