/*
 * Exercises the store of default resources and libraries that is reached through
 * gData.systemDatas. Building it creates default textures, materials and lights through the class
 * manager, so their classes have to be registered before it. The tests then add libraries and
 * world references, by console command or by direct call, and ask for materials and objects by
 * name key. An object search goes through the world references before the libraries. Marking runs
 * in steps, with MarkStage returning the next step until -1 ends the pass.
 */
#include "engine/world/SystemDatas_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/DbPath.h"

#include "engine/scene/Bitmap_Z.h"
#include "engine/scene/DefaultDaylight.h"
#include "engine/scene/MaterialAnim_Z.h"
#include "engine/scene/MaterialManager_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/NodeObject_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/GameObj_Z.h"
#include "engine/world/LibraryCommands.h"
#include "engine/world/LightData_Z.h"
#include "engine/world/MaterialObj_Z.h"
#include "engine/world/WorldRef_Z.h"
#include "tests/engine/scene/SceneFixture.h"
#include "tests/support/ScopedPaths.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TestClassManager.h"
#include "tests/support/TestConsole.h"
#include "tools/payloads/WorldPayload.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// SystemDatas_Z is held by pointer because its constructor creates objects by class: it has to
// wait for the registrations in the fixture's constructor body, while plain members are built
// before that body.
class SystemDatasTest : public ::testing::Test {
protected:
    SystemDatasTest()
    {
        ScopedPaths::Set(kPathDbRoot, "/DATA");
        classes->RegisterClass(nullptr, "ResourceObject_Z", nullptr);
        classes->RegisterClass("ResourceObject_Z", "Material_Z", &Construct<Material_Z>);
        classes->RegisterClass("ResourceObject_Z", "Bitmap_Z", &Construct<Bitmap_Z>);
        classes->RegisterClass("ResourceObject_Z", "MaterialAnim_Z", &Construct<MaterialAnim_Z>);
        classes->RegisterClass("ResourceObject_Z", "MaterialObj_Z", &Construct<MaterialObj_Z>);
        classes->RegisterClass("ResourceObject_Z", "LightData_Z", &Construct<LightData_Z>);
        classes->RegisterClass("ResourceObject_Z", "GameObj_Z", &Construct<GameObj_Z>);
        classes->RegisterClass("ResourceObject_Z", "Node_Z", &Construct<Node_Z>);
        classes->RegisterClass("ResourceObject_Z", "NodeObject_Z", &Construct<NodeObject_Z>);
        classes->RegisterClass("ResourceObject_Z", "WorldRef_Z", &Construct<WorldRef_Z>);
        RegisterLibraryCommands(*console);
        data = std::make_unique<SystemDatas_Z>();
        // RegisterLibraryCommands was given the console alone, so the commands reach this object
        // through the global slot.
        systemSlot = std::make_unique<ScopedSlot<SystemDatas_Z>>(gData.systemDatas, data.get());
    }
    ~SystemDatasTest() override
    {
        // The slot is released first, so the global does not point at an object being destroyed.
        // The live count comes last, and as the tests leave what they made with Make undeleted, it
        // covers those objects as well as the defaults.
        systemSlot.reset();
        data.reset();
        classes->CheckHandles();
        EXPECT_EQ(classes.LiveCount(), 0u);
    }

    template <class T>
    T& Make(const char* className, const char* name)
    {
        return classes.Make<T>(className, name);
    }

    /// A game-object library named by its resource path, holding the named objects.
    GameObj_Z& MakeLibrary(const char* path, std::vector<NameKey_Z> objects)
    {
        // The named objects have to exist before this call, because LinkHandles looks them up by
        // key, and a key without an object leaves a null link.
        GameObj_Z& library = Make<GameObj_Z>("GameObj_Z", path);
        std::vector<uint8_t> bytes;
        ByteWriter w(bytes);
        WriteGameObjPayload(w, {{"ENTRY", 1, std::move(objects)}});
        ByteReader reader(bytes.data(), bytes.size());
        EXPECT_TRUE(library.Load(reader));
        library.LinkHandles();
        return library;
    }

