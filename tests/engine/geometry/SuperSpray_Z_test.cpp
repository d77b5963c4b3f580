/*
 * Runs SuperSpray_Z frame by frame and checks how it emits, ages, moves, groups and ends
 * particles. A test describes its emitters, turns them into a node with MakeSystem, attaches a
 * spray with Play and then steps it through Update with fixed time steps. Results are read from
 * the live particles, the spray's state per emitter and the node's hidden flag. Many expectations
 * depend on the order of work inside one Update, where limits are tested before time is added.
 */
#include "engine/geometry/SuperSpray_Z.h"

#include "engine/geometry/WindVector.h"
#include "engine/maths/Mat4x4.h"
#include "tests/engine/geometry/ParticleFixture.h"

#include <gtest/gtest.h>

class SuperSprayTest : public ParticleTest {};

TEST_F(SuperSprayTest, EmitsWhenTheCreditPassesOne)
{
    Node_Z& node = MakeSystem(Emitters(MakeEmitter(10, 100.0f, ParticleEmitter::kLoop)));
    SuperSpray_Z& s = Play(node);
    // Ten particles a second over 0.05 s add 0.5 credit per frame. At exactly 1.0 nothing is
    // emitted; the third frame reaches 1.5, emits one particle and keeps 0.5.
    const size_t expected[] = {0, 0, 1, 1, 2, 2};
    const float credit[] = {0.5f, 1.0f, 0.5f, 1.0f, 0.5f, 1.0f};
    for (int frame = 0; frame < 6; ++frame) {
        SCOPED_TRACE(frame);
        s.Update(0.05f);
        EXPECT_EQ(Live(0).size(), expected[frame]);
        EXPECT_FLOAT_EQ(s.GetState(0).credit, credit[frame]);
    }
}

TEST_F(SuperSprayTest, SpreadsTheAgesOfAFramesParticles)
{
    Node_Z& node = MakeSystem(Emitters(MakeEmitter(40, 100.0f, ParticleEmitter::kLoop)));
    SuperSpray_Z& s = Play(node);
    s.Update(0.1f);     // credit 4: four particles aged 0 to 3/40, then each moved 0.1
    const std::vector<ParticleElement*> live = Live(0);
    ASSERT_EQ(live.size(), 4u);
    // Neighbours differ by 1/40 s, so after the move the ages are 0.1, 0.125, 0.15 and 0.175, as
    // if the particles had left evenly through the frame.
    for (size_t i = 0; i < live.size(); ++i)
        EXPECT_NEAR(live[i]->age, 0.1f + 0.025f * static_cast<float>(i), 1e-6f);
}

TEST_F(SuperSprayTest, KillsAParticleOnTheFirstUpdateAfterItsAgePassesItsLife)
{
    ParticleEmitter e = MakeEmitter(0, 2.0f, 0);
    e.flags = ParticleEmitter::kBurst;
    e.emissionAmount = 1;
    // Shorter than one step, so the burst is not repeated and the single particle can be followed.
    e.duration = 0.25f;
    Node_Z& node = MakeSystem(Emitters(std::move(e)));
    SuperSpray_Z& s = Play(node);
    s.Update(0.5f);     // emitted at age 0, moved to 0.5
    ASSERT_EQ(Live(0).size(), 1u);
    // The age is tested before it grows: at 2.0 it has not passed the life of 2, so the particle
    // lives on to 2.5, and the following update removes it.
    for (float age : {1.0f, 1.5f, 2.0f, 2.5f}) {
        s.Update(0.5f);
        ASSERT_EQ(Live(0).size(), 1u) << age;
        EXPECT_FLOAT_EQ(Live(0)[0]->age, age);
    }
    s.Update(0.5f);
    EXPECT_TRUE(Live(0).empty());
}

