#include "EqDisplay.h"
#include "GraphEdits.h"
#include "GraphMenus.h"
#include "editor/texts/AccessibleTitles.h"
#include "editor/widgets/Popups.h"

namespace vorlen
{

EqDisplay::EqDisplay (BandEdits& bandEdits, const GlobalEdits& globalEdits, ViewSettings& viewSettings, Readings& readings)
    : model (bandEdits, globalEdits, viewSettings, readings)
{
    setWantsKeyboardFocus (true);
    // Screen readers list the band items as the graph's children; Tab does not stop at them.
    setFocusContainerType (FocusContainerType::focusContainer);
    model.onSelectionChanged = [this] {
        if (onSelectionChanged)
            onSelectionChanged();
    };
    for (auto* layer : layers())
    {
        layer->setAccessible (false);
        addAndMakeVisible (layer);
        layer->toBack();
    }
    setLanguage (Language::english);
}

EqDisplay::~EqDisplay() = default;

std::array<juce::Component*, 11> EqDisplay::layers() noexcept
{
    // Top first: each is sent to the back in turn.
    return { &peakMarker, &readout, &sketch, &marquee, &piano, &dots, &solo, &curves, &comparison, &spectra, &grid };
}

void EqDisplay::setLanguage (Language language)
{
    model.language = language;
    setTitle (textFor (titles::graph, language));
    access.update (false);
}

void EqDisplay::resized()
{
    model.layOut ((float) getWidth(), (float) getHeight());
    for (auto* layer : layers())
        layer->setBounds (getLocalBounds());
    access.update (false);
}

std::unique_ptr<juce::AccessibilityHandler> EqDisplay::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::group);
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
    access.update (true);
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

void EqDisplay::showBandMenuAtDot (int slot)
{
    juce::Component::SafePointer<EqDisplay> safe (this);
    const auto dot = model.dotOf (slot).roundToInt();
    const auto area = localAreaToGlobal (juce::Rectangle<int> (12, 12).withCentre (dot));
    popups::showMenu (buildBandMenu (slot), *this, juce::PopupMenu::Options().withTargetScreenArea (area), [safe, slot] (int result) {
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
