#include "LoadedLv2.h"

#include "LoadedModule.h"
#include "plugin-info/Lv2Bundles.h"
#include "processor/QuorvalVorlenProcessor.h"

#include <gtest/gtest.h>

#include <map>

namespace vorlen::test
{

namespace
{

// One host world for the whole test binary, which finds the plug-in in the build tree.
juce::LV2PluginFormat& format()
{
    static vorlen::Lv2BundleWorld world { juce::File (VORLEN_LV2_BUNDLE) };
    return world.format();
}

const juce::String parameterPrefix = juce::String ("des:") + VORLEN_LV2_URI + ":";

// The labels of our switches and choices, by parameter ID: an LV2 host knows them by number.
const std::map<juce::String, juce::StringArray>& labelsById()
{
    static const auto labels = [] {
        std::map<juce::String, juce::StringArray> result;
        const vorlen::QuorvalVorlenProcessor reference;
        for (auto* parameter : reference.getParameters())
            if (const auto* ranged = dynamic_cast<const juce::RangedAudioParameter*> (parameter))
                if (! ranged->getAllValueStrings().isEmpty())
                    result[ranged->getParameterID()] = ranged->getAllValueStrings();
        return result;
    }();
    return labels;
}

} // namespace

juce::PluginDescription lv2Description()
{
    juce::OwnedArray<juce::PluginDescription> found;
    format().findAllTypesForFile (found, VORLEN_LV2_URI);
    return found.isEmpty() ? juce::PluginDescription() : *found[0];
}

std::unique_ptr<juce::AudioPluginInstance> loadLv2 (double sampleRate, int blockSize)
{
    const auto description = lv2Description();
    if (description.fileOrIdentifier.isEmpty())
    {
        ADD_FAILURE() << "no LV2 plug-in " << VORLEN_LV2_URI << " in " << VORLEN_LV2_BUNDLE;
        return nullptr;
    }

    juce::String error;
    auto instance = format().createInstanceFromDescription (description, sampleRate, blockSize, error);
    if (instance == nullptr)
        ADD_FAILURE() << error;
    return instance;
}

juce::String lv2ParameterId (const juce::AudioProcessorParameter& hosted)
{
    const auto* withId = dynamic_cast<const juce::HostedAudioProcessorParameter*> (&hosted);
    if (withId == nullptr || ! withId->getParameterID().startsWith (parameterPrefix))
        return {};
    return withId->getParameterID().substring (parameterPrefix.length());
}

juce::AudioProcessorParameter* lv2Parameter (juce::AudioPluginInstance& plugin, const juce::String& id)
{
    for (auto* parameter : plugin.getParameters())
        if (lv2ParameterId (*parameter) == id)
            return parameter;
    ADD_FAILURE() << "no LV2 parameter " << id;
    return nullptr;
}

void setLv2Parameter (juce::AudioPluginInstance& plugin, const juce::String& id, const juce::String& value)
{
    auto* parameter = lv2Parameter (plugin, id);
    if (parameter == nullptr)
        return;
    const auto labels = labelsById().find (id);
    const bool isLabel = labels != labelsById().end() && labels->second.contains (value);
    parameter->setValue (parameter->getValueForText (isLabel ? juce::String (labels->second.indexOf (value)) : value));
}

int lv2LatencyOnceItIs (juce::AudioPluginInstance& plugin, int expected, int blockSize)
{
    for (int wait = 0; wait < 35 && plugin.getLatencySamples() != expected; ++wait)
        deliverChanges (plugin, blockSize);
    return plugin.getLatencySamples();
}

} // namespace vorlen::test
