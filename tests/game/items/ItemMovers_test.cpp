/*
 * Steps the game's prop, thrown body, debris, jet and bird movers with chosen inputs and checks
 * the forces, sounds, timers and paths that result, then reads a spline through a cursor. Test
 * subclasses answer the questions a mover asks of the world, such as ground height, player
 * position and random draw, and record sounds instead of playing them. Tuning values come from a
 * global parameter store, which a test installs before it calls Init on the mover that reads them.
 */
#include "game/items/ItemMovers.h"

#include "engine/kernel/Globals.h"
#include "engine/geometry/Spline_Z.h"
#include "engine/kernel/ParameterStore.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/Node_Z.h"
#include "game/items/F14_G.h"
#include "game/items/IT_BIRD_G.h"
#include "game/items/SplineCursor.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TestClassManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace {

/// A prop mover whose impact sounds are recorded instead of played.
class RecordingProp : public IT_DYNOBJMove_G {
public:
    void PlayImpactSound(int32_t symbol, float pitch) override { played.push_back({symbol, pitch}); }
    struct Sound {
        int32_t symbol;
        float pitch;
    };
    std::vector<Sound> played;
};

/// A debris mover whose sounds are recorded and whose player stands where the test puts it.
class RecordingDebris : public IT_SmallDebrisMove {
public:
    void PlayImpactSound(int32_t symbol) override { played.push_back(symbol); }
    bool FindPlayerVehicle(Vec3f& out) const override
    {
        out = player;
        // The position is written even when there is no player, so the result alone tells whether
        // it counts.
        return hasPlayer;
    }
    std::vector<int32_t> played;
    Vec3f player;
    bool hasPlayer = true;
};

class LargeDebris : public RecordingDebris {
public:
    // Set in the constructor because Init leaves the lifetime as it is: the 5 s are still there
    // when the lifetime test reads them.
    LargeDebris() { lifetime = 5.0f; }
};

/// A parameter table holding a few entries.
class TableOf : public ParameterStore {
public:
    // Registers itself as the global store, replacing the one in use. The destructor sets null
    // instead of restoring the earlier store, so a table has to live as long as its movers read
    // from it.
    explicit TableOf(std::map<int32_t, float> entries) : entries(std::move(entries)) { SetParameterStore(this); }
    ~TableOf() override { SetParameterStore(nullptr); }
    bool Put(int32_t, uint32_t) override { return false; }
    void Read(int32_t) override {}
    float Get(int32_t index) const override
    {
        const auto found = entries.find(index);
        // An index without an entry reads as 0, so a test lists just the entries it depends on.
        return found != entries.end() ? found->second : 0.0f;
    }
    std::map<int32_t, float> entries;
};

/// A jet over flat ground at height 10, with the player and the random draw that the test sets.
class TestJet : public F14Move_G {
public:
    bool BaseHeight(const Vec3f&, float& out) const override
    {
        out = 10.0f;
        return generated;
    }
    bool FindPlayer(Vec3f& origin, Vec3f& forward) const override
    {
        origin = player;
        forward = facing;
        return hasPlayer;
    }
    float Random() override { return draw; }
    // The jet flies without a node here; the tests read its position, velocity and timer directly.
    Node_Z* OwnerNode() const override { return nullptr; }
    bool generated = true;
    bool hasPlayer = true;
    Vec3f player;
    Vec3f facing{0.0f, 0.0f, 1.0f};
    float draw = 0.25f;
};

/// A bird over flat ground at height 5 on its own node, around the player the test places.
class TestBird : public IT_BirdMove_G {
public:
    bool Altitude(const Vec3f&, float& out) const override
    {
        out = 5.0f;
        return generated;
    }
    bool FindPlayer(Vec3f& origin) const override
    {
        origin = player;
        return hasPlayer;
    }
    Node_Z* OwnerNode() const override { return &node; }
    bool generated = true;
    bool hasPlayer = true;
    Vec3f player;
    Mat4x4Buffer_Z nodeMatrices;
    // Members are built in this order and destroyed in reverse. The buffer exists before the slot
    // points the global at it, and the slot stays in place for the whole life of the node below.
    ScopedSlot<Mat4x4Buffer_Z> nodeMatrixSlot{gData.matrixBuffer1, &nodeMatrices};
    // Mutable because OwnerNode is const but hands out a pointer through which the bird moves the
    // node.
    mutable Node_Z node;
};

} // namespace

