/*
 * Calls the mover's crash steps by hand and checks the damage and the wreck state they leave.
 * OnCollide rates a contact and records its damage, which UpdateWreck then spreads over the
 * owner's zones before it decides whether the vehicle is wrecked; UpdateAirtime and
 * UpdateWaterDamage reach the underbody, zone 9, without a contact. OnContactCreated changes the
 * contact itself. The damage sets live in the owner and the rest in the mover's record, so a test
 * that runs several cases has to renew both.
 */
#include "tests/game/vehicles/CrashFixture.h"

namespace {

float Zone(const MVehicle_G& owner, int32_t set, int32_t zone)
{
    return owner.damage[set].zones[zone];
}

} // namespace

TEST_F(CrashTest, ALandingDamagesTheUnderbodyOnlyAfterADropOfMoreThan100)
{
    struct Case {
        float takeoff;
        float landing;
        float zone9;
    };
    // Drops of exactly 100, of 100.1, and of exactly 100 again but across height zero: the limit
    // itself does no damage, and the sign of the heights plays no part.
    const Case cases[] = {{200.0f, 100.0f, 0.0f}, {200.0f, 99.9f, 1.0f}, {50.0f, -50.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.landing);
        // The owner serves all the cases and MakeVehicle keeps its damage, so the previous landing
        // is wiped here.
        owner.damage[MVehicle_G::kDamageSet] = ZoneValueSet();
        MakeVehicle(false);
        SetWheelsDown(0);
        mover.state.position.y = c.takeoff;
        mover.record.takeoffHeight = c.takeoff;
        // A step with all wheels up must come first: it builds the airtime that the step with the
        // wheels down ends. That later step compares the heights, clears the airtime and takes the
        // landing height as the new takeoff height.
        mover.UpdateAirtime(0.5f);
        EXPECT_FLOAT_EQ(mover.record.airtime, 0.5f);
        SetWheelsDown(4);
        mover.state.position.y = c.landing;
        mover.UpdateAirtime(0.01f);
        EXPECT_FLOAT_EQ(Zone(owner, MVehicle_G::kDamageSet, 9), c.zone9);
        EXPECT_FLOAT_EQ(mover.record.airtime, 0.0f);
        EXPECT_FLOAT_EQ(mover.record.takeoffHeight, c.landing);
    }
}

TEST_F(CrashTest, PartialAirtimeRunsWhileAWheelIsUpAndTheTouchdownStepKeepsIt)
{
    MakeVehicle(false);
    // Wheels 0 and 1 touch, 2 and 3 are up. This is enough for the partial airtime, 2 x 0.25 =
    // 0.5, while the full airtime needs every wheel off the ground.
    SetWheelsDown(2);
    mover.UpdateAirtime(0.25f);
    mover.UpdateAirtime(0.25f);
    EXPECT_FLOAT_EQ(mover.record.partialAirtime, 0.5f);
    EXPECT_FLOAT_EQ(mover.record.touchdownPartialAirtime, 0.0f);
    EXPECT_FLOAT_EQ(mover.record.airtime, 0.0f) << "two wheels still touch";
    SetWheelsDown(4);
    // The touchdown step moves the 0.5 over to touchdownPartialAirtime, where it lasts for one
    // step. UpdateWreck reads it there to judge how the vehicle landed, so it has to run before
    // the next UpdateAirtime.
    mover.UpdateAirtime(0.01f);
    EXPECT_FLOAT_EQ(mover.record.partialAirtime, 0.0f);
    EXPECT_FLOAT_EQ(mover.record.touchdownPartialAirtime, 0.5f);
    mover.UpdateAirtime(0.01f);
    EXPECT_FLOAT_EQ(mover.record.touchdownPartialAirtime, 0.0f);
}

TEST_F(CrashTest, OtherBodiesCollideOnlyWithASolidVehicle)
{
    MakeVehicle(false);
    CrashMover other;
    // The same contact goes in all three times. Only the other body and the owner's solid flag
    // differ, so the result hangs on those two.
    PhysContact c = WallContact(Vec3f(0, 1, 2), Vec3f(0, 0, -1), Vec3f(0, 0, 1), 1.0f);
    owner.solid = 0;
    EXPECT_FALSE(mover.OnCollide(&other, c));
    EXPECT_TRUE(mover.OnCollide(nullptr, c)) << "the static world always";
    owner.solid = 1;
    EXPECT_TRUE(mover.OnCollide(&other, c));
}

