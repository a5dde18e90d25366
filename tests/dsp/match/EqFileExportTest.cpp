// Writing the bands as a parametric EQ file: what becomes a filter and what a curve, and that a
// correction profile survives import, export and import again unchanged.
#include "FitTestSupport.h"

#include "dsp/filters/FilterDesign.h"
#include "dsp/filters/FilterResponse.h"
#include "dsp/match/EqFileExport.h"
#include "dsp/match/EqFileImport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace vorlen
{
namespace
{

using Bands = std::array<BandSettings, kNumBands>;

// A headphone correction in the style the public databases publish: preamp, a bass shelf,
// eight peaking filters and a treble shelf.
constexpr const char* correctionProfile = "Preamp: -6.3 dB\n"
                                          "Filter 1: ON LSC Fc 105 Hz Gain 6.1 dB Q 0.70\n"
                                          "Filter 2: ON PK Fc 31 Hz Gain -1.4 dB Q 0.55\n"
                                          "Filter 3: ON PK Fc 178 Hz Gain -2.9 dB Q 0.68\n"
                                          "Filter 4: ON PK Fc 1180 Hz Gain 1.7 dB Q 1.32\n"
                                          "Filter 5: ON PK Fc 2650 Hz Gain 3.8 dB Q 2.10\n"
                                          "Filter 6: ON PK Fc 4100 Hz Gain -2.2 dB Q 4.40\n"
                                          "Filter 7: ON PK Fc 5900 Hz Gain -4.6 dB Q 3.85\n"
                                          "Filter 8: ON PK Fc 7950 Hz Gain 2.5 dB Q 2.60\n"
                                          "Filter 9: ON PK Fc 11300 Hz Gain -1.9 dB Q 1.90\n"
                                          "Filter 10: ON HSC Fc 10000 Hz Gain 2.4 dB Q 0.70\n";

Bands slotsOf (const FittedBands& fitted)
{
    Bands bands {};
    for (int k = 0; k < fitted.count; ++k)
        bands[(std::size_t) k] = fitted.bands[(std::size_t) k];
    return bands;
}

BandSettings band (int shape, float frequency, float gain, float q, int slope = slope12)
{
    return BandSettings::make (shape, frequency, gain, q).withSlope (slope);
}

TEST (EqFileExport, CorrectionProfileSurvivesImportExportImport)
{
    const auto first = importEqFile (correctionProfile);
    ASSERT_TRUE (first.ok());
    ASSERT_EQ (first.bands.count, 10);

    GlobalSettings globals;
    globals.outputDb = first.outputDb;
    const auto exported = exportEqFile (slotsOf (first.bands), globals);
    EXPECT_TRUE (exported.curveSlots.empty());

    const auto second = importEqFile (exported.text);
    ASSERT_TRUE (second.ok()) << exported.text;
    EXPECT_EQ (second.outputDb, first.outputDb);
    ASSERT_EQ (second.bands.count, 10);
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ (second.bands.bands[(std::size_t) k], first.bands.bands[(std::size_t) k]) << "band " << k + 1 << "\n" << exported.text;
}

TEST (EqFileExport, WritesWhatTheFormatHasAsFiltersAndTheRestAsOneCurve)
{
    struct Case
    {
        BandSettings band;
        const char* line;   // nullptr: goes into the curve
    };
    auto dynamicBell = band (shapeBell, 2000, -3, 2);
    dynamicBell.dynamic = true;
    auto midBell = band (shapeBell, 2000, -3, 2);
    midBell.placement = placeMid;
    auto offBell = band (shapeBell, 1000, 3, 2);
    offBell.enabled = false;

    const Case cases[] = {
        { band (shapeBell, 1000, 3, 2), "Filter 1: ON PK Fc 1000 Hz Gain 3 dB Q 2" },
        // Readers take three decimals in a frequency for grouped thousands.
        { band (shapeBell, 123.456f, -2.345f, 0.5f), "Filter 1: ON PK Fc 123.46 Hz Gain -2.35 dB Q 0.5" },
        { band (shapeLowShelf, 105, 6.1f, 0.7f), "Filter 1: ON LSC Fc 105 Hz Gain 6.1 dB Q 0.7" },
        { band (shapeHighShelf, 8000, -2, 0.7f, slope6), "Filter 1: ON HSC 6dB Fc 8000 Hz Gain -2 dB" },
        { band (shapeLowCut, 30, 0, 0.7071f), "Filter 1: ON HPQ Fc 30 Hz Q 0.7071" },
        { band (shapeHighCut, 16000, 0, 1.2f), "Filter 1: ON LPQ Fc 16000 Hz Q 1.2" },
        { band (shapeNotch, 50, 0, 30, slope18), "Filter 1: ON NO Fc 50 Hz Q 30" },
        { band (shapeBandPass, 700, 0, 2), "Filter 1: ON BP Fc 700 Hz Q 2" },
        { offBell, "Filter 1: OFF PK Fc 1000 Hz Gain 3 dB Q 2" },
        { band (shapeLowCut, 30, 0, 0.7071f, slope24), nullptr },
        { band (shapeLowShelf, 100, 4, 0.7f, slope24), nullptr },
        { band (shapeNotch, 50, 0, 30, slope24), nullptr },
        { band (shapeTiltShelf, 1000, 4, 0.7f), nullptr },
        { band (shapeFlatTilt, 1000, 4, 1), nullptr },
        { dynamicBell, nullptr },
        { midBell, nullptr },
    };
    for (const auto& c : cases)
    {
        Bands bands {};
        bands[3] = c.band;
        const auto exported = exportEqFile (bands, {});
        EXPECT_NE (exported.text.find ("Preamp: 0 dB\n"), std::string::npos);
        if (c.line != nullptr)
        {
            EXPECT_NE (exported.text.find (std::string (c.line) + "\n"), std::string::npos) << exported.text;
            EXPECT_TRUE (exported.curveSlots.empty());
            EXPECT_EQ (exported.text.find ("GraphicEQ"), std::string::npos);
        }
        else
        {
            EXPECT_EQ (exported.curveSlots, std::vector<int> { 3 });
            EXPECT_EQ (exported.text.find ("Filter"), std::string::npos) << exported.text;
            EXPECT_NE (exported.text.find ("GraphicEQ: 20 "), std::string::npos);
        }
    }
}

TEST (EqFileExport, WritesTheBandsAsTheySound)
{
    Bands bands {};
    bands[0] = band (shapeBell, 1000, 6, 1);
    GlobalSettings globals;
    globals.gainScale = 0.5;
    globals.gainQ = true;
    globals.outputDb = -2.5;
    const auto text = exportEqFile (bands, globals).text;
    // Gain-Q narrows the bell by its sounding gain: Q 10^(3/60).
    const auto q = static_cast<float> (effectiveQ (1.0, 3.0, shapeBell, true));
    EXPECT_FLOAT_EQ (q, static_cast<float> (std::pow (10.0, 3.0 / 60.0)));
    EXPECT_NE (text.find ("Preamp: -2.5 dB\n"), std::string::npos);
    EXPECT_NE (text.find ("Filter 1: ON PK Fc 1000 Hz Gain 3 dB Q 1.12202\n"), std::string::npos) << text;
}

// Bands the format has no filter for come back through the curve: imported again, the sound
// is the same within the fitter's closeness.
TEST (EqFileExport, CurveOfUnexpressibleBandsComesBackThroughTheFitter)
{
    Bands bands {};
    bands[0] = band (shapeBell, 300, -3, 1.5f);
    bands[1] = band (shapeFlatTilt, 1000, 3, 1);
    bands[2] = band (shapeHighShelf, 6000, 4, 0.7f, slope24);
    const auto exported = exportEqFile (bands, {});
    EXPECT_EQ (exported.curveSlots, (std::vector<int> { 1, 2 }));

    const auto back = importEqFile (exported.text);
    ASSERT_TRUE (back.ok());
    EXPECT_EQ (back.bands.bands[0], bands[0]);
    EXPECT_GT (back.fittedBands, 0);

    const auto grid = makeFitGrid (20.0, 20000.0);
    double squares = 0.0;
    for (const double f : grid.frequencies)
    {
        double original = 0.0;
        for (const auto& b : bands)
            if (b.used)
                original += 20.0 * std::log10 (magnitude (designBand (b.shape, b.slope, b.frequency, b.gain, b.q, false), f));
        const double e = original - fittest::curveDb (back.bands, f);
        squares += e * e;
    }
    EXPECT_LT (std::sqrt (squares / grid.frequencies.size()), 0.5);
}

} // namespace
} // namespace vorlen
