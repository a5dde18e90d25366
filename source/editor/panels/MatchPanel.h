#pragma once

#include "display/BandEdits.h"
#include "display/Readings.h"
#include "dsp/match/MatchLearner.h"
#include "editor/texts/EditorTexts.h"
#include "SidePanel.h"
#include "editor/widgets/QuorvaKnob.h"
#include "editor/widgets/QuorvaPillButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace vorlen
{

class QuorvaTooltips;

// The EQ Match side panel: the user picks a reference (the sidechain or another instance in the
// registry), lets the panel learn both average spectra while they play, and applies: the current
// bands are replaced by fitted ones in one undo step. The learned material lives as long as the
// panel. Message thread only; the editor drives it from its timer while it is visible.
class MatchPanel : public SidePanel
{
public:
    // Learns from the readings' spectra and installs bands through the edits. Registers the
    // hover texts of its controls with the tooltips.
    MatchPanel (BandEdits& edits, const Readings& readings, QuorvaTooltips& tooltips);

    std::function<void()> onApplied; // APPLY installed bands

    // Re-texts the panel (Spanish or English) and rebuilds the reference list when the set of
    // other instances changed, keeping the chosen reference where it still exists.
    void refresh (Language language);

    // One learning step while LEARN is on, then the status line and APPLY's state.
    void updateStatus();

    int learnedFrames() const noexcept { return learner.frameCount(); }

    void resized() override;

    // The rows below the title, from the top: a gap, the reference box, a gap, LEARN and CLEAR,
    // a gap, the status line, the knobs with their captions, a gap and APPLY; the steps take
    // what is left below a gap of their own.
    static constexpr int referenceGap = 4, referenceHeight = 24, buttonsGap = 6, buttonsHeight = 26, statusGap = 4,
                         statusHeight = 18, knobsHeight = 78, applyGap = 4, applyHeight = 28, stepsGap = 14;
    // The height that shows every control whole; the steps show only where the panel is taller
    // by as much as they wrap to.
    static constexpr int controlsHeight = frameHeight + referenceGap + referenceHeight + buttonsGap + buttonsHeight
                                        + statusGap + statusHeight + knobsHeight + applyGap + applyHeight;

private:
    void showStepsWhereTheyFit();
    void applyMatch();
    void learnStep (int referenceId);
    int selectedReferenceId() const;

    BandEdits& edits;
    const Readings& readings;

    juce::ComboBox referenceBox;
    QuorvaPillButton learnButton { "LEARN" }, applyButton { "APPLY" }, clearButton { "CLEAR" };
    QuorvaKnob bandsSlider, amountSlider;
    juce::Label bandsLabel, amountLabel, statusLabel, stepsLabel;

    // Registry id behind each item of referenceBox, in item order; 0 is the sidechain.
    std::vector<int> referenceIds;
    MatchLearner learner;
    Language language = Language::english;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MatchPanel)
};

} // namespace vorlen
