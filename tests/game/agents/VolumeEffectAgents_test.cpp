/*
 * Drives the volume agents through entering, staying and leaving, and checks what each does to the
 * agent that crosses it. The fixture registers the classes, Volume builds a placed one-box volume
 * with its agent, and Mover builds a moving agent of a chosen kind. Tests then call callbacks such
 * as OnEnter and OnLeave directly and read the result from the mover through MoveOf, while the
 * teleport and kill test goes through VolumePresence::Update and looks for messages. Classes must
 * be registered before any object is made, and objects are deleted before the behaviours are
 * unregistered.
 */
#include "game/agents/VolumeAgents.h"

#include "engine/agents/ABC_ScriptManager.h"
#include "engine/agents/MovingAgent_Z.h"
#include "engine/physics/ObjectMove_Z.h"
#include "engine/physics/PhysicObj_Z.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/CollisionVol_Z.h"
#include "engine/scene/ManipulatorManager_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/UserDefine_Z.h"
#include "tests/engine/scene/SceneFixture.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TestClassManager.h"
#include "tests/support/VolumePresence.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

// A creature's mover as the volumes see it.
class VolumeTestMove : public ObjectMove_Z, public CreatureVolumeMover {
public:
    // Returned by reference, so what a volume writes lands in the velocity that the tests read
    // back.
    Vec3f& MoverVelocity() override { return velocity; }
    const Vec3f& MoverVelocity() const override { return velocity; }
    // Counts the calls instead of clearing anything, so a test can tell that a volume asked for it
    // exactly once.
    void ClearMotionAccumulators() override { ++accumulatorClears; }
    uint32_t& MovementFlags() override { return moveFlags; }
    int32_t accumulatorClears = 0;
};

// Owns one class manager, script manager and world per test. Members are destroyed in reverse
// order of declaration, so each slot goes before the object it points at, and the class manager
// goes last.
class EffectVolumeTest : public ::testing::Test {
protected:
    EffectVolumeTest()
    {
        // Each parent is registered before the classes that name it. A null factory marks a class
        // that serves here only as a parent and is never created by name.
        classes->RegisterClass(nullptr, "BaseObject_Z", nullptr);
        classes->RegisterClass("BaseObject_Z", "ResourceObject_Z", nullptr);
        classes->RegisterClass("ResourceObject_Z", "Node_Z", &Construct<Node_Z>);
        classes->RegisterClass("ResourceObject_Z", "UserDefine_Z", &Construct<UserDefine_Z>);
        classes->RegisterClass("ResourceObject_Z", "Object_Z", &Construct<Object_Z>);
        classes->RegisterClass("Object_Z", "CollisionVol_Z", &Construct<CollisionVol_Z>);
        // Register names VolumeAgent_Z as the parent of every game volume, and this constructor
        // does not register that class itself, so the script classes come first.
        scripts.RegisterClasses();
        Register<LightVolumeAgent_G>("LightVolumeAgent_G");
        Register<FXVolumeAgent_G>("FXVolumeAgent_G");
        Register<ImpactVolumeAgent_G>("ImpactVolumeAgent_G");
        Register<TeleportVolumeAgent_G>("TeleportVolumeAgent_G");
        Register<KillVolume_G>("KillVolume_G");
        Register<SASVolumeAgent_G>("SASVolumeAgent_G");
        Register<DetectVolumeAgent_G>("DetectVolumeAgent_G");
        Register<FallVolumeAgent_G>("FallVolumeAgent_G");
        Register<PlatformCameraAgent_G>("PlatformCameraAgent_G");
        Register<BehindCameraAgent_G>("BehindCameraAgent_G");
        Register<WakeUpDynVolAgent_G>("WakeUpDynVolAgent_G");
        Register<MapVolumeAgent_G>("MapVolumeAgent_G");
        classes->RegisterClass("BaseObject_Z", "Manipulator_Z", nullptr);
        classes->RegisterClass("Manipulator_Z", "VolumeTestMove", &Construct<VolumeTestMove>);
        classes->RegisterClass("Manipulator_Z", "PhysicObj_Z", &Construct<PhysicObj_Z>);
    }
    ~EffectVolumeTest() override
    {
        // The objects go while their behaviours are still registered. Then the game classes'
        // behaviours are withdrawn, and the script manager's own classes come last, the reverse of
        // the constructor.
        classes.DeleteAll();
        LightVolumeAgent_G::UnregisterBehaviors(scripts);
        FXVolumeAgent_G::UnregisterBehaviors(scripts);
        ImpactVolumeAgent_G::UnregisterBehaviors(scripts);
        TeleportVolumeAgent_G::UnregisterBehaviors(scripts);
        KillVolume_G::UnregisterBehaviors(scripts);
        SASVolumeAgent_G::UnregisterBehaviors(scripts);
        DetectVolumeAgent_G::UnregisterBehaviors(scripts);
        FallVolumeAgent_G::UnregisterBehaviors(scripts);
        PlatformCameraAgent_G::UnregisterBehaviors(scripts);
        BehindCameraAgent_G::UnregisterBehaviors(scripts);
        WakeUpDynVolAgent_G::UnregisterBehaviors(scripts);
        MapVolumeAgent_G::UnregisterBehaviors(scripts);
        scripts.UnregisterClasses();
    }

