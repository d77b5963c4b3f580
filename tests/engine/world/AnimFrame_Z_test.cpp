#include "engine/anim/AnimationManager_Z.h"
#include "engine/geometry/Particles_Z.h"
#include "engine/geometry/Spline_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/SoundManager_Z.h"
#include "engine/scene/MoverAgentLink.h"
#include "engine/scene/Node_Z.h"
#include "engine/physics/ObjectMove_Z.h"
#include "engine/world/AnimFrame_Z.h"
#include "engine/world/Light_Z.h"
#include "engine/world/NodeAnimAgentLink.h"
#include "engine/world/World_Z.h"
#include "tests/engine/scene/SceneFixture.h"
#include "tests/support/RecordingAgentLink.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TestClassManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

/// Records what node animations ask of the particle agents, animated owners and script manager.
class RecordingNodeAnimLink : public NodeAnimAgentLink {
public:
    void ParticleEvent(Handle_Z owner, int32_t code) override { particles.push_back({owner, code}); }
    void PlayOwnerAnim(Handle_Z owner, Handle_Z animation) override { ownerAnims.push_back({owner, animation}); }
    // The handle is dropped because the tests compare just the code and the record index.
    void NotifyScript(int32_t code, int32_t index, Handle_Z) override { scripts.push_back({code, index}); }
    std::vector<std::pair<Handle_Z, int32_t>> particles;
    std::vector<std::pair<Handle_Z, Handle_Z>> ownerAnims;
    std::vector<std::pair<int32_t, int32_t>> scripts;
};

/// Counts the sounds that node animations play and keeps the fades of their stops.
class CountingSoundManager : public SoundManager_Z {
public:
    // The override never calls the base class, so the count shows requests to play and no track is
    // taken.
    int PlaySound(Handle_Z, uint32_t, Handle_Z, const BaseObject_Z*) override
    {
        ++played;
        return -1;
    }
    int StopSound(Handle_Z, Handle_Z, const BaseObject_Z*, float fade) override
    {
        fades.push_back(fade);
        return -1;
    }
    int played = 0;
    std::vector<float> fades;
};

EventKey NodeEvent(float time, int32_t code, uint32_t a = 0)
{
    EventKey key;
    key.time = time;
    // The 1.0f is the value that later arrives in the owner's post, which the hide and show test
    // checks.
    AnimEvent event{code, a, 0, 1.0f, 0, Handle_Z()};
    // Events built here never go through LinkHandles, so the object handle is filled in directly
    // from the same number.
    if (event.NamesObject())
        event.object = Handle_Z(a); // as linked
    key.events.push_back(event);
    return key;
}

/// A fixture world: a door node, a light node and a spline node, with the animation manager and
/// a recording agent link.
class NodeAnimTest : public ::testing::Test {
protected:
    NodeAnimTest()
    {
        // The base class is registered first because the others name it as their parent. It gets
        // no construct function, as no test makes one directly.
        classes->RegisterClass(nullptr, "ResourceObject_Z", nullptr);
        classes->RegisterClass("ResourceObject_Z", "Node_Z", &ConstructForTest<Node_Z>);
        classes->RegisterClass("ResourceObject_Z", "AnimFrame_Z", &ConstructForTest<AnimFrame_Z>);
        classes->RegisterClass("ResourceObject_Z", "Light_Z", &ConstructForTest<Light_Z>);
        classes->RegisterClass("ResourceObject_Z", "Spline_Z", &ConstructForTest<Spline_Z>);
        classes->RegisterClass("ResourceObject_Z", "World_Z", &ConstructForTest<World_Z>);
        classes->RegisterClass("ResourceObject_Z", "Particles_Z", &ConstructForTest<Particles_Z>);
        // This is a static pointer shared by all tests, so it has to be set for each fixture and
        // cleared again by the destructor.
        ObjectMove_Z::agentLink = &agents;
    }
    ~NodeAnimTest() override
    {
        // The link is cleared first, so nothing can post to the recorder while objects are
        // deleted. The deletion happens in the destructor body, when the pools and the animation
        // manager still exist; members are destroyed only afterwards.
        ObjectMove_Z::agentLink = nullptr;
        classes.DeleteAll();
    }

