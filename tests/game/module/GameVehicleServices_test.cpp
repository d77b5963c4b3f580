/*
 * Tests the services through which vehicles reach the rest of the game: the player's controls and
 * view, the race, pick-ups, breakable decor, tornadoes and loose parts. A test builds only the
 * game, agents or world it needs, calls a GameVehicleServices made on the fixture's module, and
 * reads the result from the object concerned. Many calls are also made before there is a game,
 * race or item, since they must then answer false or null, or simply do nothing.
 */
#include "game/module/GameVehicleServices.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/play/GameManager_Z.h"
#include "engine/world/GameObj_Z.h"
#include "game/agents/LocalPlayer.h"
#include "game/ai/MissionStatus_G.h"
#include "game/items/DecorBreakEffects.h"
#include "game/items/ItemAgents.h"
#include "game/items/ItemCareer.h"
#include "game/items/ItemMovers.h"
#include "game/player/CameraMove_G.h"
#include "game/player/PlayerAgents.h"
#include "game/player/PlayerClasses.h"
#include "game/weather/TornadoQueries.h"
#include "tests/support/LevelAgentFixture.h"
#include "tools/payloads/WorldPayload.h"

#include <cmath>

namespace {

class VehicleServicesTest : public LevelAgentFixture {
protected:
    /// Player 0 of a game with a movement manipulator of the player's class.
    PlayerMove_G& PlayerWithMove()
    {
        Game_Z& game = MakeLogicGame("WONE", "GameLogicAgent_G");
        player = dynamic_cast<Player_G*>(AddPlayer(game, {0.0f, 0.0f, 0.0f}));
        EXPECT_NE(player, nullptr);
        const Handle_Z moveHandle = classes->NewObjectAutoName("PlayerMove_G");
        auto* move = Get<PlayerMove_G>(moveHandle);
        // The link is made in both directions: the player holds the manipulator's handle, and the
        // manipulator knows the player as its owner.
        player->SetMove(moveHandle);
        move->SetOwnerAgent(player->GetHandle());
        return *move;
    }

    /// The first game, with player 0, whose camera agent of slot 0 drives a game camera on viewport 0.
    CameraMove_G& FirstGameCamera()
    {
        World_Z& world = LoadWorld("VIEW", "VIEW_ROOT");
        Game_Z* game = games->GetGame(games->AddGame(world.GetHandle(), "VIEW", 1, false, NameKeyOf("CameraAgent_G")));
        // The tests fetch the camera agent through game 0, so this game must be the first one
        // added.
        EXPECT_EQ(game, games->GetGame(0));
        AddPlayer(*game, {0.0f, 0.0f, 0.0f});
        auto* agent = Get<CameraAgent_G>(game->GetCameraAgent(0));
        auto* camera = Get<CameraMove_G>(classes->NewObjectAutoName("CameraMove_G"));
        // The agent refers to the camera by handle, and the camera is tied to viewport 0;
        // resetting the view has to find it from there.
        agent->cameraMove = camera->GetHandle();
        camera->SetViewportIndex(0);
        return *camera;
    }

    template <class T>
    T& NewAgent(const char* className)
    {
        Handle_Z handle;
        module->NewAgentByClassName(className, nullptr, handle);
        T* agent = Get<T>(handle);
        EXPECT_NE(agent, nullptr) << className;
        return *agent;
    }

    // Set by PlayerWithMove and null in tests that do not call it.
    Player_G* player = nullptr;
};

} // namespace

