#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vorlen::snapshot
{

// Without an X display the framework knows no screen, and a popup menu cannot be placed even
// inside its parent component. One large screen lets menus open as they would on a desktop;
// the snapshot tool and the editor's tests, which render without a display, register it.
inline void ensureScreen()
{
    auto& displays = const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays());
    if (! displays.displays.isEmpty())
        return;
    juce::Displays::Display screen;
    screen.totalArea = screen.userArea = { 0, 0, 8192, 8192 };
    screen.isMain = true;
    screen.scale = 1.0;
    screen.dpi = 96.0;
    displays.displays.add (screen);
}

} // namespace vorlen::snapshot
