#pragma once

#include "GraphModel.h"

// The band edits the graph's gestures and menus make: written to the processor as parameter
// changes, and into the model at once so that the next edit starts from this one.

namespace vorlen::graph
{

// How far the graph's gestures take a band.
namespace limits
{
    constexpr double minFrequency = 10.0;
    constexpr double maxFrequency = 30000.0;
    constexpr double gain = 30.0; // either side of 0 dB, for the gain and the dynamic range
    constexpr double minQ = 0.025;
    constexpr double maxQ = 40.0;
}

void writeBand (GraphModel& model, int slot, const BandSettings& band);
void toggleEnabled (GraphModel& model, int slot);
void setSolo (GraphModel& model, int slot);

// Deletes the selected bands in one undo step "Delete bands" and empties the selection.
void deleteSelectedBands (GraphModel& model);

// Creates a band in the lowest free slot, in one undo step "New band", and selects it: from a
// pointer position its shape comes from the region (cuts at the edges, bells elsewhere at the
// gain under the pointer); from an analyzer peak it is a flat bell at that frequency. Returns
// the slot, or -1 when every slot is in use.
int createBand (GraphModel& model, juce::Point<float> position, bool fromPeak, double frequencyHz);

} // namespace vorlen::graph
