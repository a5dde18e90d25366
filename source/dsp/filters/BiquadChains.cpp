// Compiled once per instruction set by Highway (foreach_target.h includes this file again for
// each); the build keeps floating-point contraction off here, so that no multiply and add fuse
// and every target rounds as the plain loop does.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "dsp/filters/BiquadChains.cpp"
#include <hwy/foreach_target.h>

#include <hwy/highway.h>

#include "dsp/filters/BiquadChains.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>

HWY_BEFORE_NAMESPACE();
namespace vorlen
{
namespace HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

using D = hn::ScalableTag<double>;
using V = hn::Vec<D>;

constexpr int kLanes = HWY_LANES (double);

// Vectors in flight per pass: enough independent recursions to cover the latency of one
// biquad step, few enough to keep states and coefficients in registers (measured with
// filters_bench: a third vector is slower on AVX2 and AVX-512, a fourth on SSE).
constexpr int kMaxVectors = kLanes >= 4 ? 2 : (kLanes == 2 ? 3 : 8);

// The lanes of a pass hold, in order, section 0 of every chain, then section 1, and so on:
// flat lane j is section j / C of chain j % C. Each step every section takes what the section
// before it produced in the previous step, so the lanes move up by C.
template <int C>
HWY_INLINE V carryUp (D d, V previous, V current)
{
    if constexpr (kLanes == C)
    {
        (void) d;
        (void) current;
        return previous;
    }
#if HWY_ARCH_X86 && HWY_TARGET <= HWY_AVX3
    else if constexpr (kLanes == 8)
    {
        (void) d;
        return V { _mm512_castsi512_pd (_mm512_alignr_epi64 (_mm512_castpd_si512 (current.raw),
                                                             _mm512_castpd_si512 (previous.raw), 8 - C)) };
    }
#endif
#if HWY_TARGET != HWY_SCALAR
    else if constexpr (kLanes == 2 * C)
    {
        return hn::ConcatLowerUpper (d, current, previous);
    }
#endif
    else
    {
        alignas (64) int64_t rotation[kLanes];
        for (int i = 0; i < kLanes; ++i)
            rotation[i] = (i + kLanes - C) % kLanes;
        const auto indices = hn::SetTableIndices (d, rotation);
        return hn::IfThenElse (hn::FirstN (d, C), hn::TableLookupLanes (previous, indices),
                               hn::TableLookupLanes (current, indices));
    }
}

// The coefficients of the L lanes of a pass (section first + j / C of chain j % C, unity where a
// chain has no such section), offset biquads on from each stage's own.
template <int C, int L>
HWY_INLINE void gatherCoefficients (const BiquadChain* chains, int first, std::ptrdiff_t offset, double (&coefficients)[5][L])
{
    for (int j = 0; j < L; ++j)
    {
        const BiquadChain& chain = chains[j % C];
        const int index = first + j / C;
        const Biquad unity;
        const Biquad& c = index < chain.count ? chain.stages[index].coefficients[offset] : unity;
        coefficients[0][j] = c.b0;
        coefficients[1][j] = c.b1;
        coefficients[2][j] = c.b2;
        coefficients[3][j] = c.a1;
        coefficients[4][j] = c.a2;
    }
}

// One pass: sections first .. first + Q - 1 of each of the C chains, over samples begin .. begin
// + n - 1, starting with the coefficients offset biquads on from the stages' own and moving on
// as moves tells (only with Moving).
template <int C, int R, bool Moving>
void runPassOver (const BiquadChain* chains, int first, int begin, int n, std::ptrdiff_t offset, CoefficientSteps moves)
{
    constexpr int L = R * kLanes;
    constexpr int Q = L / C;
    static_assert (L % C == 0);

    const D d;
    HWY_ALIGN double coefficients[5][L];
    HWY_ALIGN double next[5][L] {};
    HWY_ALIGN double states[2][L];
    HWY_ALIGN double sections[L];
    double* stateOf[L];

    gatherCoefficients<C, L> (chains, first, offset, coefficients);
    for (int j = 0; j < L; ++j)
    {
        const BiquadChain& chain = chains[j % C];
        const int index = first + j / C;
        sections[j] = j / C;
        stateOf[j] = index < chain.count ? chain.stages[index].state : nullptr;
        states[0][j] = stateOf[j] != nullptr ? stateOf[j][0] : 0.0;
        states[1][j] = stateOf[j] != nullptr ? stateOf[j][1] : 0.0;
    }

    V s1[R], s2[R], y[R];
    for (int r = 0; r < R; ++r)
    {
        s1[r] = hn::Load (d, states[0] + r * kLanes);
        s2[r] = hn::Load (d, states[1] + r * kLanes);
        y[r] = hn::Zero (d);
    }

    // Coefficients that move are read where they are used: where registers are few they stay in
    // memory (and switching them there keeps the states and outputs in registers), where they are
    // many the compiler keeps them in registers between switches. Fixed ones are loaded once.
    V fixed[5][R];
    if constexpr (! Moving)
        for (int i = 0; i < 5; ++i)
            for (int r = 0; r < R; ++r)
                fixed[i][r] = hn::Load (d, coefficients[i] + r * kLanes);
    const auto coefficient = [&] (int i, int r) {
        if constexpr (Moving)
            return hn::Load (d, coefficients[i] + r * kLanes);
        else
            return fixed[i][r];
    };

    double* a = chains[0].signal + begin;
    double* b = chains[C - 1].signal + begin;

    // Step k runs section q on sample k - q. In the first and last Q - 1 steps some sections
    // have no sample; their states stay as they are.
    const auto step = [&] (int k, auto masked) {
        V x[R];
        const double inA = k < n ? a[k] : 0.0;
        const double inB = k < n ? b[k] : 0.0;
        if constexpr (kLanes < C)
        {
            for (int r = 0; r < R; ++r)
                x[r] = r >= C ? y[r - C] : hn::Set (d, r == 0 ? inA : inB);
        }
#if HWY_TARGET != HWY_SCALAR
        else
        {
            V in;
            if constexpr (C == 1)
                in = hn::Set (d, inA);
            else
                in = hn::InterleaveLower (d, hn::Set (d, inA), hn::Set (d, inB));
            x[0] = carryUp<C> (d, in, y[0]);
            for (int r = 1; r < R; ++r)
                x[r] = carryUp<C> (d, y[r - 1], y[r]);
        }
#else
        else
        {
            x[0] = hn::Set (d, inA);
            for (int r = 1; r < R; ++r)
                x[r] = y[r - 1];
        }
#endif

        for (int r = 0; r < R; ++r)
        {
            const V b0 = coefficient (0, r), b1 = coefficient (1, r), b2 = coefficient (2, r), a1 = coefficient (3, r),
                    a2 = coefficient (4, r);
            // The output goes straight into y (not through a local copied in), so that every
            // access to y is one of its vectors and the compiler keeps them in registers across
            // steps: through memory, the recursion waited on a store-forward every step.
            y[r] = hn::Add (hn::Mul (b0, x[r]), s1[r]);
            const V next1 = hn::Add (hn::Sub (hn::Mul (b1, x[r]), hn::Mul (a1, y[r])), s2[r]);
            const V next2 = hn::Sub (hn::Mul (b2, x[r]), hn::Mul (a2, y[r]));
            if constexpr (decltype (masked)::value)
            {
                const V kv = hn::Set (d, k);
                const V section = hn::Load (d, sections + r * kLanes);
                const auto valid = hn::And (hn::Le (section, kv), hn::Gt (section, hn::Sub (kv, hn::Set (d, n))));
                s1[r] = hn::IfThenElse (valid, next1, s1[r]);
                s2[r] = hn::IfThenElse (valid, next2, s2[r]);
            }
            else
            {
                s1[r] = next1;
                s2[r] = next2;
            }
        }

        const int done = k - (Q - 1);
        if (done < 0)
            return;
        if constexpr (kLanes < C)
        {
            a[done] = hn::GetLane (y[R - 2]);
            b[done] = hn::GetLane (y[R - 1]);
        }
        else
        {
            HWY_ALIGN double last[kLanes];
            hn::Store (y[R - 1], d, last);
            a[done] = last[kLanes - C];
            b[done] = last[kLanes - 1];
        }
    };

    // Sample s of a new run reaches section q in step s + q: there section q's lanes take the
    // run's coefficients. (The runs are at least Q samples long, so their switches never overlap.)
    // Each run's coefficients are gathered a run ahead, so that the scalar stores are long done
    // when their vectors are loaded; the switches store whole vectors, which the steps' loads are
    // forwarded from.
    const int steps = n + Q - 1;
    const int fullFrom = Q - 1;
    const bool moving = Moving && moves.length > 0 && moves.length < n;
    if (moving)
        gatherCoefficients<C, L> (chains, first, offset + moves.stride, next);
    for (int k = 0, runStart = moving ? moves.length : n, run = 1;; runStart += moves.length, ++run)
    {
        const int end = runStart < n ? runStart : steps;
        for (; k < std::min (end, fullFrom); ++k)
            step (k, std::true_type {});
        for (; k < std::min (end, n); ++k)
            step (k, std::false_type {});
        for (; k < end; ++k)
            step (k, std::true_type {});
        if (! Moving || end == steps)
            break;

        for (int q = 0; q < Q; ++q, ++k)
        {
            const V section = hn::Set (d, q);
            for (int r = q * C / kLanes; r <= (q * C + C - 1) / kLanes; ++r)
            {
                const auto mask = hn::Eq (hn::Load (d, sections + r * kLanes), section);
                for (int i = 0; i < 5; ++i)
                {
                    double* const to = coefficients[i] + r * kLanes;
                    hn::Store (hn::IfThenElse (mask, hn::Load (d, next[i] + r * kLanes), hn::Load (d, to)), d, to);
                }
            }
            step (k, std::true_type {});
        }
        if (runStart + moves.length < n)
            gatherCoefficients<C, L> (chains, first, offset + (run + 1) * moves.stride, next);
    }

    for (int r = 0; r < R; ++r)
    {
        hn::Store (s1[r], d, states[0] + r * kLanes);
        hn::Store (s2[r], d, states[1] + r * kLanes);
    }
    for (int j = 0; j < L; ++j)
        if (stateOf[j] != nullptr)
        {
            stateOf[j][0] = states[0][j];
            stateOf[j][1] = states[1][j];
        }
}

template <int C, int R>
void runPass (const BiquadChain* chains, int first, int n, CoefficientSteps steps)
{
    constexpr int Q = R * kLanes / C;
    if (steps.length <= 0 || steps.length >= n)
    {
        runPassOver<C, R, false> (chains, first, 0, n, 0, {});
    }
    else if (steps.length >= Q)
    {
        runPassOver<C, R, true> (chains, first, 0, n, 0, steps);
    }
    else
    {
        // Runs shorter than the pass is deep: one at a time.
        for (int begin = 0, run = 0; begin < n; begin += steps.length, ++run)
            runPassOver<C, R, false> (chains, first, begin, std::min (steps.length, n - begin), run * steps.stride, {});
    }
}

// The vector count comes in steps that hold whole sections of every chain.
template <int C>
constexpr int kVectorStep = kLanes >= C ? 1 : C / kLanes;

template <int C, int R = kVectorStep<C>>
void runPassWith (int vectors, const BiquadChain* chains, int first, int n, CoefficientSteps steps)
{
    if constexpr (R < kMaxVectors)
    {
        if (vectors > R)
        {
            runPassWith<C, R + kVectorStep<C>> (vectors, chains, first, n, steps);
            return;
        }
    }
    runPass<C, R> (chains, first, n, steps);
}

template <int C>
void runAll (const BiquadChain* chains, int n, CoefficientSteps steps)
{
    int longest = 0;
    for (int c = 0; c < C; ++c)
        longest = std::max (longest, chains[c].count);

    constexpr int kSectionsPerPass = kMaxVectors * kLanes / C;
    for (int first = 0; first < longest; first += kSectionsPerPass)
    {
        const int remaining = std::min (longest - first, kSectionsPerPass);
        const int vectors = (remaining * C + kLanes - 1) / kLanes;
        runPassWith<C> (vectors, chains, first, n, steps);
    }
}

void RunChains (const BiquadChain* chains, int chainCount, int n, CoefficientSteps steps)
{
    if (chainCount == 2)
        runAll<2> (chains, n, steps);
    else
        runAll<1> (chains, n, steps);
}

const char* TargetName()
{
    return hwy::TargetName (HWY_TARGET);
}

} // namespace HWY_NAMESPACE
} // namespace vorlen
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace vorlen
{

HWY_EXPORT (RunChains);
HWY_EXPORT (TargetName);

void runBiquadChain (const BiquadChain& chain, int n, CoefficientSteps steps) noexcept
{
    if (n > 0 && chain.count > 0)
        HWY_DYNAMIC_DISPATCH (RunChains) (&chain, 1, n, steps);
}

void runBiquadChains (const BiquadChain& a, const BiquadChain& b, int n, CoefficientSteps steps) noexcept
{
    if (n <= 0)
        return;
    if (a.count == 0 || b.count == 0)
    {
        runBiquadChain (a.count > 0 ? a : b, n, steps);
        return;
    }
    const BiquadChain pair[2] = { a, b };
    HWY_DYNAMIC_DISPATCH (RunChains) (pair, 2, n, steps);
}

const char* biquadKernelTarget() noexcept
{
    return HWY_DYNAMIC_DISPATCH (TargetName)();
}

} // namespace vorlen
#endif
