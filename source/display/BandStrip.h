#pragma once

#include "BandEdits.h"
#include "editor/texts/EditorTexts.h"
#include "editor/widgets/BandIconButton.h"
#include "editor/widgets/LabelledKnob.h"
#include "editor/widgets/QuorvaPillButton.h"
#include "editor/widgets/UserComboBox.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace vorlen
{

class QuorvaTooltips;

// The slot "<" (direction -1) or ">" (+1) moves to from the primary band (-1 for none): the first
// used slot stepping round the 24 slots, or -1 when none is used.
int findSteppedBand (const BandArray& bands, int primaryBand, int direction) noexcept;

// The strip under the graph with every control of one band, the graph's primary band. Its
// controls are attached to that band's parameters; what the user changes here is carried over
// to the other selected bands too: knob drags by the same relative amount, combo picks and
// toggle clicks as the same value. With no band shown it shows a one-line hint.
class BandStrip : public juce::Component
{
public:
    BandStrip (BandEdits& edits, QuorvaTooltips& tooltips);
    ~BandStrip() override;

    // Shows a band, or none with -1; the attachments are rebuilt for it.
    void setBand (int slot);
    int getBand() const noexcept { return band; }

    // The editor's tick: enabling rules, solo and colours from the shown band's parameters.
    void refresh();

    void setLanguage (Language language);

    void paint (juce::Graphics&) override;
    void resized() override;

    // The strip hears the presses of all its children, so that only the user's own clicks on a
    // toggle are carried over to the other selected bands.
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    // Supplied by the editor: the graph's selection, the step to the previous or next used band,
    // and the deletion of the selected bands.
    std::function<std::vector<int>()> getSelection;
    std::function<void (int)> stepBand;
    std::function<void()> deleteBand;

    // The controls, left to right.
    QuorvaPillButton previousButton { "<" };
    juce::Label title;
    QuorvaPillButton nextButton { ">" };
    UserComboBox shapeBox, slopeBox, placementBox;
    LabelledKnob freqKnob, gainKnob, qKnob;
    QuorvaPillButton dynButton { "DYN" };
    LabelledKnob rangeKnob, threshKnob;
    QuorvaPillButton autoButton { "AUTO" }, scButton { "SC" }, specButton { "SPEC" };
    BandIconButton soloIcon { BandIcon::headphones };
    BandIconButton onOffIcon { BandIcon::power };
    QuorvaPillButton deleteButton { "X" };

private:
    // Where a control sits. The strip is laid out in groups, left to right: "<", the title and
    // ">"; the three boxes; the knobs with DYN; AUTO, SC and SPEC; the solo, on/off and delete
    // icons, which take their room at the right end first. A group's controls sit in slots,
    // either fixed ones or shares, between the group's least and its cap as the room allows.
    enum class Group { header, boxes, knobs, switches, icons };
    struct Slot
    {
        Group group;
        int index;            // left to right within the group
        int width = 0;        // up to this wide; 0 for the group's share
        int controlWidth = 0; // centred in the slot; 0 for the slot less the spacing between controls
        int gapBefore = 0;
        bool fullHeight = false; // else a control's height, centred
        static constexpr Slot fixed (Group group, int index, int width, int controlWidth, int gapBefore = 0)
        {
            return { group, index, width, controlWidth, gapBefore };
        }
        static constexpr Slot share (Group group, int index) { return { group, index }; }
    };

    // Each control described once, left to right: the band parameter it is attached to, its
    // caption and value texts, its hover text, its title for screen readers and its slot. The
    // strip builds, attaches, texts, carries over edits and lays out from these lists.
    struct KnobLink
    {
        LabelledKnob* knob;
        params::BandParam paramSlot;
        const char* caption;
        juce::String (*valueText) (double);
        TextPair hover;
        TextPair title;
        Slot slot;
    };

    struct ComboLink
    {
        UserComboBox* box;
        params::BandParam paramSlot;
        TextPair hover;
        TextPair title;
        Slot slot;
        const char* name;
    };

    struct ButtonLink
    {
        juce::Button* button;
        std::optional<params::BandParam> paramSlot; // the toggles'
        TextPair hover;
        TextPair title;
        Slot slot;
    };

    auto knobLinks() noexcept;
    auto comboLinks() noexcept;
    auto buttonLinks() noexcept;

    // The controls with their slots, left to right; a knob is laid out with its caption.
    struct Placed
    {
        Slot slot;
        juce::Component* component;
        LabelledKnob* knob;
    };
    std::vector<Placed> placedControls();

    void setUpKnob (const KnobLink& link);
    void registerHints (QuorvaTooltips& tooltips);
    void attachControls();
    void detachControls();
    void setValueTexts();
    void updateTitle();
    void applyBandAccents();

    std::vector<int> otherSelectedBands() const;
    void openUndoStep();
    void closeUndoStep();

    void knobDragStarted (const LabelledKnob& knob);
    void knobValueChanged (const LabelledKnob& knob, params::BandParam paramSlot);
    void knobDragEnded();
    void comboChanged (UserComboBox& box, params::BandParam paramSlot);
    void toggleClicked (const juce::Button& button, params::BandParam paramSlot);

    void soloPressed();
    void soloDragged (int dx);
    void soloReleased();

    juce::Colour bandColourOrDim() const;

    BandEdits& edits;
    int band = -1;
    Language language = Language::english;

    std::vector<std::unique_ptr<juce::ComboBoxParameterAttachment>> comboAttachments;
    std::vector<std::unique_ptr<juce::ButtonParameterAttachment>> buttonAttachments;

    bool mouseIsDown = false;
    juce::Component* pressedComponent = nullptr;
    std::vector<std::pair<int, BandSettings>> dragSnapshot;
    double dragStartValue = 0.0;
    bool soloHeld = false;
    float soloStartFrequency = 1000.0f;


    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BandStrip)
};

} // namespace vorlen
