#pragma once

#include "dsp/fft/AlignedAllocator.h"
#include "dsp/paths/SpectrumProducts.h"

#include <array>
#include <atomic>
#include <cstddef>

namespace vorlen
{

// Linear Phase kernels are convolved in partitions of this many samples: each partition is
// stored as the spectrum of a 2 x 512-point FFT of the zero-padded segment, split into real and
// imaginary parts in blocks of bins (SpectrumLayout), the same block of every partition side by
// side, so that the convolver's products read whole vectors without shuffling them and read the
// partitions in order.
constexpr int kPartitionSize = 512;
constexpr int kPartitionBins = kPartitionSize + 1;
constexpr int kSpectrumBlocks = (kPartitionBins + kSpectrumBlock - 1) / kSpectrumBlock;
// One block of one spectrum: its real parts, then its imaginary parts.
constexpr int kSplitBlock = 2 * kSpectrumBlock;

// The four routes of a kernel: output left from input left and right, output right from input
// left and right. Only the first is used on one channel, the first and last without mid/side.
enum KernelRoute : int
{
    routeLL = 0,
    routeRL,
    routeLR,
    routeRR,
    kNumRoutes
};

// One designed kernel, as the convolver reads it.
struct KernelSlot
{
    int length = 0;       // N samples, symmetric about N/2
    int partitions = 0;   // N / 512
    bool midSide = false; // the cross routes RL and LR are in use
    bool stereo = false;
    bool sameRoutes = false; // RR is LL (no band on one side only), and only LL is written
    int generation = 0;   // the band generation it was designed for

    // Per route, kSpectrumBlocks blocks of room for every partition, kSplitBlock floats each:
    // partition m's spectrum starts at m kSplitBlock, laid out as layout says (the designer
    // puts the blocks of its partitions side by side).
    std::array<AlignedVector<float>, kNumRoutes> spectra;
    SpectrumLayout layout { kSpectrumBlock, 0 };

    float* partition (int route, int m) noexcept
    {
        return spectra[static_cast<std::size_t> (route)].data() + static_cast<std::ptrdiff_t> (m) * kSplitBlock;
    }
    const float* partition (int route, int m) const noexcept
    {
        return spectra[static_cast<std::size_t> (route)].data() + static_cast<std::ptrdiff_t> (m) * kSplitBlock;
    }
};

// Three kernel slots used in rotation between the designer and the convolver. Which slot is
// new (designed, not taken yet), current (convolved) and fading (being crossfaded in) is one
// atomic word, so that the designer always sees all three indices from the same moment: a slot
// named by none of them is free for it to write.
class KernelSlots
{
public:
    static constexpr int kCount = 3;

    struct Indices
    {
        int newKernel = -1;
        int current = -1;
        int fading = -1;
    };

    // Sizes every slot for up to maxPartitions partitions per route. Allocates.
    void prepare (int maxPartitions);

    KernelSlot& operator[] (int index) noexcept { return slots[static_cast<std::size_t> (index)]; }
    const KernelSlot& operator[] (int index) const noexcept { return slots[static_cast<std::size_t> (index)]; }

    Indices indices() const noexcept { return unpack (word.load (std::memory_order_acquire)); }

    // Empties all three indices (a change of kernel length).
    void clear() noexcept { word.store (pack ({}), std::memory_order_release); }

    // Designer: the first slot no index names, -1 if none (never while one designer writes).
    int freeSlot() const noexcept;

    // Designer: offers a written slot as the new kernel, replacing one not taken yet.
    void publish (int slot) noexcept;

    // Convolver: takes the new kernel, if any, as the fading one and returns its index (or -1).
    int take() noexcept;

    // Convolver: the fading kernel becomes the current one.
    void promote() noexcept;

    // Convolver: forgets the fading kernel without using it.
    void discard() noexcept;

private:
    static unsigned pack (const Indices& i) noexcept;
    static Indices unpack (unsigned w) noexcept;

    template <typename Change>
    void update (Change change) noexcept;

    std::array<KernelSlot, kCount> slots;
    std::atomic<unsigned> word { pack ({}) };
};

} // namespace vorlen
