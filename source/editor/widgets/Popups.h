#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vorlen::popups
{

// Menus and value bubbles open inside the component the editor marks as their parent (its
// scaled content): they scale with the interface, are drawn by the editor's look and feel and
// can be rendered without a display. Outside an editor the top-level component holds them.
void markAsParent (juce::Component& component);
juce::Component& parentFor (juce::Component& from);

// Shows the menu for a control: in the control's look and feel (a menu has no component of its
// own to inherit it from) and inside the popup parent.
void showMenu (juce::PopupMenu menu, juce::Component& from, juce::PopupMenu::Options options,
               std::function<void (int)> onResult);

} // namespace vorlen::popups
