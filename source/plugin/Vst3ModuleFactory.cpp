// The VST3 module's entry point. JUCE's own factory (its entry point renamed for this module by
// the build) provides the audio component and the edit controller; this layer wraps it so that
// hosts see the module's full identity: the SDK version the classes are declared against and a
// third, "Plugin Compatibility Class" record that tells hosts which saved class IDs it loads.
// The audio component it creates is the framework's, behind a check of the states hosts restore.

#undef GetPluginFactory

#include "CheckedComponent.h"
#include "RefCounted.h"

#include <pluginterfaces/base/funknown.h>
#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/base/ipluginbase.h>

#include <atomic>
#include <cstring>
#include <string>

extern "C" Steinberg::IPluginFactory* PLUGIN_API juceGetPluginFactory();

namespace Steinberg
{
// Optional VST3 interface (newer than the SDK headers JUCE 7.0.5 carries): a class that writes a
// UTF-8 JSON description of which older plug-ins the module's classes can replace.
class IPluginCompatibility : public FUnknown
{
public:
    virtual tresult PLUGIN_API getCompatibilityJSON (IBStream* stream) = 0;
    static const FUID iid;
};

DECLARE_CLASS_IID (IPluginCompatibility, 0x4AFD4B6A, 0x35D7C240, 0xA5C31414, 0xFB7D15E6)
DEF_CLASS_IID (IPluginCompatibility)
} // namespace Steinberg

namespace vorlen
{
namespace
{
using namespace Steinberg;

constexpr const char* pluginName = JucePlugin_Name;
constexpr const char* vendorName = JucePlugin_Manufacturer;
constexpr const char* versionString = JucePlugin_VersionString;
constexpr const char* sdkVersionString = kVstVersionString;
constexpr const char* compatibilityCategory = "Plugin Compatibility Class";

const FUID componentClassId (0xABCDEF01, 0x9182FAEB, JucePlugin_ManufacturerCode, JucePlugin_PluginCode);
const FUID compatibilityClassId (0xABCDEF01, 0xC0DEF00D, JucePlugin_ManufacturerCode, JucePlugin_PluginCode);

// The answer of an object to a query for FUnknown or one of the given interfaces: itself, as
// its one interface, with a new reference.
template <typename... Interfaces, typename Interface>
tresult answer (Interface* self, const TUID requested, void** obj)
{
    if (FUnknownPrivate::iidEqual (requested, FUnknown::iid) || ((FUnknownPrivate::iidEqual (requested, Interfaces::iid)) || ...))
    {
        self->addRef();
        *obj = self;
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

class CompatibilityInfo final : public RefCounted<IPluginCompatibility>
{
public:
    tresult PLUGIN_API queryInterface (const TUID requested, void** obj) override
    {
        return answer<IPluginCompatibility> (static_cast<IPluginCompatibility*> (this), requested, obj);
    }

    tresult PLUGIN_API getCompatibilityJSON (IBStream* stream) override
    {
        if (stream == nullptr)
            return kInvalidArgument;

        // The list tells a host which saved class IDs this class can stand in for. The one true
        // entry is its own ID: it has never changed, so every project that saved this plug-in,
        // by any earlier version, names it; the plug-in replaces no other product.
        char8 id[33] {};
        componentClassId.toString (id);
        const std::string json = std::string ("[{\"New\": \"") + id + "\", \"Old\": [\"" + id + "\"]}]";

        int32 written = 0;
        const auto size = static_cast<int32> (json.size());
        const auto result = stream->write (const_cast<char*> (json.data()), size, &written);
        return result == kResultOk && written == size ? kResultOk : kResultFalse;
    }
};

class ModuleFactory final : public RefCounted<IPluginFactory3>
{
public:
    explicit ModuleFactory (IPluginFactory* juceFactory) : inner (juceFactory)
    {
        inner->queryInterface (IPluginFactory2::iid, reinterpret_cast<void**> (&inner2));
        inner->queryInterface (IPluginFactory3::iid, reinterpret_cast<void**> (&inner3));
    }

    ~ModuleFactory() override;

    tresult PLUGIN_API queryInterface (const TUID requested, void** obj) override
    {
        return answer<IPluginFactory, IPluginFactory2, IPluginFactory3> (static_cast<IPluginFactory3*> (this), requested, obj);
    }

    tresult PLUGIN_API getFactoryInfo (PFactoryInfo* info) override { return inner->getFactoryInfo (info); }

    int32 PLUGIN_API countClasses() override { return innerClassCount() + 1; }

    tresult PLUGIN_API getClassInfo (int32 index, PClassInfo* info) override
    {
        if (index < innerClassCount())
            return inner->getClassInfo (index, info);
        if (index != innerClassCount() || info == nullptr)
            return kInvalidArgument;

        *info = PClassInfo (compatibilityClassId.toTUID(), PClassInfo::kManyInstances, compatibilityCategory, pluginName);
        return kResultOk;
    }

    tresult PLUGIN_API getClassInfo2 (int32 index, PClassInfo2* info) override
    {
        if (index < innerClassCount())
            return inner2 != nullptr ? inner2->getClassInfo2 (index, info) : kNotImplemented;
        if (index != innerClassCount() || info == nullptr)
            return kInvalidArgument;

        *info = PClassInfo2 (compatibilityClassId.toTUID(), PClassInfo::kManyInstances, compatibilityCategory, pluginName,
                             0, "", vendorName, versionString, sdkVersionString);
        return kResultOk;
    }

    tresult PLUGIN_API getClassInfoUnicode (int32 index, PClassInfoW* info) override
    {
        if (index < innerClassCount())
            return inner3 != nullptr ? inner3->getClassInfoUnicode (index, info) : kNotImplemented;
        if (index != innerClassCount() || info == nullptr)
            return kInvalidArgument;

        PClassInfo2 narrow;
        getClassInfo2 (index, &narrow);
        *info = PClassInfoW();
        info->fromAscii (narrow);
        return kResultOk;
    }

    tresult PLUGIN_API createInstance (FIDString cid, FIDString requested, void** obj) override
    {
        if (obj == nullptr)
            return kInvalidArgument;

        if (FUnknownPrivate::iidEqual (cid, componentClassId.toTUID()))
            return createCheckedComponent (*inner, cid, requested, obj);
        if (! FUnknownPrivate::iidEqual (cid, compatibilityClassId.toTUID()))
            return inner->createInstance (cid, requested, obj);

        auto* compatibility = new CompatibilityInfo();
        const auto result = compatibility->queryInterface (requested, obj);
        compatibility->release();
        return result;
    }

    tresult PLUGIN_API setHostContext (FUnknown* context) override
    {
        return inner3 != nullptr ? inner3->setHostContext (context) : kNotImplemented;
    }

private:
    int32 innerClassCount() { return inner->countClasses(); }

    IPluginFactory* inner;
    IPluginFactory2* inner2 = nullptr;
    IPluginFactory3* inner3 = nullptr;
};

ModuleFactory* moduleFactory = nullptr;

ModuleFactory::~ModuleFactory()
{
    if (moduleFactory == this)
        moduleFactory = nullptr;

    if (inner3 != nullptr)
        inner3->release();
    if (inner2 != nullptr)
        inner2->release();
    inner->release();
}

} // namespace
} // namespace vorlen

// One factory per module while hosts hold references; it forgets itself when the last one goes.
extern "C" SMTG_EXPORT_SYMBOL Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory()
{
    using vorlen::moduleFactory;
    if (moduleFactory != nullptr)
        moduleFactory->addRef();
    else
        moduleFactory = new vorlen::ModuleFactory (juceGetPluginFactory());
    return moduleFactory;
}
