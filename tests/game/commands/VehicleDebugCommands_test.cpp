/*
 * Tests how vehicles sample the ground and answer collisions, and the debug commands that dump,
 * spawn, drive, script and trace them. The fixture puts one vehicle into a game world whose
 * generated ground is replaced by a counting one, so tests can tell how often the ground was
 * asked. Commands address the vehicle by its place in the vehicle list, where it is number 0.
 * Tests that write files point the global output path at a temporary folder and restore it
 * themselves.
 */
#include "game/commands/VehicleDebugCommands.h"

#include "engine/kernel/DbPath.h"
#include "engine/scene/Object_Z.h"
#include "game/commands/GameLog.h"
#include "game/vehicles/MVehicle_G.h"
#include "game/vehicles/VehicleControlScript.h"
#include "tests/support/ModuleFixture.h"
#include "tests/support/TempFolder.h"

#include <cstdio>
#include <string>

namespace {

/// A generated world whose driving surface is all flat earth, 0.02 deep in water; it counts the queries.
class CountingGround : public GenWorld_Z {
public:
    void GetDrivingSurface(const Vec3f&, float* shares, Float4& colour, float& depth) override
    {
        ++queries;
        // All shares are cleared first, so nothing from the caller's earlier sample is left beside
        // the earth share.
        std::fill_n(shares, kDrivingSurfaces, 0.0f);
        shares[3] = 1.0f;
        colour = Float4{0.2f, 0.3f, 0.4f, 1.0f};
        depth = 0.02f;
    }
    int queries = 0;
};

class VehicleCommandTest : public ModuleFixture {
protected:
    VehicleCommandTest()
    {
        // The class has to be registered before the object is created by its name a few lines
        // below.
        classes->RegisterClass("GenWorld_Z", "CountingGround", &Construct<CountingGround>);
        RegisterVehicleDebugCommands(*console);
        game = &MakeGame("TRACK");
        world = Get<World_Z>(game->GetWorld());
        world->resources.generatedWorld = classes->NewObjectAutoName("CountingGround");
        vehicle = Get<MVehicle_G>(classes->NewObjectAutoName("MVehicle_G"));
        vehicle->AddToWorld(game->GetWorld());
    }
    // Runs before the base fixture's destructor, so the vehicle leaves its world while that
    // fixture still exists.
    ~VehicleCommandTest() override { vehicle->RemoveFromWorld(); }

    CountingGround& Ground() { return *Get<CountingGround>(world->resources.generatedWorld); }

    /// Four placed wheels around (x, 0, 0), as the mover leaves them after a step.
    void PlaceWheels(float x)
    {
        vehicle->wheelCount = 4;
        // Wheels 0 and 1 stand one unit below x and wheels 2 and 3 one above, with even wheels at
        // z 1.5 and odd ones at -1.5, so the group stays centred on x.
        for (int32_t w = 0; w < 4; ++w)
            vehicle->wheelCentre[w] = Vec3f(x + (w < 2 ? -1.0f : 1.0f), 0.5f, w % 2 == 0 ? 1.5f : -1.5f);
        // Both marks are needed for sampling: the test below clears the step mark and gets no
        // further query.
        vehicle->wheelsPlaced = 1;
        vehicle->moverStepped = 1;
    }

