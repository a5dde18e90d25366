// Finding LV2 plug-ins in bundles a host does not search by default (a build tree), for the
// tools, the benchmarks and the host tests.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace vorlen
{

// LV2 hosting finds plug-ins by URI among the bundles of its search path, and of two bundles
// with the same URI keeps the first it reads. This format reads the default places without
// the user's ~/.lv2 (it is made while HOME names an empty folder), then the bundles in
// `folder`: a plug-in found there is the one in `folder`, even when a copy is installed.
std::unique_ptr<juce::LV2PluginFormat> lv2FormatFinding (const juce::File& folder);

// The URI of the plug-in a bundle's manifest declares (the subject of "a lv2:Plugin" as the
// framework's LV2 client writes it), or an empty string.
juce::String lv2UriInBundle (const juce::File& bundle);

} // namespace vorlen
