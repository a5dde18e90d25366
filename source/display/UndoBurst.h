#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <vector>

namespace vorlen
{

// Joins a burst of small edits (wheel notches, key presses) into one undo step, as a drag is
// one: an edit continues the burst when it acts on the same bands, follows the last one within
// the pause, and nothing else has entered the undo history in between.
class UndoBurst
{
public:
    explicit UndoBurst (juce::uint32 pauseMs) : pause (pauseMs) {}

    bool continues (const std::vector<int>& bands, juce::uint32 nowMs, const juce::UndoManager& history) const
    {
        return active && bands == lastBands && nowMs - lastMs <= pause && actionsOf (history) == actionsAfterLast;
    }

    // Called once the edit's changes are in the history.
    void noteEdit (const std::vector<int>& bands, juce::uint32 nowMs, const juce::UndoManager& history)
    {
        active = true;
        lastBands = bands;
        lastMs = nowMs;
        actionsAfterLast = actionsOf (history);
    }

    void end() noexcept { active = false; }

private:
    // The step being recorded, told apart by its actions: another gesture's step, or an undo,
    // makes other actions current.
    static juce::Array<const juce::UndoableAction*> actionsOf (const juce::UndoManager& history)
    {
        juce::Array<const juce::UndoableAction*> actions;
        history.getActionsInCurrentTransaction (actions);
        return actions;
    }

    juce::uint32 pause;
    bool active = false;
    std::vector<int> lastBands;
    juce::uint32 lastMs = 0;
    juce::Array<const juce::UndoableAction*> actionsAfterLast;
};

} // namespace vorlen
