#include "dsp/filters/DisplayGrid.h"

#include <cmath>

namespace vorlen
{

double displayFrequency (int index) noexcept
{
    return kDisplayMinHz
         * std::pow (kDisplayMaxHz / kDisplayMinHz, static_cast<double> (index) / (kDisplayPoints - 1));
}

std::array<double, kDisplayPoints> displayFrequencies() noexcept
{
    std::array<double, kDisplayPoints> f {};
    for (int i = 0; i < kDisplayPoints; ++i)
        f[static_cast<size_t> (i)] = displayFrequency (i);
    return f;
}

} // namespace vorlen
