#include "dsp/filters/DigitalConversion.h"

#include "dsp/filters/NumeratorFit.h"
#include "dsp/filters/SectionConversion.h"

#include <algorithm>
#include <cmath>

namespace vorlen
{
namespace
{
constexpr int kMaxRefinementPoints = 192;
constexpr int kMaxFitPoints = 64;
constexpr int kRefinementPasses = 4;
constexpr double kMaxPoleRadius = 0.999999999;

// Per-thread working storage of the joint refinement: too large for an audio thread's stack,
// and fixed in size so that the audio thread never allocates for it.
struct RefinementScratch
{
    double power[kMaxSections][kMaxRefinementPoints]; // digital |H|^2 of each section at each point
    GridPoint points[kMaxRefinementPoints];
    double target[kMaxRefinementPoints];              // analog |H|^2 of the whole band
};

thread_local RefinementScratch scratch;

// Each section was fitted to its own analog response, but what is heard is the product. This
// refits the general sections against the analog response of the whole band divided by what
// the other sections already do, a few times round.
void refineJointly (const AnalogCascade& cascade, double fs, const bool* general, Biquad* biquads) noexcept
{
    RefinementScratch& sc = scratch;
    const int n = cascade.sectionCount;

    int total = 0;
    for (int i = 0; i < n && total < kMaxRefinementPoints; ++i)
    {
        if (! general[i])
            continue;
        SectionGrid grid;
        fillSectionGrid (cascade.sections[i], fs, grid);
        for (int p = 0; p < grid.count && total < kMaxRefinementPoints; ++p)
            sc.points[total++] = grid.points[p];
    }

    for (int p = 0; p < total; ++p)
    {
        double t = 1.0;
        for (int i = 0; i < n; ++i)
            t *= analogPower (cascade.sections[i], sc.points[p].omega * fs);
        sc.target[p] = t;
    }

    for (int i = 0; i < n; ++i)
        for (int p = 0; p < total; ++p)
            sc.power[i][p] = biquadPower (biquads[i], sc.points[p]);

    const int stride = std::max (1, (total + kMaxFitPoints - 1) / kMaxFitPoints);
    GridPoint fitPoints[kMaxFitPoints];
    double fitTargets[kMaxFitPoints];

    for (int pass = 0; pass < kRefinementPasses; ++pass)
    {
        for (int g = 0; g < n; ++g)
        {
            if (! general[g])
                continue;

            int count = 0;
            for (int p = 0; p < total && count < kMaxFitPoints; p += stride)
            {
                double others = 1.0;
                for (int i = 0; i < n; ++i)
                    if (i != g)
                        others *= sc.power[i][p];
                if (others < 1e-30)
                    continue;
                fitPoints[count] = sc.points[p];
                fitTargets[count] = sc.target[p] / others;
                ++count;
            }

            const AnalogSection& s = cascade.sections[g];
            if (count >= 4)
                fitNumerator (biquads[g], s.firstOrder, analogDcPower (s), fitPoints, fitTargets, count);

            for (int p = 0; p < total; ++p)
                sc.power[g][p] = biquadPower (biquads[g], sc.points[p]);
        }
    }
}

// The reciprocal of a boost section: its zeros become the poles, pulled just inside the unit
// circle when the boost had zeros on or outside it.
Biquad invert (const Biquad& b) noexcept
{
    const double beta = b.b0;
    const double c1 = b.b1 / beta, c2 = b.b2 / beta;
    const double disc = c1 * c1 - 4.0 * c2;
    const double radius = disc < 0.0 ? std::sqrt (c2) : 0.5 * (std::abs (c1) + std::sqrt (disc));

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
} // namespace

BiquadCascade toDigital (const AnalogCascade& cascade, double fs) noexcept
{
    BiquadCascade out;
    const int n = std::clamp (cascade.sectionCount, 0, kMaxSections);

    bool general[kMaxSections] {};
    int generalCount = 0, invertedCount = 0;
    for (int i = 0; i < n; ++i)
    {
        const AnalogSection& s = cascade.sections[i];
        out.biquads[i] = convertSection (s, fs);
        general[i] = conversionClass (s, fs) == ConversionClass::general;
        generalCount += general[i] ? 1 : 0;
        invertedCount += s.inverted ? 1 : 0;
    }
    out.sectionCount = n;

    if (generalCount > 1 && (invertedCount == 0 || invertedCount == n))
        refineJointly (cascade, fs, general, out.biquads);

    for (int i = 0; i < n; ++i)
        if (cascade.sections[i].inverted)
            out.biquads[i] = invert (out.biquads[i]);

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