TEST(PropMover, TheImpactSoundFollowsTheClosingSpeedAndItsPitchGrowsWithIt)
{
    struct Case {
        float speed;
        int32_t symbol;
        float pitch;
    };
    // Speed 1 is too slow to be heard. The two pitches fit 0.8 + 0.02 × speed: 0.86 at 3 and 0.92
    // at 6.
    for (const Case& c : {Case{1.0f, 0, 0.0f}, Case{3.0f, 132, 0.86f}, Case{6.0f, 131, 0.92f}}) {
        SCOPED_TRACE(c.speed);
        RecordingProp prop;
        prop.Init();
        prop.impactSpeed = c.speed;
        prop.ApplyForces(prop.state, 0.01f);
        if (c.symbol == 0) {
            EXPECT_TRUE(prop.played.empty());
            continue;
        }
        ASSERT_EQ(prop.played.size(), 1u);
        EXPECT_EQ(prop.played[0].symbol, c.symbol);
        EXPECT_NEAR(prop.played[0].pitch, c.pitch, 1e-6f);
        // Playing the sound uses up the impact, so the next step starts from 0.
        EXPECT_EQ(prop.impactSpeed, 0.0f);
    }
}

TEST(PropMover, AnImpactSoundIsNotPlayedTwiceWithinHalfASecond)
{
    RecordingProp prop;
    prop.Init();
    for (int step = 0; step < 12; ++step) {
        prop.BeginStep(prop.state, 0.1f);
        // Set again at each step because a played sound clears it. A silent step is then due to
        // the cooldown and not to a missing impact. The twelve steps cover 1.2 s, too short for a
        // third sound.
        prop.impactSpeed = 3.0f;
        prop.ApplyForces(prop.state, 0.1f);
    }
    // Heard at the first step, then once the 0.5 s cooldown has run out, and not in between.
    EXPECT_EQ(prop.played.size(), 2u);
}

TEST(PropMover, TheSleepRangesGrowWithTheRadiusBetween50And500)
{
    struct Case {
        float radius;
        float first;
        float second;
    };
    // The first range is 50 × radius held between 50 and 500, and the second is half of it: radius
    // 0.5 gives 25, raised to 50; 4 gives 200; 20 gives 1000, lowered to 500.
    for (const Case& c : {Case{0.5f, 50.0f, 25.0f}, Case{4.0f, 200.0f, 100.0f}, Case{20.0f, 500.0f, 250.0f}}) {
        RecordingProp prop;
        prop.Init();
        EXPECT_FLOAT_EQ(prop.farSleepSeen, 1000.0f);
        prop.SetRadius(c.radius);
        prop.ApplyForces(prop.state, 0.01f);
        EXPECT_FLOAT_EQ(prop.farSleepSeen, c.first) << c.radius;
        EXPECT_FLOAT_EQ(prop.farSleepUnseen, c.second) << c.radius;
    }
}

