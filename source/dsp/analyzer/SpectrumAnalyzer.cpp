#include "dsp/analyzer/SpectrumAnalyzer.h"

#include "dsp/RateFactor.h"

#include <algorithm>
#include <cmath>

namespace vorlen
{

namespace
{
    constexpr int baseFftSize = 2048;
    constexpr int historyBaseSize = 16384;
    constexpr float riseCoefficient = 0.7f;
    constexpr std::array<float, SpectrumAnalyzer::numSpeeds> fallCoefficients { 0.04f, 0.08f, 0.16f, 0.32f, 0.6f };
    constexpr float peakFallDb = 0.15f;

    float toDb (float magnitude) noexcept
    {
        return magnitude > 0.0f ? std::max (kCurveFloorDb, 20.0f * std::log10 (magnitude)) : kCurveFloorDb;
    }
}

void SpectrumAnalyzer::prepare (double sampleRate)
{
    const int rateFactor = rateFactorFor (sampleRate);
    history.assign (static_cast<size_t> (historyBaseSize * rateFactor), 0.0f);
    historyWrite = 0;
    fifo.reset();

    for (int r = 0; r < numResolutions; ++r)
    {
        auto& config = resolutions[static_cast<size_t> (r)];
        const int size = (baseFftSize << r) * rateFactor;
        config.fft.prepare (size);
        config.window = hannWindow<float> (size);
        config.bins = makeDisplayBinMap (size, sampleRate);
    }
    frame.assign (history.size(), 0.0f);
    bins.assign (history.size() / 2 + 1, {});

    spectrum.fill (kCurveFloorDb);
    peaks.fill (kCurveFloorDb);
    peakLevel = kCurveFloorDb;
    idleTicks = 0;
    frames = 0;
}

void SpectrumAnalyzer::push (const float* left, const float* right, int numSamples) noexcept
{
    fifo.push (left, right, numSamples);
}

bool SpectrumAnalyzer::compute (int resolution, int speed, bool freeze) noexcept
{
    const int moved = fifo.drain ([this] (const float* samples, int count) { appendToHistory (samples, count); });
    if (freeze)
        return false;

    if (moved == 0)
    {
        if (++idleTicks > maxIdleTicks)
            return false;
    }
    else
    {
        idleTicks = 0;
    }

    ++frames;
    analyse (resolutions[static_cast<size_t> (std::clamp (resolution, 0, numResolutions - 1))],
             std::clamp (speed, 0, numSpeeds - 1));
    return true;
}

void SpectrumAnalyzer::resetPeakHold() noexcept
{
    peaks.fill (kCurveFloorDb);
    ++frames;
}

int SpectrumAnalyzer::fftSize (int resolution) const noexcept
{
    return resolutions[static_cast<size_t> (std::clamp (resolution, 0, numResolutions - 1))].fft.size();
}

void SpectrumAnalyzer::appendToHistory (const float* samples, int count) noexcept
{
    const int size = static_cast<int> (history.size());
    // Only the newest samples of a long run can survive in the history.
    if (count > size)
    {
        samples += count - size;
        count = size;
    }
    const int firstRun = std::min (count, size - historyWrite);
    std::copy_n (samples, firstRun, history.data() + historyWrite);
    std::copy_n (samples + firstRun, count - firstRun, history.data());
    historyWrite = (historyWrite + count) % size;
}

// Copies the newest N samples, oldest first, into the frame through the window; returns the
// largest |sample| before windowing.
float SpectrumAnalyzer::takeWindowedFrame (const Resolution& config) noexcept
{
    const int size = static_cast<int> (history.size());
    const int n = config.fft.size();
    const int start = (historyWrite - n + size) % size;
    const int firstRun = std::min (n, size - start);

    float largest = 0.0f;
    const auto take = [&] (const float* from, int to, int count) {
        for (int i = 0; i < count; ++i)
        {
            largest = std::max (largest, std::abs (from[i]));
            frame[static_cast<size_t> (to + i)] = from[i] * config.window.weights[static_cast<size_t> (to + i)];
        }
    };
    take (history.data() + start, 0, firstRun);
    take (history.data(), firstRun, n - firstRun);
    return largest;
}

void SpectrumAnalyzer::analyse (Resolution& config, int speed) noexcept
{
    peakLevel = toDb (takeWindowedFrame (config));
    config.fft.forward (frame.data(), bins.data());

    const int lastBin = config.fft.size() / 2;
    const auto magnitude = [this] (int k) { return std::abs (bins[static_cast<size_t> (k)]); };
    const float fall = fallCoefficients[static_cast<size_t> (speed)];
    const auto gainCorrection = static_cast<float> (config.window.gainCorrection);

    for (size_t i = 0; i < spectrum.size(); ++i)
    {
        const int low = config.bins.lowBin[i];
        const int high = config.bins.highBin[i];
        float m = 0.0f;
        if (high < low)
        {
            // No bin inside the point's band: interpolate between the two bins around it.
            const float position = config.bins.binPos[i];
            const int k = std::clamp (static_cast<int> (std::floor (position)), 0, lastBin - 1);
            const float fraction = std::clamp (position - static_cast<float> (k), 0.0f, 1.0f);
            m = magnitude (k) + (magnitude (k + 1) - magnitude (k)) * fraction;
        }
        else
        {
            float largestSquared = 0.0f;
            for (int k = low; k <= high; ++k)
                largestSquared = std::max (largestSquared, std::norm (bins[static_cast<size_t> (k)]));
            m = std::sqrt (largestSquared);
        }

        const float x = toDb (m * gainCorrection);
        spectrum[i] += (x - spectrum[i]) * (x > spectrum[i] ? riseCoefficient : fall);
        peaks[i] = std::max (spectrum[i], peaks[i] - peakFallDb);
    }
}

} // namespace vorlen
