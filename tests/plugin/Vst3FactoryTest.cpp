// Talks to the module's exported factory directly, as a VST3 host's scanner does, to check the
// identity the module declares.
#include <pluginterfaces/base/funknown.h>
#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/base/ipluginbase.h>

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#ifdef _WIN32
    #include <windows.h>
#else
    #include <dlfcn.h>
#endif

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

// The module's library as a host loads it: its file in the bundle, the entry and exit functions
// each system's hosts call around the factory.
#ifdef _WIN32
juce::File moduleFile()
{
    return juce::File (VORLEN_VST3_BUNDLE).getChildFile ("Contents/x86_64-win/QuorvaTech Vorlen EQ.vst3");
}

void* openModule (const juce::File& file)
{
    return LoadLibraryW (file.getFullPathName().toWideCharPointer());
}

void* symbolOf (void* module, const char* name)
{
    return reinterpret_cast<void*> (GetProcAddress (static_cast<HMODULE> (module), name));
}

void closeModule (void* module)
{
    FreeLibrary (static_cast<HMODULE> (module));
}

bool enterModule (void* module)
{
    using EntryFn = bool (*)();
    auto entry = reinterpret_cast<EntryFn> (symbolOf (module, "InitDll"));
    return entry != nullptr && entry();
}

void exitModule (void* module)
{
    using ExitFn = bool (*)();
    if (auto exitFn = reinterpret_cast<ExitFn> (symbolOf (module, "ExitDll")))
        exitFn();
}

// Windows keeps the ID in this layout already (the COM byte order).
std::array<unsigned char, 16> windowsLayout (const TUID id)
{
    std::array<unsigned char, 16> bytes;
    std::memcpy (bytes.data(), id, bytes.size());
    return bytes;
}
#else
juce::File moduleFile()
{
    return juce::File (VORLEN_VST3_BUNDLE).getChildFile ("Contents/x86_64-linux/QuorvaTech Vorlen EQ.so");
}

void* openModule (const juce::File& file)
{
    return dlopen (file.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
}

void* symbolOf (void* module, const char* name)
{
    return dlsym (module, name);
}

void closeModule (void* module)
{
    dlclose (module);
}

bool enterModule (void* module)
{
    using EntryFn = bool (*) (void*);
    auto entry = reinterpret_cast<EntryFn> (symbolOf (module, "ModuleEntry"));
    return entry != nullptr && entry (module);
}

void exitModule (void* module)
{
    using ExitFn = bool (*)();
    if (auto exitFn = reinterpret_cast<ExitFn> (symbolOf (module, "ModuleExit")))
        exitFn();
}

// The in-memory layout the same ID has on Windows: first word little-endian, second word as two
// little-endian halves, then the last eight bytes as they are.
std::array<unsigned char, 16> windowsLayout (const TUID id)
{
    const auto* b = reinterpret_cast<const unsigned char*> (id);
    return { b[3], b[2], b[1], b[0], b[5], b[4], b[7], b[6], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15] };
}
#endif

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
        handle = openModule (moduleFile());
        ASSERT_NE (handle, nullptr) << moduleFile().getFullPathName();
        ASSERT_TRUE (enterModule (handle));
        using FactoryFn = IPluginFactory* (PLUGIN_API*) ();
        auto getFactory = reinterpret_cast<FactoryFn> (symbolOf (handle, "GetPluginFactory"));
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
            exitModule (handle);
            closeModule (handle);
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
