#pragma once

#include "AudioClip.h"

#include <juce_core/juce_core.h>

namespace vorlen::render
{

struct AudioFileRead
{
    AudioClip clip;
    juce::String error;     // one line naming the file and the reason; empty on success

    bool ok() const { return error.isEmpty(); }
};

// Reads a whole WAV or FLAC file, told apart by their contents rather than by the file name.
AudioFileRead readAudioFile (const juce::File& file);

} // namespace vorlen::render
