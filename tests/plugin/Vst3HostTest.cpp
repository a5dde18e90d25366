// Loads the built module through JUCE's VST3 hosting and checks what a DAW sees of it.
#include <juce_audio_processors/juce_audio_processors.h>

#include "LoadedModule.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

class HostedPlugin : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile (found, vorlen::test::moduleLoadPath());
        descriptions = std::make_unique<juce::Array<juce::PluginDescription>>();
        for (auto* d : found)
            descriptions->add (*d);
    }

    static void TearDownTestSuite() { descriptions.reset(); }

    std::unique_ptr<juce::AudioPluginInstance> instantiate (double sampleRate = 48000.0, int blockSize = 512)
    {
        juce::VST3PluginFormat format;
        juce::String error;
        auto instance = format.createInstanceFromDescription (descriptions->getReference (0), sampleRate, blockSize, error);
        EXPECT_NE (instance, nullptr) << error;
        return instance;
    }

    static inline std::unique_ptr<juce::Array<juce::PluginDescription>> descriptions;
};

TEST_F (HostedPlugin, ScanFindsOneEffectWithItsIdentity)
{
    ASSERT_EQ (descriptions->size(), 1);
    const auto& d = descriptions->getReference (0);
    EXPECT_EQ (d.name, "QuorvaTech Vorlen EQ");
    EXPECT_EQ (d.manufacturerName, "QuorvaTech");
    EXPECT_TRUE (d.category.contains ("Fx")) << d.category;
    EXPECT_EQ (d.version, "0.5.0");
    EXPECT_EQ (d.pluginFormatName, "VST3");
    EXPECT_FALSE (d.isInstrument);
}

TEST_F (HostedPlugin, ExposesParametersInOrderPlusHostBypass)
{
    ASSERT_EQ (descriptions->size(), 1);
    auto plugin = instantiate();
    ASSERT_NE (plugin, nullptr);

    const auto& parameters = plugin->getParameters();
    ASSERT_EQ (parameters.size(), 349);
    EXPECT_EQ (parameters[0]->getName (100), "Band 1 Used");
    EXPECT_EQ (parameters[13]->getName (100), "Band 1 Spectral");
    EXPECT_EQ (parameters[14 * 9 + 2]->getName (100), "Band 10 Frequency");
    EXPECT_EQ (parameters[335]->getName (100), "Band 24 Spectral");
    EXPECT_EQ (parameters[336]->getName (100), "Processing Mode");
    EXPECT_EQ (parameters[347]->getName (100), "Bypass");
    EXPECT_EQ (parameters[348]->getName (100), "Bypass");

    for (int band = 1; band <= 24; ++band)
        EXPECT_EQ (parameters[(band - 1) * 14 + 9]->getName (100), "Band " + juce::String (band) + " Dynamic Range");
}

TEST_F (HostedPlugin, DeclaresItsBuses)
{
    ASSERT_EQ (descriptions->size(), 1);
    auto plugin = instantiate();
    ASSERT_NE (plugin, nullptr);

    ASSERT_EQ (plugin->getBusCount (true), 2);
    ASSERT_EQ (plugin->getBusCount (false), 1);
    EXPECT_EQ (plugin->getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (plugin->getBus (true, 1)->getName(), "Sidechain");
    EXPECT_EQ (plugin->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (plugin->getMainBusNumInputChannels(), 2);
    EXPECT_EQ (plugin->getMainBusNumOutputChannels(), 2);
}

TEST_F (HostedPlugin, PassesAudioThroughAtDefaultSettings)
{
    ASSERT_EQ (descriptions->size(), 1);
    auto plugin = instantiate();
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> buffer (juce::jmax (plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels()), 512);
    juce::MidiBuffer midi;
    for (int block = 0; block < 4; ++block)
    {
        buffer.clear();
        for (int i = 0; i < 512; ++i)
        {
            const auto v = std::sin (0.05f * static_cast<float> (block * 512 + i));
            buffer.setSample (0, i, v);
            buffer.setSample (1, i, -v);
        }
        juce::AudioBuffer<float> input;
        input.makeCopyOf (buffer);
        plugin->processBlock (buffer, midi);
        for (int i = 0; i < 512; ++i)
        {
            ASSERT_NEAR (buffer.getSample (0, i), input.getSample (0, i), 1.0e-6f) << block << ":" << i;
            ASSERT_NEAR (buffer.getSample (1, i), input.getSample (1, i), 1.0e-6f) << block << ":" << i;
        }
    }
    plugin->releaseResources();
}

} // namespace
