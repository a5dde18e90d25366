#pragma once

#include "dsp/EqSettings.h"
#include "dsp/engine/EqEngine.h"
#include "dsp/engine/IirBandBank.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <vector>

namespace vorlen::test
{

// The rate most engine tests run at, and the block the band bank processes at a time.
constexpr double kRate = 48000.0;
constexpr int kChunk = IirBandBank::kChunk;

using Bands = std::array<BandSettings, kNumBands>;

inline BandSettings makeBand (int shape, int slope, float frequency, float gain, float q, int placement = placeStereo)
{
    return BandSettings::make (shape, frequency, gain, q).withSlope (slope).withPlacement (placement);
}

inline Bands oneBand (const BandSettings& b)
{
    Bands bands {};
    bands[0] = b;
    return bands;
}

inline std::vector<float> impulse (int length, float value = 1.0f)
{
    std::vector<float> x (static_cast<std::size_t> (length), 0.0f);
    x[0] = value;
    return x;
}

// White noise, uniform in -0.5 .. 0.5, the same for a seed on every run.
inline std::vector<float> whiteNoise (int length, unsigned seed = 1)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> dist (-0.5f, 0.5f);
    std::vector<float> x (static_cast<std::size_t> (length));
    for (auto& v : x)
        v = dist (rng);
    return x;
}

inline std::vector<float> sine (int length, double frequency, double sampleRate, double amplitude = 0.5)
{
    std::vector<float> x (static_cast<std::size_t> (length));
    for (std::size_t k = 0; k < x.size(); ++k)
        x[k] = static_cast<float> (amplitude * std::sin (2.0 * std::numbers::pi * frequency * static_cast<double> (k) / sampleRate));
    return x;
}

// Feeds the whole signal through the engine in blocks of the given size, in place.
// right may be null for a mono signal.
inline void run (EqEngine& engine, std::vector<float>& left, std::vector<float>* right, const Bands& bands,
                 const GlobalSettings& globals, int block)
{
    const int length = static_cast<int> (left.size());
    for (int start = 0; start < length; start += block)
    {
        const int n = std::min (block, length - start);
        engine.process (left.data() + start, right != nullptr ? right->data() + start : nullptr, nullptr, nullptr, n,
                        bands.data(), globals);
    }
}

// Magnitude in dB of the spectrum of x at one frequency (a single DFT bin at any frequency).
inline double spectrumDb (const std::vector<float>& x, double frequency, double sampleRate)
{
    const std::complex<double> step = std::polar (1.0, -2.0 * std::numbers::pi * frequency / sampleRate);
    std::complex<double> rotor (1.0, 0.0);
    std::complex<double> sum (0.0, 0.0);
    for (std::size_t k = 0; k < x.size(); ++k)
    {
        sum += static_cast<double> (x[k]) * rotor;
        if ((k & 1023) == 1023)
            rotor = std::polar (1.0, -2.0 * std::numbers::pi * frequency * static_cast<double> (k + 1) / sampleRate);
        else
            rotor *= step;
    }
    return 20.0 * std::log10 (std::max (std::abs (sum), 1e-12));
}

inline double maxAbs (const std::vector<float>& x, std::size_t from = 0, std::size_t to = SIZE_MAX)
{
    double m = 0.0;
    for (std::size_t k = from; k < std::min (to, x.size()); ++k)
        m = std::max (m, std::abs (static_cast<double> (x[k])));
    return m;
}

inline double maxStep (const std::vector<float>& x, std::size_t from, std::size_t to)
{
    double m = 0.0;
    for (std::size_t k = std::max<std::size_t> (from, 1); k < std::min (to, x.size()); ++k)
        m = std::max (m, std::abs (static_cast<double> (x[k]) - static_cast<double> (x[k - 1])));
    return m;
}

} // namespace vorlen::test
