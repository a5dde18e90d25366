// Compiled once per instruction set by Highway (foreach_target.h includes this file again for
// each).
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "display/PixelBlend.cpp"
#include <hwy/foreach_target.h>

#include <hwy/highway.h>

#include "display/PixelBlend.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

HWY_BEFORE_NAMESPACE();
namespace vorlen::pixelblend
{
namespace HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

// The source's pixels `step` bytes apart: 4 for a row, 0 for one colour.
void blendScalar (std::uint8_t* rgb, const std::uint8_t* argb, int step, int from, int to)
{
    for (int i = from; i < to; ++i)
    {
        const auto* source = argb + step * i;
        const auto inverse = 0x100u - source[3];
        for (int c = 0; c < 3; ++c)
        {
            auto& channel = rgb[3 * i + c];
            channel = (std::uint8_t) std::min (0xffu, source[c] + ((channel * inverse) >> 8));
        }
    }
}

#if HWY_TARGET == HWY_SCALAR

void BlendOverRgb (std::uint8_t* rgb, const std::uint8_t* argb, int count)
{
    blendScalar (rgb, argb, 4, 0, count);
}

void BlendColourOverRgb (std::uint8_t* rgb, const std::uint8_t* argb, int count)
{
    blendScalar (rgb, argb, 0, 0, count);
}

#else

using D8 = hn::ScalableTag<std::uint8_t>;
using D16 = hn::Repartition<std::uint16_t, D8>;
using V8 = hn::Vec<D8>;

// Bytes scaled by the inverse alphas of 16-bit lanes, the even bytes' in their low halves and
// the odd bytes' in their high halves, so nothing crosses lanes.
template <class D, class V16>
hn::Vec<D> scaled (D d, hn::Vec<D> bytes, V16 evenInverse, V16 oddInverse)
{
    const hn::Repartition<std::uint16_t, D> d16;
    const auto pairs = hn::BitCast (d16, bytes);
    const auto even = hn::ShiftRight<8> (hn::And (pairs, hn::Set (d16, 0x00ff)) * evenInverse);
    const auto odd = hn::And (hn::ShiftRight<8> (pairs) * oddInverse, hn::Set (d16, 0xff00));
    return hn::BitCast (d, hn::Or (even, odd));
}

// A vector of pixels at a time, their channels apart. A vector of fully transparent pixels is
// skipped.
void BlendOverRgb (std::uint8_t* rgb, const std::uint8_t* argb, int count)
{
    const D8 d8;
    const D16 d16;
    const int lanes = (int) hn::Lanes (d8);
    const auto full = hn::Set (d16, 0x100);

    int i = 0;
    for (; i + lanes <= count; i += lanes)
    {
        V8 sb, sg, sr, sa;
        hn::LoadInterleaved4 (d8, argb + 4 * i, sb, sg, sr, sa);
        if (hn::AllTrue (d8, hn::Eq (hn::Or (hn::Or (sb, sg), hn::Or (sr, sa)), hn::Zero (d8))))
            continue;

        V8 db, dg, dr;
        hn::LoadInterleaved3 (d8, rgb + 3 * i, db, dg, dr);
        const auto alpha = hn::BitCast (d16, sa);
        const auto evenInverse = hn::Sub (full, hn::And (alpha, hn::Set (d16, 0x00ff)));
        const auto oddInverse = hn::Sub (full, hn::ShiftRight<8> (alpha));
        hn::StoreInterleaved3 (hn::SaturatedAdd (sb, scaled (d8, db, evenInverse, oddInverse)),
                               hn::SaturatedAdd (sg, scaled (d8, dg, evenInverse, oddInverse)),
                               hn::SaturatedAdd (sr, scaled (d8, dr, evenInverse, oddInverse)), d8, rgb + 3 * i);
    }
    blendScalar (rgb, argb, 4, i, count);
}

// One colour over pixels `from` on as long as whole vectors of pixels fit, three vectors of the
// row's bytes as they lie at a time, each against the colour's bytes repeated to its place in
// `pattern`; returns where it stopped.
template <class D>
int blendColourVectors (D d, std::uint8_t* rgb, const std::uint8_t* pattern, int alpha, int from, int count)
{
    const hn::Repartition<std::uint16_t, D> d16;
    const int lanes = (int) hn::Lanes (d);
    const auto first = hn::Load (d, pattern), second = hn::Load (d, pattern + lanes), third = hn::Load (d, pattern + 2 * lanes);
    const auto inverse = hn::Set (d16, (std::uint16_t) (0x100 - alpha));
    const auto blend = [&] (hn::Vec<D> colour, std::uint8_t* bytes) {
        hn::StoreU (hn::SaturatedAdd (colour, scaled (d, hn::LoadU (d, bytes), inverse, inverse)), d, bytes);
    };

    int i = from;
    for (; i + lanes <= count; i += lanes)
    {
        auto* bytes = rgb + 3 * i;
        blend (first, bytes);
        blend (second, bytes + lanes);
        blend (third, bytes + 2 * lanes);
    }
    return i;
}

// Runs are often short (the partly covered edges of a spiky spectrum), so what whole vectors
// leave goes sixteen pixels at a time before the plain loop.
void BlendColourOverRgb (std::uint8_t* rgb, const std::uint8_t* argb, int count)
{
    if (count < 16)
        return blendScalar (rgb, argb, 0, 0, count);

    // The colour's three bytes, doubled until they fill three vectors.
    const D8 d8;
    const int patternBytes = 3 * (int) hn::Lanes (d8);
    HWY_ALIGN std::uint8_t pattern[3 * HWY_MAX_BYTES];
    std::memcpy (pattern, argb, 3);
    for (int filled = 3; filled < patternBytes; filled *= 2)
        std::memcpy (pattern + filled, pattern, (size_t) std::min (filled, patternBytes - filled));

    int i = blendColourVectors (d8, rgb, pattern, argb[3], 0, count);
    i = blendColourVectors (hn::CappedTag<std::uint8_t, 16>(), rgb, pattern, argb[3], i, count);
    blendScalar (rgb, argb, 0, i, count);
}

#endif

} // namespace HWY_NAMESPACE
} // namespace vorlen::pixelblend
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace vorlen::pixelblend
{

HWY_EXPORT (BlendOverRgb);
HWY_EXPORT (BlendColourOverRgb);

void blendOverRgb (std::uint8_t* rgb, const std::uint8_t* argb, int count) noexcept
{
    HWY_DYNAMIC_DISPATCH (BlendOverRgb) (rgb, argb, count);
}

void blendColourOverRgb (std::uint8_t* rgb, const std::uint8_t* argb, int count) noexcept
{
    HWY_DYNAMIC_DISPATCH (BlendColourOverRgb) (rgb, argb, count);
}

} // namespace vorlen::pixelblend
#endif
