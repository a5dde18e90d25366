#include "DemoSignal.h"

#include <array>
#include <cmath>
#include <numbers>
#include <random>

namespace vorlen::render
{

namespace
{

constexpr double noiseLevel = 0.1;      // pink noise at about -20 dBFS RMS
constexpr double sweepLevel = 0.25;     // sweep at -12 dBFS peak
constexpr double fadeSeconds = 0.01;

// White noise through a sum of first-order low-passes spread over the audio band, which
// approximates a -3 dB/octave slope (Paul Kellet's method).
class PinkNoise
{
public:
    explicit PinkNoise (unsigned seed) : random (seed) {}

    double next()
    {
        const double white = whiteNoise (random);
        static constexpr std::array<double, 6> poles { 0.99886, 0.99332, 0.96900, 0.86650, 0.55000, -0.7616 };
        static constexpr std::array<double, 6> gains { 0.0555179, 0.0750759, 0.1538520, 0.3104856, 0.5329522, -0.0168980 };
        double sum = 0.0;
        for (std::size_t i = 0; i < state.size(); ++i)
        {
            state[i] = poles[i] * state[i] + gains[i] * white;
            sum += state[i];
        }
        const double pink = sum + previousWhite + white * 0.5362;
        previousWhite = white * 0.115926;
        return pink * 0.11;     // about unit RMS
    }

private:
    std::mt19937 random;
    std::normal_distribution<double> whiteNoise { 0.0, 1.0 };
    std::array<double, 6> state {};
    double previousWhite = 0.0;
};

// 0..1..0 gain that fades the first and last few milliseconds of a section.
double fadeGain (int i, int length, int fadeLength)
{
    const int edge = std::min (i, length - 1 - i);
    return edge >= fadeLength ? 1.0 : 0.5 - 0.5 * std::cos (std::numbers::pi * edge / fadeLength);
}

} // namespace

AudioClip makeDemoSignal (double sampleRate)
{
    const int noiseLength = static_cast<int> (demoNoiseSeconds * sampleRate);
    const int sweepLength = static_cast<int> (demoSweepSeconds * sampleRate);
    const int fadeLength = static_cast<int> (fadeSeconds * sampleRate);

    AudioClip clip;
    clip.sampleRate = sampleRate;
    clip.description = "demo signal: pink noise and a 20 Hz to 20 kHz sine sweep";
    clip.audio.setSize (2, noiseLength + sweepLength);

    for (int c = 0; c < 2; ++c)
    {
        PinkNoise pink (1234u + static_cast<unsigned> (c));
        auto* out = clip.audio.getWritePointer (c);
        for (int i = 0; i < noiseLength; ++i)
            out[i] = static_cast<float> (noiseLevel * pink.next() * fadeGain (i, noiseLength, fadeLength));
    }

    // Exponential sweep: the phase grows so that the frequency rises by equal ratios per second.
    const double f0 = 20.0;
    const double f1 = 20000.0;
    const double rate = std::log (f1 / f0) / demoSweepSeconds;
    for (int i = 0; i < sweepLength; ++i)
    {
        const double t = i / sampleRate;
        const double phase = 2.0 * std::numbers::pi * f0 * (std::exp (rate * t) - 1.0) / rate;
        const auto v = static_cast<float> (sweepLevel * std::sin (phase) * fadeGain (i, sweepLength, fadeLength));
        clip.audio.setSample (0, noiseLength + i, v);
        clip.audio.setSample (1, noiseLength + i, v);
    }
    return clip;
}

} // namespace vorlen::render
