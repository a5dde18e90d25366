#pragma once

#include "AudioClip.h"

namespace vorlen::render
{

// The built-in test material: stereo pink noise (independent per channel) followed by a
// logarithmic sine sweep from 20 Hz to 20 kHz, each a few seconds long with short fades at
// the joins. Made the same way on every run, so renders can be compared.
AudioClip makeDemoSignal (double sampleRate = 48000.0);

constexpr double demoNoiseSeconds = 3.0;
constexpr double demoSweepSeconds = 3.0;

} // namespace vorlen::render
