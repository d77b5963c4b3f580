/*
 * Checks how tornadoes register, move, spin, sound, find the ground and throw debris, by stepping
 * their movers by hand with chosen times and reading back node positions, flags and counters. The
 * tornadoes made in a scene enter one global registry, which the distance queries read, so a
 * tornado left over from one case can change the result of the next. Small test doubles take the
 * place of the shared clock, the local player, the sound manager and the item pool. A second
 * fixture adds path agents, whose movers spawn small tornadoes into the same scene. The debris
 * tests mostly call the planning functions with fixed draws and compare the numbers.
 */
#include "engine/agents/ABC_ScriptManager.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/SoundManager_Z.h"
#include "engine/main/EngineClasses.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/Object_Z.h"
#include "engine/scene/UserDefine_Z.h"
#include "game/agents/LocalPlayerSource.h"
#include "game/items/ItemAgents.h"
#include "game/items/ItemMovers.h"
#include "game/items/ItemSphereQueries.h"
#include "game/weather/IT_TornadoPath.h"
#include "game/weather/IT_TornadoPathMove.h"
#include "game/weather/TornadoAgents.h"
#include "game/weather/TornadoDebris.h"
#include "game/weather/TornadoManipulator_G.h"
#include "game/weather/TornadoQueries.h"
#include "game/weather/TornadoRegistry.h"
#include "game/weather/WeatherClasses.h"
#include "game/weather/WeatherServices.h"
#include "tests/support/MathsExpect.h"
#include "tests/support/MoverScene.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TestClassManager.h"
#include "tests/support/TornadoScene.h"
#include "tests/support/TornadoVolumeScene.h"
#include "tools/worldtool/NoiseImageWriter.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"
#include "worldgen/terrain/NoiseImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

/// The shared clock as a test sets it.
class TestClock : public WeatherServices {
public:
    // The constructor makes this object the installed clock and the destructor installs null
    // again, so two of them must not overlap in lifetime: the first one destroyed would uninstall
    // the other.
    TestClock() { Install(this); }
    ~TestClock() override { Install(nullptr); }
    uint64_t ReadSharedClock() override { return milliseconds; }
    uint64_t milliseconds = 0;
};

/// A local player whose vehicle stands where a test puts it, heading along x.
class TestPlayer : public LocalPlayerSource {
public:
    TestPlayer() { Install(this); }
    ~TestPlayer() override { Install(nullptr); }
    bool HasPlayer() override { return true; }
    Node_Z* GetModelNode() override { return &node; }
    Node_Z* GetVehicleNode() override { return &node; }
    // The reading is cleared first, so every field except the origin holds its default value. The
    // origin comes from the same node that serves as model and vehicle, which keeps all three
    // positions in agreement after a Place.
    bool ReadVehicle(LocalVehicleReading& reading) override
    {
        reading = LocalVehicleReading{};
        reading.origin = node.GetWorldMatrix().Translation();
        return true;
    }
    void Place(const Vec3f& p)
    {
        Mat4x4 at = Mat4x4::Identity();
        at.SetTranslation(p);
        node.SetWorldMatrix(at);
    }
    Node_Z node;
};

/// A sound manager that frees a stopped track at once, as the platform's does, and records the
/// sound and the play flags of every play.
class TornadoSounds : public SoundManager_Z {
public:
    int PlaySound(Handle_Z sound, uint32_t flags, Handle_Z node, const BaseObject_Z* subObject) override
    {
        // The play is recorded before it is forwarded, so a play counts here even if the base
        // class starts no track for it.
        plays.push_back({sound, flags});
        return SoundManager_Z::PlaySound(sound, flags, node, subObject);
    }
    // The track is reset inside the call, so a test may ask whether the sound still plays right
    // after the stop, without an update in between.
    void StopTrack(int track) override { ResetTrack(track); }
    struct Play {
        Handle_Z sound;
        uint32_t flags;
    };
    std::vector<Play> plays;

protected:
    int32_t GetSampleRate(Handle_Z) override { return 22050; }
};

/// A full tornado whose pieces come from the test instead of the item manager's pool.
class PieceThrower : public TornadoManipulator_G {
public:
    // The asked item name is ignored and the same member is handed out on each call, initialized
    // afresh. The thrower keeps ownership, and a second spawn overwrites the state of the first
    // piece, so a test has to read the piece between two throws.
    IT_DebrisMove* SpawnDebris(NameKey_Z) override
    {
        piece.Init();
        return &piece;
    }
    IT_DebrisMove piece;
};

/// A scene of tornadoes and the shared clock; the registry is empty again afterwards.
class TornadoTest : public ::testing::Test {
protected:
    // Declared before the scene, so it is installed before any tornado exists and is destroyed
    // after the scene.
    TestClock clock;
    std::unique_ptr<TornadoScene> scene = std::make_unique<TornadoScene>();
    // A reference into the scene, which is why it is declared after it. It must not be used once
    // TearDown has reset the scene.
    std::vector<Handle_Z>& made = scene->made;

    void TearDown() override
    {
        // The scene has to go first: its destruction is what should take the tornadoes out of the
        // registry, and the count after it proves that none leaks into the next test.
        scene.reset();
        EXPECT_EQ(TornadoRegistry::Count(), 0u);
    }
    TornadoAgent_G& Add(const char* className, const Vec3f& position) { return scene->Add(className, position); }
    static TornadoManipulator_G& MoverOf(TornadoAgent_G& agent) { return TornadoScene::MoverOf(agent); }
    static Node_Z& NodeOf(TornadoAgent_G& agent) { return TornadoScene::NodeOf(agent); }
    /// One step, then the node's matrices refreshed as the world's update does each frame.
    static void Step(TornadoAgent_G& agent, float dt)
    {
        MoverOf(agent).Step(dt);
        NodeOf(agent).Update();
    }
};

TEST_F(TornadoTest, EachTornadoClassMakesItsOwnMoverWithItsRadius)
{
    struct Case {
        const char* agent;
        const std::type_info& mover;
        float radius;
        uint32_t flags;
        float nearLimit, farLimit;
    };
    const Case cases[] = {
        {"TornadoAgent_G", typeid(TornadoManipulator_G), 50.0f, 0x8020000, 0.0f, 0.0f},
        {"MotherTornadoAgent_G", typeid(MotherTornadoManipulator_G), 50.0f, 0x8024000, 500.0f, 1000.0f},
        {"SmallTornadoAgent_G", typeid(SmallTornadoManipulator_G), 20.0f, 0x8024000, 501.0f, 1001.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.agent);
        TornadoAgent_G& agent = Add(c.agent, Vec3f());
        TornadoManipulator_G& mover = MoverOf(agent);
        EXPECT_EQ(mover.GetOwner(), agent.GetHandle());
        // The exact type is compared, not convertibility: a mother or small mover is also a
        // TornadoManipulator_G, so a cast would accept the wrong class for the plain tornado.
        EXPECT_TRUE(typeid(mover) == c.mover);
        EXPECT_FLOAT_EQ(mover.GetRadius(), c.radius);
        // Masked, so further flags may be set, but all bits of the case must be there. The next
        // line demands that the bit 0x40000 is clear for all three classes.
        EXPECT_EQ(agent.GetFlags() & c.flags, c.flags);
        EXPECT_EQ(agent.GetFlags() & 0x40000u, 0u);
        EXPECT_NE(mover.GetEffect(), nullptr);
        // Entering a world sets the node's two distance limits, which a new node has at 0.
        agent.AddToWorld(Handle_Z());
        EXPECT_FLOAT_EQ(NodeOf(agent).userFloat0, c.nearLimit);
        EXPECT_FLOAT_EQ(NodeOf(agent).userFloat1, c.farLimit);
        // The tornadoes of earlier cases stay, so the expected count grows 1, 2, 3. A second entry
        // made by AddToWorld would put the count above the number of agents made.
        EXPECT_EQ(TornadoRegistry::Count(), made.size()) << "entered once";
    }
}

