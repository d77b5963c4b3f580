// The sample data root's level script over the sample world's big file: the world loads into the
// class manager, registers in the world manager, and the libraries it carried are listed.

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Console_Z.h"
#include "engine/io/DataPathCommands.h"
#include "engine/kernel/DbPath.h"
#include "engine/io/StreamManager_Z.h"
#include "engine/play/WorldCommands.h"
#include "engine/scene/BigFileCommands.h"
#include "engine/scene/Binary_Z.h"
#include "engine/scene/Bitmap_Z.h"
#include "engine/scene/CollisionVol_Z.h"
#include "engine/scene/MoveHit.h"
#include "engine/scene/ConsoleInterp_Z.h"
#include "engine/scene/ManipulatorManager_Z.h"
#include "engine/scene/MaterialAnim_Z.h"
#include "engine/scene/MaterialManager_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/Object_Z.h"
#include "engine/scene/StreamFile_Z.h"
#include "engine/text/Txt_Z.h"
#include "engine/world/CameraZone_Z.h"
#include "engine/world/GameObj_Z.h"
#include "engine/world/LibraryCommands.h"
#include "engine/world/LightData_Z.h"
#include "engine/world/MaterialObj_Z.h"
#include "engine/world/SceneMarkers.h"
#include "engine/world/SystemDatas_Z.h"
#include "engine/world/WorldManager_Z.h"
#include "engine/world/WorldRef_Z.h"
#include "engine/world/World_Z.h"
#include "tests/engine/scene/SceneFixture.h"
#include "engine/world/AnimFrame_Z.h"
#include "tests/engine/world/SampleDataFixture.h"
#include "tests/support/FakeFileSystem.h"
#include "tests/support/ScopedPaths.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TestClassManager.h"
#include "tests/support/TestConsole.h"
#include "tests/support/TestData.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The managers a level needs, the frame parts of a big-file load (stream reports, then the
// manipulator groups) and the sample data root's files in a simulated file system under /DATA.
class SampleLevelTest : public SampleDataTest {
protected:
    ScenePools pools;
    TestClassManager classes;
    MaterialManager_Z materials;
    ScopedSlot<MaterialManager_Z> materialSlot{gData.materialManager, &materials};
    WorldManager_Z worlds;
    ScopedSlot<WorldManager_Z> worldSlot{gData.worldManager, &worlds};
    std::unique_ptr<SystemDatas_Z> data;
    std::unique_ptr<ScopedSlot<SystemDatas_Z>> dataSlot;

    void SetUp() override
    {
        AddSampleFiles({"SampleLevel.tsc", "WORLD/SAMPLE.DPC"});
        RegisterSampleWorldClasses(*classes);
        RegisterWorldAndLibraryMarkers(*classes);
        data = std::make_unique<SystemDatas_Z>();
        dataSlot = std::make_unique<ScopedSlot<SystemDatas_Z>>(gData.systemDatas, data.get());
        console->RegisterCommand("SouRCe", &*console, &CmdSource);
        RegisterDataPathCommands(*console);
        RegisterBigFileCommands(*console);
        RegisterLibraryCommands(*console);
        RegisterWorldCommands(*console);
    }

    void TearDown() override
    {
        ReleaseConsoleInterp();
        CloseBF(*classes, *console);
        dataSlot.reset();
        data.reset();
        classes->SetMarker(HandleCheckStage::World, {});
        classes->SetMarker(HandleCheckStage::SystemData, {});
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            streams.ThreadPass();
            streams.Update();
            manipulators.Update(1.0f / 60.0f);
        }
    }

    template <class T>
    T* Find(const char* name)
    {
        return classes.Get<T>(classes->FindNamedObject(NameKeyOf(name)));
    }
};

} // namespace

