#include "GlobalEdits.h"

#include "processor/QuorvalVorlenProcessor.h"

namespace vorlen
{

GlobalEdits::GlobalEdits (QuorvalVorlenProcessor& p) : processor (p) {}

GlobalSettings GlobalEdits::globals() const noexcept
{
    GlobalSettings g;
    processor.fillGlobalSettings (g);
    return g;
}

juce::RangedAudioParameter& GlobalEdits::parameter (params::Global g) const noexcept
{
    return processor.getGlobalParameter (g);
}

void GlobalEdits::beginStep (const juce::String& name)
{
    processor.beginUndoStep (name);
}

void GlobalEdits::endStep()
{
    processor.recordPendingParameterChanges();
}

juce::UndoManager& GlobalEdits::history() noexcept
{
    return processor.getUndoManager();
}

} // namespace vorlen