TEST_F(VehicleServicesTest, PlayerZerosControlsReachTheVehicleUnlessFrozen)
{
    PlayerMove_G& move = PlayerWithMove();
    GameVehicleServices services(*module);
    // The handle found here is what the later calls take to name the player's manipulator.
    const Handle_Z handle = services.GetPlayerMove(0);
    EXPECT_EQ(handle, move.GetHandle());
    EXPECT_TRUE(services.IsPlayerMoveLive(handle));
    EXPECT_EQ(services.GetPlayerAgent(handle), player);

    move.controls.slots[ControlRecord::kAccelerator].value = 0.75f;
    ControlRecord copy;
    ASSERT_TRUE(services.CopyPlayerControls(handle, copy));
    EXPECT_FLOAT_EQ(copy.slots[ControlRecord::kAccelerator].value, 0.75f);
    // Frozen controls are refused even though the handle is still good; a null handle is refused
    // as well.
    move.controlsFrozen = 1;
    EXPECT_FALSE(services.CopyPlayerControls(handle, copy));
    EXPECT_FALSE(services.CopyPlayerControls(Handle_Z(), copy));

    // The local player's gauge is the one its movement manipulator keeps.
    EXPECT_EQ(services.GetLocalBoostGauge(), &move.boostGauge);
    HeatLocalPlayerBoostGauge(2.0f);
    EXPECT_TRUE(IsLocalPlayerBoostGaugeLocked());
    // The lock outlasts the first cooling of 0.5 and ends with the second, so a gauge that has
    // merely begun to cool stays locked.
    CoolLocalPlayerBoostGauge(0.5f);
    EXPECT_TRUE(IsLocalPlayerBoostGaugeLocked());
    CoolLocalPlayerBoostGauge(0.5f);
    EXPECT_FALSE(IsLocalPlayerBoostGaugeLocked());

    // Position and valid mark are kept per player number, here index 0.
    services.SetPlayerBodyPosition(0, {1.0f, 2.0f, 3.0f});
    EXPECT_EQ(module->playerBodyValid[0], 1);
    EXPECT_FLOAT_EQ(module->playerBodyPosition[0].z, 3.0f);
    player->FollowVehicle(Quat(), {4.0f, 5.0f, 6.0f});
    EXPECT_EQ(player->followCount, 1);
}

TEST_F(VehicleServicesTest, ResettingThePlayersViewStartsTheGameCameraAgainBehindTheVehicle)
{
    GameVehicleServices services(*module);
    services.ResetPlayerView(); // no camera: nothing to reset

    CameraMove_G& camera = FirstGameCamera();
    // The values set here differ from those expected after the reset (request 0 to 1, view 1 to 5,
    // eye height and depth to 0), so an untouched field fails.
    camera.gameCameraResetRequest = 0;
    camera.effectiveView = 1;
    camera.outputEye = Vec3f(1.0f, 2.0f, 3.0f);
    services.ResetPlayerView();
    EXPECT_EQ(camera.gameCameraResetRequest, 1);
    EXPECT_EQ(camera.effectiveView, 5);
    EXPECT_EQ(camera.cutOnModeChange, 1);
    EXPECT_FLOAT_EQ(camera.outputEye.z, 0.0f);
}

TEST_F(VehicleServicesTest, TheViewerIsTheLocalPlayersCameraNode)
{
    GameVehicleServices services(*module);
    // The nines show that a refused call leaves the caller's position as it was.
    Vec3f viewer(9.0f, 9.0f, 9.0f);
    EXPECT_FALSE(services.GetViewerPosition(viewer)) << "no player, no camera";
    EXPECT_FLOAT_EQ(viewer.x, 9.0f);

    FirstGameCamera();
    auto* agent = Get<CameraAgent_G>(games->GetGame(0)->GetCameraAgent(0));
    Node_Z& node = MakeNode(nullptr);
    node.SetPosition({1.0f, 2.0f, 3.0f});
    node.Update();
    agent->SetNode(node.GetHandle());
    ASSERT_TRUE(services.GetViewerPosition(viewer));
    EXPECT_FLOAT_EQ(viewer.x, 1.0f);
    EXPECT_FLOAT_EQ(viewer.z, 3.0f);
}

