#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vorlen
{

// The ring in the accent around the control that has the keyboard focus, so that a user who
// moves with Tab sees where the keys go. It lies over its parent's children, draws only the
// ring and takes no mouse events.
class FocusRing : public juce::Component
{
public:
    FocusRing();

    // Rings the component, which lies inside this ring's parent; nullptr hides the ring.
    void follow (juce::Component* target);
    juce::Component* getTarget() const noexcept { return target.getComponent(); }

    void paint (juce::Graphics&) override;

private:
    juce::Component::SafePointer<juce::Component> target;
};

} // namespace vorlen
