#pragma once

#include "dsp/fft/AlignedAllocator.h"
#include "dsp/fft/RealFft.h"
#include "dsp/fft/RealFftPair.h"
#include "dsp/paths/KernelSlots.h"

#include <array>
#include <complex>
#include <vector>

namespace vorlen
{

// Uniformly partitioned overlap-save convolution in blocks of 512 samples with the kernels of
// KernelSlots. Its latency is one block. A kernel taken over while another runs is crossfaded
// in over one block.
class PartitionedConvolver
{
public:
    // Allocates room for kernels of up to maxPartitions partitions on one or two channels.
    void prepare (int maxPartitions, bool stereo);

    // Clears the signal history and the output; only kernels of expectedLength are taken.
    void reset (int expectedLength) noexcept;

    // Convolves n samples in place. right is null when the block has one channel; a stereo
    // convolver then runs its right channel on a copy of the left and drops its output.
    void process (double* left, double* right, int n, KernelSlots& slots) noexcept;

    // How many kernels were taken over (the first one included) since prepare.
    int kernelsTaken() const noexcept { return taken; }

private:

    void processBlock (KernelSlots& slots) noexcept;
    using TimeBlocks = std::array<AlignedVector<double>, 2>;
    void computeBlock (const KernelSlot& kernel, TimeBlocks& out) noexcept;
    void playOut (TimeBlocks& out) noexcept;
    double* delayed (int channel, int age) noexcept;
    SplitSpectrum sum (int channel) noexcept;

    int channels = 2;
    int capacity = 0;       // partitions the delay lines have room for
    int ring = 1;           // input spectra the delay lines hold for the expected kernels
    int expected = 0;
    int position = 0;       // in the current block, 0..511
    int filled = 0;         // input spectra in the delay lines so far
    int newest = 0;         // ring index of the newest input spectrum
    int taken = 0;
    // The products go through the bins one way and the next block the other way, so that a block
    // starts on the spectra the last one read last, still in the cache (a seventh less at Maximum).
    BinOrder order = BinOrder::ascending;

    RealFft<double> fft;    // one channel
    RealFftPair pair;       // two channels: both transformed at once, each way
    // 1024: the last block, then the one being filled, or the other way round when swapped (so
    // that no block is moved).
    std::array<AlignedVector<double>, 2> input;
    bool swapped = false;
    // 1024: the inverse transforms, whose second halves are the block being played and the same
    // block through a new kernel.
    TimeBlocks output, fadeIn;
    // Per channel, the input spectra, held as the kernels are: kSpectrumBlocks blocks of room for
    // every one of ring spectra, kSplitBlock values each.
    std::array<AlignedVector<double>, 2> delayLines;
    SpectrumLayout inputLayout { kSpectrumBlock, 0 };
    AlignedVector<std::complex<double>> spectrum;   // one channel's forward transform, interleaved
    std::array<AlignedVector<double>, 2> sumReal, sumImaginary;   // per output channel

    // One output channel's products: input spectrum and kernel partition of each term, up to
    // two routes of capacity partitions; with one kernel for both channels, the right input's
    // spectra beside the left's.
    std::vector<const double*> termInputs, secondTermInputs;
    std::vector<const float*> termKernels;
};

} // namespace vorlen
