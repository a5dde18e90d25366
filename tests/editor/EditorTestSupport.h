#pragma once

// Support for tests of the whole editor: a scratch home folder (language file and user
// presets), finding the editor's controls in its component tree, and clicks as the framework
// delivers them.

#include "editor/QuorvaPillButton.h"
#include "support/ScratchHome.h"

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

} // namespace vorlen::test