    Node_Z& MakeNode(const char* name) { return classes.Make<Node_Z>("Node_Z", name); }

    /// A door animation on the node: position x from 0 to 2 over its duration of 1 s.
    AnimFrame_Z& MakeDoor(Node_Z& node, uint16_t flags, const char* name = "DOORANIM")
    {
        AnimFrame_Z& anim = classes.Make<AnimFrame_Z>("AnimFrame_Z", name);
        anim.target = node.GetHandle();
        anim.data.duration = 1.0f;
        // Both keys have zero tangents, so x eases in and out as 2(3u² - 2u³) instead of growing
        // linearly. It is 1.0 at 0.5 s, but 1.6875 at 0.75 s, where a straight line would give
        // 1.5.
        anim.data.position.keys.Add({0.0f, {0.0f, 0.0f, 0.0f}, {}, {}});
        anim.data.position.keys.Add({1.0f, {2.0f, 0.0f, 0.0f}, {}, {}});
        anim.data.flags = flags;
        return anim;
    }

    // Declaration order matters: members are destroyed in reverse, so the slot lets go of the
    // animation manager before the manager dies, and the pools outlive the class manager.
    ScenePools pools;
    TestClassManager classes;
    AnimationManager_Z animations;
    ScopedSlot<AnimationManager_Z> animationSlot{gData.animationManager, &animations};
    RecordingAgentLink agents;
};

// StartNodeAnim sets these same three bits. Tests that pass them to MakeDoor begin in play at time
// 0 without calling it.
constexpr uint16_t kRun = AnimFrame_Z::kRunning | AnimFrame_Z::kPlaying | AnimFrame_Z::kLinksOn;

TEST_F(NodeAnimTest, PlayOnceStopsAtTheDurationEvaluatesOnceMoreAndStays)
{
    Node_Z& door = MakeNode("DOOR");
    AnimFrame_Z& anim = MakeDoor(door, kRun | AnimFrame_Z::kPlayOnce);
    AdvanceNodeAnim(anim, 0.5f);
    EvaluateNodeAnim(anim);
    EXPECT_NEAR(door.localPosition.x, 1.0f, 1e-4f);
    EXPECT_NE(door.flags & 0x200u, 0u) << "moved by a node animation";
    // 0.5 + 0.75 would be 1.25, so the time is clamped to the duration and kEnded is raised.
    // Ending takes two steps: the pose at 1.0 is still to be written, and the evaluation that
    // writes it clears kPlaying.
    AdvanceNodeAnim(anim, 0.75f);
    EXPECT_FLOAT_EQ(anim.data.time, 1.0f);
    EXPECT_NE(anim.data.flags & AnimFrame_Z::kEnded, 0);
    EvaluateNodeAnim(anim);
    EXPECT_FLOAT_EQ(door.localPosition.x, 2.0f);
    EXPECT_EQ(anim.data.flags & AnimFrame_Z::kPlaying, 0) << "the last evaluation stops it";
    // The node is moved by hand to a place the track never reaches. If the ended animation still
    // wrote its pose, x would go back to 2. The evaluation also clears the moved bit, 0x200, which
    // an active animation sets.
    door.localPosition.x = 7.0f;
    AdvanceNodeAnim(anim, 0.5f);
    EvaluateNodeAnim(anim);
    EXPECT_FLOAT_EQ(anim.data.time, 1.0f);
    EXPECT_FLOAT_EQ(door.localPosition.x, 7.0f) << "stays still";
    EXPECT_EQ(door.flags & 0x200u, 0u);
}

