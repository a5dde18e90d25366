#pragma once

#include "UiProperties.h"

#include <juce_data_structures/juce_data_structures.h>

namespace vorlen::ui
{

// Readers of "UI" properties that come from a project file and may have been edited by hand:
// an index is rounded and clamped to 0..maxIndex (the default when it is missing or not a finite
// number), so it can always index its table.
int readIndex (const juce::ValueTree& uiState, const Property& property, int maxIndex);
bool readFlag (const juce::ValueTree& uiState, const Property& property);

} // namespace vorlen::ui
