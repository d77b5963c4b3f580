#include "engine/agents/CameraAgent_Z.h"

#include "engine/agents/AgentGameLists.h"
#include "engine/agents/CameraEngineLink.h"
#include "engine/agents/ParticlesAgent_Z.h"
#include "engine/geometry/SuperSpray_Z.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/world/GameObj_Z.h"
#include "engine/world/SystemDatas_Z.h"
#include "tests/engine/agents/AnimAgentFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

/// A camera engine that keeps what its agent hands it.
class RecordingCameraEngine : public Manipulator_Z, public CameraEngineLink {
public:
    void Update(float) override {}
    // Answers what was last set, so the camera can read its viewport back from the engine; -1
    // until then.
    int32_t GetViewportIndex() const override { return viewport; }
    void SetViewportIndex(int32_t index) override { viewport = index; }
    void SetFollowedObject(Handle_Z object) override { followed = object; }
    void BindWorld(Handle_Z world) override { bound = world; }
    void TakeVector(const Vec3f&, float) override {}

    int32_t viewport = -1;
    Handle_Z followed;
    Handle_Z bound;
};

/// A game that spawns particle agents on fresh nodes and records the library keys asked for.
class SpawningGame : public BaseObject_Z, public AgentGameLists {
public:
    // The list calls are required by the interface but play no part in these tests, so they do
    // nothing.
    void AddAgentObject(Handle_Z) override {}
    void RemoveAgentObject(Handle_Z) override {}
    void AddDrawObject(Handle_Z) override {}
    void RemoveDrawObject(Handle_Z) override {}
    void RemoveGameObject(Handle_Z) override {}
    Handle_Z SpawnLibraryAgent(NameKey_Z libraryKey, NameKey_Z) override
    {
        // Recorded in the order of the calls, which is what the first test compares. The second
        // key is ignored.
        spawnedKeys.push_back(libraryKey);
        Handle_Z agent;
        ABC_ScriptManager::Instance()->NewAgentByClassName("ParticlesAgent_Z", nullptr, agent);
        const Handle_Z node = gData.classManager->NewObjectAutoName("Node_Z");
        // The agent gets its node before it is returned, because the camera hides effects through
        // their nodes and EffectNode follows the same handle.
        dynamic_cast<Agent_Z*>(agent.Get())->SetNode(node);
        return agent;
    }
    // Only notes the handle. The agent is not deleted, so a released effect still exists
    // afterwards.
    void ReleaseSpawnedAgent(Handle_Z agent) override { released.push_back(agent); }

    std::vector<NameKey_Z> spawnedKeys;
    std::vector<Handle_Z> released;
};

class CameraAgentTest : public AnimAgentFixture {
protected:
    void SetUp() override
    {
        AnimAgentFixture::SetUp();
        classes->RegisterClass("Manipulator_Z", "PlayParticles_Z", nullptr);
        classes->RegisterClass("PlayParticles_Z", "SuperSpray_Z", &Construct<SuperSpray_Z>);
        // The recorder takes the name of the engine class, so the camera creates it by itself and
        // the tests fetch it through the target handle.
        classes->RegisterClass("Manipulator_Z", "CameraEngineZone_Z", &Construct<RecordingCameraEngine>);
        classes->RegisterClass("BaseObject_Z", "SpawningGame", &Construct<SpawningGame>);
        classes->RegisterClass("ResourceObject_Z", "GameObj_Z", &Construct<GameObj_Z>);
    }
    void TearDown() override
    {
        // Runs ahead of the base teardown, so no library handle is left behind in the system data.
        systemDatas.objectLibraries.Clear();
        AnimAgentFixture::TearDown();
    }

    /// A library of particle-system nodes under those names.
    void EffectLibrary(std::initializer_list<const char*> names)
    {
        std::vector<uint8_t> bytes;
        ByteWriter writer(bytes);
        writer.WriteU32(1);
        // The length of the name, followed by its three letters one byte at a time. The count of
        // node keys further down must likewise match the number of keys written.
        writer.WriteU32(3);
        for (const char c : {'F', 'X', 'S'})
            writer.WriteU8(static_cast<uint8_t>(c));
        writer.WriteU32(0);
        writer.WriteU32(static_cast<uint32_t>(names.size()));
        for (const char* name : names) {
            // The library data holds only the name keys, so the nodes themselves have to exist by
            // the time LinkHandles turns keys into handles.
            auto& node = *Get<Node_Z>(classes->NewNamedObject(NameKeyOf("Node_Z"), NameKeyOf(name)));
            auto& object = *Get<Object_Z>(classes->NewObjectAutoName("Object_Z"));
            object.type = CameraAgent_Z::kEffectKind;
            node.SetObject(&object);
            writer.WriteU32(NameKeyOf(name));
        }
        auto& library = *Get<GameObj_Z>(classes->NewObjectAutoName("GameObj_Z"));
        ByteReader reader(bytes.data(), bytes.size());
        // ASSERT_TRUE returns from the enclosing function, which therefore has to be void.
        ASSERT_TRUE(library.Load(reader));
        library.LinkHandles();
        systemDatas.objectLibraries.Add(library.GetHandle());
    }

    /// A plain engine camera (it makes its engine) in the game, on viewport index.
    CameraAgent_Z& Camera(SpawningGame& game, int32_t viewport)
    {
        auto& camera = NewAgent<CameraAgent_Z>("CameraAgent_Z");
        camera.SetViewport(viewport);
        // The effects are spawned during this call. A library added later, or a viewport set
        // later, would come too late for it.
        camera.AddToWorld(game.GetHandle());
        return camera;
    }
    SpawningGame& Game() { return *Get<SpawningGame>(classes->NewObjectAutoName("SpawningGame")); }
    Node_Z& EffectNode(Handle_Z effect) { return *Get<Node_Z>(Get<Agent_Z>(effect)->GetNode()); }

