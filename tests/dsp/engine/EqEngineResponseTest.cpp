#include "EngineTestSupport.h"

#include "dsp/filters/FilterDesign.h"
#include "dsp/filters/FilterResponse.h"

#include <gtest/gtest.h>

#include <string>

// The engine's measured impulse response of one static band, for every shape and placement,
// against the analog prototype it was designed from.

namespace vorlen::test
{
namespace
{

constexpr int kLength = 16384;

struct ShapeCase
{
    const char* name;
    BandSettings band;
};

void PrintTo (const ShapeCase& c, std::ostream* os)
{
    *os << c.name;
}

// Deviation from the prototype allowed at frequency f where the prototype reads analogDb.
// Far below the band's floor the float output dominates; near Nyquist the matched
// conversion is allowed its known departure from the analog curve.
bool withinTolerance (double f, double analogDb, double measuredDb)
{
    if (analogDb < -30.0)
        return measuredDb < -25.0;
    return std::abs (measuredDb - analogDb) <= (f <= 12000.0 ? 0.25 : 1.5);
}

class BandResponse : public ::testing::TestWithParam<ShapeCase>
{
protected:
    // The response measured on a channel that the band filters.
    void expectPrototype (const std::vector<float>& measured, const BandSettings& band, const std::string& where)
    {
        const AnalogCascade prototype = designBand (band.shape, band.slope, band.frequency, band.gain,
                                                    effectiveQ (band.q, band.gain, band.shape, false), false);
        for (int i = 0; i < 48; ++i)
        {
            const double f = 20.0 * std::pow (1000.0, i / 47.0);
            const double analogDb = 20.0 * std::log10 (std::max (magnitude (prototype, f), 1e-9));
            const double measuredDb = spectrumDb (measured, f, kRate);
            EXPECT_TRUE (withinTolerance (f, analogDb, measuredDb))
                << where << " at " << f << " Hz: measured " << measuredDb << " dB, prototype " << analogDb << " dB";
        }
    }

    // A channel that the band must leave exactly as it came in.
    static void expectUntouched (const std::vector<float>& measured, float value, const std::string& where)
    {
        EXPECT_EQ (measured[0], value) << where;
        EXPECT_EQ (maxAbs (measured, 1), 0.0) << where;
    }

    static void runStereo (const BandSettings& band, float rightSign, std::vector<float>& l, std::vector<float>& r)
    {
        EqEngine engine;
        engine.prepare (kRate, 512, true);
        l = impulse (kLength);
        r = impulse (kLength, rightSign);
        run (engine, l, &r, oneBand (band), GlobalSettings {}, 512);
    }
};

TEST_P (BandResponse, StereoPlacements)
{
    const BandSettings base = GetParam().band;
    std::vector<float> l, r;

    for (int placement : { placeStereo, placeLeft, placeRight, placeMid })
    {
        BandSettings band = base;
        band.placement = placement;
        runStereo (band, 1.0f, l, r);
        const std::string where = "placement " + std::to_string (placement);
        if (placement == placeRight)
            expectUntouched (l, 1.0f, where + " left");
        else
            expectPrototype (l, band, where + " left");
        if (placement == placeLeft)
            expectUntouched (r, 1.0f, where + " right");
        else
            expectPrototype (r, band, where + " right");
    }

    // Identical channels have no side; opposite channels have no mid.
    BandSettings side = base;
    side.placement = placeSide;
    runStereo (side, 1.0f, l, r);
    expectUntouched (l, 1.0f, "side band, common signal, left");
    expectUntouched (r, 1.0f, "side band, common signal, right");
    runStereo (side, -1.0f, l, r);
    expectPrototype (l, side, "side band, opposite signal, left");
    expectPrototype (r, side, "side band, opposite signal, right");

    BandSettings mid = base;
    mid.placement = placeMid;
    runStereo (mid, -1.0f, l, r);
    expectUntouched (l, 1.0f, "mid band, opposite signal, left");
    expectUntouched (r, -1.0f, "mid band, opposite signal, right");
}

TEST_P (BandResponse, MonoPlacements)
{
    for (int placement : { placeStereo, placeLeft, placeRight, placeMid, placeSide })
    {
        BandSettings band = GetParam().band;
        band.placement = placement;

        EqEngine engine;
        engine.prepare (kRate, 512, false);
        std::vector<float> x = impulse (kLength);
        run (engine, x, nullptr, oneBand (band), GlobalSettings {}, 512);

        const std::string where = "mono, placement " + std::to_string (placement);
        if (placement == placeSide)
            expectUntouched (x, 1.0f, where);
        else
            expectPrototype (x, band, where);
    }
}

INSTANTIATE_TEST_SUITE_P (
    EveryShape, BandResponse,
    ::testing::Values (ShapeCase { "Bell", makeBand (shapeBell, slope12, 1000.0f, 9.0f, 1.5f) },
                       ShapeCase { "BellCut", makeBand (shapeBell, slope12, 6000.0f, -12.0f, 4.0f) },
                       ShapeCase { "LowShelf", makeBand (shapeLowShelf, slope24, 300.0f, 6.0f, 0.7f) },
                       ShapeCase { "LowCut", makeBand (shapeLowCut, slope48, 120.0f, 0.0f, 0.7071f) },
                       ShapeCase { "HighShelf", makeBand (shapeHighShelf, slope18, 4000.0f, -8.0f, 0.7f) },
                       ShapeCase { "HighCut", makeBand (shapeHighCut, slopeBrickwall, 5000.0f, 0.0f, 1.0f) },
                       ShapeCase { "Notch", makeBand (shapeNotch, slope24, 2000.0f, 0.0f, 2.0f) },
                       ShapeCase { "BandPass", makeBand (shapeBandPass, slope12, 1500.0f, 0.0f, 1.0f) },
                       ShapeCase { "TiltShelf", makeBand (shapeTiltShelf, slope12, 1000.0f, 10.0f, 0.7f) },
                       ShapeCase { "FlatTilt", makeBand (shapeFlatTilt, slope12, 1000.0f, 6.0f, 1.0f) }),
    [] (const ::testing::TestParamInfo<ShapeCase>& param) { return std::string (param.param.name); });

} // namespace
} // namespace vorlen::test
