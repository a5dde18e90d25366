#include "dsp/filters/SectionConversion.h"

#include "dsp/filters/ConversionLoops.h"
#include "dsp/filters/NumeratorFit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace vorlen
{
namespace
{
constexpr double kPi = std::numbers::pi;
constexpr double kMaxPoleAngle = 2.9845130209103035;   // 0.95 pi
constexpr double kMaxMatchAngle = 2.827433388230814;   // 0.9 pi
constexpr double kUpperBandAngle = 2.0734511513692637; // 0.66 pi

// Pole, zero and centre frequency of a section in rad/s; zero is 0 when there is none.
struct SectionFrequencies
{
    double pole = 0.0;
    double zero = 0.0;
    double centre = 0.0;
};

SectionFrequencies frequenciesOf (const AnalogSection& s) noexcept
{
    SectionFrequencies f;
    if (s.firstOrder)
    {
        f.pole = s.den0 * s.w0;
        if (s.num1 > 0.0 && s.num0 > 0.0)
            f.zero = s.w0 * s.num0 / s.num1;
    }
    else
    {
        f.pole = std::sqrt (s.den0) * s.w0;
        if (s.num2 > 0.0 && s.num0 > 0.0)
            f.zero = s.w0 * std::sqrt (s.num0 / s.num2);
    }
    f.centre = f.zero > 0.0 ? std::sqrt (f.pole * f.zero) : f.pole;
    return f;
}

double normalisedCentre (const SectionFrequencies& f, double fs) noexcept
{
    return std::clamp (f.centre / fs, 1e-6, kPi);
}

// Bilinear transform prewarped at the section's centre (capped at 0.9 Nyquist).
Biquad bilinear (const AnalogSection& s, double fs, double centre) noexcept
{
    return bilinearWith (s, bilinearFactor (s.w0, fs, centre));
}

// A general second-order section whose numerator fit failed (no real factorisation, or a cut
// whose zeros came too close to the unit circle, see fitNumerator). Where the
// section has two finite zeros and a response at DC, they are mapped like the poles and scaled
// to match DC: that keeps a resonance near the top of the band where the analog one is, which a
// bilinear transform prewarped at the centre does not. Otherwise the bilinear transform.
Biquad unfittedSection (const AnalogSection& s, double fs, double centre, Biquad b) noexcept
{
    if (s.firstOrder || s.num0 <= 0.0 || s.num2 <= 0.0)
        return bilinear (s, fs, centre);

    double z1 = 0.0, z2 = 0.0;
    impulseInvariantPair (s.num0 / s.num2, s.num1 / s.num2, s.w0 / fs, z1, z2);
    const double scale = std::sqrt (denominatorPowers (b.a1, b.a2).c0 * analogDcPower (s))
                       / std::abs (1.0 + z1 + z2);
    b.b0 = scale;
    b.b1 = scale * z1;
    b.b2 = scale * z2;
    return b;
}

double sweepWeight (double omega, double fs) noexcept
{
    if (omega > 2.0 * kPi * 20000.0 / fs)
        return 0.1;
    return omega > kUpperBandAngle ? 0.3 : 1.0;
}

double centreWeight (double omega, double fs) noexcept
{
    if (omega > 2.0 * kPi * 20000.0 / fs)
        return 0.4;
    return omega > kUpperBandAngle ? 1.2 : 4.0;
}

// The 40-point log sweep from start to pi, computed once per start and rate.
const FitPoints& logSweep (double start, double fs, SweepCache& cache) noexcept
{
    if (cache.start != start || cache.fs != fs)
    {
        cache.sweep.count = 0;
        for (int i = 0; i < kSweepPoints; ++i)
        {
            const double omega = start * std::pow (kPi / start, i / 39.0);
            cache.sweep.add (omega, sweepWeight (omega, fs));
        }
        cache.start = start;
        cache.fs = fs;
    }
    return cache.sweep;
}

// Numerator beta (1 - z^-1)^order with beta fitted, relative to the target, on a log sweep.
void fitHighPass (const AnalogSection& s, double fs, double wn, SweepCache& cache, Biquad& b) noexcept
{
    const PowerForm den = denominatorPowers (b.a1, b.a2);
    const FitPoints& sweep = logSweep (std::clamp (wn / 16.0, 1e-6, 0.05), fs, cache);
    double sumV = 0.0, sumV2 = 0.0;

    for (int i = 0; i < sweep.count; ++i)
    {
        const double phi = sweep.phi[i];
        const double t = den.at (phi, sweep.psi[i]) * analogPower (s, sweep.omega[i] * fs);
        if (t <= 1e-300)
            continue;
        const double basis = s.firstOrder ? 4.0 * phi : 16.0 * phi * phi;
        const double v = basis / t;
        sumV += v;
        sumV2 += v * v;
    }

    const double beta = sumV2 > 0.0 ? std::sqrt (std::max (sumV / sumV2, 0.0)) : 0.0;
    b.b0 = beta;
    b.b1 = s.firstOrder ? -beta : -2.0 * beta;
    b.b2 = s.firstOrder ? 0.0 : beta;
}

// Zeros on the frequency axis (a notch). Below Nyquist they go exactly onto the unit circle at
// the zero frequency, scaled to match DC: matching |B|^2 at DC, Nyquist and the centre instead
// leaves no realisable numerator once the impulse-invariant poles stop following the analog
// ones, and its zeros then land beside the notch frequency with a null only 15 to 30 dB deep.
// A zero frequency at or above Nyquist has no null inside the band, and there the three-point
// match follows the analog skirt.
void fitAxisZeros (const AnalogSection& s, double fs, double wn, double zero, Biquad& b) noexcept
{
    const PowerForm den = denominatorPowers (b.a1, b.a2);
    const double wz = zero / fs;
    if (wz < kPi)
    {
        const double c = std::cos (wz);
        const double beta = std::sqrt (den.c0 * analogDcPower (s)) / (2.0 - 2.0 * c);
        b.b0 = beta;
        b.b1 = -2.0 * c * beta;
        b.b2 = beta;
        return;
    }

    const double wm = std::min (wn, kMaxMatchAngle);
    const double phiM = phiOf (wm);
    const double bigB0 = den.c0 * analogDcPower (s);
    const double bigB1 = den.c1 * analogPower (s, kPi * fs);
    const double bigB2 = (den.at (phiM, psiOf (phiM)) * analogPower (s, wm * fs) - bigB0 * (1.0 - phiM) - bigB1 * phiM)
                       / (4.0 * phiM * (1.0 - phiM));
    numeratorFromPowers (bigB0, bigB1, bigB2, b);
}

} // namespace

double bilinearFactor (double w0, double fs, double centre) noexcept
{
    const double wm = std::min (0.9 * kPi * fs, centre);
    const double halfT = wm / (2.0 * fs);
    const double k = halfT > 1e-12 ? wm / std::tan (halfT) : 2.0 * fs;
    return k / w0;
}

Biquad bilinearWith (const AnalogSection& s, double beta) noexcept
{
    Biquad b;
    if (s.firstOrder)
    {
        const double e = s.den0 + beta;
        b.b0 = (s.num0 + s.num1 * beta) / e;
        b.b1 = (s.num0 - s.num1 * beta) / e;
        b.a1 = (s.den0 - beta) / e;
        return b;
    }

    const double beta2 = beta * beta;
    const double e = s.den0 + s.den1 * beta + beta2;
    b.b0 = (s.num0 + s.num1 * beta + s.num2 * beta2) / e;
    b.b1 = 2.0 * (s.num0 - s.num2 * beta2) / e;
    b.b2 = (s.num0 - s.num1 * beta + s.num2 * beta2) / e;
    b.a1 = 2.0 * (s.den0 - beta2) / e;
    b.a2 = (s.den0 - s.den1 * beta + beta2) / e;
    return b;
}

void impulseInvariantPair (double c0, double c1, double wT, double& a1, double& a2) noexcept
{
    const double d = c1 * c1 - 4.0 * c0;
    if (d < 0.0)
    {
        const double r = std::exp (-0.5 * c1 * wT);
        const double theta = std::min (0.5 * std::sqrt (-d) * wT, kMaxPoleAngle);
        a1 = -2.0 * r * std::cos (theta);
        a2 = r * r;
    }
    else
    {
        const double root = std::sqrt (d);
        const double p1 = std::exp (0.5 * (root - c1) * wT);
        const double p2 = std::exp (0.5 * (-c1 - root) * wT);
        a1 = -(p1 + p2);
        a2 = p1 * p2;
    }
}

void setPoles (const AnalogSection& s, double fs, Biquad& b) noexcept
{
    const double wT = s.w0 / fs;
    if (s.firstOrder)
    {
        b.a1 = -std::exp (-s.den0 * wT);
        b.a2 = 0.0;
        return;
    }
    impulseInvariantPair (s.den0, s.den1, wT, b.a1, b.a2);
}

double sectionCentre (const AnalogSection& s) noexcept
{
    return frequenciesOf (s).centre;
}

ConversionClass conversionClass (const AnalogSection& s, double fs) noexcept
{
    const SectionFrequencies f = frequenciesOf (s);
    if (std::max (f.zero, f.pole) / fs < 0.03)
        return ConversionClass::low;
    if (s.num0 == 0.0 && ((s.firstOrder && s.num1 > 0.0) || (! s.firstOrder && s.num1 == 0.0 && s.num2 > 0.0)))
        return ConversionClass::highPass;
    if (! s.firstOrder && s.num1 == 0.0 && s.num0 > 0.0 && s.num2 > 0.0)
        return ConversionClass::axisZeros;
    return ConversionClass::general;
}

double maxZeroRadius (const AnalogSection& s, double fs) noexcept
{
    if (! s.inverted)
        return std::numeric_limits<double>::infinity();

    const double wT = s.w0 / fs;
    double analogZeros = 1.0;
    if (s.firstOrder && s.num1 > 0.0)
        analogZeros = std::exp (-s.num0 / s.num1 * wT);
    else if (! s.firstOrder && s.num2 > 0.0)
    {
        double z1 = 0.0, z2 = 0.0;
        impulseInvariantPair (s.num0 / s.num2, s.num1 / s.num2, wT, z1, z2);
        analogZeros = rootRadius (z1, z2);
    }
    return 1.0 - 0.25 * (1.0 - analogZeros);
}

double normalisedCentre (const AnalogSection& s, double fs) noexcept
{
    return normalisedCentre (frequenciesOf (s), fs);
}

double clusterSpacing (const AnalogSection& s) noexcept
{
    const double poleQ = s.firstOrder ? 0.5 : std::sqrt (s.den0) / std::max (s.den1, 1e-9);
    return std::clamp (1.4427 / poleQ, 0.05, 2.0);
}

void centreCluster (double wn, double centrePhi, double spacing, double fs, FitPoints& cluster) noexcept
{
    cluster.count = 0;
    for (int j = -4; j <= 4; ++j)
    {
        // At the centre itself the offset is exp2 (0) = 1 and omega is wn, whose phi is given.
        const double omega = j == 0 ? wn : wn * std::exp2 (j * spacing / 8.0);
        if (omega >= kPi)
            continue;
        if (j == 0)
            cluster.add (omega, centrePhi, centreWeight (omega, fs));
        else
            cluster.add (omega, centreWeight (omega, fs));
    }
}

void fillSectionGrid (const AnalogSection& s, double fs, FitPoints& grid, SweepCache& cache) noexcept
{
    const double wn = normalisedCentre (s, fs);
    grid = logSweep (std::clamp (wn / 16.0, 1e-5, 0.05), fs, cache);

    const double spacing = clusterSpacing (s);
    if (cache.centre != wn || cache.spacing != spacing || cache.clusterFs != fs)
    {
        centreCluster (wn, phiOf (wn), spacing, fs, cache.cluster);
        cache.centre = wn;
        cache.spacing = spacing;
        cache.clusterFs = fs;
    }

    for (int j = 0; j < cache.cluster.count && grid.count < kMaxFitPoints; ++j)
        grid.addFrom (cache.cluster, j);
}

Biquad convertSection (const AnalogSection& s, double fs, FitPoints& grid, SweepCache& sweep) noexcept
{
    grid.count = 0;
    const SectionFrequencies f = frequenciesOf (s);
    const ConversionClass kind = conversionClass (s, fs);
    if (kind == ConversionClass::low)
        return bilinear (s, fs, f.centre);

    Biquad b;
    setPoles (s, fs, b);
    const double wn = normalisedCentre (f, fs);

    if (kind == ConversionClass::highPass)
        fitHighPass (s, fs, wn, sweep, b);
    else if (kind == ConversionClass::axisZeros)
        fitAxisZeros (s, fs, wn, f.zero, b);
    else
    {
        fillSectionGrid (s, fs, grid, sweep);
        double targets[kMaxFitPoints];
        sectionTargets (s, denominatorPowers (b.a1, b.a2), grid, fs, targets);
        if (! fitNumerator (b, s.firstOrder, maxZeroRadius (s, fs), analogDcPower (s), grid, grid.weight, targets))
            return unfittedSection (s, fs, f.centre, b);
    }
    return b;
}

Biquad convertSection (const AnalogSection& s, double fs) noexcept
{
    FitPoints grid;
    SweepCache sweep;
    return convertSection (s, fs, grid, sweep);
}

} // namespace vorlen
