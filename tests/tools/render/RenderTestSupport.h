#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <vector>

namespace vorlen::render::test
{

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder
{
public:
    TempFolder();
    ~TempFolder();

    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }
    juce::String path (const juce::String& name) const { return file (name).getFullPathName(); }

private:
    juce::File folder;
};

void writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate, int bits);
juce::AudioBuffer<float> readWav (const juce::File& file, double* sampleRate = nullptr, int* bits = nullptr);

// Integer samples per channel, written with libFLAC's encoder.
void writeFlac (const juce::File& file, const std::vector<std::vector<int>>& channels, unsigned sampleRate,
                unsigned bits);

// Every channel holds the same sum of sines of equal amplitude.
juce::AudioBuffer<float> makeSines (int numChannels, int numSamples, double sampleRate,
                                    const std::vector<double>& frequencies, float amplitude);

// Amplitude of one frequency in [start, start + length) of a channel, by correlation with
// a sine and a cosine; exact when the window holds whole periods of every tone present.
double amplitudeAt (const juce::AudioBuffer<float>& audio, int channel, double frequency, double sampleRate,
                    int start, int length);

} // namespace vorlen::render::test