TEST(PropMover, ASmallPropWeighsItsVolumeTimesEntry151WhateverItsDensity)
{
    // Must exist before Init, which copies entry 150 into the density.
    const TableOf table({{150, 700.0f}, {151, 250.0f}});
    RecordingProp prop;
    prop.Init();
    EXPECT_FLOAT_EQ(prop.density, 700.0f) << "entry 150 is the prop's density";
    for (const float density : {10.0f, 4000.0f}) {
        prop.density = density;
        prop.volume = 0.8f;
        prop.UpdateMass();
        // Both densities give 0.8 × 250 = 200, so a volume this small ignores the density.
        EXPECT_FLOAT_EQ(prop.mass, 0.8f * 250.0f);
    }
    // At volume 2 the density counts again. It is still 4000 from the last turn of the loop, which
    // makes 8000.
    prop.volume = 2.0f;
    prop.UpdateMass();
    EXPECT_FLOAT_EQ(prop.mass, 2.0f * 4000.0f);
    // An explicit mass wins over volume and density, and the density is worked back from it: 50 /
    // 2 = 25.
    prop.explicitMass = 50.0f;
    prop.UpdateMass();
    EXPECT_FLOAT_EQ(prop.mass, 50.0f);
    EXPECT_FLOAT_EQ(prop.density, 25.0f);
}

TEST(PropMover, TheDampingPullsAgainstTheMotionAndTheWindPushesARollingBush)
{
    RollingBushMove_G bush;
    bush.Init();
    bush.mass = 10.0f;
    // The motion lies along x alone, so the weight shows up in y and the pull against the motion
    // in x, −0.12 in total.
    bush.state.velocity = Vec4f(Vec3f(2.0f, 0.0f, 0.0f), 0.0f);
    bush.ApplyExternalForces();
    // Weight, then 0.005 × mass × 2 of damping and 0.001 × mass × 2 of drag against x.
    EXPECT_NEAR(bush.forceSum.y, -98.1f, 1e-3f);
    EXPECT_NEAR(bush.forceSum.x, -0.1f - 0.02f, 1e-5f);
}

TEST(ThrownMover, ABodyFadesDuringItsLastSecondAndGoesAfterItsLifetime)
{
    struct Case {
        float age;
        float alpha;
    };
    // The alpha is the time left, capped at 1: at age 4 there are 2 s left, which gives 1, and at
    // 5.5 there is 0.5 s left, which gives 0.5. UpdateFromWorld adds its argument to the age, so
    // each case starts with a new body.
    for (const Case& c : {Case{4.0f, 1.0f}, Case{5.0f, 1.0f}, Case{5.5f, 0.5f}, Case{5.9f, 0.1f}}) {
        ThrownMove_G body;
        body.Init();
        EXPECT_FLOAT_EQ(body.lifetime, 6.0f);
        body.UpdateFromWorld(c.age);
        EXPECT_FLOAT_EQ(ThrownMove_G::FadeAlpha(body.lifetime - body.age), c.alpha) << c.age;
        EXPECT_EQ(body.releaseRequest, 0) << c.age;
    }
    ThrownMove_G body;
    body.Init();
    body.UpdateFromWorld(6.0f);
    EXPECT_EQ(body.releaseRequest, 0) << "at 6.0 exactly it still shows";
    // The lifetime has to be exceeded, not just reached. At 6.01 the body is frozen and its
    // release requested in the same update.
    body.UpdateFromWorld(0.01f);
    EXPECT_EQ(body.releaseRequest, 1);
    EXPECT_EQ(body.frozen, 1);
}

TEST(ThrownMover, TheAirDragAtTwentyIsTheDragAtTen)
{
    Vec3f forces[2];
    const float speeds[2] = {10.0f, 20.0f};
    for (int i = 0; i < 2; ++i) {
        ThrownMove_G body;
        body.Init();
        body.mass = 5.0f;
        body.SetRadius(0.5f);
        body.state.velocity = Vec4f(Vec3f(0.0f, 0.0f, speeds[i]), 0.0f);
        body.ApplyExternalForces();
        forces[i] = body.forceSum;
    }
    // Shows that there is a drag against the motion, since two forces of zero would also pass the
    // comparison below.
    EXPECT_LT(forces[0].z, 0.0f);
    EXPECT_FLOAT_EQ(forces[0].z, forces[1].z);
}

