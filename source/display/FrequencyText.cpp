/*
 * Converts frequencies to display text and note names, and typed text back to hertz, without
 * keeping any state.
 */
#include "FrequencyText.h"

#include <algorithm>
#include <cmath>

namespace vorlen
{

juce::String frequencyText (double hz)
{
    if (hz >= 10000.0)
        return juce::String (hz / 1000.0, 1) + " kHz";
    if (hz >= 1000.0)
        return juce::String (hz / 1000.0, 2) + " kHz";
    if (hz >= 100.0)
        return juce::String (static_cast<int> (std::round (hz))) + " Hz";
    return juce::String (hz, 1) + " Hz";
}

juce::String noteText (double hz)
{
    static constexpr const char* names[] { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    // 450 Hz gives 69.39: note 69 is "A" (69 % 12 = 9) in octave 4 (69 / 12 - 1), and the
    // remaining 0.39 becomes 39 cents.
    const double midi = 12.0 * std::log2 (std::max (hz, 10.0) / 440.0) + 69.0;
    const int note = static_cast<int> (std::round (midi));
    const int cents = static_cast<int> (std::round ((midi - note) * 100.0));
    // The display's frequencies start at 10 Hz, note 3, so the note number is never negative.
    auto text = juce::String (names[note % 12]) + juce::String (note / 12 - 1);
    // A negative number brings its own minus sign, so only the plus is added.
    if (cents != 0)
        text << (cents > 0 ? " +" : " ") << cents;
    return text;
}

double frequencyFromText (const juce::String& text)
{
    const auto trimmed = text.trim();
    // getDoubleValue reads the leading number and gives 0 when there is none, so callers must
    // expect 0.
    const double value = trimmed.getDoubleValue();
    return trimmed.containsChar ('k') || trimmed.containsChar ('K') ? value * 1000.0 : value;
}

} // namespace vorlen
