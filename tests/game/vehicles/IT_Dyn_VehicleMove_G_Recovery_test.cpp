/*
 * Checks how a vehicle gets back to a usable place. The owner's breadcrumb trail links the parts:
 * UpdateBreadcrumbs adds points that IsSafePoint accepts, and FindRespawnPoint picks a node and
 * drops the newer ones. The upside-down, fall-through, button, world edge and race start steps
 * each decide when the vehicle has to move, and PlaceVehicle either moves it at once or hands the
 * move to the game's teleport. The tests read the outcome from the position, the placement count
 * and the services' counters.
 */
#include "tests/game/vehicles/CrashFixture.h"

namespace {

// Half a turn about the body's long axis, which leaves its up vector pointing down.
const Quat kRoof = Quat::FromAxisAngle(Vec3f(0, 0, 1), 3.14159265f);

} // namespace

TEST(BreadcrumbTrail, NewNodesGoToTheHeadAndAFullTrailDropsItsOldest)
{
    BreadcrumbTrail trail(3);
    // Four nodes for three slots: the push of node 3 drops node 0, and from the newest on the
    // trail reads 3, 2, 1.
    for (int i = 0; i < 4; ++i)
        trail.Push(Vec3f(static_cast<float>(i), 0, 0), Quat(), i == 1);
    ASSERT_EQ(trail.Count(), 3u);
    float xs[3] = {};
    int n = 0;
    for (uint16_t i = trail.Newest(); i != BreadcrumbTrail::kNone; i = trail.Older(i))
        xs[n++] = trail.At(i).position.x;
    EXPECT_EQ(n, 3);
    EXPECT_EQ(xs[0], 3.0f);
    EXPECT_EQ(xs[2], 1.0f) << "node 0 made room";
    uint16_t second = trail.Older(trail.Newest());
    // The given node itself stays and becomes the newest; only node 3 goes, and its slot returns
    // to the pool for the next push.
    trail.DropNewerThan(second);
    EXPECT_EQ(trail.Count(), 2u);
    EXPECT_EQ(trail.At(trail.Newest()).position.x, 2.0f);
    trail.Push(Vec3f(9, 0, 0), Quat(), false);
    EXPECT_EQ(trail.At(trail.Newest()).position.x, 9.0f) << "a freed slot is used again";
    ClearPooledList16(trail);
    EXPECT_TRUE(trail.IsEmpty());
    EXPECT_EQ(trail.Newest(), BreadcrumbTrail::kNone);
}

TEST_F(CrashTest, UpsideDownRecoversAfterASecondWhenSlowAndAfterTwoSecondsAtSpeed)
{
    struct Case {
        float speed;
        float seconds;
        bool recovered;
    };
    // The slow vehicle needs one second. At speed 3 it is still left alone after 1.5 s and is
    // recovered after two.
    const Case cases[] = {{1.0f, 1.05f, true}, {3.0f, 1.5f, false}, {3.0f, 2.05f, true}};
    // With this flag set, the mover puts the vehicle back on its wheels itself. Without it, the
    // last part of the test shows that only a request is recorded.
    owner.isRemote = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed * 10 + c.seconds);
        MakeVehicle(false);
        mover.state.orientation = kRoof;
        mover.state.position = Vec4f(0, 3, 0, 0);
        mover.record.speed = c.speed;
        // Stopping 0.001 early keeps float rounding from adding a step: 1.05 s gives 21 steps of
        // 0.05.
        for (float t = 0.0f; t < c.seconds - 0.001f; t += 0.05f)
            mover.UpdateUpsideDown(0.05f);
        EXPECT_EQ(mover.placements > 0, c.recovered);
        if (c.recovered) {
            EXPECT_GT(Quat::RotateVector(mover.state.orientation, Vec3f(0, 1, 0)).y, 0.99f) << "back on its wheels";
            EXPECT_FLOAT_EQ(mover.state.position.y, 1.0f) << "on the ground, raised by the spawn offset";
        }
    }
    // A vehicle of nobody's asks its owner instead.
    owner.isRemote = 0;
    MakeVehicle(false);
    mover.state.orientation = kRoof;
    // 30 x 0.05 = 1.5 s, more than the one second a slow vehicle needs.
    for (int i = 0; i < 30; ++i)
        mover.UpdateUpsideDown(0.05f);
    EXPECT_EQ(mover.placements, 0);
    EXPECT_EQ(mover.record.respawnRequested, 1);
}

