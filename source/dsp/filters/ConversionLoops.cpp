// Compiled once per instruction set by Highway (foreach_target.h includes this file again for
// each); the build keeps floating-point contraction off here, so that no multiply and add fuse
// and every target rounds as the plain loops do.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "dsp/filters/ConversionLoops.cpp"
#include <hwy/foreach_target.h>

#include <hwy/highway.h>

#include "dsp/filters/ConversionLoops.h"

HWY_BEFORE_NAMESPACE();
namespace vorlen
{
namespace HWY_NAMESPACE
{

// The loops work on local copies of the section and of the points, which nothing else can
// write, so that the compiler keeps the section's fields out of the loop and vectorises it.

void SectionTargets (const AnalogSection& section, const PowerForm& den, const FitPoints& points, double fs,
                     double* targets)
{
    const AnalogSection s = section;
    const PowerForm a = den;
    const int count = points.count;
    double t[kMaxFitPoints];
    for (int i = 0; i < count; ++i)
        t[i] = a.at (points.phi[i], points.psi[i]) * analogPower (s, points.omega[i] * fs);
    for (int i = 0; i < count; ++i)
        targets[i] = t[i];
}

void MultiplyAnalogPower (const AnalogSection& section, const FitPoints& points, double fs, double* product)
{
    const AnalogSection s = section;
    const int count = points.count;
    double h[kMaxFitPoints];
    for (int i = 0; i < count; ++i)
        h[i] = analogPower (s, points.omega[i] * fs);
    for (int i = 0; i < count; ++i)
        product[i] *= h[i];
}

void NumeratorPower (const PowerForm& num, const FitPoints& points, const double* denominator, double* power)
{
    const PowerForm b = num;
    const int count = points.count;
    double p[kMaxFitPoints];
    for (int i = 0; i < count; ++i)
        p[i] = b.at (points.phi[i], points.psi[i]) / denominator[i];
    for (int i = 0; i < count; ++i)
        power[i] = p[i];
}

int RefitTargets (const FitPoints& points, const double* before, const double (*powerAfter)[kMaxFitPoints],
                  int afterCount, const double* denominator, const double* target, double* weights,
                  double* numeratorTargets)
{
    const int count = points.count;

    // Section by section over all points, so that the products of the points advance side by
    // side instead of as one long chain of dependent multiplications.
    double others[kMaxFitPoints];
    for (int p = 0; p < count; ++p)
        others[p] = before[p];
    for (int i = 0; i < afterCount; ++i)
        for (int p = 0; p < count; ++p)
            others[p] *= powerAfter[i][p];

    double w[kMaxFitPoints], n[kMaxFitPoints];
    int used = 0;
    for (int p = 0; p < count; ++p)
    {
        const bool heard = ! (others[p] < 1e-30);
        const double targetHere = denominator[p] * (target[p] / others[p]);
        w[p] = heard ? points.weight[p] : 0.0;
        n[p] = heard ? targetHere : 0.0;
        used += heard ? 1 : 0;
    }
    for (int p = 0; p < count; ++p)
    {
        weights[p] = w[p];
        numeratorTargets[p] = n[p];
    }
    return used;
}

FitSums FitSumsFor (const FitPoints& points, const double* weights, const double* numeratorTargets, double bigB0,
                    bool firstOrder)
{
    const int count = points.count;
    const double* phi = points.phi;
    const double* psi = points.psi;

    // Residuals and relative weights first, in a loop of independent points; then the sums, in
    // point order.
    double r[kMaxFitPoints], u[kMaxFitPoints];
    for (int i = 0; i < count; ++i)
    {
        const double n = numeratorTargets[i];
        const double e = n + 1e-30;
        r[i] = n - (1.0 - phi[i]) * bigB0;
        u[i] = weights[i] / (e * e);
    }

    FitSums s;
    if (firstOrder)
    {
        for (int i = 0; i < count; ++i)
        {
            s.s11 += u[i] * phi[i] * phi[i];
            s.r1 += u[i] * phi[i] * r[i];
        }
        return s;
    }

    for (int i = 0; i < count; ++i)
    {
        s.s11 += u[i] * phi[i] * phi[i];
        s.s12 += u[i] * phi[i] * psi[i];
        s.s22 += u[i] * psi[i] * psi[i];
        s.r1 += u[i] * phi[i] * r[i];
        s.r2 += u[i] * psi[i] * r[i];
    }
    return s;
}

} // namespace HWY_NAMESPACE
} // namespace vorlen
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace vorlen
{

HWY_EXPORT (SectionTargets);
HWY_EXPORT (MultiplyAnalogPower);
HWY_EXPORT (NumeratorPower);
HWY_EXPORT (RefitTargets);
HWY_EXPORT (FitSumsFor);

void sectionTargets (const AnalogSection& section, const PowerForm& den, const FitPoints& points, double fs,
                     double* targets) noexcept
{
    HWY_DYNAMIC_DISPATCH (SectionTargets) (section, den, points, fs, targets);
}

void multiplyAnalogPower (const AnalogSection& section, const FitPoints& points, double fs, double* product) noexcept
{
    HWY_DYNAMIC_DISPATCH (MultiplyAnalogPower) (section, points, fs, product);
}

void numeratorPower (const PowerForm& num, const FitPoints& points, const double* denominator, double* power) noexcept
{
    HWY_DYNAMIC_DISPATCH (NumeratorPower) (num, points, denominator, power);
}

int refitTargets (const FitPoints& points, const double* before, const double (*powerAfter)[kMaxFitPoints],
                  int afterCount, const double* denominator, const double* target, double* weights,
                  double* numeratorTargets) noexcept
{
    return HWY_DYNAMIC_DISPATCH (RefitTargets) (points, before, powerAfter, afterCount, denominator, target, weights,
                                                numeratorTargets);
}

FitSums fitSums (const FitPoints& points, const double* weights, const double* numeratorTargets, double bigB0,
                 bool firstOrder) noexcept
{
    return HWY_DYNAMIC_DISPATCH (FitSumsFor) (points, weights, numeratorTargets, bigB0, firstOrder);
}

} // namespace vorlen
#endif
