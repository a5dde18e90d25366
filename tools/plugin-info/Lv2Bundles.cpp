#include "Lv2Bundles.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace vorlen
{

std::unique_ptr<juce::LV2PluginFormat> lv2FormatFinding (const juce::File& folder)
{
    const auto emptyHome = juce::File::getSpecialLocation (juce::File::tempDirectory)
                               .getChildFile ("vorlen-lv2-home-" + juce::Uuid().toString());
    emptyHome.createDirectory();
    const char* home = std::getenv ("HOME");
    const auto savedHome = home != nullptr ? std::optional<std::string> (home) : std::nullopt;

    setenv ("HOME", emptyHome.getFullPathName().toRawUTF8(), 1);
    auto format = std::make_unique<juce::LV2PluginFormat>();
    if (savedHome.has_value())
        setenv ("HOME", savedHome->c_str(), 1);
    else
        unsetenv ("HOME");
    emptyHome.deleteRecursively();

    format->searchPathsForPlugins (juce::FileSearchPath (folder.getFullPathName()), false);
    return format;
}

juce::String lv2UriInBundle (const juce::File& bundle)
{
    const auto manifest = bundle.getChildFile ("manifest.ttl").loadFileAsString();
    const int plugin = manifest.indexOf ("a lv2:Plugin");
    if (plugin < 0)
        return {};
    const int open = manifest.substring (0, plugin).lastIndexOfChar ('<');
    const int close = open < 0 ? -1 : manifest.indexOfChar (open, '>');
    return close < 0 ? juce::String() : manifest.substring (open + 1, close);
}

} // namespace vorlen