TEST_F(VehicleServicesTest, OnlyARunningRaceGivesThePlayersNextCheckpoint)
{
    GameVehicleServices services(*module);
    Vec3f at;
    EXPECT_FALSE(services.GetRaceNextCheckpoint(at)) << "no world, no race";

    Game_Z& game = MakeGame("RACE");
    // Starting the world is what makes the race's status available among the module's world
    // managers.
    module->StartWorld(game.GetHandle());
    auto* status = Get<MissionStatus_G>(module->GetWorldManager(WorldManagerSlot::MissionStatus));
    ASSERT_NE(status, nullptr);
    status->ownRacer.nextCheckpoint = Vec3f(10.0f, 1.0f, -20.0f);
    struct Case {
        int32_t state;
        bool answered;
    };
    // The checkpoint is given from the intro onwards; an idle or preparing race gives none,
    // although its position is already set.
    for (const Case& c : {Case{MissionStatus_G::kIdle, false}, Case{MissionStatus_G::kPrepare, false},
                          Case{MissionStatus_G::kIntro, true}, Case{MissionStatus_G::kRacing, true}}) {
        status->state = c.state;
        // Set back to zero for each row, so that a refusal can be seen to write nothing.
        at = Vec3f();
        EXPECT_EQ(services.GetRaceNextCheckpoint(at), c.answered) << c.state;
        EXPECT_FLOAT_EQ(at.z, c.answered ? -20.0f : 0.0f) << c.state;
    }
}

TEST_F(VehicleServicesTest, TheRacesRespawnPointIsTakenOnceAndOnlyItsCatchScenarioCountsACaughtCar)
{
    GameVehicleServices services(*module);
    Vec3f at;
    Quat rotation;
    EXPECT_FALSE(services.TakeRaceRespawnPoint(at, rotation)) << "no world, no race";
    // The handle belongs to no object made here; the call must simply return when there is no race
    // to count for.
    services.ReportMissionHit(Handle_Z(0x4501)); // no race: nobody counts

    Game_Z& game = MakeGame("RACE");
    module->StartWorld(game.GetHandle());
    auto* status = Get<MissionStatus_G>(module->GetWorldManager(WorldManagerSlot::MissionStatus));
    ASSERT_NE(status, nullptr);
    // A race that is running but has asked for no respawn answers false, just as no race does.
    EXPECT_FALSE(services.TakeRaceRespawnPoint(at, rotation)) << "the race wants nobody moved";
    status->RequestPlayerRespawn({1.0f, 2.0f, 3.0f}, Quat::FromAxisAngle({0.0f, 1.0f, 0.0f}, 1.0f));
    ASSERT_TRUE(services.TakeRaceRespawnPoint(at, rotation));
    EXPECT_FLOAT_EQ(at.y, 2.0f);
    // A turn of 1 radian about the y axis has the sine of half the angle as its y part.
    EXPECT_NEAR(rotation.y, std::sin(0.5f), 1e-6f);
    EXPECT_FALSE(services.TakeRaceRespawnPoint(at, rotation)) << "taking it ends the request";

    const Handle_Z car(0x4501);
    const int32_t before = status->catchCount;
    status->scenario = 5;
    services.ReportMissionHit(car);
    EXPECT_EQ(status->catchCount, before) << "only the catch scenario counts hits";
    // 13 is the catch scenario and 5 stands for another one. The same car is reported twice here
    // but raises the count by one, so the status must remember which cars it has counted.
    status->scenario = 13;
    services.ReportMissionHit(car);
    services.ReportMissionHit(car);
    EXPECT_EQ(status->catchCount, before + 1) << "a car is caught once";
}

TEST_F(VehicleServicesTest, TheWorldKindTellsTheGeneratedWorld)
{
    GameVehicleServices services(*module);
    EXPECT_EQ(services.GetWorldKind(), 0) << "no game";
    Game_Z& game = MakeGame("KIND");
    EXPECT_EQ(services.GetWorldKind(), 1);
    // The test world starts with generated ground; emptying this handle alone turns the answer
    // from 1 to 0.
    Get<World_Z>(game.GetWorld())->resources.generatedWorld = Handle_Z();
    EXPECT_EQ(services.GetWorldKind(), 0) << "a world without generated ground";
}