TEST_F(CrashTest, TheRespawnButtonNeedsABreadcrumbFartherThan10AndRespawnsAtLeast100Away)
{
    struct Case {
        const char* what;
        std::vector<float> trail;   // x of the nodes, oldest first
        bool respawns;
        float x;
    };
    // The vehicle stands at x = 0, so these are distances. The two limits are separate: one node
    // farther than 10 is enough for the button to work, but the respawn point has to be 100 away,
    // which is why the trail of three skips the node at 60.
    const Case cases[] = {
        {"one node within 10", {5.0f}, false, 0.0f},
        {"one node 50 away: nothing 100 away, it starts again where it is", {50.0f}, true, 0.0f},
        {"a trail", {150.0f, 60.0f, 5.0f}, true, 150.0f},
        {"no trail", {}, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearPooledList16(owner.breadcrumbs);
        for (float x : c.trail)
            owner.breadcrumbs.Push(Vec3f(x, 1, 0), Quat(), false);
        MakeVehicle(true);
        mover.controls.slots[ControlRecord::kRespawn].pressed = 1;
        mover.UpdateRespawnButton(0.01f);
        // Press and release, each seen by one step, make up one use of the button. Its time has to
        // be back at zero afterwards, whether or not a respawn came of it.
        mover.controls.slots[ControlRecord::kRespawn].pressed = 0;
        mover.UpdateRespawnButton(0.01f);
        EXPECT_EQ(mover.placements > 0, c.respawns);
        EXPECT_FLOAT_EQ(mover.state.position.x, c.x);
        EXPECT_EQ(mover.record.respawnButtonTime, 0.0f);
    }
    // With the cut-scene loaded the respawn waits for its frame 1.
    ClearPooledList16(owner.breadcrumbs);
    owner.breadcrumbs.Push(Vec3f(150, 1, 0), Quat(), false);
    MakeVehicle(true);
    services.rtcLoaded = true;
    services.rtcFrame = 0;
    mover.controls.slots[ControlRecord::kRespawn].pressed = 1;
    mover.UpdateRespawnButton(0.01f);
    mover.controls.slots[ControlRecord::kRespawn].pressed = 0;
    mover.UpdateRespawnButton(0.01f);
    EXPECT_EQ(mover.placements, 0);
    // The running time keeps the respawn pending, so the last step finishes it at frame 1 without
    // a second press.
    EXPECT_GT(mover.record.respawnButtonTime, 0.0f);
    services.rtcFrame = 1;
    mover.UpdateRespawnButton(0.01f);
    EXPECT_EQ(mover.placements, 1);
}

TEST_F(CrashTest, ACar50BelowTheGroundIsPlacedAtOnce)
{
    MakeVehicle(false);
    // The height the fixture's probe answers with and the one noted in the record are separate
    // fields. Both are set so that they agree.
    mover.groundHeight = 10.0f;
    mover.record.groundHeight = 10.0f;
    mover.state.position = Vec4f(0, -40, 0, 0);
    EXPECT_FALSE(mover.CheckFallThrough()) << "exactly 50 below";
    mover.state.position = Vec4f(0, -40.1f, 0, 0);
    owner.breadcrumbs.Push(Vec3f(3, 11, 0), Quat(), false);
    EXPECT_TRUE(mover.CheckFallThrough());
    EXPECT_FLOAT_EQ(mover.state.position.x, 3.0f) << "the newest breadcrumb";
    // The node's own height: the spawn offset of 1 is not added on top, which would give 12.
    EXPECT_FLOAT_EQ(mover.state.position.y, 11.0f);
}

TEST_F(CrashTest, TheRespawnSearchTakesTheFirstFarNodeElseTheFarthestOlderOne)
{
    struct Case {
        const char* what;
        std::vector<Vec3f> trail;   // oldest first
        std::vector<uint8_t> onRoad;
        float minimum;
        bool found;
        float x;
        uint32_t left;
    };
    // The search walks from the newest node to older ones and drops what is newer than its choice.
    // In the third case no node is 10 away, so the farthest, 8, wins and the nodes at 2 and 1 go.
    // A sole near node is refused and kept. A node on a road is taken at a distance of 4, although
    // the node at 50 behind it would be far enough.
    const Case cases[] = {
        {"the newest is far", {{1, 0, 0}, {40, 0, 0}}, {0, 0}, 10.0f, true, 40.0f, 2},
        {"an older one is far", {{40, 0, 0}, {-30, 0, 0}, {3, 0, 0}}, {0, 0, 0}, 10.0f, true, -30.0f, 2},
        {"only near nodes", {{6, 0, 0}, {8, 0, 0}, {2, 0, 0}, {1, 0, 0}}, {0, 0, 0, 0}, 10.0f, true, 8.0f, 2},
        {"one near node", {{3, 0, 0}}, {0}, 10.0f, false, 0.0f, 1},
        {"an older node on a road", {{50, 0, 0}, {4, 0, 0}, {2, 0, 0}}, {0, 1, 0}, 10.0f, true, 4.0f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearPooledList16(owner.breadcrumbs);
        for (size_t i = 0; i < c.trail.size(); ++i)
            owner.breadcrumbs.Push(c.trail[i], Quat(), c.onRoad[i] != 0);
        MakeVehicle(false);
        mover.state.position = Vec4f(0, 0, 0, 0);
        Vec3f at;
        Quat q;
        EXPECT_EQ(mover.FindRespawnPoint(c.minimum, at, q), c.found);
        EXPECT_FLOAT_EQ(at.x, c.x);
        EXPECT_EQ(owner.breadcrumbs.Count(), c.left);
    }
}

TEST_F(CrashTest, BreadcrumbsComeOnceASecondAtLeast10ApartAndOnlyAtSafePoints)
{
    MakeVehicle(false);
    SetWheelsDown(4);
    mover.UpdateBreadcrumbs(0.01f);
    ASSERT_EQ(owner.breadcrumbs.Count(), 1u) << "at once on an empty trail";
    mover.state.position = Vec4f(20, 1, 0, 0);
    // The interval adds up over the calls: 0.5 s is too early, and the 0.6 s of the next call
    // brings it to 1.1 s.
    mover.UpdateBreadcrumbs(0.5f);
    EXPECT_EQ(owner.breadcrumbs.Count(), 1u) << "half a second later";
    mover.UpdateBreadcrumbs(0.6f);
    EXPECT_EQ(owner.breadcrumbs.Count(), 2u);
    mover.state.position = Vec4f(25, 1, 0, 0);
    mover.UpdateBreadcrumbs(1.1f);
    EXPECT_EQ(owner.breadcrumbs.Count(), 2u) << "within 10 of the newest, and so are the side points";
    // The point itself is sqrt(5^2 + 8^2) = 9.4 from the newest node at (20, 1, 0), still too
    // near. The one 5 to the side, (30, 1, 8), is sqrt(10^2 + 8^2) = 12.8 away and is taken
    // instead.
    mover.state.position = Vec4f(25, 1, 8, 0);
    mover.UpdateBreadcrumbs(1.1f);
    ASSERT_EQ(owner.breadcrumbs.Count(), 3u);
    EXPECT_FLOAT_EQ(owner.breadcrumbs.At(owner.breadcrumbs.Newest()).position.x, 30.0f) << "5 to the side";
    // The heading points 100 ahead along the body.
    const Vec3f ahead = Quat::RotateVector(owner.breadcrumbs.At(owner.breadcrumbs.Newest()).rotation, Vec3f(0, 0, 1));
    EXPECT_NEAR(ahead.z, 1.0f, 1e-5f);
    mover.state.position = Vec4f(2000, 1, 0, 0);
    mover.UpdateBreadcrumbs(1.1f);
    // The old nodes would lead a respawn back to where the vehicle jumped from, so only the new
    // point is left.
    EXPECT_EQ(owner.breadcrumbs.Count(), 1u) << "a jump over 1000 starts the trail again";
}

TEST_F(CrashTest, TheSafePointRules)
{
    struct Case {
        const char* what;
        Vec3f point;
        int32_t worldKind;
        int32_t wheelsDown;
        Quat orientation;
        float groundNormalY;
        float water;
        bool safe;
    };
    const Quat level;
    // Each unsafe case breaks one rule and keeps the others. The edge value 65500 is still safe
    // and 65501 is not; in world kind 2 the origin is already outside, because only the island
    // counts there.
    const Case cases[] = {
        {"on flat ground", {0, 1, 0}, 0, 4, level, 1.0f, 0.0f, true},
        {"at the world's edge", {65500, 1, 0}, 0, 4, level, 1.0f, 0.0f, true},
        {"beyond it", {65501, 1, 0}, 0, 4, level, 1.0f, 0.0f, false},
        {"outside the island", {0, 1, 0}, 2, 4, level, 1.0f, 0.0f, false},
        {"on the island", {-50875 + 2625, 1, -59875}, 2, 4, level, 1.0f, 0.0f, true},
        {"a wheel up", {0, 1, 0}, 0, 3, level, 1.0f, 0.0f, false},
        {"on its roof", {0, 1, 0}, 0, 4, kRoof, 1.0f, 0.0f, false},
        {"nose up", {0, 1, 0}, 0, 4, Quat::FromAxisAngle(Vec3f(1, 0, 0), -0.6f), 1.0f, 0.0f, false},
        {"a steep ground", {0, 1, 0}, 0, 4, level, 0.81f, 0.0f, false},
        {"a wheel in water", {0, 1, 0}, 0, 4, level, 1.0f, 0.2f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        services.worldKind = c.worldKind;
        MakeVehicle(false);
        SetWheelsDown(c.wheelsDown);
        mover.state.orientation = c.orientation;
        // The z part completes the vector to length 1: for a y of 0.81 it is about 0.59, a slope
        // of some 36 degrees.
        mover.record.probedNormal = Vec3f(0, c.groundNormalY, std::sqrt(1.0f - c.groundNormalY * c.groundNormalY));
        // Written in every case, zero included, because the owner keeps the depth from one case to
        // the next.
        owner.wheelWaterDepth[2] = c.water;
        EXPECT_EQ(mover.IsSafePoint(c.point), c.safe);
    }
}

TEST_F(CrashTest, APlacementOf150IsImmediateAnd250GoesThroughTheGamesTeleport)
{
    MakeVehicle(true);
    mover.state.velocity = Vec4f(5, 0, 0, 0);
    mover.PlaceVehicle(Vec3f(150, 7, 0), Quat(), false);
    EXPECT_FLOAT_EQ(mover.state.position.x, 150.0f);
    EXPECT_FLOAT_EQ(mover.state.position.y, 8.0f) << "raised by the owner's spawn offset";
    EXPECT_EQ(mover.state.velocity.x, 0.0f);
    EXPECT_EQ(mover.record.displayLean, -1000.0f);
    EXPECT_EQ(services.viewResets, 1);
    // Measured from the vehicle, now at 150, this is a move of 250, not of 400.
    mover.PlaceVehicle(Vec3f(400, 7, 0), Quat(), false);
    EXPECT_FLOAT_EQ(mover.state.position.x, 150.0f) << "handed to the teleport";
    EXPECT_EQ(services.teleports, 1);
    EXPECT_FLOAT_EQ(services.teleportTarget.x, 400.0f);
    services.teleportBusy = true;
    // A refused teleport has no fallback: the vehicle neither moves nor keeps the request for
    // later.
    mover.PlaceVehicle(Vec3f(400, 7, 0), Quat(), false);
    EXPECT_EQ(services.teleports, 1) << "dropped while the teleport is busy";
    EXPECT_FLOAT_EQ(mover.state.position.x, 150.0f);
    // A vehicle nobody drives goes anywhere at once.
    MakeVehicle(false);
    mover.PlaceVehicle(Vec3f(400, 7, 0), Quat(), false);
    EXPECT_FLOAT_EQ(mover.state.position.x, 400.0f);
}

TEST_F(CrashTest, AMoveOfThePlayerIsTakenOnceAtTheNextStateCheckKeepingTheHeading)
{
    MakeVehicle(true);
    const Quat heading = Quat::FromAxisAngle(Vec3f(0, 1, 0), 1.0f);
    mover.state.orientation = heading;
    owner.breadcrumbs.Push(Vec3f(3, 1, 0), Quat(), false);
    owner.teleportTarget = Vec3f(120.0f, 5.0f, 30.0f);
    // The request flag is what makes the next CheckState take the target; that call clears it, and
    // the second one below finds nothing to do.
    owner.teleportRequest = 1;
    EXPECT_TRUE(mover.CheckState(0.01f));
    EXPECT_FLOAT_EQ(mover.state.position.x, 120.0f);
    EXPECT_FLOAT_EQ(mover.state.position.y, 6.0f) << "at its height, raised by the spawn offset";
    EXPECT_FLOAT_EQ(mover.state.orientation.w, heading.w);
    EXPECT_EQ(owner.teleportRequest, 0);
    EXPECT_TRUE(owner.breadcrumbs.IsEmpty()) << "a teleport of the game starts the trail again";
    EXPECT_EQ(mover.record.engineCut, 1);
    EXPECT_EQ(services.viewResets, 1);
    mover.CheckState(0.01f);
    EXPECT_EQ(mover.placements, 1) << "taken once";
    // The engine is cut only for the step that places the vehicle.
    EXPECT_EQ(mover.record.engineCut, 0);
}

TEST_F(CrashTest, TheRacesStartPlacesThePlayersVehicleOnceAndAfresh)
{
    // What the vehicle went through before the race (a wreck, air, a gear, engine speed) stays
    // behind at the start point.
    MakeVehicle(true);
    mover.record.wreckState = 1;
    mover.record.airtime = 2.5f;
    mover.record.gearClock = 0.7f;
    mover.record.shownEngineSpeed = 5000.0f;
    mover.state.velocity = Vec4f(5, 0, 0, 0);
    services.raceStart = Vec3f(40.0f, 3.0f, -4.0f);
    services.raceStartWaiting = true;
    EXPECT_TRUE(mover.CheckState(0.01f));
    EXPECT_FLOAT_EQ(mover.state.position.x, 40.0f);
    EXPECT_EQ(mover.state.velocity.x, 0.0f);
    // A default record gives the expected values, so the test holds even if those defaults change.
    const IT_Dyn_VehicleMove_G::Record fresh;
    EXPECT_EQ(mover.record.wreckState, fresh.wreckState);
    EXPECT_EQ(mover.record.airtime, fresh.airtime);
    EXPECT_EQ(mover.record.gearClock, fresh.gearClock);
    EXPECT_EQ(mover.record.shownEngineSpeed, fresh.shownEngineSpeed);
    // The renewal must not lose what ties the record to its vehicle: the player and the wheels
    // survive it.
    EXPECT_EQ(mover.record.hasLocalPlayer, 1) << "still the player's";
    EXPECT_EQ(mover.record.wheelCount, 4u);
    EXPECT_EQ(mover.record.engineCut, 1);
    // A value a new race start would wipe. It has to outlive the second check, since the services
    // gave the start point out once.
    mover.record.airtime = 1.0f;
    mover.CheckState(0.01f);
    EXPECT_EQ(mover.placements, 1) << "taken once";
    EXPECT_EQ(mover.record.airtime, 1.0f);
}

TEST_F(CrashTest, TheWorldEdgeFadesOverTheLast500AndRespawnsAtTheBorder)
{
    struct Case {
        int32_t worldKind;
        float x;
        float fade;
    };
    // The fade is the way past 65500 divided by 500, on either side of the origin: 250 / 500 = 0.5
    // and 400 / 500 = 0.8. The island's border is narrower: 50 beyond the offset of 2625 that
    // still counts as safe, the fade is already at one half.
    const Case cases[] = {{0, 0.0f, 0.0f}, {0, 65750.0f, 0.5f}, {0, -65900.0f, 0.8f}, {2, -50875.0f + 2675.0f, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        services.worldKind = c.worldKind;
        MakeVehicle(true);
        mover.state.position = Vec4f(c.x, 1, c.worldKind == 2 ? -59875.0f : 0.0f, 0);
        mover.CheckWorldEdge();
        EXPECT_NEAR(services.edgeFade, c.fade, 1e-3f);
    }
    services.worldKind = 0;
    ClearPooledList16(owner.breadcrumbs);
    owner.breadcrumbs.Push(Vec3f(65850, 1, 0), Quat(), false);
    MakeVehicle(true);
    // 500 past the start of the fade, so it is full and the respawn is due. The node is 150 back,
    // near enough for an immediate placement, and the position changes within this call.
    mover.state.position = Vec4f(66000, 1, 0, 0);
    mover.CheckWorldEdge();
    EXPECT_FLOAT_EQ(services.edgeFade, 1.0f);
    EXPECT_EQ(services.rtcRequests, 1);
    EXPECT_FLOAT_EQ(mover.state.position.x, 65850.0f) << "no cut-scene to wait for";
    mover.ClearEdgeFade();
    EXPECT_EQ(services.edgeFade, 0.0f);
}
