#pragma once

#include "editor/look/PopupParent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vorlen::popups
{

// Shows the menu for a control: in the control's look and feel (a menu has no component of its
// own to inherit it from) and inside the popup parent.
void showMenu (juce::PopupMenu menu, juce::Component& from, juce::PopupMenu::Options options,
               std::function<void (int)> onResult);

} // namespace vorlen::popups