TEST_F(TornadoTest, TheQueriesSeeOnlyTheFirstThirtyTwoShownTornadoesOfTheRegistry)
{
    // 40 tornadoes on the x axis at 100, 200, ...: the 33rd and later do not count.
    for (int i = 1; i <= 40; ++i)
        Add("TornadoAgent_G", Vec3f(100.0f * static_cast<float>(i), 0.0f, 0.0f));
    // Both arrays need room for the registry's full active limit, since the collecting call is
    // given no length.
    Vec3f positions[TornadoRegistry::kMaxActive];
    float radii[TornadoRegistry::kMaxActive];
    EXPECT_EQ(CollectActiveTornadoes(positions, radii), 32);
    // The 40th tornado stands exactly at 4000, but the last one that counts is the 32nd at 3200,
    // which gives 800 and not 0.
    EXPECT_FLOAT_EQ(GetNearestTornadoDistance(Vec3f(4000.0f, 0.0f, 0.0f)), 800.0f);
    float radius = 0.0f;
    // Only the ground plane counts: from (90, 7) to the first tornado at x 100 the result is 10,
    // while including the height would give about 12.2. The optional second argument receives the
    // radius of that nearest tornado.
    EXPECT_FLOAT_EQ(GetNearestTornadoDistance(Vec3f(90.0f, 7.0f, 0.0f), &radius), 10.0f);
    EXPECT_FLOAT_EQ(radius, 50.0f);
    // Hiding the first one leaves it in the registry but out of every query; the 33rd comes in.
    TornadoAgent_G& first = *dynamic_cast<TornadoAgent_G*>(made[0].Get());
    NodeOf(first).flags |= Node_Z::kHidden;
    EXPECT_EQ(TornadoRegistry::Count(), 40u);
    // With the tornado at 100 hidden, the nearest one is at 200, so 110 away. In the next line the
    // 33rd at 3300 has moved into the counted set and is 700 from 4000.
    EXPECT_FLOAT_EQ(GetNearestTornadoDistance(Vec3f(90.0f, 0.0f, 0.0f)), 110.0f);
    EXPECT_FLOAT_EQ(GetNearestTornadoDistance(Vec3f(4000.0f, 0.0f, 0.0f)), 700.0f);
    Vec3f nearest;
    ASSERT_TRUE(GetNearestTornadoPosition(Vec3f(), nearest));
    EXPECT_FLOAT_EQ(nearest.x, 200.0f);
}

TEST_F(TornadoTest, TornadoesAtOneXAndZAreZeroApartAndTheOtherDistanceIgnoresThem)
{
    float radius = -1.0f;
    // With no tornado the distance query does not fail but returns the root of 1e15, about 31.6
    // million, and sets the radius to 0. Callers that compare against a reach thus see "far away"
    // without a special case.
    EXPECT_FLOAT_EQ(GetNearestTornadoDistance(Vec3f(), &radius), std::sqrt(1e15f)) << "none live";
    EXPECT_FLOAT_EQ(radius, 0.0f);
    Vec3f untouched(1.0f, 2.0f, 3.0f);
    // The position query does report failure, and then leaves the output as the caller set it.
    EXPECT_FALSE(GetNearestTornadoPosition(Vec3f(), untouched));
    EXPECT_FLOAT_EQ(untouched.y, 2.0f);

    Add("TornadoAgent_G", Vec3f(10.0f, 0.0f, 10.0f));
    Add("SmallTornadoAgent_G", Vec3f(10.0f, 300.0f, 10.0f));
    // The two tornadoes are at heights 0 and 300 and the point at 50, yet the distance is 0, since
    // height is ignored.
    EXPECT_FLOAT_EQ(GetNearestTornadoDistance(Vec3f(10.0f, 50.0f, 10.0f)), 0.0f);
    // A tornado at zero ground distance is taken to be the asking one. Both stand at that x and z,
    // so both are skipped and the answer is the "none" value.
    EXPECT_FLOAT_EQ(GetNearestOtherTornadoDistance(Vec3f(10.0f, 0.0f, 10.0f)), std::sqrt(1e15f));
    // This one differs in z by 1000, so it is the first that counts as another tornado.
    Add("TornadoAgent_G", Vec3f(10.0f, 0.0f, 1010.0f));
    EXPECT_FLOAT_EQ(GetNearestOtherTornadoDistance(Vec3f(10.0f, 0.0f, 10.0f)), 1000.0f);
}

TEST_F(TornadoTest, APingPongRouteTurnsWithinTenUnitsOnTheStepAfter)
{
    TornadoAgent_G& agent = Add("TornadoAgent_G", Vec3f());
    TornadoManipulator_G& mover = MoverOf(agent);
    const Vec3f a(0.0f, 0.0f, 0.0f);
    const Vec3f b(100.0f, 0.0f, 0.0f);
    // The last argument selects the back and forth route; the one-way test passes false.
    mover.SetRoute(a, b, a, true);
    NodeOf(agent).Update();
    // 0.3 s steps at 25 units a second: 7.5 units a step.
    float lowest = 1e9f, highest = -1e9f;
    int turns = 0;
    float previousX = 0.0f;
    bool forward = true;
    for (int i = 0; i < 120; ++i) {
        Step(agent, 0.3f);
        const float x = NodeOf(agent).GetWorldMatrix().Translation().x;
        lowest = std::min(lowest, x);
        highest = std::max(highest, x);
        // A turn shows as a change of sign in the x movement, so the position before this step is
        // where the tornado turned. Once it moves forward again the turn was at a, otherwise at b.
        if ((x > previousX) != forward) {
            ++turns;
            forward = !forward;
            const float end = forward ? a.x : b.x;
            EXPECT_LT(std::fabs(previousX - end), 10.0f) << "a turn comes within 10 units of the end";
        }
        previousX = x;
    }
    // 120 steps of 7.5 are 900 units, about nine lengths of the 100-unit route, so four turns
    // leave ample margin.
    EXPECT_GE(turns, 4);
    // The tornado must come within one step of b, beyond 92.5, and may overshoot an end by less
    // than one step.
    EXPECT_GT(highest, 92.5f);
    EXPECT_LT(highest, 100.0f + 7.5f);
    EXPECT_GT(lowest, -7.5f);
}

