/*
 * Drives particle and ribbon emitters through hand-timed updates and checks what gets spawned,
 * moved, faded and removed. The plain tests own their emitter and update it directly, while the
 * reference test and the track tests hand theirs to the manager, which updates it and deletes it
 * once it is released and empty. Settings go in before the start, and a range with equal ends
 * turns a random draw into a fixed value. Where the drawn values matter, a test copies the shared
 * generator before the spawn and replays its words in the same order.
 */
#include "game/weather/SpecialEffectsEmitter_G.h"

#include "engine/maths/WellRandom.h"
#include "engine/render/VertexFormat.h"
#include "game/weather/SpecialEffectsEmitterRef.h"
#include "tests/game/weather/EffectsFixture.h"
#include "tests/support/MathsExpect.h"

#include <bit>
#include <cmath>

namespace {

using ParticleEmitter = SpecialEffectsEmitter_G<SpecialEffectsParticle_G>;

/// A local player standing at a chosen place (its body node), or none.
class BodyPlayer : public LocalPlayerSource {
public:
    BodyPlayer() { Install(this); }
    ~BodyPlayer() override { Install(nullptr); }
    // A copy would not be installed itself, yet its destructor would uninstall the original, so
    // copying is ruled out.
    BodyPlayer(const BodyPlayer&) = delete;
    BodyPlayer& operator=(const BodyPlayer&) = delete;
    bool HasPlayer() override { return present; }
    Node_Z* GetModelNode() override { return present ? &node : nullptr; }
    void Place(const Vec3f& p)
    {
        Mat4x4 m = Mat4x4::Identity();
        m.SetTranslation(p);
        node.SetWorldMatrix(m);
        present = true;
    }
    Mat4x4Buffer_Z pool;
    // Members are built in declaration order and destroyed in reverse, so the global slot is
    // filled before the node is built and stays filled until the node is gone.
    ScopedSlot<Mat4x4Buffer_Z> poolSlot{gData.matrixBuffer1, &pool};
    Node_Z node;
    bool present = false;
};

/// An emitter that counts its spawns per update.
class CountingEmitter : public ParticleEmitter {
public:
    void InitParticle(SpecialEffectsParticle_G& p) override
    {
        ParticleEmitter::InitParticle(p);
        ++spawnedThisUpdate;
    }
    /// Updates and returns how many particles this update made.
    int Step(float dt)
    {
        spawnedThisUpdate = 0;
        Update(dt);
        return spawnedThisUpdate;
    }
    int spawnedThisUpdate = 0;
};

class EmitterTest : public ::testing::Test {
protected:
    BodyPlayer player;
    CountingEmitter emitter;
};

// Time and position both advance in the loop, so a mode waiting for either is given it. The final
// step proves that the same setup does spawn once started, so the zero cannot pass for another
// reason.
TEST_F(EmitterTest, NothingSpawnsBeforeStart)
{
    for (uint32_t mode : {1u, 2u, 3u}) {
        SCOPED_TRACE(mode);
        CountingEmitter e;
        e.SetSpawnMode(mode);
        e.SetPosition({0.0f, 0.0f, 0.0f});
        int spawned = 0;
        for (int frame = 0; frame < 10; ++frame) {
            e.SetPosition({static_cast<float>(frame), 0.0f, 0.0f});
            spawned += e.Step(1.5f);
        }
        EXPECT_EQ(spawned, 0);
        e.Start();
        e.SetPosition({11.0f, 0.0f, 0.0f});
        EXPECT_GT(e.Step(1.5f), 0) << "and something once started";
    }
}

// An interval of exactly 1.0 s is passed at 3 * 0.4 = 1.2 s, in frame 2. The 0.2 s beyond it is
// dropped: if it were carried over, the third spawn would come at 3.2 s, in frame 7 instead of 8.
TEST_F(EmitterTest, TimedModeSpawnsEveryThirdFrameOfPointFourSecondsNeverTwice)
{
    emitter.SetIntervalRange(1.0f, 1.0f);
    emitter.Start();
    std::vector<int> frames;
    for (int frame = 0; frame < 9; ++frame) {
        const int spawned = emitter.Step(0.4f);
        EXPECT_LE(spawned, 1);
        if (spawned == 1)
            frames.push_back(frame);
    }
    EXPECT_EQ(frames, (std::vector<int>{2, 5, 8})) << "at 1.2 s, then every third frame";
}

TEST_F(EmitterTest, DistanceModeWalksBackTowardTheLastSpawnOrRestartsAfterAJump)
{
    emitter.SetSpawnMode(2);
    emitter.SetStepRange(0.25f, 0.25f);
    emitter.Start();
    emitter.SetPosition({1.0f, 0.0f, 0.0f});
    emitter.Step(0.1f);
    // A stretch of 1.0: spawns at the new position and 0.25, 0.5, 0.75 back toward the old one.
    const std::vector<float> expected = {1.0f, 0.75f, 0.5f, 0.25f};
    ASSERT_EQ(emitter.ParticleCount(), 4);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(emitter.Particles()[i].position.x, expected[i], 1e-5f);
    ExpectNear(emitter.lastSpawnPosition, Vec3f{1.0f, 0.0f, 0.0f});

    // More than 10 maximum steps (2.5) in one move: nothing, and the walk starts from there.
    emitter.SetPosition({4.0f, 0.0f, 0.0f});
    EXPECT_EQ(emitter.Step(0.1f), 0);
    ExpectNear(emitter.lastSpawnPosition, Vec3f{4.0f, 0.0f, 0.0f});
    emitter.SetPosition({4.5f, 0.0f, 0.0f});
    // 0.5 / 0.25 = 2 spawns, measured from 4.0. Had the jump left the last spawn position at 1.0,
    // the stretch would be 3.5 and again nothing would spawn.
    EXPECT_EQ(emitter.Step(0.1f), 2);
}

// A walk in steps of zero would never use up its stretch, so this case cannot be left to the walk.
// The emitter also stands still here, so no movement is needed to spawn.
TEST_F(EmitterTest, DistanceModeWithAZeroStepSpawnsOncePerUpdate)
{
    emitter.SetSpawnMode(2);
    emitter.SetStepRange(0.0f, 0.0f);
    emitter.Start();
    EXPECT_EQ(emitter.Step(0.1f), 1);
    EXPECT_EQ(emitter.Step(0.1f), 1);
}

// Lives of 100 s outlast the test, so the final count is the plain sum of the batches, 3 + 3 = 6.
// A batch is armed by going from stopped to started, which is why a pause has to come first.
TEST_F(EmitterTest, OnceModeSpawnsOneBatchPerStart)
{
    emitter.SetSpawnMode(3);
    emitter.SetParticlesPerSpawn(3);
    emitter.SetLifeRange(100.0f, 100.0f);
    emitter.Start();
    EXPECT_EQ(emitter.Step(0.1f), 3);
    EXPECT_EQ(emitter.Step(0.1f), 0);
    emitter.Start();
    EXPECT_EQ(emitter.Step(0.1f), 0) << "a running emitter is not started again";
    emitter.Pause();
    emitter.Start();
    EXPECT_EQ(emitter.Step(0.1f), 3);
    EXPECT_EQ(emitter.ParticleCount(), 6);
}

TEST_F(EmitterTest, AutoStopAfterTheMaximumCountStopsAfterTheEleventhParticle)
{
    emitter.SetIntervalRange(0.0f, 0.0f);
    emitter.SetLifeRange(100.0f, 100.0f);
    emitter.SetAutoStop(2);
    emitter.Start();
    int frame = 0;
    // The bound of 100 frames turns an emitter that does not stop into a failed expectation
    // instead of an endless loop.
    while (emitter.stopping == 0 && frame < 100) {
        emitter.Step(0.1f);
        ++frame;
    }
    EXPECT_EQ(emitter.spawnCount, 11);
    EXPECT_EQ(emitter.ParticleCount(), 11);
    EXPECT_EQ(emitter.Step(0.1f), 0);
}

// The first step makes the particle at age 0, so ages count from the second step. Expiry does not
// remove it: the fade flag is used up, the life becomes 5 s and the age starts over. Nine steps
// then reach 4.5 s, and the last 0.6 s brings it to 5.1 s, past the end.
TEST_F(EmitterTest, AFadingParticleStaysFiveSecondsWithFallingOpacity)
{
    emitter.SetSpawnMode(3);
    emitter.SetParticleFlags(SpecialEffectsParticle_G::kExpiresWithAge | SpecialEffectsParticle_G::kFadesOut);
    emitter.SetLifeRange(1.0f, 1.0f);
    emitter.SetColourRange({1.0f, 1.0f, 1.0f, 0.8f}, {1.0f, 1.0f, 1.0f, 0.8f});
    emitter.Start();
    emitter.Step(0.5f);
    emitter.Step(0.75f);   // age 0.75
    emitter.Step(0.5f);    // age 1.25: expired, re-armed for its fade
    ASSERT_EQ(emitter.ParticleCount(), 1);
    const SpecialEffectsParticle_G& p = emitter.Particles()[0];
    EXPECT_EQ(p.flags, SpecialEffectsParticle_G::kExpiresWithAge);
    EXPECT_FLOAT_EQ(p.life, 5.0f);
    float last = 0.8f;
    for (int step = 0; step < 9; ++step) {
        emitter.Step(0.5f);
        ASSERT_EQ(emitter.ParticleCount(), 1) << step;
        const float opacity = HalfToFloat(emitter.Particles()[0].currentOpacity);
        EXPECT_LT(opacity, last);
        last = opacity;
    }
    emitter.Step(0.6f);
    EXPECT_EQ(emitter.ParticleCount(), 0) << "gone after the five seconds";
}

// The clock is set to the loop index before each step, so a birth time tells which spawn a
// particle came from. After spawn 31 the particle born at 0 is gone, although its life of 100 s
// had barely begun, and the front one was born at 1.
TEST_F(EmitterTest, TheThirtyFirstSpawnRetiresTheOldestRecyclableParticle)
{
    emitter.SetIntervalRange(0.0f, 0.0f);
    emitter.SetLifeRange(100.0f, 100.0f);
    emitter.SetParticleFlags(SpecialEffectsParticle_G::kExpiresWithAge | SpecialEffectsParticle_G::kRecyclable);
    emitter.Start();
    for (int i = 0; i < 30; ++i) {
        emitter.effectsClock = static_cast<float>(i);
        emitter.Step(0.01f);
    }
    ASSERT_EQ(emitter.ParticleCount(), 30);
    emitter.effectsClock = 30.0f;
    emitter.Step(0.01f);
    EXPECT_EQ(emitter.ParticleCount(), 30);
    EXPECT_FLOAT_EQ(emitter.Particles().front().birthTime, 1.0f);
    EXPECT_FLOAT_EQ(emitter.Particles().back().birthTime, 30.0f);
}

// In motion mode 1 a particle moves with the emitter until a pause lets go of it, so the first
// stays at 2. The second is born at 5 after the restart and follows to 6, while the restart does
// not take the first one back.
TEST_F(EmitterTest, PauseLeavesAttachedParticlesInPlaceAndStartAttachesOnlyNewOnes)
{
    emitter.SetMotionMode(1);
    emitter.SetSpawnMode(3);
    emitter.SetLifeRange(100.0f, 100.0f);
    emitter.Start();
    emitter.Step(0.1f);
    emitter.SetPosition({2.0f, 0.0f, 0.0f});
    emitter.Step(0.1f);
    ExpectNear(emitter.Particles()[0].position, Vec3f{2.0f, 0.0f, 0.0f});
    emitter.Pause();
    emitter.SetPosition({5.0f, 0.0f, 0.0f});
    emitter.Step(0.1f);
    ExpectNear(emitter.Particles()[0].position, Vec3f{2.0f, 0.0f, 0.0f});
    emitter.Start();
    emitter.Step(0.1f);
    emitter.SetPosition({6.0f, 0.0f, 0.0f});
    emitter.Step(0.1f);
    ASSERT_EQ(emitter.ParticleCount(), 2);
    ExpectNear(emitter.Particles()[0].position, Vec3f{2.0f, 0.0f, 0.0f});
    ExpectNear(emitter.Particles()[1].position, Vec3f{6.0f, 0.0f, 0.0f});
}

// Emitter and ready-made particles are 300 from the player. That is beyond 200, so without an
// extra bit nothing spawns; bit 5 allows it because 300 is under 1000, and bit 4 lifts the limit.
// These bits affect spawning alone: the particle with flags 3 goes in all three cases. Without a
// player there is no distance to measure, so both stay and one spawns.
TEST_F(EmitterTest, FarFromThePlayerNothingSpawnsAndFarParticlesExpireButNotWithoutAPlayer)
{
    struct Case { const char* what; bool player; uint32_t modeBits; int spawned; int kept; };
    const Case cases[] = {
        {"beyond 200", true, 0, 0, 1},
        {"within 1000 with bit 5", true, 0x20, 1, 1},
        {"at any distance with bit 4", true, 0x10, 1, 1},
        {"no player", false, 0, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CountingEmitter e;
        e.SetSpawnMode(3 | c.modeBits);
        e.SetLifeRange(100.0f, 100.0f);
        e.SetMotionMode(2);
        // Two particles already out there: one that expires far away, one that does not.
        for (uint8_t flags : {uint8_t{3}, uint8_t{1}}) {
            e.Particles().emplace_back();
            e.Particles().back().flags = flags;
            e.Particles().back().life = 100.0f;
            e.Particles().back().position = {300.0f, 0.0f, 0.0f};
        }
        // The cases share this player, so its flag is cleared first; otherwise the last case would
        // still see the player placed earlier.
        player.present = false;
        if (c.player)
            player.Place({0.0f, 0.0f, 0.0f});
        e.SetPosition({300.0f, 0.0f, 0.0f});
        e.Start();
        EXPECT_EQ(e.Step(0.1f), c.spawned);
        EXPECT_EQ(e.ParticleCount(), c.kept + c.spawned);
    }
}

// The range rule: the low 23 bits of the next word under the exponent of 1.0, minus 1.
float MantissaUnit(WellRandom& generator)
{
    // The fixed exponent gives a float from 1.0 up to but not including 2.0, so the result lies in
    // [0, 1). Low bits of 0x400000 make 0x3FC00000, which is 1.5, and the result is 0.5.
    return std::bit_cast<float>((generator.Next() & 0x7FFFFFu) | 0x3F800000u) - 1.0f;
}

// The spawn takes 1 + 3 + 1 + 1 + 1 + 1 + 3 + 3 + 1 + 1 = 16 words, one per vector component but
// one for the whole colour. The expectations are themselves the replay, so moving or dropping one
// shifts the values of those after it.
TEST_F(EmitterTest, ASpawnRedrawsTheRangesInTheirFixedOrder)
{
    SpecialEffectsEmitter_G<SpecialEffectsRibbon_G> e;
    e.SetIntervalRange(1.0f, 3.0f);
    e.SetAccelerationRange({0.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 3.0f});
    e.SetSizeRange(0.0f, 4.0f);
    e.SetRotationRange(0.0f, 5.0f);
    e.SetRotationSpeedRange(0.0f, 6.0f);
    e.SetColourRange({0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 0.5f, 0.25f, 1.0f});
    e.SetVelocityRange({0.0f, 0.0f, 0.0f}, {7.0f, 8.0f, 9.0f});
    e.SetOffsetRange({0.0f, 0.0f, 0.0f}, {10.0f, 11.0f, 12.0f});
    e.SetRibbonLengthRange(0.0f, 13.0f);
    e.SetLifeRange(0.0f, 14.0f);
    // Copied by value after the setters, so it starts from the state the spawn will see and
    // reading it leaves the shared generator alone.
    WellRandom seeded = SharedWellRandom();
    e.Start();
    ASSERT_TRUE(e.Spawn());
    const float interval = MantissaUnit(seeded);
    EXPECT_FLOAT_EQ(e.spawnInterval.current, 1.0f + 2.0f * interval);
    const float ax = MantissaUnit(seeded), ay = MantissaUnit(seeded), az = MantissaUnit(seeded);
    ExpectNear(e.acceleration.current, Vec3f{ax, 2.0f * ay, 3.0f * az});
    EXPECT_FLOAT_EQ(e.size.current, 4.0f * MantissaUnit(seeded));
    EXPECT_FLOAT_EQ(e.rotation.current, 5.0f * MantissaUnit(seeded));
    EXPECT_FLOAT_EQ(e.rotationSpeed.current, 6.0f * MantissaUnit(seeded));
    const float c = MantissaUnit(seeded);
    EXPECT_FLOAT_EQ(e.colour.current.y, 0.5f * c) << "one draw for the whole colour";
    EXPECT_FLOAT_EQ(e.colour.current.w, c);
    const float vx = MantissaUnit(seeded), vy = MantissaUnit(seeded), vz = MantissaUnit(seeded);
    ExpectNear(e.velocity.current, Vec3f{7.0f * vx, 8.0f * vy, 9.0f * vz});
    const float ox = MantissaUnit(seeded), oy = MantissaUnit(seeded), oz = MantissaUnit(seeded);
    ExpectNear(e.spawnOffset.current, Vec3f{10.0f * ox, 11.0f * oy, 12.0f * oz});
    EXPECT_FLOAT_EQ(e.ribbonLength.current, 13.0f * MantissaUnit(seeded));
    EXPECT_EQ(e.spawnCount, 1);
    EXPECT_FLOAT_EQ(e.life.current, 14.0f * MantissaUnit(seeded));
    EXPECT_EQ(seeded.Next(), SharedWellRandom().Next()) << "no other draw";
}

// The rectangle starts at 0.25 and is 0.5 wide, so its side edges are 0.25 and 0.75, and a
// negative draw swaps them. The bounds on the mirrored count at the end make sure both outcomes
// occurred.
TEST_F(EmitterTest, MirroringDrawFlagSwapsTheTextureOfParticlesWhoseDrawIsNegative)
{
    SpecialEffectsManager_G manager;
    manager.fxMaterials.push_back({Handle_Z(), {0.25f, 0.0f, 0.5f, 1.0f}});
    emitter.manager = &manager;
    emitter.SetMaterial(0);
    emitter.SetDrawFlags(0x10);
    emitter.SetIntervalRange(0.0f, 0.0f);
    emitter.SetLifeRange(100.0f, 100.0f);
    WellRandom seeded = SharedWellRandom();
    emitter.Start();
    int mirrored = 0;
    for (int i = 0; i < 16; ++i) {
        const bool negative = static_cast<int32_t>(seeded.Next()) < 0;
        // A spawn uses 1 + 16 = 17 words here, the sign first. Skipping one too few would make the
        // next sign come from a redraw's word.
        for (int k = 0; k < 16; ++k)
            seeded.Next();   // the spawn's redraws
        ASSERT_EQ(emitter.Step(0.1f), 1);
        const uint16_t* rect = emitter.Particles().back().textureRect;
        EXPECT_EQ(rect[0], FloatToHalf(negative ? 0.75f : 0.25f)) << i;
        EXPECT_EQ(rect[2], FloatToHalf(negative ? 0.25f : 0.75f)) << i;
        EXPECT_EQ(rect[3], FloatToHalf(1.0f));
        mirrored += negative ? 1 : 0;
    }
    EXPECT_GT(mirrored, 0);
    EXPECT_LT(mirrored, 16);
    // The manager is local to this body and is destroyed before the fixture's emitter, so the
    // emitter must not keep pointing at it.
    emitter.manager = nullptr;
}

// One emitter is stopped through its reference, the other by its own spawn count. The manager
// deletes both, so after the last loop the raw pointers to them are dead, and the checks read the
// reference and the manager's list instead.
TEST_F(EffectsTest, AStoppedEmitterIsDeletedOnceEmptyAndItsOwnersReferenceReadsEmpty)
{
    LoggingEmitter* listed = AddEmitter("listed", 12);
    auto* stopped = new ParticleEmitter;
    stopped->SetDrawLayer(12);
    stopped->SetIntervalRange(0.0f, 0.0f);
    stopped->SetLifeRange(0.25f, 0.25f);
    auto* counted = new ParticleEmitter;
    counted->SetIntervalRange(0.0f, 0.0f);
    counted->SetLifeRange(0.25f, 0.25f);
    counted->SetAutoStop(2);
    counted->maxSpawnCount = 2;
    SpecialEffectsEmitterRef<ParticleEmitter> byStop(stopped);
    SpecialEffectsEmitterRef<ParticleEmitter> byAutoStop(counted);
    manager.AddEmitter(true, stopped);
    manager.AddEmitter(true, counted);
    ASSERT_EQ(manager.emitters[0], stopped) << "before the first emitter of its layer";
    EXPECT_EQ(manager.emitters[1], listed);
    byStop->Start();
    byAutoStop->Start();
    for (int frame = 0; frame < 3; ++frame)
        Frame(0.1f);
    EXPECT_GT(byStop->ParticleCount(), 0);
    byStop.Stop();
    EXPECT_TRUE(byStop.IsEmpty()) << "the owner lets the emitter go when it stops it";
    for (int frame = 0; frame < 10; ++frame)
        Frame(0.1f);
    EXPECT_TRUE(byAutoStop.IsEmpty()) << "an emitter that stopped itself is gone, and so is the owner's reference";
    EXPECT_EQ(manager.emitters.GetCount(), 1u);
    EXPECT_EQ(manager.emitters[0], listed);
}

using TrackEmitter = SpecialEffectsEmitter_G<SpecialEffectsRibbonTrail_G>;

/// A wheel's track emitter set up as the wheel emitter does (once, particle flags 0x1E, attached
/// records of spacing 0.5), listed with the manager, started at the origin and holding its first
/// record of two points.
class TrackTest : public EffectsTest {
protected:
    // Allocated raw because the manager deletes it once it is released and empty; a test that
    // stops it must not touch it after that.
    TrackEmitter* track = new TrackEmitter;

    void SetUp() override
    {
        EffectsTest::SetUp();
        track->SetSpawnMode(3);
        track->SetParticleFlags(0x1E);
        track->SetMotionMode(1);
        track->SetSizeRange(0.2f, 0.2f);
        track->SetLifeRange(10.0f, 10.0f);
        manager.AddTrailEmitter(track);
        track->Start();
        Drive(0.0f);
        Drive(0.0f);
    }
    void Drive(float x) { Drive(Vec3f{x, 0.0f, 0.0f}); }
    void Drive(const Vec3f& to)
    {
        track->SetPosition(to);
        manager.Update(0.1f);
    }
    const std::vector<SpecialEffectsRibbonTrail_G>& Records() const { return track->Particles(); }
    std::vector<float> PointsX(const SpecialEffectsRibbonTrail_G& r) const
    {
        std::vector<float> xs;
        for (const Vec3f& p : r.points)
            xs.push_back(p.x);
        return xs;
    }
    /// Finished and held in the manager's pages under its id.
    bool Kept(const SpecialEffectsRibbonTrail_G& r) const
    {
        bool listed = false;
        for (int32_t id : manager.geometryIds)
            listed = listed || id == r.staticStripId;
        return r.motionMode == 2 && r.frozen != 0 && listed;
    }
};

void ExpectFloats(const std::vector<float>& actual, const std::vector<float>& expected)
{
    // A fatal check leaves this helper, not the calling test. It keeps the loop below from
    // indexing past the shorter list.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-4f) << "point " << i;
}

// One record runs through the cases in order, each building on the points left by the one before.
// At 0.6 a point is fixed at 0.5 and a new last point is dragged. At 2.7 the laying ends at 2.0,
// because the remaining 0.7 is less than two spacings, so the last stretch may be longer than 0.5.
TEST_F(TrackTest, ARecordDragsItsLastPointUntilTheEmitterIsASpacingAwayThenLaysPointsOneSpacingApart)
{
    struct Case { float x; std::vector<float> points; };
    const Case cases[] = {
        {0.2f, {0.0f, 0.2f}},
        {0.45f, {0.0f, 0.45f}},
        {0.6f, {0.0f, 0.5f, 0.6f}},
        {0.8f, {0.0f, 0.5f, 0.8f}},
        // 2.2 from the last fixed point: spacings are laid until it is within two of the last placed.
        {2.7f, {0.0f, 0.5f, 1.0f, 1.5f, 2.0f, 2.7f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        Drive(c.x);
        ASSERT_EQ(Records().size(), 1u);
        ExpectFloats(PointsX(Records()[0]), c.points);
        EXPECT_EQ(Records()[0].motionMode, 1) << "still growing";
    }
    SCOPED_TRACE("the head follows the emitter");
    ExpectNear(Records()[0].position, Vec3f{2.7f, 0.0f, 0.0f});
}

// Moves of 0.6 exceed the spacing of 0.5, so the point count keeps rising and the loop ends, yet
// they stay far below the 4 that would break the record.
TEST_F(TrackTest, TheLastPointFinishesARecordAtThirtyTwoInTheSameFrameAndTheNextContinuesIt)
{
    float x = 0.0f;
    while (Records()[0].points.GetCount() < 31) {
        x += 0.6f;
        Drive(x);
    }
    ASSERT_EQ(Records().size(), 1u);
    EXPECT_EQ(Records()[0].motionMode, 1);
    Drive(x + 0.6f);
    ASSERT_EQ(Records().size(), 2u);
    const SpecialEffectsRibbonTrail_G& finished = Records()[0];
    const SpecialEffectsRibbonTrail_G& next = Records()[1];
    EXPECT_EQ(finished.points.GetCount(), 32u);
    EXPECT_TRUE(Kept(finished));
    // Two vertices per point make 32 * 2 = 64; 62 would mean the strip was built before the last
    // point was laid.
    EXPECT_EQ(finished.VertexCount(), 64) << "kept with the point laid in its last frame";
    EXPECT_FLOAT_EQ(next.textureOffset, finished.GetTextureEnd());
    ASSERT_EQ(next.points.GetCount(), 2u) << "the next record starts in the same update";
    ExpectNear(next.points[0], finished.points[31]);

    // Fast but unbroken driving (under 4 a frame) fills records to 32 points, never past.
    for (int frame = 0; frame < 30; ++frame) {
        x += 2.9f;
        Drive(x);
    }
    for (const SpecialEffectsRibbonTrail_G& r : Records()) {
        EXPECT_LE(r.points.GetCount(), 32u);
        if (&r != &Records().back()) {
            EXPECT_EQ(r.points.GetCount(), 32u);
        }
    }
}

TEST_F(TrackTest, AJumpOfFourOrMoreEndsTheRecordAndTheNextStartsWhereTheEmitterLanded)
{
    Drive(3.99f);
    ASSERT_EQ(Records().size(), 1u) << "just under 4 is driving";
    const size_t pointsBefore = Records()[0].points.GetCount();
    Drive(3.99f + 4.0f);
    ASSERT_EQ(Records().size(), 2u);
    EXPECT_TRUE(Kept(Records()[0]));
    EXPECT_EQ(Records()[0].points.GetCount(), pointsBefore) << "nothing laid toward the landing";
    ExpectFloats(PointsX(Records()[1]), {7.99f, 7.99f});
}

// At 1.2 the record holds 0, 0.5 and 1.2, and it still has those three points after the emitter
// moves to 2.4. Pausing finishes it at once and keeps its geometry, whereas stopping gives back
// the geometry of both records and empties the list before the next update.
TEST_F(TrackTest, StoppingKeepsTheGrowingRecordAsGeometryAndReleasingGivesEveryRecordBack)
{
    Drive(1.2f);
    track->Pause();
    ASSERT_EQ(Records().size(), 1u);
    EXPECT_TRUE(Kept(Records()[0]));
    Drive(2.4f);
    EXPECT_EQ(Records()[0].points.GetCount(), 3u) << "a finished record no longer grows";
    track->Start();
    Drive(2.4f);
    Drive(2.4f);
    ASSERT_EQ(Records().size(), 2u) << "started again: a new record";
    track->Stop();
    EXPECT_EQ(manager.geometryIds.GetCount(), 0u);
    EXPECT_TRUE(manager.geometryPages.empty() || manager.geometryPages[0].ranges.GetCount() == 0u);
    EXPECT_EQ(track->ParticleCount(), 0);
    Drive(2.4f);
    Drive(2.4f);
    EXPECT_EQ(manager.trailEmitters.GetCount(), 0u) << "released and empty: deleted";
}

// Moves of 5 count as jumps, so each update adds a record. The 31st starts the fade of the oldest,
// which is still listed after 49 * 0.1 = 4.9 s and gone two updates later.
TEST_F(TrackTest, FromThirtyRecordsEachNewOneFadesTheOldestForFiveSeconds)
{
    float x = 0.0f;
    while (Records().size() < 30) {
        x += 5.0f;
        Drive(x);
    }
    EXPECT_TRUE(Kept(Records()[0]));
    x += 5.0f;
    Drive(x);
    ASSERT_EQ(Records().size(), 31u) << "the fading record stays";
    const SpecialEffectsRibbonTrail_G& oldest = Records()[0];
    EXPECT_EQ(oldest.flags, SpecialEffectsParticle_G::kExpiresWithAge);
    EXPECT_FLOAT_EQ(oldest.life, 5.0f);
    EXPECT_EQ(oldest.frozen, 0) << "its geometry went back to the manager";
    EXPECT_TRUE(Kept(Records()[1]));
    // The first point identifies the record, because after the removal index 0 holds another one.
    // It is copied since the reference above may not survive a change to the list.
    const float x0 = oldest.points[0].x;
    for (int frame = 0; frame < 49; ++frame)
        Drive(x);
    EXPECT_FLOAT_EQ(Records()[0].points[0].x, x0) << "still fading after 4.9 s";
    Drive(x);
    Drive(x);
    EXPECT_NE(Records()[0].points[0].x, x0) << "gone after 5 s";
}

// The records start at 0, 5 and 10, all at least 290 from the moved player. The first far update
// gives back their geometry but leaves them listed with the mark set, and the next one removes
// them without waiting out the 5 s life.
TEST_F(TrackTest, ARecordMarkedBeyondTwoHundredStartsItsFadeAndGoesAtTheNextUpdate)
{
    BodyPlayer body;
    body.Place({0.0f, 0.0f, 0.0f});
    Drive(5.0f);
    Drive(10.0f);
    ASSERT_EQ(Records().size(), 3u);
    body.Place({300.0f, 0.0f, 0.0f});
    Drive(10.0f);
    ASSERT_EQ(Records().size(), 3u);
    for (const SpecialEffectsRibbonTrail_G& r : Records()) {
        EXPECT_EQ(r.flags, SpecialEffectsParticle_G::kExpiresWithAge);
        EXPECT_NE(r.expired, 0) << "the mark is kept";
    }
    EXPECT_EQ(manager.geometryIds.GetCount(), 0u);
    Drive(10.0f);
    EXPECT_EQ(Records().size(), 0u);
}

} // namespace
