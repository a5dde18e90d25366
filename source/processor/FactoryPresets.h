#pragma once

#include "dsp/EqSettings.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace vorlen
{

// One band of a factory preset. Auto threshold and external sidechain are not part of it:
// loading switches them off.
struct FactoryBand
{
    int shape = shapeBell;
    float frequency = 1000.0f;
    float gain = 0.0f;
    float q = 1.0f;
    int slope = slope12;
    int placement = placeStereo;
    bool dynamic = false;
    float dynamicRange = -6.0f;
    float threshold = -30.0f;
    bool spectral = false;

    // The slot's full record once loaded: used, enabled, no auto threshold, no sidechain.
    BandSettings toBandSettings() const noexcept;
};

struct FactoryPreset
{
    juce::String name;
    int mode = modeZeroLatency;
    std::vector<FactoryBand> bands; // in slot order, from slot 0
};

// The built-in presets in menu order: built on first use (thread-safe), shared by every
// instance in the process and never changed.
const std::vector<FactoryPreset>& factoryPresets();

} // namespace vorlen
