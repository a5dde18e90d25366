#pragma once

#include <pluginterfaces/vst/ivstparameterchanges.h>

#include <array>

namespace vorlen
{

// Parameter changes as a host hands them over, holding for each parameter one value at the start
// of the block: what the framework's processor is given for one part of a host block. Fixed
// capacity, filled and read on the audio thread; the objects live inside their owner, so the
// reference counting is a formality.
class SinglePointChanges final : public Steinberg::Vst::IParameterChanges
{
public:
    // More than the module's host parameters (its own and the wrapper's bypass); a host sends at
    // most one queue per parameter.
    static constexpr int capacity = 512;

    virtual ~SinglePointChanges() = default;

    void clear() noexcept { used = 0; }

    // False when full.
    bool add (Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value) noexcept
    {
        if (used == capacity)
            return false;
        queues[static_cast<std::size_t> (used++)].set (id, value);
        return true;
    }

    Steinberg::int32 PLUGIN_API getParameterCount() override { return used; }

    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData (Steinberg::int32 index) override
    {
        return index >= 0 && index < used ? &queues[static_cast<std::size_t> (index)] : nullptr;
    }

    // Read-only: it carries the host's changes, never the plug-in's.
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData (const Steinberg::Vst::ParamID&, Steinberg::int32& index) override
    {
        index = -1;
        return nullptr;
    }

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID requested, void** obj) override
    {
        return answer (this, requested, obj);
    }

    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    class Queue final : public Steinberg::Vst::IParamValueQueue
    {
    public:
        virtual ~Queue() = default;

        void set (Steinberg::Vst::ParamID newId, Steinberg::Vst::ParamValue newValue) noexcept
        {
            id = newId;
            value = newValue;
        }

        Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return id; }
        Steinberg::int32 PLUGIN_API getPointCount() override { return 1; }

        Steinberg::tresult PLUGIN_API getPoint (Steinberg::int32 index, Steinberg::int32& sampleOffset,
                                                Steinberg::Vst::ParamValue& pointValue) override
        {
            if (index != 0)
                return Steinberg::kInvalidArgument;
            sampleOffset = 0;
            pointValue = value;
            return Steinberg::kResultTrue;
        }

        Steinberg::tresult PLUGIN_API addPoint (Steinberg::int32, Steinberg::Vst::ParamValue, Steinberg::int32& index) override
        {
            index = -1;
            return Steinberg::kResultFalse;
        }

        Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID requested, void** obj) override
        {
            return answer (this, requested, obj);
        }

        Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
        Steinberg::uint32 PLUGIN_API release() override { return 1; }

    private:
        Steinberg::Vst::ParamID id = 0;
        Steinberg::Vst::ParamValue value = 0.0;
    };

    template <typename Interface>
    static Steinberg::tresult answer (Interface* self, const Steinberg::TUID requested, void** obj)
    {
        if (Steinberg::FUnknownPrivate::iidEqual (requested, Steinberg::FUnknown::iid)
            || Steinberg::FUnknownPrivate::iidEqual (requested, Interface::iid))
        {
            *obj = self;
            return Steinberg::kResultOk;
        }
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }

    std::array<Queue, capacity> queues {};
    Steinberg::int32 used = 0;
};

} // namespace vorlen
