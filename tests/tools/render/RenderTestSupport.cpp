/*
 * These helpers supply render tests with audio files and measure what comes back. A signal from
 * makeSines goes to disk through writeWav, readWav loads a WAV with its rate and bit depth, and
 * amplitudeAt then measures a single tone in the buffer; writeFlac takes integer samples instead.
 * Failures are reported through GoogleTest, not return values, so a failed assertion here ends the
 * helper but not the test that called it.
 */
#include "RenderTestSupport.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <FLAC/stream_encoder.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace vorlen::render::test
{

// The random Uuid keeps parallel runs out of each other's folders, so the recursive delete in the
// destructor removes only this object's files.
TempFolder::TempFolder()
    : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                  .getChildFile ("vorlen-render-test-" + juce::Uuid().toString()))
{
    folder.createDirectory();
}

TempFolder::~TempFolder()
{
    folder.deleteRecursively();
}

void writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate, int bits)
{
    // A JUCE file output stream appends to an existing file, so an old one has to go first.
    file.deleteFile();
    auto stream = file.createOutputStream();
    ASSERT_NE (stream, nullptr);
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), sampleRate, static_cast<unsigned> (audio.getNumChannels()), bits, {}, 0));
    ASSERT_NE (writer, nullptr);
    // The writer owns the stream from here on. Releasing it only after the null check means that
    // the stream is still freed if no writer was made.
    stream.release();
    ASSERT_TRUE (writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()));
}

juce::AudioBuffer<float> readWav (const juce::File& file, double* sampleRate, int* bits)
{
    juce::WavAudioFormat wav;
    // With true, the format deletes the stream itself if it can't open it, so nothing leaks on
    // failure.
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (new juce::FileInputStream (file), true));
    if (reader == nullptr)
    {
        // ASSERT macros need a void function, hence the non-fatal failure and an empty buffer;
        // sampleRate and bits keep the caller's values.
        ADD_FAILURE() << "cannot read " << file.getFullPathName();
        return {};
    }
    juce::AudioBuffer<float> audio (static_cast<int> (reader->numChannels), static_cast<int> (reader->lengthInSamples));
    reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
    if (sampleRate != nullptr)
        *sampleRate = reader->sampleRate;
    if (bits != nullptr)
        *bits = static_cast<int> (reader->bitsPerSample);
    return audio;
}

void writeFlac (const juce::File& file, const std::vector<std::vector<int>>& channels, unsigned sampleRate,
                unsigned bits)
{
    auto* encoder = FLAC__stream_encoder_new();
    ASSERT_NE (encoder, nullptr);
    const auto numChannels = static_cast<unsigned> (channels.size());
    // There must be at least one channel, and the others must be no shorter than the first, whose
    // length is used for all.
    const auto numSamples = channels.front().size();
    FLAC__stream_encoder_set_channels (encoder, numChannels);
    FLAC__stream_encoder_set_bits_per_sample (encoder, bits);
    FLAC__stream_encoder_set_sample_rate (encoder, sampleRate);
    FLAC__stream_encoder_set_total_samples_estimate (encoder, numSamples);
    ASSERT_EQ (FLAC__stream_encoder_init_file (encoder, file.getFullPathName().toRawUTF8(), nullptr, nullptr),
               FLAC__STREAM_ENCODER_INIT_STATUS_OK);

    // The encoder wants one sample of each channel in turn: { 1, 2 } and { 3, 4 } become 1, 3, 2,
    // 4. The count passed with them is per channel, here 2.
    std::vector<FLAC__int32> interleaved;
    for (std::size_t i = 0; i < numSamples; ++i)
        for (const auto& channel : channels)
            interleaved.push_back (channel[i]);
    EXPECT_TRUE (FLAC__stream_encoder_process_interleaved (encoder, interleaved.data(), static_cast<unsigned> (numSamples)));
    EXPECT_TRUE (FLAC__stream_encoder_finish (encoder));
    FLAC__stream_encoder_delete (encoder);
}

// The amplitude is that of each sine, not of the sum: three tones at 0.4 can peak near 1.2.
juce::AudioBuffer<float> makeSines (int numChannels, int numSamples, double sampleRate,
                                    const std::vector<double>& frequencies, float amplitude)
{
    juce::AudioBuffer<float> audio (numChannels, numSamples);
    for (int i = 0; i < numSamples; ++i)
    {
        double v = 0.0;
        for (const double f : frequencies)
            v += std::sin (2.0 * std::numbers::pi * f * i / sampleRate);
        for (int c = 0; c < numChannels; ++c)
            audio.setSample (c, i, static_cast<float> (static_cast<double> (amplitude) * v));
    }
    return audio;
}

double amplitudeAt (const juce::AudioBuffer<float>& audio, int channel, double frequency, double sampleRate,
                    int start, int length)
{
    double s = 0.0;
    double c = 0.0;
    for (int i = start; i < start + length; ++i)
    {
        const double phase = 2.0 * std::numbers::pi * frequency * i / sampleRate;
        s += static_cast<double> (audio.getSample (channel, i)) * std::sin (phase);
        c += static_cast<double> (audio.getSample (channel, i)) * std::cos (phase);
    }
    // A sine of amplitude 0.5 over 48000 samples gives s = 12000 and c = 0, and 2 / 48000 * 12000
    // is 0.5 again. Taking the root of both squares makes the tone's phase irrelevant. The length
    // must not be zero.
    return 2.0 / length * std::sqrt (s * s + c * c);
}

} // namespace vorlen::render::test
