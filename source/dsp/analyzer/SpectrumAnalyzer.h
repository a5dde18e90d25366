#pragma once

#include "dsp/analyzer/DisplayBinMap.h"
#include "dsp/analyzer/SampleFifo.h"
#include "dsp/fft/RealFft.h"
#include "dsp/fft/WindowFunctions.h"
#include "dsp/filters/DisplayGrid.h"

#include <array>
#include <complex>
#include <vector>

namespace vorlen
{

// One live spectrum (input, output or sidechain). The audio thread pushes samples into a
// lock-free ring; the message thread's compute turns the newest of them into a smoothed 400-point
// spectrum in dB on the display grid, with peak hold. 0 dB is a full-scale sine, the floor is
// -120 dB. Frames are written and read on the message thread only.
class SpectrumAnalyzer
{
public:
    static constexpr int numResolutions = 4; // "Low", "Medium", "High", "Maximum"
    static constexpr int numSpeeds = 5;      // "Very slow" .. "Very fast"
    static constexpr int maxIdleTicks = 60;

    // Builds every table and buffer. Allocates: message thread, never while pushing.
    void prepare (double sampleRate);

    // Audio thread: (L + R) / 2, or L alone when right is null. Never waits; drops what the ring
    // cannot hold.
    void push (const float* left, const float* right, int numSamples) noexcept;

    // Message thread: drains the ring into the history (also when frozen) and, unless frozen or
    // idle for more than 60 calls, computes a new frame. Resolution and speed are clamped to
    // their ranges. Returns true when a new frame was computed.
    bool compute (int resolution, int speed, bool freeze) noexcept;

    // Restarts the peak-hold line at the floor; counts as a new frame, so displays repaint.
    void resetPeakHold() noexcept;

    const DisplayCurve& spectrumDb() const noexcept { return spectrum; }
    const DisplayCurve& peakDb() const noexcept { return peaks; }
    // Largest |sample| of the last analysed window, in dB, floor -120.
    float peakLevelDb() const noexcept { return peakLevel; }
    int frameCounter() const noexcept { return frames; }
    int fftSize (int resolution) const noexcept;

private:
    // One resolution: N = (2048 << r) x rate factor.
    struct Resolution
    {
        RealFft<float> fft;
        Window<float> window;
        DisplayBinMap bins;
    };

    void appendToHistory (const float* samples, int count) noexcept;
    float takeWindowedFrame (const Resolution& config) noexcept;
    void analyse (Resolution& config, int speed) noexcept;

    SampleFifo fifo;
    std::vector<float> history;
    int historyWrite = 0;
    std::array<Resolution, numResolutions> resolutions;
    AlignedVector<float> frame;
    AlignedVector<std::complex<float>> bins;

    DisplayCurve spectrum {};
    DisplayCurve peaks {};
    float peakLevel = kCurveFloorDb;
    int idleTicks = 0;
    int frames = 0;
};

} // namespace vorlen