    template <class T>
    void Register(const char* name)
    {
        // Behaviours registered here outlive the call, so each class passed to Register needs its
        // matching UnregisterBehaviors line in the destructor.
        T::RegisterBehaviors();
        classes->RegisterClass("VolumeAgent_Z", name, &Construct<T>);
    }

    Agent_Z& MakeAgent(const char* className)
    {
        Handle_Z handle;
        scripts.NewAgentByClassName(className, nullptr, handle);
        // A fatal ASSERT can only be used in a function returning void, so this check is an EXPECT
        // that names the class which could not be made.
        EXPECT_NE(handle.Get(), nullptr) << className;
        return *dynamic_cast<Agent_Z*>(handle.Get());
    }

    /// A moving agent of the kind (player, creature, none) whose mover has the velocity.
    MovingAgent_Z& Mover(uint32_t kind, const Vec3f& velocity = {}, const char* moveClass = "VolumeTestMove")
    {
        // The reference form of the cast throws std::bad_cast if the created object is no
        // MovingAgent_Z, so a wrong registration fails the test here.
        auto& agent = dynamic_cast<MovingAgent_Z&>(MakeAgent("MovingAgent_Z"));
        // The kind is added to the flags the agent already has; a kind of 0 leaves them as they
        // are.
        agent.kindFlags |= kind;
        const Handle_Z move = classes->NewObjectAutoName(moveClass);
        agent.SetMove(move);
        // With another mover class, such as PhysicObj_Z, the cast gives null and the velocity
        // argument has no effect.
        if (auto* creature = dynamic_cast<VolumeTestMove*>(move.Get()))
            creature->velocity = velocity;
        return agent;
    }
    // Only for agents whose mover is a VolumeTestMove; one made with PhysicObj_Z has to be reached
    // through GetMove instead.
    static VolumeTestMove& MoveOf(const MovingAgent_Z& agent) { return *dynamic_cast<VolumeTestMove*>(agent.GetMove().Get()); }

