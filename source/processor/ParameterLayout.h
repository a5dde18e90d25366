#pragma once

#include "ParameterTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace vorlen::params
{

// The host parameters from the table: 24 band slots of the band rows, then the globals.
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

} // namespace vorlen::params
