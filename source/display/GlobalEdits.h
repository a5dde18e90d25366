#pragma once

#include "dsp/EqSettings.h"
#include "processor/ParameterTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace vorlen
{

class QuorvalVorlenProcessor;

// The editor's way to the global parameters: their record as they now hold it, the parameter
// objects the global controls attach to, and the undo steps that gather a gesture's writes.
class GlobalEdits
{
public:
    explicit GlobalEdits (QuorvalVorlenProcessor& processor);

    GlobalSettings globals() const noexcept;
    juce::RangedAudioParameter& parameter (params::Global g) const noexcept;

    // A gesture's undo step: what was pending before it begins stays out, everything written
    // until it ends goes in (the parameter tree records changes only when asked or on its timer).
    void beginStep (const juce::String& name = {});
    void endStep();
    juce::UndoManager& history() noexcept;

private:
    QuorvalVorlenProcessor& processor;
};

} // namespace vorlen
