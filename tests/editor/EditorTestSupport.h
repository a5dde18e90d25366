#pragma once

// Support for tests of the whole editor: a scratch home folder (language file and user
// presets), finding the editor's controls in its component tree, and clicks as the framework
// delivers them.

#include "editor/widgets/QuorvaPillButton.h"
#include "support/ScratchHome.h"
#include "support/MouseEvents.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace vorlen::test
{

// The first component below the parent (depth first) of that type that passes the test.
template <typename ComponentType, typename Predicate>
ComponentType* findChild (juce::Component& parent, Predicate&& matches)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* typed = dynamic_cast<ComponentType*> (child); typed != nullptr && matches (*typed))
            return typed;
        if (auto* found = findChild<ComponentType> (*child, matches))
            return found;
    }
    return nullptr;
}

inline QuorvaPillButton* findPill (juce::Component& parent, const juce::String& text)
{
    return findChild<QuorvaPillButton> (parent, [&] (const QuorvaPillButton& b) { return b.getButtonText() == text; });
}

inline juce::Component* findNamed (juce::Component& parent, const juce::String& name)
{
    return findChild<juce::Component> (parent, [&] (const juce::Component& c) { return c.getName() == name; });
}

// A click as the framework delivers it: posted, then handled by the message loop.
inline void click (juce::Button& button)
{
    button.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}

// A left click at the centre of the real component, as the framework delivers it: enter, press,
// release, exit.
inline void mouseClick (juce::Component& c)
{
    const auto at = c.getLocalBounds().getCentre().toFloat();
    const auto event = [&] (juce::ModifierKeys mods) { return mouseEventOn (c, at, mods); };
    c.mouseEnter (event ({}));
    c.mouseDown (event (juce::ModifierKeys::leftButtonModifier));
    c.mouseUp (event ({}));
    c.mouseExit (event ({}));
}

} // namespace vorlen::test