TEST_F(TornadoTest, AOneWayRouteOscillatesWithinOneStepOfItsFirstTarget)
{
    TornadoAgent_G& agent = Add("MotherTornadoAgent_G", Vec3f());
    TornadoManipulator_G& mover = MoverOf(agent);
    mover.SetRoute(Vec3f(), Vec3f(0.0f, 0.0f, 50.0f), Vec3f(), false);
    // At 25 units a second a step of 0.2 s covers 5 units, so these 100 steps are ten times the 50
    // units to the target. The tornado has arrived well before the checks begin.
    for (int i = 0; i < 100; ++i)
        Step(agent, 0.2f);
    for (int i = 0; i < 10; ++i) {
        Step(agent, 0.2f);
        // The tornado does not stop at its target but may step past it and come back, so up to one
        // step of 5 units is allowed, plus a little for rounding.
        EXPECT_LE(std::fabs(NodeOf(agent).GetWorldMatrix().Translation().z - 50.0f), 5.0f + 1e-3f);
    }
}

TEST_F(TornadoTest, AMagnetWithinReachDrawsABigTornadoOffItsRouteAndHoldsItThere)
{
    // The class manager makes objects by class name, so the magnet's class has to be registered
    // before NewObject asks for it.
    scene->classes->RegisterClass("Agent_Z", "IT_MAGNET", &Construct<IT_MAGNET>);
    auto& node = *dynamic_cast<Node_Z*>(scene->classes->NewObject(NameKeyOf("Node_Z"), 0).Get());
    node.SetPosition(Vec3f(100.0f, 0.0f, 0.0f));
    // Refreshes the matrices after the move, before the magnet takes this node as its place.
    node.Update();
    auto& magnet = *dynamic_cast<IT_MAGNET*>(scene->classes->NewObject(NameKeyOf("IT_MAGNET"), 0).Get());
    magnet.SetNode(node.GetHandle());
    magnet.AddToWorld(Handle_Z());
    TornadoAgent_G& agent = Add("MotherTornadoAgent_G", Vec3f());
    // The route leads along z while the magnet lies along x, so any movement in x can only come
    // from the magnet.
    MoverOf(agent).SetRoute(Vec3f(), Vec3f(0.0f, 0.0f, 500.0f), Vec3f(), false);
    // Over the ground plane only: the height is the ground's.
    const auto flat = [&] {
        const Vec3f at = NodeOf(agent).GetWorldMatrix().Translation();
        return Vec2f(at.x, at.z);
    };
    // One second at 25 units a second moves it 25 toward the magnet and not at all along the
    // route.
    Step(agent, 1.0f);
    ExpectNear(flat(), Vec2f(25.0f, 0.0f), 1e-3f);
    for (int i = 0; i < 4; ++i)
        Step(agent, 1.0f);
    // Five steps could cover 125 units, but the tornado stands at 100: it stops at the magnet and
    // neither passes it nor returns to its route.
    ExpectNear(flat(), Vec2f(100.0f, 0.0f), 1e-3f);
    EXPECT_GT(magnet.holdClock, 0.0f) << "held on the magnet";
    // Taken out of the world while its node and the scene still exist.
    magnet.RemoveFromWorld();
}

TEST_F(TornadoTest, TwoTornadoesWhoseSharedClocksAgreeShowTheSameSpinOneTurnPer250Seconds)
{
    TornadoAgent_G& first = Add("TornadoAgent_G", Vec3f());
    TornadoAgent_G& second = Add("MotherTornadoAgent_G", Vec3f(5000.0f, 0.0f, 0.0f));
    // The first step fixes the start of the first tornado's own clock at 1 s. The second tornado
    // takes its first step only at 63.5 s, so the two have different starts.
    clock.milliseconds = 1000;
    MoverOf(first).Step(0.1f);
    clock.milliseconds = 63500;
    MoverOf(first).Step(0.1f);
    MoverOf(second).Step(0.1f);
    ExpectSameRotation(NodeOf(first).worldRotation, NodeOf(second).worldRotation);
    // The angles agree although the tornadoes started at different times, so the spin comes from
    // the shared clock and not from the elapsed time.
    EXPECT_FLOAT_EQ(MoverOf(first).spinAngle, MoverOf(second).spinAngle);
    // 63.5 s of a 250 s turn are 0.254 of a turn, and the spin runs in the negative direction.
    EXPECT_NEAR(MoverOf(first).spinAngle, -0.254f * 2.0f * 3.14159265f, 1e-4f);
    // 63.5 s minus the start at 1 s.
    EXPECT_FLOAT_EQ(MoverOf(first).elapsed, 62.5f) << "seconds since its own clock start";
    // One whole turn later the angle is exactly the same, so it is wrapped into a single turn
    // instead of growing with the clock.
    EXPECT_FLOAT_EQ(TornadoManipulator_G::SpinAngleAt(250000 + 63500), MoverOf(first).spinAngle);
}

TEST_F(TornadoTest, ASmallTornadoFollowsItsPathAtTheDefaultSpeedForSpeedMinusOneAndEndsAloneAtItsFirstStep)
{
    // Another tornado 3000 away keeps the small one from ending alone during the path steps.
    Add("TornadoAgent_G", Vec3f(0.0f, 0.0f, 3000.0f));
    TornadoAgent_G& small = Add("SmallTornadoAgent_G", Vec3f());
    auto& mover = dynamic_cast<SmallTornadoManipulator_G&>(MoverOf(small));
    // The fourth value is the speed toward that point. The first point has -1 and so uses the
    // default speed of 10, the second brings its own 40.
    mover.path.Add({100.0f, 0.0f, 0.0f, -1.0f});
    mover.path.Add({100.0f, 0.0f, 100.0f, 40.0f});
    mover.defaultSpeed = 10.0f;
    // Called after the points and the default speed are set, so that the walk starts at the first
    // point.
    mover.ResetPath();
    Step(small, 1.0f);
    EXPECT_NEAR(NodeOf(small).GetWorldMatrix().Translation().x, 10.0f, 1e-4f);
    // Ten steps reach the point; the step that finds it within 10 still heads for it.
    for (int i = 0; i < 10; ++i)
        Step(small, 1.0f);
    // Eleven steps have run by now: ten bring it to x 100, and the index has moved on to the
    // second point while x is still 100.
    EXPECT_EQ(mover.pathIndex, 1);
    EXPECT_NEAR(NodeOf(small).GetWorldMatrix().Translation().x, 100.0f, 1e-3f);
    Step(small, 1.0f);
    EXPECT_NEAR(NodeOf(small).GetWorldMatrix().Translation().z, 40.0f, 1e-3f) << "the second point's own speed";

    // The nearest other tornado is more than 19000 units away here, so this one counts as alone.
    TornadoAgent_G& alone = Add("SmallTornadoAgent_G", Vec3f(20000.0f, 0.0f, 0.0f));
    auto& aloneMover = dynamic_cast<SmallTornadoManipulator_G&>(MoverOf(alone));
    // With the effect already fully faded, a single step is enough both to mark the mover finished
    // and to hide its node.
    aloneMover.GetEffect()->alpha = 0.0f;
    aloneMover.Step(0.1f);
    EXPECT_EQ(aloneMover.finished, 1);
    EXPECT_NE(NodeOf(alone).flags & Node_Z::kHidden, 0u);
}

