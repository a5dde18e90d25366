#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace vorlen::bench
{

// One plug-in loaded through JUCE's hosting, as a DAW loads it, with its parameters reachable
// by the ID its format gives them (LV2 port symbols) or by their display names.
class HostedPlugin
{
public:
    // Loads the first plug-in the format finds at the identifier (a VST3 bundle path, an LV2
    // URI). Returns null and fills error when there is none or it fails to start.
    static std::unique_ptr<HostedPlugin> load (juce::AudioPluginFormat& format, const juce::String& identifier,
                                               double sampleRate, int blockSize, juce::String& error);

    juce::AudioPluginInstance& instance() { return *plugin; }
    juce::String name() const { return description.name; }

    // Sets a parameter, found by ID or else by name, to a value written as the plug-in shows
    // it: a number in the parameter's own units, or the label of one of its choices. Throws
    // std::runtime_error when the parameter is missing or the plug-in rejects the value, so a
    // benchmark never silently runs with settings other than the ones it names.
    void set (const juce::String& idOrName, const juce::String& value);

    // One line per parameter: index, ID, name, current value, and choices when it has them.
    juce::StringArray describeParameters() const;

private:
    HostedPlugin (std::unique_ptr<juce::AudioPluginInstance> instance, juce::PluginDescription desc)
        : plugin (std::move (instance)), description (std::move (desc))
    {
    }

    juce::AudioProcessorParameter* find (const juce::String& idOrName) const;

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    juce::PluginDescription description;
};

} // namespace vorlen::bench
