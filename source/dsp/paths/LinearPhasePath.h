#pragma once

#include "dsp/EqSettings.h"
#include "dsp/paths/DesignRequest.h"
#include "dsp/paths/KernelDesigner.h"
#include "dsp/paths/KernelSlots.h"
#include "dsp/paths/PartitionedConvolver.h"

#include <array>
#include <atomic>
#include <thread>

namespace vorlen
{

// "Linear Phase": the whole curve as one symmetric FIR kernel per route. In real time a
// background thread designs the kernels from the requests the audio thread posts; while the host
// renders offline the audio thread designs them itself. The two threads meet only through
// atomics: the sequence-counted request, the slot indices and the busy and paused flags.
class LinearPhasePath
{
public:
    LinearPhasePath() = default;
    ~LinearPhasePath();

    LinearPhasePath (const LinearPhasePath&) = delete;
    LinearPhasePath& operator= (const LinearPhasePath&) = delete;

    // Stops the design thread, then allocates everything for this rate. Does not start it.
    void prepare (double sampleRate, int rateFactor, bool stereo);

    void startDesignThread();
    void stopDesignThread();

    // Latency of a resolution in samples: half the kernel plus one convolution block.
    static int latency (int lpRes, int rateFactor) noexcept;

    // Entering the mode at a resolution: silence until a kernel of that length is current, and
    // a design requested at once. Kernels of another length still in flight are discarded.
    void reset (int lpRes) noexcept;

    // Band processing of one block in place (right null for one channel): posts or designs the
    // kernel for these bands, gains already scaled, and convolves. offline: the host renders
    // offline, so kernels are designed here, synchronously, instead of on the design thread.
    void process (double* left, double* right, int n, const std::array<BandSettings, kNumBands>& bands,
                  const std::array<float, kNumBands>& dynamicOffsetsDb, bool gainQ, bool offline) noexcept;

    // Audio thread: kernels the convolver has taken over, and whether one is current.
    int kernelsTaken() const noexcept { return convolver.kernelsTaken(); }
    bool hasKernel() const noexcept { return slots.indices().current >= 0; }

private:
    void designLoop() noexcept;
    void designIntoFreeSlot (const DesignRequest& request) noexcept;
    void designOffline (const DesignRequest& request) noexcept;

    int rateFactor = 1;
    bool stereo = true;

    DesignRequest request;   // audio thread's copy, posted whenever it changes
    bool unposted = true;    // a request the design thread has not been given yet

    KernelDesigner designer;
    KernelSlots slots;
    PartitionedConvolver convolver;
    SequencedRecord<DesignRequest> posted;

    std::thread designThread;
    std::atomic<bool> running { false };
    std::atomic<bool> busy { false };
    std::atomic<bool> paused { false };
};

} // namespace vorlen