    /// A volume at centre with one box of the given side, parameter text text, in a world.
    template <class T>
    T& Volume(const char* className, const Vec3f& centre, float side, const char* text = "")
    {
        auto& node = *dynamic_cast<Node_Z*>(classes->NewObject(NameKeyOf("Node_Z"), 0).Get());
        auto& volume = *dynamic_cast<CollisionVol_Z*>(classes->NewObject(NameKeyOf("CollisionVol_Z"), 0).Get());
        VolumeBox box;
        box.transform = Mat4x4::Identity();
        // The side on the diagonal scales a unit cube centred on the origin, so a side of 4
        // reaches from -2 to 2 around the centre on each axis.
        for (int i = 0; i < 3; ++i)
            box.transform.m[i][i] = side;
        // Has to follow the loop above, or the inverse would belong to the identity and not to the
        // scaled box.
        box.inverse = Mat4x4::Invert(box.transform);
        volume.GetData().boxes.push_back(box);
        volume.bounds[3] = side;
        volume.flags = 0;
        node.SetPosition(centre);
        node.SetObject(&volume);
        node.Update();
        // The parameter text hangs on the node before the agent is made, so it is in place when
        // the agent receives the node and enters the world. The tests read parsed values such as
        // minSpeed as soon as Volume returns.
        auto* params = dynamic_cast<UserDefine_Z*>(classes->NewObjectAutoName("UserDefine_Z").Get());
        params->SetText(text);
        node.linkedObject = params;
        auto& agent = dynamic_cast<T&>(MakeAgent(className));
        agent.SetNode(node.GetHandle());
        agent.AddToWorld(Handle_Z());
        return agent;
    }

    TestClassManager classes;
    TestWorld world{0};
    ABC_ScriptManager scripts;
    ManipulatorManager_Z scheduler;
    // Points the global manager at this fixture's scheduler, and poolSlot below does the same for
    // the matrix buffer. Both targets are declared before their slots.
    ScopedSlot<ManipulatorManager_Z> schedulerSlot{gData.manipulatorManager, &scheduler};
    Mat4x4Buffer_Z pool;
    ScopedSlot<Mat4x4Buffer_Z> poolSlot{gData.matrixBuffer1, &pool};
};

} // namespace

TEST_F(EffectVolumeTest, NestedLightVolumesGiveTheSmallerAndTheFirstOnATie)
{
    auto& large = Volume<LightVolumeAgent_G>("LightVolumeAgent_G", {0.0f, 0.0f, 0.0f}, 4.0f);
    auto& small = Volume<LightVolumeAgent_G>("LightVolumeAgent_G", {0.0f, 0.0f, 0.0f}, 2.0f);
    auto& twin = Volume<LightVolumeAgent_G>("LightVolumeAgent_G", {0.0f, 0.0f, 0.0f}, 2.0f);
    auto& other = Volume<FXVolumeAgent_G>("FXVolumeAgent_G", {0.0f, 0.0f, 0.0f}, 1.0f);
    // The effect volume is the smallest of the four and comes first, so it would win if the type
    // were not checked. The small volume stands before its twin of equal size, which makes the tie
    // visible.
    const Handle_Z hits[] = {other.GetNode(), large.GetNode(), small.GetNode(), twin.GetNode()};
    EXPECT_EQ(LightVolumeAgent_G::PickSmallest(hits, 4), &small);
    // The size is the box's volume: 4 x 4 x 4 = 64, and 2 x 2 x 2 = 8 for the small one.
    EXPECT_FLOAT_EQ(large.size, 64.0f);
    EXPECT_FLOAT_EQ(small.size, 8.0f);
    // A count of 1 cuts the list down to the effect volume.
    EXPECT_EQ(LightVolumeAgent_G::PickSmallest(hits, 1), nullptr) << "no light volume among the hits";
}

