// vorlen_peer_bench: the realtime factor of this equaliser (its built VST3 and its built LV2)
// and of the peer equalisers a Linux user would pick instead (LSP Parametric Equalizer x32
// Stereo, x42-eq fil4 Stereo, both LV2), all hosted through JUCE as a DAW hosts them, on the
// same material, block size and comparable settings. Prints a table with this equaliser's cost
// relative to each peer, in the peer's format.
#include "HostedPlugin.h"
#include "PeerSettings.h"
#include "plugin-info/Lv2Bundles.h"
#include "dsp/paths/KernelDesigner.h"
#include "processor/QuorvalVorlenProcessor.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <ctime>
#include <functional>
#include <iostream>
#include <map>
#include <numbers>
#include <optional>
#include <random>
#include <stdexcept>

namespace vorlen::bench
{
namespace
{

constexpr double sampleRate = 48000.0;
constexpr double warmUpSeconds = 2.0;

// The host's block size (--block); 512 unless asked otherwise.
int blockSize = 512;

// Octaves from 31.25 Hz; each a whole number of periods in the measuring window (a multiple
// of every block size the benchmark takes).
constexpr std::array<double, 10> responseFrequencies { 31.25, 62.5, 125, 250, 500, 1000, 2000, 4000, 8000, 16000 };
constexpr int responseWindow = 12288;
// The sine plays this long before the window opens: past the latency and half the kernel of the
// longest Linear Phase kernel at this rate (16896 + 16384 samples), so that the window holds
// none of the noise played before it.
constexpr int responseSettle = 3 * responseWindow;

const juce::String lspUri = "http://lsp-plug.in/plugins/lv2/para_equalizer_x32_stereo";
const juce::String fil4Uri = "http://gareus.org/oss/lv2/fil4#stereo";

struct Options
{
    juce::String vst3Path = VORLEN_VST3_BUNDLE;
    juce::String lv2Path = VORLEN_LV2_BUNDLE;
    double seconds = 60.0;
    int repeats = 5;
    int block = 512;
    juce::StringArray scenarios;    // names of the scenarios to run; all when empty
    bool zeroLatencyOnly = false;
    bool linearPhaseOnly = false;
    bool listParameters = false;
    juce::StringArray lpResolutions;    // this equaliser's "Linear Phase Resolution"s in the FIR rows; all when empty
};

// The "Linear Phase Resolution" choices, in the order of their index.
const juce::StringArray allResolutions { "Low", "Medium", "High", "Very High", "Maximum" };

// One plug-in in one mode with the values that put it into a scenario.
struct Contender
{
    juce::String label;
    juce::String format;    // this equaliser's cost is compared within a format
    juce::String mode;
    bool isVorlen = false;
    std::function<std::unique_ptr<HostedPlugin> (juce::String&)> load;
    std::function<ParameterValues()> values;
    int kernelLength = 0;   // taps of this equaliser's Linear Phase kernel; 0 for other modes and the peers
};

struct Measurement
{
    double cpuSeconds = 0.0;
    double wallSeconds = 0.0;
    double levelChangeDb = 0.0;
    std::vector<double> responseDb;     // at responseFrequencies
    int latency = 0;
    juce::String error;
};

double threadCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double> (t.tv_sec) + static_cast<double> (t.tv_nsec) * 1.0e-9;
}

// An LV2 host knows this equaliser's choices by number (LV2 parameters carry no labels a host
// must read), so there the settings give them by index.
ParameterValues withChoicesByIndex (ParameterValues values)
{
    const vorlen::QuorvalVorlenProcessor reference;
    for (auto& [name, value] : values)
        for (const auto* parameter : reference.getParameters())
            if (parameter->getName (256) == name && ! parameter->isBoolean() && parameter->getAllValueStrings().contains (value))
                value = juce::String (parameter->getAllValueStrings().indexOf (value));
    return values;
}

juce::AudioBuffer<float> makeNoise (double seconds)
{
    juce::AudioBuffer<float> noise (2, static_cast<int> (seconds * sampleRate));
    std::mt19937 random (20240611u);
    std::normal_distribution<float> gaussian (0.0f, 0.1f);     // -20 dBFS RMS, independent per channel
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < noise.getNumSamples(); ++i)
            noise.setSample (c, i, gaussian (random));
    return noise;
}

