#pragma once

// Support for the EQ Match tests: a repeatable pink noise both instances play, and the measure
// of a matched high shelf.

#include "dsp/filters/DisplayGrid.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

namespace vorlen::test
{

// Pink noise from white noise through three leaky integrators (about -3 dB per octave from
// 40 Hz to 15 kHz), the same sequence for the same seed.
class PinkNoise
{
public:
    explicit PinkNoise (juce::int64 seed) : random (seed) {}

    float next()
    {
        const double white = random.nextDouble() * 2.0 - 1.0;
        s0 = 0.99765 * s0 + white * 0.0990460;
        s1 = 0.96300 * s1 + white * 0.2965164;
        s2 = 0.57000 * s2 + white * 1.0526913;
        return static_cast<float> (0.1 * (s0 + s1 + s2 + white * 0.1848));
    }

private:
    juce::Random random;
    double s0 = 0.0, s1 = 0.0, s2 = 0.0;
};

// A matched curve's shelf from 6 to 20 kHz, measured from its flat base (the mean from 20 to
// 500 Hz): matching leaves the overall level alone, so the curve sits below 0 dB by the
// loudness the reference's shelf adds, and the shelf is the step above that base.
struct ShelfMeasure
{
    double baseDb = 0.0;
    double lowestDb = 100.0, highestDb = -100.0;
    double worstFromSixDb = 0.0;       // largest distance of the step from +6 dB
    double worstFromReferenceDb = 0.0; // largest distance of the step from the reference's curve
};

inline ShelfMeasure measureShelf (const DisplayCurve& curve, const DisplayCurve& reference)
{
    const auto frequencies = displayFrequencies();
    ShelfMeasure m;
    int basePoints = 0;
    for (std::size_t i = 0; i < frequencies.size(); ++i)
        if (frequencies[i] >= 20.0 && frequencies[i] <= 500.0)
        {
            m.baseDb += static_cast<double> (curve[i]);
            ++basePoints;
        }
    m.baseDb /= basePoints;

    for (std::size_t i = 0; i < frequencies.size(); ++i)
        if (frequencies[i] > 6000.0 && frequencies[i] <= 20000.0)
        {
            const double step = static_cast<double> (curve[i]) - m.baseDb;
            m.worstFromSixDb = std::max (m.worstFromSixDb, std::abs (step - 6.0));
            m.worstFromReferenceDb = std::max (m.worstFromReferenceDb, std::abs (step - static_cast<double> (reference[i])));
            m.lowestDb = std::min (m.lowestDb, step);
            m.highestDb = std::max (m.highestDb, step);
        }
    return m;
}

} // namespace vorlen::test
