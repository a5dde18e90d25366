#include "RenderCommand.h"

#include "AlignedRender.h"
#include "AudioFileInput.h"
#include "DemoSignal.h"
#include "EqualiserSetup.h"
#include "ParameterSettings.h"
#include "RenderArguments.h"
#include "SignalLevels.h"
#include "WavFileWriter.h"

#include "editor/texts/EqFileTexts.h"
#include "processor/EqFiles.h"
#include "processor/QuorvalVorlenProcessor.h"

#include <filesystem>
#include <memory>

namespace vorlen::render
{

namespace
{

constexpr double progressAfterSeconds = 5.0;

std::ostream& operator<< (std::ostream& stream, const juce::String& text)
{
    return stream << text.toStdString();
}

juce::File fileFromArgument (const juce::String& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

// True when both names lead to the same file, through links, "..", or another spelling.
bool isSameFile (const juce::File& a, const juce::File& b)
{
    namespace fs = std::filesystem;
    const fs::path pathA (a.getFullPathName().toStdString());
    const fs::path pathB (b.getFullPathName().toStdString());
    std::error_code error;
    if (fs::equivalent (pathA, pathB, error))
        return true;
    const auto canonicalA = fs::weakly_canonical (pathA, error);
    const auto canonicalB = fs::weakly_canonical (pathB, error);
    return ! error && canonicalA == canonicalB;
}

juce::String seconds (int samples, double sampleRate)
{
    return juce::String (samples / sampleRate, 3) + " s";
}

juce::String describeShape (const juce::AudioBuffer<float>& audio, double sampleRate)
{
    return juce::String (audio.getNumChannels()) + " ch, " + juce::String (sampleRate, 0) + " Hz";
}

void listPresets (const QuorvalVorlenProcessor& processor, std::ostream& out)
{
    for (const auto& name : processor.getFactoryPresetNames())
        out << name << "\n";
}

void listParameters (const QuorvalVorlenProcessor& processor, std::ostream& out)
{
    juce::StringArray bandIds;
    for (int p = 0; p < params::numParamsPerBand; ++p)
        bandIds.add (params::bandParameterId (0, static_cast<params::BandParam> (p)));
    juce::StringArray globalIds;
    for (const auto& global : params::globalRows)
        globalIds.add (global.spec.id);

    out << "Band parameters, shown for band 1 (b1_); bands 2 to 24 (b2_ to b24_) are the same,\n"
           "with default frequencies from 40 Hz upwards in steps of 0.4 octave:\n";
    for (const auto& line : describeParameters (processor.getParameterTree(), bandIds))
        out << "  " << line << "\n";
    out << "Global parameters:\n";
    for (const auto& line : describeParameters (processor.getParameterTree(), globalIds))
        out << "  " << line << "\n";
}

// Rewrites one terminal line with the percentage done.
class ProgressLine
{
public:
    ProgressLine (std::ostream& stream, bool enabled) : err (stream), active (enabled) {}

    void update (double fraction)
    {
        const int percent = static_cast<int> (fraction * 100.0);
        if (! active || percent == shown)
            return;
        shown = percent;
        err << "\rRendering " << percent << "%" << std::flush;
    }

    void finish()
    {
        if (active && shown >= 0)
            err << "\r              \r" << std::flush;
    }

private:
    std::ostream& err;
    bool active;
    int shown = -1;
};

} // namespace

int runRenderCommand (const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                      bool showProgress)
{
    const auto fail = [&err] (const juce::String& message, int code) {
        err << "vorlen-render: " << message << "\n";
        if (code == exitUsageError)
            err << "Try 'vorlen-render --help'.\n";
        return code;
    };

    const auto parsed = parseRenderArguments (arguments);
    if (! parsed.ok())
        return fail (parsed.error, exitUsageError);
    const auto& request = parsed.request;

    if (request.showHelp)
    {
        out << renderUsage();
        return exitOk;
    }

    auto processor = std::make_unique<QuorvalVorlenProcessor>();
    if (request.listPresets || request.listParameters)
    {
        if (request.listPresets)
            listPresets (*processor, out);
        if (request.listParameters)
            listParameters (*processor, out);
        return exitOk;
    }

    const bool renders = request.outputPath.isNotEmpty();
    const auto outputFile = fileFromArgument (request.outputPath);
    const bool useDemo = request.inputPath.isEmpty();
    const auto inputFile = useDemo ? juce::File() : fileFromArgument (request.inputPath);
    if (renders && ! useDemo && isSameFile (inputFile, outputFile))
        return fail ("the output '" + request.outputPath + "' is the input file; it is never overwritten", exitUsageError);

    const auto exportFile = fileFromArgument (request.exportEqPath);
    if (request.exportEqPath.isNotEmpty())
    {
        if (! useDemo && isSameFile (inputFile, exportFile))
            return fail ("the EQ file '" + request.exportEqPath + "' is the input file; it is never overwritten", exitUsageError);
        if (renders && isSameFile (outputFile, exportFile))
            return fail ("the EQ file '" + request.exportEqPath + "' is also the output file", exitUsageError);
    }

    const auto setup = setUpEqualiser (*processor, request);
    if (! setup.ok())
        return fail (setup.error, exitUsageError);

    if (setup.importMessage.isNotEmpty())
        out << "EQ import:     " << setup.importMessage.replace ("\n", "\n               ") << "\n";
    if (request.exportEqPath.isNotEmpty())
    {
        const auto exported = processor->exportEqFile();
        const bool written = eqfiles::writeEqFile (exportFile, exported.text);
        if (! written)
            return fail ("cannot write the EQ file '" + exportFile.getFullPathName() + "'", exitFileError);
        out << "EQ export:     " << request.exportEqPath << ": "
            << eqfiletexts::exportMessage (exported, true, Language::english).replace ("\n", "\n               ") << "\n";
    }
    if (! renders)
    {
        out << "Settings:      " << setup.description << "\n";
        return exitOk;
    }

    AudioClip input;
    if (useDemo)
    {
        input = makeDemoSignal();
    }
    else
    {
        auto read = readAudioFile (inputFile);
        if (! read.ok())
            return fail (read.error, exitFileError);
        input = std::move (read.clip);
    }

    const int inputLength = input.audio.getNumSamples();
    ProgressLine progress (err, showProgress && inputLength > progressAfterSeconds * input.sampleRate);
    auto rendered = renderAligned (*processor, input, { request.blockSize, request.keepTail },
                                   [&progress] (double fraction) { progress.update (fraction); });
    progress.finish();
    if (! rendered.ok())
        return fail ("input '" + inputFile.getFullPathName() + "': " + rendered.error, exitFileError);

    if (const auto error = writeWavFile (outputFile, rendered.output, request.format); error.isNotEmpty())
        return fail (error, exitFileError);

    const auto& mode = processor->getGlobalParameter (params::mode);
    const auto inputLevels = measureLevels (input.audio);
    const auto outputLevels = measureLevels (rendered.output.audio);
    const double rate = input.sampleRate;

    out << "Input:         " << (useDemo ? input.description : request.inputPath + " (" + input.description + ")")
        << ", " << describeShape (input.audio, rate) << ", " << seconds (inputLength, rate) << "\n"
        << "Settings:      " << setup.description << "\n"
        << "Mode:          " << mode.getCurrentValueAsText() << "\n"
        << "Latency:       " << rendered.latencySamples << " samples ("
        << juce::String (rendered.latencySamples * 1000.0 / rate, 2) << " ms), compensated\n"
        << "Input level:   peak " << formatDb (inputLevels.peakDb) << ", RMS " << formatDb (inputLevels.rmsDb) << "\n"
        << "Output level:  peak " << formatDb (outputLevels.peakDb) << ", RMS " << formatDb (outputLevels.rmsDb)
        << "\n"
        << "Output:        " << request.outputPath << " (WAV, " << describeFormat (request.format) << "), "
        << describeShape (rendered.output.audio, rate) << ", " << seconds (inputLength, rate);
    if (rendered.tailSamples > 0)
        out << " + " << seconds (rendered.tailSamples, rate) << " tail";
    out << "\n";
    if (request.format != OutputFormat::float32 && outputLevels.peakDb > 0.0)
        out << "Warning:       the output peaks above 0 dBFS and was clipped in the " << describeFormat (request.format)
            << " file\n";
    return exitOk;
}

} // namespace vorlen::render
