#pragma once

// Counts heap allocations and mutex locks made by the current thread while a guard is alive.
// Linking the vorlen_realtime_guard library into a test binary interposes the C allocator
// (which operator new and JUCE's heap blocks both use) and the mutexes (JUCE's CriticalSection
// and std::mutex) for the whole binary; counting happens only on a thread that holds a guard.
// Sanitizer builds own the allocator themselves, so there the guard is not available and tests
// that need it skip.
namespace vorlen::test
{

struct RealtimeCounts
{
    long allocations = 0;
    long locks = 0;
    // Locks taken while the thread already held one it took under the guard: inside a framework
    // lock that wraps a callback, these are the callback's own.
    long nestedLocks = 0;
};

// What a guard counts on its thread, where the interposed functions find it.
struct GuardState
{
    RealtimeCounts counts;
    long held = 0;
};

class RealtimeGuard
{
public:
    RealtimeGuard();
    ~RealtimeGuard();

    RealtimeGuard (const RealtimeGuard&) = delete;
    RealtimeGuard& operator= (const RealtimeGuard&) = delete;

    static bool available() noexcept;
    RealtimeCounts counts() const;

private:
    GuardState state;
};

} // namespace vorlen::test
