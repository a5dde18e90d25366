#include "QuorvaKnob.h"

#include "Popups.h"

#include <algorithm>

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

bool QuorvaKnob::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    if (mods.isAltDown() || mods.isCommandDown() != mods.isCtrlDown())
        return false;
    const double step = mods.isCtrlDown() || mods.isShiftDown() ? 0.001 : 0.01;
    const double at = valueToProportionOfLength (getValue());
    const int code = key.getKeyCode();
    double to = at;
    if (code == juce::KeyPress::upKey || code == juce::KeyPress::rightKey)
        to = at + step;
    else if (code == juce::KeyPress::downKey || code == juce::KeyPress::leftKey)
        to = at - step;
    else if (code == juce::KeyPress::pageUpKey)
        to = at + 0.1;
    else if (code == juce::KeyPress::pageDownKey)
        to = at - 0.1;
    else if (code == juce::KeyPress::homeKey)
        to = 0.0;
    else if (code == juce::KeyPress::endKey)
        to = 1.0;
    else
        return false;

    // Told as a drag, so an owner's undo step and carrying over to other bands work alike.
    if (onDragStart)
        onDragStart();
    setValue (proportionOfLengthToValue (std::clamp (to, 0.0, 1.0)), juce::sendNotificationSync);
    if (onDragEnd)
        onDragEnd();
    return true;
}

void QuorvaKnob::placeBubble()
{
    // The popup parent is only known once the knob sits in the editor.
    const bool bubble = getTextBoxPosition() == juce::Slider::NoTextBox;
    setPopupDisplayEnabled (bubble, bubble, bubble ? &popups::parentFor (*this) : nullptr, 2000);
}

} // namespace vorlen
