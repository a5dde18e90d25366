#pragma once

// Helpers shared by the state, preset and fuzz tests: set every parameter, read everything a
// saved project holds, and check what may reach the engine (StateProbes.h, which the fuzz
// targets share).
#include "StateProbes.h"

#include "processor/UiProperties.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

namespace vorlen::testing_state
{

// Equal real-unit values, up to the last-digit drift of the framework's value -> 0..1 -> value
// conversion that every load goes through.
inline ::testing::AssertionResult sameValues (const std::vector<float>& a, const std::vector<float>& b)
{
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << a.size() << " values against " << b.size();
    for (size_t i = 0; i < a.size(); ++i)
        if (std::abs (a[i] - b[i]) > 2.0e-6f * std::max (1.0f, std::abs (b[i])))
            return ::testing::AssertionFailure() << "parameter " << i << ": " << a[i] << " against " << b[i];
    return ::testing::AssertionSuccess();
}

// Every parameter at a random legal value, different from its default in most cases.
inline void randomiseParameters (QuorvalVorlenProcessor& processor, unsigned seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (unit (random));
}

// True when every raw value the engine reads is a finite number inside its parameter's range.
inline ::testing::AssertionResult rawValuesAreLegal (QuorvalVorlenProcessor& processor)
{
    if (const auto problem = illegalValue (processor))
        return ::testing::AssertionFailure() << *problem;
    return ::testing::AssertionSuccess();
}

// The blob's XML text, for building variants of a saved state.
inline juce::String blobText (const juce::MemoryBlock& blob)
{
    return juce::String::fromUTF8 (static_cast<const char*> (blob.getData()) + 8, static_cast<int> (blob.getSize()) - 9);
}

inline juce::MemoryBlock wrapText (const juce::String& text)
{
    return wrapBytes ({ text.toRawUTF8(), text.getNumBytesAsUTF8() });
}

// Records one undo step, so tests can see whether something cleared the history.
inline void makeUndoStep (QuorvalVorlenProcessor& processor, float gain)
{
    processor.getUndoManager().beginNewTransaction ("probe");
    processor.setBandParameter (2, params::gain, gain);
    processor.getParameterTree().copyState(); // the tree records the change into the history when it copies it
}

// Every "UI" property away from its default, the spectral reserve on.
inline void setEveryUiProperty (QuorvalVorlenProcessor& p)
{
    p.setUiProperty (ui::uiScale, 1.25);
    for (const auto& property : ui::propertiesWithDefaults)
        p.setUiProperty (property.name, property.defaultValue < 0.5 ? 1 : 0);
    p.setSpecReserve (true);
}

} // namespace vorlen::testing_state
