#include "ScalarCascade.h"

#include "dsp/EqSettings.h"
#include "dsp/filters/DigitalConversion.h"
#include "dsp/filters/FilterDesign.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

// The coefficients the conversion gives, pinned bit for bit: a digest of every biquad over a
// table of static designs (all shapes, slopes, frequencies from the bass to above Nyquist, boosts
// and cuts, narrow to wide, four rates) and the zone filters, on every instruction set the
// conversion is built for. Any change to the conversion that moves one bit of one coefficient
// changes the digest; a deliberate change must say so by updating it. The values depend on the
// platform's maths library as well: glibc's on Linux (x86-64), on Windows the mingw-w64 runtime's
// over the C runtime (measured under Wine 8).

namespace vorlen::test
{
namespace
{

struct Digest
{
    std::uint64_t value = 14695981039346656037ull;

    void add (double x) noexcept
    {
        const auto bits = std::bit_cast<std::uint64_t> (x);
        for (int i = 0; i < 8; ++i)
        {
            value ^= (bits >> (8 * i)) & 0xffu;
            value *= 1099511628211ull;
        }
    }

    void add (const BiquadCascade& c) noexcept
    {
        add (static_cast<double> (c.sectionCount));
        for (int i = 0; i < c.sectionCount; ++i)
        {
            const Biquad& b = c.biquads[i];
            for (const double x : { b.b0, b.b1, b.b2, b.a1, b.a2 })
                add (x);
        }
    }

    std::string hex() const
    {
        char text[32];
        std::snprintf (text, sizeof (text), "0x%016llx", static_cast<unsigned long long> (value));
        return text;
    }
};

std::uint64_t staticDesignDigest()
{
    const auto scratch = std::make_unique<ConversionScratch>();
    Digest d;
    for (const double fs : { 44100.0, 48000.0, 96000.0, 192000.0 })
        for (int shape = 0; shape < kNumShapes; ++shape)
            for (int slope = 0; slope < kNumSlopes; ++slope)
                for (const double frequency : { 25.0, 180.0, 1000.0, 5100.0, 14000.0, 23500.0 })
                    for (const double gain : { -18.0, -3.5, 0.7, 6.0, 24.0 })
                        for (const double q : { 0.2, 0.9, 7.5 })
                            d.add (toDigital (designBand (shape, slope, frequency, gain, q, false), fs, *scratch));

    for (const double fs : { 44100.0, 48000.0, 192000.0 })
        for (int shape = 0; shape < kNumShapes; ++shape)
            for (const double frequency : { 30.0, 1000.0, 15000.0 })
                for (const double q : { 0.3, 4.0, 40.0 })
                    for (const bool forDetector : { false, true })
                        d.add (toDigital (designZoneFilter (shape, frequency, q, forDetector), fs, *scratch));
    return d.value;
}

TEST (ConversionDigest, StaticDesignsKeepTheirCoefficientsBitForBitOnEveryInstructionSet)
{
#ifdef _WIN32
    constexpr std::uint64_t kExpected = 0x69149674df1ad512ull;
#else
    constexpr std::uint64_t kExpected = 0xfda8169e991a5ecdull;
#endif
    for (const int64_t target : kernelTargets())
    {
        const ForcedTarget forced (target);
        Digest actual;
        actual.value = staticDesignDigest();
        EXPECT_EQ (actual.value, kExpected) << hwy::TargetName (target) << ": digest " << actual.hex();
    }
}

} // namespace
} // namespace vorlen::test
