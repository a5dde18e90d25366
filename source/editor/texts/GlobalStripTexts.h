#pragma once

#include "EditorTexts.h"

#include <juce_core/juce_core.h>

namespace vorlen::striptexts
{

// The texts the global controls strip computes from values.

// The one-line latency read-out: "no latency" at 0 samples, otherwise for example
// "2048 smp (42.7 ms)" or "2048 muestras (42.7 ms + SPEC)" while spectral processing is needed.
// A latency below 0 means none has been computed yet and reads as nothing.
juce::String latencyStatus (int latencySamples, double sampleRate, bool spectral, Language language);

// The AUTO GAIN pill: "AUTO +2.4", "AUTO -1.0", "AUTO 0.0" while auto gain is on, else "AUTO GAIN".
juce::String autoGainPill (bool autoGainOn, float compensationDb);

// The knobs' value texts.
juce::String scaleValue (double percent);        // "100 %"
juce::String attackValue (double milliseconds);  // "5.0 ms", "120 ms", "33.3333 ms"
juce::String releaseValue (double milliseconds); // "120 ms"
juce::String outputValue (double decibels);      // "+1.5 dB", "-3.0 dB", "0.0 dB"
juce::String panValue (double pan);              // "C", "L25", "R100"

} // namespace vorlen::striptexts
