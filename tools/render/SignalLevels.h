#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace vorlen::render
{

struct SignalLevels
{
    double peakDb = -std::numeric_limits<double>::infinity();   // largest sample over all channels
    double rmsDb = -std::numeric_limits<double>::infinity();    // over all channels together
};

SignalLevels measureLevels (const juce::AudioBuffer<float>& audio);

// "-6.02 dBFS", or "-inf dBFS" for silence.
juce::String formatDb (double db);

} // namespace vorlen::render
