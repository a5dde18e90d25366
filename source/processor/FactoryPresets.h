#pragma once

#include "dsp/EqSettings.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace vorlen
{

struct FactoryPreset
{
    juce::String name;
    int mode = modeZeroLatency;
    std::vector<BandSettings> bands; // in slot order, from slot 0; no auto threshold, no sidechain
};

// The built-in presets in menu order: built on first use (thread-safe), shared by every
// instance in the process and never changed.
const std::vector<FactoryPreset>& factoryPresets();

} // namespace vorlen
