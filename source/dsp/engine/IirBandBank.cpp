#include "IirBandBank.h"

#include "dsp/filters/FilterDesign.h"

#include <algorithm>
#include <cmath>

namespace vorlen
{

namespace
{

// Chunks without a due redesign after which a band on interpolated coefficients counts as
// settled.
constexpr int kSettledChunks = 4;

bool isOn (const BandSettings& s) noexcept
{
    return s.used && s.enabled;
}

void updateTargets (IirBand& b) noexcept
{
    if (! (b.active.frequency == b.targetFrequency))
    {
        b.targetFrequency = b.active.frequency;
        b.targetLogFrequency = std::log (std::clamp (static_cast<double> (b.active.frequency), 5.0, 40000.0));
    }
    if (! (b.active.q == b.targetQ))
    {
        b.targetQ = b.active.q;
        b.targetLogQ = std::log (std::clamp (static_cast<double> (b.active.q), kMinQ, kMaxQ));
    }
}

void takeOver (IirBand& b) noexcept
{
    b.active = b.incoming;
    b.activeOn = isOn (b.incoming);
    updateTargets (b);
    b.logFrequency.value = b.targetLogFrequency;
    b.gainDb.value = b.active.gain;
    b.logQ.value = b.targetLogQ;
    b.state.clear();
    b.designedLogFrequency = IirBand::kNeverDesigned;
    b.approximate = false;
    b.gainAnchors.clear();
    b.chunksSinceDesign = 0;
    b.targetMix = b.activeOn ? 1.0 : 0.0;
    b.pending = false;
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

bool isRunning (const IirBand& b) noexcept
{
    return b.mix > 0.0 || b.previousMix > 0.0;
}

// The band's smoothed values (or its dynamic offset) moved far enough from its design.
bool redesignDue (const IirBand& b, double dynamicOffset) noexcept
{
    return std::abs (b.logFrequency.value - b.designedLogFrequency) > 1e-4
        || std::abs (b.gainDb.value - b.designedGain) > 0.003 || std::abs (b.logQ.value - b.designedLogQ) > 1e-4
        || std::abs (dynamicOffset - b.designedDynamic) > 0.01;
}

// A band that is running or fading in gets designed.
bool isDesigned (const IirBand& b) noexcept
{
    return b.activeOn && (b.mix > 0.0 || b.targetMix > 0.0);
}

// True when a chunk would change nothing in the band and filter it as the last one did.
bool isStill (const IirBand& b) noexcept
{
    const double restingMix = b.activeOn ? 1.0 : 0.0;
    if (b.pending || isOn (b.incoming) != b.activeOn || ! (b.incoming == b.active) || b.targetMix != restingMix
        || b.mix != restingMix || b.previousMix != restingMix)
        return false;
    // A band that just stopped being dynamic is still once its design needs no offset.
    if (DynamicsDetector::isDynamic (b.active))
        return false;
    if (! b.activeOn)
        return true;
    return ! b.approximate && b.targetFrequency == b.active.frequency && b.targetQ == b.active.q
        && b.logFrequency.value == b.targetLogFrequency && b.gainDb.value == static_cast<double> (b.active.gain)
        && b.logQ.value == b.targetLogQ && ! redesignDue (b, 0.0);
}

} // namespace

double IirBandBank::glideCoefficient (int n) const noexcept
{
    return 1.0 - std::exp (-n / (0.015 * sampleRate));
}

double IirBandBank::mixStep (int n) const noexcept
{
    return n / (0.01 * sampleRate);
}

void IirBandBank::prepare (double newSampleRate, int chunksPerDesign) noexcept
{
    sampleRate = newSampleRate;
    designInterval = std::max (chunksPerDesign, 1);
    chunkAlpha = glideCoefficient (kChunk);
    bands = {};
    dynamics.prepare (sampleRate);
    reset();
}

void IirBandBank::reset() noexcept
{
    for (auto& b : bands)
    {
        b.resting = false;
        b.state.clear();
        b.designedLogFrequency = IirBand::kNeverDesigned;
        b.approximate = false;
        b.gainAnchors.clear();
        b.mix = b.previousMix = b.targetMix = b.activeOn ? 1.0 : 0.0;
        b.pending = false;
    }
    dynamics.reset();
}

void IirBandBank::load (const std::array<BandSettings, kNumBands>& settings, bool gainQOn, double attack,
                        double release) noexcept
{
    for (std::size_t i = 0; i < bands.size(); ++i)
    {
        IirBand& b = bands[i];
        b.incoming = settings[i];
        // A resting band that stays off takes its new settings now, as its first chunk would
        // (the same for every chunk while it rests), rather than in every chunk.
        if (b.resting && ! isOn (b.incoming) && ! (b.incoming == b.active))
            updateStructure (b, mixStep (kChunk));
    }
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
        b.resting = false;
    }
}

void IirBandBank::process (double* left, double* right, const double* inputLeft, const double* inputRight,
                           const double* sidechainLeft, const double* sidechainRight, int n) noexcept
{
    const auto at = [] (auto* p, int offset) { return p != nullptr ? p + offset : nullptr; };
    listLiveBands();
    heldChunks = 0;

    // The first `still` live bands are still; a chunk leaves a still band still, and no
    // settings arrive within a block, so they stay so until its end.
    int still = 0;
    for (int start = 0; start < n; start += kChunk)
    {
        while (still < liveCount && isStill (bands[static_cast<std::size_t> (liveBands[still])]))
            ++still;
        if (still == liveCount)
        {
            filterHeld (left, right);
            processStill (left + start, at (right, start), inputLeft + start, at (inputRight, start),
                          at (sidechainLeft, start), at (sidechainRight, start), n - start);
            return;
        }
        const int length = std::min (kChunk, n - start);
        advanceChunk (inputLeft + start, at (inputRight, start), at (sidechainLeft, start), at (sidechainRight, start),
                      length);
        // The last chunk of a block holds nothing back that a later chunk could join.
        const bool alone = heldChunks == 0 && start + length == n;
        if (alone || ! hold (left, right, start, length))
            filterChunk (left + start, at (right, start), length);
    }
    filterHeld (left, right);
}

bool IirBandBank::hold (double* left, double* right, int start, int n) noexcept
{
    // What runs in the chunk: the sections of each running band, or -1. No band fades in a held
    // chunk, so the bands that run and their placements stay as they are from one to the next.
    const auto heldAs = [] (const IirBand& b) { return isRunning (b) ? b.filter.sectionCount : -1; };

    bool joins = heldChunks > 0 && heldChunks < kHeldChunks;
    for (int j = 0; j < liveCount; ++j)
    {
        const auto i = static_cast<std::size_t> (liveBands[j]);
        const IirBand& b = bands[i];
        if (isRunning (b) && isFading (b))
        {
            // A fading band's crossfade needs its own input: the chunk is filtered on its own.
            filterHeld (left, right);
            return false;
        }
        joins = joins && heldAs (b) == heldSections[i];
    }

    if (! joins)
    {
        filterHeld (left, right);
        int biquads = 0;
        for (int j = 0; j < liveCount; ++j)
        {
            const auto i = static_cast<std::size_t> (liveBands[j]);
            heldSections[i] = heldAs (bands[i]);
            heldFirst[i] = biquads;
            biquads += std::max (heldSections[i], 0);
        }
        if (biquads > kHeldBiquads)
            return false;
        heldStart = start;
        heldLength = 0;
    }

    Biquad* const record = heldCoefficients[heldChunks];
    for (int j = 0; j < liveCount; ++j)
    {
        const auto i = static_cast<std::size_t> (liveBands[j]);
        const IirBand& b = bands[i];
        std::copy (b.filter.biquads, b.filter.biquads + std::max (heldSections[i], 0), record + heldFirst[i]);
    }
    ++heldChunks;
    heldLength += n;
    return true;
}

void IirBandBank::filterHeld (double* left, double* right) noexcept
{
    if (heldChunks == 0)
        return;
    filterChunk (left + heldStart, right != nullptr ? right + heldStart : nullptr, heldLength, true);
    heldChunks = 0;
}

void IirBandBank::processStill (double* left, double* right, const double* inputLeft, const double* inputRight,
                                const double* sidechainLeft, const double* sidechainRight, int n) noexcept
{
    // What the chunks would still do besides filtering: zero and publish the bands' offsets, let
    // the bands that are off rest, and count the chunks since each design.
    for (int j = 0; j < liveCount; ++j)
        showToDynamics (static_cast<std::size_t> (liveBands[j]));
    detect (inputLeft, inputRight, sidechainLeft, sidechainRight, std::min (kChunk, n));
    const int chunks = (n + kChunk - 1) / kChunk;
    for (int j = 0; j < liveCount; ++j)
    {
        IirBand& b = bands[static_cast<std::size_t> (liveBands[j])];
        b.resting = ! b.activeOn && b.mix <= 0.0;
        if (isDesigned (b))
            b.chunksSinceDesign += chunks;
    }

    for (int start = 0; start < n; start += kSpan)
        filterChunk (left + start, right != nullptr ? right + start : nullptr, std::min (kSpan, n - start));
}

void IirBandBank::updateStructure (IirBand& b, double step) const noexcept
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
    b.mix = b.targetMix > b.mix ? std::min (b.mix + step, b.targetMix) : std::max (b.mix - step, b.targetMix);
}

