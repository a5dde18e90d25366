#pragma once

#include "dsp/EqSettings.h"
#include "dsp/filters/FilterDesign.h"
#include "dsp/filters/FilterResponse.h"
#include "dsp/match/FitTarget.h"

#include <array>
#include <cmath>
#include <initializer_list>

namespace vorlen::fittest
{

// A band as a test describes it: shape, frequency, gain and Q, at 12 dB/oct.
struct Band
{
    int shape;
    double frequencyHz, gainDb, q;
};

inline double bandDb (const Band& b, double frequencyHz)
{
    const AnalogCascade c = designBand (b.shape, slope12, b.frequencyHz, b.gainDb, b.q, false);
    return 20.0 * std::log10 (std::max (magnitude (c, frequencyHz), 1e-9));
}

inline Band toBand (const BandSettings& s)
{
    return { s.shape, static_cast<double> (s.frequency), static_cast<double> (s.gain), static_cast<double> (s.q) };
}

// The summed curve of fitted records at one frequency.
template <typename Records>
double curveDb (const Records& records, double frequencyHz)
{
    double sum = 0.0;
    for (const BandSettings& s : records)
        sum += bandDb (toBand (s), frequencyHz);
    return sum;
}

inline FitTarget targetOf (std::initializer_list<Band> bands)
{
    FitTarget t = makeFitGrid (20.0, 20000.0);
    for (std::size_t i = 0; i < t.frequencies.size(); ++i)
        for (const Band& b : bands)
            t.targetsDb[i] += bandDb (b, t.frequencies[i]);
    return t;
}

// sqrt (sum w (target - fit)^2 / sum w) over the target's grid.
template <typename Records>
double weightedRmsError (const FitTarget& t, const Records& records)
{
    double sum = 0.0, weights = 0.0;
    for (std::size_t i = 0; i < t.frequencies.size(); ++i)
    {
        const double e = t.targetsDb[i] - curveDb (records, t.frequencies[i]);
        sum += t.weights[i] * e * e;
        weights += t.weights[i];
    }
    return std::sqrt (sum / weights);
}

} // namespace vorlen::fittest
