#pragma once

#include <juce_core/juce_core.h>

namespace vorlen
{

// A frequency as the graph's read-outs and the band strip print it: "12.5 kHz", "1.20 kHz",
// "250 Hz", "42.0 Hz"; decimals always in full.
juce::String frequencyText (double hz);

// The nearest note and its offset in cents, A4 = 440 Hz: "A4", "A4 +39", "F#5 -7".
juce::String noteText (double hz);

// Reads a typed frequency: a number, times 1000 when a "k" follows it ("1.2k", "1.20 kHz").
double frequencyFromText (const juce::String& text);

} // namespace vorlen
