#pragma once

#include "AudioClip.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace vorlen::render
{

struct RenderOptions
{
    int blockSize = 512;
    bool keepTail = true;   // keep the ring-out after the input ends
};

struct RenderOutcome
{
    AudioClip output;
    int latencySamples = 0;
    int tailSamples = 0;    // samples beyond the input's length
    juce::String error;     // empty on success

    bool ok() const { return error.isEmpty(); }
};

// Output samples quieter than this count as silence when looking for the end of the tail.
constexpr float tailSilence = 1.0e-6f;      // -120 dBFS
constexpr double tailQuietSeconds = 0.2;    // this long below it ends the tail
constexpr double maxTailSeconds = 10.0;

// Runs the processor over the clip offline, in blocks of a fixed size, as a DAW renders a
// track with delay compensation: the latency the processor reports after prepareToPlay is
// taken off the front of the output and made up at the end by feeding silence, so sample n
// of the output belongs to sample n of the input. With keepTail the output continues past
// the input's end until the ring-out has stayed below -120 dBFS for 0.2 s (at most 10 s).
// The main bus is set to the clip's channel count; other buses are switched off.
// progress receives 0..1 after every block.
RenderOutcome renderAligned (juce::AudioProcessor& processor, const AudioClip& input, const RenderOptions& options,
                             const std::function<void (double)>& progress = {});

} // namespace vorlen::render