TEST_F(EffectVolumeTest, ParametersOfTheEffectAndImpactVolumes)
{
    // The text gives the speed in km/h and the field holds metres per second: 36 / 3.6 = 10.
    auto& fx = Volume<FXVolumeAgent_G>("FXVolumeAgent_G", {}, 1.0f, "MINSPEED 36\nFX DUST");
    EXPECT_FLOAT_EQ(fx.minSpeed, 10.0f);
    EXPECT_EQ(fx.effectKey, NameKeyOf("DUST"));
    // An empty text leaves both defaults: no minimum speed and a key of 0 for no effect.
    auto& plain = Volume<FXVolumeAgent_G>("FXVolumeAgent_G", {}, 1.0f);
    EXPECT_EQ(plain.minSpeed, 0.0f);
    EXPECT_EQ(plain.effectKey, 0u);

    // NRJLOST takes a number, while FIRE is a bare word whose presence alone sets the flag.
    auto& impact = Volume<ImpactVolumeAgent_G>("ImpactVolumeAgent_G", {10.0f, 0.0f, 0.0f}, 2.0f, "NRJLOST 5\nFIRE");
    EXPECT_EQ(impact.energyLost, 5);
    EXPECT_EQ(impact.fire, 1);
    // Taken before the second impact volume is made; the two effect volumes already in the world
    // are not counted.
    EXPECT_EQ(ImpactVolumeAgent_G::Instances().Count(), 1u);
    // A side of 2 around x = 10 covers 9 to 11, so 10.5 is inside and 11.5 is not.
    EXPECT_TRUE(impact.ContainsPoint({10.5f, 0.5f, -0.5f}));
    EXPECT_FALSE(impact.ContainsPoint({11.5f, 0.0f, 0.0f}));
    // The point tested next is the centre of the box, so only the flag can make the answer false.
    dynamic_cast<Node_Z*>(impact.GetNode().Get())->flags |= Node_Z::kHidden;
    EXPECT_FALSE(impact.ContainsPoint({10.0f, 0.0f, 0.0f})) << "a hidden node contains nothing";
    auto& bare = Volume<ImpactVolumeAgent_G>("ImpactVolumeAgent_G", {}, 2.0f);
    // The default loss is 1, not 0: a volume without text still costs energy.
    EXPECT_EQ(bare.energyLost, 1);
    EXPECT_EQ(bare.fire, 0);
}

TEST_F(EffectVolumeTest, TeleportAndKillVolumesActOnWhatEnters)
{
    auto& teleport = Volume<TeleportVolumeAgent_G>("TeleportVolumeAgent_G", {}, 4.0f);
    auto& kill = Volume<KillVolume_G>("KillVolume_G", {20.0f, 0.0f, 0.0f}, 4.0f);
    Agent_Z& anyone = MakeAgent("Agent_Z");
    // Carries what the agent was inside from one Update to the next, which is how the second call
    // can tell entering from staying.
    VolumeInsideList inside;
    VolumePresence::Update(anyone.GetHandle(), inside, {teleport.GetNode()}, false);
    // RemoveMessage takes the message out as well as reporting it. The last check below can
    // therefore only find a teleport message sent after this one.
    EXPECT_TRUE(anyone.RemoveMessage(TeleportVolumeAgent_G::kMsgTeleport)) << "any agent, player or not";
    // The new list holds the kill volume alone, so this one call both leaves the teleport volume
    // and enters the kill volume.
    VolumePresence::Update(anyone.GetHandle(), inside, {kill.GetNode()}, false);
    EXPECT_TRUE(anyone.RemoveMessage(58)) << "the mover still hears the kill volume's enter message";
    EXPECT_FALSE(anyone.RemoveMessage(TeleportVolumeAgent_G::kMsgTeleport));
}

TEST_F(EffectVolumeTest, AnAirlockTogglesWhenItsCountGoesFromNoneToSomeAndBack)
{
    auto& airlock = Volume<SASVolumeAgent_G>("SASVolumeAgent_G", {}, 4.0f);
    Agent_Z& walker = MakeAgent("Agent_Z");
    Agent_Z& other = MakeAgent("Agent_Z");
    airlock.OnEnter(walker.GetHandle());
    airlock.OnInside(walker.GetHandle());
    // The second agent announces itself in this pass only and never calls OnLeave. The later
    // checks show that occupancy comes from each pass's announcements and not from matching every
    // enter with a leave.
    airlock.OnInside(other.GetHandle());
    scripts.Update(0.1f);
    EXPECT_EQ(airlock.toggles, 1) << "one check a pass, however many announced themselves";
    // An agent that stays has to announce itself again in every pass to keep the airlock occupied.
    airlock.OnInside(walker.GetHandle());
    scripts.Update(0.1f);
    EXPECT_EQ(airlock.toggles, 1) << "still occupied";
    airlock.OnLeave(walker.GetHandle());
    scripts.Update(0.1f);
    EXPECT_EQ(airlock.toggles, 2) << "empty again";
    airlock.OnEnter(walker.GetHandle());
    airlock.OnLeave(walker.GetHandle());
    scripts.Update(0.1f);
    EXPECT_EQ(airlock.toggles, 2) << "in and out within a pass counts nobody";
}