// Feeds the material through in host-sized blocks; returns the output's sum of squares.
double runThrough (juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& material, int length,
                   juce::AudioBuffer<float>& block)
{
    juce::MidiBuffer midi;
    double energy = 0.0;
    for (int start = 0; start + blockSize <= length; start += blockSize)
    {
        block.clear();
        for (int c = 0; c < 2; ++c)
            block.copyFrom (c, 0, material, c, start, blockSize);
        plugin.processBlock (block, midi);
        midi.clear();
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
            {
                const auto v = static_cast<double> (block.getSample (c, i));
                energy += v * v;
            }
    }
    return energy;
}

// Gain in dB of a sine through the plug-in, after it has settled, by correlation with the
// sine and cosine of its frequency (so the latency does not matter).
double sineGainDb (juce::AudioPluginInstance& plugin, double frequency, juce::AudioBuffer<float>& block)
{
    constexpr double amplitude = 0.1;
    juce::MidiBuffer midi;
    double sine = 0.0, cosine = 0.0;
    for (int start = 0; start < responseSettle + responseWindow; start += blockSize)
    {
        block.clear();
        for (int i = 0; i < blockSize; ++i)
        {
            const auto v = static_cast<float> (amplitude * std::sin (2.0 * std::numbers::pi * frequency * (start + i) / sampleRate));
            block.setSample (0, i, v);
            block.setSample (1, i, v);
        }
        plugin.processBlock (block, midi);
        midi.clear();
        if (start < responseSettle)
            continue;
        for (int i = 0; i < blockSize; ++i)
        {
            const double phase = 2.0 * std::numbers::pi * frequency * (start + i) / sampleRate;
            sine += static_cast<double> (block.getSample (0, i)) * std::sin (phase);
            cosine += static_cast<double> (block.getSample (0, i)) * std::cos (phase);
        }
    }
    const double measured = 2.0 / responseWindow * std::sqrt (sine * sine + cosine * cosine);
    return 20.0 * std::log10 (std::max (measured, 1.0e-9) / amplitude);
}

Measurement measure (const Contender& contender, const juce::AudioBuffer<float>& material, int repeats)
{
    Measurement result;
    juce::String error;
    auto plugin = contender.load (error);
    if (plugin == nullptr)
    {
        result.error = error;
        return result;
    }

    auto& instance = plugin->instance();
    instance.setNonRealtime (false);
    instance.prepareToPlay (sampleRate, blockSize);
    try
    {
        // After prepareToPlay: LV2 hosting re-creates the plug-in there from its saved state.
        for (const auto& [id, value] : contender.values())
            plugin->set (id, value);
    }
    catch (const std::exception& e)
    {
        result.error = e.what();
        return result;
    }

    juce::AudioBuffer<float> block (std::max ({ 2, instance.getTotalNumInputChannels(), instance.getTotalNumOutputChannels() }),
                                    blockSize);
    juce::ScopedNoDenormals noDenormals;
    runThrough (instance, material, static_cast<int> (warmUpSeconds * sampleRate), block);

    // Plug-ins report a new latency through the message thread (VST3) or in the latency port
    // that the host reads after each block (LV2), so it is read after the timed blocks below.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);

    const int timedLength = material.getNumSamples() / blockSize * blockSize;
    double inputEnergy = 0.0;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < timedLength; ++i)
        {
            const auto v = static_cast<double> (material.getSample (c, i));
            inputEnergy += v * v;
        }

    result.cpuSeconds = result.wallSeconds = std::numeric_limits<double>::max();
    for (int r = 0; r < repeats; ++r)
    {
        const auto wallStart = std::chrono::steady_clock::now();
        const double cpuStart = threadCpuSeconds();
        const double energy = runThrough (instance, material, timedLength, block);
        result.cpuSeconds = std::min (result.cpuSeconds, threadCpuSeconds() - cpuStart);
        result.wallSeconds = std::min (result.wallSeconds,
                                       std::chrono::duration<double> (std::chrono::steady_clock::now() - wallStart).count());
        result.levelChangeDb = 10.0 * std::log10 (energy / inputEnergy);
    }
    result.latency = instance.getLatencySamples();
    for (const double frequency : responseFrequencies)
        result.responseDb.push_back (sineGainDb (instance, frequency, block));

    instance.releaseResources();
    return result;
}

