// An LV2 plug-in in a bundle a host does not search by default (a build tree), for the tools,
// the benchmarks and the host tests.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace vorlen
{

// JUCE's LV2 hosting reads the bundles of the places it searches (~/.lv2, then the system's
// folders) when it is made, and of two bundles with the same URI keeps the first; reading more
// places later leaks inside its copy of lilv. So this world is made while HOME names a scratch
// folder whose .lv2 holds only a link to the given bundle: the plug-in found at the bundle's
// URI is the one in that bundle, even when a copy is installed in the user's ~/.lv2. The
// scratch folder lives as long as the world (the host reads the bundle when it loads from it).
class Lv2BundleWorld
{
public:
    explicit Lv2BundleWorld (const juce::File& bundle);
    ~Lv2BundleWorld();

    Lv2BundleWorld (const Lv2BundleWorld&) = delete;
    Lv2BundleWorld& operator= (const Lv2BundleWorld&) = delete;

    juce::LV2PluginFormat& format() { return *lv2; }

    // The URI of the plug-in the bundle's manifest declares (the subject of "a lv2:Plugin" as
    // the framework's LV2 client writes it), or an empty string.
    const juce::String& uri() const { return pluginUri; }

private:
    const juce::File home;
    const juce::String pluginUri;
    std::unique_ptr<juce::LV2PluginFormat> lv2;
};

} // namespace vorlen
