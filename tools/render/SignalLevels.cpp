#include "SignalLevels.h"

#include <cmath>

namespace vorlen::render
{

SignalLevels measureLevels (const juce::AudioBuffer<float>& audio)
{
    double peak = 0.0;
    double sumOfSquares = 0.0;
    for (int c = 0; c < audio.getNumChannels(); ++c)
    {
        const auto* samples = audio.getReadPointer (c);
        for (int i = 0; i < audio.getNumSamples(); ++i)
        {
            const double v = samples[i];
            peak = std::max (peak, std::abs (v));
            sumOfSquares += v * v;
        }
    }

    SignalLevels levels;
    const double count = static_cast<double> (audio.getNumChannels()) * audio.getNumSamples();
    if (peak > 0.0)
        levels.peakDb = 20.0 * std::log10 (peak);
    if (sumOfSquares > 0.0 && count > 0.0)
        levels.rmsDb = 10.0 * std::log10 (sumOfSquares / count);
    return levels;
}

juce::String formatDb (double db)
{
    return std::isfinite (db) ? juce::String (db, 2) + " dBFS" : juce::String ("-inf dBFS");
}

} // namespace vorlen::render
