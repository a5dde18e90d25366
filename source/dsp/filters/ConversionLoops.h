#pragma once

#include "dsp/filters/ConversionMath.h"

// The digital conversion's loops over fit points, compiled for each instruction set the CPU may
// have and picked at run time. Each point is worked out on its own in the same order of
// operations on every set, and sums run point by point as before, so every set gives the same
// coefficients bit for bit.

namespace vorlen
{

// targets[i] = |A|^2 times the section's analog |H|^2 at each point (den holds |A|^2's form).
void sectionTargets (const AnalogSection& section, const PowerForm& den, const FitPoints& points, double fs,
                     double* targets) noexcept;

// product[i] *= the section's analog |H|^2 at each point.
void multiplyAnalogPower (const AnalogSection& section, const FitPoints& points, double fs, double* product) noexcept;

// power[i] = |B|^2 / |A|^2 at each point, for the numerator form num and |A|^2 in denominator.
void numeratorPower (const PowerForm& num, const FitPoints& points, const double* denominator, double* power) noexcept;

// What one section of a joint refinement is fitted to: the band's target divided by what the
// other sections do (the product before it, times rows of power after it), turned into numerator
// targets with denominator. Points where the others leave less than 1e-30 get weight 0. Returns
// how many points take part.
int refitTargets (const FitPoints& points, const double* before, const double (*powerAfter)[kMaxFitPoints],
                  int afterCount, const double* denominator, const double* target, double* weights,
                  double* numeratorTargets) noexcept;

// The sums of the weighted least-squares numerator fit, with the residual taken after the exact
// DC term bigB0 and each point weighted relative to its target. First order uses s11 and r1.
struct FitSums
{
    double s11 = 0.0;
    double s12 = 0.0;
    double s22 = 0.0;
    double r1 = 0.0;
    double r2 = 0.0;
};

FitSums fitSums (const FitPoints& points, const double* weights, const double* numeratorTargets, double bigB0,
                 bool firstOrder) noexcept;

} // namespace vorlen
