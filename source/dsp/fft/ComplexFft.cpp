#include "ComplexFft.h"

#include <algorithm>
#include <cassert>
#include <cstddef>

namespace vorlen
{

template <typename Sample>
void ComplexFft<Sample>::prepare (int size)
{
    assert (size >= 1 && (size & (size - 1)) == 0);
    n = size;
    scratch.assign (static_cast<std::size_t> (n), Complex {});
    forwardPlan = FftwPlan<Sample>::complex (n, scratch.data(), false);
    inversePlan = FftwPlan<Sample>::complex (n, scratch.data(), true);
}

template <typename Sample>
void ComplexFft<Sample>::transform (Complex* data, bool inverse) noexcept
{
    const auto& plan = inverse ? inversePlan : forwardPlan;
    if (FftwPlan<Sample>::aligned (data))
    {
        plan.executeComplex (data);
        return;
    }

    std::copy_n (data, n, scratch.data());
    plan.executeComplex (scratch.data());
    std::copy_n (scratch.data(), n, data);
}

template class ComplexFft<double>;
template class ComplexFft<float>;

} // namespace vorlen
