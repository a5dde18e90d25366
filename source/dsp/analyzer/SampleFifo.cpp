#include "dsp/analyzer/SampleFifo.h"

#include <algorithm>

namespace vorlen
{

SampleFifo::SampleFifo() : buffer (std::make_unique<float[]> (capacity))
{
}

void SampleFifo::reset() noexcept
{
    writeIndex.store (0);
    readIndex.store (0);
}

int SampleFifo::push (const float* left, const float* right, int n) noexcept
{
    const int write = writeIndex.load (std::memory_order_relaxed);
    const int read = readIndex.load (std::memory_order_acquire);
    const int freeSpace = (read - write - 1) & mask;
    const int count = std::clamp (n, 0, freeSpace);

    // Up to two runs: to the end of the buffer, then from its start.
    float* out = buffer.get();
    const int firstRun = std::min (count, capacity - write);
    const auto copy = [&] (int from, int to, int length) {
        if (right != nullptr)
            for (int i = 0; i < length; ++i)
                out[to + i] = 0.5f * (left[from + i] + right[from + i]);
        else
            std::copy_n (left + from, length, out + to);
    };
    copy (0, write, firstRun);
    copy (firstRun, 0, count - firstRun);

    writeIndex.store ((write + count) & mask, std::memory_order_release);
    return count;
}

} // namespace vorlen
