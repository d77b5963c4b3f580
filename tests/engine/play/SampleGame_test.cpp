// The sample game's level script: the sample world and cars load, a one-player game is made on the
// world, its player is a clone of the library's car, and the game is shown in viewport 0 of the
// null render device.

#include "engine/agents/ABC_ScriptManager.h"
#include "engine/agents/CameraAgent_Z.h"
#include "engine/agents/LodAgent_Z.h"
#include "engine/geometry/Lod_Z.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Console_Z.h"
#include "engine/io/DataPathCommands.h"
#include "engine/kernel/DbPath.h"
#include "engine/kernel/ServiceSwitches.h"
#include "engine/io/StreamManager_Z.h"
#include "engine/play/GameCommands.h"
#include "engine/play/GameManager_Z.h"
#include "engine/play/Game_Z.h"
#include "engine/play/ObjectsGame_Z.h"
#include "engine/play/WorldCommands.h"
#include "engine/render/NullRenderer_Z.h"
#include "engine/scene/BigFileCommands.h"
#include "engine/scene/Binary_Z.h"
#include "engine/scene/Bitmap_Z.h"
#include "engine/scene/ConsoleInterp_Z.h"
#include "engine/scene/ManipulatorManager_Z.h"
#include "engine/scene/MaterialAnim_Z.h"
#include "engine/scene/MaterialManager_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/CollisionVol_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/physics/ObjectMove_Z.h"
#include "engine/scene/Object_Z.h"
#include "engine/scene/ParameterCommands.h"
#include "engine/scene/StreamFile_Z.h"
#include "engine/text/Txt_Z.h"
#include "engine/world/CameraZone_Z.h"
#include "engine/world/Camera_Z.h"
#include "engine/world/GameObj_Z.h"
#include "engine/world/LibraryCommands.h"
#include "engine/world/LightData_Z.h"
#include "engine/world/MaterialObj_Z.h"
#include "engine/world/SceneMarkers.h"
#include "engine/world/SystemDatas_Z.h"
#include "engine/world/WorldManager_Z.h"
#include "engine/world/WorldRef_Z.h"
#include "engine/world/World_Z.h"
#include "tests/engine/play/SceneLinks.h"
#include "tests/engine/scene/SceneFixture.h"
#include "tests/engine/world/SampleDataFixture.h"
#include "tests/support/FakeFileSystem.h"
#include "tests/support/ScopedPaths.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TestClassManager.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

// The managers a level needs, the frame parts of a big-file load (stream reports, then the
// manipulator groups) and the sample data root's files in a simulated file system under /DATA.
class SampleGameTest : public SampleDataTest {
protected:
    ScenePools pools;
    SceneLinks links;
    NullRenderer_Z renderer;
    ScopedSlot<Renderer_Z> rendererSlot{gData.renderer, &renderer};
    ABC_ScriptManager scripts;
    TestClassManager classes;
    MaterialManager_Z materials;
    ScopedSlot<MaterialManager_Z> materialSlot{gData.materialManager, &materials};
    WorldManager_Z worlds;
    ScopedSlot<WorldManager_Z> worldSlot{gData.worldManager, &worlds};
    std::unique_ptr<SystemDatas_Z> data;
    std::unique_ptr<ScopedSlot<SystemDatas_Z>> dataSlot;
    std::unique_ptr<GameManager_Z> games;
    std::unique_ptr<ScopedSlot<GameManager_Z>> gamesSlot;

