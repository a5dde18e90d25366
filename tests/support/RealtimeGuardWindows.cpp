// The realtime guard's interposition on Windows (mingw-w64, static runtime). Calls into the C
// runtime DLL and into kernel32 go through each module's import table, whose entries for the
// allocator and for critical sections (JUCE's CriticalSection) are pointed at counting
// functions: the executable's when it starts, a hosted plug-in's when a guard starts. std::mutex
// is winpthreads' pthread_mutex_lock, linked statically and wrapped by the linker (--wrap) in
// the test binary only: a hosted module's own std::mutex is not seen. The watched guard's state
// lives in a Windows TLS slot, since the compiler's thread_local allocates on a thread's first
// use.
#include "RealtimeGuardHooks.h"

#include <windows.h>

#include <psapi.h>

#include <pthread.h>

#include <cstddef>
#include <cstring>

namespace vorlen::test::realtimeguard
{
namespace
{
const DWORD slot = TlsAlloc();
} // namespace

GuardState* watched() noexcept
{
    // TlsGetValue clears the thread's last error, which the interposed caller may be about to
    // read.
    const DWORD error = GetLastError();
    auto* state = static_cast<GuardState*> (TlsGetValue (slot));
    SetLastError (error);
    return state;
}


namespace
{
using MallocFn = void* (__cdecl*) (std::size_t);
using CallocFn = void* (__cdecl*) (std::size_t, std::size_t);
using ReallocFn = void* (__cdecl*) (void*, std::size_t);
using AlignedMallocFn = void* (__cdecl*) (std::size_t, std::size_t);
using AlignedReallocFn = void* (__cdecl*) (void*, std::size_t, std::size_t);
using SectionFn = void (WINAPI*) (LPCRITICAL_SECTION);
using TrySectionFn = BOOL (WINAPI*) (LPCRITICAL_SECTION);

template <typename Fn>
Fn exported (const wchar_t* dll, const char* name)
{
    return reinterpret_cast<Fn> (reinterpret_cast<void*> (GetProcAddress (GetModuleHandleW (dll), name)));
}

const auto realMalloc = exported<MallocFn> (L"msvcrt.dll", "malloc");
const auto realCalloc = exported<CallocFn> (L"msvcrt.dll", "calloc");
const auto realRealloc = exported<ReallocFn> (L"msvcrt.dll", "realloc");
const auto realAlignedMalloc = exported<AlignedMallocFn> (L"msvcrt.dll", "_aligned_malloc");
const auto realAlignedRealloc = exported<AlignedReallocFn> (L"msvcrt.dll", "_aligned_realloc");
const auto realEnter = exported<SectionFn> (L"kernel32.dll", "EnterCriticalSection");
const auto realTryEnter = exported<TrySectionFn> (L"kernel32.dll", "TryEnterCriticalSection");
const auto realLeave = exported<SectionFn> (L"kernel32.dll", "LeaveCriticalSection");

void* __cdecl countedMalloc (std::size_t size)
{
    noteAllocation();
    return realMalloc (size);
}

void* __cdecl countedCalloc (std::size_t count, std::size_t size)
{
    noteAllocation();
    return realCalloc (count, size);
}

void* __cdecl countedRealloc (void* p, std::size_t size)
{
    noteAllocation();
    return realRealloc (p, size);
}

// Aligned operator new, in the C++ runtime.
void* __cdecl countedAlignedMalloc (std::size_t size, std::size_t alignment)
{
    noteAllocation();
    return realAlignedMalloc (size, alignment);
}

void* __cdecl countedAlignedRealloc (void* p, std::size_t size, std::size_t alignment)
{
    noteAllocation();
    return realAlignedRealloc (p, size, alignment);
}

void WINAPI countedEnter (LPCRITICAL_SECTION section)
{
    noteLock();
    realEnter (section);
}

BOOL WINAPI countedTryEnter (LPCRITICAL_SECTION section)
{
    const BOOL entered = realTryEnter (section);
    if (entered)
        noteLock();
    return entered;
}

void WINAPI countedLeave (LPCRITICAL_SECTION section)
{
    noteUnlock();
    realLeave (section);
}

struct Hook
{
    const char* dll;
    const char* name;
    void* replacement;
};

const Hook hooks[] = {
    { "msvcrt.dll", "malloc", reinterpret_cast<void*> (&countedMalloc) },
    { "msvcrt.dll", "calloc", reinterpret_cast<void*> (&countedCalloc) },
    { "msvcrt.dll", "realloc", reinterpret_cast<void*> (&countedRealloc) },
    { "msvcrt.dll", "_aligned_malloc", reinterpret_cast<void*> (&countedAlignedMalloc) },
    { "msvcrt.dll", "_aligned_realloc", reinterpret_cast<void*> (&countedAlignedRealloc) },
    { "kernel32.dll", "EnterCriticalSection", reinterpret_cast<void*> (&countedEnter) },
    { "kernel32.dll", "TryEnterCriticalSection", reinterpret_cast<void*> (&countedTryEnter) },
    { "kernel32.dll", "LeaveCriticalSection", reinterpret_cast<void*> (&countedLeave) },
};

// Points a module's imports of the hooked functions at the counting ones.
void patchModule (HMODULE module)
{
    auto* base = reinterpret_cast<unsigned char*> (module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*> (base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*> (base + dos->e_lfanew);
    const auto& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (directory.VirtualAddress == 0)
        return;
    for (auto* import = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*> (base + directory.VirtualAddress);
         import->Name != 0; ++import)
    {
        const auto* dll = reinterpret_cast<const char*> (base + import->Name);
        const auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*> (base + import->OriginalFirstThunk);
        auto* entries = reinterpret_cast<IMAGE_THUNK_DATA*> (base + import->FirstThunk);
        for (; import->OriginalFirstThunk != 0 && names->u1.AddressOfData != 0; ++names, ++entries)
        {
            if (IMAGE_SNAP_BY_ORDINAL (names->u1.Ordinal))
                continue;
            const auto* name = reinterpret_cast<const char*> (
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*> (base + names->u1.AddressOfData)->Name);
            for (const Hook& hook : hooks)
            {
                if (lstrcmpiA (dll, hook.dll) != 0 || std::strcmp (name, hook.name) != 0)
                    continue;
                DWORD protection = 0;
                VirtualProtect (&entries->u1.Function, sizeof (entries->u1.Function), PAGE_READWRITE, &protection);
                entries->u1.Function = reinterpret_cast<ULONG_PTR> (hook.replacement);
                VirtualProtect (&entries->u1.Function, sizeof (entries->u1.Function), protection, &protection);
            }
        }
    }
}

// The executable and every module loaded from outside the Windows folder (the plug-in a test
// hosts), the ones present now.
void patchLoadedModules()
{
    wchar_t windows[MAX_PATH] = {};
    const UINT windowsLength = GetWindowsDirectoryW (windows, MAX_PATH);
    HMODULE modules[1024];
    DWORD bytes = 0;
    if (! K32EnumProcessModules (GetCurrentProcess(), modules, sizeof (modules), &bytes))
        return;
    for (DWORD i = 0; i < bytes / sizeof (HMODULE) && i < 1024; ++i)
    {
        wchar_t path[MAX_PATH] = {};
        const DWORD length = GetModuleFileNameW (modules[i], path, MAX_PATH);
        if (length == 0 || (windowsLength > 0 && _wcsnicmp (path, windows, windowsLength) == 0))
            continue;
        patchModule (modules[i]);
    }
}

// Installed in the executable while its globals are constructed, before any test runs.
[[maybe_unused]] const bool installed = []
{
    patchModule (GetModuleHandleW (nullptr));
    return true;
}();
} // namespace

void startWatching (GuardState* state) noexcept
{
    // A module loaded since (a hosted plug-in) gets its imports pointed at the counters too.
    patchLoadedModules();
    TlsSetValue (slot, state);
}

void stopWatching() noexcept
{
    TlsSetValue (slot, nullptr);
}

} // namespace vorlen::test::realtimeguard

// std::mutex, through the linker's --wrap of winpthreads' functions.
extern "C" int __real_pthread_mutex_lock (pthread_mutex_t* mutex);
extern "C" int __real_pthread_mutex_unlock (pthread_mutex_t* mutex);

extern "C" int __wrap_pthread_mutex_lock (pthread_mutex_t* mutex)
{
    vorlen::test::realtimeguard::noteLock();
    return __real_pthread_mutex_lock (mutex);
}

extern "C" int __wrap_pthread_mutex_unlock (pthread_mutex_t* mutex)
{
    vorlen::test::realtimeguard::noteUnlock();
    return __real_pthread_mutex_unlock (mutex);
}
