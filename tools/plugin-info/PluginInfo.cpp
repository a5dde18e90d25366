// vorlen-plugin-info: loads a VST3 bundle, an LV2 bundle or an LV2 plug-in URI the way a DAW
// does and prints what the host sees.
#include "Lv2Bundles.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <iostream>
#include <memory>

namespace
{

juce::String describeBus (const juce::AudioProcessor::Bus& bus)
{
    if (bus.isEnabled())
        return "\"" + bus.getName() + "\" " + bus.getCurrentLayout().getDescription();
    return "\"" + bus.getName() + "\" " + bus.getDefaultLayout().getDescription() + ", disabled by default";
}

int printPluginInfo (const juce::String& argument)
{
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (argument);
    const bool lv2Bundle = file.isDirectory() && file.getChildFile ("manifest.ttl").existsAsFile();
    const bool lv2Uri = ! file.exists() && argument.containsChar (':');

    // A bundle given by path is the one looked at, even when a copy is installed.
    std::unique_ptr<vorlen::Lv2BundleWorld> bundleWorld;
    std::unique_ptr<juce::AudioPluginFormat> ownFormat;
    juce::AudioPluginFormat* format = nullptr;
    juce::String identifier = lv2Uri ? argument : file.getFullPathName();
    if (lv2Bundle)
    {
        bundleWorld = std::make_unique<vorlen::Lv2BundleWorld> (file);
        format = &bundleWorld->format();
        identifier = bundleWorld->uri();
    }
    else
    {
        if (lv2Uri)
            ownFormat = std::make_unique<juce::LV2PluginFormat>();
        else
            ownFormat = std::make_unique<juce::VST3PluginFormat>();
        format = ownFormat.get();
    }

    juce::OwnedArray<juce::PluginDescription> found;
    if (identifier.isNotEmpty())
        format->findAllTypesForFile (found, identifier);
    if (found.isEmpty())
    {
        std::cerr << "vorlen-plugin-info: no " << format->getName() << " plug-in found at " << argument << "\n";
        return 1;
    }

    for (const auto* description : found)
    {
        juce::String error;
        auto plugin = format->createInstanceFromDescription (*description, 48000.0, 512, error);
        if (plugin == nullptr)
        {
            std::cerr << "vorlen-plugin-info: could not load " << description->name << ": " << error << "\n";
            return 1;
        }

        std::cout << "Name:       " << description->name << "\n"
                  << "Vendor:     " << description->manufacturerName << "\n"
                  << "Category:   " << description->category << "\n";
        // JUCE's LV2 hosting reads no version.
        if (description->version.isNotEmpty())
            std::cout << "Version:    " << description->version << "\n";
        std::cout << "Format:     " << description->pluginFormatName << "\n";
        if (lv2Bundle || lv2Uri)
            std::cout << "URI:        " << description->fileOrIdentifier << "\n";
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
        std::cerr << "usage: vorlen-plugin-info <path to a .vst3 or .lv2 bundle, or an LV2 plug-in URI>\n";
        return 2;
    }
    juce::ScopedJuceInitialiser_GUI juce;
    return printPluginInfo (argv[1]);
}
