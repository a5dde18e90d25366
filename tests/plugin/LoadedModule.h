// The built module loaded as a host loads it, and the moves the host tests make with it.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

namespace vorlen::test
{

// The path JUCE's VST3 hosting is given: the bundle; on Windows the module file inside it, since
// the framework's Windows hosting loads the file it is given.
juce::String moduleLoadPath();

// Null (with a test failure naming the host's error) when the bundle does not load.
std::unique_ptr<juce::AudioPluginInstance> loadModule (double sampleRate, int blockSize);

void setParameter (juce::AudioPluginInstance& plugin, int index, float normalised);

// Plays the signal through the plug-in in blocks, both main channels alike, any sidechain
// silent; returns the left output.
std::vector<float> playThrough (juce::AudioPluginInstance& plugin, const std::vector<float>& input, int blockSize);

// Parameter changes reach the processor with the next block, and a new latency reaches the host
// from the processor's timer: blocks of silence (a mode switch needs a few to finish), then the
// message loop for a few ticks.
void deliverChanges (juce::AudioPluginInstance& plugin, int blockSize, int silentBlocks = 1);

// The latency the plug-in reports once it reports the expected one, or after five seconds of the
// message loop: the timer that publishes it may run late on a loaded machine.
int latencyOnceItIs (juce::AudioPluginInstance& plugin, int expected);

} // namespace vorlen::test
