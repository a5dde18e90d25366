#pragma once

#include "dsp/fft/AlignedAllocator.h"
#include "dsp/fft/RealFft.h"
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
    // Input spectra start on 64-byte boundaries in the delay lines, so that the transform writes
    // them in place: 513 bins and three of padding.
    static constexpr int kSpectrumStride = kPartitionBins + 3;

    void processBlock (KernelSlots& slots) noexcept;
    void computeBlock (const KernelSlot& kernel, std::array<std::vector<double>, 2>& out) noexcept;
    std::complex<double>* delayed (int channel, int age) noexcept;

    int channels = 2;
    int capacity = 0;       // partitions the delay lines hold
    int expected = 0;
    int position = 0;       // in the current block, 0..511
    int filled = 0;         // input spectra in the delay lines so far
    int newest = 0;         // ring index of the newest input spectrum
    int taken = 0;

    RealFft<double> fft;
    std::array<AlignedVector<double>, 2> input;      // 1024: the last block, then the one being filled
    std::array<std::vector<double>, 2> output;       // 512: the block being played
    std::array<std::vector<double>, 2> fadeIn;       // 512: the same block through a new kernel
    std::array<AlignedVector<std::complex<double>>, 2> delayLines; // capacity x kSpectrumStride per channel
    AlignedVector<std::complex<double>> accumulator;
    AlignedVector<double> timeBlock;

    // One output channel's products: input spectrum and kernel partition of each term, up to
    // two routes of capacity partitions.
    std::vector<const double*> termInputs;
    std::vector<const float*> termKernels;
};

} // namespace vorlen
