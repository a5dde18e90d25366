#pragma once

#include "GraphModel.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The graph's two menus, built from the model and the processor, and what their result ids do.
// The handlers return whether they changed anything, so the graph repaints only then.

namespace vorlen::graph
{

// The band menu: shape, slope, placement, dynamics, solo, on/off, gain reset and delete.
juce::PopupMenu buildBandMenu (const GraphModel& model, int slot);
bool handleBandMenuResult (GraphModel& model, int slot, int result);

// The analyzer options menu: the layers, resolution, speed, tilt and ranges, the piano strip,
// the spectral latency reserve and "Delete all bands".
juce::PopupMenu buildBackgroundMenu (const GraphModel& model);
bool handleBackgroundMenuResult (GraphModel& model, int result);

} // namespace vorlen::graph