TEST_F(TornadoTest, TheGroundIsTheHigherOfTheDownwardRaysHitAndTheTerrainPreciseWithinFiveHundredOfThePlayer)
{
    TestPlayer player;
    // A live generated world whose base rises along x, so that its precise altitude and its base
    // fractal height differ.
    auto generated = std::make_unique<GenWorldTerrain_Z>();
    // Both contexts get the same seed and are started, so the two describe the same terrain
    // whichever one a height is computed with.
    for (GenWorldContext* context : {&generated->ThreadContext(), &generated->MainContext()}) {
        context->SetSeed(7);
        context->Start();
    }
    // 64 by 64 samples, row after row, with x running fastest. The values lie between about 1700
    // and 2930, well inside the range of 0 to 10000 given to the writer.
    std::vector<float> slope;
    for (int32_t z = 0; z < 64; ++z)
        for (int32_t x = 0; x < 64; ++x)
            slope.push_back(std::floor(2000.0f + 300.0f * std::sin(static_cast<float>(x) * 0.1f) + 10.0f * static_cast<float>(z)));
    std::vector<uint8_t> bytes;
    std::string error;
    NoiseImage image;
    ASSERT_TRUE(NoiseImageWriter::Write({64, 64, 6, 0.0f, 10000.0f}, slope, bytes, error)) << error;
    ASSERT_TRUE(NoiseImage::Read(bytes.data(), bytes.size(), "slope", image));
    ASSERT_TRUE(generated->BindNoiseImage(0, image));
    generated->MakeLiveForTesting({0.0f, 0.0f, 0.0f});

    // The tornado stands in a world whose collision grid holds two slabs: one 5 above the
    // terrain's higher height, one 5 below its lower one.
    TestWorld world(7);
    TornadoAgent_G& agent = Add("TornadoAgent_G", Vec3f(0.0f, 0.0f, 0.0f));
    NodeOf(agent).SetWorld(world.index);
    TornadoManipulator_G& mover = MoverOf(agent);
    const auto altitude = [&](float x, float z) { return generated->GetAltitude(Vec3f(x, 0.0f, z)); };
    const auto base = [&](float x, float z) { return generated->GetBaseFractal(Vec3f(x, 0.0f, z)); };
    const Vec3f above(150.0f, 0.0f, 150.0f), below(450.0f, 0.0f, 450.0f), bare(750.0f, 0.0f, 750.0f);
    // The near and far rows at these two points differ only in which terrain height they expect.
    // If the heights were equal, the 499 and 501 rows could not tell the two sources apart.
    for (const Vec3f& p : {below, bare})
        ASSERT_NE(altitude(p.x, p.z), base(p.x, p.z)) << "the two terrain heights must differ here";
    // The slab's top is 5 above the higher of the two terrain heights, so it wins whichever one is
    // used. The other slab's top is 5 below the lower one, so it always loses.
    const float aboveTop = std::max(altitude(above.x, above.z), base(above.x, above.z)) + 5.0f;
    const float belowTop = std::min(altitude(below.x, below.z), base(below.x, below.z)) - 5.0f;
    MoverBoxObject slabs[2];
    // The centres lie 1 below the wanted tops, because the slabs have a half height of 1.
    const Vec3f slabCentres[2] = {{above.x, aboveTop - 1.0f, above.z}, {below.x, belowTop - 1.0f, below.z}};
    std::vector<Node_Z*> slabNodes;
    for (int i = 0; i < 2; ++i) {
        slabs[i].halfExtents = {20.0f, 1.0f, 20.0f};
        // The length of the half extents is the radius of the sphere that encloses the box, here
        // about 28.3.
        slabs[i].bounds[3] = slabs[i].halfExtents.Length();
        slabs[i].flags = 0;
        Node_Z& node = *dynamic_cast<Node_Z*>(scene->classes->NewObject(NameKeyOf("Node_Z"), 0).Get());
        // Position, object and matrices are set before the node enters the world, so that it
        // enters where the slab really stands.
        node.SetPosition(slabCentres[i]);
        node.SetObject(&slabs[i]);
        node.Update();
        node.SetWorld(world.index);
        slabNodes.push_back(&node);
    }

    struct Case {
        const char* what;
        Vec3f point;
        float rayStart;          ///< height of the point above what the ray may hit
        float playerAway;        ///< horizontal distance of the player from the point
        bool generatedWorld;
        float expected;
    };
    // The expected heights are computed while this table is built, and the two height functions
    // need the generated world. Both must therefore happen before the loop, which destroys it.
    const Case cases[] = {
        {"the slab above the terrain, player near", above, aboveTop + 50.0f, 100.0f, true, aboveTop},
        {"the slab above the terrain, player far", above, aboveTop + 50.0f, 3000.0f, true, aboveTop},
        {"a slab under the terrain, player near", below, belowTop + 50.0f, 499.0f, true, altitude(below.x, below.z)},
        {"a slab under the terrain, player far", below, belowTop + 50.0f, 501.0f, true, base(below.x, below.z)},
        {"no slab, player near", bare, 0.0f, 0.0f, true, altitude(bare.x, bare.z)},
        {"no slab, player far", bare, 0.0f, 800.0f, true, base(bare.x, bare.z)},
        {"the slab beyond the ray's 100", above, aboveTop + 101.0f, 0.0f, true, altitude(above.x, above.z)},
        {"no generated world: the slab", above, aboveTop + 50.0f, 0.0f, false, aboveTop},
        {"no generated world, nothing hit", bare, 0.0f, 0.0f, false, -10000.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Once destroyed the world does not come back, so the rows without it have to stay at the
        // end of the table.
        if (!c.generatedWorld)
            generated.reset();
        // The player stands high above: only the horizontal distance counts.
        player.Place(Vec3f(c.point.x + c.playerAway, 900.0f, c.point.z));
        // The start height decides whether the ray reaches the slab: 50 above its top it hits, 101
        // above it misses, since the ray is 100 long. The terrain height counts even where the ray
        // starts below it.
        const Vec3f from(c.point.x, c.rayStart, c.point.z);
        EXPECT_FLOAT_EQ(mover.GetGroundHeight(from), c.expected);
    }
    // Out of the world before it goes; the slabs before their objects.
    NodeOf(agent).SetWorld(Node_Z::kNoWorld);
    for (Node_Z* node : slabNodes) {
        node->SetWorld(Node_Z::kNoWorld);
        // The nodes belong to the scene and live until TearDown, while the slabs are locals of
        // this test. A pointer left here would outlive its object.
        node->SetObject(nullptr);
    }
}

TEST_F(TornadoTest, AMotherTornadoKeepsItsTwoSoundsPlayingAndASmallOneItsOwnUntilRetiredOrFinished)
{
    TornadoSounds sounds;
    // Puts the recording manager into the global slot for the length of this test, so that the
    // agents play through it.
    ScopedSlot<SoundManager_Z> soundSlot{gData.soundManager, &sounds};
    // The bank of the tornadoes' object "TORNADE": the symbols 126 to 129, each the sound object "S<symbol>".
    int32_t bank = -1;
    // A false return means that no bank of this name was there before and that one has been added,
    // with its index in bank.
    ASSERT_FALSE(sounds.GetBankTable().FindOrAdd(bank, NameKeyOf("TORNADE"), 0, true));
    std::vector<uint8_t> members;
    ByteWriter writer(members);
    // The member list starts with the number of entries, followed by a pair of symbol and sound
    // handle for each. The 4 has to match the number of turns of the loop below.
    writer.WriteU32(4);
    // Indexed directly by symbol, so only the entries 126 to 129 are ever filled.
    Handle_Z soundOf[130];
    for (int32_t symbol = 126; symbol <= 129; ++symbol) {
        const std::string name = "S" + std::to_string(symbol);
        soundOf[symbol] = scene->classes->NewNamedObject(NameKeyOf("Object_Z"), NameKeyOf(name.c_str()));
        writer.WriteU32(static_cast<uint32_t>(symbol));
        writer.WriteU32(soundOf[symbol].Value());
    }
    // Created only after the last write, because the vector may move its storage while it grows.
    ByteReader reader(members.data(), members.size());
    ASSERT_TRUE(sounds.GetBankTable().ReadMembers(bank, reader));
    // The object carries the same name as the bank, which is how an agent whose node shows it
    // comes to that bank.
    auto* tornadoObject =
        dynamic_cast<Object_Z*>(scene->classes->NewNamedObject(NameKeyOf("Object_Z"), NameKeyOf("TORNADE")).Get());
    ASSERT_NE(tornadoObject, nullptr);
    // A second tornado keeps the small one from ending alone.
    Add("TornadoAgent_G", Vec3f(0.0f, 0.0f, 3000.0f));

    struct Case {
        const char* agent;
        int32_t symbols[2];
        uint32_t modes[2];
        int32_t silent[2];
    };
    // The mother plays 126 and 128, the small one 127 and 129, with the play flags beside them.
    // The silent pair is the other one's, so a mix-up between the classes fails the test.
    const Case cases[] = {
        {"MotherTornadoAgent_G", {126, 128}, {15, 79}, {127, 129}},
        {"SmallTornadoAgent_G", {127, 129}, {15, 15}, {126, 128}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.agent);
        TornadoAgent_G& agent = Add(c.agent, Vec3f());
        NodeOf(agent).SetObject(tornadoObject);
        agent.SetFlags(AgentFlags::HasSoundBank);
        // Setting the same node again makes the agent look up its bank. The node's object and the
        // flag must be in place before this call, and the next line checks that the right bank was
        // found.
        agent.SetNode(agent.GetNode());
        ASSERT_EQ(agent.GetSoundBank(), bank);
        TornadoManipulator_G& mover = MoverOf(agent);
        // The record is shared by both cases, so the plays of the earlier one have to go.
        sounds.plays.clear();
        // Two updates, but two plays in all: one for each sound. A mover that restarted its sounds
        // on each update would record four.
        mover.Update(0.1f);
        mover.Update(0.1f);
        ASSERT_EQ(sounds.plays.size(), 2u) << "each sound starts once and is then kept playing";
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(sounds.plays[i].sound, soundOf[c.symbols[i]]);
            EXPECT_EQ(sounds.plays[i].flags, c.modes[i]);
            EXPECT_TRUE(agent.IsSoundPlaying(c.symbols[i]));
            EXPECT_FALSE(agent.IsSoundPlaying(c.silent[i]));
        }
        // The weather retires a tornado through its effects; a small one ends through Finish.
        if (auto* small = dynamic_cast<SmallTornadoManipulator_G*>(&mover))
            small->Finish();
        else
            mover.StopEffects();
        for (const int32_t symbol : c.symbols)
            EXPECT_FALSE(agent.IsSoundPlaying(symbol)) << symbol;
        NodeOf(agent).SetObject(nullptr);
    }
}

