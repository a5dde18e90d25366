#include "PartitionedConvolver.h"

#include <algorithm>
#include <cstddef>

namespace vorlen
{

namespace
{

std::size_t index (int i) noexcept
{
    return static_cast<std::size_t> (i);
}

// accumulator += x * k over every bin, on separate real and imaginary parts so that it vectorises.
void multiplyAdd (std::complex<double>* accumulator, const std::complex<double>* x, const std::complex<float>* k) noexcept
{
    auto* a = reinterpret_cast<double*> (accumulator);
    const auto* xs = reinterpret_cast<const double*> (x);
    const auto* ks = reinterpret_cast<const float*> (k);
    for (int b = 0; b < kPartitionBins; ++b)
    {
        const double xr = xs[2 * b], xi = xs[2 * b + 1];
        const double kr = static_cast<double> (ks[2 * b]), ki = static_cast<double> (ks[2 * b + 1]);
        a[2 * b] += xr * kr - xi * ki;
        a[2 * b + 1] += xr * ki + xi * kr;
    }
}

} // namespace

void PartitionedConvolver::prepare (int maxPartitions, bool stereo)
{
    channels = stereo ? 2 : 1;
    capacity = maxPartitions;
    fft.prepare (2 * kPartitionSize);

    for (int c = 0; c < 2; ++c)
    {
        input[index (c)].assign (2 * kPartitionSize, 0.0);
        output[index (c)].assign (kPartitionSize, 0.0);
        fadeIn[index (c)].assign (kPartitionSize, 0.0);
        delayLines[index (c)].assign (c < channels ? index (capacity) * kPartitionBins : 0, {});
    }
    accumulator.assign (kPartitionBins, {});
    timeBlock.assign (2 * kPartitionSize, 0.0);
    taken = 0;
    reset (0);
}

void PartitionedConvolver::reset (int expectedLength) noexcept
{
    expected = expectedLength;
    position = 0;
    filled = 0;
    newest = 0;
    for (int c = 0; c < 2; ++c)
    {
        std::fill (input[index (c)].begin(), input[index (c)].end(), 0.0);
        std::fill (output[index (c)].begin(), output[index (c)].end(), 0.0);
    }
}

void PartitionedConvolver::process (double* left, double* right, int n, KernelSlots& slots) noexcept
{
    int done = 0;
    while (done < n)
    {
        const int count = std::min (n - done, kPartitionSize - position);
        double* io[2] = { left + done, right != nullptr ? right + done : nullptr };

        for (int c = 0; c < channels; ++c)
        {
            const double* source = io[c] != nullptr ? io[c] : io[0];
            std::copy_n (source, count, input[index (c)].begin() + kPartitionSize + position);
        }
        for (int c = 0; c < channels; ++c)
            if (io[c] != nullptr)
                std::copy_n (output[index (c)].begin() + position, count, io[c]);

        position += count;
        done += count;
        if (position == kPartitionSize)
        {
            processBlock (slots);
            position = 0;
        }
    }
}

const std::complex<double>* PartitionedConvolver::delayed (int channel, int age) const noexcept
{
    const int slot = (newest + age) % capacity;
    return delayLines[index (channel)].data() + static_cast<std::ptrdiff_t> (slot) * kPartitionBins;
}

void PartitionedConvolver::processBlock (KernelSlots& slots) noexcept
{
    // The newest input spectrum goes in front of the ring (age 0).
    newest = (newest + capacity - 1) % capacity;
    filled = std::min (filled + 1, capacity);
    for (int c = 0; c < channels; ++c)
    {
        auto& in = input[index (c)];
        fft.forward (in.data(), delayLines[index (c)].data() + static_cast<std::ptrdiff_t> (newest) * kPartitionBins);
        std::copy (in.begin() + kPartitionSize, in.end(), in.begin());
    }

    int incoming = slots.take();
    if (incoming >= 0)
    {
        if (slots[incoming].length != expected)
        {
            slots.discard();
            incoming = -1;
        }
        else
        {
            ++taken;
        }
    }

    const int current = slots.indices().current;
    if (current < 0 && incoming < 0)
    {
        for (int c = 0; c < channels; ++c)
            std::fill (output[index (c)].begin(), output[index (c)].end(), 0.0);
        return;
    }

    if (current < 0)
    {
        computeBlock (slots[incoming], output);
    }
    else
    {
        computeBlock (slots[current], output);
        if (incoming >= 0)
        {
            computeBlock (slots[incoming], fadeIn);
            for (int c = 0; c < channels; ++c)
            {
                auto& out = output[index (c)];
                const auto& in = fadeIn[index (c)];
                for (int k = 0; k < kPartitionSize; ++k)
                    out[index (k)] += (in[index (k)] - out[index (k)]) * (k + 1) / kPartitionSize;
            }
        }
    }

    if (incoming >= 0)
        slots.promote();
}

void PartitionedConvolver::computeBlock (const KernelSlot& kernel, std::array<std::vector<double>, 2>& out) noexcept
{
    const int partitions = std::min (filled, kernel.partitions);
    const bool mono = channels == 1;

    for (int o = 0; o < channels; ++o)
    {
        std::fill (accumulator.begin(), accumulator.end(), std::complex<double> {});

        // Output left hears input left through LL and, with mid/side, input right through RL;
        // output right hears input right through RR and input left through LR.
        const int straight = o == 0 ? routeLL : routeRR;
        const int cross = o == 0 ? routeRL : routeLR;
        for (int m = 0; m < partitions; ++m)
        {
            multiplyAdd (accumulator.data(), delayed (o, m), kernel.partition (mono ? routeLL : straight, m));
            if (kernel.midSide && ! mono)
                multiplyAdd (accumulator.data(), delayed (1 - o, m), kernel.partition (cross, m));
        }

        // Overlap-save: the second half of the circular result is the linear convolution.
        fft.inverse (accumulator.data(), timeBlock.data());
        std::copy (timeBlock.begin() + kPartitionSize, timeBlock.end(), out[index (o)].begin());
    }
}

} // namespace vorlen