TEST_F(VehicleServicesTest, OnlyThePlayersVehicleTakesACollectibleAndABarrelIsLeftToItsOwnMover)
{
    GameVehicleServices services(*module);
    ItemCareer* career = ItemCareer::Current();
    ASSERT_NE(career, nullptr);
    const uint32_t before = career->GetYurn();

    auto& barrel = NewAgent<IT_DYNCOLLECT1_G>("IT_DYNCOLLECT1_G");
    // Even the player's own vehicle neither collects the barrel nor earns anything for it through
    // this call.
    services.TakePickup(&barrel, true);
    EXPECT_EQ(barrel.collected, 0);
    EXPECT_EQ(career->GetYurn(), before);

    // A collectible is the player's own: another vehicle leaves it where it is.
    auto& collectible = NewAgent<IT_COLLECT_G>("IT_COLLECT_G");
    // false says that the vehicle is not the player's.
    services.TakePickup(&collectible, false);
    EXPECT_EQ(collectible.collected, 0);
    // A missing item is accepted and does nothing.
    services.TakePickup(nullptr, true);
}

TEST_F(VehicleServicesTest, AVehicleBreaksADecorMeshOnceWithItsBreakingEmitters)
{
    GameVehicleServices services(*module);
    auto& decor = NewAgent<IT_DECORDYNMESH_G>("IT_DECORDYNMESH_G");
    Node_Z& node = MakeNode(nullptr);
    node.SetPosition({10.0f, 0.0f, 0.0f});
    node.Update();
    node.bounds.radius = 1.0f;
    decor.SetNode(node.GetHandle());
    // The value is static, so it is reset before each of the two breaks; a change from 0 shows
    // that emitters were started.
    DecorBreakEffects::lastFirst = 0;

    EXPECT_FALSE(services.IsBroken(&decor));
    services.BreakDecorItem(&decor);
    EXPECT_TRUE(services.IsBroken(&decor));
    EXPECT_NE(node.flags & Node_Z::kHidden, 0u);
    // With the radius 1 set above, a cube of side 2 has the diagonal sqrt(12), about 3.46. Eight
    // times that is 27.7, cut to 27, and 24 more gives 51.
    EXPECT_EQ(DecorBreakEffects::lastFirst, 24 + static_cast<int32_t>(8.0f * std::sqrt(12.0f)))
        << "the emitters cover the box of the node's corners";

    DecorBreakEffects::lastFirst = 0;
    services.BreakDecorItem(&decor);
    EXPECT_EQ(DecorBreakEffects::lastFirst, 0) << "a broken decor starts nothing again";

    // A breakable placed object counts the vehicle's hits itself: the services leave it whole.
    auto& breakable = NewAgent<IT_Break>("IT_Break");
    services.BreakDecorItem(&breakable);
    EXPECT_EQ(breakable.broken, 0);
    // Even once it is broken, such an object is not reported by IsBroken, which answers for decor
    // meshes and gives false on null.
    breakable.broken = 1;
    EXPECT_FALSE(services.IsBroken(&breakable));
    EXPECT_FALSE(services.IsBroken(nullptr));
}

namespace {

/// One tornado at (100, 0, 0) of radius 30.
struct OneTornado : TornadoPositionSource {
    int32_t TornadoCount() override { return 1; }
    Vec3f TornadoPosition(int32_t) override { return {100.0f, 0.0f, 0.0f}; }
    float TornadoRadius(int32_t) override { return 30.0f; }
};

} // namespace

