#include "Lv2Bundles.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace vorlen
{

namespace
{

juce::String uriInManifest (const juce::File& bundle)
{
    const auto manifest = bundle.getChildFile ("manifest.ttl").loadFileAsString();
    const int plugin = manifest.indexOf ("a lv2:Plugin");
    if (plugin < 0)
        return {};
    const int open = manifest.substring (0, plugin).lastIndexOfChar ('<');
    const int close = open < 0 ? -1 : manifest.indexOfChar (open, '>');
    return close < 0 ? juce::String() : manifest.substring (open + 1, close);
}

} // namespace

Lv2BundleWorld::Lv2BundleWorld (const juce::File& bundle)
    : home (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("vorlen-lv2-" + juce::Uuid().toString())),
      pluginUri (uriInManifest (bundle))
{
    const auto lv2Folder = home.getChildFile (".lv2");
    lv2Folder.createDirectory();
    bundle.createSymbolicLink (lv2Folder.getChildFile (bundle.getFileName()), false);

    const char* userHome = std::getenv ("HOME");
    const auto savedHome = userHome != nullptr ? std::optional<std::string> (userHome) : std::nullopt;
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    lv2 = std::make_unique<juce::LV2PluginFormat>();
    if (savedHome.has_value())
        setenv ("HOME", savedHome->c_str(), 1);
    else
        unsetenv ("HOME");
}

Lv2BundleWorld::~Lv2BundleWorld()
{
    lv2.reset();
    home.deleteRecursively (false);
}

} // namespace vorlen
