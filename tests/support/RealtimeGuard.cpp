#include "RealtimeGuard.h"

#include <dlfcn.h>
#include <pthread.h>

#include <cerrno>
#include <cstddef>

namespace
{
thread_local bool watching = false;
thread_local vorlen::test::RealtimeCounts counted;
thread_local long held = 0;
} // namespace

#if ! VORLEN_SANITIZE
namespace
{
void noteAllocation() noexcept
{
    if (watching)
        ++counted.allocations;
}
} // namespace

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
    if (watching)
    {
        ++counted.locks;
        if (held > 0)
            ++counted.nestedLocks;
        ++held;
    }
    return next (mutex);
}

extern "C" int pthread_mutex_unlock (pthread_mutex_t* mutex)
{
    using UnlockFn = int (*) (pthread_mutex_t*);
    static const auto next = reinterpret_cast<UnlockFn> (dlsym (RTLD_NEXT, "pthread_mutex_unlock"));
    if (watching && held > 0)
        --held;
    return next (mutex);
}
#endif

namespace vorlen::test
{

RealtimeGuard::RealtimeGuard()
{
    counted = {};
    held = 0;
    watching = true;
}

RealtimeGuard::~RealtimeGuard()
{
    watching = false;
}

bool RealtimeGuard::available() noexcept
{
    return ! VORLEN_SANITIZE;
}

RealtimeCounts RealtimeGuard::counts() const
{
    return counted;
}

} // namespace vorlen::test
