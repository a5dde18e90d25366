#pragma once

// What a test or a fuzz target reads back from a processor that loaded outside data: the saved
// project, the values the engine reads, and everything that tells "exactly as it was" from
// "changed". Free of GoogleTest, so that the fuzz targets share it.
#include "processor/QuorvalVorlenProcessor.h"

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlen::testing_state
{

inline juce::MemoryBlock saveState (QuorvalVorlenProcessor& processor)
{
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    return blob;
}

inline void restoreState (QuorvalVorlenProcessor& processor, const juce::MemoryBlock& blob)
{
    processor.setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
}

inline std::vector<float> normalisedValues (QuorvalVorlenProcessor& processor)
{
    std::vector<float> values;
    for (auto* parameter : processor.getParameters())
        values.push_back (parameter->getValue());
    return values;
}

// The real-unit values the engine reads and a saved project stores.
inline std::vector<float> rawValues (QuorvalVorlenProcessor& processor)
{
    std::vector<float> values;
    for (auto* parameter : processor.getParameters())
        values.push_back (processor.getParameterTree().getRawParameterValue (dynamic_cast<juce::RangedAudioParameter*> (parameter)->paramID)->load());
    return values;
}

// Nothing when every raw value the engine reads is a finite number inside its parameter's
// range; otherwise which parameter holds what.
inline std::optional<std::string> illegalValue (QuorvalVorlenProcessor& processor)
{
    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr)
            return parameter->getName (64).toStdString() + " has no range";
        const float raw = processor.getParameterTree().getRawParameterValue (ranged->paramID)->load();
        const auto& range = ranged->getNormalisableRange();
        if (! std::isfinite (raw) || raw < range.start || raw > range.end)
            return ranged->paramID.toStdString() + " holds " + std::to_string (raw);
    }
    return std::nullopt;
}

// Wraps bytes the way the framework wraps XML text for a host.
inline juce::MemoryBlock wrapBytes (std::string_view bytes)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt (static_cast<int> (bytes.size()));
    out.write (bytes.data(), bytes.size());
    out.writeByte (0);
    return out.getMemoryBlock();
}

// Everything a project holds, to tell "exactly as it was" from "changed".
struct Snapshot
{
    juce::MemoryBlock blob;
    std::vector<float> values;
    juce::String presetName;
    bool specReserve;
    bool canUndo;
    int currentAB;

    explicit Snapshot (QuorvalVorlenProcessor& p)
        : blob (saveState (p)), values (normalisedValues (p)), presetName (p.getPresetName()),
          specReserve (p.isSpectralReserved()), canUndo (p.getUndoManager().canUndo()), currentAB (p.getCurrentAB())
    {
    }

    bool operator== (const Snapshot&) const = default;
};

} // namespace vorlen::testing_state
