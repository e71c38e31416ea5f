// What a VST3 host's scan reads from the bundle's factory, through the SDK's own interfaces:
// the library is opened with dlopen and asked directly, with no framework in between.

#include <gtest/gtest.h>

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstunits.h>
#include <pluginterfaces/vst/vsttypes.h>

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>

using namespace Steinberg;

namespace
{
    constexpr uint32 fourCC (const char (&code)[5])
    {
        // Packs four characters with the first in the top byte; the uint8 casts stop a char above
        // 0x7F from sign-extending. For example, "ABCD" gives 0x41424344.
        return ((uint32) (uint8) code[0] << 24) | ((uint32) (uint8) code[1] << 16)
             | ((uint32) (uint8) code[2] << 8) | (uint32) (uint8) code[3];
    }

    // The two ids share their first word and last two words, differing only in the second; the
    // tests compare them byte for byte with the factory's answers.
    const TUID componentClassId = INLINE_UID (0xABCDEF01, 0x9182FAEB, fourCC ("Manu"), fourCC ("Qbzt"));
    const TUID controllerClassId = INLINE_UID (0xABCDEF01, 0x1234ABCD, fourCC ("Manu"), fourCC ("Qbzt"));

    std::string bundleLibrary()
    {
        const char* bundle = std::getenv ("ORVAN_VST3_BUNDLE");
        // Empty when the variable is unset, which SetUp reports as a failure; otherwise this is
        // the Linux x86_64 library inside the bundle.
        return bundle == nullptr ? std::string() : std::string (bundle) + "/Contents/x86_64-linux/OrvanLumbrel.so";
    }

    std::string toUtf8 (const char16* text)
    {
        std::string result;
        // Each UTF-16 unit below 0x80 is kept as a char and everything else becomes '?', so only
        // ASCII comparisons are meaningful.
        for (; *text != 0; ++text)
            result += *text < 0x80 ? (char) *text : '?';
        return result;
    }

    template <typename Interface>
    Interface* query (FUnknown* object, const TUID iid)
    {
        void* result = nullptr;
        // Yields nullptr on failure. On success the pointer holds a reference that the caller
        // releases, as each test does.
        return object->queryInterface (iid, &result) == kResultOk ? static_cast<Interface*> (result) : nullptr;
    }
} // namespace

/** Every test enters the library through its three Linux entry points (ModuleEntry,
    GetPluginFactory, ModuleExit) and fails if one is missing. */
class FactoryIdentityTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto path = bundleLibrary();
        ASSERT_FALSE (path.empty()) << "ORVAN_VST3_BUNDLE is not set";

        // RTLD_NOW resolves every symbol at load time, so an unresolved one fails here rather than
        // in a later call.
        library = dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE (library, nullptr) << dlerror();

        using EntryFunction = bool (*) (void*);
        using FactoryFunction = IPluginFactory* (PLUGIN_API*) ();

        auto entry = reinterpret_cast<EntryFunction> (dlsym (library, "ModuleEntry"));
        ASSERT_NE (entry, nullptr);
        ASSERT_TRUE (entry (library));
        // Set only after ModuleEntry returns true, so TearDown calls ModuleExit only for a module
        // that was entered.
        entered = true;

        auto getFactory = reinterpret_cast<FactoryFunction> (dlsym (library, "GetPluginFactory"));
        ASSERT_NE (getFactory, nullptr);
        factory = getFactory();
        ASSERT_NE (factory, nullptr);
    }

    void TearDown() override
    {
        // The factory is released before ModuleExit and dlclose, while its code is still loaded.
        if (factory != nullptr)
            factory->release();

        if (entered)
        {
            auto exitFunction = reinterpret_cast<bool (*)()> (dlsym (library, "ModuleExit"));
            EXPECT_TRUE (exitFunction != nullptr && exitFunction());
        }

        if (library != nullptr)
            dlclose (library);
    }

    void* library = nullptr;
    bool entered = false;
    IPluginFactory* factory = nullptr;
};

TEST_F (FactoryIdentityTest, FactoryNamesTheVendorAndIsUnicode)
{
    PFactoryInfo info;
    ASSERT_EQ (factory->getFactoryInfo (&info), kResultOk);

    EXPECT_STREQ (info.vendor, "OrvanSound");
    EXPECT_STREQ (info.email, "");
    EXPECT_EQ (info.flags, PFactoryInfo::kUnicode);
}

