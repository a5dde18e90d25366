#include "GlobalStripTexts.h"

#include <cmath>
#include <cstdio>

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

juce::String attackValue (double milliseconds)
{
    if (milliseconds < 10.0)
        return juce::String (milliseconds, 1) + " ms";

    // The general number format: up to six significant digits, no trailing zeros.
    char general[32];
    std::snprintf (general, sizeof (general), "%g", milliseconds);
    return juce::String (general) + " ms";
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
