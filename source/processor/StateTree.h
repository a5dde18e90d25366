#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

namespace vorlen
{

// Checks on the parameter tree ("PARAMETERS" root, one "PARAM" child with "id" and real-unit
// "value" per parameter, the "preset" name and the "UI" child) and the edits that keep the
// view settings out of A/B slots and preset files.
namespace statetree
{
    // Longest preset name a tree may carry; a longer one marks the tree as unreadable.
    constexpr int maxPresetNameLength = 1024;

    // Prepares a tree read from outside for replaceState. It is readable when every child that
    // names a parameter by "id" is a "PARAM" element, no parameter is named twice, and each
    // stored value is a finite number within the parameter's range (a rounding margin of 1e-6 of
    // the range is accepted and clamped). Accepted values are rewritten as numbers, so the
    // parameters take exactly what was checked. Children and attributes it does not know stay.
    // On false the tree may be partly rewritten and must be dropped.
    bool prepareForLoading (juce::ValueTree& tree, const juce::AudioProcessorValueTreeState& parameters);

    // The "preset" property; "Init" when it is missing, nothing when it is too long.
    std::optional<juce::String> readPresetName (const juce::ValueTree& tree);

    void removeUiChildren (juce::ValueTree& tree);

    // Replaces the tree's "UI" children by a deep copy of the given one.
    void replaceUiChild (juce::ValueTree& tree, const juce::ValueTree& ui);
}

} // namespace vorlen
