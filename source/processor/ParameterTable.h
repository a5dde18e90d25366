#pragma once

#include "dsp/EqSettings.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <array>
#include <span>

namespace vorlen
{

// Every host parameter described once: the layout, the band and global records, the editor's
// controls, menus and read-outs, the tools and the tests all read these entries. IDs, names,
// ranges, defaults, choices and host order are what saved projects and automation refer to:
// they never change.
namespace params
{
    constexpr int numBandParams = kNumBands * kParamsPerBand;
    constexpr int numGlobals = 12;
    constexpr int numParams = numBandParams + numGlobals;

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

    // Indexed by BandParam. The frequency's default differs per slot: see defaultBandFrequency.
    extern const std::array<Spec, kParamsPerBand> bandSpecs;
    // Indexed by Global.
    extern const std::array<Spec, numGlobals> globalSpecs;

    inline const Spec& specOf (BandParam p) noexcept { return bandSpecs[(size_t) p]; }
    inline const Spec& specOf (Global g) noexcept { return globalSpecs[(size_t) g]; }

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

    // A band field as the parameter's value (switches 0 or 1, choices their index), and back.
    float bandFieldValue (const BandSettings& band, BandParam p) noexcept;
    void setBandField (BandSettings& band, BandParam p, float value) noexcept;

    // The "gainScale" parameter's percent as the factor the engine applies to band gains.
    constexpr double gainScaleFactor (double percent) noexcept { return percent * 0.01; }
}

} // namespace vorlen
