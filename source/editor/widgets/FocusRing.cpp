#include "FocusRing.h"

#include "editor/look/QuorvaPalette.h"

namespace vorlen
{

namespace
{
    constexpr int margin = 3;
    constexpr float thickness = 2.0f;
}

FocusRing::FocusRing()
{
    setInterceptsMouseClicks (false, false);
    setAccessible (false);
    setAlwaysOnTop (true);
}

void FocusRing::follow (juce::Component* newTarget)
{
    auto* parent = getParentComponent();
    if (newTarget == nullptr || parent == nullptr || ! parent->isParentOf (newTarget) || ! newTarget->isShowing())
    {
        target = nullptr;
        setVisible (false);
        return;
    }

    target = newTarget;
    setBounds (parent->getLocalArea (newTarget, newTarget->getLocalBounds()).expanded (margin));
    setVisible (true);
    toFront (false);
}

void FocusRing::paint (juce::Graphics& g)
{
    g.setColour (accentOf (*this, Accent::light));
    g.drawRoundedRectangle (getLocalBounds().toFloat().reduced (thickness * 0.5f), 5.0f, thickness);
}

} // namespace vorlen