    void SetUp() override
    {
        links.Attach(renderer);
        AddSampleFiles({"SampleGame.tsc", "WORLD/SAMPLE.DPC", "SampleCars.DPC", "SamplePiece.DPC"});
        RegisterSampleWorldClasses(*classes);
        Register("Object_Z", "Camera_Z", &Construct<Camera_Z>);
        Register("Object_Z", "Lod_Z", &Construct<Lod_Z>);
        Register("BaseObject_Z", "Game_Z", &Construct<Game_Z>);
        Register("Manipulator_Z", "ObjectMove_Z", &Construct<ObjectMove_Z>);
        Register("Manipulator_Z", "ObjectGame_Z", nullptr);
        Register("ObjectGame_Z", "ObjectsGame_Z", &Construct<ObjectsGame_Z>);
        scripts.RegisterClasses();
        renderer.Init(640, 480);
        RegisterWorldAndLibraryMarkers(*classes);
        data = std::make_unique<SystemDatas_Z>();
        dataSlot = std::make_unique<ScopedSlot<SystemDatas_Z>>(gData.systemDatas, data.get());
        console->RegisterCommand("SouRCe", &*console, &CmdSource);
        RegisterDataPathCommands(*console);
        RegisterBigFileCommands(*console);
        RegisterLibraryCommands(*console);
        RegisterWorldCommands(*console);
        RegisterGameManagerCommands(*console);
        RegisterGamePlayerCommands(*console);
        RegisterParameterCommands(*console);
        games = std::make_unique<GameManager_Z>();
        gamesSlot = std::make_unique<ScopedSlot<GameManager_Z>>(gData.gameManager, games.get());
    }

    void TearDown() override
    {
        gamesSlot.reset();
        games.reset();
        scripts.UnregisterClasses();
        ReleaseConsoleInterp();
        CloseBF(*classes, *console);
        dataSlot.reset();
        data.reset();
        classes->SetMarker(HandleCheckStage::World, {});
        classes->SetMarker(HandleCheckStage::SystemData, {});
        TrafficSwitch = 1;
        NetworkVerbose = 1;
    }

    void Register(const char* parent, const char* name, ClassManager_Z::Factory factory)
    {
        classes->RegisterClass(parent, name, factory);
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            streams.ThreadPass();
            streams.Update();
            games->Update(1.0f / 60.0f);
            manipulators.Update(1.0f / 60.0f);
            renderer.BeginRender();
            renderer.Draw(1.0f / 60.0f);
            renderer.EndRender(1.0f / 60.0f);
        }
    }

    template <class T>
    T* Find(const char* name)
    {
        return classes.Get<T>(classes->FindNamedObject(NameKeyOf(name)));
    }
};

} // namespace

TEST_F(SampleGameTest, TheLevelMakesAGameAddsItsPlayerAndShowsItInViewportZero)
{
    ASSERT_TRUE(console.Run("SouRCe DB:\\SampleGame.tsc"));
    Frames(40);

    World_Z* world = Find<World_Z>("SampleWorld");
    ASSERT_NE(world, nullptr);
    ASSERT_EQ(games->GetGameCount(), 1);
    Game_Z* game = games->GetGame(0);
    EXPECT_EQ(game->GetWorld(), world->GetHandle());
    EXPECT_TRUE(game->IsActive());
    EXPECT_EQ(world->viewCount, 1);
    EXPECT_EQ(world->firstView, 0);

    // The player: the library's car cloned under the world's root as PLAYER01, driven by a player
    // agent whose mover the camera follows.
    const Node_Z* car = classes.Get<Node_Z>(world->FindObjectByKey(NameKeyOf("PLAYER01")));
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->parent, world->GetRoot());
    ASSERT_NE(Find<Lod_Z>("CAR_BODY"), nullptr);
    EXPECT_EQ(car->object, Find<Lod_Z>("CAR_BODY"));
    const auto* player = classes.Get<LodAgent_Z>(game->GetPlayer(0));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetNode(), car->GetHandle());
    EXPECT_EQ(player->GetViewIndex(), 0);
    EXPECT_EQ(classes.Get<CameraAgent_Z>(game->GetCameraAgent(0))->GetTarget(), game->GetTarget(0));

    // Placed just above the world's "Plot1" node, inside the trigger volume (the running game's
    // piped "PrintTouchLists" shows the volume in the car's touch list).
    const Vec3f start = car->GetWorldMatrix().Translation();
    EXPECT_FLOAT_EQ(start.x, 250.0f);
    EXPECT_FLOAT_EQ(start.y, 0.05f);
    EXPECT_FLOAT_EQ(start.z, 50.0f);

    // Viewport 0 shows the world through the game's camera node, and the null device drew it.
    const Viewport_Z& viewport = renderer.GetViewport(0);
    EXPECT_EQ(viewport.world, world->GetHandle());
    EXPECT_EQ(viewport.camera, game->GetViewNode(0));
    EXPECT_EQ(classes.Get<Node_Z>(viewport.camera)->GetNameKey(), NameKeyOf("SampleWorld_CAMERA_VP_0"));
    EXPECT_EQ(renderer.ViewportCount(), 1);
    const std::vector<std::string> lines = renderer.GetLog().LastFrameLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "viewport 0 (0,0,640,480)"), lines.end())
        << renderer.GetLog().Text();
}