TEST_F(SampleLevelTest, TheLevelScriptLoadsTheWorldAndListsItsLibraries)
{
    ASSERT_TRUE(console.Run("SouRCe DB:\\SampleLevel.tsc"));
    Frames(40);

    World_Z* world = Find<World_Z>("SampleWorld");
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(worlds.FindWorld(NameKeyOf("SampleWorld")), 0);
    EXPECT_EQ(world->GetWorldIndex(), 0);
    Node_Z* root = world->GetRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root, Find<Node_Z>("SAMPLE_ROOT"));
    EXPECT_EQ(Find<Node_Z>("PROP_NODE")->worldIndex, 0);

    // The tracked mover carries the slot index and sits in the collision grid only; the trigger
    // volume and the weather event volume are tracked too.
    Node_Z* mover = Find<Node_Z>("MOVER_NODE");
    ASSERT_EQ(world->trackedNodes.GetCount(), 3u);
    EXPECT_EQ(world->trackedNodes[0], mover->GetHandle());
    EXPECT_EQ(mover->worldIndex, 0);
    EXPECT_NE(mover->collisionSeadEntry, -1);
    EXPECT_EQ(mover->displaySeadEntry, -1);

    // The trigger volume stands over the mover's start point, in the collision grid only.
    Node_Z* trigger = Find<Node_Z>("TRIGGER_NODE");
    ASSERT_NE(trigger, nullptr);
    const auto* volume = dynamic_cast<const CollisionVol_Z*>(trigger->object);
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->GetData().boxes.size(), 1u);
    EXPECT_NE(trigger->collisionSeadEntry, -1);
    EXPECT_EQ(trigger->displaySeadEntry, -1);
    MoveHit touch;
    EXPECT_TRUE(volume->TestVolume(*trigger, Sphere{mover->GetWorldMatrix().Translation(), 0.5f}, touch,
                                   CollisionVol_Z::kVolumeCategory));
    // So does the weather event volume around it, whose path child carries the storm's volume.
    Node_Z* event = Find<Node_Z>("WXEVENT_NODE");
    ASSERT_NE(event, nullptr);
    const auto* eventVolume = dynamic_cast<const CollisionVol_Z*>(event->object);
    ASSERT_NE(eventVolume, nullptr);
    EXPECT_NE(event->collisionSeadEntry, -1);
    EXPECT_TRUE(eventVolume->TestVolume(*event, Sphere{mover->GetWorldMatrix().Translation(), 0.5f}, touch,
                                        CollisionVol_Z::kVolumeCategory));
    ASSERT_NE(event->firstChild, nullptr);
    const Node_Z* storm = event->firstChild->firstChild;
    ASSERT_NE(storm, nullptr);
    ASSERT_NE(storm->object, nullptr);
    EXPECT_EQ(storm->object->type, static_cast<uint16_t>(ObjectType::CollisionVol));

    // The world's lists, its text and the camera zone on its zone node.
    ASSERT_EQ(world->objects.GetCount(), 2u);
    EXPECT_EQ(world->objects[0].Get(), Find<Txt_Z>("SAMPLE_TEXT"));
    EXPECT_EQ(Find<Binary_Z>("SAMPLE_BLOCK")->GetSize(), 4u);
    EXPECT_EQ(std::string(world->resources.text.begin(), world->resources.text.end()), "Sample world\r\nbuilt from text");
    CameraZoneHit hit;
    ASSERT_TRUE(world->FindZoneHit({50.0f, 0.0f, 50.0f}, hit, -1));
    EXPECT_EQ(hit.zone.Get(), Find<CameraZone_Z>("SAMPLE_ZONE"));
    EXPECT_FLOAT_EQ(hit.records[0].distance, 12.0f);

    // The libraries: the world's own, then those the script listed by path.
    ASSERT_EQ(data->worldLibraries.GetCount(), 1u);
    EXPECT_EQ(data->worldLibraries[0].Get(), Find<GameObj_Z>("SAMPLE_WORLD_LIB"));
    ASSERT_EQ(data->objectLibraries.GetCount(), 1u);
    ASSERT_EQ(data->materialLibraries.GetCount(), 1u);
    EXPECT_EQ(data->FindLibObject(NameKeyOf("LIB_BARREL"), 0).Get(), Find<Object_Z>("LIB_BARREL"));
    EXPECT_EQ(data->FindLibObject(NameKeyOf("SAMPLE_PROP"), 0).Get(), Find<Object_Z>("SAMPLE_PROP"));
    const auto* shadow = classes.Get<Material_Z>(data->FindMaterial(NameKeyOf("SHADOW")));
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->flags & Material_Z::kFlagTransparent, Material_Z::kFlagTransparent);
    EXPECT_EQ(data->shadowHandle, shadow->GetHandle());
    EXPECT_EQ(classes->LoadedObjects().GetCount(), 0u) << "CloseBF ran after the load";
}

