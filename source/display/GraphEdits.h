#pragma once

#include "GraphModel.h"

#include "processor/ParameterTable.h"

// The band edits the graph's gestures and menus make: written to the processor as parameter
// changes, and into the model at once so that the next edit starts from this one.

namespace vorlen::graph
{

// How far the graph's gestures take a band: to the ends of the parameter's range.
inline double limited (params::BandParam p, double value)
{
    return params::specOf (p).clamp (value);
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
