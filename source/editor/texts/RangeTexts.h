#pragma once

#include "EditorTexts.h"

// The hover texts that name a range, written from the limits the parameters are built with, so
// a changed range changes its text too. Built once; the tooltips keep pointers to them.

namespace vorlen::rangetexts
{

const TextPair& bandFrequency(); // "Frequency of the band, 10 Hz to 30 kHz."
const TextPair& bandGain();      // "Gain, -30 to +30 dB."
const TextPair& outputGain();    // "Output gain, -36 to +36 dB."

} // namespace vorlen::rangetexts