    // Members are destroyed in reverse order, so materialSlot lets go of the manager before
    // materials is destroyed, and classes outlives both.
    ScopedPaths paths;
    TestConsole console;
    ScenePools pools;
    TestClassManager classes;
    MaterialManager_Z materials;
    ScopedSlot<MaterialManager_Z> materialSlot{gData.materialManager, &materials};
    std::unique_ptr<SystemDatas_Z> data;
    std::unique_ptr<ScopedSlot<SystemDatas_Z>> systemSlot;
};

} // namespace

TEST_F(SystemDatasTest, DefaultResourcesExistAfterConstruction)
{
    const auto* white = classes.Get<Bitmap_Z>(data->WhiteTexture);
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->GetNameKey(), NameKeyOf("WhiteTexture"));
    EXPECT_EQ(white->width, 64);
    EXPECT_EQ(white->height, 64);
    EXPECT_EQ(white->format, 7);
    EXPECT_EQ(white->deviceFormat, 7);
    EXPECT_EQ(white->deviceTexture, Bitmap_Z::kNoDeviceTexture);
    EXPECT_EQ(white->flags & Bitmap_Z::kFlagBuilt, Bitmap_Z::kFlagBuilt);
    // 64 by 64 pixels at two bytes each make 8192 bytes.
    ASSERT_EQ(white->GetDataBytes(), 8192u);
    for (uint32_t i = 0; i < 8192; ++i)
        ASSERT_EQ(white->GetData()[i], 0xFF) << i;
    const auto* black = classes.Get<Bitmap_Z>(data->BlackTexture);
    ASSERT_NE(black, nullptr);
    EXPECT_EQ(black->GetData()[100], 0);
    ASSERT_NE(classes.Get<Bitmap_Z>(data->BloomTexture), nullptr);
    EXPECT_EQ(classes.Get<Bitmap_Z>(data->BloomTexture)->GetDataBytes(), 2048u);

    const auto* material = classes.Get<Material_Z>(data->DefaultMaterial);
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->layers[0], data->WhiteTexture);
    EXPECT_EQ(material->layerMask & 1, 1);
    const auto* anim = classes.Get<MaterialAnim_Z>(data->DefaultMaterialAnim);
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->target, data->DefaultMaterial);
    // The animation has been entered in the material manager as number 0, which is why the fixture
    // sets up that manager before it builds the data.
    EXPECT_EQ(materials.GetAnimation(0), data->DefaultMaterialAnim);

    const auto* bloom = classes.Get<Material_Z>(data->BloomMaterial);
    EXPECT_EQ(bloom->flags & Material_Z::kTypeMask, 12u);
    const auto* stencil = classes.Get<Material_Z>(data->StencilMaterial);
    EXPECT_EQ(stencil->flags & Material_Z::kTypeMask, 16u);
    // Comparing with the whole of 0x1020 demands both bits, 0x1000 and 0x20; a test for a non-zero
    // result would pass with one.
    EXPECT_EQ(stencil->flags & 0x1020, 0x1020u);
    const auto* sonar = classes.Get<Material_Z>(data->SonarMaterial);
    EXPECT_EQ(sonar->flags & Material_Z::kTypeMask, 15u);
    EXPECT_FLOAT_EQ(sonar->factor1, 96.0f);
    EXPECT_EQ(classes.Get<Material_Z>(data->OverdrawMaterial)->flags & 0x1020, 0x1020u);
    EXPECT_NE(classes.Get<Material_Z>(data->FlashMaterial), nullptr);
    EXPECT_EQ(classes.Get<Material_Z>(data->BlackMaterial)->layers[0], data->BlackTexture);

    const auto* sun = classes.Get<LightData_Z>(data->DefaultSunLight);
    const auto* sky = classes.Get<LightData_Z>(data->DefaultSkyLight);
    ASSERT_NE(sun, nullptr);
    ASSERT_NE(sky, nullptr);
    EXPECT_NEAR(sun->direction.Length(), 1.0f, 1e-5f);
    EXPECT_GT(sun->direction.y, 0.0f) << "the sun is up at 12:30";
    EXPECT_NEAR(sky->direction.Length(), 1.0f, 1e-5f);
    // For a vector of length 1, y above 0.9 means less than 26 degrees from straight up.
    EXPECT_GT(sky->direction.y, 0.9f);
    EXPECT_FLOAT_EQ(sky->colour[2], 1.0f);
}

