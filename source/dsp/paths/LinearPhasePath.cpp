#include "LinearPhasePath.h"

#include <chrono>

namespace vorlen
{

LinearPhasePath::~LinearPhasePath()
{
    stopDesignThread();
}

int LinearPhasePath::latency (int lpRes, int factor) noexcept
{
    return KernelDesigner::kernelLength (lpRes, factor) / 2 + kPartitionSize;
}

void LinearPhasePath::prepare (double sampleRate, int factor, bool isStereo)
{
    stopDesignThread();

    rateFactor = factor;
    stereo = isStereo;
    const int longest = KernelDesigner::kernelLength (KernelDesigner::kResolutions - 1, rateFactor);

    designer.prepare (sampleRate, rateFactor);
    slots.prepare (longest / kPartitionSize);
    convolver.prepare (longest / kPartitionSize, stereo);

    request = {};
    request.stereo = stereo;
    unposted = true;
    busy.store (false);
    paused.store (false);
}

void LinearPhasePath::startDesignThread()
{
    if (designThread.joinable())
        return;
    running.store (true);
    designThread = std::thread ([this] { designLoop(); });
}

void LinearPhasePath::stopDesignThread()
{
    running.store (false);
    if (designThread.joinable())
        designThread.join();
}

void LinearPhasePath::reset (int lpRes) noexcept
{
    request.lpRes = lpRes;
    ++request.generation;
    unposted = true;
    slots.clear();
    convolver.reset (KernelDesigner::kernelLength (lpRes, rateFactor));
}

void LinearPhasePath::process (double* left, double* right, int n, const std::array<BandSettings, kNumBands>& bands,
                               const std::array<float, kNumBands>& dynamicOffsetsDb, bool gainQ, bool offline) noexcept
{
    bool moved = unposted;
    if (bands != request.bands || gainQ != request.gainQ)
    {
        request.bands = bands;
        request.gainQ = gainQ;
        ++request.generation;
        moved = true;
    }
    if (dynamicOffsetsDb != request.dynamicOffsetsDb)
    {
        request.dynamicOffsetsDb = dynamicOffsetsDb;
        moved = true;
    }

    if (offline)
    {
        designOffline (request);
        unposted = true;   // the design thread goes on from the request of the first block back
    }
    else
    {
        // The record already holds an unchanged request. It is written before the design thread
        // is let go again after offline blocks, so that it never reads the request of before them.
        if (moved)
            posted.write (request);
        unposted = false;
        if (paused.load (std::memory_order_relaxed))
            paused.store (false);
    }

    convolver.process (left, right, n, slots);
}

void LinearPhasePath::designIntoFreeSlot (const DesignRequest& r) noexcept
{
    const int slot = slots.freeSlot();
    if (slot < 0)
        return;
    designer.design (r, slots[slot]);
    slots.publish (slot);
}

// The design thread stays out of the designer once paused is set: it raises busy before it looks
// at paused, and the audio thread raises paused before it looks at busy, so with sequentially
// consistent order at most one of them goes on.
void LinearPhasePath::designOffline (const DesignRequest& r) noexcept
{
    paused.store (true);
    while (busy.load())
        std::this_thread::yield();

    if (designer.needsDesign (r))
        designIntoFreeSlot (r);
}

void LinearPhasePath::designLoop() noexcept
{
    using namespace std::chrono_literals;
    DesignRequest wanted;

    while (running.load())
    {
        bool read = false;
        if (! paused.load())
            for (int attempt = 0; attempt < 8 && ! read; ++attempt)
                read = posted.tryRead (wanted);

        if (read)
        {
            busy.store (true);
            const bool go = ! paused.load() && designer.needsDesign (wanted);
            if (go)
                designIntoFreeSlot (wanted);
            busy.store (false);
            if (go)
                continue;   // the bands may still be moving: look again at once
        }
        std::this_thread::sleep_for (2ms);
    }
}

} // namespace vorlen
