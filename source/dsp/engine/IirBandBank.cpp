#include "IirBandBank.h"

#include "dsp/engine/FilterStateLimit.h"
#include "dsp/filters/DigitalConversion.h"
#include "dsp/filters/FilterDesign.h"

#include <algorithm>
#include <cmath>

namespace vorlen
{

namespace
{

bool isOn (const BandSettings& s) noexcept
{
    return s.used && s.enabled;
}

double targetLogFrequency (const BandSettings& s) noexcept
{
    return std::log (std::clamp (static_cast<double> (s.frequency), 5.0, 40000.0));
}

double targetLogQ (const BandSettings& s) noexcept
{
    return std::log (std::clamp (static_cast<double> (s.q), kMinQ, kMaxQ));
}

void clearState (IirBand& b) noexcept
{
    for (auto& set : b.state)
        for (auto& section : set)
            section[0] = section[1] = 0.0;
}

// A band whose state went non-finite or beyond any meaningful level starts again from silence.
void guardState (IirBand& b) noexcept
{
    double sum = 0.0;
    for (const auto& set : b.state)
        for (int i = 0; i < b.filter.sectionCount; ++i)
            sum += std::abs (set[i][0]) + std::abs (set[i][1]);

    if (! (sum <= kFilterStateLimit))
        clearState (b);
}

void takeOver (IirBand& b) noexcept
{
    b.active = b.incoming;
    b.activeOn = isOn (b.incoming);
    b.logFrequency = targetLogFrequency (b.active);
    b.gainDb = b.active.gain;
    b.logQ = targetLogQ (b.active);
    clearState (b);
    b.designedLogFrequency = IirBand::kNeverDesigned;
    b.chunksSinceDesign = 0;
    b.targetMix = b.activeOn ? 1.0 : 0.0;
    b.pending = false;
}

double glide (double value, double target, double alpha, double snap) noexcept
{
    value += (target - value) * alpha;
    return std::abs (target - value) < snap ? target : value;
}

// Transposed direct form II, one section at a time over the chunk.
void runCascade (const BiquadCascade& f, double (*state)[2], double* x, int n) noexcept
{
    for (int i = 0; i < f.sectionCount; ++i)
    {
        const Biquad c = f.biquads[i];
        double s1 = state[i][0];
        double s2 = state[i][1];
        for (int k = 0; k < n; ++k)
        {
            const double in = x[k];
            const double y = c.b0 * in + s1;
            s1 = c.b1 * in - c.a1 * y + s2;
            s2 = c.b2 * in - c.a2 * y;
            x[k] = y;
        }
        state[i][0] = s1;
        state[i][1] = s2;
    }
}

// The same for two channels at once, which keeps two independent recursions in flight.
void runCascadeStereo (const BiquadCascade& f, double (*stateL)[2], double (*stateR)[2], double* xL, double* xR,
                       int n) noexcept
{
    for (int i = 0; i < f.sectionCount; ++i)
    {
        const Biquad c = f.biquads[i];
        double l1 = stateL[i][0];
        double l2 = stateL[i][1];
        double r1 = stateR[i][0];
        double r2 = stateR[i][1];
        for (int k = 0; k < n; ++k)
        {
            const double inL = xL[k];
            const double inR = xR[k];
            const double yL = c.b0 * inL + l1;
            const double yR = c.b0 * inR + r1;
            l1 = c.b1 * inL - c.a1 * yL + l2;
            r1 = c.b1 * inR - c.a1 * yR + r2;
            l2 = c.b2 * inL - c.a2 * yL;
            r2 = c.b2 * inR - c.a2 * yR;
            xL[k] = yL;
            xR[k] = yR;
        }
        stateL[i][0] = l1;
        stateL[i][1] = l2;
        stateR[i][0] = r1;
        stateR[i][1] = r2;
    }
}

bool isFading (const IirBand& b) noexcept
{
    return b.mix < 1.0 || b.previousMix < 1.0;
}

// Blends the filtered chunk y with the band's input x along the mix ramp of this chunk.
void crossfade (const IirBand& b, const double* x, double* y, int n) noexcept
{
    const double step = (b.mix - b.previousMix) / n;
    for (int k = 0; k < n; ++k)
        y[k] = x[k] + (y[k] - x[k]) * (b.previousMix + (k + 1) * step);
}

void filterMono (IirBand& b, int stateSet, double* x, int n) noexcept
{
    double input[IirBandBank::kChunk];
    const bool fading = isFading (b);
    if (fading)
        std::copy (x, x + n, input);

    runCascade (b.filter, b.state[stateSet], x, n);

    if (fading)
        crossfade (b, input, x, n);
}

void filterStereo (IirBand& b, double* left, double* right, int n) noexcept
{
    double inputL[IirBandBank::kChunk];
    double inputR[IirBandBank::kChunk];
    const bool fading = isFading (b);
    if (fading)
    {
        std::copy (left, left + n, inputL);
        std::copy (right, right + n, inputR);
    }

    runCascadeStereo (b.filter, b.state[0], b.state[1], left, right, n);

    if (fading)
    {
        crossfade (b, inputL, left, n);
        crossfade (b, inputR, right, n);
    }
}

bool isRunning (const IirBand& b) noexcept
{
    return b.mix > 0.0 || b.previousMix > 0.0;
}

} // namespace

void IirBandBank::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    bands = {};
    dynamics.prepare (sampleRate);
    reset();
}

