#include "PartitionedConvolver.h"

#include "dsp/paths/SpectrumProducts.h"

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

} // namespace

void PartitionedConvolver::prepare (int maxPartitions, bool stereo)
{
    channels = stereo ? 2 : 1;
    capacity = maxPartitions;
    if (stereo)
        pair.prepare (2 * kPartitionSize);
    else
        fft.prepare (2 * kPartitionSize);

    for (int c = 0; c < 2; ++c)
    {
        input[index (c)].assign (2 * kPartitionSize, 0.0);
        output[index (c)].assign (2 * kPartitionSize, 0.0);
        fadeIn[index (c)].assign (2 * kPartitionSize, 0.0);
        delayLines[index (c)].assign (c < channels ? index (kSpectrumBlocks) * index (capacity) * kSplitBlock : 0, 0.0);
    }
    spectrum.assign (kPartitionBins, {});
    for (int c = 0; c < 2; ++c)
    {
        sumReal[index (c)].assign (kPartitionBins, 0.0);
        sumImaginary[index (c)].assign (kPartitionBins, 0.0);
    }
    termInputs.assign (2 * index (capacity), nullptr);
    secondTermInputs.assign (index (capacity), nullptr);
    termKernels.assign (2 * index (capacity), nullptr);
    taken = 0;
    reset (0);
}

void PartitionedConvolver::reset (int expectedLength) noexcept
{
    expected = expectedLength;
    // The ring holds as many spectra as the kernels have partitions, side by side in each block.
    ring = std::clamp (expectedLength / kPartitionSize, 1, capacity);
    inputLayout = { kSpectrumBlock, ring * kSplitBlock };
    position = 0;
    filled = 0;
    newest = 0;
    swapped = false;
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
            std::copy_n (source, count, input[index (c)].begin() + (swapped ? 0 : kPartitionSize) + position);
        }
        for (int c = 0; c < channels; ++c)
            if (io[c] != nullptr)
                std::copy_n (output[index (c)].begin() + kPartitionSize + position, count, io[c]);

        position += count;
        done += count;
        if (position == kPartitionSize)
        {
            processBlock (slots);
            position = 0;
        }
    }
}

double* PartitionedConvolver::delayed (int channel, int age) noexcept
{
    const int slot = (newest + age) % ring;
    return delayLines[index (channel)].data() + static_cast<std::ptrdiff_t> (slot) * kSplitBlock;
}

SplitSpectrum PartitionedConvolver::sum (int channel) noexcept
{
    return { sumReal[index (channel)].data(), sumImaginary[index (channel)].data() };
}

void PartitionedConvolver::processBlock (KernelSlots& slots) noexcept
{
    // The newest input spectrum goes in front of the ring (age 0).
    newest = (newest + ring - 1) % ring;
    order = order == BinOrder::ascending ? BinOrder::descending : BinOrder::ascending;
    filled = std::min (filled + 1, ring);
    // The block just filled and the one before it, in order or swapped: the spectrum of the
    // swapped halves is the spectrum in order times (-1)^k.
    if (channels == 2)
    {
        pair.forward (input[0].data(), input[1].data(), delayed (0, 0), delayed (1, 0), inputLayout, swapped);
    }
    else
    {
        fft.forward (input[0].data(), spectrum.data());
        if (swapped)
            for (int k = 1; k < kPartitionBins; k += 2)
                spectrum[index (k)] = -spectrum[index (k)];
        splitBins (reinterpret_cast<const double*> (spectrum.data()), delayed (0, 0), inputLayout, kPartitionBins);
    }
    // The next block takes the place of the older one.
    swapped = ! swapped;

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
                double* out = output[index (c)].data() + kPartitionSize;
                const double* in = fadeIn[index (c)].data() + kPartitionSize;
                for (int k = 0; k < kPartitionSize; ++k)
                    out[k] += (in[k] - out[k]) * (k + 1) / kPartitionSize;
            }
        }
    }

    if (incoming >= 0)
        slots.promote();
}

void PartitionedConvolver::computeBlock (const KernelSlot& kernel, TimeBlocks& out) noexcept
{
    const int partitions = std::min (filled, kernel.partitions);
    const bool mono = channels == 1;

    // Both channels through the one kernel, each kernel partition read once for the two.
    if (! mono && kernel.sameRoutes)
    {
        for (int m = 0; m < partitions; ++m)
        {
            termInputs[index (m)] = delayed (0, m);
            secondTermInputs[index (m)] = delayed (1, m);
            termKernels[index (m)] = kernel.partition (routeLL, m);
        }
        sumOfProducts ({ termInputs.data(), secondTermInputs.data(), inputLayout, termKernels.data(), kernel.layout, partitions },
                       sum (0), sum (1), kPartitionBins, order);
        playOut (out);
        return;
    }

    for (int o = 0; o < channels; ++o)
    {
        // Output left hears input left through LL and, with mid/side, input right through RL;
        // output right hears input right through RR and input left through LR.
        const int straight = mono ? routeLL : (o == 0 ? routeLL : routeRR);
        const int cross = o == 0 ? routeRL : routeLR;
        const bool crossed = kernel.midSide && ! mono;
        int terms = 0;
        const auto addTerms = [&] (int channel, int route)
        {
            for (int m = 0; m < partitions; ++m, ++terms)
            {
                termInputs[index (terms)] = delayed (channel, m);
                termKernels[index (terms)] = kernel.partition (route, m);
            }
        };
        addTerms (o, straight);
        if (crossed)
            addTerms (1 - o, cross);
        sumOfProducts ({ termInputs.data(), nullptr, inputLayout, termKernels.data(), kernel.layout, terms }, sum (o), sum (o),
                       kPartitionBins, order);
    }
    playOut (out);
}

// Overlap-save: the second half of the circular result is the linear convolution.
void PartitionedConvolver::playOut (TimeBlocks& out) noexcept
{
    if (channels == 2)
        pair.inverse (sum (0), sum (1), out[0].data(), out[1].data());
    else
        fft.inverse (sumReal[0].data(), sumImaginary[0].data(), out[0].data());
}

} // namespace vorlen