void IirBandBank::smooth (IirBand& b, double alpha) const noexcept
{
    // Nothing reads the values of a band that is off, and its take-over sets them afresh.
    if (! b.activeOn)
        return;

    updateTargets (b);
    b.logFrequency.step (b.targetLogFrequency, alpha, 1e-6);
    b.gainDb.step (b.active.gain, alpha, 1e-5);
    b.logQ.step (b.targetLogQ, alpha, 1e-6);
}

void IirBandBank::updateCoefficients (IirBand& b, double dynamicOffset) noexcept
{
    ++b.chunksSinceDesign;
    const bool due = redesignDue (b, dynamicOffset);
    // A band that moved on interpolated coefficients takes its exact design once it has stayed
    // where it is for a few chunks (at the base rate's chunk rate).
    if (! due && ! (b.approximate && b.chunksSinceDesign >= kSettledChunks * designInterval))
        return;

    const double logFrequency = b.logFrequency.value;
    const double gainDb = b.gainDb.value;
    const double logQ = b.logQ.value;
    const double gain = gainDb + dynamicOffset;
    const BandDesignKey key { b.active.shape, b.active.slope, logFrequency, logQ, gainQ, sampleRate };

    const auto designed = [&] (bool approximate) {
        b.approximate = approximate;
        b.chunksSinceDesign = 0;
        b.designedLogFrequency = logFrequency;
        b.designedGain = gainDb;
        b.designedLogQ = logQ;
        b.designedDynamic = dynamicOffset;
    };

    // While only the gain moves, interpolated coefficients follow it at every chunk.
    if (due && logFrequency == b.designedLogFrequency && logQ == b.designedLogQ
        && b.gainAnchors.interpolate (key, gain, b.designer, conversionScratch, b.filter))
    {
        designed (true);
        return;
    }

    // Long cascades cost the most to design; while they glide they follow every fourth chunk.
    // An oversampled bank's chunks are shorter: its bands follow at the base rate's chunk rate.
    const bool neverDesigned = b.designedLogFrequency > 1e8;
    const int interval = designInterval * (b.filter.sectionCount > 6 ? 4 : 1);
    if (due && ! neverDesigned && b.chunksSinceDesign < interval)
        return;

    b.designer.design (key, gain, conversionScratch, b.filter);
    designed (false);
}

