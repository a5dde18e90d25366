/*
 * Holds the tables that define the band and global parameters, and the conversions built on them.
 * Small constexpr builders fill a Spec for each kind of parameter, and specOf then finds it by
 * enum value, so table order and enum order must agree. On top of the specs sit the id and default
 * rules, the knob mapping, and the two-way conversion between a BandSettings field and a plain
 * float parameter value. The conversions back to settings take no locks and allocate nothing, as
 * the audio thread runs them for each block.
 */
#include "ParameterTable.h"

#include <cmath>

namespace vorlen::params
{

namespace
{
    // A choice's position is its parameter value, so the order here must stay in step with the
    // shape constants that BandSettings stores. The same holds for the choice lists below.
    constexpr std::array<ChoiceName, kNumShapes> shapeChoices { {
        { "Bell", "Campana" },
        { "Low Shelf", "Shelf grave" },
        { "Low Cut", "Corte grave" },
        { "High Shelf", "Shelf agudo" },
        { "High Cut", "Corte agudo" },
        { "Notch", "Notch" },
        { "Band Pass", "Pasabanda" },
        { "Tilt Shelf", "Tilt shelf" },
        { "Flat Tilt", "Tilt plano" },
    } };

    constexpr std::array<ChoiceName, kNumSlopes> slopeChoices { {
        { "6 dB/oct", "6 dB/oct" },
        { "12 dB/oct", "12 dB/oct" },
        { "18 dB/oct", "18 dB/oct" },
        { "24 dB/oct", "24 dB/oct" },
        { "30 dB/oct", "30 dB/oct" },
        { "36 dB/oct", "36 dB/oct" },
        { "48 dB/oct", "48 dB/oct" },
        { "72 dB/oct", "72 dB/oct" },
        { "96 dB/oct", "96 dB/oct" },
        { "Brickwall", "Brickwall" },
    } };

    constexpr std::array<ChoiceName, kNumPlacements> placementChoices { {
        { "Stereo", "Estéreo" },
        { "Left", "Izquierda" },
        { "Right", "Derecha" },
        { "Mid", "Centro (Mid)" },
        { "Side", "Lados (Side)" },
    } };

    // The global strip shows these in English in both languages.
    constexpr std::array<ChoiceName, 3> modeChoices { {
        { "Zero Latency", "Zero Latency" },
        { "Natural Phase", "Natural Phase" },
        { "Linear Phase", "Linear Phase" },
    } };

    constexpr std::array<ChoiceName, 5> resolutionChoices { {
        { "Low", "Low" },
        { "Medium", "Medium" },
        { "High", "High" },
        { "Very High", "Very High" },
        { "Maximum", "Maximum" },
    } };

    constexpr std::array<ChoiceName, 3> characterChoices { {
        { "Clean", "Clean" },
        { "Subtle", "Subtle" },
        { "Warm", "Warm" },
    } };

    // Narrowed to float once for the table. The assertion below pins the results, because a
    // changed limit would move what a stored normalised value means.
    constexpr float minFrequency = static_cast<float> (kMinFrequencyHz);
    constexpr float maxFrequency = static_cast<float> (kMaxFrequencyHz);
    constexpr float maxGain = static_cast<float> (kMaxGainDb);
    constexpr float minQ = static_cast<float> (kMinBandQ);
    constexpr float maxQ = static_cast<float> (kMaxBandQ);
    static_assert (minFrequency == 10.0f && maxFrequency == 30000.0f && maxGain == 30.0f && minQ == 0.025f
                   && maxQ == 40.0f);

    constexpr Spec toggle (const char* id, const char* name, bool defaultValue)
    {
        return { .id = id, .name = name, .kind = Kind::toggle, .defaultValue = defaultValue ? 1.0f : 0.0f };
    }

    // A list of n choices gives the range 0 to n - 1 in steps of 1, e.g. the three modes run from
    // 0 to 2. The Spec keeps only a view of the array, so the array must have static storage, as
    // those above do.
    template <std::size_t n>
    constexpr Spec choice (const char* id, const char* name, const std::array<ChoiceName, n>& choices, int defaultIndex)
    {
        return { .id = id, .name = name, .kind = Kind::choice, .end = static_cast<float> (n - 1), .step = 1.0f,
                 .defaultValue = static_cast<float> (defaultIndex), .choices = choices };
    }

    constexpr Spec linear (const char* id, const char* name, float start, float end, float step, float defaultValue,
                           const char* unit)
    {
        return { .id = id, .name = name, .kind = Kind::number, .start = start, .end = end, .step = step,
                 .defaultValue = defaultValue, .unit = unit };
    }