TEST(DefaultDaylight, TheSunAtNoonHasTheModelsColourAndIntensity)
{
    // Times are seconds of the day: 12 times 3600 is 43200, and 86400 is a whole day, which has to
    // give midnight's value again.
    const DefaultDaylight noon = EvaluateDefaultDaylight(43200.0f, 0.0f);
    EXPECT_NEAR(noon.sunIntensity, 1.1217f, 1e-3f);
    // The colour already contains the intensity, so dividing brings back the tint: a red of about
    // 1.4616 over 1.1217 gives 1.3030.
    EXPECT_NEAR(noon.sunColour.x / noon.sunIntensity, 1.3030f, 1e-3f);
    EXPECT_NEAR(noon.sunColour.y / noon.sunIntensity, 1.1819f, 1e-3f);
    EXPECT_NEAR(noon.sunColour.z / noon.sunIntensity, 0.9515f, 1e-3f);
    const DefaultDaylight midnight = EvaluateDefaultDaylight(0.0f, 0.0f);
    EXPECT_FLOAT_EQ(midnight.sunIntensity, 0.5f);
    EXPECT_NEAR(EvaluateDefaultDaylight(86400.0f, 0.0f).sunIntensity, midnight.sunIntensity, 1e-6f);
}

TEST_F(SystemDatasTest, LibraryCommandsAddOnceAndRefuseWrongLines)
{
    // The commands turn a short name into a resource path: GAMEOBJ\PROPS becomes
    // DB:>GAMEOBJ>PROPS.TGAMEOBJ, and CUTS becomes DB:>CUTS_RTC.TRTC. The objects carry those full
    // names so that the commands find them.
    MakeLibrary("DB:>GAMEOBJ>PROPS.TGAMEOBJ", {});
    Make<GameObj_Z>("GameObj_Z", "DB:>CUTS_RTC.TRTC");

    EXPECT_TRUE(console.Run("LoadObjectLib GAMEOBJ\\PROPS"));
    // A repeated LoadObjectLib succeeds without adding a second entry, whereas a repeated
    // LoadSysRtc below is refused.
    EXPECT_TRUE(console.Run("LoadObjectLib GAMEOBJ\\PROPS"));
    EXPECT_EQ(data->objectLibraries.GetCount(), 1u);
    EXPECT_FALSE(console.Run("LoadObjectLib GAMEOBJ\\NOTLOADED"));

    EXPECT_TRUE(console.Run("LoadSysRtc CUTS"));
    EXPECT_FALSE(console.Run("LoadSysRtc CUTS"));
    EXPECT_EQ(data->rtcLibraries.GetCount(), 1u);

    // A line with no name or with two does nothing and is refused.
    for (const char* line : {"LoadMaterialLib", "LoadObjectLib GAMEOBJ\\PROPS extra", "RemoveObjectLib", "LoadSysRtc"}) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(console.Run(line));
    }
    EXPECT_EQ(data->objectLibraries.GetCount(), 1u);
    // This command succeeds without a name, unlike the ones in the loop.
    EXPECT_TRUE(console.Run("LoadRefWorld"));

    EXPECT_TRUE(console.Run("RemoveObjectLib GAMEOBJ\\PROPS"));
    EXPECT_FALSE(console.Run("RemoveObjectLib GAMEOBJ\\PROPS"));
    EXPECT_EQ(data->objectLibraries.GetCount(), 0u);
    EXPECT_TRUE(console.Run("RemoveSysRtc CUTS"));
    EXPECT_EQ(data->rtcLibraries.GetCount(), 0u);
}

