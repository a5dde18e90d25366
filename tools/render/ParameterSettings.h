#pragma once

#include "RenderArguments.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace vorlen::render
{

// A setting checked against its parameter: the value in the parameter's real units.
struct ResolvedSetting
{
    juce::RangedAudioParameter* parameter = nullptr;
    float value = 0.0f;
    juce::String error;     // empty when the setting is usable

    bool ok() const { return error.isEmpty(); }
};

// Finds the parameter the setting names and reads its value: numbers (with the parameter's
// unit, and "k" for kHz, allowed after them), switches as 1/0, on/off, true/false, yes/no,
// and choices by name (any letter case) or index. Values outside the range are refused
// rather than silently clamped.
ResolvedSetting resolveSetting (juce::AudioProcessorValueTreeState& parameters, const ParameterSetting& setting);

// Writes a resolved value the way a host would: snapped to the parameter's range, with a
// change gesture around it.
void applySetting (const ResolvedSetting& setting);

// The value as a person reads it: "1000 Hz", "Low Cut", "On".
juce::String describeValue (const juce::RangedAudioParameter& parameter, float value);

// One line per parameter kind for --list-parameters: ID, name, range or choices, default.
juce::StringArray describeParameters (const juce::AudioProcessorValueTreeState& parameters,
                                      const juce::StringArray& parameterIds);

} // namespace vorlen::render
