// Compiled once per instruction set by Highway (foreach_target.h includes this file again for
// each); the build keeps floating-point contraction off here, so that no multiply and add fuse
// and every target rounds as the detectors' sample-by-sample loop does.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "dsp/dynamics/DetectorLanes.cpp"
#include <hwy/foreach_target.h>

#include <hwy/highway.h>

#include "dsp/dynamics/DetectorLanes.h"

HWY_BEFORE_NAMESPACE();
namespace vorlen
{
namespace HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

void RunDetectorLanes (DetectorLanes& lanes, int n, double attackStep, double releaseStep)
{
    const hn::ScalableTag<double> d;
    const int step = static_cast<int> (hn::Lanes (d));
    const auto attack = hn::Set (d, attackStep);
    const auto release = hn::Set (d, releaseStep);

    // Each group of lanes keeps its coefficients and states in registers over the whole chunk.
    for (int j = 0; j < lanes.count; j += step)
    {
        const auto b0 = hn::LoadU (d, lanes.b0 + j), b1 = hn::LoadU (d, lanes.b1 + j), b2 = hn::LoadU (d, lanes.b2 + j);
        const auto a1 = hn::LoadU (d, lanes.a1 + j), a2 = hn::LoadU (d, lanes.a2 + j);
        const auto two = hn::Ne (hn::LoadU (d, lanes.twoChannels + j), hn::Zero (d));
        auto s1a = hn::LoadU (d, lanes.s1[0] + j), s2a = hn::LoadU (d, lanes.s2[0] + j);
        auto s1b = hn::LoadU (d, lanes.s1[1] + j), s2b = hn::LoadU (d, lanes.s2[1] + j);
        auto envelope = hn::LoadU (d, lanes.envelope + j);

        for (int k = 0; k < n; ++k)
        {
            const auto xa = hn::LoadU (d, lanes.input[0][k] + j);
            const auto ya = hn::Add (hn::Mul (b0, xa), s1a);
            s1a = hn::Add (hn::Sub (hn::Mul (b1, xa), hn::Mul (a1, ya)), s2a);
            s2a = hn::Sub (hn::Mul (b2, xa), hn::Mul (a2, ya));

            const auto xb = hn::LoadU (d, lanes.input[1][k] + j);
            const auto yb = hn::Add (hn::Mul (b0, xb), s1b);
            s1b = hn::IfThenElse (two, hn::Add (hn::Sub (hn::Mul (b1, xb), hn::Mul (a1, yb)), s2b), s1b);
            s2b = hn::IfThenElse (two, hn::Sub (hn::Mul (b2, xb), hn::Mul (a2, yb)), s2b);

            // The larger power of the two channels, as std::max picks it; one channel's own.
            const auto pa = hn::Mul (ya, ya), pb = hn::Mul (yb, yb);
            const auto p = hn::IfThenElse (hn::And (two, hn::Lt (pa, pb)), pb, pa);
            const auto rate = hn::IfThenElse (hn::Lt (envelope, p), attack, release);
            envelope = hn::Add (envelope, hn::Mul (hn::Sub (p, envelope), rate));
        }

        hn::StoreU (s1a, d, lanes.s1[0] + j);
        hn::StoreU (s2a, d, lanes.s2[0] + j);
        hn::StoreU (s1b, d, lanes.s1[1] + j);
        hn::StoreU (s2b, d, lanes.s2[1] + j);
        hn::StoreU (envelope, d, lanes.envelope + j);
    }
}

} // namespace HWY_NAMESPACE
} // namespace vorlen
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace vorlen
{

HWY_EXPORT (RunDetectorLanes);

void runDetectorLanes (DetectorLanes& lanes, int n, double attackStep, double releaseStep) noexcept
{
    HWY_DYNAMIC_DISPATCH (RunDetectorLanes) (lanes, n, attackStep, releaseStep);
}

} // namespace vorlen
#endif
