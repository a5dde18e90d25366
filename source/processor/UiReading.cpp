#include "UiReading.h"

#include <cmath>

namespace vorlen::ui
{

int readIndex (const juce::ValueTree& uiState, const Property& property, int maxIndex)
{
    auto value = static_cast<double> (uiState.getProperty (property.name, property.defaultValue));
    if (! std::isfinite (value))
        value = property.defaultValue;
    return static_cast<int> (std::round (juce::jlimit (0.0, static_cast<double> (maxIndex), value)));
}

bool readFlag (const juce::ValueTree& uiState, const Property& property)
{
    return static_cast<bool> (uiState.getProperty (property.name, property.defaultValue > 0.5));
}

} // namespace vorlen::ui
