#pragma once

#include "processor/QuorvalVorlenProcessor.h"

namespace vorlen::test
{

// What tests set and read inside a processor beyond what hosts, the tools and the editor use:
// the resets behind "Delete all" and preset loads, the latency the parameters ask for, the
// preset and track names, the summed curve, the editor flag, the A/B copies, and a view
// setting taken away as in a project saved before it existed.
struct ProcessorSeam
{
    static void resetAllBands (QuorvalVorlenProcessor& p, bool alsoGlobals) { p.resetAllBands (alsoGlobals); }
    static int computeLatency (const QuorvalVorlenProcessor& p) noexcept { return p.computeLatency(); }
    static void setPresetName (QuorvalVorlenProcessor& p, const juce::String& name) { p.setPresetName (name); }
    static juce::String trackName (const QuorvalVorlenProcessor& p) { return p.getTrackName(); }
    // The summed curve of all bands on the display grid, as of the last active tick.
    static const DisplayCurve& eqCurveDb (const QuorvalVorlenProcessor& p) noexcept { return p.curveCache.curveDb(); }
    static bool isEditorOpen (const QuorvalVorlenProcessor& p) noexcept { return p.editorOpen.load(); }
    // The stored copy of A (0) or B (1); invalid until something was stored there.
    static const juce::ValueTree& abSlot (const QuorvalVorlenProcessor& p, int which) noexcept
    {
        return p.abSlots[(size_t) (which & 1)];
    }

    static void removeUiProperty (QuorvalVorlenProcessor& p, const juce::Identifier& name)
    {
        const juce::ScopedLock lock (p.stateLock);
        p.liveUiState().removeProperty (name, nullptr);
        ++p.uiVersion;
    }
};

} // namespace vorlen::test