TEST_F(TornadoTest, EachStepLightsTheTornadoByTheSunInItsWorldAndAFullOneSetsItsNodeValues)
{
    // The generated world brings its own sun light node, whose light data the tornadoes should
    // take up.
    GenWorldTerrain_Z generated;
    auto* sun = dynamic_cast<Node_Z*>(generated.sunLightNode.Get());
    ASSERT_NE(sun, nullptr);
    ASSERT_NE(sun->lightData, nullptr);
    TestWorld world(7);
    // A second tornado keeps the small one from ending alone.
    Add("TornadoAgent_G", Vec3f(0.0f, 0.0f, 3000.0f));
    struct Case {
        const char* agent;
        bool inWorld;
        float nodeValue, drawValue;
    };
    // Only full tornadoes change the two node values, to 100 and 0; a small one leaves both at 1.
    // The mother appears twice to show that this does not depend on being in a world, while the
    // light does.
    const Case cases[] = {
        {"TornadoAgent_G", true, 100.0f, 0.0f},
        {"MotherTornadoAgent_G", true, 100.0f, 0.0f},
        {"MotherTornadoAgent_G", false, 100.0f, 0.0f},
        {"SmallTornadoAgent_G", true, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.agent);
        SCOPED_TRACE(c.inWorld);
        TornadoAgent_G& agent = Add(c.agent, Vec3f(100.0f, 0.0f, 100.0f));
        Node_Z& node = NodeOf(agent);
        // Both values start at 1, so any other value after the step was written by the step.
        EXPECT_FLOAT_EQ(node.extraScale, 1.0f);
        EXPECT_FLOAT_EQ(node.drawValue, 1.0f);
        if (c.inWorld)
            node.SetWorld(world.index);
        MoverOf(agent).Step(0.1f);
        // Pointers are compared: the node shares the sun's light data instead of holding a copy.
        // Outside a world it has none.
        EXPECT_EQ(node.lightData, c.inWorld ? sun->lightData : nullptr);
        EXPECT_FLOAT_EQ(node.extraScale, c.nodeValue);
        EXPECT_FLOAT_EQ(node.drawValue, c.drawValue);
        // The test world is a local and ends before the scene's nodes do, so each node has to
        // leave it here.
        node.SetWorld(Node_Z::kNoWorld);
    }
}

