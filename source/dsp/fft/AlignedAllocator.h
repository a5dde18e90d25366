#pragma once

#include <cstddef>
#include <new>
#include <vector>

namespace vorlen
{

// Allocates on 64-byte boundaries, so that the transforms and the vector loops may use aligned
// loads on any instruction set. Buffers the FFT reads or writes on the audio thread are made
// with it: a transform on an unaligned buffer goes through a copy.
template <typename T>
struct AlignedAllocator
{
    using value_type = T;
    static constexpr std::align_val_t alignment { 64 };

    AlignedAllocator() noexcept = default;
    template <typename U>
    AlignedAllocator (const AlignedAllocator<U>&) noexcept
    {
    }

    T* allocate (std::size_t count) { return static_cast<T*> (::operator new (count * sizeof (T), alignment)); }
    void deallocate (T* p, std::size_t) noexcept { ::operator delete (p, alignment); }

    template <typename U>
    bool operator== (const AlignedAllocator<U>&) const noexcept
    {
        return true;
    }
};

template <typename T>
using AlignedVector = std::vector<T, AlignedAllocator<T>>;

} // namespace vorlen
