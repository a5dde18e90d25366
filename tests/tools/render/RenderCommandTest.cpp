#include "RenderCommand.h"
#include "RenderTestSupport.h"

#include "processor/QuorvalVorlenProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace vorlen::render
{
namespace
{

using test::TempFolder;

constexpr double rate = 48000.0;
constexpr int fileLength = 19200;       // 0.4 s
// Measured from 0.1 s on, over 0.2 s: whole periods of every test tone, after the filters settle.
constexpr int measureStart = 4800;
constexpr int measureLength = 9600;

struct Run
{
    int exitCode = -1;
    std::string out;
    std::string err;
};

Run render (const std::vector<std::string>& arguments)
{
    std::ostringstream out;
    std::ostringstream err;
    Run run;
    run.exitCode = runRenderCommand (arguments, out, err, false);
    run.out = out.str();
    run.err = err.str();
    return run;
}

class RenderCommand : public testing::Test
{
protected:
    std::string path (const char* name) const { return folder.path (name).toStdString(); }

    // A stereo file with tones at 100 Hz, 1 kHz and 10 kHz, each at -20 dBFS.
    std::string writeTones (const char* name, int numChannels = 2, double sampleRate = rate, int bits = 24)
    {
        test::writeWav (folder.file (name), test::makeSines (numChannels, fileLength, sampleRate, { 100.0, 1000.0, 10000.0 }, 0.1f),
                        sampleRate, bits);
        return path (name);
    }

    TempFolder folder;
};

TEST_F (RenderCommand, RendersAFileAndSummarisesWhatItDid)
{
    const auto input = writeTones ("tones.wav");
    const auto run = render ({ input, "-o", path ("out.wav"), "b1_used=1", "b1_freq=1000", "b1_gain=6" });
    ASSERT_EQ (run.exitCode, exitOk) << run.err;
    EXPECT_EQ (run.err, "");

    for (const auto* expected : { "Input:         " , "(WAV, 24-bit), 2 ch, 48000 Hz, 0.400 s",
                                  "Settings:      b1_used = On, b1_freq = 1000 Hz, b1_gain = 6 dB",
                                  "Mode:          Zero Latency", "Latency:       0 samples (0.00 ms), compensated",
                                  "Input level:   peak ", "Output level:  peak ", "dBFS, RMS ",
                                  "(WAV, 32-bit float), 2 ch, 48000 Hz, 0.400 s" })
        EXPECT_NE (run.out.find (expected), std::string::npos) << expected << "\n" << run.out;

    double outRate = 0.0;
    int bits = 0;
    const auto output = test::readWav (folder.file ("out.wav"), &outRate, &bits);
    EXPECT_EQ (outRate, rate);
    EXPECT_EQ (bits, 32);
    EXPECT_EQ (output.getNumChannels(), 2);
    EXPECT_GE (output.getNumSamples(), fileLength);
}

TEST_F (RenderCommand, KeepsMonoAndTheSampleRateAndWritesTheAskedDepth)
{
    const auto input = writeTones ("mono.wav", 1, 44100.0, 16);
    const auto run = render ({ "-i", input, "-o", path ("out.wav"), "--bits", "16", "--no-tail" });
    ASSERT_EQ (run.exitCode, exitOk) << run.err;

    double outRate = 0.0;
    int bits = 0;
    const auto output = test::readWav (folder.file ("out.wav"), &outRate, &bits);
    EXPECT_EQ (outRate, 44100.0);
    EXPECT_EQ (bits, 16);
    EXPECT_EQ (output.getNumChannels(), 1);
    EXPECT_EQ (output.getNumSamples(), fileLength);
}

TEST_F (RenderCommand, AFlacInputRendersLikeTheSameWav)
{
    std::vector<std::vector<int>> channels (2);
    juce::AudioBuffer<float> audio (2, fileLength);
    for (int i = 0; i < fileLength; ++i)
        for (int c = 0; c < 2; ++c)
        {
            const int v = static_cast<int> (std::lround (3000.0 * std::sin (0.01 * i * (c + 1))));
            channels[(std::size_t) c].push_back (v);
            audio.setSample (c, i, static_cast<float> (v) / 32768.0f);
        }
    test::writeFlac (folder.file ("in.flac"), channels, 48000, 16);
    test::writeWav (folder.file ("in.wav"), audio, rate, 16);

    const std::vector<std::string> settings { "b2_used=1", "b2_shape=High Shelf", "b2_freq=3k", "b2_gain=-4" };
    auto flacArgs = settings;
    flacArgs.insert (flacArgs.end(), { path ("in.flac"), "-o", path ("from-flac.wav") });
    auto wavArgs = settings;
    wavArgs.insert (wavArgs.end(), { path ("in.wav"), "-o", path ("from-wav.wav") });
    const auto flacRun = render (flacArgs);
    ASSERT_EQ (flacRun.exitCode, exitOk) << flacRun.err;
    EXPECT_NE (flacRun.out.find ("(FLAC, 16-bit)"), std::string::npos) << flacRun.out;
    ASSERT_EQ (render (wavArgs).exitCode, exitOk);

    const auto fromFlac = test::readWav (folder.file ("from-flac.wav"));
    const auto fromWav = test::readWav (folder.file ("from-wav.wav"));
    ASSERT_EQ (fromFlac.getNumSamples(), fromWav.getNumSamples());
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < fromWav.getNumSamples(); ++i)
            ASSERT_EQ (fromFlac.getSample (c, i), fromWav.getSample (c, i)) << c << ":" << i;
}

TEST_F (RenderCommand, WithoutInputRendersTheDemoSignal)
{
    const auto run = render ({ "-o", path ("demo.wav") });
    ASSERT_EQ (run.exitCode, exitOk) << run.err;
    EXPECT_NE (run.out.find ("Input:         demo signal"), std::string::npos) << run.out;
    EXPECT_NE (run.out.find ("Settings:      defaults (no band in use)"), std::string::npos) << run.out;

    double outRate = 0.0;
    const auto output = test::readWav (folder.file ("demo.wav"), &outRate);
    EXPECT_EQ (outRate, rate);
    EXPECT_EQ (output.getNumChannels(), 2);
    EXPECT_GE (output.getNumSamples(), static_cast<int> (6.0 * rate));
    EXPECT_GT (output.getMagnitude (0, output.getNumSamples()), 0.1f);
}

//==============================================================================
struct SpectrumCase
{
    const char* name;
    std::vector<std::string> settings;
    double gain100, gain1k, gain10k;    // expected dB at the three tones
    double tolerance;                   // dB
};

class RenderedSpectrum : public RenderCommand, public testing::WithParamInterface<SpectrumCase>
{
};

TEST_P (RenderedSpectrum, ChangesByTheBandsResponse)
{
    const auto& c = GetParam();
    auto arguments = c.settings;
    arguments.insert (arguments.end(), { writeTones ("tones.wav"), "-o", path ("out.wav") });
    const auto run = render (arguments);
    ASSERT_EQ (run.exitCode, exitOk) << run.err;

    const auto input = test::makeSines (2, fileLength, rate, { 100.0, 1000.0, 10000.0 }, 0.1f);
    const auto output = test::readWav (folder.file ("out.wav"));
    for (int ch = 0; ch < 2; ++ch)
        for (const auto& [frequency, expected] : { std::pair { 100.0, c.gain100 }, { 1000.0, c.gain1k }, { 10000.0, c.gain10k } })
        {
            const double before = test::amplitudeAt (input, ch, frequency, rate, measureStart, measureLength);
            const double after = test::amplitudeAt (output, ch, frequency, rate, measureStart, measureLength);
            const double gainDb = 20.0 * std::log10 (std::max (after, 1.0e-12) / before);
            if (expected <= -60.0)
                EXPECT_LT (gainDb, expected) << frequency << " Hz, channel " << ch;
            else
                EXPECT_NEAR (gainDb, expected, c.tolerance) << frequency << " Hz, channel " << ch;
        }
}

INSTANTIATE_TEST_SUITE_P (
    Bands, RenderedSpectrum,
    testing::Values (
        SpectrumCase { "BellBoostAt1k", { "b1_used=1", "b1_freq=1000", "b1_gain=12", "b1_q=2" }, 0.0, 12.0, 0.0, 0.2 },
        SpectrumCase { "BellCutInAnotherSlot", { "b7_used=1", "b7_freq=1k", "b7_gain=-9dB", "b7_q=4" }, 0.0, -9.0, 0.0, 0.2 },
        // 24 dB/oct over the 3.3 octaves from 1 kHz down to 100 Hz: about 80 dB down.
        SpectrumCase { "LowCut24At1k", { "b3_used=1", "b3_shape=Low Cut", "b3_slope=24 dB/oct", "b3_freq=1000" },
                       -60.0, -3.0, 0.0, 3.0 },
        SpectrumCase { "OutputGainOnly", { "output=-6" }, -6.0, -6.0, -6.0, 0.05 },
        // Low Cut 400 Hz and High Cut 3200 Hz at 48 dB/oct around a +6 dB bell at 1500 Hz.
        SpectrumCase { "FactoryPresetTelephone", { "-p", "telephone" }, -60.0, 3.0, -60.0, 1.5 },
        SpectrumCase { "SettingsApplyOnTopOfThePreset", { "-p", "Telephone", "b3_used=0" }, -60.0, 0.0, -60.0, 0.5 },
        SpectrumCase { "SwitchedOffBandDoesNothing", { "b1_used=1", "b1_on=off", "b1_freq=1000", "b1_gain=12" },
                       0.0, 0.0, 0.0, 0.01 }),
    [] (const auto& test) { return std::string (test.param.name); });

//==============================================================================
struct FailingRun
{
    const char* name;
    std::vector<std::string> arguments;     // "IN" stands for a good input file, "OUT" for the output
    int exitCode;
    const char* message;
};

class RenderFailures : public RenderCommand, public testing::WithParamInterface<FailingRun>
{
};

TEST_P (RenderFailures, StopWithOneLineAndNoOutput)
{
    const auto& c = GetParam();
    const auto input = writeTones ("in.wav");
    folder.file ("folder").createDirectory();
    folder.file ("garbage.wav").replaceWithText ("RIFF? no, just text");
    test::writeWav (folder.file ("surround.wav"), juce::AudioBuffer<float> (3, 1000), rate, 16);
    folder.file ("bad.txt").replaceWithText ("Preamp: -2 dB\nFilter 1: ON PK Fc 40000 Hz Gain 3 dB Q 1\n");

    std::vector<std::string> arguments;
    for (const auto& a : c.arguments)
        arguments.push_back (a == "IN" ? input : a == "OUT" ? path ("out.wav") : a.starts_with ("@") ? path (a.c_str() + 1) : a);

    const auto run = render (arguments);
    EXPECT_EQ (run.exitCode, c.exitCode);
    EXPECT_EQ (run.out, "");
    EXPECT_TRUE (run.err.starts_with ("vorlen-render: ")) << run.err;
    EXPECT_NE (run.err.find (c.message), std::string::npos) << run.err;
    EXPECT_LE (std::count (run.err.begin(), run.err.end(), '\n'), 2) << run.err;
    EXPECT_FALSE (folder.file ("out.wav").exists());
}

INSTANTIATE_TEST_SUITE_P (
    Cases, RenderFailures,
    testing::Values (
        FailingRun { "NoOutput", { "IN" }, exitUsageError, "no output file" },
        FailingRun { "UnknownOption", { "IN", "-o", "OUT", "--gain", "3" }, exitUsageError, "unknown option '--gain'" },
        FailingRun { "MissingInput", { "@nothing.wav", "-o", "OUT" }, exitFileError, "nothing.wav': no such file" },
        FailingRun { "InputIsAFolder", { "@folder", "-o", "OUT" }, exitFileError, "is a folder" },
        FailingRun { "UnreadableInput", { "@garbage.wav", "-o", "OUT" }, exitFileError, "not a WAV or FLAC file" },
        FailingRun { "TooManyChannels", { "@surround.wav", "-o", "OUT" }, exitFileError, "mono or stereo" },
        FailingRun { "UnknownParameter", { "IN", "-o", "OUT", "b1_frequency=100" }, exitUsageError,
                     "unknown parameter ID 'b1_frequency'" },
        FailingRun { "UnparsableValue", { "IN", "-o", "OUT", "b1_gain=loud" }, exitUsageError, "b1_gain=loud: not a number" },
        FailingRun { "OutOfRangeValue", { "IN", "-o", "OUT", "output=40" }, exitUsageError, "outside the range" },
        FailingRun { "UnknownPreset", { "IN", "-o", "OUT", "-p", "Vocal" }, exitUsageError, "unknown factory preset 'Vocal'" },
        FailingRun { "MissingPresetFile", { "IN", "-o", "OUT", "-f", "@none.xml" }, exitUsageError, "none.xml': no such file" },
        FailingRun { "PresetFileThatIsNoPreset", { "IN", "-o", "OUT", "-f", "@garbage.wav" }, exitUsageError,
                     "not a Vorlen EQ preset" },
        FailingRun { "OutputFolderMissing", { "IN", "-o", "@nowhere/out.wav" }, exitFileError, "folder does not exist" },
        FailingRun { "MissingEqFile", { "IN", "-o", "OUT", "--import-eq", "@none.txt" }, exitUsageError, "none.txt': no such file" },
        FailingRun { "EqFileThatIsNoEqFile", { "IN", "-o", "OUT", "--import-eq", "@garbage.wav" }, exitUsageError,
                     "not a parametric EQ file" },
        FailingRun { "EqFileOutOfRange", { "IN", "-o", "OUT", "--import-eq", "@bad.txt" }, exitUsageError,
                     "line 2: Fc 40000 Hz is out of range (10 - 30000 Hz)" },
        FailingRun { "ExportOverInput", { "IN", "-o", "OUT", "--export-eq", "IN" }, exitUsageError, "is the input file" }),
    [] (const auto& test) { return std::string (test.param.name); });

TEST_F (RenderCommand, AppliesAUserPresetFileThenTheSettings)
{
    {
        QuorvalVorlenProcessor source;
        source.setBand (0, { .used = true, .frequency = 1000.0f, .gain = 12.0f, .q = 2.0f });
        source.setBand (1, { .used = true, .frequency = 10000.0f, .gain = -6.0f, .q = 2.0f });
        ASSERT_TRUE (source.savePresetFile (folder.file ("mine.xml")));
    }

    const auto run = render ({ writeTones ("tones.wav"), "-o", path ("out.wav"), "-f", path ("mine.xml"), "b2_gain=6" });
    ASSERT_EQ (run.exitCode, exitOk) << run.err;
    EXPECT_NE (run.out.find ("Settings:      preset file \"" + path ("mine.xml") + "\"; b2_gain = 6 dB"), std::string::npos)
        << run.out;

    const auto input = test::makeSines (2, fileLength, rate, { 100.0, 1000.0, 10000.0 }, 0.1f);
    const auto output = test::readWav (folder.file ("out.wav"));
    const auto gainDb = [&] (double frequency) {
        return 20.0 * std::log10 (test::amplitudeAt (output, 0, frequency, rate, measureStart, measureLength)
                                  / test::amplitudeAt (input, 0, frequency, rate, measureStart, measureLength));
    };
    EXPECT_NEAR (gainDb (100.0), 0.0, 0.2);
    EXPECT_NEAR (gainDb (1000.0), 12.0, 0.2);
    EXPECT_NEAR (gainDb (10000.0), 6.0, 0.2);
}

TEST_F (RenderCommand, ImportsAnEqFileThenTheSettingsAndExportsTheResult)
{
    folder.file ("room.txt").replaceWithText ("Preamp: -3 dB\nDevice: Speakers\n"
                                              "Filter 1: ON PK Fc 1000 Hz Gain 9 dB Q 2\n"
                                              "Filter 2: ON PK Fc 10000 Hz Gain -6 dB Q 2\n");
    const auto run = render ({ writeTones ("tones.wav"), "-o", path ("out.wav"), "--import-eq", path ("room.txt"),
                               "b2_gain=-3", "--export-eq", path ("result.txt") });
    ASSERT_EQ (run.exitCode, exitOk) << run.err;
    EXPECT_NE (run.out.find ("EQ import:     Filters imported as bands: 2.\n               The preamp of -3.0 dB is the output gain.\n"
                             "               Skipped, not modelled here: line 2 (Device).\n"),
               std::string::npos) << run.out;
    EXPECT_NE (run.out.find ("EQ export:     " + path ("result.txt") + ": Bands exported as filters: 2.\n"), std::string::npos) << run.out;
    EXPECT_NE (run.out.find ("Settings:      EQ file \"" + path ("room.txt") + "\"; b2_gain = -3 dB"), std::string::npos) << run.out;
    EXPECT_TRUE (folder.file ("result.txt").loadFileAsString().contains ("Filter 2: ON PK Fc 10000 Hz Gain -3 dB Q 2"));

    const auto input = test::makeSines (2, fileLength, rate, { 100.0, 1000.0, 10000.0 }, 0.1f);
    const auto output = test::readWav (folder.file ("out.wav"));
    const auto gainDb = [&] (double frequency) {
        return 20.0 * std::log10 (test::amplitudeAt (output, 0, frequency, rate, measureStart, measureLength)
                                  / test::amplitudeAt (input, 0, frequency, rate, measureStart, measureLength));
    };
    EXPECT_NEAR (gainDb (100.0), -3.0, 0.2);
    EXPECT_NEAR (gainDb (1000.0), 6.0, 0.2);
    EXPECT_NEAR (gainDb (10000.0), -6.0, 0.2);
}

// Without an output file only the EQ file is written: a preset or a correction converted.
TEST_F (RenderCommand, ExportsWithoutRendering)
{
    const auto run = render ({ "-p", "Telephone", "--export-eq", path ("telephone.txt") });
    ASSERT_EQ (run.exitCode, exitOk) << run.err;
    EXPECT_NE (run.out.find ("Bands exported as filters: 1.\n               Bands written as one GraphicEQ curve"), std::string::npos)
        << run.out;
    const auto text = folder.file ("telephone.txt").loadFileAsString();
    EXPECT_TRUE (text.contains ("Filter 1: ON PK Fc 1500 Hz Gain 6 dB Q 1.2")) << text;
    EXPECT_TRUE (text.contains ("GraphicEQ: 20 ")) << text;
}

TEST_F (RenderCommand, ListsTheFactoryPresets)
{
    const auto run = render ({ "--list-presets" });
    ASSERT_EQ (run.exitCode, exitOk) << run.err;
    EXPECT_TRUE (run.out.starts_with ("Init (flat)\n")) << run.out;
    EXPECT_NE (run.out.find ("\nTelephone\n"), std::string::npos) << run.out;
    EXPECT_EQ (std::count (run.out.begin(), run.out.end(), '\n'), 21);
}

TEST_F (RenderCommand, NeverOverwritesTheInput)
{
    const auto input = writeTones ("in.wav");
    const auto bytes = [this] {
        juce::MemoryBlock data;
        folder.file ("in.wav").loadFileAsData (data);
        return data;
    };
    const auto original = bytes();
    ASSERT_TRUE (folder.file ("in.wav").createSymbolicLink (folder.file ("link.wav"), true));
    folder.file ("sub").createDirectory();

    for (const auto& output : { input, path ("sub/../in.wav"), path ("link.wav") })
    {
        const auto run = render ({ input, "-o", output, "b1_used=1", "b1_gain=12" });
        EXPECT_EQ (run.exitCode, exitUsageError) << output;
        EXPECT_NE (run.err.find ("is the input file"), std::string::npos) << run.err;
        EXPECT_TRUE (bytes() == original) << output;
    }
}

} // namespace
} // namespace vorlen::render