TEST_F(SystemDatasTest, MaterialLibrariesAnswerFindMaterialAndKeepTheShadow)
{
    Material_Z& shadow = Make<Material_Z>("Material_Z", "SHADOW");
    MaterialObj_Z& library = Make<MaterialObj_Z>("MaterialObj_Z", "DB:>MATS.TOTEMBITMAP");
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    // The second word, 3, is the number FindMaterialInGroups matches below, where 4 finds nothing;
    // the last word names the one material by its key.
    for (uint32_t word : {1u, 3u, 1u, NameKeyOf("SHADOW")})
        w.WriteU32(word);
    ByteReader reader(bytes.data(), bytes.size());
    ASSERT_TRUE(library.Load(reader));
    library.LinkHandles();

    EXPECT_TRUE(console.Run("LoadMaterialLib MATS"));
    EXPECT_TRUE(console.Run("LoadMaterialLib MATS"));
    EXPECT_EQ(data->materialLibraries.GetCount(), 1u);
    EXPECT_EQ(data->FindMaterial(NameKeyOf("SHADOW")), shadow.GetHandle());
    EXPECT_EQ(data->FindMaterialInGroups(3, NameKeyOf("SHADOW")), shadow.GetHandle());
    EXPECT_TRUE(data->FindMaterialInGroups(4, NameKeyOf("SHADOW")).IsNull());
    // The test does not set this handle itself: adding a library that holds a material named
    // SHADOW fills it.
    EXPECT_EQ(data->shadowHandle, shadow.GetHandle());
    EXPECT_EQ(data->FindMaterialLib(NameKeyOf("DB:>MATS.TOTEMBITMAP")), library.GetHandle());
    // Not in a library: the material animations answer.
    EXPECT_EQ(data->FindMaterial(NameKeyOf("DefaultMaterialAnim")), data->DefaultMaterialAnim);
}

TEST_F(SystemDatasTest, AWorldReferenceIsSearchedBeforeTheLibraries)
{
    Node_Z& refRoot = Make<Node_Z>("Node_Z", "REF_ROOT");
    Node_Z& refNode = Make<Node_Z>("Node_Z", "REF_NODE");
    Node_Z::AttachTo(refNode.GetHandle(), refRoot, false);
    NodeObject_Z& barrel = Make<NodeObject_Z>("NodeObject_Z", "BARREL");
    barrel.type = 0;
    refNode.SetObject(&barrel);
    WorldRef_Z& reference = Make<WorldRef_Z>("WorldRef_Z", "REF");
    reference.resources.root = refRoot.GetHandle();

    MakeLibrary("DB:>OBJECTS.TGAMEOBJ", {NameKeyOf("BARREL")});
    GameObj_Z& worldLibrary = MakeLibrary("DB:>WORLDLIB.TGAMEOBJ", {NameKeyOf("BARREL")});
    ASSERT_TRUE(data->LoadObjectLib("DB:>OBJECTS.TGAMEOBJ"));
    data->AddWorldLibrary(worldLibrary.GetHandle());

    EXPECT_EQ(data->FindLibObject(NameKeyOf("BARREL"), 0), barrel.GetHandle());
    EXPECT_EQ(data->FindLibObjectAny(NameKeyOf("BARREL"), 0), barrel.GetHandle());
    data->AddWorldRef(reference.GetHandle());
    data->AddWorldRef(reference.GetHandle());
    EXPECT_EQ(data->worldRefs.GetCount(), 1u);
    // Before the reference was added the answer was the object's own handle. Now it is the node
    // that carries the object, so callers must be ready for a handle of either class.
    EXPECT_EQ(data->FindLibObject(NameKeyOf("BARREL"), 0), refNode.GetHandle());
    EXPECT_TRUE(data->FindLibObject(NameKeyOf("NOTHING"), 0).IsNull());
    // For an unknown name both functions return -1, which cannot be mistaken for a real radius or
    // distance.
    EXPECT_FLOAT_EQ(data->GetLibObjectRadius(NameKeyOf("NOTHING")), -1.0f);
    EXPECT_FLOAT_EQ(data->GetLibObjectViewDistance(NameKeyOf("NOTHING"), 0.3972f), -1.0f);

    data->RemoveWorldLibrary(worldLibrary.GetHandle());
    EXPECT_EQ(data->worldLibraries.GetCount(), 0u);
    refNode.SetObject(nullptr);
}