void IirBandBank::reset() noexcept
{
    for (auto& b : bands)
    {
        clearState (b);
        b.designedLogFrequency = IirBand::kNeverDesigned;
        b.mix = b.previousMix = b.targetMix = b.activeOn ? 1.0 : 0.0;
        b.pending = false;
    }
    dynamics.reset();
}

void IirBandBank::load (const std::array<BandSettings, kNumBands>& settings, bool gainQOn, double attack,
                        double release) noexcept
{
    for (std::size_t i = 0; i < bands.size(); ++i)
        bands[i].incoming = settings[i];
    gainQ = gainQOn;
    attackMs = attack;
    releaseMs = release;
}

void IirBandBank::takeOverAll() noexcept
{
    for (auto& b : bands)
    {
        takeOver (b);
        b.mix = b.previousMix = b.targetMix;
    }
}

void IirBandBank::process (double* left, double* right, const double* inputLeft, const double* inputRight,
                           const double* sidechainLeft, const double* sidechainRight, int n) noexcept
{
    const auto at = [] (auto* p, int offset) { return p != nullptr ? p + offset : nullptr; };
    for (int start = 0; start < n; start += kChunk)
        processChunk (left + start, at (right, start), inputLeft + start, at (inputRight, start),
                      at (sidechainLeft, start), at (sidechainRight, start), std::min (kChunk, n - start));
}

void IirBandBank::updateStructure (IirBand& b, int n) const noexcept
{
    const bool on = isOn (b.incoming);
    const bool sameStructure = on == b.activeOn && b.incoming.shape == b.active.shape
                            && b.incoming.slope == b.active.slope && b.incoming.placement == b.active.placement;

    if (sameStructure)
    {
        b.active = b.incoming;
        b.pending = false;
        b.targetMix = b.activeOn ? 1.0 : 0.0;
    }
    else if (b.mix <= 0.0)
    {
        takeOver (b);
    }
    else
    {
        // Never reuse filter states across a structural change: fade out with the old
        // structure first; the band is taken over once silent.
        b.targetMix = 0.0;
        b.pending = true;
    }

    b.previousMix = b.mix;
    const double step = n / (0.01 * sampleRate);
    b.mix = b.targetMix > b.mix ? std::min (b.mix + step, b.targetMix) : std::max (b.mix - step, b.targetMix);
}

void IirBandBank::smooth (IirBand& b, double alpha) const noexcept
{
    b.logFrequency = glide (b.logFrequency, targetLogFrequency (b.active), alpha, 1e-6);
    b.gainDb = glide (b.gainDb, b.active.gain, alpha, 1e-5);
    b.logQ = glide (b.logQ, targetLogQ (b.active), alpha, 1e-6);
}

