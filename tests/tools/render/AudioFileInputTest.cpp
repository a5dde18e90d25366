#include "AudioFileInput.h"
#include "RenderTestSupport.h"
#include "WavFileWriter.h"

#include <gtest/gtest.h>

namespace vorlen::render
{
namespace
{

using test::TempFolder;

juce::AudioBuffer<float> ramp (int numChannels, int numSamples)
{
    juce::AudioBuffer<float> audio (numChannels, numSamples);
    for (int c = 0; c < numChannels; ++c)
        for (int i = 0; i < numSamples; ++i)
            audio.setSample (c, i, static_cast<float> ((i % 200) - 100) / 128.0f * (c == 0 ? 1.0f : -0.5f));
    return audio;
}

void expectSameAudio (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, float tolerance)
{
    ASSERT_EQ (a.getNumChannels(), b.getNumChannels());
    ASSERT_EQ (a.getNumSamples(), b.getNumSamples());
    for (int c = 0; c < a.getNumChannels(); ++c)
        for (int i = 0; i < a.getNumSamples(); ++i)
            ASSERT_NEAR (a.getSample (c, i), b.getSample (c, i), tolerance) << c << ":" << i;
}

class WavFiles : public testing::TestWithParam<int>
{
};

TEST_P (WavFiles, ReadBackWhatWasWritten)
{
    TempFolder folder;
    const int bits = GetParam();
    const auto audio = ramp (2, 1000);
    test::writeWav (folder.file ("in.wav"), audio, 44100.0, bits);

    const auto read = readAudioFile (folder.file ("in.wav"));
    ASSERT_TRUE (read.ok()) << read.error;
    EXPECT_EQ (read.clip.sampleRate, 44100.0);
    EXPECT_TRUE (read.clip.description.startsWith ("WAV, " + juce::String (bits) + "-bit")) << read.clip.description;
    expectSameAudio (read.clip.audio, audio, bits == 16 ? 1.0e-4f : 1.0e-6f);
}

INSTANTIATE_TEST_SUITE_P (Depths, WavFiles, testing::Values (16, 24, 32));

TEST (WavOutput, WritesEveryFormatWithRateAndChannels)
{
    TempFolder folder;
    AudioClip clip { ramp (1, 500), 96000.0, {} };
    for (const auto format : { OutputFormat::pcm16, OutputFormat::pcm24, OutputFormat::float32 })
    {
        ASSERT_EQ (writeWavFile (folder.file ("out.wav"), clip, format), "");
        double rate = 0.0;
        int bits = 0;
        const auto back = test::readWav (folder.file ("out.wav"), &rate, &bits);
        EXPECT_EQ (rate, 96000.0);
        EXPECT_EQ (bits, bitsPerSample (format));
        expectSameAudio (back, clip.audio, format == OutputFormat::pcm16 ? 1.0e-4f : 1.0e-6f);
    }
    EXPECT_TRUE (writeWavFile (folder.file ("missing/out.wav"), clip, OutputFormat::float32).contains ("folder does not exist"));
}

struct FlacCase
{
    unsigned channels;
    unsigned bits;
};

class FlacFiles : public testing::TestWithParam<FlacCase>
{
};

TEST_P (FlacFiles, DecodeToTheExactSampleValues)
{
    TempFolder folder;
    const auto [numChannels, bits] = GetParam();
    const int full = 1 << (bits - 1);
    std::vector<std::vector<int>> channels (numChannels);
    for (unsigned c = 0; c < numChannels; ++c)
        for (int i = 0; i < 10000; ++i)     // longer than one FLAC frame
            channels[c].push_back (((i * 7919 + static_cast<int> (c) * 31) % (2 * full)) - full);
    test::writeFlac (folder.file ("in.flac"), channels, 48000, bits);

    const auto read = readAudioFile (folder.file ("in.flac"));
    ASSERT_TRUE (read.ok()) << read.error;
    EXPECT_EQ (read.clip.sampleRate, 48000.0);
    EXPECT_EQ (read.clip.description, "FLAC, " + juce::String (bits) + "-bit");
    ASSERT_EQ (read.clip.audio.getNumChannels(), static_cast<int> (numChannels));
    ASSERT_EQ (read.clip.audio.getNumSamples(), 10000);
    for (unsigned c = 0; c < numChannels; ++c)
        for (int i = 0; i < 10000; ++i)
            ASSERT_EQ (read.clip.audio.getSample (static_cast<int> (c), i),
                       static_cast<float> (channels[c][(std::size_t) i]) / static_cast<float> (full))
                << c << ":" << i;
}

INSTANTIATE_TEST_SUITE_P (Layouts, FlacFiles,
                          testing::Values (FlacCase { 1, 16 }, FlacCase { 2, 16 }, FlacCase { 2, 24 }));

struct BadFile
{
    const char* name;
    const char* contents;   // null: do not create the file
    const char* message;
};

class UnreadableInputs : public testing::TestWithParam<BadFile>
{
};

TEST_P (UnreadableInputs, AreRefusedNamingFileAndReason)
{
    TempFolder folder;
    const auto& c = GetParam();
    if (c.contents != nullptr)
    {
        ASSERT_TRUE (folder.file (c.name).replaceWithText (c.contents));
    }

    const auto read = readAudioFile (folder.file (c.name));
    EXPECT_FALSE (read.ok());
    EXPECT_TRUE (read.error.contains (folder.path (c.name))) << read.error;
    EXPECT_TRUE (read.error.contains (c.message)) << read.error;
}

INSTANTIATE_TEST_SUITE_P (
    Cases, UnreadableInputs,
    testing::Values (BadFile { "missing.wav", nullptr, "no such file" },
                     BadFile { "text.wav", "this is not audio at all, just some text", "not a WAV or FLAC file" },
                     BadFile { "empty.wav", "", "not a WAV or FLAC file" },
                     BadFile { "broken.flac", "fLaC and then nothing that libFLAC could decode", "FLAC" }));

TEST (UnreadableInputs, AFolderIsNotAnAudioFile)
{
    TempFolder folder;
    folder.file ("takes").createDirectory();
    const auto read = readAudioFile (folder.file ("takes"));
    EXPECT_TRUE (read.error.contains ("is a folder")) << read.error;
}

TEST (UnreadableInputs, AWavWithoutSamplesHoldsNoAudio)
{
    TempFolder folder;
    test::writeWav (folder.file ("silent.wav"), juce::AudioBuffer<float> (2, 0), 48000.0, 16);
    const auto read = readAudioFile (folder.file ("silent.wav"));
    EXPECT_TRUE (read.error.contains ("holds no audio")) << read.error;
}

} // namespace
} // namespace vorlen::render
