#include "GlobalStripTexts.h"

#include <cmath>

namespace vorlen::striptexts
{

namespace
{
    juce::String signedOneDecimal (double value)
    {
        return (value > 0.0 ? "+" : "") + juce::String (value, 1);
    }

    constexpr TextPair noLatency { "no latency", "sin latencia" };
    constexpr TextPair samplesOpening { " smp (", " muestras (" };
}

juce::String latencyStatus (int latencySamples, double sampleRate, bool spectral, Language language)
{
    if (latencySamples < 0 || sampleRate <= 0.0)
        return {};
    if (latencySamples == 0)
        return textFor (noLatency, language);

    const double milliseconds = latencySamples * 1000.0 / sampleRate;
    return juce::String (latencySamples) + textFor (samplesOpening, language) + juce::String (milliseconds, 1)
         + " ms" + (spectral ? " + SPEC)" : ")");
}

juce::String autoGainPill (bool autoGainOn, float compensationDb)
{
    return autoGainOn ? "AUTO " + signedOneDecimal (compensationDb) : juce::String ("AUTO GAIN");
}

juce::String scaleValue (double percent)
{
    return juce::String (std::lround (percent)) + " %";
}

// Rounded as the other knobs' texts are: one decimal below 10 ms; up to 100 ms to a tenth,
// without a trailing zero; above, whole milliseconds.
juce::String attackValue (double milliseconds)
{
    if (milliseconds < 10.0)
        return juce::String (milliseconds, 1) + " ms";
    const double tenths = std::round (milliseconds * 10.0) / 10.0;
    if (milliseconds < 100.0 && tenths != std::floor (tenths))
        return juce::String (tenths, 1) + " ms";
    return juce::String (std::lround (milliseconds)) + " ms";
}

juce::String releaseValue (double milliseconds)
{
    return juce::String (std::lround (milliseconds)) + " ms";
}

juce::String outputValue (double decibels)
{
    return signedOneDecimal (decibels) + " dB";
}

juce::String panValue (double pan)
{
    const double magnitude = std::abs (pan);
    if (magnitude < 0.5)
        return "C";
    return (pan < 0.0 ? "L" : "R") + juce::String (std::lround (magnitude));
}

} // namespace vorlen::striptexts