TEST_F(SuperSprayTest, BouncesOnAHorizontalPlane)
{
    ParticleEmitter e = MakeEmitter(1, 100.0f, ParticleEmitter::kBurst | ParticleEmitter::kCollide);
    e.gravity = 10.0f;
    e.restitution = 0.5f;
    e.friction = 1.0f;
    e.duration = 0.05f;
    Node_Z& node = MakeSystem(Emitters(std::move(e)), Vec3f(0.0f, 1.0f, 0.0f));
    Mat4x4 plane = Mat4x4::Identity();
    // The plane is given relative to the node, which stands at y = 1, so -1 puts it at world
    // height 0.
    plane.SetTranslation(Vec3f(0.0f, -1.0f, 0.0f));     // the ground at y = 0 in world space
    particles->deflectors.Add(plane);
    // Bound again because the deflector was added after MakeSystem, and binding is what fills the
    // world-space planes checked below.
    particles->bind(node, data);
    ASSERT_EQ(data->deflectorPlanes.GetCount(), 1u);
    EXPECT_FLOAT_EQ(data->deflectorPlanes[0].point.y, 0.0f);

    SuperSpray_Z& s = Play(node);
    s.Update(0.1f);
    ASSERT_EQ(Live(0).size(), 1u);
    ParticleElement& p = *Live(0)[0];
    float fallSpeed = 0.0f;
    // Gravity builds up in verticalSpeed while velocity.y stays 0, so a nonzero velocity.y marks
    // the bounce. The limit of 20 frames keeps the loop finite if none comes.
    for (int frame = 0; frame < 20 && p.velocity.y == 0.0f; ++frame) {
        // Worked out before the update, because the bounce clears verticalSpeed. One step adds 0.1
        // * 10 = 1, so after the loop this is the speed at impact.
        fallSpeed = p.verticalSpeed + 0.1f * 10.0f;
        s.Update(0.1f);
    }
    EXPECT_NEAR(p.shownPosition.y, SuperSpray_Z::kBounceGap, 1e-5f);
    // The restitution of 0.5 sends half of the impact speed back up.
    EXPECT_NEAR(p.velocity.y, 0.5f * fallSpeed, 1e-4f);
    EXPECT_FLOAT_EQ(p.verticalSpeed, 0.0f);
    EXPECT_FLOAT_EQ(p.velocity.x, 0.0f);
}

TEST_F(SuperSprayTest, OneShotSystemFinishesOnReinit)
{
    Node_Z& node = MakeSystem(Emitters(MakeEmitter(10, 1.0f, ParticleEmitter::kOneShot),
                                         MakeEmitter(10, 1.0f, ParticleEmitter::kOneShot)));
    SuperSpray_Z& s = Play(node);
    // With only one-shot emitters, a reinit ends the system instead of restarting it: the node is
    // hidden and both emitters are stopping.
    s.Reinit();
    EXPECT_NE(node.GetFlags() & Node_Z::kHidden, 0u);
    EXPECT_FALSE(s.IsResetSet());
    EXPECT_TRUE(s.GetState(0).stopping && s.GetState(1).stopping);

    // One emitter that is not one-shot keeps the system running.
    Node_Z& other = MakeSystem(Emitters(MakeEmitter(10, 1.0f, ParticleEmitter::kOneShot), MakeEmitter(10, 1.0f, 0)));
    SuperSpray_Z& t = Play(other);
    t.Reinit();
    EXPECT_EQ(other.GetFlags() & Node_Z::kHidden, 0u);
}

TEST_F(SuperSprayTest, StoppedSprayHidesItsNodeOnceItsParticlesAreGone)
{
    Node_Z& node = MakeSystem(Emitters(MakeEmitter(40, 0.2f, ParticleEmitter::kLoop)));
    SuperSpray_Z& s = Play(node);
    s.Update(0.1f);
    s.Update(0.1f);
    ASSERT_FALSE(Live(0).empty());
    s.Stop();
    int frames = 0;
    // Stopping only ends emission. The spray must still be updated until its last particle has
    // died, and only then is the node hidden.
    while ((node.GetFlags() & Node_Z::kHidden) == 0 && frames < 10) {
        s.Update(0.1f);
        ++frames;
    }
    EXPECT_TRUE(Live(0).empty());
    EXPECT_NE(node.GetFlags() & Node_Z::kHidden, 0u);
    // More than one frame shows that the node was not hidden at once, while particles were still
    // alive.
    EXPECT_GT(frames, 1);

    // Hidden, the spray does nothing; a start shows the node and emits again.
    const float time = s.GetTime(0);
    s.Update(0.1f);
    // An unchanged emitter time shows that updates of a hidden spray are skipped altogether.
    EXPECT_FLOAT_EQ(s.GetTime(0), time);
    s.Start();
    EXPECT_EQ(node.GetFlags() & Node_Z::kHidden, 0u);
    EXPECT_FALSE(s.GetState(0).stopping);
}

