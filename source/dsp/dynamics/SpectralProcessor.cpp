#include "dsp/dynamics/SpectralProcessor.h"

#include "dsp/RateFactor.h"
#include "dsp/fft/WindowFunctions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vorlen
{

namespace
{

// Hann analysis times Hann synthesis at 75 % overlap sums to 1.5.
constexpr double kOverlapGain = 2.0 / 3.0;

constexpr double kNepersPerDb = std::numbers::ln10 / 20.0;

// A level read from a bin that held NaN or infinity must not stay in an envelope for good.
double saneLevel (double levelDb) noexcept
{
    return levelDb > -240.0 ? std::min (levelDb, 200.0) : -240.0;
}

// Soft knee 6 dB wide around the threshold, ratio 2:1: how far over the threshold the level
// counts, of which half is taken away.
double kneeDb (double overDb) noexcept
{
    if (overDb >= 3.0)
        return overDb;
    if (overDb > -3.0)
        return (overDb + 3.0) * (overDb + 3.0) / 12.0;
    return 0.0;
}

} // namespace

void SpectralProcessor::prepare (double newSampleRate, bool stereo)
{
    sampleRate = newSampleRate;
    channels = stereo ? 2 : 1;
    frameSize = frameSizeFor (rateFactorFor (sampleRate));
    hop = frameSize / 4;
    bins = frameSize / 2 + 1;

    fft.prepare (frameSize);
    window = hannWindow<double> (frameSize).weights;

    const auto n = static_cast<std::size_t> (frameSize);
    const auto k = static_cast<std::size_t> (bins);
    binFrequencies.resize (k);
    for (int bin = 0; bin < bins; ++bin)
        binFrequencies[static_cast<std::size_t> (bin)] = std::max (bin * sampleRate / frameSize, 1.0);
    zoneScratch.assign (k, 0.0);

    for (std::size_t c = 0; c < 2; ++c)
    {
        for (auto* buffer : { &inputRings[c], &accumulators[c], &sidechainRings[c] })
            buffer->assign (n, 0.0);
        frames[c].assign (n, 0.0);
        sidechainFrames[c].assign (n, 0.0);
        outputBlocks[c].assign (static_cast<std::size_t> (hop), 0.0);
        spectra[c].assign (k, Complex {});
        sidechainSpectra[c].assign (k, Complex {});
    }
    synthesis.assign (n, 0.0);
    for (auto& changes : classChangeDb)
        changes.assign (k, 0.0);
    for (auto& kind : levels)
        kind.assign (k, -120.0);

    for (auto& zone : zones)
        zone.prepare (bins);

    reset();
}

void SpectralProcessor::reset() noexcept
{
    for (std::size_t c = 0; c < 2; ++c)
        for (auto* buffer : { &inputRings[c], &accumulators[c], &outputBlocks[c], &sidechainRings[c] })
            std::fill (buffer->begin(), buffer->end(), 0.0);
    for (auto& changes : classChangeDb)
        std::fill (changes.begin(), changes.end(), 0.0);
    classLow.fill (0);
    classHigh.fill (-1);
    for (auto& zone : zones)
        zone.reset();
    position = frameSize - hop;
}

void SpectralProcessor::process (double* left, double* right, const double* sidechainLeft,
                                 const double* sidechainRight, int n, const BandSettings* bands, double attackMs,
                                 double releaseMs) noexcept
{
    monoBlock = channels == 1 || right == nullptr;
    sidechainChannels = sidechainLeft == nullptr ? 0 : (sidechainRight == nullptr ? 1 : 2);
    const int firstOutput = frameSize - hop;

    for (int done = 0; done < n;)
    {
        const int m = std::min (n - done, frameSize - position);
        double* ringL = inputRings[0].data() + position;
        double* ringR = inputRings[1].data() + position;
        const double* outL = outputBlocks[0].data() + (position - firstOutput);
        const double* outR = outputBlocks[1].data() + (position - firstOutput);

        std::copy (left + done, left + done + m, ringL);
        if (channels == 2)
            std::copy (right != nullptr ? right + done : ringL, (right != nullptr ? right + done : ringL) + m, ringR);
        std::copy (outL, outL + m, left + done);
        if (right != nullptr && channels == 2)
            std::copy (outR, outR + m, right + done);

        const double* sources[2] = { sidechainLeft, sidechainRight };
        for (std::size_t c = 0; c < 2; ++c)
        {
            double* ring = sidechainRings[c].data() + position;
            if (sources[c] != nullptr)
                std::copy (sources[c] + done, sources[c] + done + m, ring);
            else
                std::fill (ring, ring + m, 0.0);
        }

        done += m;
        position += m;
        if (position == frameSize)
        {
            processFrame (bands, attackMs, releaseMs);
            position = firstOutput;
        }
    }
}

void SpectralProcessor::analyse (const std::vector<double>& ring, AlignedVector<double>& frame,
                                 AlignedVector<Complex>& spectrum) noexcept
{
    for (std::size_t i = 0; i < frame.size(); ++i)
        frame[i] = ring[i] * window[i];
    fft.forward (frame.data(), spectrum.data());
}

void SpectralProcessor::processFrame (const BandSettings* bands, double attackMs, double releaseMs) noexcept
{
    const bool mono = monoBlock;
    bool anyBand = false, wantsSidechain = false;
    for (std::size_t i = 0; i < zones.size(); ++i)
    {
        const BandSettings& b = bands[i];
        if (! needsSpectral (b) || (mono && b.placement == placeSide))
            continue;
        zones[i].follow (b, binFrequencies.data(), zoneScratch.data());
        if (zones[i].empty())
            continue;
        anyBand = true;
        wantsSidechain = wantsSidechain || (b.externalSidechain && sidechainChannels > 0);
    }

    // 1. Analysis. With no band to listen, the frame is only windowed: its unchanged spectrum
    // would give the windowed frame back anyway.
    for (std::size_t c = 0; c < static_cast<std::size_t> (channels); ++c)
    {
        if (anyBand)
            analyse (inputRings[c], frames[c], spectra[c]);
        else
            for (std::size_t i = 0; i < frames[c].size(); ++i)
                frames[c][i] = inputRings[c][i] * window[i];
    }
    if (wantsSidechain)
        for (std::size_t c = 0; c < static_cast<std::size_t> (sidechainChannels); ++c)
            analyse (sidechainRings[c], sidechainFrames[c], sidechainSpectra[c]);
    shiftRings();

    // 2. Per-bin dynamics of each spectral band into the change array of its placement.
    levelsMade.fill (false);
    const double frameSeconds = hop / sampleRate;
    const double attack = 1.0 - std::exp (-frameSeconds / (std::max (attackMs, 0.05) * 0.001));
    const double release = 1.0 - std::exp (-frameSeconds / (std::max (releaseMs, 1.0) * 0.001));
    const double averaging = 1.0 - std::exp (-frameSeconds / 2.0);

    for (std::size_t i = 0; anyBand && i < zones.size(); ++i)
    {
        const BandSettings& b = bands[i];
        SpectralZone& zone = zones[i];
        if (! needsSpectral (b) || (mono && b.placement == placeSide) || zone.empty())
            continue;

        const bool external = b.externalSidechain && sidechainChannels > 0;
        const bool oneChannel = external ? sidechainChannels == 1 : mono;
        const double* level = binLevels (external, b.placement, oneChannel);
        const int placement = mono ? placeStereo : b.placement;
        const auto gainClass = static_cast<std::size_t> (placement);
        double* classChange = classChangeDb[gainClass].data();

        const double threshold = b.autoThreshold ? zone.averageDb + 4.0 : static_cast<double> (b.threshold);
        const double range = static_cast<double> (b.dynamicRange);
        const double direction = range < 0.0 ? -1.0 : (range > 0.0 ? 1.0 : 0.0);
        const double limit = std::abs (range);

        double sumWeight = 0.0, sumLevel = 0.0, sumChange = 0.0;
        for (int k = zone.lowBin; k <= zone.highBin; ++k)
        {
            const auto bin = static_cast<std::size_t> (k);
            double envelope = zone.binLevelDb[bin];
            envelope += (level[k] - envelope) * (level[k] > envelope ? attack : release);
            zone.binLevelDb[bin] = static_cast<float> (envelope);

            const double weight = zone.zoneWeight[bin];
            const double change = weight * direction * std::min (limit, 0.5 * kneeDb (envelope - threshold));
            classChange[k] += change;
            sumWeight += weight;
            sumLevel += weight * envelope;
            sumChange += weight * change;
        }
        if (sumChange != 0.0)
        {
            const bool first = classHigh[gainClass] < classLow[gainClass];
            classLow[gainClass] = first ? zone.lowBin : std::min (classLow[gainClass], zone.lowBin);
            classHigh[gainClass] = first ? zone.highBin : std::max (classHigh[gainClass], zone.highBin);
        }

        if (sumWeight > 0.0)
        {
            const double meanLevel = sumLevel / sumWeight;
            if (meanLevel > -90.0)
                zone.averageDb += (meanLevel - zone.averageDb) * averaging;
            if (publication != nullptr)
            {
                publication->dynOffsetDb[i].store (static_cast<float> (sumChange / sumWeight), std::memory_order_relaxed);
                publication->dynLevelDb[i].store (static_cast<float> (meanLevel), std::memory_order_relaxed);
                publication->dynThresholdDb[i].store (static_cast<float> (threshold), std::memory_order_relaxed);
            }
        }
    }

    // 3. Gains, then 4. synthesis.
    const bool changed = applyGains();
    for (int c = 0; c < channels; ++c)
        synthesise (c, changed);
}

const double* SpectralProcessor::binLevels (bool external, int placement, bool oneChannel) noexcept
{
    // Kind 0 is the one channel there is; kinds 1..5 follow the placements.
    const int kind = oneChannel ? 0 : 1 + std::clamp (placement, 0, kLevelKinds - 2);
    const auto slot = static_cast<std::size_t> ((external ? kLevelKinds : 0) + kind);
    double* level = levels[slot].data();
    if (levelsMade[slot])
        return level;

    const Complex* x0 = external ? sidechainSpectra[0].data() : spectra[0].data();
    const Complex* x1 = external ? sidechainSpectra[1].data() : spectra[1].data();
    // Magnitudes as square roots of the squared norms: std::abs on a complex value is hypot,
    // which guards against overflow no audio spectrum comes near, at several times the cost.
    const double scale = 4.0 / frameSize;
    const auto power = [] (Complex x) { return x.real() * x.real() + x.imag() * x.imag(); };
    for (int k = 0; k < bins; ++k)
    {
        double squared = 0.0;
        switch (kind)
        {
            case 1: squared = std::max (power (x0[k]), power (x1[k])); break;
            case 1 + placeLeft: squared = power (x0[k]); break;
            case 1 + placeRight: squared = power (x1[k]); break;
            case 1 + placeMid: squared = power ((x0[k] + x1[k]) * 0.5); break;
            case 1 + placeSide: squared = power ((x0[k] - x1[k]) * 0.5); break;
            default: squared = power (x0[k]); break;
        }
        level[k] = saneLevel (20.0 * std::log10 (std::sqrt (squared) * scale + 1e-12));
    }
    levelsMade[slot] = true;
    return level;
}

bool SpectralProcessor::applyGains() noexcept
{
    const auto acted = [this] (int c) { return classHigh[static_cast<std::size_t> (c)] >= classLow[static_cast<std::size_t> (c)]; };
    // 10^(dB / 20) as an exponential, which costs less than pow.
    const auto gain = [] (double changeDb) { return changeDb == 0.0 ? 1.0 : std::exp (changeDb * kNepersPerDb); };
    const bool two = channels == 2;
    bool any = false;
    Complex* xl = spectra[0].data();
    Complex* xr = spectra[1].data();

    for (const int c : { classStereo, classLeft, classRight })
    {
        if (! acted (c) || (c == classRight && ! two))
            continue;
        any = true;
        const double* change = classChangeDb[static_cast<std::size_t> (c)].data();
        for (int k = classLow[static_cast<std::size_t> (c)]; k <= classHigh[static_cast<std::size_t> (c)]; ++k)
        {
            const double g = gain (change[k]);
            if (c != classRight)
                xl[k] *= g;
            if (two && c != classLeft)
                xr[k] *= g;
        }
    }

    if (two && (acted (classMid) || acted (classSide)))
    {
        any = true;
        const double* midChange = classChangeDb[classMid].data();
        const double* sideChange = classChangeDb[classSide].data();
        const int low = acted (classMid) && acted (classSide) ? std::min (classLow[classMid], classLow[classSide])
                                                              : (acted (classMid) ? classLow[classMid] : classLow[classSide]);
        const int high = std::max (classHigh[classMid], classHigh[classSide]);
        for (int k = low; k <= high; ++k)
        {
            const Complex mid = (xl[k] + xr[k]) * (0.5 * gain (midChange[k]));
            const Complex side = (xl[k] - xr[k]) * (0.5 * gain (sideChange[k]));
            xl[k] = mid + side;
            xr[k] = mid - side;
        }
    }

    for (std::size_t c = 0; c < classChangeDb.size(); ++c)
    {
        if (classHigh[c] >= classLow[c])
            std::fill (classChangeDb[c].begin() + classLow[c], classChangeDb[c].begin() + classHigh[c] + 1, 0.0);
        classLow[c] = 0;
        classHigh[c] = -1;
    }
    return any;
}

void SpectralProcessor::synthesise (int channel, bool spectrumChanged) noexcept
{
    const auto c = static_cast<std::size_t> (channel);
    const double* source = frames[c].data();
    if (spectrumChanged)
    {
        fft.inverse (spectra[c].data(), synthesis.data());
        source = synthesis.data();
    }

    double* accumulator = accumulators[c].data();
    for (int i = 0; i < frameSize; ++i)
        accumulator[i] += window[static_cast<std::size_t> (i)] * source[i] * kOverlapGain;

    std::copy (accumulator, accumulator + hop, outputBlocks[c].data());
    std::copy (accumulator + hop, accumulator + frameSize, accumulator);
    std::fill (accumulator + frameSize - hop, accumulator + frameSize, 0.0);
}

void SpectralProcessor::shiftRings() noexcept
{
    for (std::size_t c = 0; c < 2; ++c)
        for (auto* ring : { &inputRings[c], &sidechainRings[c] })
            std::copy (ring->begin() + hop, ring->end(), ring->begin());
}

} // namespace vorlen
