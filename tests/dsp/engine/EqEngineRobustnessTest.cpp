#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <limits>
#include <string>

// A host block of NaN, infinities or absurd values must not leave the filters broken: the
// next finite block plays normally again.

namespace vorlen::test
{
namespace
{

constexpr int kBlock = 512;

struct BadBlock
{
    const char* name;
    float value;
    bool everySample;
};

void PrintTo (const BadBlock& b, std::ostream* os)
{
    *os << b.name;
}

// Every shape and placement, with modest gains so that a healthy output stays small.
Bands everyKind()
{
    Bands bands {};
    const int shapes[] = { shapeBell,  shapeLowShelf, shapeLowCut,   shapeHighShelf, shapeHighCut,
                           shapeNotch, shapeBandPass, shapeTiltShelf, shapeFlatTilt };
    for (int i = 0; i < kNumBands; ++i)
    {
        const int shape = shapes[i % 9];
        const float frequency = shape == shapeLowCut ? 30.0f : (shape == shapeHighCut ? 18000.0f : 60.0f * float (i + 1));
        const float gain = (i % 2 == 0 ? 3.0f : -3.0f) * (shape == shapeFlatTilt ? 0.3f : 1.0f);
        bands[static_cast<std::size_t> (i)] =
            makeBand (shape, (i * 7) % 10, frequency, shape == shapeBandPass ? 0.0f : gain, 0.5f + float (i % 5),
                      i % 5);
    }
    bands[6].used = false;  // keep the band pass out of the sum; it would make the output tiny
    return bands;
}

class Robustness : public ::testing::TestWithParam<BadBlock>
{
};

TEST_P (Robustness, NextFiniteBlockIsFiniteAndSane)
{
    for (int solo : { -1, 0, 3 })
    {
        GlobalSettings globals;
        globals.character = characterWarm;
        globals.soloBand = solo;
        const Bands bands = everyKind();

        EqEngine engine;
        engine.prepare (kRate, kBlock, true);
        std::vector<float> warmUp = sine (kRate, 440.0, kRate), warmUpR = warmUp;
        run (engine, warmUp, &warmUpR, bands, globals, kBlock);

        std::vector<float> bad = sine (kBlock, 440.0, kRate), badR = bad;
        for (std::size_t k = 0; k < bad.size(); k += GetParam().everySample ? 1 : 97)
        {
            bad[k] = GetParam().value;
            badR[k] = -GetParam().value;
        }
        run (engine, bad, &badR, bands, globals, kBlock);

        std::vector<float> next = sine (kBlock, 440.0, kRate), nextR = next;
        run (engine, next, &nextR, bands, globals, kBlock);
        for (std::size_t k = 0; k < next.size(); ++k)
        {
            ASSERT_TRUE (std::isfinite (next[k]) && std::isfinite (nextR[k])) << "solo " << solo << ", sample " << k;
            ASSERT_LT (std::abs (next[k]), 10.0f) << "solo " << solo << ", sample " << k;
            ASSERT_LT (std::abs (nextR[k]), 10.0f) << "solo " << solo << ", sample " << k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (
    BadInput, Robustness,
    ::testing::Values (BadBlock { "AllNaN", std::numeric_limits<float>::quiet_NaN(), true },
                       BadBlock { "SomeNaN", std::numeric_limits<float>::quiet_NaN(), false },
                       BadBlock { "Infinity", std::numeric_limits<float>::infinity(), false },
                       BadBlock { "LargestFloat", FLT_MAX, true },
                       BadBlock { "Huge", 1e30f, false }),
    [] (const ::testing::TestParamInfo<BadBlock>& param) { return std::string (param.param.name); });

} // namespace
} // namespace vorlen::test