TEST_F(SampleLevelTest, EachLibraryAndWorldCommandGivesItsAnswer)
{
    ASSERT_TRUE(console.Run("SouRCe DB:\\SampleLevel.tsc"));
    Frames(40);
    const Handle_Z first = classes->FindNamedObject(NameKeyOf("SampleWorld"));
    ASSERT_NE(first.Get(), nullptr);

    EXPECT_TRUE(console.Run("LoadObjectLib SAMPLE_PROPS"));
    EXPECT_EQ(data->objectLibraries.GetCount(), 1u);
    EXPECT_TRUE(console.Run("LoadMaterialLib SAMPLE_MATERIALS"));
    EXPECT_FALSE(console.Run("LoadObjectLib NOT_LOADED"));
    EXPECT_FALSE(console.Run("LoadMaterialLib"));
    EXPECT_TRUE(console.Run("CloseBF"));

    // "RemoveWorld" frees the slot and the handle check deletes the world, its nodes and the
    // world's own library, which leaves the system data; listed libraries stay.
    EXPECT_FALSE(console.Run("RemoveWorld"));
    EXPECT_TRUE(console.Run("RemoveWorld NoSuchWorld"));
    EXPECT_TRUE(console.Run("RemoveWorld SampleWorld"));
    EXPECT_EQ(first.Get(), nullptr);
    EXPECT_EQ(Find<Node_Z>("SAMPLE_ROOT"), nullptr);
    EXPECT_EQ(worlds.GetLiveCount(), 0);
    EXPECT_EQ(data->worldLibraries.GetCount(), 0u);
    EXPECT_NE(Find<GameObj_Z>("DB:>SAMPLE_PROPS.TGAMEOBJ"), nullptr);
    EXPECT_NE(Find<Material_Z>("SHADOW"), nullptr);

    // The world loaded again takes the freed slot, and its nodes carry it.
    ASSERT_TRUE(console.Run("OpenBF WORLD\\SAMPLE"));
    Frames(40);
    World_Z* again = Find<World_Z>("SampleWorld");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->GetHandle(), first);
    EXPECT_EQ(again->GetWorldIndex(), 0);
    EXPECT_EQ(worlds.GetSlotCount(), 1);
    EXPECT_EQ(Find<Node_Z>("MOVER_NODE")->worldIndex, 0);
    EXPECT_EQ(data->worldLibraries.GetCount(), 1u);
}

TEST_F(SampleLevelTest, TheSampleWorldsDoorSwingsWithTheWorld)
{
    ASSERT_TRUE(console.Run("SouRCe DB:\\SampleLevel.tsc"));
    Frames(40);
    World_Z* world = Find<World_Z>("SampleWorld");
    ASSERT_NE(world, nullptr);
    const auto* door = Find<AnimFrame_Z>("DOOR_ANIM");
    ASSERT_NE(door, nullptr);
    EXPECT_TRUE(World_FindNodeAnim(*world, door->GetHandle()));
    Node_Z* prop = Find<Node_Z>("PROP_NODE");
    for (int frame = 0; frame < 60; ++frame)
        world->Update(1.0f / 60.0f);
    EXPECT_NEAR(door->data.time, 1.0f, 1e-3f);
    EXPECT_GT(prop->localRotation.y, 0.3f) << "half-way open after a second";
    EXPECT_FLOAT_EQ(prop->localPosition.x, 150.0f) << "the door turns in place";
}
