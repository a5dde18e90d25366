#include "QuorvalVorlenEditor.h"

#include "processor/QuorvalVorlenProcessor.h"

namespace vorlen
{

// Defined here rather than with the processor, so the processor's code knows nothing of the
// editor above it.
juce::AudioProcessorEditor* QuorvalVorlenProcessor::createEditor()
{
    return new QuorvalVorlenEditor (*this);
}

} // namespace vorlen
