#pragma once

#include "dsp/EqSettings.h"
#include "processor/ParameterTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <span>
#include <utility>

namespace vorlen
{

class QuorvalVorlenProcessor;

// The editor's one way to change bands: records and single fields written to the band
// parameters (so the host sees each change), changes carried over to several bands, the band
// solo, and the undo steps that gather a gesture's writes. The graph's gestures, keys and menus
// and the band strip all edit through it.
class BandEdits
{
public:
    explicit BandEdits (QuorvalVorlenProcessor& processor);

    // The band, and all bands, as their parameters now hold them.
    BandSettings band (int slot) const noexcept;
    BandArray bands() const noexcept;
    // Every field written, "used" last so that a band appears complete.
    void setBand (int slot, const BandSettings& band);
    // Snapped to the parameter's range; a value it already has is not written again.
    void setField (int slot, params::BandParam p, float value);
    // The same value on each of the slots.
    void setFieldOn (std::span<const int> slots, params::BandParam p, float value);
    // Each band's field moved from its value in the record it started from: ranges that travel
    // per ratio (frequency, Q) by the ratio, the others by the delta, to the ends of the range.
    void moveFieldFrom (std::span<const std::pair<int, BandSettings>> starts, params::BandParam p,
                        double ratio, double delta);
    // The lowest slot no band uses, or -1.
    int findFreeSlot() const noexcept;
    // All bands replaced by the records, in slots 1, 2, ..., as one undo step with the name.
    void replaceAll (std::span<const BandSettings> bands, const juce::String& undoName);
    // "Delete all bands" as one undo step.
    void deleteAll();

    // The band soloed by the editor, -1 for none.
    int soloBand() const noexcept;
    void setSolo (int slot) noexcept;

    // A gesture's undo step: what was pending before it begins stays out, everything written
    // until it ends goes in (the parameter tree records changes only when asked or on its timer).
    void beginStep (const juce::String& name = {});
    void endStep();
    juce::UndoManager& history() noexcept;

    // The parameter a control of the band attaches to; nullptr outside the slots.
    juce::RangedAudioParameter* parameter (int slot, params::BandParam p) const noexcept;

private:
    QuorvalVorlenProcessor& processor;
};

} // namespace vorlen
