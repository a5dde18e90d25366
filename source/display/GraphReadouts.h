#pragma once

#include "dsp/EqSettings.h"
#include "dsp/filters/DisplayGrid.h"
#include "editor/texts/EditorTexts.h"

#include <juce_core/juce_core.h>

// What the graph's informative overlays say and shade, apart from how they are painted: the
// read-out box of a band and the zone a soloed band lets through.

namespace vorlen::readouts
{

// The shape's name in the display's language, by shape code.
juce::String shapeName (int shape, Language language);
juce::String slopeName (int slope);

// The read-out box of a band, top to bottom: slot, shape and slope; frequency and note; gain
// (as the gain scale leaves it) and Q; the dynamic movement of an active dynamic band; "(off)"
// for a disabled one.
juce::StringArray bandLines (int slot, const BandSettings& band, double gainScale, float dynamicOffsetDb, Language language);

// A band as a screen reader reads it: its values ("Bell, 1.00 kHz, +6.0 dB, Q 1.00, Stereo",
// with the slope where the shape has one, and "off" or "dynamic" where they hold), and its
// title, the same after "Band 3: ".
juce::String bandValueText (const BandSettings& band, Language language);
juce::String bandTitle (int slot, const BandSettings& band, Language language);

// The part of the spectrum a soloed band lets through, on the display grid.
struct SoloZone
{
    bool shaded = false;                      // tilts pass everything: nothing to shade
    std::array<float, kDisplayPoints> darkness {}; // 0 (passed) .. 1 (24 dB or more below)
    double lowEdgeHz = 0.0;                   // lowest and highest grid frequency above -3 dB,
    double highEdgeHz = 0.0;                  // 0 when no point is
};

SoloZone soloZone (const BandSettings& band);

// "SOLO 3   10.0 Hz - 201 Hz"; the band's own frequency stands in for an edge not found.
juce::String soloLabel (int slot, const SoloZone& zone, double bandFrequencyHz);

} // namespace vorlen::readouts
