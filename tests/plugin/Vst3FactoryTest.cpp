// Talks to the module's exported factory directly, as a VST3 host's scanner does, to check the
// identity the module declares.
#include <pluginterfaces/base/funknown.h>
#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/base/ipluginbase.h>

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <array>
#include <cstring>
#include <string>

// Declared with external linkage: the implementation lives in the module, so the compiler must
// not assume this TU sees every class that implements it.
namespace Steinberg
{
class IPluginCompatibility : public FUnknown
{
public:
    virtual tresult PLUGIN_API getCompatibilityJSON (IBStream* stream) = 0;
};
} // namespace Steinberg

namespace
{
using namespace Steinberg;

const FUID compatibilityIid (0x4AFD4B6A, 0x35D7C240, 0xA5C31414, 0xFB7D15E6);

juce::File moduleFile()
{
    return juce::File (VORLEN_VST3_BUNDLE).getChildFile ("Contents/x86_64-linux/QuorvaTech Vorlen EQ.so");
}

// The in-memory layout the same ID has on Windows: first word little-endian, second word as two
// little-endian halves, then the last eight bytes as they are.
std::array<unsigned char, 16> windowsLayout (const TUID id)
{
    const auto* b = reinterpret_cast<const unsigned char*> (id);
    return { b[3], b[2], b[1], b[0], b[5], b[4], b[7], b[6], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15] };
}

// Collects what a plug-in writes into a stream.
struct StringStream : IBStream
{
    std::string text;

    tresult PLUGIN_API queryInterface (const TUID, void** obj) override { *obj = nullptr; return kNoInterface; }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
    tresult PLUGIN_API read (void*, int32, int32*) override { return kNotImplemented; }
    tresult PLUGIN_API write (void* buffer, int32 numBytes, int32* written) override
    {
        text.append (static_cast<const char*> (buffer), (size_t) numBytes);
        if (written != nullptr)
            *written = numBytes;
        return kResultOk;
    }
    tresult PLUGIN_API seek (int64, int32, int64*) override { return kNotImplemented; }
    tresult PLUGIN_API tell (int64*) override { return kNotImplemented; }
};

class ModuleFactory : public testing::Test
{
protected:
    void SetUp() override
    {
        handle = dlopen (moduleFile().getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE (handle, nullptr) << dlerror();
        using EntryFn = bool (*) (void*);
        auto entry = reinterpret_cast<EntryFn> (dlsym (handle, "ModuleEntry"));
        ASSERT_NE (entry, nullptr);
        ASSERT_TRUE (entry (handle));
        using FactoryFn = IPluginFactory* (*) ();
        auto getFactory = reinterpret_cast<FactoryFn> (dlsym (handle, "GetPluginFactory"));
        ASSERT_NE (getFactory, nullptr);
        factory = getFactory();
        ASSERT_NE (factory, nullptr);
        ASSERT_EQ (factory->queryInterface (IPluginFactory2::iid, reinterpret_cast<void**> (&factory2)), kResultOk);
    }

    void TearDown() override
    {
        if (factory2 != nullptr)
            factory2->release();
        if (factory != nullptr)
            factory->release();
        if (handle != nullptr)
        {
            using ExitFn = bool (*)();
            if (auto exitFn = reinterpret_cast<ExitFn> (dlsym (handle, "ModuleExit")))
                exitFn();
            dlclose (handle);
        }
    }

    void* handle = nullptr;
    IPluginFactory* factory = nullptr;
    IPluginFactory2* factory2 = nullptr;
};

TEST_F (ModuleFactory, DeclaresVendorAndUnicodeFlag)
{
    PFactoryInfo info;
    ASSERT_EQ (factory->getFactoryInfo (&info), kResultOk);
    EXPECT_STREQ (info.vendor, "QuorvaTech");
    EXPECT_STREQ (info.email, "");
    EXPECT_EQ (info.flags, 16);
}

TEST_F (ModuleFactory, DeclaresThreeClassesWithTheirIdentity)
{
    struct Expected
    {
        const char* category;
        const char* subCategories;
        std::array<unsigned char, 8> windowsHead;
    };
    const Expected expected[] = {
        { "Audio Module Class", "Fx", { 0x01, 0xEF, 0xCD, 0xAB, 0x82, 0x91, 0xEB, 0xFA } },
        { "Component Controller Class", "Fx", { 0x01, 0xEF, 0xCD, 0xAB, 0x34, 0x12, 0xCD, 0xAB } },
        { "Plugin Compatibility Class", "", { 0x01, 0xEF, 0xCD, 0xAB, 0xDE, 0xC0, 0x0D, 0xF0 } },
    };
    ASSERT_EQ (factory->countClasses(), 3);

    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE (expected[i].category);
        PClassInfo2 info;
        ASSERT_EQ (factory2->getClassInfo2 (i, &info), kResultOk);
        EXPECT_STREQ (info.category, expected[i].category);
        EXPECT_STREQ (info.subCategories, expected[i].subCategories);
        EXPECT_STREQ (info.name, "QuorvaTech Vorlen EQ");
        EXPECT_STREQ (info.vendor, "QuorvaTech");
        EXPECT_STREQ (info.version, "0.5.0");
        EXPECT_STREQ (info.sdkVersion, "VST 3.7.12");
        EXPECT_EQ (info.classFlags, 0u);
        EXPECT_EQ (info.cardinality, PClassInfo::kManyInstances);

        const auto bytes = windowsLayout (info.cid);
        EXPECT_TRUE (std::equal (expected[i].windowsHead.begin(), expected[i].windowsHead.end(), bytes.begin()));
        EXPECT_EQ (std::string (bytes.begin() + 8, bytes.end()), "QvtcVrn1");

        PClassInfo plain;
        ASSERT_EQ (factory->getClassInfo (i, &plain), kResultOk);
        EXPECT_EQ (std::memcmp (plain.cid, info.cid, sizeof (TUID)), 0);
    }

    PClassInfo2 beyond;
    EXPECT_NE (factory2->getClassInfo2 (3, &beyond), kResultOk);
}

TEST_F (ModuleFactory, CompatibilityClassDescribesTheComponent)
{
    PClassInfo2 component;
    PClassInfo2 compatibility;
    ASSERT_EQ (factory2->getClassInfo2 (0, &component), kResultOk);
    ASSERT_EQ (factory2->getClassInfo2 (2, &compatibility), kResultOk);

    void* object = nullptr;
    ASSERT_EQ (factory->createInstance (compatibility.cid, compatibilityIid.toTUID(), &object), kResultOk);
    auto* compat = static_cast<IPluginCompatibility*> (object);

    StringStream stream;
    EXPECT_EQ (compat->getCompatibilityJSON (&stream), kResultOk);
    compat->release();

    char8 componentId[33] {};
    FUID::fromTUID (component.cid).toString (componentId);
    // A project saved with the component's ID, by this or any earlier version, loads into it.
    EXPECT_EQ (stream.text, std::string ("[{\"New\": \"") + componentId + "\", \"Old\": [\"" + componentId + "\"]}]");
}

} // namespace
