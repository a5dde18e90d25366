#pragma once

#include "dsp/filters/AnalogCascade.h"

// Digital realisation of a band: second-order sections run in series.

namespace vorlen
{

// (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2); the default is unity.
struct Biquad
{
    double b0 = 1.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double a1 = 0.0;
    double a2 = 0.0;
};

// Biquad i realises analog section i; the ones beyond sectionCount are unity.
struct BiquadCascade
{
    int sectionCount = 0;
    Biquad biquads[kMaxSections] {};
};

} // namespace vorlen