TEST(ThrownMover, ALinkedBodyOneUnitFromItsBoneIsPulledAsForTwoTenths)
{
    LinkedThrownMove_G body;
    body.Init();
    EXPECT_FLOAT_EQ(body.lifetime, 10.0f);
    body.mass = 3.0f;
    // The body is at the origin, so the target is 1 away. The force is mass × 2000 × distance with
    // the distance capped at 0.2, here 3 × 2000 × 0.2 = 1200.
    body.PullTowards(Vec3f(0.0f, 1.0f, 0.0f));
    EXPECT_NEAR(body.forceSum.y, 3.0f * 2000.0f * 0.2f, 1e-3f);
    EXPECT_NEAR(body.forceSum.x, 0.0f, 1e-6f);
    // Cleared so that the second pull is measured alone: 0.1 lies under the cap and gives 600.
    body.forceSum = Vec3f();
    body.PullTowards(Vec3f(0.0f, 0.1f, 0.0f));
    EXPECT_NEAR(body.forceSum.y, 3.0f * 2000.0f * 0.1f, 1e-3f) << "a shorter pull is not stretched";
}

TEST(DebrisMover, TheImpactSoundFollowsTheImpactSpeed)
{
    struct Case {
        float speed;
        int32_t symbol;
    };
    // The symbols are ordered differently from those of a prop: speed 3 gives 131 here and 132
    // there, and the faster impact gives 132 here and 131 there.
    for (const Case& c : {Case{0.5f, 0}, Case{0.8f, 134}, Case{3.0f, 131}, Case{8.0f, 132}}) {
        RecordingDebris piece;
        piece.Init();
        piece.impactSpeed = c.speed;
        piece.ApplyForces(piece.state, 0.01f);
        EXPECT_EQ(piece.played, c.symbol == 0 ? std::vector<int32_t>{} : std::vector<int32_t>{c.symbol}) << c.speed;
    }
}

