#pragma once

#include "processor/UiProperties.h"

#include <juce_data_structures/juce_data_structures.h>

namespace vorlen
{

class QuorvalVorlenProcessor;

// The view settings ("UI" properties) typed, as one copy of the "UI" child read them: indices
// rounded and clamped so that they index their tables.
struct ViewSnapshot
{
    juce::ValueTree tree; // the copy they were read from
    bool piano = false;
    int rangeIndex = 2;
    double rangeDb = 12.0;
    // The stored display range as it is: -1 when it names no range.
    int storedRangeIndex = 2;
    double analyzerRangeDb = 90.0;
    double analyzerTiltDbPerOctave = 4.5;
    int analyzerRangeIndex = 1;
    bool showInput = true;
    bool showOutput = true;
    bool showSidechain = true;
    bool peakHold = false;
    bool freeze = false;
    bool collisions = true;
    // The window's scale as stored, 0 when none is.
    double windowScale = 0.0;

    static ViewSnapshot read (const juce::ValueTree& uiState);
};

// The editor's access to the view settings, shared by its parts: read as a typed snapshot,
// copied out of the processor again only after they changed; written through the processor
// (without undo).
class ViewSettings
{
public:
    explicit ViewSettings (QuorvalVorlenProcessor& processor);

    const ViewSnapshot& get() const;
    void set (const ui::Property& property, const juce::var& value);
    void setWindowScale (double scale);
    // A switch turned over from its live value (not from a snapshot that may be older).
    void invert (const ui::Property& property);
    // The spectral latency reserve: stored with the view settings, read by the engine too.
    bool spectralReserved() const noexcept;
    void setSpectralReserved (bool shouldReserve);

private:
    QuorvalVorlenProcessor& processor;
    mutable ViewSnapshot snapshot;
    mutable unsigned version = 0;
    mutable bool read = false;
};

} // namespace vorlen
