#include "dsp/filters/DigitalConversion.h"

#include "dsp/filters/ConversionLoops.h"
#include "dsp/filters/NumeratorFit.h"
#include "dsp/filters/SectionConversion.h"

#include <algorithm>
#include <cmath>

namespace vorlen
{
namespace
{
constexpr int kMaxRefinementPoints = 192;
constexpr int kRefinementPasses = 4;
constexpr double kMaxPoleRadius = 0.999999999;

// Refits section g of n against the band's analog response divided by what the other sections
// do (before: the product of the sections ahead of it), then updates its row of powers.
void refitSection (const AnalogSection& s, int g, int n, double zeroLimit, const double* before,
                   ConversionScratch& sc, Biquad& biquad) noexcept
{
    const FitPoints& points = sc.points;
    const double* denominator = sc.denominator[g];

    // A point where the other sections leave (almost) nothing says nothing about this one: it
    // takes no part.
    double weights[kMaxFitPoints], numeratorTargets[kMaxFitPoints];
    const int used = refitTargets (points, before, sc.power + g + 1, n - g - 1, denominator, sc.target, weights,
                                   numeratorTargets);

    if (used >= 4)
        fitNumerator (biquad, s.firstOrder, zeroLimit, analogDcPower (s), points, weights, numeratorTargets);

    numeratorPower (numeratorPowers (biquad), points, denominator, sc.power[g]);
}

// Each section was fitted to its own analog response, but what is heard is the product. This
// refits the general sections against the analog response of the whole band divided by what
// the other sections already do, a few times round.
//
// The fits use every k-th of the (at most 192) collected grid points, k chosen so that at most
// 64 remain; only those points are ever evaluated.
void refineJointly (const AnalogCascade& cascade, int n, double fs, const bool* general, Biquad* biquads,
                    ConversionScratch& sc) noexcept
{
    int total = 0;
    for (int i = 0; i < n; ++i)
        if (general[i])
            total += sc.grids[i].count;
    total = std::min (total, kMaxRefinementPoints);

    const int stride = std::max (1, (total + kMaxFitPoints - 1) / kMaxFitPoints);
    FitPoints& points = sc.points;
    points.count = 0;
    for (int i = 0, p = 0; i < n && p < total; ++i)
    {
        if (! general[i])
            continue;
        for (int j = 0; j < sc.grids[i].count && p < total; ++j, ++p)
            if (p % stride == 0)
                points.addFrom (sc.grids[i], j);
    }
    const int count = points.count;

    std::fill (sc.target, sc.target + count, 1.0);
    for (int i = 0; i < n; ++i)
        multiplyAnalogPower (cascade.sections[i], points, fs, sc.target);

    for (int i = 0; i < n; ++i)
    {
        const PowerForm den = denominatorPowers (biquads[i].a1, biquads[i].a2);
        for (int p = 0; p < count; ++p)
            sc.denominator[i][p] = den.at (points.phi[p], points.psi[p]);
        numeratorPower (numeratorPowers (biquads[i]), points, sc.denominator[i], sc.power[i]);
    }

    double zeroLimits[kMaxSections];
    for (int i = 0; i < n; ++i)
        zeroLimits[i] = maxZeroRadius (cascade.sections[i], fs);

    for (int pass = 0; pass < kRefinementPasses; ++pass)
    {
        // The product of the sections before g, carried along as g advances (and taken after
        // their refits in this pass), so that only the sections after g are multiplied in anew.
        double before[kMaxFitPoints];
        std::fill (before, before + count, 1.0);

        for (int g = 0; g < n; ++g)
        {
            if (general[g])
                refitSection (cascade.sections[g], g, n, zeroLimits[g], before, sc, biquads[g]);

            for (int p = 0; p < count; ++p)
                before[p] *= sc.power[g][p];
        }
    }
}

} // namespace

Biquad invertBoost (const Biquad& b) noexcept
{
    const double beta = b.b0;
    const double c1 = b.b1 / beta, c2 = b.b2 / beta;
    const double radius = rootRadius (c1, c2);

    Biquad r;
    r.b0 = 1.0 / beta;
    r.b1 = b.a1 / beta;
    r.b2 = b.a2 / beta;
    r.a1 = c1;
    r.a2 = c2;
    if (radius > kMaxPoleRadius)
    {
        const double k = kMaxPoleRadius / radius;
        r.a1 = c1 * k;
        r.a2 = c2 * k * k;
    }
    return r;
}

BiquadCascade toDigital (const AnalogCascade& cascade, double fs, ConversionScratch& sc) noexcept
{
    return toDigital (cascade, fs, sc, sc.sweep);
}

BiquadCascade toDigital (const AnalogCascade& cascade, double fs, ConversionScratch& sc, SweepCache& sweep) noexcept
{
    BiquadCascade out;
    const int n = std::clamp (cascade.sectionCount, 0, kMaxSections);

    bool general[kMaxSections] {};
    int generalCount = 0, invertedCount = 0;
    for (int i = 0; i < n; ++i)
    {
        const AnalogSection& s = cascade.sections[i];
        out.biquads[i] = convertSection (s, fs, sc.grids[i], sweep);
        general[i] = conversionClass (s, fs) == ConversionClass::general;
        generalCount += general[i] ? 1 : 0;
        invertedCount += s.inverted ? 1 : 0;
    }
    out.sectionCount = n;

    if (generalCount > 1 && (invertedCount == 0 || invertedCount == n))
        refineJointly (cascade, n, fs, general, out.biquads, sc);

    for (int i = 0; i < n; ++i)
        if (cascade.sections[i].inverted)
            out.biquads[i] = invertBoost (out.biquads[i]);

    if (std::abs (cascade.gain - 1.0) > 1e-12)
    {
        out.sectionCount = std::max (out.sectionCount, 1);
        Biquad& first = out.biquads[0];
        first.b0 *= cascade.gain;
        first.b1 *= cascade.gain;
        first.b2 *= cascade.gain;
    }
    return out;
}

} // namespace vorlen
