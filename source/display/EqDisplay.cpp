/*
 * Joins the graph's model to its layers and its two menus. A tick enters through refresh, which
 * repaints only when the model reports a change. The layout is set on resizing and again at the
 * start of each paint, so the layers draw from current axes. Menu contents and edits come from
 * graph functions working on that same model.
 */
#include "EqDisplay.h"
#include "GraphEdits.h"
#include "GraphMenus.h"
#include "editor/widgets/Popups.h"

namespace vorlen
{

EqDisplay::EqDisplay (QuorvalVorlenProcessor& p) : model (p)
{
    setWantsKeyboardFocus (true);
    // Looks the callback up at each call, so the owner may set it after construction; calling an
    // empty one would throw.
    model.onSelectionChanged = [this] {
        if (onSelectionChanged)
            onSelectionChanged();
    };
    for (auto* layer : std::initializer_list<juce::Component*> { &grid, &spectra, &comparison, &curves, &solo, &dots,
                                                                 &piano, &marquee, &sketch, &readout, &peakMarker })
        addAndMakeVisible (layer);
}

EqDisplay::~EqDisplay() = default;

void EqDisplay::resized()
{
    model.layOut ((float) getWidth(), (float) getHeight());
    // Each layer covers the whole display, so layer coordinates equal those of the model's layout.
    for (auto* layer : getChildren())
        layer->setBounds (getLocalBounds());
}

// The layers paint everything; the layout follows the piano view setting from here, before
// they do.
void EqDisplay::paint (juce::Graphics&)
{
    model.layOut ((float) getWidth(), (float) getHeight());
}

bool EqDisplay::refresh()
{
    if (! model.refresh())
        return false;
    repaint();
    return true;
}

void EqDisplay::deleteSelectedBands()
{
    graph::deleteSelectedBands (model);
    repaint();
}

//==============================================================================
juce::PopupMenu EqDisplay::buildBandMenu (int slot) const
{
    return graph::buildBandMenu (model, slot);
}

void EqDisplay::handleBandMenuResult (int slot, int result)
{
    if (graph::handleBandMenuResult (model, slot, result))
        repaint();
}

void EqDisplay::showBandMenu (int slot)
{
    // The display may be gone when the result arrives; the pointer is then null and the result is
    // dropped. The slot is captured by value, so a later selection change can't redirect it.
    juce::Component::SafePointer<EqDisplay> safe (this);
    popups::showMenu (buildBandMenu (slot), *this, juce::PopupMenu::Options().withMousePosition(), [safe, slot] (int result) {
        if (safe != nullptr)
            safe->handleBandMenuResult (slot, result);
    });
}

juce::PopupMenu EqDisplay::buildBackgroundMenu() const
{
    return graph::buildBackgroundMenu (model);
}

void EqDisplay::handleBackgroundMenuResult (int result)
{
    // A false return skips both the new layout and the repaint.
    if (! graph::handleBackgroundMenuResult (model, result))
        return;
    // The piano strip changes the layout.
    resized();
    repaint();
}

void EqDisplay::showBackgroundMenu (juce::Component* openedBy)
{
    juce::Component::SafePointer<EqDisplay> safe (this);
    const auto options = openedBy != nullptr ? juce::PopupMenu::Options().withTargetComponent (openedBy)
                                             : juce::PopupMenu::Options().withMousePosition();
    popups::showMenu (buildBackgroundMenu(), *this, options, [safe] (int result) {
        if (safe != nullptr)
            safe->handleBackgroundMenuResult (result);
    });
}

} // namespace vorlen
