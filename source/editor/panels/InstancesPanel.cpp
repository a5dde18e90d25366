#include "InstancesPanel.h"

#include "editor/texts/EditorTexts.h"
#include "editor/look/QuorvaPalette.h"
#include "editor/widgets/QuorvaTooltips.h"
#include "processor/InstanceRegistry.h"
#include "processor/UiReading.h"

#include <algorithm>

namespace vorlen
{

namespace
{
    constexpr TextPair titleText { "INSTANCES", "INSTANCIAS" };
    constexpr TextPair collisionsText { "COLLISIONS", "CHOQUES" };
    constexpr TextPair noneText { "NONE", "NINGUNA" };
    constexpr TextPair aloneText {
        "No other Vorlen open. Put it on other tracks to compare them here.",
        "No hay otro Vorlen abierto. Ponelo en otras pistas para compararlas acá." };
    constexpr TextPair collisionsHint {
        "Mark in red where this track and the chosen one are both loud in the same frequencies (they mask each other).",
        "Marca en rojo dónde esta pista y la elegida suenan fuerte en las mismas frecuencias (se tapan una a la otra)." };

    constexpr int scrollBarWidth = 8;
}

InstancesPanel::InstancesPanel (const Readings& readingsToShow, ViewSettings& viewSettings, QuorvaTooltips& tooltips)
    : readings (readingsToShow), view (viewSettings)
{
    for (juce::Component* child : std::initializer_list<juce::Component*> {
             &noneButton, &collisionsButton, &infoLabel, &rowView })
        addAndMakeVisible (child);
    rowView.setViewedComponent (&rowHolder, false);
    rowView.setScrollBarsShown (true, false);
    rowView.setScrollBarThickness (scrollBarWidth);
    // The rows take the focus, not the list around them.
    rowView.setWantsKeyboardFocus (false);
    rowView.getVerticalScrollBar().setWantsKeyboardFocus (false);

    collisionsButton.setClickingTogglesState (true);
    collisionsButton.setToggleState (view.get().collisions, juce::dontSendNotification);
    collisionsButton.onClick = [this] {
        view.set (ui::collisions, collisionsButton.getToggleState());
    };
    noneButton.onClick = [this] { choose (0); };

    infoLabel.setColour (juce::Label::textColourId, colourDim);
    infoLabel.setJustificationType (juce::Justification::topLeft);

    tooltips.add (collisionsButton, collisionsHint);

    // Ids for tests and tools.
    noneButton.setComponentID ("noneButton");
    collisionsButton.setComponentID ("collisionsButton");
    infoLabel.setComponentID ("infoLabel");
    rowView.setComponentID ("rowList");
}

void InstancesPanel::refreshList (Language newLanguage)
{
    language = newLanguage;
    setTitle (textFor (titleText, language));
    collisionsButton.setButtonText (textFor (collisionsText, language));
    noneButton.setButtonText (textFor (noneText, language));
    // A restored project or another editor may have changed it meanwhile.
    collisionsButton.setToggleState (view.get().collisions, juce::dontSendNotification);

    const auto others = InstanceRegistry::instance().getOthers (readings.registryId());
    std::vector<int> ids;
    ids.reserve (others.size());
    for (const auto& entry : others)
        ids.push_back (entry.id);

    // Rebuilt only when instances came, went or moved; names change in place.
    if (ids != rowIds)
    {
        rowIds = std::move (ids);
        rows.clear();
        for (const int id : rowIds)
        {
            auto row = std::make_unique<QuorvaPillButton> (juce::String());
            row->onClick = [this, id] { choose (id); };
            // As every control: Tab reaches it, a click leaves the keys with the graph.
            row->setWantsKeyboardFocus (true);
            row->setMouseClickGrabsKeyboardFocus (false);
            rowHolder.addAndMakeVisible (*row);
            rows.push_back (std::move (row));
        }
        layoutRows();
        keepChosenInView();
    }

    for (std::size_t i = 0; i < rows.size() && i < others.size(); ++i)
        rows[i]->setButtonText (others[i].name);
    updateHighlights();

    infoLabel.setText (others.empty() ? textFor (aloneText, language) : juce::String(), juce::dontSendNotification);
}

void InstancesPanel::choose (int instanceId)
{
    selectedId = instanceId;
    if (onSelectionChanged)
        onSelectionChanged();
    // The choice lights at once rather than at the next refresh.
    updateHighlights();
    keepChosenInView();
}

void InstancesPanel::updateHighlights()
{
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i]->setToggleState (rowIds[i] == selectedId, juce::dontSendNotification);
    noneButton.setToggleState (selectedId == 0, juce::dontSendNotification);
}

void InstancesPanel::resized()
{
    auto list = layoutTitleRow();
    list.removeFromTop (std::min (list.getHeight(), listGap));
    collisionsButton.setBounds (list.removeFromBottom (std::min (list.getHeight(), collisionsHeight)));
    list.removeFromBottom (std::min (list.getHeight(), listGap));
    noneButton.setBounds (list.removeFromTop (std::min (list.getHeight(), noneHeight)));
    list.removeFromTop (std::min (list.getHeight(), noneGap));

    infoLabel.setBounds (list);
    rowView.setBounds (list);
    layoutRows();
    keepChosenInView();
}

void InstancesPanel::layoutRows()
{
    const int count = static_cast<int> (rows.size());
    const int height = count > 0 ? count * rowHeight + (count - 1) * rowGap : 0;
    // Rows make room for the scroll bar only when there is one.
    const int width = rowView.getWidth() - (height > rowView.getHeight() ? scrollBarWidth + 2 : 0);
    rowHolder.setSize (std::max (0, width), height);
    for (int i = 0; i < count; ++i)
        rows[(size_t) i]->setBounds (0, i * (rowHeight + rowGap), rowHolder.getWidth(), rowHeight);
}

void InstancesPanel::keepChosenInView()
{
    const auto chosen = std::find (rowIds.begin(), rowIds.end(), selectedId);
    if (chosen == rowIds.end())
        return;
    const auto row = rows[(size_t) std::distance (rowIds.begin(), chosen)]->getBounds();
    const int top = rowView.getViewPositionY();
    if (row.getY() < top)
        rowView.setViewPosition (0, row.getY());
    else if (row.getBottom() > top + rowView.getViewHeight())
        rowView.setViewPosition (0, row.getBottom() - rowView.getViewHeight());
}

} // namespace vorlen