TEST(TornadoDebris, EachTableNamesAnItemForEveryDraw)
{
    using Pick = DebrisKind (*)(float, NameKey_Z&);
    struct Case {
        Pick pick;
        float r;
        const char* item;
        DebrisKind kind;
    };
    // The draws lie from 0 up to but not including 1. 0.99999988 is just below 1 and must still
    // name the last entry, where a table whose shares add up to slightly less than 1 would run off
    // its end. The same draw of 0.35 gives a tree in the forest but a board in the open.
    const Case cases[] = {
        {&PickTreeDebris, 0.0f, "IT_Arbre01", DebrisKind::Large},
        {&PickTreeDebris, 0.99999988f, "IT_Arbre06", DebrisKind::Large},
        {&PickForestDebris, 0.0f, "IT_DYN_PierreG", DebrisKind::Large},
        {&PickForestDebris, 0.1f, "IT_DYN_PierreM", DebrisKind::Small},
        {&PickForestDebris, 0.35f, "IT_Arbre01", DebrisKind::Large},
        {&PickForestDebris, 0.9f, "IT_DYN_VoitureThrow", DebrisKind::Car},
        {&PickForestDebris, 0.99999988f, "RemorqueCheval02", DebrisKind::HorseTrailer},
        {&PickOpenDebris, 0.35f, "IT_DYN_PlaqueBoisG", DebrisKind::Large},
        {&PickOpenDebris, 0.5f, "IT_DYN_PlaqueBoisP", DebrisKind::Small},
        {&PickOpenDebris, 0.6f, "IT_DYN_BarreBoisG", DebrisKind::Large},
        {&PickOpenDebris, 0.99999988f, "RemorqueCheval02", DebrisKind::HorseTrailer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // The key starts at 0, so a table that names nothing is caught by the comparison.
        NameKey_Z key = 0;
        EXPECT_EQ(c.pick(c.r, key), c.kind);
        EXPECT_EQ(key, NameKeyOf(c.item));
    }
}

TEST(TornadoDebris, EachKindStartsFliesAndTurnsAsItsLaunchSays)
{
    // The tornado at the origin (radius 50), the player 300 along x heading along x, standing still.
    DebrisThrowScene scene;
    scene.radius = 50.0f;
    scene.player = scene.origin = Vec3f(300.0f, 0.0f, 0.0f);
    scene.heading = Vec3f(1.0f, 0.0f, 0.0f);
    // Fixed draws replace the random ones, so that each launch has a single exact result.
    const float draws[3] = {0.7f, 0.5f, 0.5f};
    struct Case {
        DebrisKind kind;
        bool near;
        Vec3f start, velocity, angular;
        bool buoyancy, contacts;
    };
    // The large piece flies along (10, 1, 0) at unit length: it starts 10 along it, shifted by 1
    // in z, at a speed of 20, so 0.995037 * 20 = 19.9007. The car starts 150 ahead of the player
    // at 300 and 50 up, and flies back. The small piece starts on the tornado's circle, since
    // 46.4238 and 18.5695 make a distance of 50. Being near changes only the contacts of the large
    // piece.
    const Case cases[] = {
        {DebrisKind::Large, false, {9.95037f, 0.995037f, 1.0f}, {19.9007f, 1.99007f, 0.0f},
         {2.98511f, 0.298511f, 2.98511f}, true, false},
        {DebrisKind::Large, true, {9.95037f, 0.995037f, 1.0f}, {19.9007f, 1.99007f, 0.0f},
         {2.98511f, 0.298511f, 2.98511f}, true, true},
        {DebrisKind::Car, false, {450.0f, 50.0f, 0.0f}, {-75.0f, -50.0f, 0.0f}, {2.91043f, 0.727607f, 2.91043f},
         true, true},
        {DebrisKind::HorseTrailer, false, {350.0f, 20.0f, 50.0f}, {0.0f, -15.0f, -50.0f},
         {2.46958f, 0.727607f, 3.29277f}, true, true},
        {DebrisKind::Small, true, {46.4238f, 2.0f, 18.5695f}, {2.5f, 12.5f, 1.0f}, {1.67126f, 0.0f, 3.8996f}, false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        const DebrisLaunch launch = PlanDebrisLaunch(c.kind, scene, c.near, draws);
        ExpectNear(launch.start, c.start, 1e-3f);
        ExpectNear(launch.velocity, c.velocity, 1e-3f);
        ExpectNear(launch.angular, c.angular, 1e-3f);
        EXPECT_EQ(launch.clearBuoyancy, c.buoyancy);
        EXPECT_EQ(launch.clearContacts, c.contacts);
    }
}

TEST(TornadoDebris, InsideATornadoEventVolumeOnlyTreesFly)
{
    TornadoVolumeScene volumes;
    volumes.Add(Vec3f(0.0f, 0.0f, 0.0f));
    // A bare mover is enough, as the choice depends on the given point; it has no agent and is
    // never stepped.
    const TornadoManipulator_G mover;
    const auto isTree = [](NameKey_Z key) {
        for (const char* tree : {"IT_Arbre01", "IT_Arbre02", "IT_Arbre03", "IT_Arbre04", "IT_Arbre05", "IT_Arbre06"})
            if (key == NameKeyOf(tree))
                return true;
        return false;
    };
    int treesOutside = 0;
    // The choice draws at random, so it is repeated to make a rare wrong item likely to show.
    for (int i = 0; i < 40; ++i) {
        NameKey_Z key = 0;
        EXPECT_EQ(mover.ChooseDebris(Vec3f(10.0f, 0.0f, 0.0f), key), DebrisKind::Large);
        EXPECT_TRUE(isTree(key));
        // Out of the volume, without a generated world: the open table, which has no trees.
        mover.ChooseDebris(Vec3f(1000.0f, 0.0f, 0.0f), key);
        treesOutside += isTree(key) ? 1 : 0;
    }
    EXPECT_EQ(treesOutside, 0);
}

TEST_F(TornadoTest, NearThePlayerItBreaksItemsThrowsDebrisAndPushesBodiesEachWithinItsReach)
{
    TestPlayer player;
    struct Case {
        const char* agent;
        float playerX;
        bool timerRuns, breaks;
        float strength, radius;
    };
    // The rows sit on both sides of each limit. Bodies are pushed at 1000 but not at 2000, the
    // debris timer runs below 1000, and items break below 200. The small tornado pushes with
    // 100000 over a radius of 20, the others with 30000 over 50.
    const Case cases[] = {
        {"TornadoAgent_G", 2000.0f, false, false, 0.0f, 0.0f},
        {"TornadoAgent_G", 1000.0f, false, false, 30000.0f, 50.0f},
        {"TornadoAgent_G", 999.0f, true, false, 30000.0f, 50.0f},
        {"MotherTornadoAgent_G", 200.0f, true, false, 30000.0f, 50.0f},
        {"MotherTornadoAgent_G", 199.0f, true, true, 30000.0f, 50.0f},
        {"SmallTornadoAgent_G", 199.0f, true, true, 100000.0f, 20.0f},
    };
    // A second tornado keeps the small one from ending alone.
    Add("TornadoAgent_G", Vec3f(0.0f, 0.0f, -3000.0f));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.agent);
        SCOPED_TRACE(c.playerX);
        TornadoAgent_G& agent = Add(c.agent, Vec3f());
        TornadoManipulator_G& mover = MoverOf(agent);
        player.Place(Vec3f(c.playerX, 0.0f, 0.0f));
        ClearRecordedItemAsks();
        // Far enough from 0 that half a second does not bring a throw: a running timer shows 4.5,
        // a resting one stays at 5.
        mover.debrisTimer = 5.0f;
        mover.Step(0.5f);
        EXPECT_FLOAT_EQ(mover.debrisTimer, c.timerRuns ? 4.5f : 5.0f);
        ASSERT_EQ(RecordedBreakAsks().size(), c.breaks ? 1u : 0u);
        if (c.breaks) {
            EXPECT_FLOAT_EQ(RecordedBreakAsks()[0].radius, c.radius);
        }
        EXPECT_FLOAT_EQ(mover.lastFieldStrength, c.strength);
        EXPECT_FLOAT_EQ(mover.lastFieldRadius, c.radius);
        // Out of the registry, so that the next case does not share its place with the tornado of
        // this one.
        TornadoRegistry::Remove(&agent);
    }
}

