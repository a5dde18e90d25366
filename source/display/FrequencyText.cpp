#include "FrequencyText.h"

#include <cmath>

namespace vorlen
{

juce::String frequencyText (double hz)
{
    if (hz >= 10000.0)
        return juce::String (hz / 1000.0, 1) + " kHz";
    if (hz >= 1000.0)
        return juce::String (hz / 1000.0, 2) + " kHz";
    if (hz >= 100.0)
        return juce::String (static_cast<int> (std::round (hz))) + " Hz";
    return juce::String (hz, 1) + " Hz";
}

double frequencyFromText (const juce::String& text)
{
    const auto trimmed = text.trim();
    const double value = trimmed.getDoubleValue();
    return trimmed.containsChar ('k') || trimmed.containsChar ('K') ? value * 1000.0 : value;
}

} // namespace vorlen
