#pragma once

#include "display/GlobalEdits.h"
#include "display/Readings.h"
#include "display/ViewSettings.h"
#include "editor/texts/EditorTexts.h"
#include "editor/widgets/LabelledKnob.h"
#include "editor/widgets/QuorvaLadderMeter.h"
#include "editor/widgets/QuorvaPillButton.h"
#include "editor/widgets/QuorvaReadout.h"
#include "processor/ParameterTable.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vorlen
{

class QuorvaTooltips;

// The bottom strip of the editor: the controls that act on the whole equaliser (processing
// mode and linear phase resolution, character, display range, the panel and view switches,
// gain-Q, auto gain, five knobs, phase invert), the output ladder and the latency read-out.
// Its parameter controls are attached to the global parameters; the panel switches and the
// analyzer button reach the rest of the editor through the callbacks it installs. Laid out in
// design units for the editor's bottom area; painted over the editor's panel frame.
class GlobalControlsStrip : public juce::Component
{
public:
    // The controls attach to the global parameters and write the view settings; the status
    // shows the readings. Registers every control's hover texts with the tooltips.
    GlobalControlsStrip (GlobalEdits& edits, ViewSettings& view, const Readings& readings, QuorvaTooltips& tooltips);

    // Actions of the controls that act outside the strip, installed by the editor.
    std::function<void()> onAnalyzerClicked;        // opens the graph's options menu
    std::function<void (bool)> onMatchToggled;      // shows or hides the match panel
    std::function<void (bool)> onSketchToggled;     // switches the graph's sketch mode
    std::function<void (bool)> onInstancesToggled;  // shows or hides the instances panel
    std::function<void()> onPianoToggled;           // after "piano" was written: the graph makes room

    // Re-texts captions and pills for the language; the latency read-out follows on the next
    // refreshStatus.
    void setLanguage (Language language);

    // Per-tick: the latency read-out, the resolution box enabled only in Linear Phase, and the
    // AUTO GAIN pill's compensation read-out. Repaints only what changed.
    void refreshStatus();

    // Per-tick: the range box and the PIANO pill follow the "UI" properties "range" and
    // "piano", without running their change actions (a project reload or the graph's own
    // menu changed them).
    void followViewSettings();

    // The output ladder's level in dB, repainted.
    void showOutputLevel (float levelDb);

    // The button the graph's options menu opens under.
    QuorvaPillButton& getAnalyzerButton() noexcept { return analyzerButton; }

    // The toggles the editor switches off (with notification) when a panel closes itself or a
    // sketch has been applied.
    QuorvaPillButton& getMatchButton() noexcept { return matchButton; }
    QuorvaPillButton& getSketchButton() noexcept { return sketchButton; }
    QuorvaPillButton& getInstancesButton() noexcept { return instancesButton; }

    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    using ComboBoxAttachment = juce::ComboBoxParameterAttachment;
    using ButtonAttachment = juce::ButtonParameterAttachment;

    // Where a control sits. The left and middle groups are two lines, each a row of captions
    // above a row of controls; a control spans part of its group's design width, and a narrow
    // strip narrows both groups together. The right group is columns filled from the strip's
    // right edge: fixed ones, and knob columns that share what the fixed ones leave.
    enum class Group { left, middle, right };
    enum class Row
    {
        firstCaption, firstControl, secondCaption, secondControl,
        whole,   // the strip's usable height: a knob with its caption
        meter,   // from the first control's top down to as far from the bottom
        centred, // a pill centred in the usable height
    };
    struct Place
    {
        Group group;
        Row row;
        int from = 0, to = 0; // left, middle: the span of the group's design width
        // Left, middle: how far the start or end moves right as the group narrows, in design
        // units per whole width lost (three tenths of it at the narrowest), so that a long
        // caption keeps its room at the next control's expense.
        int fromShift = 0, toShift = 0;
        int column = 0;       // right: counted from the right edge
        int width = 0;        // right: the column's width; 0 for a knob's share
        int gap = 0;          // right: the room between it and the column on its right
    };
    static constexpr Place span (Group group, Row row, int from, int to, int fromShift = 0, int toShift = 0)
    {
        return { group, row, from, to, fromShift, toShift };
    }
    static constexpr Place column (int index, int width, int gap, Row row)
    {
        return { Group::right, row, 0, 0, 0, 0, index, width, gap };
    }
    static constexpr Place knobColumn (int index, int gap = 0) { return column (index, 0, gap, Row::whole); }

    // Each control described once: what it is attached to, its texts, its place and its name
    // in the tree (knobs "<name>Knob" and "<name>Caption", the others as named). The strip
    // builds, attaches, texts, names and lays out its controls from these tables.
    struct KnobDescription
    {
        LabelledKnob GlobalControlsStrip::* knob;
        params::Global parameter;
        TextPair caption;
        TextPair hover;
        juce::String (*valueText) (double);
        Place place;
        const char* name;
    };
    struct PillDescription
    {
        QuorvaPillButton GlobalControlsStrip::* pill;
        std::optional<params::Global> parameter; // switches attached to a parameter
        bool toggles;
        std::optional<TextPair> caption;         // re-texted per language; else its fixed text
        std::optional<TextPair> hover;
        Place place;
        const char* name;
    };
    struct BoxDescription
    {
        juce::ComboBox GlobalControlsStrip::* box;
        std::optional<params::Global> parameter; // its choices the parameter's; the range box's its own
        TextPair hover;
        TextPair title;
        Place place;
        const char* name;
    };
    struct LabelDescription
    {
        juce::Label GlobalControlsStrip::* label;
        TextPair caption;
        Place place;
        const char* name;
    };
    // Sized by their rows.
    static const KnobDescription knobs[];
    static const PillDescription pills[];
    static const BoxDescription boxes[];
    static const LabelDescription labels[];
    static const Place ladderPlace, latencyPlace;

    // A control with its place; a knob is laid out with its caption.
    struct Placed
    {
        Place place;
        juce::Component* component;
        LabelledKnob* knob;
    };
    std::vector<Placed> placedControls();

    void setupKnob (LabelledKnob& knob, params::Global parameter);
    static void layoutKnob (LabelledKnob& knob, juce::Rectangle<int> area);
    void registerHoverTexts (QuorvaTooltips& tooltips);
    void nameControls();

    GlobalEdits& edits;
    // The range box and the PIANO pill show and write these; a stored range outside the list
    // selects no item, and the box stays empty until the user picks one.
    ViewSettings& view;
    const Readings& readings;
    Language language = Language::english;

    juce::ComboBox modeBox, resolutionBox, characterBox, rangeBox;
    juce::Label processingLabel, characterLabel, displayLabel;
    QuorvaReadout latencyLabel; // written per tick
    QuorvaPillButton analyzerButton { "ANALYZER" }, matchButton { "MATCH" }, sketchButton { "SKETCH" },
        instancesButton { "INSTANCES" }, pianoButton { "PIANO" }, gainQButton { "GAIN-Q" },
        autoGainButton { "AUTO GAIN" }, phaseButton { "PHASE" }, helpButton { "?" };
    LabelledKnob scaleKnob, attackKnob, releaseKnob, outputKnob, panKnob;
    QuorvaLadderMeter ladderMeter;

    // Released before the controls they are attached to.
    std::vector<std::unique_ptr<ComboBoxAttachment>> boxAttachments;
    std::vector<std::unique_ptr<ButtonAttachment>> pillAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlobalControlsStrip)
};

} // namespace vorlen
