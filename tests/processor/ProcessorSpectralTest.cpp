// Spectral bands through the processor, as the factory presets set them: "Resonance tamer
// (spectral)" takes a resonance that steps through its zone down by what its bins' gain curves
// say and leaves a pink-noise bed alone; "Vocal - dynamic de-esser" ducks a sibilant burst and
// not the voice under it.
#include "dsp/filters/FilterDesign.h"
#include "dsp/filters/FilterResponse.h"
#include "processor/FactoryPresets.h"
#include "processor/QuorvalVorlenProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <vector>

namespace vorlen
{
namespace
{

constexpr double kRate = 48000.0;
constexpr int kHostBlock = 480;
constexpr double kBinHz = kRate / 2048.0;

int presetIndex (const char* name)
{
    const auto& presets = factoryPresets();
    for (std::size_t i = 0; i < presets.size(); ++i)
        if (juce::String (presets[i].name) == name)
            return static_cast<int> (i);
    return -1;
}

// A stereo processor with the preset loaded, prepared at 48 kHz.
void loadAndPrepare (QuorvalVorlenProcessor& processor, const char* preset)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::stereo());
    layout.inputBuses.add (juce::AudioChannelSet::disabled());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    ASSERT_TRUE (processor.setBusesLayout (layout));
    const int index = presetIndex (preset);
    ASSERT_GE (index, 0) << preset;
    processor.loadFactoryPreset (index);
    processor.prepareToPlay (kRate, kHostBlock);
}

// The same signal on both channels through processBlock in host blocks; returns the left output.
std::vector<float> play (QuorvalVorlenProcessor& processor, const std::vector<double>& in)
{
    std::vector<float> out (in.size());
    juce::AudioBuffer<float> buffer (2, kHostBlock);
    juce::MidiBuffer midi;
    for (std::size_t start = 0; start < in.size(); start += kHostBlock)
    {
        const int n = static_cast<int> (std::min<std::size_t> (kHostBlock, in.size() - start));
        buffer.setSize (2, n, false, false, true);
        for (int ch = 0; ch < 2; ++ch)
            for (int k = 0; k < n; ++k)
                buffer.setSample (ch, k, static_cast<float> (in[start + static_cast<std::size_t> (k)]));
        processor.processBlock (buffer, midi);
        std::copy_n (buffer.getReadPointer (0), n, out.begin() + static_cast<std::ptrdiff_t> (start));
    }
    return out;
}

// Pink noise (Paul Kellet's refined filter on white noise).
std::vector<double> pinkNoise (int length, double gain)
{
    std::mt19937 generator (5);
    std::uniform_real_distribution<double> uniform (-1.0, 1.0);
    std::vector<double> x (static_cast<std::size_t> (length));
    double b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0;
    for (auto& v : x)
    {
        const double w = uniform (generator);
        b0 = 0.99886 * b0 + w * 0.0555179;
        b1 = 0.99332 * b1 + w * 0.0750759;
        b2 = 0.96900 * b2 + w * 0.1538520;
        b3 = 0.86650 * b3 + w * 0.3104856;
        b4 = 0.55000 * b4 + w * 0.5329522;
        b5 = -0.7616 * b5 - w * 0.0168980;
        v = gain * (b0 + b1 + b2 + b3 + b4 + b5 + b6 + w * 0.5362);
        b6 = w * 0.115926;
    }
    return x;
}

// Complex amplitude of a sine of the given frequency over [from, to), phase taken at from.
std::complex<double> phasor (const std::vector<double>& x, double frequency, std::size_t from, std::size_t to)
{
    std::complex<double> acc;
    for (std::size_t k = from; k < to; ++k)
        acc += x[k] * std::polar (1.0, -2.0 * std::numbers::pi * frequency * static_cast<double> (k - from) / kRate);
    return acc * (2.0 / static_cast<double> (to - from));
}

std::vector<double> toDouble (const std::vector<float>& x)
{
    return { x.begin(), x.end() };
}

// Power of x over [from, to) between two frequencies, from the DFT of that stretch.
double bandPowerDb (const std::vector<double>& x, std::size_t from, std::size_t to, double low, double high)
{
    double power = 0.0;
    for (double f = low; f <= high; f += 10.0)
        power += std::norm (phasor (x, f, from, to));
    return 10.0 * std::log10 (power);
}

double kneeDb (double over)
{
    return over >= 3.0 ? over : (over > -3.0 ? (over + 3.0) * (over + 3.0) / 12.0 : 0.0);
}

// The gain change in dB all spectral bands of the preset give a bin of this frequency and level:
// each band's zone weight (its curve at 12 dB over 12 dB) times its soft-knee 2:1 change.
double binChangeDb (const FactoryPreset& preset, double frequency, double levelDb)
{
    double change = 0.0;
    for (const BandSettings& b : preset.bands)
    {
        const auto curve = designBand (b.shape, b.slope, static_cast<double> (b.frequency), 12.0,
                                       effectiveQ (static_cast<double> (b.q), 12.0, b.shape, false), true);
        const double weight = std::abs (20.0 * std::log10 (magnitude (curve, frequency))) / 12.0;
        change -= weight * std::min (-static_cast<double> (b.dynamicRange), kneeDb (levelDb - static_cast<double> (b.threshold)) / 2.0);
    }
    return change;
}

