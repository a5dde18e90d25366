// How closely the digital cascades follow their analog prototypes: for every shape over a
// spread of slopes, frequencies (20 Hz to 20 kHz), gains and Qs, at 44.1, 48, 96 and 192 kHz,
// the worst magnitude error below 10 kHz, from 10 to 16 kHz and from 16 to 20 kHz.
//
// Both magnitudes are floored at -30 dB before they are compared: deep in a stop band a few dB
// more or less attenuation is inaudible, and there the error says nothing about the match.

#include "ConvertForTest.h"
#include "DigitalResponse.h"

#include "dsp/EqSettings.h"
#include "dsp/filters/DigitalConversion.h"
#include "dsp/filters/FilterDesign.h"
#include "dsp/filters/FilterResponse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace vorlen
{
namespace
{
using test::convert;

constexpr double kRates[] = { 44100.0, 48000.0, 96000.0, 192000.0 };
constexpr int kNumRates = 4;
constexpr int kNumRanges = 3; // below 10 kHz, 10 to 16 kHz, 16 to 20 kHz
constexpr double kFloorDb = -30.0;

const char* const kShapeNames[kNumShapes] = { "Bell", "Low Shelf", "Low Cut", "High Shelf", "High Cut",
                                              "Notch", "Band Pass", "Tilt Shelf", "Flat Tilt" };

using ErrorTable = double[kNumRates][kNumRanges];

int rangeOf (double f) { return f < 10000.0 ? 0 : (f < 16000.0 ? 1 : 2); }

double flooredDb (double magnitude) { return std::max (test::toDb (std::max (magnitude, 1e-300)), kFloorDb); }

// The parameters that matter for a shape: slope only where it sets an order, gain only where
// the shape has one.
void measure (int shape, ErrorTable& worst)
{
    const bool hasSlope = shape != shapeBell && shape != shapeFlatTilt;
    const bool hasGain = shape != shapeLowCut && shape != shapeHighCut && shape != shapeNotch && shape != shapeBandPass;
    const std::vector<int> slopes = hasSlope ? std::vector<int> { slope6, slope12, slope24, slope48, slope96, slopeBrickwall }
                                             : std::vector<int> { slope12 };
    const std::vector<double> gains = hasGain ? std::vector<double> { -18.0, -6.0, 6.0, 18.0 } : std::vector<double> { 0.0 };

    std::vector<double> evalHz;
    for (int i = 0; i <= 120; ++i)
        evalHz.push_back (20.0 * std::pow (1000.0, i / 120.0));

    for (int r = 0; r < kNumRates; ++r)
        for (int range = 0; range < kNumRanges; ++range)
            worst[r][range] = 0.0;

    for (int slope : slopes)
        for (double f : { 20.0, 100.0, 1000.0, 5000.0, 10000.0, 15000.0, 20000.0 })
            for (double g : gains)
                for (double q : { 0.3, 0.7071, 2.0, 8.0 })
                {
                    const AnalogCascade analog = designBand (shape, slope, f, g, q, false);
                    for (int r = 0; r < kNumRates; ++r)
                    {
                        const BiquadCascade digital = convert (analog, kRates[r]);
                        for (double x : evalHz)
                        {
                            const double error = std::abs (flooredDb (test::digitalMagnitude (digital, x, kRates[r]))
                                                           - flooredDb (magnitude (analog, x)));
                            double& w = worst[r][rangeOf (x)];
                            w = std::max (w, error);
                        }
                    }
                }
}

// Worst errors in dB this conversion reaches (rounded up, with a margin for other compilers'
// maths libraries), per shape, rate (44.1, 48, 96, 192 kHz) and range.
const double kTolerances[kNumShapes][kNumRates][kNumRanges] = {
    // Bell
    { { 0.5, 0.6, 1.0 }, { 0.35, 0.35, 0.55 }, { 0.15, 0.12, 0.17 }, { 0.05, 0.04, 0.06 } },
    // Low Shelf
    { { 0.35, 2.0, 5.0 }, { 0.25, 1.0, 3.0 }, { 0.07, 0.16, 0.22 }, { 0.02, 0.03, 0.04 } },
    // Low Cut
    { { 6.5, 7.5, 10.0 }, { 3.0, 2.7, 6.0 }, { 0.22, 0.2, 0.33 }, { 0.11, 0.16, 0.17 } },
    // High Shelf
    { { 2.4, 9.0, 19.0 }, { 1.9, 6.8, 14.5 }, { 0.4, 0.8, 0.15 }, { 0.04, 0.06, 0.06 } },
    // High Cut
    { { 0.8, 2.4, 2.7 }, { 0.8, 0.75, 0.9 }, { 0.28, 0.35, 0.33 }, { 0.09, 0.14, 0.17 } },
    // Notch
    { { 9.0, 12.0, 8.5 }, { 5.3, 8.0, 7.0 }, { 0.15, 0.4, 0.47 }, { 0.01, 0.03, 0.04 } },
    // Band Pass
    { { 1.6, 3.3, 3.5 }, { 1.3, 1.75, 3.3 }, { 0.35, 0.85, 1.05 }, { 0.27, 0.47, 0.8 } },
    // Tilt Shelf
    { { 2.4, 9.0, 19.0 }, { 1.9, 6.8, 14.5 }, { 0.4, 0.8, 0.15 }, { 0.04, 0.06, 0.06 } },
    // Flat Tilt
    { { 0.08, 0.09, 0.37 }, { 0.07, 0.08, 0.24 }, { 0.03, 0.07, 0.11 }, { 0.013, 0.012, 0.026 } },
};

class ConversionAccuracy : public ::testing::TestWithParam<int>
{
};

TEST_P (ConversionAccuracy, WorstErrorPerRateAndRangeWithinTolerance)
{
    const int shape = GetParam();
    ErrorTable worst;
    measure (shape, worst);

    std::printf ("%-10s", kShapeNames[shape]);
    for (int r = 0; r < kNumRates; ++r)
        std::printf (" | %6.3f %6.3f %6.3f", worst[r][0], worst[r][1], worst[r][2]);
    std::printf ("\n");

    for (int r = 0; r < kNumRates; ++r)
        for (int range = 0; range < kNumRanges; ++range)
            EXPECT_LE (worst[r][range], kTolerances[shape][r][range]) << "rate " << kRates[r] << " range " << range;
}

INSTANTIATE_TEST_SUITE_P (EveryShape, ConversionAccuracy, ::testing::Range (0, kNumShapes),
                          [] (const ::testing::TestParamInfo<int>& shapeInfo) {
                              std::string name = kShapeNames[shapeInfo.param];
                              name.erase (std::remove (name.begin(), name.end(), ' '), name.end());
                              return name;
                          });

} // namespace
} // namespace vorlen