    Game_Z* game = nullptr;
    World_Z* world = nullptr;
    MVehicle_G* vehicle = nullptr;
};

TEST_F(VehicleCommandTest, OtherVehiclesSampleOnceForAllWheelsAndOnlyAfterMovingFiveUnits)
{
    PlaceWheels(0.0f);
    vehicle->UpdateWheelSurfaces();
    EXPECT_EQ(Ground().queries, 1);
    // One query has to reach every wheel, so all four are checked for the same shares, depth and
    // colour.
    for (int32_t w = 0; w < 4; ++w) {
        EXPECT_FLOAT_EQ(vehicle->wheelSurfaceShares[w][3], 1.0f) << w;
        EXPECT_FLOAT_EQ(vehicle->wheelWaterDepth[w], 0.02f) << w;
        EXPECT_FLOAT_EQ(vehicle->wheelGroundColour[w].y, 0.3f) << w;
    }
    // A marker that blending would overwrite. It survives the skipped update at 4 and is gone
    // after the one at 5.5.
    vehicle->wheelSurface[1][16] = 42.0f;
    PlaceWheels(4.0f);
    vehicle->UpdateWheelSurfaces();
    EXPECT_EQ(Ground().queries, 1) << "4 units from the last sample";
    EXPECT_FLOAT_EQ(vehicle->wheelSurface[1][16], 42.0f) << "nor is the surface blended again";
    // The distance counts from the last sample at 0, not from the last position. From 4 it would
    // be only 1.5 units and no query would follow.
    PlaceWheels(5.5f);
    vehicle->UpdateWheelSurfaces();
    EXPECT_EQ(Ground().queries, 2);
    EXPECT_NE(vehicle->wheelSurface[1][16], 42.0f);

    // The vehicle has not moved, yet each of its four wheels is sampled, which takes the count
    // from 2 to 6.
    vehicle->isPlayerVehicle = 1;
    PlaceWheels(5.5f);
    vehicle->UpdateWheelSurfaces();
    EXPECT_EQ(Ground().queries, 6) << "the player's vehicle samples every wheel every time";
    vehicle->moverStepped = 0;
    vehicle->UpdateWheelSurfaces();
    EXPECT_EQ(Ground().queries, 6) << "nothing without the mover's step";
}

TEST_F(VehicleCommandTest, ASolidBodyAnswersCollisionQueriesOnlyWithoutAPhysicsNode)
{
    auto* body = Get<Agent_Z>(classes->NewObjectAutoName("BaseAgent_G"));
    const Handle_Z nodeHandle = classes->NewObjectAutoName("Node_Z");
    auto* object = Get<Object_Z>(classes->NewObjectAutoName("Object_Z"));
    // The flag sits on the object hung on the body's node, so the chain from vehicle to body to
    // node to object is built by hand.
    Get<Node_Z>(nodeHandle)->SetObject(object);
    body->SetNode(nodeHandle);
    vehicle->bodyNode = body->GetHandle();
    vehicle->SetSolid(true);
    EXPECT_NE(object->flags & MVehicle_G::kSolidObjectFlag, 0u);
    // A physics node takes over, so the flag must go although the vehicle is still set solid.
    vehicle->physicsNode = body->GetHandle();
    vehicle->UpdateSolidFlag();
    EXPECT_EQ(object->flags & MVehicle_G::kSolidObjectFlag, 0u);
    vehicle->physicsNode = Handle_Z();
    vehicle->SetSolid(false);
    EXPECT_EQ(object->flags & MVehicle_G::kSolidObjectFlag, 0u);
    // The body was lent to the vehicle for this test only, so the handle is emptied before the
    // fixture takes the vehicle out of the world.
    vehicle->bodyNode = Handle_Z();
}

TEST_F(VehicleCommandTest, TheGameLogAndTheDumpListEveryVehicle)
{
    vehicle->position = Vec3f(1.0f, 2.0f, 3.0f);
    // The vehicle was created directly, not from a catalogue entry, and its wheels were not set by
    // the test, so model -1 and 6 wheels are the values it starts with.
    const std::string line = "vehicles 1\n  vehicle model -1 rank 100 manager distance 1000000.000 view distance "
                             "10000000.000 position 1.000 2.000 3.000 physics 0 wheels 6\n";
    EXPECT_NE(GameLogText(*module).find(line), std::string::npos) << GameLogText(*module);

    TempFolder folder;
    // Only EXPECT checks stand between here and the restore. A failing ASSERT would return early
    // and leave the global path on this test's folder.
    const std::string saved = gData.paths[kPathOutput];
    std::snprintf(gData.paths[kPathOutput], Globals::kPathBytes, "%s", folder.Path().c_str());
    EXPECT_TRUE(console.Run("VehicleDump vehicles.txt"));
    const std::string dump = TempFolder::Read(folder / "vehicles.txt");
    EXPECT_EQ(dump, VehicleDumpText());
    // Wheels are numbered from 0, so wheel 5 is the last of the six.
    for (const char* part : {"mean rest clearance 0.000\n", "    body width 2.500 length 5.000", "    wheel 5 rest "})
        EXPECT_NE(dump.find(part), std::string::npos) << part << "\n" << dump;
    // A name that climbs or enters a folder is refused, so dumps stay directly in the output
    // folder.
    for (const char* bad : {"VehicleDump ../vehicles.txt", "VehicleDump a/b.txt", "VehicleDump ..", "VehicleDump"})
        EXPECT_FALSE(console.Run(bad)) << bad;
    EXPECT_NE(std::string(console->History()).find(">? VehicleDump: ../vehicles.txt is not a plain file name"),
              std::string::npos);
    std::snprintf(gData.paths[kPathOutput], Globals::kPathBytes, "%s", saved.c_str());
}

TEST_F(VehicleCommandTest, SpawningRefusesUnknownVehiclesAndBadWords)
{
    for (const char* bad : {"VehicleSpawn MESH_ID_NONE 1 2 0", "VehicleSpawn MESH_ID_NONE 1 2", "VehicleSpawn",
                            "VehicleSpawn MESH_ID_NONE x 2 0", "VehicleSpawn MESH_ID_NONE 1 2 0 pilot"})
        EXPECT_FALSE(console.Run(bad)) << bad;
    EXPECT_NE(std::string(console->History()).find(">? VehicleSpawn"), std::string::npos);
    // Only the fixture's own vehicle is listed, so no refused line left a half-made one behind.
    EXPECT_EQ(MVehicle_G::List().GetCount(), 1u);
}

TEST_F(VehicleCommandTest, PadScriptAndTraceCommandsTakeTheListedVehicle)
{
    // The values are accelerator, brake, steering and handbrake. Steering of -2 is held at -1.
    EXPECT_TRUE(console.Run("VehiclePad 0 1 0.25 -2 1"));
    EXPECT_EQ(vehicle->padHeld, 1);
    EXPECT_EQ(vehicle->heldPad.slots[ControlRecord::kAccelerator].value, 1.0f);
    EXPECT_EQ(vehicle->heldPad.slots[ControlRecord::kBrake].value, 0.25f);
    EXPECT_EQ(vehicle->heldPad.directionA.x, -1.0f) << "clamped";
    EXPECT_EQ(vehicle->heldPad.slots[ControlRecord::kHandbrake].down, 1);
    EXPECT_TRUE(console.Run("VehiclePad 0 off"));
    EXPECT_EQ(vehicle->padHeld, 0);
    // The index must be a whole number of a listed vehicle, so 1, -1, x and 0.5 all fail. The
    // other lines have too few values, words for numbers, no script name or a vehicle that does
    // not exist.
    for (const char* bad : {"VehiclePad 1 1 0 0 0", "VehiclePad -1 off", "VehiclePad x off", "VehiclePad 0.5 off",
                            "VehiclePad 0 1 0 0", "VehiclePad 0 a b c d", "VehicleScript 0", "VehicleTrace 3 t.csv"})
        EXPECT_FALSE(console.Run(bad)) << bad;
    EXPECT_NE(std::string(console->History()).find(">? VehiclePad n accel brake steer handbrake"), std::string::npos);

    // The file is read through the files layer (the game run reads the sample slalom).
    EXPECT_FALSE(console.Run("VehicleScript 0 none.txt"));
    EXPECT_NE(std::string(console->History()).find(">? VehicleScript: cannot read none.txt"), std::string::npos);
    // Switching a script off succeeds even when none is attached.
    EXPECT_TRUE(console.Run("VehicleScript 0 off"));
    EXPECT_EQ(vehicle->controlScript, nullptr);

    TempFolder folder;
    const std::string saved = gData.paths[kPathOutput];
    std::snprintf(gData.paths[kPathOutput], Globals::kPathBytes, "%s", folder.Path().c_str());
    for (const char* bad : {"VehicleTrace 0 ../t.csv", "VehicleTrace 0 a/t.csv", "VehicleTrace 0 .."})
        EXPECT_FALSE(console.Run(bad)) << bad;
    EXPECT_NE(std::string(console->History()).find(">? VehicleTrace: ../t.csv is not a plain file name"),
              std::string::npos);
    // The refused names must not have opened a trace.
    EXPECT_EQ(vehicle->traceFile, nullptr);
    EXPECT_TRUE(console.Run("VehicleTrace 0 t.csv"));
    EXPECT_NE(vehicle->traceFile, nullptr);
    // The trace is ended before the file is read back below.
    EXPECT_TRUE(console.Run("VehicleTrace 0 off"));
    EXPECT_EQ(vehicle->traceFile, nullptr);
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the file begins with the column names.
    EXPECT_EQ(TempFolder::Read(folder / "t.csv").rfind("frame,time,vehicle,px,", 0), 0u);
    std::snprintf(gData.paths[kPathOutput], Globals::kPathBytes, "%s", saved.c_str());
}

} // namespace