TEST_F(SuperSprayTest, NonLoopingEmitterStopsAfterItsDuration)
{
    ParticleEmitter e = MakeEmitter(100, 0.05f, 0);
    e.duration = 0.25f;
    Node_Z& node = MakeSystem(Emitters(std::move(e)));
    SuperSpray_Z& s = Play(node);
    EXPECT_FLOAT_EQ(s.GetDuration(0), 0.25f);
    for (int frame = 0; frame < 3; ++frame)
        s.Update(0.1f);
    // Time is 0.3 by now, but the third update tested it at 0.2, before adding its step, so the
    // end is noticed one update later.
    EXPECT_FALSE(s.GetState(0).stopping);
    s.Update(0.1f);     // time 0.3 > 0.25
    EXPECT_TRUE(s.GetState(0).stopping);
    const size_t live = Live(0).size();
    s.Update(0.1f);
    // New particles would raise the count; once stopping, it may only stay level or fall.
    EXPECT_LE(Live(0).size(), live);
}

TEST_F(SuperSprayTest, LoopingEmitterRestarts)
{
    ParticleEmitter e = MakeEmitter(10, 1.0f, ParticleEmitter::kLoop);
    e.duration = 0.25f;
    Node_Z& node = MakeSystem(Emitters(std::move(e)));
    SuperSpray_Z& s = Play(node);
    for (int frame = 0; frame < 3; ++frame)
        s.Update(0.1f);
    EXPECT_NEAR(s.GetTime(0), 0.3f, 1e-6f);
    s.Update(0.1f);
    EXPECT_FALSE(s.GetState(0).stopping);
    // The fourth update finds 0.3 past 0.25, sets the time back to 0 and adds its step. The
    // overshoot of 0.05 is dropped, otherwise this would be 0.15.
    EXPECT_NEAR(s.GetTime(0), 0.1f, 1e-6f);
}

TEST_F(SuperSprayTest, GroupsParticlesInRunsOfSixteen)
{
    Node_Z& node = MakeSystem(Emitters(MakeEmitter(0, 100.0f, ParticleEmitter::kBurst)), Vec3f(50.0f, 0.0f, 50.0f));
    // The emitter is changed after MakeSystem but before Play, so the first update already bursts
    // 20 particles.
    particles->emitters[0].emissionAmount = 20;
    particles->emitters[0].flags = ParticleEmitter::kBurst | ParticleEmitter::kBox;
    // With kBox set these two fields limit the start position: at most 2 from the node in z and at
    // most 3 in x.
    particles->emitters[0].firstBaseAngle = 2.0f;
    particles->emitters[0].secondBaseAngle = 3.0f;
    SuperSpray_Z& s = Play(node);
    s.Update(0.01f);
    ASSERT_EQ(Live(0).size(), 20u);
    const EmitterInstance& instance = data->instances[0];
    EXPECT_EQ(instance.groups[0].count, 16);
    EXPECT_EQ(instance.groups[1].count, 4);
    // 20 particles fill one run of 16 and one of 4; a first index of -1 marks a group without
    // particles.
    EXPECT_EQ(instance.groups[2].first, -1);
    for (ParticleElement* p : Live(0)) {
        EXPECT_LE(std::fabs(p->position.x - 50.0f), 3.0f);
        EXPECT_LE(std::fabs(p->position.z - 50.0f), 2.0f);
        EXPECT_FLOAT_EQ(p->position.y, 0.0f);
        bool inGroup = false;
        for (int g = 0; g < 2; ++g) {
            const Sphere& sphere = instance.groups[g].sphere;
            // Groups are tested by shown position, with a small tolerance for rounding in the
            // sphere's radius.
            inGroup = inGroup || (p->shownPosition - sphere.centre).Length() <= sphere.radius + 1e-4f;
        }
        EXPECT_TRUE(inGroup);
    }
    // The node's bounds hold every group.
    for (int g = 0; g < 2; ++g) {
        const Sphere& sphere = instance.groups[g].sphere;
        // One sphere lies inside another when the distance between the centres plus the inner
        // radius does not exceed the outer radius.
        EXPECT_LE((sphere.centre - node.bounds.centre).Length() + sphere.radius, node.bounds.radius + 1e-3f);
    }
}

