#include "MatchPanel.h"

#include "editor/texts/EditorTexts.h"
#include "editor/texts/MatchPanelTexts.h"
#include "editor/look/QuorvaPalette.h"
#include "editor/widgets/QuorvaTooltips.h"
#include "processor/InstanceRegistry.h"

#include <algorithm>

namespace vorlen
{

namespace
{
    // The editor's timer runs at 30 ticks per second and each tick learns at most one frame.
    constexpr double framesPerSecond = 30.0;

    constexpr double defaultBands = 8.0;
    constexpr double defaultAmount = 100.0;
}

MatchPanel::MatchPanel (BandEdits& bandEdits, const Readings& readingsToShow, QuorvaTooltips& tooltips)
    : edits (bandEdits), readings (readingsToShow)
{
    for (juce::Component* child : std::initializer_list<juce::Component*> {
             &referenceBox, &learnButton, &applyButton, &clearButton, &bandsSlider, &amountSlider,
             &bandsLabel, &amountLabel, &statusLabel, &stepsLabel })
        addAndMakeVisible (child);
    learnButton.setClickingTogglesState (true);

    for (auto* knob : { &bandsSlider, &amountSlider })
        knob->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    bandsSlider.setRange (1.0, 16.0, 1.0);
    bandsSlider.setValue (defaultBands, juce::dontSendNotification);
    bandsSlider.setDefaultValue (defaultBands);
    amountSlider.setRange (0.0, 100.0, 1.0);
    amountSlider.setValue (defaultAmount, juce::dontSendNotification);
    amountSlider.setDefaultValue (defaultAmount);
    amountSlider.setTextValueSuffix (" %");

    setTitle ("EQ MATCH");
    statusLabel.setColour (juce::Label::textColourId, colourDim);
    statusLabel.setJustificationType (juce::Justification::centredLeft);
    stepsLabel.setColour (juce::Label::textColourId, colourDim);
    stepsLabel.setJustificationType (juce::Justification::topLeft);
    stepsLabel.setComponentID ("stepsLabel");
    for (auto* caption : { &bandsLabel, &amountLabel })
    {
        caption->setColour (juce::Label::textColourId, colourText);
        caption->setJustificationType (juce::Justification::centred);
    }

    learnButton.onClick = [this] {
        if (learnButton.getToggleState() && learner.frameCount() == 0)
            learner.clear();
    };
    clearButton.onClick = [this] { learner.clear(); };
    applyButton.onClick = [this] { applyMatch(); };
    // What was learned always refers to one reference.
    referenceBox.onChange = [this] { learner.clear(); };

    tooltips.add (referenceBox, matchtexts::referenceHint);
    tooltips.add (learnButton, matchtexts::learnHint);
    tooltips.add (bandsSlider, matchtexts::bandsHint);
    tooltips.add (amountSlider, matchtexts::amountHint);
    tooltips.add (applyButton, matchtexts::applyHint);
    tooltips.add (clearButton, matchtexts::clearHint);

    // Ids for tests and tools.
    referenceBox.setComponentID ("referenceBox");
    learnButton.setComponentID ("learnButton");
    applyButton.setComponentID ("applyButton");
    clearButton.setComponentID ("clearButton");
    bandsSlider.setComponentID ("bandsSlider");
    amountSlider.setComponentID ("amountSlider");
    bandsLabel.setComponentID ("bandsLabel");
    amountLabel.setComponentID ("amountLabel");
    statusLabel.setComponentID ("statusLabel");
}

void MatchPanel::refresh (Language newLanguage)
{
    language = newLanguage;
    bandsLabel.setText (textFor (matchtexts::bandsCaption, language), juce::dontSendNotification);
    stepsLabel.setText (textFor (matchtexts::steps, language), juce::dontSendNotification);
    showStepsWhereTheyFit();
    amountLabel.setText (textFor (matchtexts::amountCaption, language), juce::dontSendNotification);
    bandsSlider.setTitle (bandsLabel.getText());
    amountSlider.setTitle (amountLabel.getText());
    referenceBox.setTitle (textFor (matchtexts::referenceTitle, language));
    learnButton.setButtonText (textFor (matchtexts::learnText, language));
    applyButton.setButtonText (textFor (matchtexts::applyText, language));
    clearButton.setButtonText (textFor (matchtexts::clearText, language));

    std::vector<int> ids { 0 };
    juce::StringArray names { "Sidechain" };
    for (const auto& entry : InstanceRegistry::instance().getOthers (readings.registryId()))
    {
        ids.push_back (entry.id);
        names.add (entry.name);
    }

    // An unchanged list is left alone, so the chosen reference and its learning stay undisturbed.
    if (ids == referenceIds && names.size() == referenceBox.getNumItems())
        return;

    const int previousId = selectedReferenceId();
    referenceIds = std::move (ids);
    referenceBox.clear (juce::dontSendNotification);
    referenceBox.addItemList (names, 1);
    int index = 0;
    for (std::size_t i = 0; i < referenceIds.size(); ++i)
        if (referenceIds[i] == previousId)
            index = static_cast<int> (i);
    // Without notification: a reference that went away falls back to the sidechain without
    // clearing what was learned.
    referenceBox.setSelectedItemIndex (index, juce::dontSendNotification);
}

int MatchPanel::selectedReferenceId() const
{
    const int index = referenceBox.getSelectedItemIndex();
    if (index < 0 || index >= static_cast<int> (referenceIds.size()))
        return 0;
    return referenceIds[static_cast<std::size_t> (index)];
}

void MatchPanel::learnStep (int referenceId)
{
    const auto& own = readings.input();
    if (referenceId == 0)
    {
        const auto& sidechain = readings.sidechain();
        learner.learnTick (MatchLearner::sidechainPresent (readings.sidechainActive(), sidechain.peakLevelDb()),
                           sidechain.spectrumDb(), own.spectrumDb(), own.peakLevelDb());
        return;
    }

    InstanceEntry entry;
    const bool present = InstanceRegistry::instance().getEntry (referenceId, entry) && entry.hasSpectrum;
    learner.learnTick (present, entry.spectrum, own.spectrumDb(), own.peakLevelDb());
}

void MatchPanel::updateStatus()
{
    const bool learning = learnButton.getToggleState();
    if (learning)
        learnStep (selectedReferenceId());

    const int frames = learner.frameCount();
    juce::String status;
    if (frames > 0)
        status = textFor (matchtexts::learnedStatus, language) + juce::String (frames / framesPerSecond, 1) + " s"
                 + (learning ? " ..." : "");
    else
        status = textFor (learning ? matchtexts::waitingStatus : matchtexts::idleStatus, language);
    statusLabel.setText (status, juce::dontSendNotification);

    applyButton.setEnabled (learner.canApply());
}

void MatchPanel::applyMatch()
{
    const auto fitted = learner.apply (amountSlider.getValue(), static_cast<int> (bandsSlider.getValue()));
    if (! fitted)
        return;

    edits.replaceAll ({ fitted->begin(), fitted->end() }, "EQ Match");
    // Learning stops; the material stays, so the user may apply again with other settings.
    learnButton.setToggleState (false, juce::dontSendNotification);
    if (onApplied)
        onApplied();
}

void MatchPanel::resized()
{
    const auto content = layoutTitleRow();
    const int b = content.getWidth();
    int top = content.getY(), rest = content.getHeight();
    const auto take = [&top, &rest] (int wanted) {
        const int height = std::clamp (wanted, 0, std::max (0, rest));
        const int y = top;
        top += height;
        rest -= height;
        return std::pair { y, height };
    };
    const auto row = [&] (int wanted) {
        const auto [y, height] = take (wanted);
        return juce::Rectangle<int> (content.getX(), y, b, height);
    };

    take (referenceGap);
    referenceBox.setBounds (row (referenceHeight));
    take (buttonsGap);

    auto buttons = row (buttonsHeight);
    learnButton.setBounds (buttons.removeFromLeft (std::clamp (b / 2 - 3, 0, b)));
    buttons.removeFromLeft (std::min (6, buttons.getWidth()));
    clearButton.setBounds (buttons);
    take (statusGap);

    statusLabel.setBounds (row (statusHeight));

    auto knobs = row (knobsHeight);
    auto right = knobs.withLeft (content.getX() + b / 2);
    auto left = knobs.withWidth (b / 2);
    const int captionHeight = std::min (knobs.getHeight(), 14);
    bandsLabel.setBounds (left.removeFromTop (captionHeight));
    amountLabel.setBounds (right.removeFromTop (captionHeight));
    // Each knob as wide as it is high, under its caption: its value bubble then shows beside
    // the knob instead of at the panel's edge.
    bandsSlider.setBounds (left.withSizeKeepingCentre (std::min (left.getWidth(), left.getHeight()), left.getHeight()));
    amountSlider.setBounds (right.withSizeKeepingCentre (std::min (right.getWidth(), right.getHeight()), right.getHeight()));

    take (applyGap);
    applyButton.setBounds (row (applyHeight));
    take (stepsGap);
    // What is left of the panel holds the steps, as many lines as they wrap to.
    stepsLabel.setBounds (row (rest));
    showStepsWhereTheyFit();
}

// Whole or not at all: in a low window with both side panels open the panel is only as tall as
// its controls, and the steps are the part a user can do without.
void MatchPanel::showStepsWhereTheyFit()
{
    const auto area = stepsLabel.getBorderSize().subtractedFrom (stepsLabel.getLocalBounds());
    juce::AttributedString text;
    text.append (stepsLabel.getText(), stepsLabel.getLookAndFeel().getLabelFont (stepsLabel));
    text.setWordWrap (juce::AttributedString::byWord);
    juce::TextLayout layout;
    layout.createLayout (text, (float) area.getWidth());
    stepsLabel.setVisible (area.getWidth() > 0 && layout.getHeight() <= (float) area.getHeight() + 0.5f);
}

} // namespace vorlen
