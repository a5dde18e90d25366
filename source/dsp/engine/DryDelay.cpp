#include "DryDelay.h"

#include <cstddef>

namespace vorlen
{

void DryDelay::prepare (int minimumLength)
{
    int length = 1;
    while (length < minimumLength)
        length *= 2;

    for (auto& line : lines)
        line.assign (static_cast<std::size_t> (length), 0.0);

    mask = length - 1;
    writeIndex = 0;
}

void DryDelay::write (const double* left, const double* right, int n) noexcept
{
    const double* sources[2] = { left, right != nullptr ? right : left };

    for (int channel = 0; channel < 2; ++channel)
    {
        double* line = lines[channel].data();
        for (int i = 0; i < n; ++i)
            line[(writeIndex + i) & mask] = sources[channel][i];
    }
}

void DryDelay::readAndAdvance (double* left, double* right, int n, int delay) noexcept
{
    double* targets[2] = { left, right };

    for (int channel = 0; channel < 2; ++channel)
    {
        if (targets[channel] == nullptr)
            continue;

        const double* line = lines[channel].data();
        for (int i = 0; i < n; ++i)
            targets[channel][i] = line[(writeIndex + i - delay) & mask];
    }

    writeIndex = (writeIndex + n) & mask;
}

} // namespace vorlen
