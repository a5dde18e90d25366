// The built LV2 bundle loaded through JUCE's LV2 hosting, as an LV2 host loads it: what it
// declares, audio through it at several block sizes with the sidechain connected and not, a
// band's response, the host bypass and the latency its latency port reports.
#include "processor/ParameterLayout.h"
#include "processor/QuorvalVorlenProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include "LoadedLv2.h"
#include "LoadedModule.h"
#include "ModuleLatencies.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <vector>

namespace vorlen::test::lv2_host
{

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;

// The plug-in with its sidechain bus enabled (ports connected) or left disabled (the host
// connects nothing to them), prepared for blocks of up to kBlock samples.
std::unique_ptr<juce::AudioPluginInstance> preparedLv2 (bool sidechain)
{
    auto plugin = loadLv2 (kRate, kBlock);
    if (plugin == nullptr)
        return nullptr;
    auto layout = plugin->getBusesLayout();
    layout.inputBuses.getReference (1) = sidechain ? juce::AudioChannelSet::stereo() : juce::AudioChannelSet::disabled();
    EXPECT_TRUE (plugin->setBusesLayout (layout));
    plugin->prepareToPlay (kRate, kBlock);
    return plugin;
}

// Level in dB of the 1 kHz component of a signal (a single DFT bin over whole periods).
double toneDb (const std::vector<float>& x)
{
    std::complex<double> sum;
    for (std::size_t k = 0; k < x.size(); ++k)
        sum += static_cast<double> (x[k]) * std::polar (1.0, -2.0 * juce::MathConstants<double>::pi * 1000.0 * double (k) / kRate);
    return 20.0 * std::log10 (std::abs (sum) * 2.0 / double (x.size()));
}

// A 1 kHz tone of at least `seconds`, in whole blocks.
std::vector<float> tone (double seconds, float amplitude)
{
    std::vector<float> x (static_cast<std::size_t> (std::ceil (seconds * kRate / kBlock) * kBlock));
    for (std::size_t k = 0; k < x.size(); ++k)
        x[k] = amplitude * static_cast<float> (std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * double (k) / kRate));
    return x;
}

std::vector<float> lastSecond (const std::vector<float>& x)
{
    return { x.end() - static_cast<std::ptrdiff_t> (kRate), x.end() };
}

TEST (Lv2Host, ScanFindsOneEffectByItsUri)
{
    const auto d = lv2Description();
    EXPECT_EQ (d.fileOrIdentifier, VORLEN_LV2_URI);
    EXPECT_EQ (d.name, "QuorvaTech Vorlen EQ");
    EXPECT_EQ (d.manufacturerName, "QuorvaTech");
    EXPECT_EQ (d.pluginFormatName, "LV2");
    EXPECT_FALSE (d.isInstrument);
    EXPECT_EQ (d.numInputChannels, 4);
    EXPECT_EQ (d.numOutputChannels, 2);
}

