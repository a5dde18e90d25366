#include "KernelDesigner.h"

#include "dsp/fft/WindowFunctions.h"
#include "dsp/filters/FilterDesign.h"
#include "dsp/filters/FilterResponse.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace vorlen
{

namespace
{

constexpr double kGridLowHz = 2.0;
constexpr double kKaiserBeta = 8.0;
constexpr float kKernelFloorDb = -240.0f;

// Dynamics moves the gain of these shapes only; a spectral band does its work elsewhere.
bool appliesDynamicOffset (const BandSettings& b) noexcept
{
    return b.dynamic && ! b.spectral && hasDynamicGain (b.shape);
}

std::size_t index (int i) noexcept
{
    return static_cast<std::size_t> (i);
}

} // namespace

int KernelDesigner::kernelLength (int lpRes, int rateFactor) noexcept
{
    return (2048 << std::clamp (lpRes, 0, kResolutions - 1)) * rateFactor;
}

void KernelDesigner::prepare (double rate, int factor)
{
    sampleRate = rate;
    rateFactor = factor;

    gridHz.resize (kGridPoints);
    const double top = sampleRate / 2.0 / kGridLowHz;
    for (int i = 0; i < kGridPoints; ++i)
        gridHz[index (i)] = kGridLowHz * std::pow (top, static_cast<double> (i) / (kGridPoints - 1));

    bandCurves.assign (kNumBands, BandCurve {});
    classCurves.assign (kClasses, {});
    power.assign (kGridPoints, 0.0);

    const int longest = kernelLength (kResolutions - 1, rateFactor);
    for (int r = 0; r < kResolutions; ++r)
    {
        const int n = kernelLength (r, rateFactor);
        kernelFfts[index (r)].prepare (2 * n);

        // w(d) = I0(beta sqrt(1 - (d / (N/2))^2)) / I0(beta), zero at the ends.
        auto& w = kaiser[index (r)];
        w.resize (index (n));
        const double half = n / 2.0;
        const double norm = besselI0 (kKaiserBeta);
        for (int i = 0; i < n; ++i)
        {
            const double x = (i - half) / half;
            w[index (i)] = std::abs (x) >= 1.0 ? 0.0 : besselI0 (kKaiserBeta * std::sqrt (1.0 - x * x)) / norm;
        }
    }
    partitionFft.prepare (2 * kPartitionSize);

    for (auto& m : magnitudes)
        m.assign (index (longest + 1), 1.0);
    routeMagnitude.assign (index (longest + 1), 0.0);
    spectrum.assign (index (longest + 1), {});
    impulse.assign (index (2 * longest), 0.0);
    kernel.assign (index (longest), 0.0);
    segment.assign (2 * kPartitionSize, 0.0);
    segmentSpectrum.assign (kPartitionBins, {});

    last = {};
    designedOnce = false;
}

bool KernelDesigner::needsDesign (const DesignRequest& r) const noexcept
{
    if (! designedOnce || r.generation != last.generation || r.lpRes != last.lpRes || r.stereo != last.stereo
        || r.gainQ != last.gainQ)
        return true;

    for (std::size_t i = 0; i < r.dynamicOffsetsDb.size(); ++i)
        if (std::abs (r.dynamicOffsetsDb[i] - last.dynamicOffsetsDb[i]) > 0.1f)
            return true;
    return false;
}

void KernelDesigner::design (const DesignRequest& request, KernelSlot& slot) noexcept
{
    const int resolution = std::clamp (request.lpRes, 0, kResolutions - 1);
    const int n = kernelLength (resolution, rateFactor);

    std::array<bool, kClasses> used {};
    accumulate (request, used);
    binMagnitudes (n, used);

    const auto& left = magnitudes[0];
    const auto& right = magnitudes[1];
    const auto& mid = magnitudes[2];
    const auto& side = magnitudes[3];
    const bool midSide = request.stereo && (used[classMid] || used[classSide]);
    // Without left or right bands the right channel's magnitudes are the left's, bin for bin.
    const bool sameRoutes = ! midSide && ! used[classLeft] && ! used[classRight];

    const auto route = [&] (int which, auto magnitudeOfBin) {
        for (int k = 0; k <= n; ++k)
            routeMagnitude[index (k)] = magnitudeOfBin (index (k));
        makeKernel (resolution, routeMagnitude, slot, which);
    };

    // Left and right bands act before mid and side: out = M (in L/R) with M the mid/side matrix
    // ((mid + side) / 2, (mid - side) / 2; (mid - side) / 2, (mid + side) / 2).
    if (midSide)
    {
        route (routeLL, [&] (std::size_t k) { return 0.5 * (mid[k] + side[k]) * left[k]; });
        route (routeRL, [&] (std::size_t k) { return 0.5 * (mid[k] - side[k]) * right[k]; });
        route (routeLR, [&] (std::size_t k) { return 0.5 * (mid[k] - side[k]) * left[k]; });
        route (routeRR, [&] (std::size_t k) { return 0.5 * (mid[k] + side[k]) * right[k]; });
    }
    else
    {
        makeKernel (resolution, left, slot, routeLL);
        if (request.stereo && ! sameRoutes)
            makeKernel (resolution, right, slot, routeRR);
    }

    slot.sameRoutes = sameRoutes;
    slot.length = n;
    slot.partitions = n / kPartitionSize;
    slot.midSide = midSide;
    slot.stereo = request.stereo;
    slot.generation = request.generation;

    last = request;
    designedOnce = true;
}

void KernelDesigner::accumulate (const DesignRequest& request, std::array<bool, kClasses>& used) noexcept
{
    for (auto& curve : classCurves)
        curve.fill (0.0f);

    for (int i = 0; i < kNumBands; ++i)
    {
        const BandSettings& band = request.bands[index (i)];
        if (! band.used || ! band.enabled)
            continue;

        int placementClass = classStereo;
        switch (band.placement)
        {
            case placeLeft:  placementClass = request.stereo ? classLeft : classStereo; break;
            case placeRight: placementClass = request.stereo ? classRight : classStereo; break;
            case placeMid:   placementClass = request.stereo ? classMid : classStereo; break;
            case placeSide:  placementClass = request.stereo ? classSide : -1; break;
            default: break;
        }
        if (placementClass < 0)
            continue;

        double gainDb = static_cast<double> (band.gain);
        if (appliesDynamicOffset (band))
            gainDb += static_cast<double> (request.dynamicOffsetsDb[index (i)]);
        const double q = effectiveQ (static_cast<double> (band.q), gainDb, band.shape, request.gainQ);

        BandCurve& curve = bandCurves[index (i)];
        updateBandCurve (curve, band, gainDb, q);

        auto& target = classCurves[index (placementClass)];
        for (int p = 0; p < kGridPoints; ++p)
            target[index (p)] += curve.db[index (p)];
        used[index (placementClass)] = true;
    }
}

void KernelDesigner::updateBandCurve (BandCurve& curve, const BandSettings& band, double gainDb, double q) noexcept
{
    const double frequency = static_cast<double> (band.frequency);
    if (curve.valid && curve.shape == band.shape && curve.slope == band.slope && curve.frequency == frequency
        && curve.gainDb == gainDb && curve.q == q)
        return;

    const AnalogCascade cascade = designBand (band.shape, band.slope, frequency, gainDb, q, true);
    squaredMagnitudes (cascade, gridHz.data(), kGridPoints, power.data());

    // 10 log10 of the power is 20 log10 of the magnitude, floored at a magnitude of 1e-12.
    for (int p = 0; p < kGridPoints; ++p)
        curve.db[index (p)] = std::max (static_cast<float> (10.0 * std::log10 (std::max (power[index (p)], 1e-24))),
                                        kKernelFloorDb);

    curve.valid = true;
    curve.shape = band.shape;
    curve.slope = band.slope;
    curve.frequency = frequency;
    curve.gainDb = gainDb;
    curve.q = q;
}

// Bin k of the 2N-point transform lies at k fs / 2N; its dB value is interpolated linearly in
// the logarithm of frequency between the two grid points around it.
void KernelDesigner::binMagnitudes (int n, const std::array<bool, kClasses>& used) noexcept
{
    const auto& stereoCurve = classCurves[classStereo];
    const auto& leftCurve = classCurves[classLeft];
    const auto& rightCurve = classCurves[classRight];
    const auto& midCurve = classCurves[classMid];
    const auto& sideCurve = classCurves[classSide];

    const double positionScale = (kGridPoints - 1) / std::log (sampleRate / 2.0 / kGridLowHz);
    const double binHz = sampleRate / (2.0 * n);
    constexpr double dbToLog = 0.1151292546497022842; // ln(10) / 20

    const auto interpolate = [] (const std::array<float, kGridPoints>& curve, int i, double fraction) {
        return static_cast<double> (curve[index (i)])
             + fraction * static_cast<double> (curve[index (i + 1)] - curve[index (i)]);
    };

    for (int k = 0; k <= n; ++k)
    {
        const double f = std::max (k * binHz, kGridLowHz);
        const double p = positionScale * std::log (f / kGridLowHz);
        const int i = std::clamp (static_cast<int> (p), 0, kGridPoints - 2);
        const double fraction = std::clamp (p - i, 0.0, 1.0);

        const double stereoDb = interpolate (stereoCurve, i, fraction);
        magnitudes[0][index (k)] = std::exp (dbToLog * (stereoDb + (used[classLeft] ? interpolate (leftCurve, i, fraction) : 0.0)));
        magnitudes[1][index (k)] = used[classRight] || used[classLeft]
                                     ? std::exp (dbToLog * (stereoDb + (used[classRight] ? interpolate (rightCurve, i, fraction) : 0.0)))
                                     : magnitudes[0][index (k)];
        magnitudes[2][index (k)] = used[classMid] ? std::exp (dbToLog * interpolate (midCurve, i, fraction)) : 1.0;
        magnitudes[3][index (k)] = used[classSide] ? std::exp (dbToLog * interpolate (sideCurve, i, fraction)) : 1.0;
    }
}

void KernelDesigner::makeKernel (int resolution, const std::vector<double>& magnitude, KernelSlot& slot, int route) noexcept
{
    const int n = kernelLength (resolution, rateFactor);
    auto& fft = kernelFfts[index (resolution)];
    const auto& window = kaiser[index (resolution)];

    // The zero-phase spectrum gives a response centred on sample 0; its samples at d = -N/2 ..
    // N/2 - 1 (circularly) are windowed and moved to 0 .. N - 1, centring the kernel on N/2.
    for (int k = 0; k <= n; ++k)
        spectrum[index (k)] = { magnitude[index (k)], 0.0 };
    fft.inverse (spectrum.data(), impulse.data());

    const int half = n / 2;
    for (int i = 0; i < n; ++i)
    {
        const int d = i - half;
        kernel[index (i)] = window[index (i)] * impulse[index (d < 0 ? d + 2 * n : d)];
    }

    // The same block of every partition side by side.
    slot.layout = { kSpectrumBlock, n / kPartitionSize * kSplitBlock };
    for (int m = 0; m < n / kPartitionSize; ++m)
    {
        std::copy_n (kernel.begin() + m * kPartitionSize, kPartitionSize, segment.begin());
        std::fill (segment.begin() + kPartitionSize, segment.end(), 0.0);
        partitionFft.forward (segment.data(), segmentSpectrum.data());
        float* spectrumOut = slot.partition (route, m);
        for (int b = 0; b < kPartitionBins; ++b)
        {
            float* real = spectrumOut + slot.layout.real (b);
            *real = static_cast<float> (segmentSpectrum[index (b)].real());
            real[slot.layout.imaginary] = static_cast<float> (segmentSpectrum[index (b)].imag());
        }
    }
}

} // namespace vorlen