TEST_F(SuperSprayTest, LocalSpaceParticlesAreShownThroughTheNode)
{
    ParticleEmitter e = MakeEmitter(0, 100.0f, ParticleEmitter::kBurst | ParticleEmitter::kLocalSpace);
    e.emissionAmount = 1;
    e.speed = 2.0f;
    Node_Z& node = MakeSystem(Emitters(std::move(e)), Vec3f(10.0f, 20.0f, 30.0f));
    SuperSpray_Z& s = Play(node);
    s.Update(0.5f);
    ASSERT_EQ(Live(0).size(), 1u);
    const ParticleElement& p = *Live(0)[0];
    // Speed 2 over 0.5 s gives 1 unit. The node's position is added only to the shown position,
    // hence 20 + 1 = 21 below.
    EXPECT_NEAR(p.position.y, 1.0f, 1e-5f);     // straight up in node space
    EXPECT_NEAR(p.shownPosition.x, 10.0f, 1e-5f);
    EXPECT_NEAR(p.shownPosition.y, 21.0f, 1e-5f);
    EXPECT_NEAR(p.shownPosition.z, 30.0f, 1e-5f);
}

TEST_F(SuperSprayTest, TargetColourReplacesTheStartColourTrack)
{
    Node_Z& node = MakeSystem(Emitters(MakeEmitter(0, 100.0f, ParticleEmitter::kBurst)));
    particles->emitters[0].emissionAmount = 1;
    SuperSpray_Z& s = Play(node);
    s.SetColour(Vec3f(0.25f, 0.5f, 0.75f), 0);
    // Index 5 lies beyond the only emitter and must change nothing; the colour checked below is
    // still the one set for index 0.
    s.SetColour(Vec3f(1.0f, 1.0f, 1.0f), 5);
    s.Update(0.01f);
    ASSERT_EQ(Live(0).size(), 1u);
    EXPECT_FLOAT_EQ(Live(0)[0]->colour.z, 0.75f);
}

TEST_F(SuperSprayTest, WindSpeedsUpAndTurnsFollowingEmitters)
{
    ParticleEmitter e = MakeEmitter(0, 100.0f, ParticleEmitter::kBurst | ParticleEmitter::kFollowWind);
    e.emissionAmount = 1;
    e.speed = 1.0f;
    Node_Z& node = MakeSystem(Emitters(std::move(e)));
    const Vec3f savedWind = WindVector;
    WindVector = Vec3f(10.0f, 0.0f, 0.0f);
    SuperSpray_Z& s = Play(node);
    s.Update(0.1f);
    // The wind is a global, so it is restored before the first ASSERT, which could leave the test
    // early and carry the wind into later tests.
    WindVector = savedWind;
    ASSERT_EQ(Live(0).size(), 1u);
    const ParticleElement& p = *Live(0)[0];
    EXPECT_GT(p.velocity.x, 0.0f);
    EXPECT_GT(s.GetState(0).windResponse, 1.0f);
    // The emitter's speed is 1, so the particle's speed equals the wind response itself; the wind
    // changes both speed and direction.
    EXPECT_NEAR(p.velocity.Length(), s.GetState(0).windResponse, 1e-4f);
}

TEST_F(SuperSprayTest, ANodeReadWithoutParticleSystemsGetsThemFromTheSprayThatPlaysIt)
{
    Node_Z& node = MakeSystem(Emitters(MakeEmitter(4, 10.0f, ParticleEmitter::kLoop),
                                       MakeEmitter(4, 10.0f, ParticleEmitter::kLoop)));
    // The first state as a world's big file leaves it; the second keeps the system it has.
    data->instances[0].ReleaseReservation(&pool);
    // Remembered to show that Play fills only the missing reservation and neither replaces this
    // one nor hands it out twice.
    const int32_t kept = data->instances[1].reservation;
    ASSERT_GE(kept, 0);
    Play(node);
    EXPECT_GE(data->instances[0].reservation, 0);
    EXPECT_NE(data->instances[0].reservation, kept);
    EXPECT_EQ(data->instances[1].reservation, kept);
    // One second at 4 particles a second gives enough credit to emit, which shows that the new
    // reservation can be used.
    spray->Update(1.0f);
    EXPECT_FALSE(Live(0).empty());
}

TEST_F(SuperSprayTest, CountsTheSprays)
{
    // Compared with a starting value, since the count is shared by all sprays and need not be zero
    // here.
    const int32_t before = SuperSpray_Z::sprayCount;
    {
        SuperSpray_Z a;
        SuperSpray_Z b;
        EXPECT_EQ(SuperSpray_Z::sprayCount, before + 2);
    }
    // Leaving the block destroys both sprays, and their destructors must take them off the count.
    EXPECT_EQ(SuperSpray_Z::sprayCount, before);
}
