#include "dsp/match/BandFit.h"

#include "dsp/filters/FilterDesign.h"
#include "dsp/filters/FilterResponse.h"
#include "dsp/match/LinearSolve.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vorlen
{
namespace
{
using Curve = std::array<double, kFitPoints>;

constexpr int kParamsPerFitBand = 3;
constexpr int kMaxIterations = 40;
constexpr int kMaxAttempts = 6;
// Forward-difference steps of logFrequency, gainDb and logQ.
constexpr double kSteps[kParamsPerFitBand] = { 0.01, 0.05, 0.01 };

struct FitBand
{
    int shape = shapeBell;
    double params[kParamsPerFitBand] {}; // logFrequency, gainDb, logQ
};

void applyLimits (FitBand& band) noexcept
{
    static const double minLogF = std::log (kFitMinHz), maxLogF = std::log (kFitMaxHz);
    static const double minLogQ = std::log (kFitMinQ), maxLogQ = std::log (kFitMaxQ);
    band.params[0] = std::clamp (band.params[0], minLogF, maxLogF);
    band.params[1] = std::clamp (band.params[1], -kFitMaxGainDb, kFitMaxGainDb);
    band.params[2] = std::clamp (band.params[2], minLogQ, maxLogQ);
}

void bandResponse (const FitBand& band, const FitTarget& target, Curve& out) noexcept
{
    const AnalogCascade cascade = designBand (band.shape, slope12, std::exp (band.params[0]), band.params[1],
                                              std::exp (band.params[2]), false);
    squaredMagnitudes (cascade, target.frequencies.data(), kFitPoints, out.data());
    // 10 log10 of the power is 20 log10 of the magnitude; a floor of 1e-18 is one of 1e-9.
    for (double& v : out)
        v = 10.0 * std::log10 (std::max (v, 1e-18));
}

// All the working storage of one fit; too large for a message thread's stack.
struct FitState
{
    const FitTarget& target;
    std::vector<FitBand> bands;
    std::vector<Curve> responses;

    double cost() const noexcept
    {
        double c = 0.0;
        for (int i = 0; i < kFitPoints; ++i)
        {
            const auto k = static_cast<std::size_t> (i);
            double model = 0.0;
            for (const Curve& r : responses)
                model += r[k];
            const double e = target.targetsDb[k] - model;
            c += target.weights[k] * e * e;
        }
        return c;
    }
};

void placeGreedily (FitState& fit, int maxBands, double threshold)
{
    const FitTarget& target = fit.target;
    const auto& f = target.frequencies;
    Curve residual = target.targetsDb;
    constexpr int last = kFitPoints - 1;

    while (static_cast<int> (fit.bands.size()) < maxBands)
    {
        int p = -1;
        double largest = 0.0;
        for (int i = 0; i < kFitPoints; ++i)
        {
            const double v = std::abs (residual[(size_t) i]) * target.weights[(size_t) i];
            if (v > largest)
            {
                largest = v;
                p = i;
            }
        }
        if (p < 0 || largest < threshold)
            return;

        const double u = residual[(size_t) p];
        const double half = std::abs (u) / 2.0;
        const auto extends = [&] (int i) { return residual[(size_t) i] * u > 0.0 && std::abs (residual[(size_t) i]) > half; };
        int k = p, l = p;
        while (k > 0 && extends (k - 1))
            --k;
        while (l < last && extends (l + 1))
            ++l;

        const double fp = f[(size_t) p], fk = f[(size_t) k], fl = f[(size_t) l];
        FitBand band;
        double frequency = fp, q = 0.71;
        if (k == 0 && fp < 200.0)
        {
            band.shape = shapeLowShelf;
            frequency = fl;
        }
        else if (l == last && fp > 5000.0)
        {
            band.shape = shapeHighShelf;
            frequency = fk;
        }
        else
        {
            band.shape = shapeBell;
            q = std::clamp (std::sqrt (fk * fl) / std::max (fl - fk, 1.0), 0.3, 12.0);
        }
        band.params[0] = std::log (frequency);
        band.params[1] = u;
        band.params[2] = std::log (q);
        applyLimits (band);

        Curve response;
        bandResponse (band, target, response);
        for (size_t i = 0; i < residual.size(); ++i)
            residual[i] -= response[i];
        fit.bands.push_back (band);
        fit.responses.push_back (response);
    }
}

// J_ij = sqrt (w_i) * d response_i / d parameter_j by forward differences, one band at a time;
// row-major, one row per grid point.
void fillJacobian (const FitState& fit, const Curve& sqrtWeights, std::vector<double>& jacobian) noexcept
{
    const int n = static_cast<int> (fit.bands.size()) * kParamsPerFitBand;
    Curve stepped;
    for (std::size_t b = 0; b < fit.bands.size(); ++b)
        for (int j = 0; j < kParamsPerFitBand; ++j)
        {
            FitBand probe = fit.bands[b];
            probe.params[j] += kSteps[j];
            bandResponse (probe, fit.target, stepped);
            const Curve& current = fit.responses[b];
            const int column = static_cast<int> (b) * kParamsPerFitBand + j;
            for (int i = 0; i < kFitPoints; ++i)
                jacobian[(size_t) (i * n + column)] =
                    sqrtWeights[(size_t) i] * (stepped[(size_t) i] - current[(size_t) i]) / kSteps[j];
        }
}

// normal = J^T J and gradient = J^T r. A band far from a point leaves its response there
// exactly unchanged, so most rows are sparse; their zero entries are skipped.
void normalEquations (const std::vector<double>& jacobian, const Curve& residual, int n, std::vector<double>& normal,
                      std::vector<double>& gradient) noexcept
{
    std::fill (normal.begin(), normal.end(), 0.0);
    std::fill (gradient.begin(), gradient.end(), 0.0);
    int nonZero[kNumBands * kParamsPerFitBand];
    for (int i = 0; i < kFitPoints; ++i)
    {
        const double* row = jacobian.data() + i * n;
        int used = 0;
        for (int a = 0; a < n; ++a)
            if (row[a] != 0.0)
                nonZero[used++] = a;
        for (int x = 0; x < used; ++x)
        {
            const int a = nonZero[x];
            gradient[(size_t) a] += row[a] * residual[(size_t) i];
            for (int y = x; y < used; ++y)
                normal[(size_t) (a * n + nonZero[y])] += row[a] * row[nonZero[y]];
        }
    }
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b)
            normal[(size_t) (b * n + a)] = normal[(size_t) (a * n + b)];
}

void refine (FitState& fit)
{
    const FitTarget& target = fit.target;
    const int bandCount = static_cast<int> (fit.bands.size());
    const int n = bandCount * kParamsPerFitBand;
    if (n == 0)
        return;

    Curve sqrtWeights;
    for (size_t i = 0; i < sqrtWeights.size(); ++i)
        sqrtWeights[i] = std::sqrt (target.weights[i]);

    std::vector<double> jacobian ((size_t) (kFitPoints * n)), normal ((size_t) (n * n)), gradient ((size_t) n);
    std::vector<double> damped ((size_t) (n * n)), step ((size_t) n);
    Curve residual;
    std::vector<FitBand> savedBands;
    std::vector<Curve> savedResponses;

    double bestCost = fit.cost();
    double lambda = 0.01;

    for (int iteration = 0; iteration < kMaxIterations; ++iteration)
    {
        for (size_t i = 0; i < residual.size(); ++i)
        {
            double model = 0.0;
            for (const Curve& r : fit.responses)
                model += r[i];
            residual[i] = sqrtWeights[i] * (target.targetsDb[i] - model);
        }

        fillJacobian (fit, sqrtWeights, jacobian);
        normalEquations (jacobian, residual, n, normal, gradient);

        bool accepted = false;
        for (int attempt = 0; attempt < kMaxAttempts && ! accepted; ++attempt)
        {
            damped = normal;
            for (int k = 0; k < n; ++k)
                damped[(size_t) (k * n + k)] += (normal[(size_t) (k * n + k)] + 1e-6) * lambda;
            step = gradient;
            if (! solveLinear (damped.data(), step.data(), n))
            {
                lambda *= 10.0;
                continue;
            }

            savedBands = fit.bands;
            savedResponses = fit.responses;
            for (int b = 0; b < bandCount; ++b)
            {
                FitBand& band = fit.bands[(size_t) b];
                for (int j = 0; j < kParamsPerFitBand; ++j)
                    band.params[j] += step[(size_t) (b * kParamsPerFitBand + j)];
                applyLimits (band);
                bandResponse (band, target, fit.responses[(size_t) b]);
            }

            // A step that went non-finite compares false and is taken back.
            const double cost = fit.cost();
            if (cost < bestCost)
            {
                bestCost = cost;
                lambda = std::max (lambda / 3.0, 1e-6);
                accepted = true;
            }
            else
            {
                fit.bands = savedBands;
                fit.responses = savedResponses;
                lambda *= 4.0;
            }
        }
        if (! accepted)
            return;
    }
}
} // namespace

FittedBands fitBands (const FitTarget& target, int maxBands, double stopThresholdDb)
{
    FitState fit { target, {}, {} };
    const int capacity = std::clamp (maxBands, 0, kNumBands);
    fit.bands.reserve ((size_t) capacity);
    fit.responses.reserve ((size_t) capacity);

    placeGreedily (fit, capacity, stopThresholdDb);
    refine (fit);

    FittedBands result;
    for (const FitBand& band : fit.bands)
    {
        if (std::abs (band.params[1]) < kFitMinGainDb)
            continue;
        BandSettings& record = result.bands[(size_t) result.count++];
        record.used = true;
        record.enabled = true;
        record.frequency = static_cast<float> (std::exp (band.params[0]));
        record.gain = static_cast<float> (band.params[1]);
        record.q = static_cast<float> (std::exp (band.params[2]));
        record.shape = band.shape;
        record.slope = slope12;
        record.placement = placeStereo;
    }
    return result;
}

} // namespace vorlen