TEST_F(TornadoTest, APieceIsThrownWithinFiveHundredAndTheTimerIsResetEitherWay)
{
    TestPlayer player;
    TornadoManipulator_G& mover = MoverOf(Add("TornadoAgent_G", Vec3f()));
    for (const float distance : {499.0f, 501.0f}) {
        SCOPED_TRACE(distance);
        player.Place(Vec3f(0.0f, 0.0f, distance));
        // Cleared first, so that a value other than 0 after the call belongs to this throw.
        mover.lastThrown = 0;
        // An expired timer, passed by reference. The call sets it to at least 1 and less than 2
        // even when the player is too far away for a piece.
        float timer = -0.1f;
        mover.ThrowDebris(Vec3f(), timer, 50.0f);
        EXPECT_GE(timer, 1.0f);
        EXPECT_LT(timer, 2.0f);
        EXPECT_EQ(mover.lastThrown != 0, distance < 500.0f);
    }
}

/// A path mover whose small tornadoes come from the test's scene, far from everything, in place of
/// the item manager's pool.
class ScenePathMove : public IT_TornadoPathMove {
public:
    Handle_Z SpawnTornado() override
    {
        // Counted before the scene is checked, so a spawn that gives no tornado is counted too.
        ++spawns;
        return scene != nullptr ? scene->Add("SmallTornadoAgent_G", Vec3f(-9000.0f, 0.0f, -9000.0f)).GetHandle()
                                : Handle_Z();
    }
    // Only counts. The tornado stays in the scene, and the test itself has to take it out of the
    // registry.
    void ReleaseTornado() override { ++releases; }

    // Static because the class manager constructs the mover without arguments. The fixture sets it
    // before a path is made and clears it again before the scene goes.
    static inline TornadoScene* scene = nullptr;
    int spawns = 0;
    int releases = 0;
};

/// A tornado path at (1000, 0, 0) whose node has the given points as children, the local player
/// and, when asked, a storm tornado; the path's mover spawns into the scene.
class TornadoPathTest : public TornadoTest {
protected:
    TornadoPathTest()
    {
        IT_TornadoPath::RegisterBehaviors();
        scene->classes->RegisterClass("BaseAgent_G", "IT_TornadoPath", &Construct<IT_TornadoPath>);
        // Registered under the engine's own class name, so that a path agent asking for its usual
        // mover gets the one of the tests.
        scene->classes->RegisterClass("LodMove_Z", "IT_TornadoPathMove", &Construct<ScenePathMove>);
        ScenePathMove::scene = scene.get();
    }
    void TearDown() override
    {
        // The order matters: first no mover can spawn any more, then the tornadoes leave the
        // registry, then all objects are deleted, and only then do the behaviours they use go. The
        // base class comes last, since it destroys the scene and checks that the registry is
        // empty.
        ScenePathMove::scene = nullptr;
        for (const Handle_Z handle : made)
            if (auto* agent = dynamic_cast<TornadoAgent_G*>(handle.Get()))
                TornadoRegistry::Remove(agent);
        scene->classes.DeleteAll();
        IT_TornadoPath::UnregisterBehaviors(scene->scripts);
        TornadoTest::TearDown();
    }

    Node_Z& MakeNode(const Vec3f& at, const char* text)
    {
        auto& node = *dynamic_cast<Node_Z*>(scene->classes->NewObject(NameKeyOf("Node_Z"), 0).Get());
        node.SetPosition(at);
        // Null text gives a node without any parameter object, so the path's or point's defaults
        // are tested too. An empty text would still attach one.
        if (text != nullptr) {
            auto& params = *dynamic_cast<UserDefine_Z*>(scene->classes->NewObject(NameKeyOf("UserDefine_Z"), 0).Get());
            params.SetText(text);
            node.linkedObject = &params;
        }
        return node;
    }
    /// The path agent in a world, its node at home with the parameter text, its points as children.
    IT_TornadoPath& MakePath(const char* text, std::initializer_list<std::pair<Vec3f, const char*>> points)
    {
        Node_Z& node = MakeNode(home, text);
        // A child attached comes first: the last point goes in first.
        for (auto point = std::rbegin(points); point != std::rend(points); ++point) {
            Node_Z& child = MakeNode(Vec3f(), point->second);
            Node_Z::AttachTo(child.GetHandle(), node, false);
            child.SetPosition(point->first);
        }
        // Once for the whole family, after all children are attached and placed.
        node.Update();
        auto& path = *dynamic_cast<IT_TornadoPath*>(scene->classes->NewObject(NameKeyOf("IT_TornadoPath"), 0).Get());
        path.SetNode(node.GetHandle());
        path.AddToWorld(Handle_Z());
        return path;
    }
    // This name hides the base fixture's MoverOf for agents. In these tests the mover of a spawned
    // tornado is reached through TornadoMoverOf, which needs a tornado to have been spawned.
    static ScenePathMove& MoverOf(IT_TornadoPath& path) { return *dynamic_cast<ScenePathMove*>(path.GetMove().Get()); }
    static SmallTornadoManipulator_G& TornadoMoverOf(ScenePathMove& mover)
    {
        auto& agent = *dynamic_cast<TornadoAgent_G*>(mover.tornado.Get());
        return *dynamic_cast<SmallTornadoManipulator_G*>(agent.GetMove().Get());
    }

    const Vec3f home{1000.0f, 0.0f, 0.0f};
    TestPlayer player;
};

