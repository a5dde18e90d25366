#pragma once

#include "dsp/filters/DigitalConversion.h"

// The conversion as the tests call it: one band at a time on one thread, so one scratch serves
// them all.

namespace vorlen::test
{

inline BiquadCascade convert (const AnalogCascade& analog, double fs)
{
    static ConversionScratch scratch;
    return toDigital (analog, fs, scratch);
}

} // namespace vorlen::test
