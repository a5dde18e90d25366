/*
 * Stores a clip as a WAV file and words its bit depth for messages. The target is checked first,
 * then the audio is written to a temporary file, which is swapped in as the last step. A step that
 * fails returns its error line at once.
 */
#include "WavFileWriter.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace vorlen::render
{

int bitsPerSample (OutputFormat format)
{
    switch (format)
    {
        case OutputFormat::pcm16: return 16;
        case OutputFormat::pcm24: return 24;
        case OutputFormat::float32: return 32;
    }
    return 32;
}

juce::String describeFormat (OutputFormat format)
{
    return format == OutputFormat::float32 ? "32-bit float" : juce::String (bitsPerSample (format)) + "-bit";
}

juce::String writeWavFile (const juce::File& file, const AudioClip& clip, OutputFormat format)
{
    const auto name = "output '" + file.getFullPathName() + "': ";
    if (file.isDirectory())
        return name + "is a folder";
    if (! file.getParentDirectory().isDirectory())
        return name + "its folder does not exist";

    juce::TemporaryFile temporary (file);
    {
        // The writer and its stream live in this inner scope, so both are closed before the
        // temporary file takes the target's place.
        auto stream = temporary.getFile().createOutputStream();
        if (stream == nullptr)
            return name + "cannot be written";

        juce::WavAudioFormat wav;
        const auto& audio = clip.audio;
        // The writer takes over the stream only if it could be created; until then the unique_ptr
        // keeps ownership, so a null writer leaves the stream to be freed here.
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (stream.get(), clip.sampleRate, static_cast<unsigned> (audio.getNumChannels()),
                                 bitsPerSample (format), {}, 0));
        if (writer == nullptr)
            return name + "this sample rate or channel count cannot be stored as WAV";
        stream.release();   // the writer owns it now

        if (! writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()))
            return name + "writing failed (disk full?)";
        if (! writer->flush())
            return name + "writing failed (disk full?)";
    }

    if (! temporary.overwriteTargetFileWithTemporary())
        return name + "cannot be replaced";
    return {};
}

} // namespace vorlen::render