TEST_F(TornadoPathTest, ATornadoIsSpawnedOnlyWithThePlayerWithinTwiceItsDistanceAndAStormWithin5000)
{
    struct Case {
        float player;   // the player's distance from the path along z
        float storm;    // the storm tornado's distance along x; 0: none
        int spawns;
    };
    // Both limits are inclusive: the text sets a distance of 100, so the player counts up to 200,
    // and the storm up to 5000. The last row has the player right at the path but no storm, and
    // nothing is spawned.
    const Case cases[] = {
        {200.0f, 100.0f, 1}, {201.0f, 100.0f, 0}, {0.0f, 5000.0f, 1}, {0.0f, 5001.0f, 0}, {0.0f, 0.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.player << " " << c.storm);
        TornadoAgent_G* storm = c.storm > 0.0f ? &Add("TornadoAgent_G", home + Vec3f(c.storm, 0.0f, 0.0f)) : nullptr;
        IT_TornadoPath& path = MakePath("PLAYERDIST 100", {});
        EXPECT_FLOAT_EQ(path.playerDistance, 100.0f);
        // The text names no speed, so the path keeps its default.
        EXPECT_FLOAT_EQ(path.speed, IT_TornadoPath::kDefaultSpeed);
        player.Place(home + Vec3f(0.0f, 0.0f, c.player));
        ScenePathMove& mover = MoverOf(path);
        mover.Update(0.1f);
        mover.Update(0.1f);
        EXPECT_EQ(mover.spawns, c.spawns) << "a shown tornado is not spawned again";
        // Storm and spawned tornado both leave the registry, otherwise the next case would still
        // find a storm near the path.
        if (storm != nullptr)
            TornadoRegistry::Remove(storm);
        if (auto* spawned = dynamic_cast<TornadoAgent_G*>(mover.tornado.Get()))
            TornadoRegistry::Remove(spawned);
    }
}

TEST_F(TornadoPathTest, TheTornadoGetsThePathsPointsAndSpeedStartingAtTheFirstPoint)
{
    Add("TornadoAgent_G", home);
    player.Place(home);
    struct Case {
        bool points;
        Vec3f start;
    };
    // With points the tornado starts at the first of them, without any at the path's own node.
    for (const Case& c : {Case{true, home + Vec3f(10.0f, 0.0f, 0.0f)}, Case{false, home}}) {
        SCOPED_TRACE(c.points);
        IT_TornadoPath& path =
            c.points ? MakePath("SPEED 12", {{home + Vec3f(10.0f, 0.0f, 0.0f), "SPEED 7"}, {home + Vec3f(20.0f, 0.0f, 5.0f), "OTHER 3"}})
                     : MakePath("SPEED 12", {});
        ScenePathMove& mover = MoverOf(path);
        mover.Update(0.1f);
        ASSERT_EQ(mover.spawns, 1);
        SmallTornadoManipulator_G& tornado = TornadoMoverOf(mover);
        EXPECT_FLOAT_EQ(tornado.defaultSpeed, 12.0f);
        ExpectNear(tornado.GetNode()->GetWorldMatrix().Translation(), c.start, 1e-4f);
        ASSERT_EQ(tornado.path.GetCount(), c.points ? 2u : 0u);
        if (c.points) {
            // A point's own SPEED wins. The second point's text has another name in it, so its
            // speed is -1, which makes the tornado use the path's 12 on the way there.
            EXPECT_FLOAT_EQ(tornado.path[0].speed, 7.0f);
            EXPECT_FLOAT_EQ(tornado.path[1].speed, -1.0f) << "a point without SPEED";
            EXPECT_FLOAT_EQ(tornado.path[1].z, 5.0f);
        }
        TornadoRegistry::Remove(dynamic_cast<TornadoAgent_G*>(mover.tornado.Get()));
    }
}

TEST_F(TornadoPathTest, AVanishedTornadoComesBackAtTheFirstPointAndTheResetGivesItBack)
{
    Add("TornadoAgent_G", home);
    player.Place(home);
    // Neither the path nor its point has a parameter text, so everything here runs on defaults.
    IT_TornadoPath& path = MakePath(nullptr, {{home + Vec3f(0.0f, 0.0f, 30.0f), nullptr}});
    ScenePathMove& mover = MoverOf(path);
    mover.Update(0.1f);
    const Handle_Z first = mover.tornado;
    SmallTornadoManipulator_G& tornado = TornadoMoverOf(mover);
    Node_Z& node = *tornado.GetNode();
    // From here the test sets by hand the state of a tornado that has come to its end: far from
    // the path, past its only point, finished, no longer in its first frame and hidden.
    node.SetPosition(home + Vec3f(500.0f, 0.0f, 0.0f));
    node.Update();
    tornado.pathIndex = 1;
    tornado.finished = 1;
    tornado.firstFrame = 0;
    node.Hide(false);
    // The mover finds its tornado hidden and starts it again: shown, index and finished mark back
    // to 0, and placed at the first point. The spawn count stays at 1.
    mover.Update(0.1f);
    EXPECT_EQ(mover.spawns, 1);
    EXPECT_EQ(mover.tornado, first) << "the same instance";
    EXPECT_EQ(node.flags & Node_Z::kHidden, 0u);
    EXPECT_EQ(tornado.pathIndex, 0);
    EXPECT_EQ(tornado.finished, 0);
    ExpectNear(node.GetWorldMatrix().Translation(), home + Vec3f(0.0f, 0.0f, 30.0f), 1e-4f);
    // Must come before the reset, which empties the handle that leads to the agent.
    TornadoRegistry::Remove(dynamic_cast<TornadoAgent_G*>(mover.tornado.Get()));
    mover.Reinit();
    EXPECT_EQ(mover.releases, 1);
    EXPECT_EQ(mover.tornado, Handle_Z());
    // The reset gives back the tornado only. The path stays in the list of paths until it leaves
    // the world.
    EXPECT_EQ(IT_TornadoPath::Paths().GetCount(), 1u);
    path.RemoveFromWorld();
    EXPECT_EQ(IT_TornadoPath::Paths().GetCount(), 0u);
}

TEST(TornadoDebris, ALargePieceKeepsItsContactSwitchesUnlessThrownWithinTwoHundredFifty)
{
    // Inside a tornado event volume every piece is a tree: a large piece.
    TornadoVolumeScene volumes;
    volumes.Add(Vec3f());
    TestPlayer player;
    PieceThrower thrower;
    // True means that the three "off" switches are still set after the launch, so the piece is
    // kept from body contacts; false means that the launch cleared them.
    struct Case {
        float distance;
        bool contactsOn;
    };
    // The distances lie on both sides of 250, and all below 500, so that a piece is thrown each
    // time.
    for (const Case& c : {Case{300.0f, true}, Case{251.0f, true}, Case{249.0f, false}, Case{200.0f, false}}) {
        SCOPED_TRACE(c.distance);
        player.Place(Vec3f(c.distance, 0.0f, 0.0f));
        float timer = 0.0f;
        thrower.ThrowDebris(Vec3f(), timer, 50.0f);
        ASSERT_EQ(thrower.piece.thrown, 1) << "launched";
        EXPECT_EQ(thrower.piece.KeptFromBodyContacts(), c.contactsOn);
        EXPECT_EQ(thrower.piece.bodyContactsOff != 0 && thrower.piece.bodyPairsOff != 0 &&
                      thrower.piece.bodyTouchOff != 0,
                  c.contactsOn)
            << "the three go together";
        // Buoyancy is cleared at both kinds of distance, unlike the contact switches.
        EXPECT_EQ(thrower.piece.buoyant, 0);
        // Cleared so that the next turn's check for a launch cannot pass on the mark of this one.
        thrower.piece.thrown = 0;
    }
}

} // namespace
