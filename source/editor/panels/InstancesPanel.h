#pragma once

#include "display/Readings.h"
#include "display/ViewSettings.h"
#include "editor/texts/EditorTexts.h"
#include "SidePanel.h"
#include "editor/widgets/QuorvaPillButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace vorlen
{

class QuorvaTooltips;

// The Instances side panel: one pill per other copy of the equaliser in the host process, from
// the registry, to choose the one whose spectrum the graph lays over this track's (NONE chooses
// none), and the COLLISIONS switch for the graph's red masking marks. It only chooses; the graph
// draws. The rows scroll (wheel or scroll bar) when they do not fit, and the chosen one is kept
// in view. Message thread only; the editor refreshes it about once a second.
class InstancesPanel : public SidePanel
{
public:
    // Lists the instances other than the readings' own; COLLISIONS shows and writes the view
    // setting. Registers the hover text of COLLISIONS with the tooltips.
    InstancesPanel (const Readings& readings, ViewSettings& view, QuorvaTooltips& tooltips);

    std::function<void()> onSelectionChanged; // the user chose an instance or NONE

    // Registry id of the chosen instance; 0 for none.
    int getSelectedId() const noexcept { return selectedId; }
    // Chooses an instance (0: none) as a click on its row or on NONE does.
    void choose (int instanceId);

    // Re-texts the panel and follows the registry: rows are rebuilt only when the set or order
    // of the other instances changed; otherwise only their names and highlights are updated.
    void refreshList (Language language);

    void resized() override;

    // Below the title, after a gap: NONE, a gap and the rows; at the bottom COLLISIONS after a gap.
    static constexpr int listGap = 6, noneHeight = 24, noneGap = 4, rowHeight = 24, rowGap = 4, collisionsHeight = 26;
    // The height that shows NONE, the given number of rows and COLLISIONS whole.
    static constexpr int heightFor (int rowCount)
    {
        return frameHeight + listGap + noneHeight + noneGap + rowCount * (rowHeight + rowGap) - rowGap + listGap
             + collisionsHeight;
    }

private:
    void updateHighlights();
    void layoutRows();
    void keepChosenInView();

    const Readings& readings;
    ViewSettings& view;
    int selectedId = 0;

    juce::Viewport rowView;
    juce::Component rowHolder;
    std::vector<std::unique_ptr<QuorvaPillButton>> rows;
    std::vector<int> rowIds;
    QuorvaPillButton noneButton { "-" }, collisionsButton { "COLLISIONS" };
    juce::Label infoLabel;
    Language language = Language::english;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InstancesPanel)
};

} // namespace vorlen
