#pragma once

#include "AudioClip.h"

#include <juce_core/juce_core.h>

namespace vorlen::render
{

// Decodes a whole FLAC file into memory with libFLAC. JUCE's own FLAC codec is not part of
// the system's JUCE, so this reader stands in for it.
struct FlacReadResult
{
    AudioClip clip;
    juce::String error;     // empty on success

    bool ok() const { return error.isEmpty(); }
};

FlacReadResult readFlacFile (const juce::File& file);

} // namespace vorlen::render
