#include "LoadedModule.h"

#include <gtest/gtest.h>

namespace vorlen::test
{

juce::String moduleLoadPath()
{
    const juce::File bundle (VORLEN_VST3_BUNDLE);
#ifdef _WIN32
    return bundle.getChildFile ("Contents").getChildFile ("x86_64-win").getChildFile ("QuorvaTech Vorlen EQ.vst3").getFullPathName();
#else
    return bundle.getFullPathName();
#endif
}

std::unique_ptr<juce::AudioPluginInstance> loadModule (double sampleRate, int blockSize)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, moduleLoadPath());
    if (found.isEmpty())
    {
        ADD_FAILURE() << "no plug-in in " << moduleLoadPath();
        return nullptr;
    }

    juce::String error;
    auto instance = format.createInstanceFromDescription (*found[0], sampleRate, blockSize, error);
    if (instance == nullptr)
        ADD_FAILURE() << error;
    return instance;
}

void setParameter (juce::AudioPluginInstance& plugin, int index, float normalised)
{
    auto* parameter = plugin.getParameters()[index];
    ASSERT_NE (parameter, nullptr) << "no parameter " << index;
    parameter->setValue (normalised);
}

std::vector<float> playThrough (juce::AudioPluginInstance& plugin, const std::vector<float>& input, int blockSize)
{
    juce::AudioBuffer<float> buffer (juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels()), blockSize);
    juce::MidiBuffer midi;
    std::vector<float> output;
    const auto block = static_cast<std::size_t> (blockSize);
    for (std::size_t start = 0; start < input.size(); start += block)
    {
        buffer.clear();
        for (std::size_t i = 0; i < block && start + i < input.size(); ++i)
            for (int ch = 0; ch < 2; ++ch)
                buffer.setSample (ch, static_cast<int> (i), input[start + i]);
        plugin.processBlock (buffer, midi);
        output.insert (output.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
    }
    return output;
}

void deliverChanges (juce::AudioPluginInstance& plugin, int blockSize, int silentBlocks)
{
    playThrough (plugin, std::vector<float> (static_cast<std::size_t> (silentBlocks * blockSize), 0.0f), blockSize);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (150);
}

int latencyOnceItIs (juce::AudioPluginInstance& plugin, int expected)
{
    for (int wait = 0; wait < 100 && plugin.getLatencySamples() != expected; ++wait)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    return plugin.getLatencySamples();
}

} // namespace vorlen::test