TEST_F(EffectVolumeTest, ADetectVolumeStartsUndetected)
{
    auto& detect = Volume<DetectVolumeAgent_G>("DetectVolumeAgent_G", {}, 4.0f);
    EXPECT_EQ(detect.detected, 0);
    // Compared for equality, so the volume must carry the detect kind and no other kind bit.
    EXPECT_EQ(detect.kindFlags, static_cast<uint32_t>(AgentKindFlags::DetectVolume));
}

TEST_F(EffectVolumeTest, LightVolumesAskACreaturesMoverToLookAgainOnEnteringAndLeaving)
{
    auto& light = Volume<LightVolumeAgent_G>("LightVolumeAgent_G", {}, 4.0f);
    MovingAgent_Z& creature = Mover(AgentKindFlags::Creature);
    MovingAgent_Z& thing = Mover(0);
    light.OnEnter(thing.GetHandle());
    EXPECT_EQ(MoveOf(thing).lightReevaluate, 0) << "only a creature";
    light.OnEnter(creature.GetHandle());
    EXPECT_EQ(MoveOf(creature).lightReevaluate, 1);
    // Reset by hand, because the 1 left by OnEnter would otherwise satisfy the check after
    // OnLeave.
    MoveOf(creature).lightReevaluate = 0;
    light.OnLeave(creature.GetHandle());
    EXPECT_EQ(MoveOf(creature).lightReevaluate, 1) << "set again on leaving";
}

TEST_F(EffectVolumeTest, CameraVolumesHoldTheirByteWhileAPlayerIsInside)
{
    auto& platform = Volume<PlatformCameraAgent_G>("PlatformCameraAgent_G", {}, 4.0f);
    auto& behind = Volume<BehindCameraAgent_G>("BehindCameraAgent_G", {}, 4.0f);
    MovingAgent_Z& player = Mover(AgentKindFlags::Player);
    MovingAgent_Z& creature = Mover(AgentKindFlags::Creature);
    platform.OnEnter(player.GetHandle());
    // Entering again must set the byte just as a first entry does, so one volume is tested through
    // each callback.
    behind.OnReenter(player.GetHandle());
    platform.OnEnter(creature.GetHandle());
    EXPECT_EQ(MoveOf(player).platformCamera, 1);
    EXPECT_EQ(MoveOf(player).behindCamera, 1);
    EXPECT_EQ(MoveOf(creature).platformCamera, 0) << "only a player";
    platform.OnLeave(player.GetHandle());
    behind.OnLeave(player.GetHandle());
    EXPECT_EQ(MoveOf(player).platformCamera, 0);
    EXPECT_EQ(MoveOf(player).behindCamera, 0);
}

TEST_F(EffectVolumeTest, AFallVolumeStopsAPlayersHorizontalMotionAndKeepsItsFallAtMostFour)
{
    auto& fall = Volume<FallVolumeAgent_G>("FallVolumeAgent_G", {}, 4.0f);
    // The fast player falls at -9, beyond the limit, and ends at kLowestFallSpeed. The slow one
    // falls at -1, within it, and keeps its speed.
    MovingAgent_Z& fast = Mover(AgentKindFlags::Player, {3.0f, -9.0f, 2.0f});
    MovingAgent_Z& slow = Mover(AgentKindFlags::Player, {3.0f, -1.0f, 2.0f});
    fall.OnEnter(fast.GetHandle());
    fall.OnReenter(slow.GetHandle());
    // Both players lose x and z alike and differ only in the expected vertical speed. The pairs
    // hold pointers, so the loop reads the movers themselves.
    for (const auto& [mover, vertical] : {std::pair{&MoveOf(fast), CreatureVolumeMover::kLowestFallSpeed},
                                          std::pair{&MoveOf(slow), -1.0f}}) {
        EXPECT_EQ(mover->velocity.x, 0.0f);
        EXPECT_FLOAT_EQ(mover->velocity.y, vertical);
        EXPECT_EQ(mover->velocity.z, 0.0f);
    }
    EXPECT_EQ(MoveOf(fast).accumulatorClears, 1);

    MovingAgent_Z& creature = Mover(AgentKindFlags::Creature, {3.0f, -9.0f, 2.0f});
    fall.OnEnter(creature.GetHandle());
    EXPECT_FLOAT_EQ(MoveOf(creature).velocity.x, 3.0f) << "a creature's entry stops nothing";
    // For a creature the work is done while it is inside: the falling flag is set then, and its
    // entry leaves the velocity alone.
    fall.OnInside(creature.GetHandle());
    EXPECT_NE(MoveOf(creature).moveFlags & CreatureVolumeMover::kFalling, 0u);
}