TEST(DebrisMover, ItsLifetimeDependsOnItsSizeAndOnHowNearThePlayerIs)
{
    struct Case {
        float radius;
        // Chooses the class and with it the starting lifetime, 2 s or 5 s; the radius is set
        // separately.
        bool small;
        float distance;
        float lifetime;
    };
    // Just the piece of radius 1 with the player 50 away is raised to 30 s. At a distance of 100
    // it keeps its 5 s, and a radius of 0.3 keeps the starting lifetime at either distance.
    const Case cases[] = {
        {0.3f, false, 0.0f, 5.0f},  {0.3f, false, 300.0f, 5.0f}, {0.3f, true, 0.0f, 2.0f},
        {0.3f, true, 300.0f, 2.0f}, {1.0f, false, 50.0f, 30.0f}, {1.0f, false, 100.0f, 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        std::unique_ptr<RecordingDebris> piece = c.small ? std::make_unique<RecordingDebris>() : std::make_unique<LargeDebris>();
        piece->Init();
        piece->SetRadius(c.radius);
        piece->player = Vec3f(c.distance, 0.0f, 0.0f);
        piece->UpdateFromWorld(0.5f);
        EXPECT_FLOAT_EQ(piece->lifetime, c.small ? 2.0f : 5.0f) << "the first half second changes nothing";
        // The age reaches 1 s here, and by then the size and the player's distance have been taken
        // into account.
        piece->UpdateFromWorld(0.5f);
        EXPECT_FLOAT_EQ(piece->lifetime, c.lifetime);
    }
    // A large piece given 30 s keeps at most 10 once the player is 100 away.
    LargeDebris piece;
    piece.Init();
    piece.SetRadius(1.0f);
    // The player is still at the origin, next to the piece, which earns it the 30 s.
    piece.UpdateFromWorld(1.0f);
    ASSERT_FLOAT_EQ(piece.lifetime, 30.0f);
    piece.player = Vec3f(0.0f, 0.0f, 150.0f);
    piece.UpdateFromWorld(1.0f);
    EXPECT_FLOAT_EQ(piece.lifetime, 10.0f);
    // The ages add up to 1 + 1 + 9 = 11 s, past the shortened lifetime of 10.
    piece.UpdateFromWorld(9.0f);
    EXPECT_EQ(piece.parked, 1) << "its 10 s are over: frozen and removed";
    EXPECT_EQ(piece.releaseRequest, 1);
}

TEST(DebrisMover, ASmallPieceFeelsGravityOnly)
{
    RecordingDebris piece;
    piece.Init();
    piece.mass = 2.0f;
    // Even at speed 30 no force appears along x, so a small piece has no air drag; what is left is
    // its weight, 2 × 9.81.
    piece.state.velocity = Vec4f(Vec3f(30.0f, 0.0f, 0.0f), 0.0f);
    piece.ApplyExternalForces();
    EXPECT_FLOAT_EQ(piece.forceSum.x, 0.0f);
    EXPECT_FLOAT_EQ(piece.forceSum.y, -2.0f * 9.81f);
}

TEST(JetFlyBy, TheFirstPassComes45SecondsAfterTheStartAndEachNextOneAnIntervalAfterThePassEnded)
{
    // Entry 80 is the interval between passes in seconds, 81 the speed and 82 the height above the
    // ground.
    const TableOf table({{80, 60.0f}, {81, 100.0f}, {82, 50.0f}});
    TestJet jet;
    jet.Init();
    std::vector<float> launches;
    std::vector<float> ends;
    const float dt = 0.5f;
    for (int step = 1; step <= 400; ++step) {
        // The timer is negative while the jet flies and counts up from 0 or more while it is
        // parked. Comparing its sign before and after an update finds the step of each launch and
        // each end. It starts at 60 − 45 = 15, so the launches come at 45 s and near 45 + 24 + 60
        // = 129 s, well within the 200 s simulated.
        const bool parked = jet.waitTimer >= 0.0f;
        jet.Update(dt);
        if (parked && jet.waitTimer < 0.0f)
            launches.push_back(dt * static_cast<float>(step));
        if (!parked && jet.waitTimer >= 0.0f)
            ends.push_back(dt * static_cast<float>(step));
    }
    ASSERT_GE(launches.size(), 2u);
    ASSERT_GE(ends.size(), 1u);
    EXPECT_FLOAT_EQ(launches[0], 45.0f);
    EXPECT_NEAR(ends[0] - launches[0], 24.0f, dt) << "2400 at 100 a second";
    EXPECT_NEAR(launches[1] - ends[0], 60.0f, dt);
}

TEST(JetFlyBy, APassCrossesThePoint300AheadOfThePlayerAtEntry82AboveTheGround)
{
    const TableOf table({{80, 60.0f}, {81, 100.0f}, {82, 50.0f}});
    struct Case {
        Vec3f facing;
        float draw;
    };
    // The draw changes from case to case, yet the middle, length, speed and height of the pass
    // must stay the same. The last facing is tilted upwards: its flat part is 0.8 long and has to
    // be brought to length 1 before the 300 are applied, or the middle would lie at z = 50 + 240
    // instead of 350.
    for (const Case& c : {Case{{0.0f, 0.0f, 1.0f}, 0.0f}, Case{{0.0f, 0.0f, 1.0f}, 0.3f},
                          Case{{0.0f, 0.6f, 0.8f}, 0.7f}}) {
        SCOPED_TRACE(c.draw);
        TestJet jet;
        jet.Init();
        jet.player = Vec3f(100.0f, 3.0f, 50.0f);
        jet.facing = c.facing;
        jet.draw = c.draw;
        ASSERT_TRUE(jet.LaunchJet());
        const Vec3f middle = (jet.position + jet.endPoint) * 0.5f;
        EXPECT_NEAR(middle.x, 100.0f, 1e-3f);
        EXPECT_NEAR(middle.z, 350.0f, 1e-3f);
        EXPECT_NEAR((jet.endPoint - jet.position).LengthXZ(), 2400.0f, 1e-2f);
        EXPECT_NEAR(jet.velocity.Length(), 100.0f, 1e-3f);
        EXPECT_GT(Vec3f::Dot(jet.velocity, jet.endPoint - jet.position), 0.0f);
        // Ground at 10 plus entry 82 gives 60; the player's own height of 3 plays no part.
        EXPECT_FLOAT_EQ(jet.position.y, 60.0f);
    }
}

TEST(JetFlyBy, NothingFliesWithoutAGeneratedWorldOrAPlayersVehicle)
{
    const TableOf table({{80, 60.0f}, {81, 100.0f}, {82, 50.0f}});
    TestJet jet;
    jet.Init();
    jet.generated = false;
    // These 100 s would be more than enough for the first pass, but the timer keeps its starting
    // value of 15.
    for (int step = 0; step < 200; ++step)
        jet.Update(0.5f);
    EXPECT_FLOAT_EQ(jet.waitTimer, 15.0f) << "the timer waits for a generated world";
    jet.generated = true;
    jet.hasPlayer = false;
    for (int step = 0; step < 200; ++step)
        jet.Update(0.5f);
    EXPECT_GE(jet.waitTimer, 60.0f) << "due, but no vehicle to fly by";
    jet.hasPlayer = true;
    // The pass was already due, so one update with a vehicle launches it, and −1 marks the jet as
    // flying.
    jet.Update(0.5f);
    EXPECT_FLOAT_EQ(jet.waitTimer, -1.0f);
    // An interval under the 45 s of the first pass parks the jet at 0 rather than start it flying.
    const TableOf shortInterval({{80, 20.0f}});
    TestJet early;
    early.Init();
    EXPECT_FLOAT_EQ(early.waitTimer, 0.0f);
}

TEST(BirdFlight, EveryFourthTargetIsThePlayerAndTheOthersLieOnThe200Circle)
{
    TestBird bird;
    bird.Init();
    bird.player = Vec3f(30.0f, 2.0f, -40.0f);
    // The angle is static and shared between birds, so the test compares the change and not the
    // value itself.
    const float startAngle = IT_BirdMove_G::sharedAngle;
    int32_t orbits = 0;
    for (int pick = 0; pick < 8; ++pick) {
        SCOPED_TRACE(pick);
        ASSERT_TRUE(bird.PickTarget());
        // Picks 3 and 7 aim at the player and the other six at the circle.
        if (pick % 4 == 3) {
            EXPECT_EQ(bird.target.x, 30.0f);
            EXPECT_EQ(bird.target.z, -40.0f);
            continue;
        }
        ++orbits;
        EXPECT_NEAR((bird.target - bird.player).LengthXZ(), 200.0f, 1e-3f);
        EXPECT_FLOAT_EQ(bird.target.y, 5.0f + 50.0f);
    }
    // Just the circle picks turn the shared angle, by 225° each. Six of them add about 23.56
    // radians, which also shows that the angle is not wrapped to a full turn.
    EXPECT_NEAR(IT_BirdMove_G::sharedAngle - startAngle, 3.9269907f * static_cast<float>(orbits), 1e-3f);
}

TEST(BirdFlight, ABirdNeverBanksMoreThan1Point4RadiansAndWaitsForAWorldAndAPlayer)
{
    TestBird bird;
    bird.Init();
    bird.node.SetRotation(Vec3f(0.0f, 60.0f, 0.0f), Quat());
    bird.node.Update();
    // First the world is missing while the player is there, then the other way round, so that each
    // of the two is shown to hold the bird back by itself.
    bird.generated = false;
    bird.Update(0.1f);
    bird.generated = true;
    bird.hasPlayer = false;
    bird.Update(0.1f);
    EXPECT_EQ(bird.targetCount, 0);
    EXPECT_EQ(bird.node.GetWorldMatrix().Translation().z, 0.0f) << "nothing flies";
    bird.hasPlayer = true;
    // The player behind the bird: it turns as hard as it may.
    bird.player = Vec3f(0.0f, 0.0f, -400.0f);
    float hardest = 0.0f;
    for (int step = 0; step < 3000; ++step) {
        bird.Update(1.0f / 30.0f);
        ASSERT_LE(std::fabs(bird.bank), 1.4f + 1e-6f) << step;
        hardest = std::max(hardest, std::fabs(bird.bank));
    }
    // The limit is really reached during the 100 s of flight; without this the check in the loop
    // could pass on a bird that hardly banks.
    EXPECT_FLOAT_EQ(hardest, 1.4f);
    EXPECT_GT(bird.targetCount, 1) << "it reached targets and picked new ones";
    EXPECT_NE(bird.node.GetWorldMatrix().Translation().z, 0.0f);
}

TEST(SplineCursor, ACursorBindsOnlyASplinesNodeAndReadsItsPointsInTheWorld)
{
    Mat4x4Buffer_Z nodeMatrices;
    // Both matrix slots are filled before the class manager exists, so they outlive it and the
    // nodes it creates.
    ScopedSlot<Mat4x4Buffer_Z> nodeMatrixSlot{gData.matrixBuffer1, &nodeMatrices};
    Mat4x4Buffer_Z frameMatrices;
    ScopedSlot<Mat4x4Buffer_Z> frameMatrixSlot{gData.matrixBuffer2, &frameMatrices};
    TestClassManager classes;
    // Parents are registered before the classes that name them. The first two have no constructor,
    // since the test creates no object of these classes.
    classes->RegisterClass(nullptr, "BaseObject_Z", nullptr);
    classes->RegisterClass("BaseObject_Z", "ResourceObject_Z", nullptr);
    classes->RegisterClass("ResourceObject_Z", "Node_Z", &Construct<Node_Z>);
    classes->RegisterClass("ResourceObject_Z", "Object_Z", &Construct<Object_Z>);
    classes->RegisterClass("Object_Z", "Spline_Z", &Construct<Spline_Z>);
    auto& spline = *classes.Get<Spline_Z>(classes->NewObjectAutoName("Spline_Z"));
    const Vec3f points[] = {{0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}};
    ASSERT_TRUE(spline.BuildFromPoints(points, 2));
    auto& placed = *classes.Get<Node_Z>(classes->NewObjectAutoName("Node_Z"));
    placed.SetObject(&spline);
    placed.SetPositionRotation(Vec3f(5.0f, 1.0f, 5.0f), Quat(), 2.0f);
    // Brings the node's world matrix up to date with its new place before the cursor reads it.
    placed.Update();
    auto& plain = *classes.Get<Node_Z>(classes->NewObjectAutoName("Node_Z"));
    // A plain Object_Z is not a spline, so binding to this node must fail and leave the cursor's
    // spline handle empty.
    plain.SetObject(classes.Get<Object_Z>(classes->NewObjectAutoName("Object_Z")));

    SplineCursor cursor;
    EXPECT_FALSE(BindSplineCursor(cursor, plain));
    EXPECT_EQ(cursor.spline, Handle_Z());
    ASSERT_TRUE(BindSplineCursor(cursor, placed));
    EXPECT_NEAR(cursor.length, 20.0f, 1e-3f) << "the spline's 10 at the node's scale of 2";
    // Halfway along, the spline's own point is (5, 0, 0). Scaled by 2 and moved by (5, 1, 5) it
    // becomes (15, 1, 5).
    const Vec3f half = SplineCursorPoint(cursor, 0.5f);
    EXPECT_NEAR(half.x, 15.0f, 1e-3f);
    EXPECT_NEAR(half.y, 1.0f, 1e-3f);
    EXPECT_NEAR(half.z, 5.0f, 1e-3f);
    // Without its node the spline's own point.
    cursor.node = Handle_Z();
    EXPECT_NEAR(SplineCursorPoint(cursor, 0.5f).x, 5.0f, 1e-3f);
    // The objects are deleted while the matrix slots are still in place.
    classes.DeleteAll();
}
