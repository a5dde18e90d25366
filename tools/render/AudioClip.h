#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace vorlen::render
{

// Audio held in memory with what is needed to write it back out.
struct AudioClip
{
    juce::AudioBuffer<float> audio;
    double sampleRate = 48000.0;
    juce::String description;   // what it is, for the summary: "WAV, 24-bit", "demo signal"
};

} // namespace vorlen::render
