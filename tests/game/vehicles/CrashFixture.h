/*
 * Stands in for the game around one vehicle, so that its crash and recovery steps can be called
 * one at a time. CrashServices answers the mover's questions from fields the test sets, and counts
 * or stores what the mover reports; CrashMover gives it fixed wheel mounts and level ground.
 * CrashTest holds both together with the vehicle's owner and joins them in two stages: SetUp
 * installs the services and fills the owner's parameters, then the test calls MakeVehicle before
 * it touches the wheels or the record.
 */
#pragma once

#include "game/agents/LocalPlayer.h"
#include "game/vehicles/IT_Dyn_VehicleMove_G.h"
#include "game/vehicles/VehicleClasses.h"
#include "game/vehicles/VehicleServices.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

/// The game as the crash and recovery code sees it: one local player, a death cut-scene whose
/// loaded state and frame the test sets, a teleport that may be busy, and counts of every report.
class CrashServices : public VehicleServices {
public:
    static constexpr Handle_Z kMove{0x301};
    Handle_Z GetPlayerMove(int32_t) override { return kMove; }
    bool IsPlayerMoveLive(Handle_Z move) override { return move == kMove; }
    bool CopyPlayerControls(Handle_Z, ControlRecord& out) override
    {
        out = pad;
        return true;
    }
    BaseAgent_G* GetPlayerAgent(Handle_Z) override { return nullptr; }
    int32_t GetMissionStatus() override { return missionStatus; }
    BoostGauge* GetLocalBoostGauge() override { return &gauge; }
    void SetPlayerBodyPosition(int32_t, const Vec3f&) override {}
    bool IsForceDestroyVehicle() override { return forceDestroy; }
    bool IsDeathRtcLoaded() override { return rtcLoaded; }
    int32_t GetDeathRtcFrame() override { return rtcFrame; }
    // Only counts the request. Neither rtcLoaded nor rtcFrame changes, so a test that wants the
    // cut-scene to advance sets them itself.
    void StartDeathRtc() override { ++rtcRequests; }
    // A busy teleport refuses and counts nothing. An accepted one stores the target but moves no
    // vehicle, which lets a test tell a handed-over placement from an immediate one.
    bool TeleportPlayer(const Vec3f& at, float, bool) override
    {
        if (teleportBusy)
            return false;
        ++teleports;
        teleportTarget = at;
        return true;
    }
    void ResetPlayerView() override { ++viewResets; }
    int32_t GetWorldKind() override { return worldKind; }
    bool IsInsideTornado(const Vec3f&) override { return inTornado; }
    void ReportTornadoLoss() override { ++tornadoLosses; }
    void LaunchLoosePart(int32_t kind, const Vec3f&, const Vec3f&, const Vec3f&) override
    {
        EXPECT_TRUE(kind >= 0 && kind <= 3) << kind;
        ++parts;
    }
    void SetEdgeFade(float strength) override { edgeFade = strength; }
    float GetEdgeFade() override { return edgeFade; }
    void CatchHubVehicle(const PhysicObj_Z& touched) override { caught.push_back(&touched); }
    // Gives the start point out once: the flag is cleared on success, and the next call returns
    // false and leaves both outputs as they were.
    bool TakeRaceRespawnPoint(Vec3f& at, Quat& rotation) override
    {
        if (!raceStartWaiting)
            return false;
        raceStartWaiting = false;
        at = raceStart;
        rotation = Quat();
        return true;
    }
    void CollectLiveryOnContact(Handle_Z instance) override { liveries.push_back(instance); }

    ControlRecord pad;
    BoostGauge gauge;
    int32_t missionStatus = 0;
    bool forceDestroy = false;
    bool rtcLoaded = false;
    int32_t rtcFrame = -1;
    int32_t rtcRequests = 0;
    bool teleportBusy = false;
    int32_t teleports = 0;
    Vec3f teleportTarget;
    int32_t viewResets = 0;
    int32_t worldKind = 0;
    bool inTornado = false;
    int32_t tornadoLosses = 0;
    int32_t parts = 0;
    float edgeFade = 0.0f;
    // Addresses, not copies, because the tests ask which body was caught. They mean something only
    // while those bodies live.
    std::vector<const PhysicObj_Z*> caught;
    std::vector<Handle_Z> liveries;
    bool raceStartWaiting = false;
    Vec3f raceStart;
};

