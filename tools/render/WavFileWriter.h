#pragma once

#include "AudioClip.h"
#include "RenderArguments.h"

#include <juce_core/juce_core.h>

namespace vorlen::render
{

int bitsPerSample (OutputFormat format);
juce::String describeFormat (OutputFormat format);

// Writes the clip as a WAV file. The audio goes to a temporary file next to the target that
// replaces it only once complete, so a failed write never leaves a half-written file behind.
// Returns an error line, or an empty string on success.
juce::String writeWavFile (const juce::File& file, const AudioClip& clip, OutputFormat format);

} // namespace vorlen::render
