#pragma once

#include <pluginterfaces/base/funknown.h>

#include <atomic>

namespace vorlen
{

// The reference counting of an object that implements the given VST3 interfaces: it starts
// with the creator's reference and deletes itself when the last one is released.
template <typename... Interfaces>
class RefCounted : public Interfaces...
{
public:
    virtual ~RefCounted() = default;

    Steinberg::uint32 PLUGIN_API addRef() override { return ++refCount; }

    Steinberg::uint32 PLUGIN_API release() override
    {
        const auto remaining = --refCount;
        if (remaining == 0)
            delete this;
        return remaining;
    }

private:
    std::atomic<Steinberg::uint32> refCount { 1 };
};

} // namespace vorlen