TEST_F (FactoryIdentityTest, FactoryListsExactlyTheComponentAndTheController)
{
    ASSERT_EQ (factory->countClasses(), 2);

    struct Expected
    {
        const char* category;
        const TUID& classId;
    };
    const Expected expected[] = { { kVstAudioEffectClass, componentClassId },
                                  { kVstComponentControllerClass, controllerClassId } };

    // Both extended interfaces come from the same factory object, and each is released at the end
    // of the test.
    auto* factory2 = query<IPluginFactory2> (factory, IPluginFactory2_iid);
    auto* factory3 = query<IPluginFactory3> (factory, IPluginFactory3_iid);
    ASSERT_NE (factory2, nullptr);
    ASSERT_NE (factory3, nullptr);

    // Index 0 must be the component and 1 the controller, because expected is indexed by i.
    for (int32 i = 0; i < 2; ++i)
    {
        SCOPED_TRACE ("class " + std::to_string (i));

        PClassInfo info;
        ASSERT_EQ (factory->getClassInfo (i, &info), kResultOk);
        EXPECT_STREQ (info.category, expected[i].category);
        EXPECT_EQ (std::memcmp (info.cid, expected[i].classId, sizeof (TUID)), 0);
        EXPECT_STREQ (info.name, "OrvanLumbrel");
        EXPECT_EQ (info.cardinality, PClassInfo::kManyInstances);

        PClassInfo2 info2;
        ASSERT_EQ (factory2->getClassInfo2 (i, &info2), kResultOk);
        EXPECT_EQ (std::memcmp (info2.cid, expected[i].classId, sizeof (TUID)), 0);
        EXPECT_STREQ (info2.category, expected[i].category);
        EXPECT_STREQ (info2.name, "OrvanLumbrel");
        EXPECT_STREQ (info2.vendor, "OrvanSound");
        EXPECT_STREQ (info2.version, "1.0.0");
        EXPECT_STREQ (info2.subCategories, "Fx");
        EXPECT_STREQ (info2.sdkVersion, "VST 3.7.2");
        // The literal and the SDK's own constant must agree, so a build against another SDK fails
        // here.
        EXPECT_STREQ (info2.sdkVersion, kVstVersionString); // the SDK the wrapper was built with
        EXPECT_EQ (info2.classFlags, 0u);
        EXPECT_EQ (info2.cardinality, PClassInfo::kManyInstances);

        PClassInfoW infoW;
        ASSERT_EQ (factory3->getClassInfoUnicode (i, &infoW), kResultOk);
        EXPECT_EQ (std::memcmp (infoW.cid, expected[i].classId, sizeof (TUID)), 0);
        EXPECT_EQ (toUtf8 (infoW.name), "OrvanLumbrel");
        EXPECT_EQ (toUtf8 (infoW.vendor), "OrvanSound");
        EXPECT_EQ (toUtf8 (infoW.version), "1.0.0");
        EXPECT_EQ (toUtf8 (infoW.sdkVersion), "VST 3.7.2");
        // subCategories is a narrow string even in the wide structure, hence EXPECT_STREQ rather
        // than toUtf8.
        EXPECT_STREQ (infoW.subCategories, "Fx");
    }

    factory3->release();
    factory2->release();
}

TEST_F (FactoryIdentityTest, ComponentClassCreatesAnAudioProcessorAndUnknownClassesNothing)
{
    void* object = nullptr;
    ASSERT_EQ (factory->createInstance (componentClassId, Vst::IComponent_iid, &object), kResultOk);
    ASSERT_NE (object, nullptr);

    auto* component = static_cast<Vst::IComponent*> (object);
    // Initialised with no host context; terminate follows before release.
    ASSERT_EQ (component->initialize (nullptr), kResultOk);

    auto* processor = query<Vst::IAudioProcessor> (component, Vst::IAudioProcessor_iid);
    EXPECT_NE (processor, nullptr);
    if (processor != nullptr)
        processor->release();

    component->terminate();
    component->release();

    const TUID unknownClass = INLINE_UID (0x12345678, 0x9ABCDEF0, fourCC ("Manu"), fourCC ("Qbzt"));
    void* nothing = nullptr;
    // An id that the factory does not list must fail and leave the out-pointer null.
    EXPECT_NE (factory->createInstance (unknownClass, Vst::IComponent_iid, &nothing), kResultOk);
    EXPECT_EQ (nothing, nullptr);
}

TEST_F (FactoryIdentityTest, EveryProgramOfEveryProgramListHasAName)
{
    // Validators and hosts list the programs by name; an empty one fails their scan.
    void* object = nullptr;
    ASSERT_EQ (factory->createInstance (componentClassId, Vst::IComponent_iid, &object), kResultOk);
    auto* component = static_cast<Vst::IComponent*> (object);
    ASSERT_EQ (component->initialize (nullptr), kResultOk);

    auto* units = query<Vst::IUnitInfo> (component, Vst::IUnitInfo_iid);
    ASSERT_NE (units, nullptr);

    const int32 lists = units->getProgramListCount();
    EXPECT_GE (lists, 1);

    for (int32 l = 0; l < lists; ++l)
    {
        Vst::ProgramListInfo list {};
        ASSERT_EQ (units->getProgramListInfo (l, list), kResultOk);
        // Each list must hold at least one program, and every program must be named "Default".
        EXPECT_GE (list.programCount, 1);

        for (int32 p = 0; p < list.programCount; ++p)
        {
            Vst::String128 name {};
            ASSERT_EQ (units->getProgramName (list.id, p, name), kResultOk);
            EXPECT_EQ (toUtf8 (name), "Default") << "list " << l << ", program " << p;
        }
    }

    units->release();
    component->terminate();
    component->release();
}
