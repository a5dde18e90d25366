#include "CheckedComponent.h"

#include "AutomationSplitter.h"
#include "RefCounted.h"

#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/base/smartpointer.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <pluginterfaces/vst/ivstunits.h>
#include <public.sdk/source/common/memorystream.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <vector>

namespace vorlen
{
namespace
{
using namespace Steinberg;
using namespace Steinberg::Vst;

constexpr char trailerMagic[] = "JUCEPrivateData";
constexpr std::size_t magicBytes = sizeof (trailerMagic) - 1;
constexpr std::size_t countBytes = 8;

// The framework's own bound on a state a host hands over as a memory stream.
constexpr std::size_t maxStateBytes = 100 * 1024 * 1024;
constexpr int32 chunkBytes = 64 * 1024;

// True unless the state ends in the framework's marker while its count claims more bytes than lie
// between the 8 zero bytes and the count (a count read as signed and negative claims more).
bool trailerFits (const std::vector<char>& state)
{
    const auto size = state.size();
    if (size < magicBytes || std::memcmp (state.data() + size - magicBytes, trailerMagic, magicBytes) != 0)
        return true;
    if (size < magicBytes + 2 * countBytes)
        return false;

    const auto* count = reinterpret_cast<const unsigned char*> (state.data() + size - magicBytes - countBytes);
    std::uint64_t claimed = 0;
    for (auto i = countBytes; i > 0; --i)
        claimed = (claimed << 8) | count[i - 1];
    return claimed <= size - magicBytes - 2 * countBytes;
}

// Reads the whole state from its start, as the framework does; false when it is larger than the
// framework would take or the stream cannot be rewound.
bool readState (IBStream& stream, std::vector<char>& state)
{
    if (stream.seek (0, IBStream::kIBSeekSet, nullptr) != kResultTrue)
        return false;

    for (;;)
    {
        const auto used = state.size();
        if (used > maxStateBytes)
            return false;

        state.resize (used + chunkBytes);
        int32 got = 0;
        const bool ok = stream.read (state.data() + used, chunkBytes, &got) == kResultOk && got > 0;
        state.resize (used + (ok ? static_cast<std::size_t> (got) : 0));
        if (! ok)
            return true;
    }
}

// Hosts reach the framework's component only through this object: every interface the component
// offers to hosts is answered here and passed on unchanged, except that setState checks first
// and process lands automation at the sample the host put it.
// Queries for anything else (the framework's controller finds its processor through a private
// one) go to the component itself.
class CheckedComponent final
    : public RefCounted<IComponent, IAudioProcessor, IProcessContextRequirements, IUnitInfo, IConnectionPoint>
{
public:
    explicit CheckedComponent (IComponent* frameworkComponent)
        : component (frameworkComponent, false),
          processor (frameworkComponent),
          contextRequirements (frameworkComponent),
          units (frameworkComponent),
          connection (frameworkComponent)
    {
    }

    //==============================================================================
    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
    {
        const auto offer = [this, obj] (FUnknown* face) {
            addRef();
            *obj = face;
            return kResultOk;
        };

        if (FUnknownPrivate::iidEqual (iid, FUnknown::iid) || FUnknownPrivate::iidEqual (iid, IPluginBase::iid)
            || FUnknownPrivate::iidEqual (iid, IComponent::iid))
            return offer (static_cast<IComponent*> (this));
        if (FUnknownPrivate::iidEqual (iid, IAudioProcessor::iid) && processor)
            return offer (static_cast<IAudioProcessor*> (this));
        if (FUnknownPrivate::iidEqual (iid, IProcessContextRequirements::iid) && contextRequirements)
            return offer (static_cast<IProcessContextRequirements*> (this));
        if (FUnknownPrivate::iidEqual (iid, IUnitInfo::iid) && units)
            return offer (static_cast<IUnitInfo*> (this));
        if (FUnknownPrivate::iidEqual (iid, IConnectionPoint::iid) && connection)
            return offer (static_cast<IConnectionPoint*> (this));
        return component->queryInterface (iid, obj);
    }

    //==============================================================================
    tresult PLUGIN_API setState (IBStream* state) override
    {
        if (state == nullptr)
            return kInvalidArgument;

        std::vector<char> bytes;
        if (! readState (*state, bytes) || ! trailerFits (bytes))
            return kResultFalse;

        MemoryStream checked (bytes.data(), static_cast<TSize> (bytes.size()));
        return component->setState (&checked);
    }

    tresult PLUGIN_API getState (IBStream* state) override { return component->getState (state); }
    tresult PLUGIN_API initialize (FUnknown* context) override { return component->initialize (context); }
    tresult PLUGIN_API terminate() override { return component->terminate(); }
    tresult PLUGIN_API getControllerClassId (TUID classId) override { return component->getControllerClassId (classId); }
    tresult PLUGIN_API setIoMode (IoMode mode) override { return component->setIoMode (mode); }
    int32 PLUGIN_API getBusCount (MediaType type, BusDirection dir) override { return component->getBusCount (type, dir); }

    tresult PLUGIN_API getBusInfo (MediaType type, BusDirection dir, int32 index, BusInfo& bus) override
    {
        return component->getBusInfo (type, dir, index, bus);
    }

    tresult PLUGIN_API getRoutingInfo (RoutingInfo& inInfo, RoutingInfo& outInfo) override
    {
        return component->getRoutingInfo (inInfo, outInfo);
    }

    tresult PLUGIN_API activateBus (MediaType type, BusDirection dir, int32 index, TBool state) override
    {
        return component->activateBus (type, dir, index, state);
    }

    tresult PLUGIN_API setActive (TBool state) override { return component->setActive (state); }

    //==============================================================================
    tresult PLUGIN_API setBusArrangements (SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs,
                                           int32 numOuts) override
    {
        return processor->setBusArrangements (inputs, numIns, outputs, numOuts);
    }

    tresult PLUGIN_API getBusArrangement (BusDirection dir, int32 index, SpeakerArrangement& arr) override
    {
        return processor->getBusArrangement (dir, index, arr);
    }

    tresult PLUGIN_API canProcessSampleSize (int32 size) override { return processor->canProcessSampleSize (size); }
    uint32 PLUGIN_API getLatencySamples() override { return processor->getLatencySamples(); }
    tresult PLUGIN_API setupProcessing (ProcessSetup& setup) override { return processor->setupProcessing (setup); }
    tresult PLUGIN_API setProcessing (TBool state) override { return processor->setProcessing (state); }
    tresult PLUGIN_API process (ProcessData& data) override { return automation.process (*processor, data); }
    uint32 PLUGIN_API getTailSamples() override { return processor->getTailSamples(); }

    uint32 PLUGIN_API getProcessContextRequirements() override
    {
        return contextRequirements->getProcessContextRequirements();
    }

    //==============================================================================
    int32 PLUGIN_API getUnitCount() override { return units->getUnitCount(); }
    tresult PLUGIN_API getUnitInfo (int32 index, UnitInfo& info) override { return units->getUnitInfo (index, info); }
    int32 PLUGIN_API getProgramListCount() override { return units->getProgramListCount(); }

    tresult PLUGIN_API getProgramListInfo (int32 index, ProgramListInfo& info) override
    {
        return units->getProgramListInfo (index, info);
    }

    tresult PLUGIN_API getProgramName (ProgramListID listId, int32 program, String128 name) override
    {
        return units->getProgramName (listId, program, name);
    }

    tresult PLUGIN_API getProgramInfo (ProgramListID listId, int32 program, Vst::CString attributeId,
                                       String128 attributeValue) override
    {
        return units->getProgramInfo (listId, program, attributeId, attributeValue);
    }

    tresult PLUGIN_API hasProgramPitchNames (ProgramListID listId, int32 program) override
    {
        return units->hasProgramPitchNames (listId, program);
    }

    tresult PLUGIN_API getProgramPitchName (ProgramListID listId, int32 program, int16 pitch, String128 name) override
    {
        return units->getProgramPitchName (listId, program, pitch, name);
    }

    UnitID PLUGIN_API getSelectedUnit() override { return units->getSelectedUnit(); }
    tresult PLUGIN_API selectUnit (UnitID unitId) override { return units->selectUnit (unitId); }

    tresult PLUGIN_API getUnitByBus (MediaType type, BusDirection dir, int32 busIndex, int32 channel,
                                     UnitID& unitId) override
    {
        return units->getUnitByBus (type, dir, busIndex, channel, unitId);
    }

    tresult PLUGIN_API setUnitProgramData (int32 listOrUnitId, int32 program, IBStream* data) override
    {
        return units->setUnitProgramData (listOrUnitId, program, data);
    }

    //==============================================================================
    tresult PLUGIN_API connect (IConnectionPoint* other) override { return connection->connect (other); }
    tresult PLUGIN_API disconnect (IConnectionPoint* other) override { return connection->disconnect (other); }
    tresult PLUGIN_API notify (IMessage* message) override { return connection->notify (message); }

private:
    IPtr<IComponent> component;
    FUnknownPtr<IAudioProcessor> processor;
    FUnknownPtr<IProcessContextRequirements> contextRequirements;
    FUnknownPtr<IUnitInfo> units;
    FUnknownPtr<IConnectionPoint> connection;
    AutomationSplitter automation;
};

} // namespace

tresult createCheckedComponent (IPluginFactory& framework, FIDString cid, FIDString requested, void** obj)
{
    *obj = nullptr;
    void* made = nullptr;
    const auto result = framework.createInstance (cid, IComponent::iid.toTUID(), &made);
    if (result != kResultOk || made == nullptr)
        return result != kResultOk ? result : kResultFalse;

    auto* checked = new CheckedComponent (static_cast<IComponent*> (made));
    const auto answer = checked->queryInterface (requested, obj);
    checked->release();
    return answer;
}

} // namespace vorlen
