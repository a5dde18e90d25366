#include "EngineTestSupport.h"

#include "../filters/DigitalResponse.h"

#include "dsp/engine/GainAnchors.h"
#include "dsp/engine/IirBandBank.h"

#include <gtest/gtest.h>

#include <complex>
#include <memory>
#include <random>
#include <string>

// A band whose only moving value is its gain (automation, or a dynamic band's offset) takes
// interpolated coefficients while it moves. Over shapes, slopes, glide speeds, frequencies and
// rates: every design a chunk makes lies within 0.01 dB and 0.1 degree of the exact design at
// that chunk's smoothed values, and once the gain settles the band runs the exact design again,
// bit for bit.

namespace vorlen::test
{
namespace
{

constexpr double kToleranceDb = 0.01;
constexpr double kToleranceDegrees = 0.1;

enum class Glide
{
    small,      // +2 to +3.5 dB
    large,      // +18 to -12 dB, through 0 dB where the band is designed exactly
    dynamic     // a dynamic band's offset on level-swinging noise, then silence
};

struct Deviation
{
    double db = 0.0;
    double degrees = 0.0;
};

// The largest difference of a from e in level and phase, 10 Hz to 0.49 of the rate.
Deviation deviation (const BiquadCascade& a, const BiquadCascade& e, double fs)
{
    Deviation d;
    constexpr int kPoints = 64;
    for (int i = 0; i < kPoints; ++i)
    {
        const double f = 10.0 * std::pow (0.049 * fs, i / (kPoints - 1.0));
        const std::complex<double> ratio = cascadeResponse (a, f, fs) / cascadeResponse (e, f, fs);
        d.db = std::max (d.db, std::abs (toDb (std::abs (ratio))));
        d.degrees = std::max (d.degrees, std::abs (std::arg (ratio)) * 180.0 / std::numbers::pi);
    }
    return d;
}

BandDesignKey keyOf (const IirBand& b, bool gainQ, double fs)
{
    return { b.active.shape, b.active.slope, b.designedLogFrequency, b.designedLogQ, gainQ, fs };
}

struct Outcome
{
    Deviation worst;
    int interpolated = 0;     // chunks that took interpolated coefficients
    bool landsExact = false;  // the settled band runs the exact design bit for bit
};

Outcome glide (int shape, int slope, double frequency, double fs, Glide kind, bool gainQ)
{
    const auto bank = std::make_unique<IirBandBank>();
    const auto scratch = std::make_unique<ConversionScratch>();
    SweepCache sweep;
    bank->prepare (fs);

    Bands bands {};
    bands[0] = makeBand (shape, slope, static_cast<float> (frequency), kind == Glide::large ? 18.0f : 2.0f, 0.9f);
    if (kind == Glide::dynamic)
    {
        bands[0].dynamic = true;
        bands[0].threshold = -34.0f;
        bands[0].dynamicRange = shape == shapeHighShelf ? 9.0f : -9.0f;
    }
    bank->load (bands, gainQ, 1.0, 60.0);
    bank->takeOverAll();

    if (kind == Glide::small)
        bands[0].gain = 3.5f;
    else if (kind == Glide::large)
        bands[0].gain = -12.0f;

    std::mt19937 rng (7);
    std::normal_distribution<double> white (0.0, 0.2);
    double l[kChunk], r[kChunk], x[kChunk];
    const int moving = static_cast<int> (0.6 * fs) / kChunk;
    const int settling = static_cast<int> (1.5 * fs) / kChunk;
    Outcome outcome;
    for (int chunk = 0; chunk < moving + settling; ++chunk)
    {
        for (int k = 0; k < kChunk; ++k)
        {
            const double swing = std::sin (2.0 * std::numbers::pi * 5.0 * (chunk * kChunk + k) / fs);
            x[k] = chunk < moving ? white (rng) * (0.5 + 0.5 * swing) : 0.0;
            l[k] = r[k] = x[k];
        }
        bank->load (bands, gainQ, 1.0, 60.0);
        bank->process (l, r, x, x, nullptr, nullptr, kChunk);

        const IirBand& b = bank->band (0);
        if (b.chunksSinceDesign != 0 || ! b.approximate)
            continue;
        ++outcome.interpolated;
        const BiquadCascade exact = designDigital (keyOf (b, gainQ, fs), b.designedGain + b.designedDynamic, *scratch, sweep);
        const Deviation d = deviation (b.filter, exact, fs);
        outcome.worst.db = std::max (outcome.worst.db, d.db);
        outcome.worst.degrees = std::max (outcome.worst.degrees, d.degrees);
    }

    // Settled: the exact design at the values it was made for, which lie within the redesign
    // steps of where the band came to rest.
    const IirBand& b = bank->band (0);
    const BiquadCascade exact = designDigital (keyOf (b, gainQ, fs), b.designedGain + b.designedDynamic, *scratch, sweep);
    outcome.landsExact = ! b.approximate && std::abs (b.designedGain - b.gainDb.value) <= 0.003
                      && std::abs (b.designedDynamic - bank->dynamicOffsetDb (0)) <= 0.01
                      && b.filter.sectionCount == exact.sectionCount;
    for (int i = 0; i < exact.sectionCount && outcome.landsExact; ++i)
    {
        const Biquad& p = b.filter.biquads[i];
        const Biquad& q = exact.biquads[i];
        outcome.landsExact = p.b0 == q.b0 && p.b1 == q.b1 && p.b2 == q.b2 && p.a1 == q.a1 && p.a2 == q.a2;
    }
    return outcome;
}

TEST (GainGlide, InterpolatedDesignsStayWithinToleranceAndLandOnTheExactDesign)
{
    struct ShapeSlopes
    {
        int shape;
        std::vector<int> slopes;
    };
    const ShapeSlopes table[] = {
        { shapeBell, { slope12 } },
        { shapeLowShelf, { slope6, slope12, slope30, slope72, slope96, slopeBrickwall } },
        { shapeHighShelf, { slope6, slope18, slope48, slope96 } },
        { shapeTiltShelf, { slope12, slope36, slope72, slope96 } },
        { shapeFlatTilt, { slope12 } },
    };

    for (const double fs : { 44100.0, 48000.0, 96000.0, 192000.0 })
        for (const ShapeSlopes& row : table)
            for (const int slope : row.slopes)
                for (const double frequency : { 90.0, 2500.0, 0.3 * fs })
                    for (const Glide kind : { Glide::small, Glide::large, Glide::dynamic })
                    {
                        const bool gainQ = row.shape == shapeBell && kind != Glide::small;
                        const Outcome o = glide (row.shape, slope, frequency, fs, kind, gainQ);
                        const std::string where = "shape " + std::to_string (row.shape) + ", slope "
                                                + std::to_string (slope) + ", " + std::to_string (frequency) + " Hz at "
                                                + std::to_string (fs) + ", glide " + std::to_string (static_cast<int> (kind));
                        if (GainAnchors::smoothInGain (row.shape, frequency, fs))
                            EXPECT_GT (o.interpolated, 0) << where;
                        else
                            EXPECT_EQ (o.interpolated, 0) << where;
                        EXPECT_LE (o.worst.db, kToleranceDb) << where;
                        EXPECT_LE (o.worst.degrees, kToleranceDegrees) << where;
                        EXPECT_TRUE (o.landsExact) << where;
                    }
}

} // namespace
} // namespace vorlen::test