TEST_F(SampleGameTest, TheWorldReferenceHangsItsPieceIntoTheWorldAndSpawnsItsAgents)
{
    ASSERT_TRUE(console.Run("SouRCe DB:\\SampleGame.tsc"));
    Frames(60);

    World_Z* world = Find<World_Z>("SampleWorld");
    ASSERT_NE(world, nullptr);
    ASSERT_EQ(games->GetGameCount(), 1);
    Game_Z* game = games->GetGame(0);
    const auto* reference = Find<WorldRef_Z>("SAMPLE_REF");
    ASSERT_NE(reference, nullptr);
    const Node_Z* refNode = Find<Node_Z>("REF_NODE");
    const Node_Z* piece = Find<Node_Z>("PIECE_ROOT");
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(reference->GetRoot(), piece);
    EXPECT_EQ(piece->parent, refNode);

    // The rock and the sign turn: each got an engine agent that joined the game.
    for (const char* name : {"PIECE_ROCK", "PIECE_SIGN"}) {
        SCOPED_TRACE(name);
        const Node_Z* node = Find<Node_Z>(name);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->worldIndex, world->GetWorldIndex());
        const auto* agent = classes.Get<Agent_Z>(node->ownerHandle);
        ASSERT_NE(agent, nullptr);
        EXPECT_EQ(agent->GetWorld(), game->GetHandle());
        EXPECT_EQ(agent->GetNode(), node->GetHandle());
    }
    EXPECT_NEAR(Find<Node_Z>("PIECE_ROCK")->GetWorldMatrix().Translation().x, 105.0f, 1e-4f);
    // Its volumes name their agent classes (the game's, which this engine-only game lacks): the
    // hub's, and a wake-up volume that links the first two props.
    struct Volume {
        const char* node;
        const char* agentClass;
    };
    for (const Volume& v : {Volume{"PIECE_HUB", "HubVolumeAgent_G"}, Volume{"PIECE_WAKE", "WakeUpDynVolAgent_G"}}) {
        SCOPED_TRACE(v.node);
        const Node_Z* node = Find<Node_Z>(v.node);
        ASSERT_NE(node, nullptr);
        const auto* volume = dynamic_cast<const CollisionVol_Z*>(node->object);
        ASSERT_NE(volume, nullptr);
        EXPECT_EQ(volume->AgentKey(), NameKeyOf(v.agentClass));
        EXPECT_EQ(node->parent, piece);
    }
    const auto* wake = dynamic_cast<const CollisionVol_Z*>(Find<Node_Z>("PIECE_WAKE")->object);
    EXPECT_EQ(wake->GetLinkedNode(0).Get(), Find<Node_Z>("PIECE_PROP"));
    EXPECT_EQ(wake->GetLinkedNode(1).Get(), Find<Node_Z>("PIECE_DROP"));

    // The reference's commands ran, and the console and the null device show the game.
    EXPECT_EQ(TrafficSwitch, 0);
    EXPECT_EQ(NetworkVerbose, 0);
    EXPECT_NE(std::string(console->History()).find(">! LoadWorldRef SAMPLE_REF: 2 agents joined the game"),
              std::string::npos)
        << console->History();
    const std::vector<std::string> lines = renderer.GetLog().LastFrameLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "viewport 0 (0,0,640,480)"), lines.end());
}

