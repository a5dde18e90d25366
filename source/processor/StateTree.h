#pragma once

#include <juce_audio_processors/juce_audio_processors.h>


namespace vorlen
{

// Checks on the parameter tree ("PARAMETERS" root, one "PARAM" child with "id" and real-unit
// "value" per parameter, the "preset" name and the "UI" child) and the edits that keep the
// view settings out of A/B slots and preset files.
namespace statetree
{
    // Longest preset name a tree keeps; a longer one is cut to it.
    constexpr int maxPresetNameLength = 1024;

    // Prepares a tree read from outside (a host state or a preset file) for replaceState, keeping
    // all it can of a tree that another version, another tool or a hand wrote:
    // - a stored value outside its parameter's range is clamped into it (the parameter then
    //   snaps it as it snaps any value it is given);
    // - a value that is not a finite number, or no value, gives the parameter its default;
    // - a parameter named twice counts once, the first time; later copies are dropped;
    // - a child that names a parameter by "id" but is not a "PARAM" element is dropped, since the
    //   framework would otherwise bind the parameter to it;
    // - a parameter the tree does not name gets a "PARAM" child with its default, so that the
    //   next save writes it again;
    // - every other child and attribute stays and is saved again.
    // Values are rewritten as the numbers the parameters will hold (clamped, snapped to their
    // steps, in single precision), so the parameters take exactly what was checked and the tree
    // saves what they apply.
    void prepareForLoading (juce::ValueTree& tree, const juce::AudioProcessorValueTreeState& parameters);

    // True when a prepared tree, saved as a preset file and as a host state (with this preset
    // name), stays within the bounds the loaders accept (UntrustedXml.h), whatever numbers its
    // parameters and view settings hold by then: a tree that loads saves one that loads again.
    bool fitsWhenSaved (const juce::ValueTree& tree, const juce::String& presetName,
                        const juce::AudioProcessorValueTreeState& parameters);

    // The "preset" property; "Init" when it is missing, cut to maxPresetNameLength.
    juce::String readPresetName (const juce::ValueTree& tree);

    void removeUiChildren (juce::ValueTree& tree);

    // Replaces the tree's "UI" children by a deep copy of the given one.
    void replaceUiChild (juce::ValueTree& tree, const juce::ValueTree& ui);
}

} // namespace vorlen