void IirBandBank::listLiveBands() noexcept
{
    liveCount = 0;
    for (int i = 0; i < kNumBands; ++i)
    {
        const IirBand& b = bands[static_cast<std::size_t> (i)];
        if (! b.resting || isOn (b.incoming))
            liveBands[liveCount++] = i;
    }
}

void IirBandBank::showToDynamics (std::size_t i) noexcept
{
    running[i] = bands[i].active;
    logFrequencies[i] = bands[i].logFrequency.value;
    logQs[i] = bands[i].logQ.value;
}

void IirBandBank::detect (const double* inputLeft, const double* inputRight, const double* sidechainLeft,
                          const double* sidechainRight, int n) noexcept
{
    dynamics.detect (std::span<const int> (liveBands, static_cast<std::size_t> (liveCount)), running.data(), logFrequencies.data(), logQs.data(), attackMs, releaseMs, inputLeft, inputRight, sidechainLeft,
                     sidechainRight, n);
}

void IirBandBank::advanceChunk (const double* inputLeft, const double* inputRight, const double* sidechainLeft,
                                const double* sidechainRight, int n) noexcept
{
    const double alpha = n == kChunk ? chunkAlpha : glideCoefficient (n);
    const double step = mixStep (n);

    for (int j = 0; j < liveCount; ++j)
    {
        IirBand& b = bands[static_cast<std::size_t> (liveBands[j])];
        updateStructure (b, step);
        smooth (b, alpha);
        b.resting = ! b.activeOn && b.mix <= 0.0 && b.previousMix <= 0.0;
        showToDynamics (static_cast<std::size_t> (liveBands[j]));
    }

    detect (inputLeft, inputRight, sidechainLeft, sidechainRight, n);

    for (int j = 0; j < liveCount; ++j)
    {
        IirBand& b = bands[static_cast<std::size_t> (liveBands[j])];
        if (isDesigned (b))
            updateCoefficients (b, dynamics.offsetDb (liveBands[j]));
    }
}