TEST_F(CrashTest, ThePlayersVehicleTouchingACatchableHubVehicleAsksForTheCatch)
{
    struct Case {
        const char* what;
        bool player;            // the mover carries the local player
        uint32_t moverFlags;    // the mover's contact flags
        bool otherPlayer;       // the touched body carries the local player
        uint32_t otherFlags;
        int32_t caught;         // 0 none, 1 the touched body, 2 the mover
    };
    // 0x102 and 0x100 differ in the bit 0x2, and that bit alone turns a touch into a catch. The
    // last case swaps the roles: the mover is the catchable one and the player's vehicle is the
    // other body, so the mover itself is reported.
    const Case cases[] = {
        {"player touches a catchable vehicle", true, 0, false, 0x102, 1},
        {"player touches plain traffic", true, 0, false, 0x100, 0},
        {"another car touches a catchable vehicle", false, 0, false, 0x102, 0},
        {"the catchable vehicle touches the player", false, 0x102, true, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The stored addresses point at the previous case's local body, which is gone by now.
        services.caught.clear();
        MakeVehicle(c.player);
        // Set by hand on both bodies, so that the case alone says which of the two carries the
        // player.
        mover.record.hasLocalPlayer = c.player ? 1 : 0;
        owner.solid = 1;
        mover.contactFlags = c.moverFlags;
        CrashMover other;
        other.record.hasLocalPlayer = c.otherPlayer ? 1 : 0;
        other.contactFlags = c.otherFlags;
        PhysContact contact = WallContact(Vec3f(0, 1, 2), Vec3f(0, 0, -1), Vec3f(0, 0, 1), 1.0f);
        mover.OnCollide(&other, contact);
        const std::vector<const PhysicObj_Z*> none;
        const std::vector<const PhysicObj_Z*> expected =
            c.caught == 0 ? none : std::vector<const PhysicObj_Z*>{c.caught == 1 ? static_cast<const PhysicObj_Z*>(&other) : &mover};
        EXPECT_EQ(services.caught, expected);
    }
}

TEST_F(CrashTest, ThePlayersVehicleTouchingALiveryObjectHandsItsAgentToTheRegistry)
{
    constexpr Handle_Z kLiveryAgent{0x555};
    constexpr Handle_Z kOwnAgent{0x777};
    struct Case {
        const char* what;
        bool player;
        uint32_t moverFlags;
        bool otherPlayer;
        uint32_t otherFlags;
        Handle_Z collected;     // none when 0
    };
    // The agent handed over is that of the livery object, whichever side it is on: the other
    // body's agent when the player's mover touches it, the mover's own when the mover is the
    // livery object.
    const Case cases[] = {
        {"player touches a livery object", true, 0, false, 0x400, kLiveryAgent},
        {"player touches a plain body", true, 0, false, 0x100, Handle_Z()},
        {"another car touches a livery object", false, 0, false, 0x400, Handle_Z()},
        {"the livery object touches the player", false, 0x400, true, 0, kOwnAgent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        services.liveries.clear();
        MakeVehicle(c.player);
        mover.ownerHandle = kOwnAgent;
        mover.record.hasLocalPlayer = c.player ? 1 : 0;
        owner.solid = 1;
        mover.contactFlags = c.moverFlags;
        CrashMover other;
        other.SetOwnerAgent(kLiveryAgent);
        other.record.hasLocalPlayer = c.otherPlayer ? 1 : 0;
        other.contactFlags = c.otherFlags;
        PhysContact contact = WallContact(Vec3f(0, 1, 2), Vec3f(0, 0, -1), Vec3f(0, 0, 1), 1.0f);
        mover.OnCollide(&other, contact);
        const std::vector<Handle_Z> expected =
            c.collected.Value() != 0 ? std::vector<Handle_Z>{c.collected} : std::vector<Handle_Z>{};
        EXPECT_EQ(services.liveries, expected);
    }
}

TEST_F(CrashTest, AHeadOnCrashIntoAWallFillsTheFrontZonesAndWrecksTheCar)
{
    MakeVehicle(true);
    SetWheelsDown(4);
    services.rtcLoaded = true;   // the wreck waits for the cut-scene
    // 30 m/s into a wall ahead: c = 30, X = 25, D1 = 25 x 0.01 x 20 = 5.
    PhysContact c = WallContact(Vec3f(0, 1, 2.2f), Vec3f(0, 0, -1), Vec3f(0, 0, 30), 30000.0f);
    // OnCollide only records the damage, 5 here. The zones stay as they were until UpdateWreck
    // spreads it.
    EXPECT_TRUE(mover.OnCollide(nullptr, c));
    EXPECT_FLOAT_EQ(mover.record.collisionDamage, 5.0f);
    EXPECT_GT(mover.record.collisionDamageB, 0.0f);
    // One step does three things in order: it spreads the 5 over the front zones, where each stops
    // at 1, clears the recorded damage, and finds the car wrecked by it. Zones 0 and 2 fill along
    // with zone 1, which the wall struck.
    mover.UpdateWreck(0.01f);
    const ZoneValueSet& hurt = owner.damage[MVehicle_G::kDamageSet];
    EXPECT_FLOAT_EQ(hurt.zones[1], 1.0f);
    EXPECT_FLOAT_EQ(hurt.zones[0], 1.0f);
    EXPECT_FLOAT_EQ(hurt.zones[2], 1.0f);
    for (int32_t zone : {3, 4, 5, 6, 7, 8, 9})
        EXPECT_FLOAT_EQ(hurt.zones[zone], 0.0f) << zone;
    EXPECT_GT(owner.damage[MVehicle_G::kDentSet].zones[1], 0.0f);
    EXPECT_EQ(mover.record.wreckState, IT_Dyn_VehicleMove_G::kWrecked);
    EXPECT_EQ(services.rtcRequests, 1) << "the player's wreck asks for the death cut-scene";
    EXPECT_EQ(mover.record.collisionDamage, 0.0f) << "a step's damage is spread once";
    EXPECT_FLOAT_EQ(mover.record.spreadCollisionDamage, 5.0f) << "kept for the hit's pad vibration";
}

TEST_F(CrashTest, AWheelContactWithinItsTravelRecordsNoImpactAndNoDamage)
{
    MakeVehicle(true);
    PhysContact c = WallContact(Vec3f(0, 0, 1.3f), Vec3f(0, 0, -1), Vec3f(0, 0, 30), 30000.0f);
    // Naming a probe makes this a wheel's contact. It is judged by softDepthLimit: 0.2 is within
    // the 0.3 of travel and leaves no trace, 0.4 further down is past it and counts as a hit, with
    // the same speed and impulse.
    c.probe = &mover.probes[0];
    c.material.softDepthLimit = 0.3f;
    c.depth = 0.2f;
    EXPECT_TRUE(mover.OnCollide(nullptr, c));
    EXPECT_EQ(mover.record.largestImpulse, 0.0f);
    EXPECT_EQ(mover.record.collisionDamage, 0.0f);
    EXPECT_EQ(mover.record.collisionDamageB, 0.0f);
    c.depth = 0.4f;
    mover.OnCollide(nullptr, c);
    EXPECT_GT(mover.record.collisionDamage, 0.0f) << "past its travel the wheel hits";
}

TEST_F(CrashTest, OneContactThrowsAtMost20LoosePartsThenASecondOfCoolDown)
{
    MakeVehicle(true);
    // Near the camera, so that the scrape's emitter record is kept.
    owner.viewDistance = 0.0f;
    // Below zero the cool-down has run out and parts may fly. MakeVehicle resets the record, so
    // this has to follow it.
    mover.record.detachCooldown = -0.01f;
    // At a speed of 100 the count would be 0.5 x 100 = 50, which the limit cuts to 20.
    PhysContact c = WallContact(Vec3f(0, 1, 2), Vec3f(0, 0, -1), Vec3f(0, 0, 100), 50.0f);
    mover.OnCollide(nullptr, c);
    EXPECT_EQ(services.parts, 20);
    EXPECT_FLOAT_EQ(mover.record.detachCooldown, 1.0f);
    EXPECT_EQ(owner.contactEffects.size(), 1u);
    mover.OnCollide(nullptr, c);
    EXPECT_EQ(services.parts, 20) << "cooling down";
    // Ends the cool-down by hand. The slower contact then adds floor(3.5) = 3 parts to the 20
    // already counted.
    mover.record.detachCooldown = -0.01f;
    c.relativeVelocity = Vec4f(0, 0, 7, 0);
    mover.OnCollide(nullptr, c);
    EXPECT_EQ(services.parts, 23) << "floor(0.5 x 7)";
}

TEST_F(CrashTest, ABikeLandingFlatRecordsTheImpulseButThrowsNoPartsAndPlaysNoEffect)
{
    // The same flat landing for both categories: 1 is the bike, which is spared the parts and the
    // effect, and 2 shows that the contact would otherwise cause them.
    for (int32_t category : {1, 2}) {
        SCOPED_TRACE(category);
        owner.category = category;
        owner.contactEffects.clear();
        owner.viewDistance = 0.0f;
        services.parts = 0;
        MakeVehicle(true);
        mover.record.detachCooldown = -0.01f;
        // A normal straight up and a velocity straight down make this a landing. Both categories
        // record its impulse of 40, but for the bike it is kept out of largestNonLandingImpulse.
        PhysContact c = WallContact(Vec3f(0, 0, 0), Vec3f(0, 1, 0), Vec3f(0, -8, 0), 40.0f);
        mover.OnCollide(nullptr, c);
        EXPECT_FLOAT_EQ(mover.record.largestImpulse, 40.0f);
        EXPECT_EQ(services.parts > 0, category == 2);
        EXPECT_EQ(!owner.contactEffects.empty(), category == 2);
        EXPECT_EQ(mover.record.largestNonLandingImpulse > 0.0f, category == 2);
    }
}

TEST_F(CrashTest, TheWreckRules)
{
    struct Case {
        const char* what;
        bool player;
        bool remote;
        bool forced;
        float zone;          // damage of zone 1 before the step
        float newDamage;     // the step's total of record 1
        float speed;
        Quat orientation;
        float sideways;
        float touchdownAirtime;
        uint8_t wreck;
    };
    const Quat level;
    const Quat roof = Quat::FromAxisAngle(Vec3f(0, 0, 1), 3.14159265f);
    const Quat nose = Quat::FromAxisAngle(Vec3f(1, 0, 0), 1.0f);
    // The numbers sit just beside the limits from SetUp: new damage 0.6 against 0.5, speed 41
    // against the wear speed 40, sideways 21 and 19 against 20. A full zone alone wrecks nothing;
    // it takes new damage or speed as well. A forced wreck spares the player's vehicle, and an AI
    // copy is not wrecked even on its roof.
    const Case cases[] = {
        {"intact", false, false, false, 0.0f, 0.0f, 10.0f, level, 0.0f, 0.0f, 0},
        {"forced, no player", false, false, true, 0.0f, 0.0f, 0.0f, level, 0.0f, 0.0f, 1},
        {"forced, the player's", true, false, true, 0.0f, 0.0f, 0.0f, level, 0.0f, 0.0f, 0},
        {"zone at 1, slow, no new damage", false, false, false, 1.0f, 0.0f, 10.0f, level, 0.0f, 0.0f, 0},
        {"zone at 1, new damage", false, false, false, 1.0f, 0.6f, 10.0f, level, 0.0f, 0.0f, 1},
        {"zone at 1, faster than the wear speed", false, false, false, 1.0f, 0.0f, 41.0f, level, 0.0f, 0.0f, 1},
        {"upside down", false, false, false, 0.0f, 0.0f, 0.0f, roof, 0.0f, 0.0f, 1},
        {"sideways at 21", false, false, false, 0.0f, 0.0f, 21.0f, level, 21.0f, 0.0f, 1},
        {"sideways at 19", false, false, false, 0.0f, 0.0f, 19.0f, level, 19.0f, 0.0f, 0},
        {"landed on its nose", false, false, false, 0.0f, 0.0f, 0.0f, nose, 0.0f, 0.4f, 1},
        {"landed level", false, false, false, 0.0f, 0.0f, 0.0f, level, 0.0f, 0.4f, 0},
        {"an AI copy, upside down", false, true, false, 0.0f, 0.0f, 0.0f, roof, 0.0f, 0.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        services.forceDestroy = c.forced;
        owner.isRemote = c.remote ? 1 : 0;
        owner.damage[MVehicle_G::kDamageSet] = ZoneValueSet();
        owner.damage[MVehicle_G::kDamageSet].zones[1] = c.zone;
        owner.damage[MVehicle_G::kDamageSet].total = c.newDamage;
        MakeVehicle(c.player);
        SetWheelsDown(4);
        mover.state.orientation = c.orientation;
        // The sideways speed is read from the velocity, while the speed is a record field of its
        // own, so the sideways cases have to fill in both.
        mover.state.velocity = Vec4f(c.sideways, 0.0f, 0.0f, 0.0f);
        mover.record.speed = c.speed;
        mover.record.touchdownPartialAirtime = c.touchdownAirtime;
        mover.UpdateWreck(0.01f);
        EXPECT_EQ(mover.record.wreckState, c.wreck);
        // The total is taken whether or not the vehicle was wrecked, so the same damage cannot
        // count again in the next step.
        EXPECT_EQ(owner.damage[MVehicle_G::kDamageSet].total, 0.0f) << "the new damage is taken";
    }
    services.forceDestroy = false;
    // The AI copy was repaired in the same step.
    EXPECT_EQ(owner.damage[MVehicle_G::kDamageSet].zones[1], 0.0f);
}

TEST_F(CrashTest, MoreThanASecondInATornadoWrecksWithTheTornadoState)
{
    MakeVehicle(false);
    services.inTornado = true;
    // Nine steps make 0.9 s, still within the second.
    for (int i = 0; i < 9; ++i)
        mover.UpdateWreck(0.1f);
    EXPECT_EQ(mover.record.wreckState, IT_Dyn_VehicleMove_G::kIntact);
    // Ten steps of 0.1f add up to about 1, and rounding decides on which side of it. The eleventh
    // makes sure the limit is passed, and the loss must still be reported just once.
    mover.UpdateWreck(0.1f);
    mover.UpdateWreck(0.1f);
    EXPECT_EQ(mover.record.wreckState, IT_Dyn_VehicleMove_G::kWreckedByTornado);
    EXPECT_EQ(services.tornadoLosses, 1);
}

TEST_F(CrashTest, ThePlayersWreckRespawnsRepairedOnceTheCutSceneReachesFrame1)
{
    MakeVehicle(true);
    // Oldest first: the node at 30, then the one at 5. The vehicle stands at x = 0, so the newest
    // node is too near to respawn at.
    owner.breadcrumbs.Push(Vec3f(30, 1, 0), Quat(), false);
    owner.breadcrumbs.Push(Vec3f(5, 1, 0), Quat(), false);
    owner.damage[MVehicle_G::kDamageSet].zones[4] = 1.0f;
    owner.damage[MVehicle_G::kDamageSet].total = 1.0f;
    // A loaded cut-scene that stands at frame 0 holds the respawn back; the wreck lasts until the
    // test moves the frame to 1.
    services.rtcLoaded = true;
    services.rtcFrame = 0;
    mover.UpdateWreck(0.01f);
    EXPECT_EQ(mover.record.wreckState, IT_Dyn_VehicleMove_G::kWrecked);
    mover.UpdateWreck(0.01f);
    EXPECT_EQ(mover.record.wreckState, IT_Dyn_VehicleMove_G::kWrecked) << "the cut-scene plays";
    // Two steps give 0.020. The further 0.001 shows that the wreck starts the timer just above
    // zero.
    EXPECT_FLOAT_EQ(mover.record.wreckTimer, 0.021f);
    services.rtcFrame = 1;
    mover.UpdateWreck(0.01f);
    EXPECT_EQ(mover.record.wreckState, IT_Dyn_VehicleMove_G::kIntact);
    EXPECT_EQ(owner.damage[MVehicle_G::kDamageSet].zones[4], 0.0f);
    EXPECT_FLOAT_EQ(mover.state.position.x, 30.0f) << "the breadcrumb at least 10 away";
    // The node at 5 was dropped on the way to the one at 30, which stays in the trail.
    EXPECT_EQ(owner.breadcrumbs.Count(), 1u);
}

TEST_F(CrashTest, DeepWaterHitsTheUnderbodyAtOnceWhenSlowAndAfterHalfASecondWhenFast)
{
    struct Case {
        int32_t category;
        float speed;
        int steps;   // of 0.2 s
        float zone9;
    };
    // At speed 10, two steps make 0.4 s and leave the underbody whole, while three make 0.6 s and
    // hit it. At speed 2 the first step is enough. Category 6 takes no damage from deep water,
    // even when slow and after 0.6 s.
    const Case cases[] = {{2, 2.0f, 1, 1.0f}, {2, 10.0f, 2, 0.0f}, {2, 10.0f, 3, 1.0f}, {6, 2.0f, 3, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category * 100 + c.steps);
        owner.category = c.category;
        owner.damage[MVehicle_G::kDamageSet] = ZoneValueSet();
        MakeVehicle(true);
        mover.record.deepWater = 1;
        mover.state.velocity = Vec4f(c.speed, 0, 0, 0);
        for (int i = 0; i < c.steps; ++i)
            mover.UpdateWaterDamage(0.2f);
        EXPECT_FLOAT_EQ(owner.damage[MVehicle_G::kDamageSet].zones[9], c.zone9);
    }
}

TEST_F(CrashTest, AFastCarAlongAKerbGetsTheBlendedNormalAndAScaledDepth)
{
    MakeVehicle(false);
    // The contact lies ahead of this centre, at z = 1.5 against 0, so a normal that leans toward
    // the centre gets a negative z.
    mover.state.position = Vec4f(0, 1, 0, 0);
    // A sloped kerb edge beside the front right wheel.
    const Vec3f kerb(-0.6f, 0.8f, 0.0f);
    PhysContact slow = WallContact(Vec3f(1, 0.6f, 1.5f), kerb, Vec3f(0, 0, 20), 1.0f);
    slow.normal.w = 1.0f;
    slow.depth = 0.1f;
    // Copied before the first call, because OnContactCreated rewrites the contact in place and
    // both speeds need the same input.
    PhysContact fast = slow;
    mover.record.speed = 3.0f;
    mover.OnContactCreated(slow);
    EXPECT_NEAR(slow.normal.Xyz().Length(), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(slow.normal.z, 0.0f) << "below 5 m/s the level terms stay the contact's";
    mover.record.speed = 20.0f;
    mover.OnContactCreated(fast);
    const Vec3f n = fast.normal.Xyz();
    EXPECT_NEAR(n.Length(), 1.0f, 1e-5f);
    EXPECT_LT(n.z, -0.02f) << "fast: the blend leans toward the body centre, behind the contact";
    // The depth was measured along the kerb's normal, so it shrinks by the cosine between that
    // normal and the blended one. Both have length 1, which makes their dot product that cosine
    // and never more than 1.
    EXPECT_NEAR(fast.depth, 0.1f * Vec3f::Dot(n, kerb), 1e-6f);
    EXPECT_LT(fast.depth, 0.1f);
    EXPECT_GT(fast.normal.w, 0.0f);
    EXPECT_LT(fast.normal.w, 1.0f);

    // Against another body: terms 0 and 2 of both friction sets go, the normal stays.
    CrashMover other;
    PhysContact body = WallContact(Vec3f(1, 0.6f, 1.5f), kerb, Vec3f(0, 0, 20), 1.0f);
    // Naming another body leads to the other treatment: only friction terms are cleared, though
    // the speed is still the 20 that blended the normal above.
    body.other = &other;
    body.material.frictionA.c[0] = body.material.frictionA.c[1] = body.material.frictionA.c[2] = 0.5f;
    body.material.frictionB = body.material.frictionA;
    mover.OnContactCreated(body);
    EXPECT_EQ(body.material.frictionA.c[0], 0.0f);
    EXPECT_EQ(body.material.frictionA.c[2], 0.0f);
    EXPECT_EQ(body.material.frictionB.c[0], 0.0f);
    EXPECT_EQ(body.material.frictionB.c[2], 0.0f);
    EXPECT_EQ(body.material.frictionA.c[1], 0.5f);
    EXPECT_EQ(body.normal.x, kerb.x);

    // Nothing is rounded while wrecked.
    PhysContact wrecked = WallContact(Vec3f(1, 0.6f, 1.5f), Vec3f(-1, 0, 0), Vec3f(0, 0, 20), 1.0f);
    // Set last, since the wreck state switches the rounding off for every contact that follows.
    // The normal and the depth of 0.05 must come out exactly as they went in.
    mover.record.wreckState = IT_Dyn_VehicleMove_G::kWrecked;
    mover.OnContactCreated(wrecked);
    EXPECT_EQ(wrecked.normal.x, -1.0f);
    EXPECT_EQ(wrecked.depth, 0.05f);
}

TEST_F(CrashTest, RepairLowersEveryZoneOfTheThreeRecordsByOne)
{
    MakeVehicle(false);
    // One zone in each set, all at most 1, so a single repair has to bring the largest value of
    // every set down to exactly 0.
    owner.damage[0].zones[2] = 0.5f;
    owner.damage[1].zones[9] = 1.0f;
    owner.damage[2].zones[4] = 0.8f;
    mover.Repair();
    for (const ZoneValueSet& set : owner.damage)
        EXPECT_EQ(GetMaxDamageValue(set), 0.0f);
}