/// A four-wheeled mover on flat ground at groundHeight (normal up) whose wheels touch while
/// their load is set.
class CrashMover : public IT_Dyn_VehicleMove_G {
public:
    bool FindWheelMount(int32_t wheel, Sphere& out) override
    {
        if (wheel >= 4)
            return false;
        // Wheels 0 and 1 stand at x = -0.8, wheels 2 and 3 at 0.8, the even ones in front; wheel
        // 3, for example, is at (0.8, -0.2, -1.3).
        out = Sphere{Vec3f(wheel < 2 ? -0.8f : 0.8f, -0.2f, wheel % 2 == 0 ? 1.3f : -1.3f), 0.35f};
        return true;
    }
    void ProbeVehicleGround(const Vec3f&, float& height, Vec3f& normal) override
    {
        height = groundHeight;
        normal = Vec3f(0.0f, 1.0f, 0.0f);
    }
    float groundHeight = 0.0f;
};

class CrashTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VehicleServices::Install(&services);
        float* p = owner.params;
        p[1] = 1000.0f;   // body mass
        p[2] = 1000.0f;   // collision mass
        p[44] = 4.0f;
        p[581] = 40.0f;   // wear speed
        p[582] = 1.0f;
        p[583] = 0.5f;    // new damage that wrecks a car with a zone at 1
        p[584] = 100.0f;  // damage scale: k = 1
        p[585] = p[587] = p[589] = 5.0f;   // speed thresholds
        p[586] = p[588] = p[590] = 0.01f;  // factors
        p[591] = 1000.0f;
        p[592] = 0.0001f;
        p[598] = 20.0f;   // sideways speed
        p[626] = 0.2f;
        p[627] = 0.3f;
        p[628] = p[629] = 0.8f;
        for (int32_t w = 0; w < 4; ++w)
            owner.wheelSurface[w][WheelSurface::kHardness] = 1.0f;
    }
    // Takes the services away before the fixture that holds them is destroyed.
    void TearDown() override { VehicleServices::Install(nullptr); }

    // Starts the mover afresh but keeps the damage and breadcrumbs a test has already put into the
    // owner; values in the mover's record must be set after this call.
    void MakeVehicle(bool player)
    {
        mover.Init();
        mover.SetPlayerMove(player ? CrashServices::kMove : Handle_Z());
        mover.Bind(Handle_Z(), &owner, owner.params);
        mover.ResetVehicle();
        // Cleared after the reset, so that a test counts just its own placements and parts.
        mover.placements = mover.partsThrown = 0;
        mover.state.position = Vec4f(0.0f, 1.0f, 0.0f, 0.0f);
    }
    void SetWheelsDown(int32_t count)
    {
        // Goes through the record's table from wheel to probe, so MakeVehicle has to come first.
        // With count 3, wheels 0 to 2 get a depth of 0.1 and wheel 3 is up.
        for (int32_t w = 0; w < 4; ++w)
            mover.probes[static_cast<size_t>(mover.record.wheelProbe[w])].largestAxialDepth = w < count ? 0.1f : 0.0f;
    }
    /// A body contact with the static world at the point, normal n, the body moving at velocity,
    /// with that estimated normal impulse.
    static PhysContact WallContact(const Vec3f& point, const Vec3f& n, const Vec3f& velocity, float impulse)
    {
        PhysContact c;
        c.point = Vec4f(point, 1.0f);
        c.normal = Vec4f(n, 0.0f);
        c.relativeVelocity = Vec4f(velocity, 0.0f);
        c.signedNormalImpulse = impulse;
        c.impulseMagnitude = std::fabs(impulse);
        c.impulse = Vec4f(n * impulse, 0.0f);
        c.depth = 0.05f;
        return c;
    }

    CrashServices services;
    MVehicle_G owner;
    CrashMover mover;
};
