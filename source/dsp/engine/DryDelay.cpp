/*
 * Keeps the recent input in a circular buffer per channel and plays it back a given number of
 * samples late. write leaves the index where it is, so each block needs one readAndAdvance or
 * advance after it.
 */
#include "DryDelay.h"

#include <algorithm>
#include <cstddef>

namespace vorlen
{

void DryDelay::prepare (int minimumLength)
{
    // A power of two lets a bitwise and with length - 1 wrap indices, negative ones included.
    int length = 1;
    while (length < minimumLength)
        length *= 2;

    for (auto& line : lines)
        line.assign (static_cast<std::size_t> (length), 0.0f);

    mask = length - 1;
    writeIndex = 0;
}

void DryDelay::write (const float* left, const float* right, int n) noexcept
{
    const float* sources[2] = { left, right != nullptr ? right : left };

    // Up to two runs: to the end of the line, then from its start.
    const int firstRun = std::min (n, size() - writeIndex);
    for (int channel = 0; channel < 2; ++channel)
    {
        float* line = lines[channel].data();
        std::copy_n (sources[channel], firstRun, line + writeIndex);
        // With 1024 samples and the index at 1000, a block of 100 puts 24 at the end and 76 at the
        // start.
        std::copy_n (sources[channel] + firstRun, n - firstRun, line);
    }
}

void DryDelay::readAndAdvance (double* left, double* right, int n, int delay) noexcept
{
    double* targets[2] = { left, right };

    // Index 10 and delay 100 give -90, which the mask wraps to 934 in a line of 1024.
    const int readIndex = (writeIndex - delay) & mask;
    const int firstRun = std::min (n, size() - readIndex);
    for (int channel = 0; channel < 2; ++channel)
    {
        if (targets[channel] == nullptr)
            continue;

        const float* line = lines[channel].data();
        std::copy_n (line + readIndex, firstRun, targets[channel]);
        std::copy_n (line, n - firstRun, targets[channel] + firstRun);
    }

    advance (n);
}

} // namespace vorlen
