// The realtime guard's interposition on glibc: the binary's own malloc family and
// pthread_mutex_lock/unlock, forwarding to glibc's.
#include "RealtimeGuardHooks.h"

#include <dlfcn.h>
#include <pthread.h>

#include <cerrno>
#include <cstddef>

namespace vorlen::test::realtimeguard
{
namespace
{
thread_local GuardState* current = nullptr;
} // namespace

GuardState* watched() noexcept
{
    return current;
}

void startWatching (GuardState* state) noexcept
{
    current = state;
}

void stopWatching() noexcept
{
    current = nullptr;
}

} // namespace vorlen::test::realtimeguard

#if ! VORLEN_SANITIZE
using vorlen::test::realtimeguard::noteAllocation;
using vorlen::test::realtimeguard::noteLock;
using vorlen::test::realtimeguard::noteUnlock;

// glibc's own entry points, which the interposed functions forward to.
extern "C" void* __libc_malloc (std::size_t);
extern "C" void* __libc_calloc (std::size_t, std::size_t);
extern "C" void* __libc_realloc (void*, std::size_t);
extern "C" void* __libc_memalign (std::size_t, std::size_t);

extern "C" void* malloc (std::size_t size)
{
    noteAllocation();
    return __libc_malloc (size);
}

extern "C" void* calloc (std::size_t count, std::size_t size)
{
    noteAllocation();
    return __libc_calloc (count, size);
}

extern "C" void* realloc (void* p, std::size_t size)
{
    noteAllocation();
    return __libc_realloc (p, size);
}

extern "C" void* memalign (std::size_t alignment, std::size_t size)
{
    noteAllocation();
    return __libc_memalign (alignment, size);
}

extern "C" void* aligned_alloc (std::size_t alignment, std::size_t size)
{
    noteAllocation();
    return __libc_memalign (alignment, size);
}

extern "C" int posix_memalign (void** result, std::size_t alignment, std::size_t size)
{
    noteAllocation();
    *result = __libc_memalign (alignment, size);
    return *result != nullptr ? 0 : ENOMEM;
}

// Sees JUCE's CriticalSection and std::mutex alike.
extern "C" int pthread_mutex_lock (pthread_mutex_t* mutex)
{
    using LockFn = int (*) (pthread_mutex_t*);
    static const auto next = reinterpret_cast<LockFn> (dlsym (RTLD_NEXT, "pthread_mutex_lock"));
    noteLock();
    return next (mutex);
}

extern "C" int pthread_mutex_unlock (pthread_mutex_t* mutex)
{
    using UnlockFn = int (*) (pthread_mutex_t*);
    static const auto next = reinterpret_cast<UnlockFn> (dlsym (RTLD_NEXT, "pthread_mutex_unlock"));
    noteUnlock();
    return next (mutex);
}
#endif