TEST_F(SystemDatasTest, MarkStageAlwaysMarksTheDefaultsAndEnds)
{
    const Handle_Z library = MakeLibrary("DB:>OBJECTS.TGAMEOBJ", {}).GetHandle();
    ASSERT_TRUE(data->LoadObjectLib("DB:>OBJECTS.TGAMEOBJ"));
    const Handle_Z second = MakeLibrary("DB:>MORE.TGAMEOBJ", {}).GetHandle();
    ASSERT_TRUE(data->LoadObjectLib("DB:>MORE.TGAMEOBJ"));

    // All at once: everything marked, and 0 comes back while more than one step exists.
    classes->ClearMarks();
    EXPECT_EQ(data->MarkStage(-1), 0);
    for (const Handle_Z handle : {library, second, data->WhiteTexture, data->DefaultSunLight})
        EXPECT_NE(classes->FindEntry(handle)->mark, HandleManager_Z::kMarkNone);

    // Staged without world references: the last step marks the defaults and ends the pass.
    classes->ClearMarks();
    int32_t step = 0;
    int steps = 0;
    // Each result is the next call's argument until -1 ends the pass. With two libraries the first
    // call returns another step and the second returns -1. The limit of 10 keeps a pass that fails
    // to end from hanging the test.
    while (step != -1 && steps < 10) {
        step = data->MarkStage(step);
        ++steps;
    }
    EXPECT_EQ(steps, 2);
    EXPECT_NE(classes->FindEntry(data->WhiteTexture)->mark, HandleManager_Z::kMarkNone);
    EXPECT_NE(classes->FindEntry(second)->mark, HandleManager_Z::kMarkNone);

    // With no library at all the pass ends at its first step, defaults marked.
    data->objectLibraries.Clear();
    classes->ClearMarks();
    EXPECT_EQ(data->MarkStage(0), -1);
    EXPECT_NE(classes->FindEntry(data->DefaultMaterial)->mark, HandleManager_Z::kMarkNone);
    // A step left over from a longer list still ends the pass.
    EXPECT_EQ(data->MarkStage(5), -1);
}

TEST_F(SystemDatasTest, ALibraryObjectsViewDistanceIsItsFadeDistanceOverTheFieldOfViewRatio)
{
    NodeObject_Z& post = Make<NodeObject_Z>("NodeObject_Z", "POST");
    MakeLibrary("DB:>POSTS.TGAMEOBJ", {NameKeyOf("POST")});
    ASSERT_TRUE(data->LoadObjectLib("DB:>POSTS.TGAMEOBJ"));
    EXPECT_FLOAT_EQ(data->GetLibObjectViewDistance(NameKeyOf("POST"), 0.5f), -1.0f) << "it never fades";
    // The library refers to the object and holds no copy of its distance, so the new value counts
    // at once: 100 over 0.5 gives 200.
    post.fadeDistance = 100.0f;
    EXPECT_FLOAT_EQ(data->GetLibObjectViewDistance(NameKeyOf("POST"), 0.5f), 200.0f);

    constexpr float kDegree = 3.14159265f / 180.0f;
    // Both calls come to tan 20° over tan 42.5°, 0.3640 / 0.9163 = 0.3972. The first takes its 85
    // degrees from the third argument and leaves the 60 unused; in the second the third is 0, so
    // the first argument supplies the 85.
    EXPECT_NEAR(ComputeFovRatio(60.0f * kDegree, 40.0f * kDegree, 85.0f * kDegree), 0.3972f, 1e-4f);
    EXPECT_NEAR(ComputeFovRatio(85.0f * kDegree, 40.0f * kDegree, 0.0f), 0.3972f, 1e-4f) << "the default angle";
}
