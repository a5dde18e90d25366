#pragma once

#include "dsp/EqSettings.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <array>
#include <span>

namespace vorlen
{

// Every host parameter described once, as one row: the layout, the band and global records,
// presets' resets, the editor's controls, menus and read-outs, the tools and the tests all read
// these rows. IDs, names, ranges, defaults, choices and host order are what saved projects and
// automation refer to: they never change.
namespace params
{
    // Parameter slots within a band, in host order, named after the BandSettings field each fills.
    enum BandParam : int
    {
        used = 0,
        enabled,
        frequency,
        gain,
        q,
        shape,
        slope,
        placement,
        dynamic,
        dynamicRange,
        threshold,
        autoThreshold,
        externalSidechain,
        spectral
    };

    // Global parameters, in host order, named after the GlobalSettings field each fills.
    enum Global : int
    {
        mode = 0,
        lpRes,
        character,
        gainScale,
        autoGain,
        gainQ,
        attackMs,
        releaseMs,
        outputDb,
        pan,
        phaseInvert,
        bypass
    };

    enum class Kind
    {
        toggle,
        choice,
        number
    };

    // A choice's text as the host shows it, and as the editor shows it in Spanish.
    struct ChoiceName
    {
        const char* english;
        const char* spanish;
    };

    // What the host sees of a parameter.
    struct Spec
    {
        const char* id;   // a band parameter's suffix ("freq" -> "b1_freq"), a global's whole ID
        const char* name; // a band parameter's word ("Frequency" -> "Band 1 Frequency"), a global's whole name
        Kind kind;
        float start = 0.0f;
        float end = 1.0f;
        float step = 0.0f;        // 0: continuous
        bool logarithmic = false; // travels its range evenly per ratio
        float defaultValue = 0.0f;
        const char* unit = "";
        std::span<const ChoiceName> choices {};

        int lastChoice() const noexcept { return static_cast<int> (choices.size()) - 1; }
        // Where editor gestures stop: the parameter's range.
        double clamp (double value) const noexcept { return std::clamp (value, (double) start, (double) end); }
    };

    // The record member a parameter fills: switches fill a bool, choices an int (the index),
    // numbers a float or a double.
    template <typename Record>
    struct Field
    {
        constexpr Field (bool Record::* m) noexcept : flag (m) {}
        constexpr Field (int Record::* m) noexcept : index (m) {}
        constexpr Field (float Record::* m) noexcept : single (m) {}
        constexpr Field (double Record::* m) noexcept : real (m) {}

        bool Record::* flag = nullptr;
        int Record::* index = nullptr;
        float Record::* single = nullptr;
        double Record::* real = nullptr;
    };

    // One parameter: what the host sees, the record member it fills, the factor from the
    // parameter's unit to the record's (a percent's 0.01) and whether "Delete all" (for band
    // parameters) and factory presets (for all) return it to its default.
    template <typename Record>
    struct Row
    {
        Spec spec;
        Field<Record> field;
        double unitScale = 1.0;
        bool reset = true;

        constexpr Row scaledBy (double factor) const noexcept { auto r = *this; r.unitScale = factor; return r; }
        constexpr Row keptByPresets() const noexcept { auto r = *this; r.reset = false; return r; }
    };