// Every parameter of the VST3, by its ID, with its name, range, default and choices; the host's
// bypass (the plug-in's "enabled" port) on top. JUCE's hosting lists LV2 parameters sorted by
// URI, so only the bundle's own description can keep the VST3's order: its list of writable
// parameters does.
TEST (Lv2Host, ExposesEveryParameterWithItsNameRangeDefaultAndChoices)
{
    auto plugin = loadLv2 (kRate, kBlock);
    ASSERT_NE (plugin, nullptr);
    vorlen::QuorvalVorlenProcessor reference;
    const auto& expected = reference.getParameters();
    ASSERT_EQ (expected.size(), vorlen::params::numParams);

    ASSERT_EQ (plugin->getParameters().size(), vorlen::params::numParams + 1);
    ASSERT_NE (plugin->getBypassParameter(), nullptr);
    EXPECT_EQ (plugin->getBypassParameter()->getName (100), "Bypass");
    EXPECT_TRUE (lv2ParameterId (*plugin->getBypassParameter()).isEmpty());

    const auto near = [] (float a, float b) { return std::abs (a - b) <= 1.0e-5f * std::max (1.0f, std::abs (b)); };
    for (auto* parameter : expected)
    {
        const auto& ours = dynamic_cast<const juce::RangedAudioParameter&> (*parameter);
        const auto id = ours.getParameterID();
        const auto* hosted = lv2Parameter (*plugin, id);
        ASSERT_NE (hosted, nullptr) << id;
        EXPECT_EQ (hosted->getName (100), ours.getName (100)) << id;
        EXPECT_EQ (hosted->isBoolean(), ours.isBoolean()) << id;

        // Switches and choices are whole numbers to an LV2 host; the choices' labels are in the
        // bundle's description (checked below for one).
        const auto choices = ours.getAllValueStrings();
        const auto shown = [&] (float normalised) { return hosted->getText (normalised, 100); };
        if (ours.isBoolean())
        {
            EXPECT_EQ (shown (0.0f), "Off") << id;
            EXPECT_EQ (shown (1.0f), "On") << id;
            EXPECT_EQ (shown (hosted->getDefaultValue()), ours.getDefaultValue() > 0.5f ? "On" : "Off") << id;
        }
        else if (! choices.isEmpty())
        {
            EXPECT_TRUE (hosted->isDiscrete()) << id;
            EXPECT_EQ (hosted->getNumSteps(), choices.size()) << id;
            EXPECT_EQ (shown (0.0f), "0") << id;
            EXPECT_EQ (shown (hosted->getDefaultValue()), juce::String (juce::roundToInt (ours.convertFrom0to1 (ours.getDefaultValue())))) << id;
        }
        else
        {
            EXPECT_PRED2 (near, shown (0.0f).getFloatValue(), ours.getNormalisableRange().start) << id;
            EXPECT_PRED2 (near, shown (1.0f).getFloatValue(), ours.getNormalisableRange().end) << id;
            EXPECT_PRED2 (near, shown (hosted->getDefaultValue()).getFloatValue(), ours.convertFrom0to1 (ours.getDefaultValue())) << id;
        }
    }

    const auto dsp = juce::File (VORLEN_LV2_BUNDLE).getChildFile ("dsp.ttl").loadFileAsString();
    const auto writable = dsp.fromFirstOccurrenceOf ("patch:writable", false, false).upToFirstOccurrenceOf (";", false, false);
    juce::StringArray listed;
    listed.addTokens (writable.removeCharacters (",\t\r\n"), " ", "");
    listed.removeEmptyStrings();
    ASSERT_EQ (listed.size(), vorlen::params::numParams);
    for (int i = 0; i < listed.size(); ++i)
        EXPECT_EQ (listed[i], "plug:" + dynamic_cast<const juce::RangedAudioParameter&> (*expected[i]).getParameterID()) << i;

    const auto mode = dsp.fromFirstOccurrenceOf ("plug:mode\n", false, false).upToFirstOccurrenceOf (" .\n", false, false);
    for (const auto& [label, value] : { std::pair { "Zero Latency", 0 }, { "Natural Phase", 1 }, { "Linear Phase", 2 } })
        EXPECT_TRUE (mode.contains ("rdfs:label \"" + juce::String (label) + "\" ;\n\t\trdf:value " + juce::String (value) + " ;")) << mode;
}