void IirBandBank::updateCoefficients (IirBand& b, double dynamicOffset) noexcept
{
    ++b.chunksSinceDesign;

    const bool due = std::abs (b.logFrequency - b.designedLogFrequency) > 1e-4
                  || std::abs (b.gainDb - b.designedGain) > 0.003 || std::abs (b.logQ - b.designedLogQ) > 1e-4
                  || std::abs (dynamicOffset - b.designedDynamic) > 0.01;
    if (! due)
        return;

    // Long cascades cost the most to design; while they glide they follow every fourth chunk.
    const bool neverDesigned = b.designedLogFrequency > 1e8;
    if (! neverDesigned && b.filter.sectionCount > 6 && b.chunksSinceDesign < 4)
        return;

    const double gain = b.gainDb + dynamicOffset;
    const double q = effectiveQ (std::exp (b.logQ), gain, b.active.shape, gainQ);
    b.filter = toDigital (designBand (b.active.shape, b.active.slope, std::exp (b.logFrequency), gain, q, false),
                          sampleRate, conversionScratch, b.sweepCache);

    b.chunksSinceDesign = 0;
    b.designedLogFrequency = b.logFrequency;
    b.designedGain = b.gainDb;
    b.designedLogQ = b.logQ;
    b.designedDynamic = dynamicOffset;
}

void IirBandBank::detect (const double* inputLeft, const double* inputRight, const double* sidechainLeft,
                          const double* sidechainRight, int n) noexcept
{
    std::array<BandSettings, kNumBands> running;
    double logFrequencies[kNumBands], logQs[kNumBands];
    for (std::size_t i = 0; i < bands.size(); ++i)
    {
        running[i] = bands[i].active;
        logFrequencies[i] = bands[i].logFrequency;
        logQs[i] = bands[i].logQ;
    }
    dynamics.detect (running.data(), logFrequencies, logQs, attackMs, releaseMs, inputLeft, inputRight, sidechainLeft,
                     sidechainRight, n);
}

void IirBandBank::processChunk (double* left, double* right, const double* inputLeft, const double* inputRight,
                                const double* sidechainLeft, const double* sidechainRight, int n) noexcept
{
    const double alpha = 1.0 - std::exp (-n / (0.015 * sampleRate));

    for (auto& b : bands)
    {
        updateStructure (b, n);
        smooth (b, alpha);
    }

    detect (inputLeft, inputRight, sidechainLeft, sidechainRight, n);

    for (std::size_t i = 0; i < bands.size(); ++i)
    {
        IirBand& b = bands[i];
        if (b.activeOn && (b.mix > 0.0 || b.targetMix > 0.0))
            updateCoefficients (b, dynamics.offsetDb (static_cast<int> (i)));
    }

    filterChunk (left, right, n);
}

void IirBandBank::filterChunk (double* left, double* right, int n) noexcept
{
    const bool stereoBlock = right != nullptr;
    bool midSide = false;

    for (auto& b : bands)
    {
        if (! isRunning (b))
            continue;

        const int placement = b.active.placement;
        if (! stereoBlock)
        {
            // One channel is all mid and no side.
            if (placement != placeSide)
                filterMono (b, 0, left, n);
        }
        else if (placement == placeStereo)
        {
            filterStereo (b, left, right, n);
        }
        else if (placement == placeLeft)
        {
            filterMono (b, 0, left, n);
        }
        else if (placement == placeRight)
        {
            filterMono (b, 1, right, n);
        }
        else
        {
            midSide = true;
            continue;
        }
        guardState (b);
    }

    if (! midSide)
        return;

    double mid[kChunk];
    double side[kChunk];
    for (int k = 0; k < n; ++k)
    {
        mid[k] = (left[k] + right[k]) * 0.5;
        side[k] = (left[k] - right[k]) * 0.5;
    }

    for (auto& b : bands)
    {
        if (! isRunning (b))
            continue;

        if (b.active.placement == placeMid)
            filterMono (b, 0, mid, n);
        else if (b.active.placement == placeSide)
            filterMono (b, 1, side, n);
        else
            continue;
        guardState (b);
    }

    for (int k = 0; k < n; ++k)
    {
        left[k] = mid[k] + side[k];
        right[k] = mid[k] - side[k];
    }
}

} // namespace vorlen
