#pragma once

#include <hwy/targets.h>

#include <cstdint>
#include <vector>

namespace vorlen::test
{

// Every instruction set the kernels were built for and this CPU runs (Highway's target bits).
inline std::vector<int64_t> kernelTargets()
{
    std::vector<int64_t> targets;
    for (int64_t left = hwy::SupportedTargets() & HWY_TARGETS; left != 0; left &= left - 1)
        targets.push_back (left & -left);
    return targets;
}

// Forces the kernels onto one instruction set while it lives.
struct ForcedTarget
{
    explicit ForcedTarget (int64_t target) { hwy::SetSupportedTargetsForTest (target); }
    ~ForcedTarget() { hwy::SetSupportedTargetsForTest (0); }
    ForcedTarget (const ForcedTarget&) = delete;
    ForcedTarget& operator= (const ForcedTarget&) = delete;
};

} // namespace vorlen::test
