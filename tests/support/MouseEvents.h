#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace vorlen::test
{

// A mouse event on a component as the framework's main mouse source delivers it: at a point (in
// the component's coordinates) with the buttons and keys held, the press where it began (the
// point itself unless given), the click count, whether it moved far enough to be a drag, and when.
inline juce::MouseEvent mouseEventOn (juce::Component& component, juce::Point<float> at, juce::ModifierKeys mods = {},
                                      std::optional<juce::Point<float>> downAt = {}, int clicks = 1,
                                      bool dragged = false, std::optional<juce::Time> when = {})
{
    const auto time = when.value_or (juce::Time::getCurrentTime());
    return { juce::Desktop::getInstance().getMainMouseSource(),
             at,
             mods,
             juce::MouseInputSource::defaultPressure,
             juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation,
             juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY,
             &component,
             &component,
             time,
             downAt.value_or (at),
             time,
             clicks,
             dragged };
}

} // namespace vorlen::test
