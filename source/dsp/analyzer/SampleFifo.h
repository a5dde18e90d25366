#pragma once

#include <atomic>
#include <memory>

namespace vorlen
{

// A lock-free single-producer single-consumer ring of mono samples. The audio thread pushes and
// never waits: what does not fit is dropped, so a late reader loses the newest samples rather
// than reading a torn mix of old and new. The reader drains whatever has arrived.
class SampleFifo
{
public:
    static constexpr int capacity = 65536; // a power of two; one slot stays empty

    SampleFifo();

    // Empties the ring. Not while either side is running.
    void reset() noexcept;

    // Producer: writes (left + right) / 2, or left alone when right is null, for as many of the
    // n samples as fit. Returns how many were written.
    int push (const float* left, const float* right, int n) noexcept;

    // Consumer: hands every waiting sample to sink (const float* samples, int count), oldest
    // first, in at most two runs, then frees them. Returns how many there were.
    template <typename Sink>
    int drain (Sink&& sink) noexcept
    {
        const int read = readIndex.load (std::memory_order_relaxed);
        const int write = writeIndex.load (std::memory_order_acquire);
        const int count = (write - read) & mask;
        const int firstRun = count < capacity - read ? count : capacity - read;
        if (firstRun > 0)
            sink (buffer.get() + read, firstRun);
        if (count > firstRun)
            sink (buffer.get(), count - firstRun);
        readIndex.store (write, std::memory_order_release);
        return count;
    }

private:
    static constexpr int mask = capacity - 1;

    std::unique_ptr<float[]> buffer;
    std::atomic<int> writeIndex { 0 };
    std::atomic<int> readIndex { 0 };
};

} // namespace vorlen