TEST_F(EffectVolumeTest, AnEffectVolumeBindsOnlyAPlayerThatEntersFastEnough)
{
    auto& fx = Volume<FXVolumeAgent_G>("FXVolumeAgent_G", {}, 4.0f, "MINSPEED 36\nFX DUST");
    // This one has no MINSPEED, so its minimum is 0. It serves only to send a leave from a volume
    // the player is not bound to.
    auto& otherFx = Volume<FXVolumeAgent_G>("FXVolumeAgent_G", {}, 4.0f, "FX SMOKE");
    MovingAgent_Z& player = Mover(AgentKindFlags::Player, {9.0f, 0.0f, 0.0f});
    fx.OnEnter(player.GetHandle());
    EXPECT_EQ(MoveOf(player).effectVolume.Value(), 0u) << "slower than 10 m/s";
    // Exactly the minimum speed is enough, both to bind here and to stay bound in CheckEffectSpeed
    // below.
    MoveOf(player).velocity = {10.0f, 0.0f, 0.0f};
    fx.OnEnter(player.GetHandle());
    EXPECT_EQ(MoveOf(player).effectVolume, fx.GetHandle());
    EXPECT_EQ(MoveOf(player).playingEffect, NameKeyOf("DUST"));
    otherFx.OnLeave(player.GetHandle());
    EXPECT_EQ(MoveOf(player).effectVolume, fx.GetHandle()) << "another volume's leave keeps the binding";
    MoveOf(player).CheckEffectSpeed(fx.minSpeed);
    EXPECT_EQ(MoveOf(player).effectVolume, fx.GetHandle());
    fx.OnLeave(player.GetHandle());
    EXPECT_EQ(MoveOf(player).effectVolume.Value(), 0u);
    EXPECT_EQ(MoveOf(player).playingEffect, 0u);

    // Binds again at 10 m/s, so that the drop to 1 m/s is what ends the binding, without any
    // OnLeave.
    fx.OnEnter(player.GetHandle());
    MoveOf(player).velocity = {1.0f, 0.0f, 0.0f};
    MoveOf(player).CheckEffectSpeed(fx.minSpeed);
    EXPECT_EQ(MoveOf(player).effectVolume.Value(), 0u) << "too slow: the mover unbinds itself";
}