std::optional<Options> parseOptions (int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);
        const bool hasValue = i + 1 < argc;
        if (arg == "--list-parameters")
            options.listParameters = true;
        else if (arg == "--vst3" && hasValue)
            options.vst3Path = argv[++i];
        else if (arg == "--lv2" && hasValue)
            options.lv2Path = argv[++i];
        else if (arg == "--seconds" && hasValue)
            options.seconds = juce::jlimit (1.0, 600.0, juce::String (argv[++i]).getDoubleValue());
        else if (arg == "--repeats" && hasValue)
            options.repeats = juce::jlimit (1, 20, juce::String (argv[++i]).getIntValue());
        else if (arg == "--block" && hasValue)
        {
            options.block = juce::String (argv[++i]).getIntValue();
            if (options.block < 1 || options.block > responseWindow || responseWindow % options.block != 0)
                return std::nullopt;
        }
        else if (arg == "--scenario" && hasValue)
            options.scenarios.add (argv[++i]);
        else if (arg == "--lp-resolution" && hasValue && allResolutions.contains (argv[i + 1]))
            options.lpResolutions.add (argv[++i]);
        else if (arg == "--zero-latency-only")
            options.zeroLatencyOnly = true;
        else if (arg == "--linear-phase-only")
            options.linearPhaseOnly = true;
        else
            return std::nullopt;
    }
    return options;
}

juce::String machineNotes()
{
    const auto load = juce::File ("/proc/loadavg").loadFileAsString().upToFirstOccurrenceOf (" ", false, false);
    return "Machine: " + juce::SystemStats::getCpuModel() + ", " + juce::String (juce::SystemStats::getNumCpus())
           + " logical CPUs, " + juce::SystemStats::getOperatingSystemName() + ", load average " + load
           + " at start";
}

juce::String cell (const juce::String& text, int width)
{
    return text.paddedRight (' ', width).substring (0, width) + " ";
}

juce::String rightCell (const juce::String& text, int width)
{
    return text.paddedLeft (' ', width) + " ";
}

} // namespace