    // The step stays 0, so values are continuous. Both limits must be above 0 and differ, because
    // the mapping divides by the start and by the logarithm of their ratio.
    constexpr Spec logarithmic (const char* id, const char* name, float start, float end, float defaultValue,
                                const char* unit)
    {
        return { .id = id, .name = name, .kind = Kind::number, .start = start, .end = end, .logarithmic = true,
                 .defaultValue = defaultValue, .unit = unit };
    }
}

// Kept in BandParam order: two swapped lines would give each parameter the other's id, range and
// default. The 1000 Hz is only the table's value, since the layout puts defaultBandFrequency in
// its place.
const std::array<Spec, kParamsPerBand> bandSpecs {
    toggle ("used", "Used", false),
    toggle ("on", "Enabled", true),
    logarithmic ("freq", "Frequency", minFrequency, maxFrequency, 1000.0f, "Hz"),
    linear ("gain", "Gain", -maxGain, maxGain, 0.01f, 0.0f, "dB"),
    logarithmic ("q", "Q", minQ, maxQ, 1.0f, ""),
    choice ("shape", "Shape", shapeChoices, shapeBell),
    choice ("slope", "Slope", slopeChoices, slope12),
    choice ("place", "Placement", placementChoices, placeStereo),
    toggle ("dyn", "Dynamic", false),
    linear ("range", "Dynamic Range", -maxGain, maxGain, 0.01f, -6.0f, "dB"),
    linear ("thr", "Threshold", -80.0f, 0.0f, 0.1f, -30.0f, "dB"),
    toggle ("auto", "Auto Threshold", false),
    toggle ("sc", "External Sidechain", false),
    toggle ("spec", "Spectral", false),
};

// Kept in Global order, with bypass last; resetAllBands relies on that to stop before it. The
// resolution default of 2 is "High".
const std::array<Spec, numGlobals> globalSpecs {
    choice ("mode", "Processing Mode", modeChoices, modeZeroLatency),
    choice ("lpRes", "Linear Phase Resolution", resolutionChoices, 2),
    choice ("character", "Character", characterChoices, characterClean),
    linear ("gainScale", "Gain Scale", -100.0f, 200.0f, 0.1f, 100.0f, "%"),
    toggle ("autoGain", "Auto Gain", false),
    toggle ("gainQ", "Gain-Q Interaction", false),
    logarithmic ("attack", "Dynamics Attack", 0.1f, 200.0f, 10.0f, "ms"),
    logarithmic ("release", "Dynamics Release", 5.0f, 2000.0f, 120.0f, "ms"),
    linear ("output", "Output Gain", -36.0f, 36.0f, 0.01f, 0.0f, "dB"),
    linear ("pan", "Output Pan", -100.0f, 100.0f, 0.1f, 0.0f, ""),
    toggle ("phase", "Phase Invert", false),
    toggle ("bypass", "Bypass", false),
};

juce::String bandParameterId (int slot, BandParam p)
{
    return "b" + juce::String (slot + 1) + "_" + specOf (p).id;
}

float defaultBandFrequency (int slot)
{
    // Slot 0 gives 40 Hz, slot 5 gives 40 * 2^2 = 160 Hz and slot 23 gives 40 * 2^9.2, about 23.5
    // kHz, which is still inside the limits.
    const auto hz = static_cast<float> (40.0 * std::pow (2.0, slot * 0.4));
    return juce::jlimit (minFrequency, maxFrequency, hz);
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
    // Without a library call to round: the audio thread reads 75 choices per block. In double,
    // v + 0.5 is exact.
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

float bandFieldValue (const BandSettings& b, BandParam p) noexcept
{
    const auto flag = [] (bool on) { return on ? 1.0f : 0.0f; };
    switch (p)
    {
        case used: return flag (b.used);
        case enabled: return flag (b.enabled);
        case frequency: return b.frequency;
        case gain: return b.gain;
        case q: return b.q;
        case shape: return static_cast<float> (b.shape);
        case slope: return static_cast<float> (b.slope);
        case placement: return static_cast<float> (b.placement);
        case dynamic: return flag (b.dynamic);
        case dynamicRange: return b.dynamicRange;
        case threshold: return b.threshold;
        case autoThreshold: return flag (b.autoThreshold);
        case externalSidechain: return flag (b.externalSidechain);
        case spectral: return flag (b.spectral);
    }
    // Reached only by a value outside the enum. The switch has no default case, so a compiler can
    // warn when a new BandParam is not handled.
    return 0.0f;
}

void setBandField (BandSettings& b, BandParam p, float value) noexcept
{
    // Switches turn on strictly above one half, so exactly 0.5 and NaN both read as off.
    const bool on = value > 0.5f;
    // Evaluated only in the three choice cases. The other specs have no choices, and their
    // lastChoice would be -1.
    const auto index = [value, p] { return choiceIndex (value, specOf (p).lastChoice()); };
    switch (p)
    {
        case used: b.used = on; break;
        case enabled: b.enabled = on; break;
        case frequency: b.frequency = value; break;
        case gain: b.gain = value; break;
        case q: b.q = value; break;
        case shape: b.shape = index(); break;
        case slope: b.slope = index(); break;
        case placement: b.placement = index(); break;
        case dynamic: b.dynamic = on; break;
        case dynamicRange: b.dynamicRange = value; break;
        case threshold: b.threshold = value; break;
        case autoThreshold: b.autoThreshold = on; break;
        case externalSidechain: b.externalSidechain = on; break;
        case spectral: b.spectral = on; break;
    }
}

} // namespace vorlen::params