void IirBandBank::filterChunk (double* left, double* right, int n, bool held) noexcept
{
    const bool stereoBlock = right != nullptr;
    bool midSide = false;
    const auto runs = [&] (int i) {
        return held ? heldSections[static_cast<std::size_t> (i)] >= 0 : isRunning (bands[static_cast<std::size_t> (i)]);
    };

    // First pass: left (or the one channel) and right.
    PairPass pass (*this, left, right, n, held);
    for (int j = 0; j < liveCount; ++j)
    {
        IirBand& b = bands[static_cast<std::size_t> (liveBands[j])];
        if (! runs (liveBands[j]))
            continue;

        const int placement = b.active.placement;
        if (! stereoBlock)
        {
            // One channel is all mid and no side.
            if (placement != placeSide)
                pass.run (b, true, false);
        }
        else if (placement == placeMid || placement == placeSide)
        {
            midSide = true;
        }
        else
        {
            pass.run (b, placement != placeRight, placement != placeLeft);
        }
    }
    pass.finish();

    if (! midSide)
        return;

    double* mid = midScratch;
    double* side = sideScratch;
    for (int k = 0; k < n; ++k)
    {
        mid[k] = (left[k] + right[k]) * 0.5;
        side[k] = (left[k] - right[k]) * 0.5;
    }

    PairPass midSidePass (*this, mid, side, n, held);
    for (int j = 0; j < liveCount; ++j)
        if (IirBand& b = bands[static_cast<std::size_t> (liveBands[j])];
            runs (liveBands[j]) && (b.active.placement == placeMid || b.active.placement == placeSide))
            midSidePass.run (b, b.active.placement == placeMid, b.active.placement == placeSide);
    midSidePass.finish();

    for (int k = 0; k < n; ++k)
    {
        left[k] = mid[k] + side[k];
        right[k] = mid[k] - side[k];
    }
}

IirBandBank::PairPass::PairPass (IirBandBank& owner, double* first, double* second, int count, bool heldChunks) noexcept
    : bank (owner), chains (owner.chainStages), ran (owner.passBands), signals { first, second }, n (count),
      held (heldChunks)
{
}

void IirBandBank::PairPass::run (IirBand& b, bool onFirst, bool onSecond) noexcept
{
    ran[bandCount++] = &b;

    if (held)
    {
        // The first held chunk's coefficients; the kernel steps on to the next chunk's.
        const auto i = static_cast<std::size_t> (&b - bank.bands.data());
        const Biquad* const coefficients = bank.heldCoefficients[0] + bank.heldFirst[i];
        for (int c = 0; c < 2; ++c)
            if (c == 0 ? onFirst : onSecond)
                for (int s = 0; s < bank.heldSections[i]; ++s)
                    chains[c][counts[c]++] = { coefficients + s, b.state.sets[c][s] };
        return;
    }

    const bool fading = isFading (b);
    double input[2][kChunk];
    if (fading)
    {
        // The band's crossfade needs its own input: it runs on its own.
        flush();
        for (int c = 0; c < 2; ++c)
            if (c == 0 ? onFirst : onSecond)
                std::copy (signals[c], signals[c] + n, input[c]);
    }

    if (onFirst)
        counts[0] = appendCascade (chains[0], counts[0], b.filter, b.state.sets[0]);
    if (onSecond)
        counts[1] = appendCascade (chains[1], counts[1], b.filter, b.state.sets[1]);

    if (fading)
    {
        flush();
        for (int c = 0; c < 2; ++c)
            if (c == 0 ? onFirst : onSecond)
                crossfade (b, input[c], signals[c], n);
    }
}

void IirBandBank::PairPass::flush() noexcept
{
    const CoefficientSteps steps = held ? CoefficientSteps { kChunk, kHeldBiquads } : CoefficientSteps {};
    runBiquadChains ({ chains[0], counts[0], signals[0] }, { chains[1], counts[1], signals[1] }, n, steps);
    counts[0] = counts[1] = 0;
}

void IirBandBank::PairPass::finish() noexcept
{
    flush();
    for (int i = 0; i < bandCount; ++i)
    {
        IirBand& b = *ran[i];
        b.state.guard (held ? bank.heldSections[static_cast<std::size_t> (&b - bank.bands.data())] : b.filter.sectionCount);
    }
}

} // namespace vorlen
