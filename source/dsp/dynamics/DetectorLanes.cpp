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

// G groups of lanes from lane j on, side by side sample by sample, so that their recursions
// overlap in the pipeline; each keeps its coefficients and states in registers over the chunk.
template <bool Shared, int G>
void runGroups (DetectorLanes& lanes, int j, int n, double attackStep, double releaseStep)
{
    using D = hn::ScalableTag<double>;
    using V = hn::Vec<D>;
    using M = hn::Mask<D>;
    const D d;
    const int step = static_cast<int> (hn::Lanes (d));
    const auto attack = hn::Set (d, attackStep);
    const auto release = hn::Set (d, releaseStep);
    const double* secondShared = lanes.shared[1] != nullptr ? lanes.shared[1] : lanes.shared[0];

    V b0[G], b1[G], b2[G], a1[G], a2[G], s1a[G], s2a[G], s1b[G], s2b[G], envelope[G];
    M two[G];
    for (int g = 0; g < G; ++g)
    {
        const int at = j + g * step;
        b0[g] = hn::LoadU (d, lanes.b0 + at);
        b1[g] = hn::LoadU (d, lanes.b1 + at);
        b2[g] = hn::LoadU (d, lanes.b2 + at);
        a1[g] = hn::LoadU (d, lanes.a1 + at);
        a2[g] = hn::LoadU (d, lanes.a2 + at);
        two[g] = hn::Ne (hn::LoadU (d, lanes.twoChannels + at), hn::Zero (d));
        s1a[g] = hn::LoadU (d, lanes.s1[0] + at);
        s2a[g] = hn::LoadU (d, lanes.s2[0] + at);
        s1b[g] = hn::LoadU (d, lanes.s1[1] + at);
        s2b[g] = hn::LoadU (d, lanes.s2[1] + at);
        envelope[g] = hn::LoadU (d, lanes.envelope + at);
    }

    for (int k = 0; k < n; ++k)
        for (int g = 0; g < G; ++g)
        {
            const int at = j + g * step;
            const auto xa = Shared ? hn::Set (d, lanes.shared[0][k]) : hn::LoadU (d, lanes.input[0][k] + at);
            const auto ya = hn::Add (hn::Mul (b0[g], xa), s1a[g]);
            s1a[g] = hn::Add (hn::Sub (hn::Mul (b1[g], xa), hn::Mul (a1[g], ya)), s2a[g]);
            s2a[g] = hn::Sub (hn::Mul (b2[g], xa), hn::Mul (a2[g], ya));

            const auto xb = Shared ? hn::Set (d, secondShared[k]) : hn::LoadU (d, lanes.input[1][k] + at);
            const auto yb = hn::Add (hn::Mul (b0[g], xb), s1b[g]);
            s1b[g] = hn::IfThenElse (two[g], hn::Add (hn::Sub (hn::Mul (b1[g], xb), hn::Mul (a1[g], yb)), s2b[g]), s1b[g]);
            s2b[g] = hn::IfThenElse (two[g], hn::Sub (hn::Mul (b2[g], xb), hn::Mul (a2[g], yb)), s2b[g]);

            // The larger power of the two channels, as std::max picks it; one channel's own.
            const auto pa = hn::Mul (ya, ya), pb = hn::Mul (yb, yb);
            const auto p = hn::IfThenElse (hn::And (two[g], hn::Lt (pa, pb)), pb, pa);
            const auto rate = hn::IfThenElse (hn::Lt (envelope[g], p), attack, release);
            envelope[g] = hn::Add (envelope[g], hn::Mul (hn::Sub (p, envelope[g]), rate));
        }

    for (int g = 0; g < G; ++g)
    {
        const int at = j + g * step;
        hn::StoreU (s1a[g], d, lanes.s1[0] + at);
        hn::StoreU (s2a[g], d, lanes.s2[0] + at);
        hn::StoreU (s1b[g], d, lanes.s1[1] + at);
        hn::StoreU (s2b[g], d, lanes.s2[1] + at);
        hn::StoreU (envelope[g], d, lanes.envelope + at);
    }
}

// Up to three groups at a time: each sample's step is a chain of dependent operations, so the
// groups a pass holds cost hardly more than one; a remainder of two groups runs as a pair.
template <bool Shared>
void runLanes (DetectorLanes& lanes, int n, double attackStep, double releaseStep)
{
    constexpr int kGroups = 3;
    const int step = static_cast<int> (hn::Lanes (hn::ScalableTag<double>()));
    int j = 0;
    for (; j + kGroups * step <= lanes.count; j += kGroups * step)
        runGroups<Shared, kGroups> (lanes, j, n, attackStep, releaseStep);
    if (j + 2 * step <= lanes.count)
    {
        runGroups<Shared, 2> (lanes, j, n, attackStep, releaseStep);
        j += 2 * step;
    }
    for (; j < lanes.count; j += step)
        runGroups<Shared, 1> (lanes, j, n, attackStep, releaseStep);
}

void RunDetectorLanes (DetectorLanes& lanes, int n, double attackStep, double releaseStep)
{
    if (lanes.shared[0] != nullptr)
        runLanes<true> (lanes, n, attackStep, releaseStep);
    else
        runLanes<false> (lanes, n, attackStep, releaseStep);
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
