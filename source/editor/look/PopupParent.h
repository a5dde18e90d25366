#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vorlen::popups
{

// Menus, combo-box lists and value bubbles open inside the component the editor marks as their
// parent (its scaled content): they scale with the interface, are drawn by the editor's look and
// feel and can be rendered without a display. Outside an editor the top-level component holds
// them.
void markAsParent (juce::Component& component);
juce::Component& parentFor (juce::Component& from);

} // namespace vorlen::popups
