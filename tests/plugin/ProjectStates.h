// Projects as hosts save them: the plug-in's own tree (the blob its getStateInformation writes)
// inside each format's host state, and the checks the state tests make on it.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace vorlen::test
{

juce::MemoryBlock hostState (juce::AudioPluginInstance& plugin);
void setHostState (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& state);

// A VST3 host's state holds the module's component state (our blob, followed by the wrapper's
// private data) base64-encoded in an "IComponent" element.
juce::MemoryBlock componentState (const juce::MemoryBlock& vst3State);
juce::MemoryBlock withComponentState (const juce::MemoryBlock& vst3State, const juce::MemoryBlock& component);

// An LV2 host's state is the plug-in's state in Turtle: our blob, base64-encoded, is the string
// value of the plug-in's "StateString" property.
juce::MemoryBlock lv2Blob (const juce::MemoryBlock& lv2State);
juce::MemoryBlock withLv2Blob (const juce::MemoryBlock& lv2State, const juce::MemoryBlock& blob);

// The plug-in's own tree in a blob (a component state: the wrapper's data after it is ignored).
std::unique_ptr<juce::XmlElement> projectOf (const juce::MemoryBlock& blob);

// The blob the plug-in writes for a tree.
juce::MemoryBlock blobOf (const juce::XmlElement& project);

// Same preset name, same "UI" child, and every parameter at the same real-unit value (up to the
// last-digit drift of the framework's value -> 0..1 -> value conversion).
void expectSameProject (const juce::XmlElement* restored, const juce::XmlElement* original);

// A project no instance starts with: every parameter moved, a preset name that needs escaping,
// every view setting away from its default and a property from a later version.
juce::MemoryBlock unusualProject();

} // namespace vorlen::test
