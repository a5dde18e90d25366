#pragma once

#include "dsp/filters/AnalogCascade.h"

// Turns band settings into analog prototypes. Pure functions: no state, no allocation, so the
// audio thread and the message thread call them alike.

namespace vorlen
{

constexpr double kMinQ = 0.025;
constexpr double kMaxQ = 60.0;

// Filter order of a slope index (out-of-range indices are clamped): 1,2,3,4,5,6,8,12,16,32.
int slopeOrder (int slope) noexcept;

// The Q a band is designed with: narrowed by the gain for bells when gain-Q interaction is on,
// and always clamped to kMinQ..kMaxQ. gainDb is the gain the band is designed with.
double effectiveQ (double q, double gainDb, int shape, bool gainQ) noexcept;

// The analog prototype of one band. q is already the effective Q. idealBrickwall selects the
// magnitude-only ideal term for the "Brickwall" cuts (used where the band is realised as FIR).
AnalogCascade designBand (int shape, int slope, double frequencyHz, double gainDb, double q,
                          bool idealBrickwall) noexcept;

// The one section of a bell at w0 (rad/s): a boost, inverted for a cut; q is the effective Q.
AnalogSection bellSection (double w0, double gainDb, double q) noexcept;

// The filter that selects the part of the spectrum a band works on: at most one section.
// forDetector: the level detector of dynamic bands (true) or solo and zone shading (false).
AnalogCascade designZoneFilter (int shape, double frequencyHz, double q, bool forDetector) noexcept;

} // namespace vorlen
