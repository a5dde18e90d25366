#pragma once

#include "dsp/EqSettings.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace vorlen
{

// What the audio thread asks the kernel designer to build.
struct DesignRequest
{
    std::array<BandSettings, kNumBands> bands {};   // gains already multiplied by the gain scale
    std::array<float, kNumBands> dynamicOffsetsDb {};
    bool gainQ = false;
    bool stereo = true;
    int lpRes = 2;
    int generation = 0;   // counts changes of the bands and of the gain-Q flag
};

// A record one thread writes and another reads without locks: a sequence counter, odd while a
// write is under way, tells the reader whether its copy is whole. The words are atomics, so a
// read that overlaps a write is a detected retry rather than a data race.
template <typename Record>
class SequencedRecord
{
    static_assert (std::is_trivially_copyable_v<Record>);

public:
    void write (const Record& record) noexcept
    {
        std::uint64_t buffer[kWords] {};
        std::memcpy (buffer, &record, sizeof (Record));

        const unsigned s = sequence.load (std::memory_order_relaxed);
        sequence.store (s + 1, std::memory_order_relaxed);
        for (std::size_t i = 0; i < kWords; ++i)
            words[i].store (buffer[i], std::memory_order_release);
        sequence.store (s + 2, std::memory_order_release);
    }

    // One attempt: false while a write is under way, when one happened during the copy, or when
    // nothing was ever written.
    bool tryRead (Record& record) const noexcept
    {
        const unsigned before = sequence.load (std::memory_order_acquire);
        if (before == 0 || (before & 1u) != 0)
            return false;

        std::uint64_t buffer[kWords];
        for (std::size_t i = 0; i < kWords; ++i)
            buffer[i] = words[i].load (std::memory_order_acquire);

        if (sequence.load (std::memory_order_relaxed) != before)
            return false;

        std::memcpy (&record, buffer, sizeof (Record));
        return true;
    }

private:
    static constexpr std::size_t kWords = (sizeof (Record) + sizeof (std::uint64_t) - 1) / sizeof (std::uint64_t);

    std::atomic<unsigned> sequence { 0 };
    std::array<std::atomic<std::uint64_t>, kWords> words {};
};

} // namespace vorlen