TEST_F(NodeAnimTest, TheMatrixAtATimeLeavesTheNodeAlone)
{
    Node_Z& door = MakeNode("DOOR");
    // Scale has no track and position has one, so the two sources can be told apart: the matrix
    // takes the scale of 2 from the node but its y from the track, giving 0 and not 5.
    door.localScale = 2.0f;
    door.localPosition = {0.0f, 5.0f, 0.0f};
    AnimFrame_Z& anim = MakeDoor(door, kRun);
    Mat4x4 matrix;
    ASSERT_TRUE(NodeAnimMatrixAt(anim, 0.5f, matrix));
    EXPECT_NEAR(matrix.m[3][0], 1.0f, 1e-4f);
    EXPECT_NEAR(matrix.m[3][1], 0.0f, 1e-4f) << "the track gives the whole position";
    EXPECT_FLOAT_EQ(matrix.m[0][0], 2.0f) << "the node's own scale stands in";
    EXPECT_FLOAT_EQ(door.localPosition.y, 5.0f);
    // The stored time, 1.0, differs from the requested 0.5, so x shows which one was used: 2 for
    // the stored time, 1 for the argument.
    anim.data.time = 1.0f;
    anim.data.flags |= AnimFrame_Z::kPaused;
    ASSERT_TRUE(NodeAnimMatrixAt(anim, 0.5f, matrix));
    EXPECT_NEAR(matrix.m[3][0], 2.0f, 1e-4f) << "paused: its stored time";
}

TEST_F(NodeAnimTest, ALoopWrapsAsOftenAsNeeded)
{
    Node_Z& door = MakeNode("DOOR");
    AnimFrame_Z& anim = MakeDoor(door, kRun);
    AdvanceNodeAnim(anim, 0.5f);
    EvaluateNodeAnim(anim);
    // 0.5 + 2.75 is 3.25, which needs three durations taken off to reach 0.25. Subtracting just
    // once would leave 2.25, past the end.
    AdvanceNodeAnim(anim, 2.75f);
    EXPECT_NEAR(anim.data.time, 0.25f, 1e-5f);
    anim.data.duration = 0.0f;
    EvaluateNodeAnim(anim);
    AdvanceNodeAnim(anim, 1.0f);
    EXPECT_FLOAT_EQ(anim.data.time, 0.0f) << "no length: no wrapping for ever";
}