double fromDb (double db)
{
    return std::pow (10.0, db / 20.0);
}

TEST (ProcessorSpectral, ResonanceTamerTakesDownASweptResonanceAndLeavesTheBed)
{
    QuorvalVorlenProcessor processor;
    loadAndPrepare (processor, "Resonance tamer (spectral)");
    const int latency = processor.getLatencySamples();
    ASSERT_EQ (latency, 2048);

    // The resonance steps through the 2.5 kHz band's zone on bin centres, half a second a step, at
    // -28 dB per bin: 12 dB above the bed in its third of an octave, about 24 dB above it per bin.
    const int bins[] = { 90, 100, 107, 115, 125 };
    const int step = 24000;
    const int length = step * 5 + latency;
    std::vector<double> in = pinkNoise (length, 0.004);
    const double amplitude = fromDb (-28.0);
    for (int s = 0; s < 5; ++s)
        for (int k = s * step; k < (s + 1) * step; ++k)
            in[static_cast<std::size_t> (k)] +=
                amplitude * std::sin (2.0 * std::numbers::pi * bins[s] * kBinHz * (k - s * step) / kRate);

    const std::vector<double> out = toDouble (play (processor, in));
    const FactoryPreset& preset = factoryPresets()[static_cast<std::size_t> (presetIndex ("Resonance tamer (spectral)"))];
    for (int s = 0; s < 5; ++s)
    {
        const double f = bins[s] * kBinHz;
        // The sine's bin and, 6 dB lower, its two neighbours (the Hann window's side lines); the
        // sine comes back with (2 g + g') / 3 of its amplitude.
        const double g = fromDb (binChangeDb (preset, f, -28.0));
        const double neighbours = 0.5 * (fromDb (binChangeDb (preset, f - kBinHz, -34.02)) + fromDb (binChangeDb (preset, f + kBinHz, -34.02)));
        const double expected = 20.0 * std::log10 ((2.0 * g + neighbours) / 3.0);

        const auto from = static_cast<std::size_t> (s * step + step / 2), to = static_cast<std::size_t> ((s + 1) * step - 2048);
        const double got = 20.0 * std::log10 (std::abs (phasor (out, f, from + 2048, to + 2048)) / std::abs (phasor (in, f, from, to)));
        EXPECT_NEAR (got, expected, 0.1) << f << " Hz";
        EXPECT_LT (got, -3.5) << f << " Hz";
    }

    // The bed below and above the resonance's reach keeps its level.
    const auto from = static_cast<std::size_t> (step), to = static_cast<std::size_t> (4 * step);
    for (const auto& band : { std::pair { 100.0, 700.0 }, std::pair { 7000.0, 12000.0 } })
        EXPECT_NEAR (bandPowerDb (out, from + 2048, to + 2048, band.first, band.second)
                         - bandPowerDb (in, from, to, band.first, band.second),
                     0.0, 0.3)
            << band.first << " to " << band.second << " Hz";
}

TEST (ProcessorSpectral, DeEsserDucksASibilantBurstAndNotTheVoice)
{
    QuorvalVorlenProcessor processor;
    loadAndPrepare (processor, "Vocal - dynamic de-esser");
    const int latency = processor.getLatencySamples();
    ASSERT_EQ (latency, 2048);

    // A quiet voice band (three partials about 20 dB under the de-esser's threshold at 6.8 kHz's
    // distance) and, from 1 s to 1.5 s, a loud burst at 6.8 kHz.
    const int length = 2 * 48000 + latency;
    const double voice[] = { 220.0, 660.0, 1500.0 };
    std::vector<double> in (static_cast<std::size_t> (length), 0.0);
    for (std::size_t k = 0; k < in.size(); ++k)
    {
        const double t = static_cast<double> (k) / kRate;
        for (const double f : voice)
            in[k] += 0.05 * std::sin (2.0 * std::numbers::pi * f * t);
        if (k >= 48000 && k < 72000)
            in[k] += 0.3 * std::sin (2.0 * std::numbers::pi * 6800.0 * t);
    }
    const std::vector<double> out = toDouble (play (processor, in));

    const auto gainDb = [&] (double f, std::size_t from, std::size_t to) {
        return 20.0 * std::log10 (std::abs (phasor (out, f, from + 2048, to + 2048)) / std::abs (phasor (in, f, from, to)));
    };
    // The burst, 20 dB over the threshold, is ducked by nearly the whole range of -7 dB.
    EXPECT_LT (gainDb (6800.0, 54000, 70000), -6.0);
    EXPECT_GT (gainDb (6800.0, 54000, 70000), -7.1);
    // The voice keeps its level before, during and after the burst (the 70 Hz low cut takes a
    // few hundredths of a dB at 220 Hz).
    for (const double f : voice)
        for (const auto& stretch : { std::pair { 24000, 46000 }, std::pair { 54000, 70000 }, std::pair { 80000, 94000 } })
            EXPECT_NEAR (gainDb (f, static_cast<std::size_t> (stretch.first), static_cast<std::size_t> (stretch.second)), 0.0, 0.1)
                << f << " Hz from sample " << stretch.first;
}

} // namespace
} // namespace vorlen
