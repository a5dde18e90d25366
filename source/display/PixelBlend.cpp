// Compiled once per instruction set by Highway (foreach_target.h includes this file again for
// each).
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "display/PixelBlend.cpp"
#include <hwy/foreach_target.h>

#include <hwy/highway.h>

#include "display/PixelBlend.h"

#include <algorithm>
#include <cstddef>

HWY_BEFORE_NAMESPACE();
namespace vorlen::pixelblend
{
namespace HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

void blendScalar (std::uint8_t* rgb, const std::uint8_t* argb, int from, int to)
{
    for (int i = from; i < to; ++i)
    {
        const auto inverse = 0x100u - argb[4 * i + 3];
        for (int c = 0; c < 3; ++c)
        {
            auto& channel = rgb[3 * i + c];
            channel = (std::uint8_t) std::min (0xffu, argb[4 * i + c] + ((channel * inverse) >> 8));
        }
    }
}

#if HWY_TARGET == HWY_SCALAR

void BlendOverRgb (std::uint8_t* rgb, const std::uint8_t* argb, int count)
{
    blendScalar (rgb, argb, 0, count);
}

#else

// A vector of pixels at a time, their channels apart; each channel's products in 16-bit lanes,
// the even pixels' in the low bytes and the odd pixels' in the high bytes, so nothing crosses
// lanes. A vector of fully transparent pixels is skipped.
void BlendOverRgb (std::uint8_t* rgb, const std::uint8_t* argb, int count)
{
    const hn::ScalableTag<std::uint8_t> d8;
    const hn::Repartition<std::uint16_t, decltype (d8)> d16;
    using V8 = hn::Vec<decltype (d8)>;
    const int lanes = (int) hn::Lanes (d8);
    const auto lowBytes = hn::Set (d16, 0x00ff);
    const auto highBytes = hn::Set (d16, 0xff00);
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
        const auto evenInverse = hn::Sub (full, hn::And (alpha, lowBytes));
        const auto oddInverse = hn::Sub (full, hn::ShiftRight<8> (alpha));
        const auto scaled = [&] (V8 channel) {
            const auto pairs = hn::BitCast (d16, channel);
            const auto even = hn::ShiftRight<8> (hn::And (pairs, lowBytes) * evenInverse);
            const auto odd = hn::And (hn::ShiftRight<8> (pairs) * oddInverse, highBytes);
            return hn::BitCast (d8, hn::Or (even, odd));
        };
        hn::StoreInterleaved3 (hn::SaturatedAdd (sb, scaled (db)), hn::SaturatedAdd (sg, scaled (dg)),
                               hn::SaturatedAdd (sr, scaled (dr)), d8, rgb + 3 * i);
    }
    blendScalar (rgb, argb, i, count);
}

#endif

} // namespace HWY_NAMESPACE
} // namespace vorlen::pixelblend
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace vorlen::pixelblend
{

HWY_EXPORT (BlendOverRgb);

void blendOverRgb (std::uint8_t* rgb, const std::uint8_t* argb, int count) noexcept
{
    HWY_DYNAMIC_DISPATCH (BlendOverRgb) (rgb, argb, count);
}

} // namespace vorlen::pixelblend
#endif
