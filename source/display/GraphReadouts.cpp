#include "GraphReadouts.h"

#include "FrequencyText.h"
#include "editor/texts/AccessibleTitles.h"

#include "processor/ParameterTable.h"

#include "dsp/filters/FilterDesign.h"
#include "dsp/filters/FilterResponse.h"

#include <algorithm>
#include <cmath>

namespace vorlen::readouts
{

namespace
{
    constexpr TextPair dynamicText { "Dyn ", "Din " };
    constexpr TextPair offText { "(off)", "(apagada)" };

    // Gains a dB fraction off zero print as "0.0", not "-0.0".
    double toOneDecimal (double value)
    {
        const double rounded = std::round (value * 10.0) / 10.0;
        return rounded == 0.0 ? 0.0 : rounded;
    }

    juce::String oneDecimal (double value) { return juce::String (toOneDecimal (value), 1); }

    juce::String signedOneDecimal (double value)
    {
        return (toOneDecimal (value) > 0.0 ? "+" : "") + oneDecimal (value);
    }

    // The solo darkens in proportion to the attenuation, fully from this depth on.
    constexpr double fullDarknessDb = 24.0;
    constexpr double edgeDb = -3.0;

    bool isUnity (const AnalogCascade& zone)
    {
        return zone.sectionCount == 0 && zone.idealOrder == 0 && std::abs (zone.gain - 1.0) <= 1e-12;
    }
}

juce::String shapeName (int shape, Language language)
{
    const auto& name = params::specOf (params::shape).choices[(size_t) std::clamp (shape, 0, kNumShapes - 1)];
    return textFor ({ name.english, name.spanish }, language);
}

juce::String slopeName (int slope)
{
    return params::specOf (params::slope).choices[(size_t) std::clamp (slope, 0, kNumSlopes - 1)].english;
}

juce::StringArray bandLines (int slot, const BandSettings& band, double gainScale, float dynamicOffsetDb, Language language)
{
    juce::StringArray lines;

    auto title = juce::String (slot + 1) + "  " + shapeName (band.shape, language);
    const auto traits = shapeTraits (band.shape);
    if (traits.hasSlope)
        title << "  " << slopeName (band.slope);
    lines.add (title);

    lines.add (frequencyText (band.frequency) + "   " + noteText (band.frequency));

    const auto qText = "Q " + juce::String (band.q, 2);
    if (traits.hasGain)
        lines.add (signedOneDecimal (double (band.gain) * gainScale) + " dB   " + (traits.hasQ ? qText : juce::String()));
    else
        lines.add (qText);

    if (band.used && band.enabled && band.dynamic && traits.hasGain)
        lines.add (textFor (dynamicText, language) + oneDecimal (dynamicOffsetDb) + " / "
                   + oneDecimal (double (band.dynamicRange) * gainScale) + " dB");

    if (! band.enabled)
        lines.add (textFor (offText, language));

    return lines;
}

juce::String bandValueText (const BandSettings& band, Language language)
{
    juce::StringArray parts { shapeName (band.shape, language) };
    if (shapeTraits (band.shape).hasSlope)
        parts.add (slopeName (band.slope));
    parts.add (frequencyText (band.frequency));
    if (hasDynamicGain (band.shape))
        parts.add (signedOneDecimal (band.gain) + " dB");
    parts.add ("Q " + juce::String (band.q, 2));
    const auto& placement = params::specOf (params::placement).choices[(size_t) std::clamp (band.placement, 0, kNumPlacements - 1)];
    parts.add (textFor ({ placement.english, placement.spanish }, language));
    if (band.dynamic && hasDynamicGain (band.shape))
        parts.add (textFor (titles::bandDynamic, language));
    if (! band.enabled)
        parts.add (textFor (titles::bandOff, language));
    return parts.joinIntoString (", ");
}

juce::String bandTitle (int slot, const BandSettings& band, Language language)
{
    return textFor (titles::band, language) + juce::String (slot + 1) + ": " + bandValueText (band, language);
}

SoloZone soloZone (const BandSettings& band)
{
    SoloZone zone;
    const auto filter = designZoneFilter (band.shape, band.frequency, band.q, false);
    if (isUnity (filter))
        return zone;

    zone.shaded = true;
    for (int i = 0; i < kDisplayPoints; ++i)
    {
        const double hz = displayFrequency (i);
        const double db = 20.0 * std::log10 (std::max (magnitude (filter, hz), 1e-9));
        zone.darkness[(size_t) i] = (float) std::clamp (-db / fullDarknessDb, 0.0, 1.0);

        if (db > edgeDb)
        {
            if (zone.lowEdgeHz == 0.0)
                zone.lowEdgeHz = hz;
            zone.highEdgeHz = hz;
        }
    }
    return zone;
}

juce::String soloLabel (int slot, const SoloZone& zone, double bandFrequencyHz)
{
    const auto edge = [bandFrequencyHz] (double hz) { return frequencyText (hz > 0.0 ? hz : bandFrequencyHz); };
    return "SOLO " + juce::String (slot + 1) + "   " + edge (zone.lowEdgeHz) + " - " + edge (zone.highEdgeHz);
}

} // namespace vorlen::readouts
