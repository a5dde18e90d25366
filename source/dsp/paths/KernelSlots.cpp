#include "KernelSlots.h"

#include <cstddef>

namespace vorlen
{

void KernelSlots::prepare (int maxPartitions)
{
    for (auto& slot : slots)
    {
        for (auto& spectrum : slot.spectra)
            spectrum.assign (static_cast<std::size_t> (kSpectrumBlocks) * static_cast<std::size_t> (maxPartitions) * kSplitBlock, 0.0f);
        slot.layout = { kSpectrumBlock, maxPartitions * kSplitBlock };
        slot.length = 0;
        slot.partitions = 0;
    }
    clear();
}

// Each index takes two bits, holding index + 1 (0 = none).
unsigned KernelSlots::pack (const Indices& i) noexcept
{
    return static_cast<unsigned> (i.newKernel + 1) | static_cast<unsigned> (i.current + 1) << 2
         | static_cast<unsigned> (i.fading + 1) << 4;
}

KernelSlots::Indices KernelSlots::unpack (unsigned w) noexcept
{
    return { static_cast<int> (w & 3u) - 1, static_cast<int> ((w >> 2) & 3u) - 1, static_cast<int> ((w >> 4) & 3u) - 1 };
}

template <typename Change>
void KernelSlots::update (Change change) noexcept
{
    unsigned expected = word.load (std::memory_order_acquire);
    for (;;)
    {
        Indices i = unpack (expected);
        change (i);
        if (word.compare_exchange_weak (expected, pack (i), std::memory_order_acq_rel, std::memory_order_acquire))
            return;
    }
}

int KernelSlots::freeSlot() const noexcept
{
    const Indices i = indices();
    for (int s = 0; s < kCount; ++s)
        if (s != i.newKernel && s != i.current && s != i.fading)
            return s;
    return -1;
}

void KernelSlots::publish (int slot) noexcept
{
    update ([slot] (Indices& i) { i.newKernel = slot; });
}

int KernelSlots::take() noexcept
{
    int taken = -1;
    update ([&taken] (Indices& i) {
        taken = i.newKernel;
        if (taken >= 0)
        {
            i.fading = taken;
            i.newKernel = -1;
        }
    });
    return taken;
}

void KernelSlots::promote() noexcept
{
    update ([] (Indices& i) {
        i.current = i.fading;
        i.fading = -1;
    });
}

void KernelSlots::discard() noexcept
{
    update ([] (Indices& i) { i.fading = -1; });
}

} // namespace vorlen