TEST (Lv2Host, DeclaresItsBusesWithTheSidechainOptional)
{
    auto plugin = loadLv2 (kRate, kBlock);
    ASSERT_NE (plugin, nullptr);
    ASSERT_EQ (plugin->getBusCount (true), 2);
    ASSERT_EQ (plugin->getBusCount (false), 1);
    EXPECT_EQ (plugin->getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (plugin->getBus (true, 1)->getName(), "Sidechain");
    EXPECT_EQ (plugin->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (plugin->getMainBusNumInputChannels(), 2);
    EXPECT_EQ (plugin->getMainBusNumOutputChannels(), 2);
    EXPECT_EQ (plugin->getChannelCountOfBus (true, 1), 0) << "disabled until the host connects it";
}

// Unchanged at default settings, in blocks of any size up to the prepared one, whether the host
// connects the sidechain or leaves its ports unconnected; and a boosting band boosts.
TEST (Lv2Host, PassesAudioAtEveryBlockSizeWithTheSidechainConnectedOrNot)
{
    const auto input = tone (0.25, 0.5f);
    for (const bool sidechain : { false, true })
    {
        for (const int block : { kBlock, 100, 1 })
        {
            auto plugin = preparedLv2 (sidechain);
            ASSERT_NE (plugin, nullptr);
            const auto output = playThrough (*plugin, input, block);
            for (std::size_t k = 0; k < input.size(); ++k)
                ASSERT_NEAR (output[k], input[k], 1.0e-6f) << "sidechain " << sidechain << ", block " << block << ", sample " << k;
        }

        auto plugin = preparedLv2 (sidechain);
        ASSERT_NE (plugin, nullptr);
        setLv2Parameter (*plugin, "b1_used", "On");
        setLv2Parameter (*plugin, "b1_freq", "1000");
        setLv2Parameter (*plugin, "b1_gain", "6");
        EXPECT_NEAR (toneDb (lastSecond (playThrough (*plugin, tone (1.5, 0.01f), kBlock))), 20.0 * std::log10 (0.01) + 6.0, 0.05)
            << "sidechain " << sidechain;
    }
}

// A dynamic bell at 1 kHz (range -6 dB, threshold -30 dB) set to the external sidechain, a quiet
// tone on the main input and a loud one on the sidechain ports when they are connected: the bell
// ducks the tone with the sidechain connected, and listens to the quiet input without it.
TEST (Lv2Host, ADynamicBellHearsTheSidechainOnlyWhenItIsConnected)
{
    for (const bool sidechain : { true, false })
    {
        auto plugin = preparedLv2 (sidechain);
        ASSERT_NE (plugin, nullptr);
        setLv2Parameter (*plugin, "b1_used", "On");
        setLv2Parameter (*plugin, "b1_freq", "1000");
        setLv2Parameter (*plugin, "b1_dyn", "On");
        setLv2Parameter (*plugin, "b1_sc", "On");

        juce::AudioBuffer<float> buffer (plugin->getTotalNumInputChannels(), kBlock);
        juce::MidiBuffer midi;
        const auto quiet = tone (2.0, 0.01f), loud = tone (2.0, 0.5f);
        std::vector<float> output;
        for (std::size_t start = 0; start < quiet.size(); start += kBlock)
        {
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                buffer.copyFrom (ch, 0, (ch < 2 ? quiet : loud).data() + start, kBlock);
            plugin->processBlock (buffer, midi);
            output.insert (output.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + kBlock);
        }
        EXPECT_NEAR (toneDb (lastSecond (output)), 20.0 * std::log10 (0.01) - (sidechain ? 6.0 : 0.0), 0.1) << sidechain;
    }
}

// The host's bypass is the plug-in's "enabled" port: the input comes through untouched.
TEST (Lv2Host, HostBypassPassesTheInputThrough)
{
    auto plugin = preparedLv2 (false);
    ASSERT_NE (plugin, nullptr);
    setLv2Parameter (*plugin, "b1_used", "On");
    setLv2Parameter (*plugin, "b1_gain", "12");
    plugin->getBypassParameter()->setValue (1.0f);

    const auto input = tone (0.1, 0.5f);
    const auto output = playThrough (*plugin, input, kBlock);
    for (std::size_t k = 0; k < input.size(); ++k)
        ASSERT_EQ (output[k], input[k]) << k;
}

// What the latency port tells the host, in every mode and Linear Phase resolution, at 48 kHz.
TEST (Lv2Host, ReportsTheLatencyOfEveryModeAndResolution)
{
    struct Case
    {
        const char* mode;
        const char* resolution;
        int latency;
    };
    auto plugin = preparedLv2 (false);
    ASSERT_NE (plugin, nullptr);
    const auto& lp = linearPhaseLatencies48k;
    for (const Case& c : { Case { "Natural Phase", "High", naturalPhaseLatency48k },
                           Case { "Linear Phase", "Low", lp[0] },
                           Case { "Linear Phase", "Medium", lp[1] },
                           Case { "Linear Phase", "High", lp[2] },
                           Case { "Linear Phase", "Very High", lp[3] },
                           Case { "Linear Phase", "Maximum", lp[4] },
                           Case { "Zero Latency", "Maximum", 0 } })
    {
        setLv2Parameter (*plugin, "mode", c.mode);
        setLv2Parameter (*plugin, "lpRes", c.resolution);
        EXPECT_EQ (lv2LatencyOnceItIs (*plugin, c.latency, kBlock), c.latency) << c.mode << ", " << c.resolution;
    }
}

} // namespace vorlen::test::lv2_host