    namespace choices
    {
        inline constexpr std::array<ChoiceName, kNumShapes> shapes { {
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

        inline constexpr std::array<ChoiceName, kNumSlopes> slopes { {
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

        inline constexpr std::array<ChoiceName, kNumPlacements> placements { {
            { "Stereo", "Estéreo" },
            { "Left", "Izquierda" },
            { "Right", "Derecha" },
            { "Mid", "Centro (Mid)" },
            { "Side", "Lados (Side)" },
        } };

        // The global strip shows these in English in both languages.
        inline constexpr std::array<ChoiceName, 3> modes { {
            { "Zero Latency", "Zero Latency" },
            { "Natural Phase", "Natural Phase" },
            { "Linear Phase", "Linear Phase" },
        } };

        inline constexpr std::array<ChoiceName, 5> resolutions { {
            { "Low", "Low" },
            { "Medium", "Medium" },
            { "High", "High" },
            { "Very High", "Very High" },
            { "Maximum", "Maximum" },
        } };

        inline constexpr std::array<ChoiceName, 3> characters { {
            { "Clean", "Clean" },
            { "Subtle", "Subtle" },
            { "Warm", "Warm" },
        } };
    }

    namespace rows
    {
        template <typename R>
        constexpr Row<R> toggle (const char* id, const char* name, bool R::* field, bool defaultValue)
        {
            return { .spec = { .id = id, .name = name, .kind = Kind::toggle, .defaultValue = defaultValue ? 1.0f : 0.0f },
                     .field = field };
        }

        template <typename R, std::size_t n>
        constexpr Row<R> choice (const char* id, const char* name, int R::* field,
                                 const std::array<ChoiceName, n>& names, int defaultIndex)
        {
            return { .spec = { .id = id, .name = name, .kind = Kind::choice, .end = static_cast<float> (n - 1),
                               .step = 1.0f, .defaultValue = static_cast<float> (defaultIndex), .choices = names },
                     .field = field };
        }

        template <typename R, typename Member>
        constexpr Row<R> linear (const char* id, const char* name, Member R::* field, float start, float end,
                                 float step, float defaultValue, const char* unit)
        {
            return { .spec = { .id = id, .name = name, .kind = Kind::number, .start = start, .end = end, .step = step,
                               .defaultValue = defaultValue, .unit = unit },
                     .field = field };
        }

        template <typename R, typename Member>
        constexpr Row<R> logarithmic (const char* id, const char* name, Member R::* field, float start, float end,
                                      float defaultValue, const char* unit)
        {
            return { .spec = { .id = id, .name = name, .kind = Kind::number, .start = start, .end = end,
                               .logarithmic = true, .defaultValue = defaultValue, .unit = unit },
                     .field = field };
        }

        constexpr float minFrequency = static_cast<float> (kMinFrequencyHz);
        constexpr float maxFrequency = static_cast<float> (kMaxFrequencyHz);
        constexpr float maxGain = static_cast<float> (kMaxGainDb);
        constexpr float minQ = static_cast<float> (kMinBandQ);
        constexpr float maxQ = static_cast<float> (kMaxBandQ);
    }

    // Indexed by BandParam. The frequency's default differs per slot: see defaultBandFrequency.
    inline constexpr std::array bandRows {
        rows::toggle ("used", "Used", &BandSettings::used, false),
        rows::toggle ("on", "Enabled", &BandSettings::enabled, true),
        rows::logarithmic ("freq", "Frequency", &BandSettings::frequency, rows::minFrequency, rows::maxFrequency,
                           1000.0f, "Hz"),
        rows::linear ("gain", "Gain", &BandSettings::gain, -rows::maxGain, rows::maxGain, 0.01f, 0.0f, "dB"),
        rows::logarithmic ("q", "Q", &BandSettings::q, rows::minQ, rows::maxQ, 1.0f, ""),
        rows::choice ("shape", "Shape", &BandSettings::shape, choices::shapes, shapeBell),
        rows::choice ("slope", "Slope", &BandSettings::slope, choices::slopes, slope12),
        rows::choice ("place", "Placement", &BandSettings::placement, choices::placements, placeStereo),
        rows::toggle ("dyn", "Dynamic", &BandSettings::dynamic, false),
        rows::linear ("range", "Dynamic Range", &BandSettings::dynamicRange, -rows::maxGain, rows::maxGain, 0.01f,
                      -6.0f, "dB"),
        rows::linear ("thr", "Threshold", &BandSettings::threshold, -80.0f, 0.0f, 0.1f, -30.0f, "dB"),
        rows::toggle ("auto", "Auto Threshold", &BandSettings::autoThreshold, false),
        rows::toggle ("sc", "External Sidechain", &BandSettings::externalSidechain, false),
        rows::toggle ("spec", "Spectral", &BandSettings::spectral, false),
    };

    // Indexed by Global. A host's bypass is the user's, not part of a sound: presets keep it.
    inline constexpr std::array globalRows {
        rows::choice ("mode", "Processing Mode", &GlobalSettings::mode, choices::modes, modeZeroLatency),
        rows::choice ("lpRes", "Linear Phase Resolution", &GlobalSettings::lpRes, choices::resolutions, 2),
        rows::choice ("character", "Character", &GlobalSettings::character, choices::characters, characterClean),
        rows::linear ("gainScale", "Gain Scale", &GlobalSettings::gainScale, -100.0f, 200.0f, 0.1f, 100.0f, "%")
            .scaledBy (0.01),
        rows::toggle ("autoGain", "Auto Gain", &GlobalSettings::autoGain, false),
        rows::toggle ("gainQ", "Gain-Q Interaction", &GlobalSettings::gainQ, false),
        rows::logarithmic ("attack", "Dynamics Attack", &GlobalSettings::attackMs, 0.1f, 200.0f, 10.0f, "ms"),
        rows::logarithmic ("release", "Dynamics Release", &GlobalSettings::releaseMs, 5.0f, 2000.0f, 120.0f, "ms"),
        rows::linear ("output", "Output Gain", &GlobalSettings::outputDb, -static_cast<float> (kMaxOutputDb),
                      static_cast<float> (kMaxOutputDb), 0.01f, 0.0f, "dB"),
        rows::linear ("pan", "Output Pan", &GlobalSettings::pan, -100.0f, 100.0f, 0.1f, 0.0f, "").scaledBy (0.01),
        rows::toggle ("phase", "Phase Invert", &GlobalSettings::phaseInvert, false),
        rows::toggle ("bypass", "Bypass", &GlobalSettings::bypass, false).keptByPresets(),
    };

    constexpr int numParamsPerBand = static_cast<int> (bandRows.size());
    constexpr int numBandParams = kNumBands * numParamsPerBand;
    constexpr int numGlobals = static_cast<int> (globalRows.size());
    constexpr int numParams = numBandParams + numGlobals;
    static_assert (spectral + 1 == numParamsPerBand && bypass + 1 == numGlobals, "one row per enumerator");

    inline const Spec& specOf (BandParam p) noexcept { return bandRows[(size_t) p].spec; }
    inline const Spec& specOf (Global g) noexcept { return globalRows[(size_t) g].spec; }

    // "b" + (slot + 1) + "_" + suffix, e.g. slot 0, frequency -> "b1_freq".
    juce::String bandParameterId (int slot, BandParam p);

    // 40 Hz * 2^(0.4 * slot), in single precision and clamped to the frequency range.
    float defaultBandFrequency (int slot);

    // The value mapping the parameter is created with.
    juce::NormalisableRange<float> normalisableRange (const Spec& s);

    // The choices' texts in the given language (the host always sees the English ones).
    juce::StringArray choiceNames (const Spec& s, bool spanish = false);

    // The nearest choice index (halves up), clamped to 0..lastChoice.
    int choiceIndex (float value, int lastChoice) noexcept;

    // A record's field from the parameter's value (switches on above one half, choices the
    // nearest index, numbers times the row's unit scale), and the parameter's value of a field.
    template <typename Record>
    void writeField (Record& record, const Row<Record>& row, float value) noexcept
    {
        const auto& f = row.field;
        if (f.flag != nullptr)
            record.*f.flag = value > 0.5f;
        else if (f.index != nullptr)
            record.*f.index = choiceIndex (value, row.spec.lastChoice());
        else if (f.single != nullptr)
            record.*f.single = static_cast<float> (static_cast<double> (value) * row.unitScale);
        else
            record.*f.real = static_cast<double> (value) * row.unitScale;
    }

    template <typename Record>
    float fieldValue (const Record& record, const Row<Record>& row) noexcept
    {
        const auto& f = row.field;
        if (f.flag != nullptr)
            return record.*f.flag ? 1.0f : 0.0f;
        if (f.index != nullptr)
            return static_cast<float> (record.*f.index);
        if (f.single != nullptr)
            return static_cast<float> (static_cast<double> (record.*f.single) / row.unitScale);
        return static_cast<float> (record.*f.real / row.unitScale);
    }

    inline float bandFieldValue (const BandSettings& band, BandParam p) noexcept { return fieldValue (band, bandRows[(size_t) p]); }
    inline void setBandField (BandSettings& band, BandParam p, float value) noexcept { writeField (band, bandRows[(size_t) p], value); }
    inline void setGlobalField (GlobalSettings& globals, Global g, float value) noexcept { writeField (globals, globalRows[(size_t) g], value); }

    // A band record with every row's default (the frequency the row's, not a slot's).
    BandSettings defaultBand() noexcept;
}

} // namespace vorlen