TEST_F(NodeAnimTest, StartsAreRefusedResumedOrDelayed)
{
    Node_Z& door = MakeNode("DOOR");
    AnimFrame_Z& anim = MakeDoor(door, 0);
    // The second argument is the delay and the third the start time. With no delay the animation
    // is running as soon as the call returns.
    StartNodeAnim(anim, 0.0f, 0.25f, 0.0f);
    EXPECT_EQ(anim.data.flags & kRun, kRun);
    EXPECT_FLOAT_EQ(anim.data.time, 0.25f);
    StartNodeAnim(anim, 0.0f, 0.75f, 0.0f);
    EXPECT_FLOAT_EQ(anim.data.time, 0.25f) << "a running animation is not restarted";

    anim.data.flags = static_cast<uint16_t>((anim.data.flags & ~AnimFrame_Z::kRunning) | AnimFrame_Z::kPaused);
    // The start time of 0 is ignored here: resuming keeps 0.25, clears the paused bit and sets the
    // running bit again.
    StartNodeAnim(anim, 0.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(anim.data.time, 0.25f) << "a paused one resumes at its time";
    EXPECT_EQ(anim.data.flags & (AnimFrame_Z::kRunning | AnimFrame_Z::kPaused), AnimFrame_Z::kRunning);

    AnimFrame_Z& later = MakeDoor(MakeNode("GATE"), 0, "GATEANIM");
    // A delayed start leaves kRunning clear, and advancing does nothing without that bit. Even a
    // step of 1.0, twice the delay, therefore leaves the time at 0.
    StartNodeAnim(later, 0.5f, 0.0f, 0.0f);
    EXPECT_EQ(later.data.flags & AnimFrame_Z::kRunning, 0);
    AdvanceNodeAnim(later, 1.0f);
    EXPECT_FLOAT_EQ(later.data.time, 0.0f) << "it waits for its running bit";
}

TEST_F(NodeAnimTest, AnElapsedDelayFiresTheOvershootsEventsOnce)
{
    Node_Z& door = MakeNode("DOOR");
    door.ownerHandle = Handle_Z(0x1234);
    AnimFrame_Z& anim = MakeDoor(door, 0);
    anim.data.events = {NodeEvent(0.05f, 50)};
    StartNodeAnim(anim, 0.5f, 0.0f, 0.0f);
    // The running bit is set by hand because a delayed start does not set it, and the delay counts
    // down only while it is set.
    anim.data.flags |= AnimFrame_Z::kRunning;
    AdvanceNodeAnim(anim, 0.3f);
    EXPECT_EQ(animations.WriteList().GetCount(), 0);
    // The first step leaves 0.2 of the delay. The second passes it by 0.1, which becomes the
    // animation's time, so the event at 0.05 falls inside the overshoot and must fire once, not
    // once per step.
    AdvanceNodeAnim(anim, 0.3f);
    EXPECT_NEAR(anim.data.time, 0.1f, 1e-5f);
    EXPECT_FLOAT_EQ(anim.data.delay, 0.0f);
    EXPECT_EQ(animations.WriteList().GetCount(), 1);
    EXPECT_EQ(agents.posts.size(), 1u);
}

TEST_F(NodeAnimTest, ALinkTriggerStoppingItsOwnAnimationSetsTheTriggerTimeAfter)
{
    Node_Z& door = MakeNode("DOOR");
    AnimFrame_Z& anim = MakeDoor(door, kRun);
    AnimFrame_Z& gate = MakeDoor(MakeNode("GATE"), 0, "GATEANIM");
    NodeAnimLink stopSelf;
    stopSelf.time = 0.5f;
    // Targets run in list order, so the gate is started before the animation stops itself.
    stopSelf.targets.push_back({0, gate.GetHandle(), AnimFrame_Z::kLinkStart});
    stopSelf.targets.push_back({0, anim.GetHandle(), AnimFrame_Z::kLinkStop});
    anim.data.links.push_back(stopSelf);
    AdvanceNodeAnim(anim, 0.75f);
    // The stop leaves the time just past the trigger, 0.5 + 0.001, and not at the 0.75 that the
    // step was heading for. The gate receives the remainder of the step, 0.75 - 0.5 = 0.25.
    EXPECT_FLOAT_EQ(anim.data.time, 0.501f);
    EXPECT_NE(anim.data.flags & AnimFrame_Z::kEnded, 0);
    EXPECT_EQ(anim.data.flags & AnimFrame_Z::kRunning, 0);
    EXPECT_NEAR(door.localPosition.x, 1.003f, 1e-4f) << "evaluated at once (flat tangents: 2 (3u² - 2u³))";
    EXPECT_NE(gate.data.flags & AnimFrame_Z::kRunning, 0) << "the start in the same trigger ran first";
    EXPECT_NEAR(gate.data.time, 0.25f, 1e-5f) << "started at the trigger time and caught up";
}

TEST_F(NodeAnimTest, ALightNodesAnimationWritesTheLight)
{
    Node_Z& lamp = MakeNode("LAMP");
    Light_Z& light = classes.Make<Light_Z>("Light_Z", "LAMPLIGHT");
    lamp.object = &light;
    AnimFrame_Z& anim = MakeDoor(lamp, kRun);
    // One key makes a constant track, so the colour stays as given at any time. The second track
    // has two keys and blends linearly: halfway between 0 and 0.5 is 0.25.
    anim.data.colour.keys.Add({0.0f, {0.5f, 0.25f, 1.0f}});
    anim.data.colour2.keys.Add({0.0f, {0.0f, 0.0f, 0.0f}});
    anim.data.colour2.keys.Add({1.0f, {1.0f, 0.0f, 0.5f}});
    AdvanceNodeAnim(anim, 0.5f);
    EvaluateNodeAnim(anim);
    EXPECT_NEAR(light.position.x, 1.0f, 1e-4f);
    // For a node that carries a light, the position track is written to the light's own position.
    // The node keeps its place, and its moved bit stays clear.
    EXPECT_FLOAT_EQ(lamp.localPosition.x, 0.0f);
    EXPECT_FLOAT_EQ(light.colour[1], 0.25f);
    EXPECT_NEAR(light.colour2[0], 0.5f, 1e-5f) << "the second colour track";
    EXPECT_NEAR(light.colour2[2], 0.25f, 1e-5f);
    EXPECT_EQ(lamp.flags & 0x200u, 0u) << "the node itself did not move";
}

TEST_F(NodeAnimTest, APathWithoutFractionEndsAtItsEndInPlayAndStartsThereWhenRewound)
{
    Node_Z& track = MakeNode("TRACK");
    Spline_Z& spline = classes.Make<Spline_Z>("Spline_Z", "TRACKSPLINE");
    const Vec3f points[] = {{0.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}};
    ASSERT_TRUE(spline.BuildFromPoints(points, 3));
    track.object = &spline;
    track.Update();
    Node_Z& cart = MakeNode("CART");
    AnimFrame_Z& anim = classes.Make<AnimFrame_Z>("AnimFrame_Z", "CARTANIM");
    anim.target = cart.GetHandle();
    anim.data.duration = 2.0f;
    // The path has a key but no track that says how far along it the cart is. In play the cart
    // then sits at the spline's end, x = 10, even at a quarter of the duration, while a rewind
    // puts it at the start.
    anim.data.paths.push_back({0.0f, 0, track.GetHandle(), {0.0f, 0.0f, 0.0f}, 0.0f, 0});
    anim.data.flags = kRun;
    AdvanceNodeAnim(anim, 0.5f);
    EvaluateNodeAnim(anim);
    EXPECT_NEAR(cart.localPosition.x, 10.0f, 1e-3f);
    RewindNodeAnim(anim);
    EXPECT_NEAR(cart.localPosition.x, 0.0f, 1e-3f);
    EXPECT_EQ(anim.data.flags & kRun, 0) << "no auto-start";
}

TEST_F(NodeAnimTest, HideAndShowEventsReachTheOwnerByCodeWithTheRecordIndex)
{
    Node_Z& door = MakeNode("DOOR");
    door.ownerHandle = Handle_Z(0x4201);
    AnimFrame_Z& anim = MakeDoor(door, kRun);
    // Code 21 hides the node and 22 shows it. The step to 0.5 crosses just the first, and the step
    // to 1.0 just the second, so each effect can be checked alone.
    anim.data.events = {NodeEvent(0.25f, 21), NodeEvent(0.75f, 22)};
    animations.WriteList().Append(FiredEventRecord());  // another player's record comes first
    AdvanceNodeAnim(anim, 0.5f);
    EXPECT_NE(door.flags & Node_Z::kHidden, 0u);
    ASSERT_EQ(agents.posts.size(), 1u);
    EXPECT_EQ(agents.posts[0].key, 21);
    EXPECT_EQ(agents.posts[0].agent, Handle_Z(0x4201));
    EXPECT_EQ(agents.posts[0].sender, anim.GetHandle());
    EXPECT_FLOAT_EQ(agents.posts[0].value, 1.0f);
    // The door's event has index 1 because of the record appended beforehand. Code that assumed
    // its own records start at 0 would read the other player's.
    EXPECT_EQ(animations.WriteList()[1].node, door.GetHandle());
    EvaluateNodeAnim(anim);
    AdvanceNodeAnim(anim, 0.5f);
    EXPECT_EQ(door.flags & Node_Z::kHidden, 0u);
    ASSERT_EQ(agents.posts.size(), 2u);
    EXPECT_EQ(agents.posts[1].key, 22);
}

TEST_F(NodeAnimTest, ParticleOwnerAnimationAndScriptEventsGoThroughTheAgentsLink)
{
    RecordingNodeAnimLink link;
    ScopedSlot<NodeAnimAgentLink> linkSlot{NodeAnimAgentLink::current, &link};
    Node_Z& spray = MakeNode("SPRAY");
    Particles_Z& particles = classes.Make<Particles_Z>("Particles_Z", "SPRAYPARTICLES");
    particles.emitters.resize(1);
    particles.emitters[0].flags = ParticleEmitter::kOneShot;
    spray.object = &particles;
    spray.ownerHandle = Handle_Z(0x6001);
    AnimFrame_Z& anim = MakeDoor(spray, kRun);
    // Both events reach the script manager, on top of their own receivers: 24 goes to the particle
    // owner and 40 plays an animation on the node's owner. Their records have indexes 0 and 1.
    anim.data.events = {NodeEvent(0.25f, 24), NodeEvent(0.3f, 40, 0x77)};
    AdvanceNodeAnim(anim, 0.5f);
    ASSERT_EQ(link.particles.size(), 1u);
    EXPECT_EQ(link.particles[0], std::make_pair(Handle_Z(0x6001), int32_t{24}));
    ASSERT_EQ(link.ownerAnims.size(), 1u);
    EXPECT_EQ(link.ownerAnims[0].second, Handle_Z(0x77));
    ASSERT_EQ(link.scripts.size(), 2u);
    EXPECT_EQ(link.scripts[1], std::make_pair(int32_t{40}, int32_t{1})) << "code and record index";

    // A jump gates the particle node's events unless one of its emitters loops.
    const size_t posted = agents.posts.size();
    // The jump covers both event times again, yet with a one-shot emitter neither the particle
    // agent nor the owner hears of them. Once the emitter loops, the same jump delivers the
    // particle event.
    JumpNodeAnim(anim, 0.5f);
    EXPECT_EQ(link.particles.size(), 1u);
    EXPECT_EQ(agents.posts.size(), posted) << "a gated record is skipped entirely";
    particles.emitters[0].flags = ParticleEmitter::kLoop;
    JumpNodeAnim(anim, 0.5f);
    EXPECT_EQ(link.particles.size(), 2u);
}

TEST_F(NodeAnimTest, ALoopingSoundStopsWithAOneSecondFade)
{
    CountingSoundManager sounds;
    ScopedSlot<SoundManager_Z> soundSlot{gData.soundManager, &sounds};
    Node_Z& door = MakeNode("DOOR");
    // A playing track is set up by hand, with the sound, node and looping flag that the stop event
    // is matched against. The first event names this sound and gets the 1 s fade; the second names
    // 0x99, which no track plays, and gets -1.
    SoundTrack& track = sounds.Track(3);
    track.inUse = 1;
    track.sound = Handle_Z(0x88);
    track.node = door.GetHandle();
    track.flags = SoundTrackFlag::kLooping;
    AnimFrame_Z& anim = MakeDoor(door, kRun);
    anim.data.events = {NodeEvent(0.25f, 37, 0x88), NodeEvent(0.5f, 37, 0x99)};
    AdvanceNodeAnim(anim, 0.75f);
    ASSERT_EQ(sounds.fades.size(), 2u);
    EXPECT_FLOAT_EQ(sounds.fades[0], 1.0f);
    EXPECT_FLOAT_EQ(sounds.fades[1], -1.0f) << "the manager's default fade";
}

TEST_F(NodeAnimTest, TheWorldAdvancesAllThenEvaluatesAllAndFastForwardsWithoutSound)
{
    CountingSoundManager sounds;
    ScopedSlot<SoundManager_Z> soundSlot{gData.soundManager, &sounds};
    World_Z& world = classes.Make<World_Z>("World_Z", "LEVEL");
    Node_Z& door = MakeNode("DOOR");
    AnimFrame_Z& anim = MakeDoor(door, kRun);
    anim.data.events = {NodeEvent(0.9f, 36, 0x77)};
    World_AddNodeAnim(world, anim.GetHandle());
    // Adding the same animation again must leave one entry. With two, each world step would
    // advance it twice, and one removal would not be enough.
    World_AddNodeAnim(world, anim.GetHandle());
    EXPECT_EQ(world.nodeAnims.GetCount(), 1u);
    EXPECT_TRUE(World_FindNodeAnim(world, anim.GetHandle()));
    // The fast forward stops at 0.75, short of the event at 0.9, and must set the manager's mode
    // back to 0. The following step of 0.5 crosses 0.9 and wraps, so the sound is requested once,
    // in ordinary play.
    World_FastForwardNodeAnims(world, 0.75f, false);
    EXPECT_NEAR(anim.data.time, 0.75f, 1e-4f);
    EXPECT_NEAR(door.localPosition.x, 1.6875f, 1e-3f);
    EXPECT_EQ(sounds.played, 0);
    EXPECT_EQ(animations.GetMode(), 0u);
    World_AdvanceNodeAnims(world, 0.5f);
    EXPECT_EQ(sounds.played, 1) << "a sound event past the fast forward plays";
    EXPECT_TRUE(World_RemoveNodeAnim(world, anim.GetHandle()));
    EXPECT_FALSE(World_RemoveNodeAnim(world, anim.GetHandle()));
    EXPECT_EQ(world.nodeAnims.GetCount(), 0u);
}

TEST_F(NodeAnimTest, AJumpShowsTheStateWithoutSoundsAndARewindAppliesTheStartEvents)
{
    CountingSoundManager sounds;
    ScopedSlot<SoundManager_Z> soundSlot{gData.soundManager, &sounds};
    Node_Z& door = MakeNode("DOOR");
    door.ownerHandle = Handle_Z(0x5501);
    AnimFrame_Z& anim = MakeDoor(door, 0);
    // Both events lie before the jump's target of 0.75, but they are treated differently: the
    // sound is left out, while the hide applies because it is part of the state at that time.
    anim.data.events = {NodeEvent(0.25f, 36, 0x77), NodeEvent(0.5f, 21)};
    JumpNodeAnim(anim, 0.75f);
    EXPECT_EQ(sounds.played, 0);
    EXPECT_NE(door.flags & Node_Z::kHidden, 0u) << "the other events up to the time apply";
    EXPECT_NEAR(anim.data.time, 0.75f, 1e-5f);
    EXPECT_EQ(anim.data.flags & AnimFrame_Z::kLinksOn, 0) << "links stay off after a jump";
    EXPECT_EQ(animations.GetMode(), 0u);

    // More start events than the rewind's own list holds: the first 64 apply, nothing is posted.
    EventKey crowd;
    crowd.time = 0.0f;
    for (int i = 0; i < 70; ++i)
        crowd.events.push_back({22, 0, 0, 0.0f, 0, Handle_Z()});
    anim.data.events = {crowd};
    const size_t posted = agents.posts.size();
    // The jump left the door hidden, so the cleared flag proves that the rewind applied the start
    // events. The door has an owner that could receive posts, which makes the unchanged count
    // meaningful.
    RewindNodeAnim(anim);
    EXPECT_EQ(door.flags & Node_Z::kHidden, 0u) << "shown again";
    EXPECT_EQ(agents.posts.size(), posted);
    EXPECT_FLOAT_EQ(anim.data.time, 0.0f);
}

TEST_F(NodeAnimTest, APayloadLoadsAndLinksItsNames)
{
    Node_Z& door = MakeNode("DOOR");
    AnimFrame_Z::Payload p;
    // A payload refers to objects by name key. Handles stay unresolved until LinkHandles looks the
    // names up, so the door and the animation must both exist under these names by then.
    p.targetKey = NameKeyOf("DOOR");
    p.duration = 3.0f;
    p.rotation.Add({0.0f, {0, 0, 0, 2000}});
    p.events = {NodeEvent(1.0f, 38, NameKeyOf("DOOR"))};
    NodeAnimLink link;
    link.time = 2.0f;
    link.targets.push_back({NameKeyOf("DOORANIM"), Handle_Z(), AnimFrame_Z::kLinkStart});
    p.links.push_back(link);
    p.flags = AnimFrame_Z::kAutoStart;
    std::vector<uint8_t> bytes;
    ByteWriter writer(bytes);
    AnimFrame_Z::WritePayload(writer, p);

    AnimFrame_Z& anim = classes.Make<AnimFrame_Z>("AnimFrame_Z", "DOORANIM");
    // One missing byte at the end must make the load fail. The same object is then loaded from the
    // full data, so a failed load must not spoil a later one.
    std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 1);
    ByteReader shortCursor(cut.data(), cut.size());
    EXPECT_FALSE(anim.Load(shortCursor));
    ByteReader cursor(bytes.data(), bytes.size());
    ASSERT_TRUE(anim.Load(cursor));
    anim.LinkHandles();
    EXPECT_EQ(anim.target, door.GetHandle());
    EXPECT_EQ(anim.data.links[0].targets[0].animation, anim.GetHandle());
    EXPECT_EQ(anim.data.events[0].events[0].object, door.GetHandle());
    // The payload's flags hold kAutoStart but none of the run bits. The rewind sets all three
    // itself, whereas the cart's animation, which lacks kAutoStart, is left stopped by its rewind.
    RewindNodeAnim(anim);
    EXPECT_EQ(anim.data.flags & kRun, kRun) << "auto-start after the rewind";
}

} // namespace
