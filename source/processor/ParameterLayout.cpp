#include "ParameterLayout.h"

#include <cmath>
#include <memory>

namespace vorlen::params
{

const std::array<const char*, kParamsPerBand> bandSuffixes {
    "used", "on", "freq", "gain", "q", "shape", "slope", "place", "dyn", "range", "thr", "auto", "sc", "spec"
};

const std::array<const char*, kParamsPerBand> bandWords {
    "Used", "Enabled", "Frequency", "Gain", "Q", "Shape", "Slope", "Placement", "Dynamic", "Dynamic Range",
    "Threshold", "Auto Threshold", "External Sidechain", "Spectral"
};

const std::array<const char*, numGlobals> globalIds {
    "mode", "lpRes", "character", "gainScale", "autoGain", "gainQ", "attack", "release", "output", "pan",
    "phase", "bypass"
};

namespace
{
    constexpr int versionHint = 1;

    // Travels its range evenly per ratio: x -> s * (e/s)^x. Used for frequency, Q and the
    // dynamics times, so a knob turn means the same musical amount anywhere on its travel.
    // Computed in double so that a value saved in real units comes back as the same float.
    juce::NormalisableRange<float> logRange (float start, float end)
    {
        return { start, end,
                 [] (float s, float e, float x) {
                     const double ds = s, de = e, dx = x;
                     return static_cast<float> (ds * std::pow (de / ds, dx));
                 },
                 [] (float s, float e, float v) {
                     const double ds = s, de = e, dv = v;
                     return static_cast<float> (std::log (dv / ds) / std::log (de / ds));
                 },
                 [] (float s, float e, float v) { return juce::jlimit (s, e, v); } };
    }

    juce::NormalisableRange<float> linearRange (float start, float end, float step)
    {
        return { start, end, step, 1.0f };
    }

    juce::AudioParameterFloatAttributes withLabel (const char* label)
    {
        return juce::AudioParameterFloatAttributes().withLabel (label);
    }

    using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;

    void addFloat (Layout& layout, const juce::String& id, const juce::String& name,
                   juce::NormalisableRange<float> range, float defaultValue, const char* label)
    {
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, versionHint }, name,
                                                                 range, defaultValue, withLabel (label)));
    }

    void addChoice (Layout& layout, const juce::String& id, const juce::String& name,
                    const juce::StringArray& choices, int defaultIndex)
    {
        layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { id, versionHint }, name,
                                                                  choices, defaultIndex));
    }

    void addBool (Layout& layout, const juce::String& id, const juce::String& name, bool defaultValue)
    {
        layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { id, versionHint }, name,
                                                                defaultValue));
    }

    const juce::StringArray shapeNames { "Bell", "Low Shelf", "Low Cut", "High Shelf", "High Cut",
                                         "Notch", "Band Pass", "Tilt Shelf", "Flat Tilt" };
    const juce::StringArray slopeNames { "6 dB/oct", "12 dB/oct", "18 dB/oct", "24 dB/oct", "30 dB/oct",
                                         "36 dB/oct", "48 dB/oct", "72 dB/oct", "96 dB/oct", "Brickwall" };
    const juce::StringArray placementNames { "Stereo", "Left", "Right", "Mid", "Side" };

    void addBand (Layout& layout, int slot)
    {
        const auto id = [slot] (int p) { return bandParameterId (slot, p); };
        const auto name = [slot] (int p) { return "Band " + juce::String (slot + 1) + " " + bandWords[(size_t) p]; };

        addBool (layout, id (used), name (used), false);
        addBool (layout, id (on), name (on), true);
        addFloat (layout, id (freq), name (freq), logRange (10.0f, 30000.0f), defaultBandFrequency (slot), "Hz");
        addFloat (layout, id (gain), name (gain), linearRange (-30.0f, 30.0f, 0.01f), 0.0f, "dB");
        addFloat (layout, id (q), name (q), logRange (0.025f, 40.0f), 1.0f, "");
        addChoice (layout, id (shape), name (shape), shapeNames, shapeBell);
        addChoice (layout, id (slope), name (slope), slopeNames, slope12);
        addChoice (layout, id (place), name (place), placementNames, placeStereo);
        addBool (layout, id (dyn), name (dyn), false);
        addFloat (layout, id (range), name (range), linearRange (-30.0f, 30.0f, 0.01f), -6.0f, "dB");
        addFloat (layout, id (thr), name (thr), linearRange (-80.0f, 0.0f, 0.1f), -30.0f, "dB");
        addBool (layout, id (autoThr), name (autoThr), false);
        addBool (layout, id (sc), name (sc), false);
        addBool (layout, id (spec), name (spec), false);
    }

    void addGlobals (Layout& layout)
    {
        addChoice (layout, "mode", "Processing Mode", { "Zero Latency", "Natural Phase", "Linear Phase" }, 0);
        addChoice (layout, "lpRes", "Linear Phase Resolution", { "Low", "Medium", "High", "Very High", "Maximum" }, 2);
        addChoice (layout, "character", "Character", { "Clean", "Subtle", "Warm" }, 0);
        addFloat (layout, "gainScale", "Gain Scale", linearRange (-100.0f, 200.0f, 0.1f), 100.0f, "%");
        addBool (layout, "autoGain", "Auto Gain", false);
        addBool (layout, "gainQ", "Gain-Q Interaction", false);
        addFloat (layout, "attack", "Dynamics Attack", logRange (0.1f, 200.0f), 10.0f, "ms");
        addFloat (layout, "release", "Dynamics Release", logRange (5.0f, 2000.0f), 120.0f, "ms");
        addFloat (layout, "output", "Output Gain", linearRange (-36.0f, 36.0f, 0.01f), 0.0f, "dB");
        addFloat (layout, "pan", "Output Pan", linearRange (-100.0f, 100.0f, 0.1f), 0.0f, "");
        addBool (layout, "phase", "Phase Invert", false);
        addBool (layout, "bypass", "Bypass", false);
    }
}

juce::String bandParameterId (int slot, int paramSlot)
{
    return "b" + juce::String (slot + 1) + "_" + bandSuffixes[(size_t) paramSlot];
}

float defaultBandFrequency (int slot)
{
    const auto hz = static_cast<float> (40.0 * std::pow (2.0, slot * 0.4));
    return juce::jlimit (10.0f, 30000.0f, hz);
}

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    Layout layout;
    for (int slot = 0; slot < kNumBands; ++slot)
        addBand (layout, slot);
    addGlobals (layout);
    return layout;
}

} // namespace vorlen::params