    SystemDatas_Z systemDatas;
    ScopedSlot<SystemDatas_Z> systemDatasSlot{gData.systemDatas, &systemDatas};
};

TEST_F(CameraAgentTest, TheViewEffectsAreMadeInOrderAsleepAndHiddenAMissingOneSkipped)
{
    // Listed as 3, 0, 1 but spawned as 0, 1, 3: the order comes from the numbers in the names and
    // not from the library. FX_VP_2 is absent and leaves no empty place in the list.
    EffectLibrary({"FX_VP_3", "FX_VP_0", "FX_VP_1"});
    SpawningGame& game = Game();
    CameraAgent_Z& camera = Camera(game, 0);
    const std::vector<NameKey_Z> order = {NameKeyOf("FX_VP_0"), NameKeyOf("FX_VP_1"), NameKeyOf("FX_VP_3")};
    EXPECT_EQ(game.spawnedKeys, order);
    ASSERT_EQ(camera.GetViewEffects().GetCount(), 3u);
    for (const Handle_Z& effect : camera.GetViewEffects()) {
        // Both bits of the mask are set on a new effect. After waking only 0x20000 remains, and
        // after sleeping only 0x40000.
        EXPECT_EQ(Get<Agent_Z>(effect)->GetFlags() & 0x60000u, 0x60000u);
        EXPECT_NE(EffectNode(effect).flags & Node_Z::kHidden, 0u);
    }
    EXPECT_EQ(Get<RecordingCameraEngine>(camera.GetTargetHandleRef())->bound, game.GetHandle());

    // Copied first, because RemoveFromWorld empties the camera's own list while handing the
    // effects back.
    const std::vector<Handle_Z> effects(camera.GetViewEffects().begin(), camera.GetViewEffects().end());
    camera.RemoveFromWorld();
    EXPECT_EQ(game.released, effects);
    EXPECT_EQ(camera.GetViewEffects().GetCount(), 0u);
}

TEST_F(CameraAgentTest, AWokenCameraShowsItsEffectsInItsOwnViewportOnly)
{
    EffectLibrary({"FX_VP_0"});
    SpawningGame& game = Game();
    CameraAgent_Z& camera = Camera(game, 1);
    auto& engine = *Get<RecordingCameraEngine>(camera.GetTargetHandleRef());
    EXPECT_EQ(engine.viewport, 1);
    camera.WakeUp();
    EXPECT_TRUE(engine.IsActive());
    // A reference, so the checks after Sleep see the node's current flags.
    const Node_Z& node = EffectNode(camera.GetViewEffects()[0]);
    // Each viewport has one hiding bit, 0x1000 shifted left by its index. For viewport 1 that is
    // 0x2000, the only one of the five that must stay clear.
    for (const uint32_t bit : {0x1000u, 0x4000u, 0x8000u, 0x10000u})
        EXPECT_NE(node.flags & bit, 0u) << bit;
    EXPECT_EQ(node.flags & 0x2000u, 0u);
    EXPECT_EQ(node.flags & Node_Z::kHidden, 0u);
    EXPECT_EQ(Get<Agent_Z>(camera.GetViewEffects()[0])->GetFlags() & 0x60000u, 0x20000u);

    camera.Sleep();
    EXPECT_FALSE(engine.IsActive());
    EXPECT_NE(node.flags & Node_Z::kHidden, 0u);
    EXPECT_EQ(Get<Agent_Z>(camera.GetViewEffects()[0])->GetFlags() & 0x60000u, 0x40000u);
}

TEST_F(CameraAgentTest, SleepAndWakeWithoutAnEngineStillHandleTheEffects)
{
    EffectLibrary({"FX_VP_2"});
    SpawningGame& game = Game();
    CameraAgent_Z& camera = Camera(game, 0);
    ASSERT_EQ(camera.GetViewEffects().GetCount(), 1u);
    // The engine goes: the camera keeps its viewport and its effects.
    const Handle_Z engine = camera.GetTargetHandleRef();
    camera.GetTargetHandleRef() = Handle_Z();
    classes->Delete(engine, false);
    camera.WakeUp();
    const Node_Z& node = EffectNode(camera.GetViewEffects()[0]);
    EXPECT_EQ(node.flags & Node_Z::kHidden, 0u);
    // The camera kept viewport 0, whose own bit is 0x1000. It stays clear although there is no
    // engine left to ask for the index.
    EXPECT_EQ(node.flags & 0x1000u, 0u);
    camera.Sleep();
    EXPECT_NE(node.flags & Node_Z::kHidden, 0u);
}

TEST_F(CameraAgentTest, Message46PutsTheCameraOfThatViewportToSleep)
{
    SpawningGame& game = Game();
    CameraAgent_Z& first = Camera(game, 0);
    CameraAgent_Z& second = Camera(game, 1);
    for (CameraAgent_Z* camera : {&first, &second}) {
        camera->WakeUp();
        EXPECT_TRUE(Get<Manipulator_Z>(camera->GetTargetHandleRef())->IsActive());
        // Both cameras get the same message. Its value, 1, names a viewport, and each camera
        // compares it with its own.
        camera->PostMsgNoSender(CameraAgent_Z::kMsgSleepViewport, 1.0f);
    }
    // Posting only stores the message; the cameras react during the update, and a step of zero
    // time is enough for that.
    scripts.Update(0.0f);
    EXPECT_TRUE(Get<Manipulator_Z>(first.GetTargetHandleRef())->IsActive()) << "viewport 0 stays awake";
    EXPECT_FALSE(Get<Manipulator_Z>(second.GetTargetHandleRef())->IsActive());
}

} // namespace
