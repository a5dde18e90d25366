// A bell designed again at other gains (BellGainDesign) against the conversion of its analog
// prototype at each gain, bit for bit: over rates, frequencies from the bass (bilinear) to above
// Nyquist, narrow to wide Qs, gain-Q on and off, and gains that wander as a dynamic bell's do
// (boosts, cuts, through 0 dB, back to gains met before), into one cascade that is never cleared,
// with one design prepared again for each bell.

#include "ScalarCascade.h"

#include "dsp/EqSettings.h"
#include "dsp/filters/BellGainDesign.h"
#include "dsp/filters/DigitalConversion.h"
#include "dsp/filters/FilterDesign.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace vorlen::test
{
namespace
{

// -24 dB up to +24 dB and back down to -3 dB in uneven steps, with gains within 1e-4 dB of 0
// (no section at all) and the narrow range round 0 dB where boost turns to cut; then half-decibel
// gains swung over twice, as interpolated coefficients ask for them, and gains met before after
// others in the same half decibel (3.1, 3.3) or 16 dB away (19.1) came between.
std::vector<double> wanderingGains()
{
    std::vector<double> gains;
    for (double g = -24.0; g <= 24.0; g += 1.37)
        gains.push_back (g);
    for (const double g : { 0.3, 0.0, 5e-5, -5e-5, -0.3, 0.49, -0.51, 1e-3 })
        gains.push_back (g);
    for (double g = 24.0; g >= -3.0; g -= 2.9)
        gains.push_back (g);
    for (int swing = 0; swing < 2; ++swing)
        for (int step = -12; step <= 12; ++step)
            gains.push_back (0.5 * (swing == 0 ? step : -step));
    for (const double g : { 3.1, 3.3, 3.1, 19.1, 3.1, 3.3, -6.0, -6.2, -6.0 })
        gains.push_back (g);
    return gains;
}

bool sameBits (const BiquadCascade& a, const BiquadCascade& b)
{
    if (a.sectionCount != b.sectionCount)
        return false;
    for (int i = 0; i < kMaxSections; ++i)
    {
        const Biquad& p = a.biquads[i];
        const Biquad& q = b.biquads[i];
        if (! (p.b0 == q.b0 && p.b1 == q.b1 && p.b2 == q.b2 && p.a1 == q.a1 && p.a2 == q.a2))
            return false;
    }
    return true;
}

TEST (BellGainDesign, GivesTheConversionsCoefficientsBitForBitAtEveryGainOnEveryInstructionSet)
{
    const auto scratch = std::make_unique<ConversionScratch>();
    const auto designScratch = std::make_unique<ConversionScratch>();
    const auto bell = std::make_unique<BellGainDesign>();
    const std::vector<double> gains = wanderingGains();

    for (const int64_t target : kernelTargets())
    {
        const ForcedTarget forced (target);
        int mismatches = 0;
        for (const double fs : { 44100.0, 48000.0, 96000.0, 192000.0 })
            for (const double frequency : { 25.0, 180.0, 1000.0, 5100.0, 9000.0, 14000.0, 21000.0, 23500.0 })
                for (const double q : { 0.1, 0.7, 2.5, 12.0, 40.0 })
                    for (const bool gainQ : { false, true })
                    {
                        SweepCache sweep;
                        bell->prepare (frequency, q, gainQ, fs, sweep);
                        BiquadCascade out;
                        for (const double gain : gains)
                        {
                            bell->design (gain, *designScratch, sweep, out);
                            const double effective = effectiveQ (q, gain, shapeBell, gainQ);
                            const BiquadCascade exact = toDigital (designBand (shapeBell, slope12, frequency, gain, effective, false),
                                                                   fs, *scratch);
                            if (! sameBits (out, exact) && mismatches++ < 5)
                                ADD_FAILURE() << hwy::TargetName (target) << ": " << frequency << " Hz, Q " << q << ", gain "
                                              << gain << " dB at " << fs << (gainQ ? " with gain-Q" : "");
                        }
                    }
        EXPECT_EQ (mismatches, 0) << hwy::TargetName (target);
    }
}

} // namespace
} // namespace vorlen::test
