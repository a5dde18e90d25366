#include "ParameterTable.h"

#include <cmath>

namespace vorlen::params
{

// The shared band limits are what saved projects' ranges were made with.
static_assert (rows::minFrequency == 10.0f && rows::maxFrequency == 30000.0f && rows::maxGain == 30.0f
               && rows::minQ == 0.025f && rows::maxQ == 40.0f);

juce::String bandParameterId (int slot, BandParam p)
{
    return "b" + juce::String (slot + 1) + "_" + specOf (p).id;
}

float defaultBandFrequency (int slot)
{
    const auto hz = static_cast<float> (40.0 * std::pow (2.0, slot * 0.4));
    return juce::jlimit (rows::minFrequency, rows::maxFrequency, hz);
}

juce::NormalisableRange<float> normalisableRange (const Spec& s)
{
    // A skew of 1 keeps the travel linear, and the range itself snaps to the step.
    if (! s.logarithmic)
        return { s.start, s.end, s.step, 1.0f };

    // x -> s * (e/s)^x, so a knob turn means the same musical amount anywhere on its travel.
    // Computed in double so that a value saved in real units comes back as the same float.
    return { s.start, s.end,
             [] (float start, float end, float x) {
                 // For Q from 0.025 to 40 the ratio is 1600, so x = 0.5 gives 0.025 * 40 = 1,
                 // which puts the default at mid-travel.
                 const double ds = start, de = end, dx = x;
                 return static_cast<float> (ds * std::pow (de / ds, dx));
             },
             [] (float start, float end, float v) {
                 // The exact inverse of the mapping above: Q 1 gives log 40 / log 1600 = 0.5.
                 const double ds = start, de = end, dv = v;
                 return static_cast<float> (std::log (dv / ds) / std::log (de / ds));
             },
             [] (float start, float end, float v) { return juce::jlimit (start, end, v); } };
}

juce::StringArray choiceNames (const Spec& s, bool spanish)
{
    juce::StringArray names;
    // The Spanish texts hold accented letters, so the bytes must be read as UTF-8.
    for (const auto& c : s.choices)
        names.add (juce::String::fromUTF8 (spanish ? c.spanish : c.english));
    return names;
}

int choiceIndex (float value, int lastChoice) noexcept
{
    // Without a library call to round: the audio thread reads every band's choices per block.
    // In double, v + 0.5 is exact.
    const double v = value;
    // Written as a negated comparison so that NaN lands on 0 too, along with negative values.
    if (! (v >= 0.5))
        return 0;
    // Checked before the cast, because converting a double too large for int is undefined. With
    // lastChoice 4, 2.5 goes on to become 3, while 4.2 stops here as 4.
    if (v >= lastChoice)
        return lastChoice;
    return static_cast<int> (v + 0.5);
}

BandSettings defaultBand() noexcept
{
    BandSettings band;
    for (const auto& row : bandRows)
        writeField (band, row, row.spec.defaultValue);
    return band;
}

} // namespace vorlen::params