TEST_F(EffectVolumeTest, AWakeUpVolumeWakesTheLinkedPhysicalBodiesWhenAPlayerEnters)
{
    auto& wake = Volume<WakeUpDynVolAgent_G>("WakeUpDynVolAgent_G", {}, 4.0f);
    MovingAgent_Z& crate = Mover(0, {}, "PhysicObj_Z");
    auto& crateNode = *dynamic_cast<Node_Z*>(classes->NewObject(NameKeyOf("Node_Z"), 0).Get());
    crate.SetNode(crateNode.GetHandle());
    MovingAgent_Z& walker = Mover(AgentKindFlags::Creature);
    auto& walkerNode = *dynamic_cast<Node_Z*>(classes->NewObject(NameKeyOf("Node_Z"), 0).Get());
    walker.SetNode(walkerNode.GetHandle());
    auto& body = *dynamic_cast<PhysicObj_Z*>(crate.GetMove().Get());
    // Put to sleep with a running timer, so that waking has to reset both fields to pass.
    body.asleep = 1;
    body.sleepTimer = 1.5f;
    // The links are nodes, and the body is reached through the agent on the node and that agent's
    // mover. Slot 0 leads to a physical body, slot 2 to a mover of another class, and slot 4 is
    // empty.
    wake.GetCollisionVolume()->references[0] = crateNode.GetHandle();
    wake.GetCollisionVolume()->references[2] = walkerNode.GetHandle();
    wake.GetCollisionVolume()->references[4] = Handle_Z();

    wake.OnEnter(walker.GetHandle());
    EXPECT_EQ(body.asleep, 1) << "only a player wakes them";
    MovingAgent_Z& player = Mover(AgentKindFlags::Player);
    wake.OnEnter(player.GetHandle());
    EXPECT_EQ(body.asleep, 0);
    EXPECT_EQ(body.sleepTimer, 0.0f);
    // The crate is already awake by now and still counts, so the result is the number of bodies
    // reached and not of those that changed state.
    EXPECT_EQ(wake.WakeLinkedBodies(), 1) << "the creature's mover is no physical body";
}

TEST_F(EffectVolumeTest, AMapVolumeReadsItsAreaIdAndPositionFromItsCollisionVolume)
{
    auto& map = Volume<MapVolumeAgent_G>("MapVolumeAgent_G", {30.0f, 5.0f, -12.0f}, 4.0f);
    // The id is the value rounded to the nearest integer: 6.6 gives 7 and 6.4 gives 6. NaN and
    // values beyond the int32_t range give 0, since converting them directly is undefined in C++.
    const std::pair<float, int32_t> ids[] = {{6.6f, 7}, {6.4f, 6}, {1e20f, 0}, {-1e20f, 0}, {std::nanf(""), 0}};
    for (const auto& [value, id] : ids) {
        map.GetCollisionVolume()->GetData().values[0] = value;
        EXPECT_EQ(map.AreaId(), id) << value;
    }
    const Vec3f position = map.AreaPosition();
    EXPECT_FLOAT_EQ(position.x, 30.0f);
    // The height of 5 is dropped; an area position lies on the ground plane.
    EXPECT_EQ(position.y, 0.0f);
    EXPECT_FLOAT_EQ(position.z, -12.0f);
}

TEST_F(EffectVolumeTest, TheLightQueryGivesTheSmallestLightVolumeAroundAPoint)
{
    // Along x the large box covers 480 to 520 and the small one 500 to 510. So x = 504 is inside
    // both and x = 490 only inside the large one. The large box ends at y = 20, below the point at
    // 30.
    auto& large = Volume<LightVolumeAgent_G>("LightVolumeAgent_G", {500.0f, 0.0f, 500.0f}, 40.0f);
    auto& small = Volume<LightVolumeAgent_G>("LightVolumeAgent_G", {505.0f, 0.0f, 500.0f}, 10.0f);
    auto& effect = Volume<FXVolumeAgent_G>("FXVolumeAgent_G", {500.0f, 0.0f, 500.0f}, 2.0f);
    // The query searches a world, so the nodes are put into world 0, the fixture's. The casts give
    // the list one element type.
    for (const Agent_Z* agent : {static_cast<Agent_Z*>(&large), static_cast<Agent_Z*>(&small), static_cast<Agent_Z*>(&effect)})
        dynamic_cast<Node_Z*>(agent->GetNode().Get())->SetWorld(0);
    EXPECT_EQ(QueryCollisionVolumes(world, {504.0f, 0.0f, 500.0f}), &small);
    EXPECT_EQ(QueryCollisionVolumes(world, {490.0f, 0.0f, 500.0f}), &large) << "outside the small one";
    EXPECT_EQ(QueryCollisionVolumes(world, {500.0f, 30.0f, 500.0f}), nullptr) << "above both";
    EXPECT_EQ(QueryCollisionVolumes(world, {100.0f, 0.0f, 100.0f}), nullptr);
}
