#pragma once

#include "dsp/filters/ConversionMath.h"
#include "dsp/filters/SectionConversion.h"

// Working storage of a band's digital conversion. It is too large for an audio thread's stack,
// and it must not be thread-local: a plug-in module loaded at run time gets thread-local storage
// from the allocator on each thread's first use. So whoever converts on the audio thread owns
// one and passes it in; the values left in it between conversions never change a result.

namespace vorlen
{

struct ConversionScratch
{
    FitPoints grids[kMaxSections];                   // fitted points of each general section
    SweepCache sweep;
    FitPoints points;                                // the points the joint refinement fits on
    double target[kMaxFitPoints];                    // analog |H|^2 of the whole band there
    double power[kMaxSections][kMaxFitPoints];       // digital |H|^2 of each section there
    double denominator[kMaxSections][kMaxFitPoints]; // |A|^2 of each section there (poles stay)
};

} // namespace vorlen
