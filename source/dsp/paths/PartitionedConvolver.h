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
    // Input spectra are held split in the delay lines, as the kernels are: the real parts of the
    // 513 bins, then their imaginary parts, each run 520 values long (64-byte boundaries).
    static constexpr int kInputStride = 520;

    void processBlock (KernelSlots& slots) noexcept;
    void computeBlock (const KernelSlot& kernel, std::array<std::vector<double>, 2>& out) noexcept;
    double* delayed (int channel, int age) noexcept;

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
    std::array<AlignedVector<double>, 2> delayLines; // capacity x 2 x kInputStride per channel
    AlignedVector<std::complex<double>> spectrum;   // the forward transform's interleaved bins
    std::array<AlignedVector<double>, 2> sumReal, sumImaginary;   // per output channel
    AlignedVector<double> timeBlock;

    // One output channel's products: input spectrum and kernel partition of each term, up to
    // two routes of capacity partitions; with one kernel for both channels, the right input's
    // spectra beside the left's.
    std::vector<const double*> termInputs, secondTermInputs;
    std::vector<const float*> termKernels;
};

} // namespace vorlen
