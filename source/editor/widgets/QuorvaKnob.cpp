#include "QuorvaKnob.h"

#include "Popups.h"

namespace vorlen
{

QuorvaKnob::QuorvaKnob()
{
    setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    // The framework would swap to velocity drag on Ctrl; here a modifier means fine drag.
    setVelocityModeParameters (1.0, 1, 0.0, false);
    setMouseDragSensitivity (dragPixels);
}

void QuorvaKnob::setDefaultValue (double value)
{
    // No single-click modifier: only a double-click resets.
    setDoubleClickReturnValue (true, value, juce::ModifierKeys());
}

void QuorvaKnob::mouseEnter (const juce::MouseEvent& e)
{
    placeBubble();
    juce::Slider::mouseEnter (e);
}

void QuorvaKnob::mouseDown (const juce::MouseEvent& e)
{
    placeBubble();
    // Chosen at the press: changing it within a drag would make the value jump.
    setMouseDragSensitivity (e.mods.isCtrlDown() || e.mods.isShiftDown() ? fineDragPixels : dragPixels);
    juce::Slider::mouseDown (e);
}

void QuorvaKnob::placeBubble()
{
    // The popup parent is only known once the knob sits in the editor.
    const bool bubble = getTextBoxPosition() == juce::Slider::NoTextBox;
    setPopupDisplayEnabled (bubble, bubble, bubble ? &popups::parentFor (*this) : nullptr, 2000);
}

} // namespace vorlen
