#include "AudioFileInput.h"

#include "FlacFileReader.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace vorlen::render
{

namespace
{

bool startsWithFlacMarker (const juce::File& file)
{
    juce::FileInputStream stream (file);
    char marker[4] = {};
    return stream.openedOk() && stream.read (marker, 4) == 4 && std::memcmp (marker, "fLaC", 4) == 0;
}

AudioFileRead readWav (const juce::File& file)
{
    AudioFileRead result;
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (new juce::FileInputStream (file), true));
    if (reader == nullptr)
    {
        result.error = "not a WAV or FLAC file";
        return result;
    }
    if (reader->lengthInSamples > std::numeric_limits<int>::max())
    {
        result.error = "too long to render in one piece";
        return result;
    }

    const auto numChannels = static_cast<int> (reader->numChannels);
    const auto numSamples = static_cast<int> (reader->lengthInSamples);
    result.clip.audio.setSize (numChannels, numSamples);
    if (numChannels > 0 && ! reader->read (&result.clip.audio, 0, numSamples, 0, true, numChannels > 1))
    {
        result.error = "cannot read its audio data";
        return result;
    }
    result.clip.sampleRate = reader->sampleRate;
    result.clip.description = "WAV, " + juce::String (reader->bitsPerSample) + "-bit"
                              + (reader->usesFloatingPointData ? " float" : "");
    return result;
}

} // namespace

AudioFileRead readAudioFile (const juce::File& file)
{
    AudioFileRead result;
    const auto name = "input '" + file.getFullPathName() + "': ";

    if (file.isDirectory())
        result.error = name + "is a folder, not an audio file";
    else if (! file.existsAsFile())
        result.error = name + "no such file";
    else if (! juce::FileInputStream (file).openedOk())
        result.error = name + "cannot be opened for reading";
    if (! result.ok())
        return result;

    if (startsWithFlacMarker (file))
    {
        auto flac = readFlacFile (file);
        result.clip = std::move (flac.clip);
        result.error = flac.error;
    }
    else
    {
        result = readWav (file);
    }

    if (result.ok() && (result.clip.audio.getNumSamples() == 0 || result.clip.audio.getNumChannels() == 0))
        result.error = "holds no audio";
    if (result.ok() && result.clip.sampleRate <= 0.0)
        result.error = "has no valid sample rate";
    if (! result.ok())
        result.error = name + result.error;
    return result;
}

} // namespace vorlen::render