int run (int argc, char** argv)
{
    const auto options = parseOptions (argc, argv);
    if (! options.has_value())
    {
        std::cerr << "usage: vorlen_peer_bench [--vst3 BUNDLE] [--lv2 BUNDLE] [--seconds N] [--repeats N] [--block N (divides "
                  << responseWindow << ")]\n                         [--scenario NAME]... [--zero-latency-only | --linear-phase-only]\n"
                  << "                         [--lp-resolution NAME]... [--list-parameters]\n";
        return 2;
    }
    blockSize = options->block;

    juce::LV2PluginFormat lv2;
    juce::VST3PluginFormat vst3;
    const auto loader = [&] (juce::AudioPluginFormat& format, juce::String identifier) {
        return [&format, identifier] (juce::String& error) {
            return HostedPlugin::load (format, identifier, sampleRate, blockSize, error);
        };
    };
    const auto loadVorlen = loader (vst3, juce::File::getCurrentWorkingDirectory().getChildFile (options->vst3Path).getFullPathName());
    // This equaliser's LV2 from the given bundle, even when a copy is installed in ~/.lv2.
    Lv2BundleWorld vorlenLv2 (juce::File::getCurrentWorkingDirectory().getChildFile (options->lv2Path));
    const auto loadVorlenLv2 = loader (vorlenLv2.format(), vorlenLv2.uri());
    const auto loadLsp = loader (lv2, lspUri);
    const auto loadFil4 = loader (lv2, fil4Uri);
    const auto loadFloor = loader (vst3, juce::File (VORLEN_FLOOR_VST3_BUNDLE).getFullPathName());

    if (options->listParameters)
    {
        for (const auto& load : { loadVorlen, loadVorlenLv2, loadLsp, loadFil4, loadFloor })
        {
            juce::String error;
            auto plugin = load (error);
            if (plugin == nullptr)
            {
                std::cout << error << "\n\n";
                continue;
            }
            std::cout << plugin->name() << "\n" << plugin->describeParameters().joinIntoString ("\n") << "\n\n";
        }
        return 0;
    }

    const auto chosen = [&] (std::vector<Scenario> all) {
        std::erase_if (all, [&] (const Scenario& s) { return ! options->scenarios.isEmpty() && ! options->scenarios.contains (s.name); });
        return all;
    };
    const auto scenarios = chosen ({ noBands(), sixBellsTwoCuts(), fil4FullSet(), twentyFourBells() });
    const auto material = makeNoise (options->seconds);

    std::cout << "Side-by-side benchmark: stereo white noise (-20 dBFS RMS), " << sampleRate << " Hz, "
              << options->seconds << " s, host block " << blockSize << ", best of " << options->repeats << " runs\n"
              << machineNotes() << "\n"
              << "RTF = seconds of audio processed per second of CPU time on the processing thread (wall clock beside it);\n"
              << "Kernel = taps of this equaliser's Linear Phase kernel; Latency in samples as the plug-in reports it;\n"
              << "Level = output level against input level; Vorlen/peer = this equaliser's CPU time in the peer's format\n"
              << "divided by the peer's (above 1: this equaliser costs more), on the peer's row, and in Linear Phase on\n"
              << "each of this equaliser's LV2 rows against the peer's FIR row above them.\n\n";

    std::cout << cell ("Scenario", 40) << cell ("Plug-in", 28) << cell ("Mode", 24) << rightCell ("RTF cpu", 9)
              << rightCell ("RTF wall", 9) << rightCell ("Kernel", 7) << rightCell ("Latency", 8) << rightCell ("Level", 9)
              << rightCell ("Vorlen/peer", 11) << "\n";

    const auto printRow = [&] (const juce::String& scenario, const Contender& c, const Measurement& m,
                               std::optional<double> ratio) {
        std::cout << cell (scenario, 40) << cell (c.label, 28) << cell (c.mode, 24);
        if (m.error.isNotEmpty())
        {
            std::cout << "not measured: " << m.error << "\n";
            return;
        }
        const double seconds = options->seconds;
        std::cout << rightCell (juce::String (seconds / m.cpuSeconds, 1), 9) << rightCell (juce::String (seconds / m.wallSeconds, 1), 9)
                  << rightCell (c.kernelLength > 0 ? juce::String (c.kernelLength) : juce::String ("-"), 7)
                  << rightCell (juce::String (m.latency), 8) << rightCell (juce::String (m.levelChangeDb, 2) + " dB", 9);
        if (ratio.has_value())
            std::cout << rightCell (juce::String (*ratio, 2) + "x", 11);
        std::cout << "\n" << std::flush;
    };

    juce::StringArray responses;
    const auto addResponse = [&] (const juce::String& scenario, const Contender& c, const Measurement& m) {
        if (m.error.isNotEmpty())
            return;
        auto line = cell (scenario, 40) + cell (c.label, 28) + cell (c.mode, 24);
        for (const double db : m.responseDb)
            line << rightCell (juce::String (db, 1), 6);
        responses.add (line);
    };

    const auto measureContenders = [&] (const Scenario& scenario, const std::vector<Contender>& contenders) {
        std::map<juce::String, double> vorlenCpu;   // by format
        for (const auto& contender : contenders)
        {
            const auto m = measure (contender, material, options->repeats);
            if (contender.isVorlen && m.error.isEmpty())
                vorlenCpu[contender.format] = m.cpuSeconds;
            const auto comparedWith = vorlenCpu.find (contender.format);
            printRow (scenario.name, contender, m,
                      contender.isVorlen || comparedWith == vorlenCpu.end() ? std::nullopt
                                                                            : std::optional (comparedWith->second / m.cpuSeconds));
            addResponse (scenario.name, contender, m);
        }
    };

    const auto lsp = [&] (const Scenario& scenario, const juce::String& lspMode) {
        return Contender { "LSP Para EQ x32 St. (LV2)", "LV2", lspMode, false, loadLsp,
                           [&scenario, lspMode] { return lspValues (scenario, lspMode); } };
    };

    const auto measureZeroLatency = [&] (const Scenario& scenario) {
        const auto vorlenSettings = [&scenario] { return vorlenValues (scenario, "Zero Latency"); };
        std::vector<Contender> contenders;
        contenders.push_back ({ "Vorlen EQ (VST3)", "VST3", "Zero Latency", true, loadVorlen, vorlenSettings });
        contenders.push_back ({ "Vorlen EQ (LV2)", "LV2", "Zero Latency", true, loadVorlenLv2,
                                [vorlenSettings] { return withChoicesByIndex (vorlenSettings()); } });
        contenders.push_back (lsp (scenario, "IIR"));
        if (scenario.bands.empty())
            contenders.push_back ({ "Do-nothing JUCE 7.0.5 (VST3)", "VST3", "-", false, loadFloor, [] { return ParameterValues {}; } });

        // fil4 cannot do 24 dB/oct cuts or more than four bells; it runs its nearest full set.
        const auto fil4Scenario = fitsFil4 (scenario) ? scenario : fil4FullSet();
        if (scenario.bands.size() <= 8)
            contenders.push_back ({ fitsFil4 (scenario) ? "x42-eq fil4 St. (LV2)" : "x42-eq fil4 St. (LV2)*", "LV2", "IIR",
                                    false, loadFil4, [fil4Scenario] { return fil4Values (fil4Scenario); } });
        measureContenders (scenario, contenders);
    };

    // The peer's FIR mode once, then this equaliser at each resolution, its LV2 rows against it.
    const auto measureLinearPhase = [&] (const Scenario& scenario) {
        const auto peer = lsp (scenario, "FIR");
        const auto peerResult = measure (peer, material, options->repeats);
        printRow (scenario.name, peer, peerResult, std::nullopt);
        addResponse (scenario.name, peer, peerResult);

        for (const auto& resolution : options->lpResolutions.isEmpty() ? allResolutions : options->lpResolutions)
        {
            const auto vorlenSettings = [&scenario, resolution] {
                auto values = vorlenValues (scenario, "Linear Phase");
                values.push_back ({ "Linear Phase Resolution", resolution });
                return values;
            };
            const int taps = KernelDesigner::kernelLength (allResolutions.indexOf (resolution), 1);
            const Contender rows[] {
                { "Vorlen EQ (VST3)", "VST3", "Linear Phase " + resolution, true, loadVorlen, vorlenSettings, taps },
                { "Vorlen EQ (LV2)", "LV2", "Linear Phase " + resolution, true, loadVorlenLv2,
                  [vorlenSettings] { return withChoicesByIndex (vorlenSettings()); }, taps },
            };
            for (const auto& row : rows)
            {
                const auto m = measure (row, material, options->repeats);
                const bool compared = row.format == peer.format && m.error.isEmpty() && peerResult.error.isEmpty();
                printRow (scenario.name, row, m, compared ? std::optional (m.cpuSeconds / peerResult.cpuSeconds) : std::nullopt);
                addResponse (scenario.name, row, m);
            }
        }
    };

    if (! options->linearPhaseOnly)
        for (const auto& scenario : scenarios)
            measureZeroLatency (scenario);
    if (! options->zeroLatencyOnly)
        for (const auto& scenario : chosen ({ sixBellsTwoCuts(), twentyFourBells() }))
            measureLinearPhase (scenario);

    std::cout << "\nResponse of each set-up, dB (sine through the plug-in, left channel):\n"
              << cell ("Scenario", 40) << cell ("Plug-in", 28) << cell ("Mode", 24);
    for (const double frequency : responseFrequencies)
        std::cout << rightCell (frequency >= 1000.0 ? juce::String (frequency / 1000.0) + "k" : juce::String (frequency), 6);
    std::cout << " Hz\n" << responses.joinIntoString ("\n") << "\n";

    std::cout << "\n* fil4 has four bells, two shelves and 12 dB/oct cuts: where a scenario asks for more it runs\n"
                 "  its full set instead (4 bells + 2 shelves + 2 cuts 12 dB/oct), every section switched on.\n";
    return 0;
}

} // namespace vorlen::bench

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    return vorlen::bench::run (argc, argv);
}
