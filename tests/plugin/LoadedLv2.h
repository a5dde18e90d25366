// The built LV2 bundle loaded as an LV2 host loads it, through JUCE's LV2 hosting, and the moves
// the LV2 host tests make with it. An LV2 host addresses parameters in their own units (the
// framework's hosting normalises them linearly over their range), so the tests set real values.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace vorlen::test
{

// The plug-in as the host found it in the build tree (a copy installed in ~/.lv2 is never
// looked at). Null, with a test failure naming the host's error, when it does not load.
std::unique_ptr<juce::AudioPluginInstance> loadLv2 (double sampleRate, int blockSize);

// What the host's scan says of the bundle (an empty identifier when it found nothing).
juce::PluginDescription lv2Description();

// Our parameter ID of a hosted parameter (the host knows it as the URI of an LV2 parameter);
// empty for the host's own bypass.
juce::String lv2ParameterId (const juce::AudioProcessorParameter& hosted);

// The hosted parameter with our parameter ID; null with a test failure when there is none.
juce::AudioProcessorParameter* lv2Parameter (juce::AudioPluginInstance& plugin, const juce::String& id);

// Sets a hosted parameter to a value in its own units: a number, or the label of a switch's or
// choice's value.
void setLv2Parameter (juce::AudioPluginInstance& plugin, const juce::String& id, const juce::String& value);

// The latency the host has been told once it is the expected one, or after five seconds: the
// processor publishes a new latency from its timer, and the host reads the latency port after
// each block, so silent blocks play while the message loop runs.
int lv2LatencyOnceItIs (juce::AudioPluginInstance& plugin, int expected, int blockSize);

} // namespace vorlen::test
