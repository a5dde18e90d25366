// vorlen-plugin-info: loads a VST3 bundle the way a DAW does and prints what the host sees.
#include <juce_audio_processors/juce_audio_processors.h>

#include <iostream>

namespace
{

juce::String describeBus (const juce::AudioProcessor::Bus& bus)
{
    if (bus.isEnabled())
        return "\"" + bus.getName() + "\" " + bus.getCurrentLayout().getDescription();
    return "\"" + bus.getName() + "\" " + bus.getDefaultLayout().getDescription() + ", disabled by default";
}

int printPluginInfo (const juce::String& path)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, path);
    if (found.isEmpty())
    {
        std::cerr << "vorlen-plugin-info: no VST3 plug-in found in " << path << "\n";
        return 1;
    }

    for (const auto* description : found)
    {
        juce::String error;
        auto plugin = format.createInstanceFromDescription (*description, 48000.0, 512, error);
        if (plugin == nullptr)
        {
            std::cerr << "vorlen-plugin-info: could not load " << description->name << ": " << error << "\n";
            return 1;
        }

        std::cout << "Name:       " << description->name << "\n"
                  << "Vendor:     " << description->manufacturerName << "\n"
                  << "Category:   " << description->category << "\n"
                  << "Version:    " << description->version << "\n"
                  << "Format:     " << description->pluginFormatName << "\n";
        for (int i = 0; i < plugin->getBusCount (true); ++i)
            std::cout << "Input bus:  " << describeBus (*plugin->getBus (true, i)) << "\n";
        for (int i = 0; i < plugin->getBusCount (false); ++i)
            std::cout << "Output bus: " << describeBus (*plugin->getBus (false, i)) << "\n";
        std::cout << "Parameters: " << plugin->getParameters().size() << "\n"
                  << "Latency:    " << plugin->getLatencySamples() << " samples\n";
    }
    return 0;
}

} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: vorlen-plugin-info <path to .vst3 bundle>\n";
        return 2;
    }
    juce::ScopedJuceInitialiser_GUI juce;
    return printPluginInfo (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]).getFullPathName());
}
