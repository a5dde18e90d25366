#include "ParameterLayout.h"

#include <memory>

namespace vorlen::params
{

namespace
{
    constexpr int versionHint = 1;

    std::unique_ptr<juce::RangedAudioParameter> create (const Spec& s, const juce::String& id,
                                                        const juce::String& name, float defaultValue)
    {
        const juce::ParameterID parameterId { id, versionHint };
        switch (s.kind)
        {
            case Kind::toggle:
                return std::make_unique<juce::AudioParameterBool> (parameterId, name, defaultValue > 0.5f);
            case Kind::choice:
                return std::make_unique<juce::AudioParameterChoice> (parameterId, name, choiceNames (s),
                                                                     static_cast<int> (defaultValue));
            case Kind::number:
                break;
        }
        // Only numbers get here, since the other kinds return inside the switch. Their mapping,
        // stepped or logarithmic, comes from normalisableRange.
        return std::make_unique<juce::AudioParameterFloat> (parameterId, name, normalisableRange (s), defaultValue,
                                                            juce::AudioParameterFloatAttributes().withLabel (s.unit));
    }
}

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    for (int slot = 0; slot < kNumBands; ++slot)
    {
        for (int p = 0; p < numParamsPerBand; ++p)
        {
            const auto param = static_cast<BandParam> (p);
            const auto& s = specOf (param);
            const auto name = "Band " + juce::String (slot + 1) + " " + s.name;
            layout.add (create (s, bandParameterId (slot, param), name,
                                param == frequency ? defaultBandFrequency (slot) : s.defaultValue));
        }
    }
    for (const auto& row : globalRows)
        layout.add (create (row.spec, row.spec.id, row.spec.name, row.spec.defaultValue));
    return layout;
}

} // namespace vorlen::params