TEST_F(VehicleServicesTest, AVehicleIsInsideATornadoWithinItsRadiusOverTheGroundAndItsLossIsMarked)
{
    GameVehicleServices services(*module);
    EXPECT_FALSE(services.IsInsideTornado({100.0f, 0.0f, 0.0f})) << "no tornado";

    OneTornado tornado;
    TornadoPositionSource::Install(&tornado);
    // Over the ground the point is 20 and 10 away, about 22.4 and so within 30, whatever its
    // height. The next point is 31 away and lies outside.
    EXPECT_TRUE(services.IsInsideTornado({120.0f, 500.0f, 10.0f})) << "height does not count";
    EXPECT_FALSE(services.IsInsideTornado({100.0f, 0.0f, 31.0f}));
    // The source is installed as a plain pointer to a local object, so it must be taken out before
    // that object goes away.
    TornadoPositionSource::Install(nullptr);

    EXPECT_EQ(module->vehicleLostToTornado, 0);
    services.ReportTornadoLoss();
    EXPECT_EQ(module->vehicleLostToTornado, 1);
}

TEST_F(VehicleServicesTest, ALoosePartOfEachKindIsSpawnedReleasedAndLaunchedWithTwoSecondsToLive)
{
    GameVehicleServices services(*module);
    services.LaunchLoosePart(1, Vec3f(), Vec3f(), Vec3f()); // no world, no item manager: nothing
    EXPECT_EQ(services.lastLoosePart, Handle_Z());

    Game_Z& game = MakeGame("CRASH");
    module->StartWorld(game.GetHandle());
    // The library holds the second kind only.
    auto* part = Get<Node_Z>(classes->NewNamedObject(NameKeyOf("Node_Z"), NameKeyOf("IT_DYN_GrosseTige")));
    // The node's parameters name the agent class that the spawned piece gets, the IT_Debris looked
    // for at the end.
    SetParams(*part, "AGENT IT_Debris");
    std::vector<uint8_t> bytes;
    ByteWriter writer(bytes);
    WriteGameObjPayload(writer, {{"ENTRY", 1, {NameKeyOf("IT_DYN_GrosseTige")}}});
    auto* library = Get<GameObj_Z>(classes->NewObjectAutoName("GameObj_Z"));
    ByteReader reader(bytes.data(), bytes.size());
    // The library is loaded from the bytes first, then linked, and only then added to the list in
    // which the services look for the part.
    ASSERT_TRUE(library->Load(reader));
    library->LinkHandles();
    systemDatas->objectLibraries.Add(library->GetHandle());

    // Kinds that the library does not hold, and the negative one, launch nothing and leave the
    // last part null.
    for (int32_t kind : {-1, 0, 2, 3, 4}) {
        services.LaunchLoosePart(kind, Vec3f(), Vec3f(), Vec3f());
        EXPECT_EQ(services.lastLoosePart, Handle_Z()) << kind;
    }
    const Vec3f at(5.0f, 2.0f, -3.0f);
    // The vectors are position, velocity and angular velocity, in that order; the values checked
    // on the mover below are theirs.
    services.LaunchLoosePart(1, at, Vec3f(3.0f, 9.0f, 0.0f), Vec3f(0.0f, 6.0f, 0.0f));
    auto* piece = Get<IT_Debris>(services.lastLoosePart);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->hidden, 0) << "released";
    // A released piece must be awake as well as visible.
    EXPECT_EQ(piece->GetFlags() & IT_DYNBASE_G::kAsleepFlag, 0u);
    auto* mover = dynamic_cast<IT_DebrisMove*>(piece->Body());
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(mover->thrown, 1);
    EXPECT_FLOAT_EQ(mover->lifetime, 2.0f);
    EXPECT_FLOAT_EQ(mover->launchPosition.x, 5.0f);
    EXPECT_FLOAT_EQ(mover->state.velocity.y, 9.0f);
    EXPECT_FLOAT_EQ(mover->state.angularVelocity.y, 6.0f);
}
