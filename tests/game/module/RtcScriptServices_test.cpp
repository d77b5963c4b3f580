/*
 * Plays small cut-scenes and checks what their commands do to the services around the game:
 * particles, creature animations, skeletons, terrain, vehicles, screen effects and pad vibration.
 * A test adds objects and events to the fixture's cut-scene, makes a script agent and calls Play,
 * which binds the objects and starts the list of actions. Commands then come from that list, from
 * OnObjectCommand with a hand-made event record, or from RunHandler. Several tests go on to Stop,
 * because the end must undo what the scene changed.
 */
#include "engine/agents/AnimatedAgent_Z.h"
#include "engine/agents/ParticlesAgent_Z.h"
#include "engine/anim/BasePlayAnim_Z.h"
#include "engine/anim/Animation_Z.h"
#include "engine/anim/SkelLoad_Z.h"
#include "engine/anim/Skel_Z.h"
#include "engine/render/Viewport_Z.h"
#include "engine/scene/Object_Z.h"
#include "engine/world/GenWorld_Z.h"
#include "game/career/CareerClasses.h"
#include "game/career/LevelData_G.h"
#include "game/module/GameVehicleServices.h"
#include "game/level/LevelAgent_G.h"
#include "game/cutscene/RtcScripted_G.h"
#include "engine/world/AnimFrame_Z.h"
#include "engine/world/GameObj_Z.h"
#include "tests/support/RtcScriptFixture.h"

#include <cstdio>
#include <vector>

namespace {

// Gives the same altitude everywhere, so a height of 7 in a test can have come from nowhere but
// the terrain.
class RtcFlatTerrain : public GenWorld_Z {
public:
    float ComputeTerrainAltitude(float, float) const override { return 7.0f; }
};

// The cut-scene commands that reach the services around the game: particle effects, posed
// animations, the terrain, the renderer's screen effects, skeletons and vibrations.
class RtcServicesTest : public RtcScriptFixture {
protected:
    // Registered by name because the terrain is later made through the class registry, like other
    // objects.
    RtcServicesTest() { classes->RegisterClass("GenWorld_Z", "RtcFlatTerrain", &Construct<RtcFlatTerrain>); }

    /// A library of world objects, each a node of that name, that the game spawns copies of.
    void AddLibrary(const char* name, const std::vector<const char*>& objects)
    {
        std::vector<NameKey_Z> keys;
        for (const char* object : objects) {
            // The node carries the same name key as the library entry, which is how the two are
            // matched.
            classes->NewNamedObject(NameKeyOf("Node_Z"), NameKeyOf(object));
            keys.push_back(NameKeyOf(object));
        }
        std::vector<uint8_t> bytes;
        // The library is filled through its own loading code: the payload is written to memory and
        // read back. The nodes exist before LinkHandles runs, so the loaded names have something
        // to link to.
        ByteWriter writer(bytes);
        WriteGameObjPayload(writer, {{"ENTRY", 1, keys}});
        auto* library = Get<GameObj_Z>(classes->NewNamedObject(NameKeyOf("GameObj_Z"), NameKeyOf(name)));
        // A failed ASSERT leaves this helper and not the calling test, which would go on without
        // the library.
        ASSERT_NE(library, nullptr);
        ByteReader reader(bytes.data(), bytes.size());
        EXPECT_TRUE(library->Load(reader));
        library->LinkHandles();
        systemDatas->AddWorldLibrary(library->GetHandle());
    }

    /// The game's world on a generated terrain whose altitude is 7 everywhere.
    void FlatTerrainAt7()
    {
        auto* scene = Get<World_Z>(game->GetWorld());
        scene->resources.generatedWorld = classes->NewObjectAutoName("RtcFlatTerrain");
        ASSERT_NE(scene->resources.generatedWorld.Get(), nullptr);
    }

    /// A skeleton of count bones under one root, each at the slot of its index.
    Skel_Z* MakeSkeleton(int32_t count)
    {
        SkelPayload payload;
        for (int32_t i = 0; i < count; ++i) {
            SkelPayload::Bone bone;
            bone.nameKey = NameKeyOf(("BONE" + std::to_string(i)).c_str());
            // Bone 0 is the root and the rest are its direct children, chained as siblings. With a
            // count of 4, bone 1 points on to 2, bone 2 to 3 and back to 1, and bone 3 has no next
            // one.
            bone.parent = i == 0 ? -1 : 0;
            bone.nextSibling = i > 0 && i < count - 1 ? i + 1 : -1;
            bone.prevSibling = i > 1 ? i - 1 : -1;
            payload.bones.push_back(bone);
        }
        // The root always points at bone 1 as its first child, so count must be at least 2.
        payload.bones[0].firstChild = 1;
        std::vector<uint8_t> bytes;
        ByteWriter writer(bytes);
        SkelLoad_Z::Write(writer, payload);
        auto* skeleton = Get<Skel_Z>(classes->NewObjectAutoName("Skel_Z"));
        ByteReader reader(bytes.data(), bytes.size());
        // Null when the object cannot be made or the payload does not load, so callers assert on
        // the result.
        return skeleton != nullptr && skeleton->Load(reader) ? skeleton : nullptr;
    }

    // A fired event as the animation system would record it. The meaning of a and d depends on the
    // code: the tests pass an effect's name key or an object number in a, and the name of a target
    // in d.
    FiredEventRecord ObjectEvent(int32_t code, Handle_Z node, uint32_t a = 0, uint32_t d = 0)
    {
        FiredEventRecord record;
        record.code = code;
        record.time = 1.0f;
        record.node = node;
        record.a = a;
        record.d = d;
        return record;
    }
};

TEST_F(RtcServicesTest, ObjectEventsStartStopAndRestartTheParticleEffectOfTheirNode)
{
    AddLibrary("FX", {"FX_SPARK"});
    RtcScriptAgent_G& agent = NewAgent();
    agent.Play(0);
    const Handle_Z eventNode = MakeNode(RootOf(*game)).GetHandle();
    // Code 32 starts the effect named in a on the event's node, and the agent keeps one entry for
    // that node.
    agent.OnObjectCommand(ObjectEvent(32, eventNode, NameKeyOf("FX_SPARK")), false);
    ASSERT_EQ(agent.Effects().size(), 1u);
    auto* particles = Get<ParticlesAgent_Z>(agent.Effects()[0].agent);
    ASSERT_NE(particles, nullptr);
    EXPECT_EQ(particles->GetAttachedObject(), eventNode);
    // Bit 0x20000 is set by the start. The stop, code 34, clears it and sets 0x40000 instead.
    EXPECT_NE(particles->GetFlags() & 0x20000u, 0u);

    agent.OnObjectCommand(ObjectEvent(34, eventNode), false);
    EXPECT_EQ(particles->GetFlags() & 0x20000u, 0u);
    EXPECT_NE(particles->GetFlags() & 0x40000u, 0u) << "stopped";

    // Message 32 comes from an animation player of the cut-scene's objects (its sender): its value
    // indexes the event fired in the previous frame, which names the node and the effect.
    const Handle_Z animPlayer = classes->NewObjectAutoName("Node_Z");
    // Append returns the place of the event in the list, and that index is what the message
    // carries as its float value.
    const int32_t fired = animations.WriteList().Append(ObjectEvent(32, eventNode, NameKeyOf("FX_SPARK")));
    const Handle_Z otherNode = MakeNode(RootOf(*game)).GetHandle();
    const int32_t other = animations.WriteList().Append(ObjectEvent(32, otherNode, NameKeyOf("FX_SPARK")));
    agent.PostMsg(RtcScriptAgent_G::kMsgEffect, animPlayer, static_cast<float>(fired));
    agent.PostMsg(RtcScriptAgent_G::kMsgEffect, animPlayer, static_cast<float>(other));
    agent.PostMsg(RtcScriptAgent_G::kMsgEffect, animPlayer, 600.0f); // past the list: names nothing
    // Posted messages wait until the scripts run. All three are handled in this one step, and none
    // is left in the queue afterwards.
    RunScripts(0.01f);
    EXPECT_NE(particles->GetFlags() & 0x20000u, 0u) << "the stopped effect starts again";
    ASSERT_EQ(agent.Effects().size(), 2u) << "the other node's effect is made";
    EXPECT_EQ(agent.Effects()[1].node, otherNode);
    EXPECT_FALSE(agent.GetMsg(RtcScriptAgent_G::kMsgEffect));
    agent.ReleaseEffects();
    ASSERT_TRUE(agent.Effects().empty());
    agent.OnObjectCommand(ObjectEvent(32, eventNode, NameKeyOf("FX_SPARK")), false);
    // Fetched again, since releasing the effects made the earlier pointer stale.
    particles = Get<ParticlesAgent_Z>(agent.Effects()[0].agent);
    ASSERT_NE(particles, nullptr);

    // Code 35 does not remove the node's entry, so the start that follows finds it and the count
    // stays at 1.
    agent.OnObjectCommand(ObjectEvent(35, eventNode), false);
    agent.OnObjectCommand(ObjectEvent(32, eventNode, NameKeyOf("FX_SPARK")), false);
    EXPECT_EQ(agent.Effects().size(), 1u) << "the node's effect is found again, not made twice";
    agent.OnObjectCommand(ObjectEvent(32, MakeNode(nullptr).GetHandle(), NameKeyOf("FX_NONE")), false);
    EXPECT_EQ(agent.Effects().size(), 1u) << "an effect missing from the library makes nothing";

    agent.Stop();
    EXPECT_TRUE(agent.Effects().empty()) << "the end releases the effects";
}

TEST_F(RtcServicesTest, ACreaturePosedByObjectEvent239TakesTheAnimationOfTheEventNodeOnce)
{
    AddObject("POSER", {});
    RtcAttachment attachment;
    // Entry 0 ties the attachment to the first object of the cut-scene, POSER. Its animation is
    // the one the events below hand on.
    attachment.entry = 0;
    attachment.animation = classes->NewObjectAutoName("Animation_Z");
    Get<Animation_Z>(attachment.animation)->duration = 5.0f;
    attachment.object = classes->NewObjectAutoName("Omni_Z");
    cutscene->data.attachments.push_back(attachment);
    const uint32_t bear = NameKeyOf("BEAR");
    Handle_Z made;
    module->NewAgentByClassName("Creatures_G", nullptr, made);
    auto* creature = Get<Creatures_G>(made);
    ASSERT_NE(creature, nullptr);
    auto& move = *Get<CreaturesMove_G>(classes->NewObjectAutoName("CreaturesMove_G"));
    // This mover counts the calls made on it, so the test can tell a repeated pose from a single
    // one.
    creature->SetMove(move.GetHandle());
    const Handle_Z named = classes->NewNamedObject(NameKeyOf("Node_Z"), bear);
    Node_Z::AttachTo(named, *RootOf(*game), false);
    // The creature is found by the name of its node, so the node has to be named BEAR and attached
    // before the name is resolved.
    creature->SetNode(named);
    module->BindLogicAgent(made, game->GetHandle());
    RtcScriptAgent_G& agent = NewAgent();
    agent.Play(0);
    // The animation is looked up through the event's node, so the event must name the node the
    // cut-scene bound to object 0.
    const Node_Z* eventNode = agent.Scripted()->BoundNode(0);
    ASSERT_NE(eventNode, nullptr);
    ASSERT_NE(attachment.animation.Get(), nullptr);
    ASSERT_EQ(agent.Scripted()->GetAnimPlayers().size(), 1u);
    ASSERT_EQ(agent.Scripted()->Jaws().size(), 1u);
    EXPECT_EQ(agent.Scripted()->Jaws()[0].boneName, animations.FindOrAddBoneName(NameKeyOf("JawDown")));
    ASSERT_EQ(ResolveRtcTarget(bear), made);

    agent.OnObjectCommand(ObjectEvent(239, eventNode->GetHandle(), 0, bear), true);
    EXPECT_EQ(move.commandDrops, 0) << "a seek poses nobody";
    agent.OnObjectCommand(ObjectEvent(239, eventNode->GetHandle(), 0, bear), false);
    // The same event twice drops the creature's command twice, but the creature is listed once. A
    // second entry would make the end release it twice.
    agent.OnObjectCommand(ObjectEvent(239, eventNode->GetHandle(), 0, bear), false);
    EXPECT_EQ(move.posedAnimation, attachment.animation);
    EXPECT_EQ(move.commandDrops, 2);
    EXPECT_NE(creature->GetFlags() & 0x20000u, 0u);
    EXPECT_EQ(agent.PosedCreatures().size(), 1u) << "listed once";
    agent.OnObjectCommand(ObjectEvent(239, MakeNode(nullptr).GetHandle(), 0, bear), false);
    EXPECT_EQ(move.commandDrops, 2) << "a node the cut-scene does not animate poses nothing";

    // Event 249: the nearest marker of that name plays the same animation on its own player.
    auto* flag = Get<Object_Z>(classes->NewNamedObject(NameKeyOf("Object_Z"), NameKeyOf("FLAG")));
    ASSERT_NE(flag, nullptr);
    flag->type = static_cast<uint16_t>(ObjectType::Lod);
    Node_Z& marker = MakeNode(RootOf(*game));
    marker.SetObject(flag);
    // The node is marked as animated before the agent takes it, so that the agent has an animation
    // player to read below.
    marker.flags |= AnimatedAgent_Z::kNodeAnimated;
    Handle_Z markerAgent;
    module->NewAgentByClassName("AnimatedAgent_Z", nullptr, markerAgent);
    Get<AnimatedAgent_Z>(markerAgent)->SetNode(marker.GetHandle());
    const auto* markerPlayer = Get<BasePlayAnim_Z>(Get<AnimatedAgent_Z>(markerAgent)->GetPlayer());
    ASSERT_NE(markerPlayer, nullptr);
    agent.OnObjectCommand(ObjectEvent(249, eventNode->GetHandle(), 0, NameKeyOf("FLAG")), true);
    EXPECT_EQ(markerPlayer->GetChannel(0)->animation.Get(), nullptr) << "not during a seek";
    agent.OnObjectCommand(ObjectEvent(249, eventNode->GetHandle(), 0, NameKeyOf("FLAG")), false);
    EXPECT_EQ(markerPlayer->GetChannel(0)->animation, attachment.animation);

    // The end gives the posed creature back to its own control, so a later cut-scene can pose it again.
    agent.Stop();
    // The end clears the flag that the pose had set, stops the animation and resumes the mover,
    // once for the one creature listed.
    EXPECT_EQ(creature->GetFlags() & 0x20000u, 0u);
    EXPECT_TRUE(agent.PosedCreatures().empty());
    EXPECT_EQ(move.animationStops, 1);
    EXPECT_EQ(move.resumes, 1);
    agent.Play(0);
    // The bound node is asked for again, because Play binds the objects anew and the earlier node
    // may no longer be the one in use.
    agent.OnObjectCommand(ObjectEvent(239, agent.Scripted()->BoundNode(0)->GetHandle(), 0, bear), false);
    EXPECT_EQ(agent.PosedCreatures().size(), 1u);
}

TEST_F(RtcServicesTest, CutSceneAnimationsAndPosesPlayOnTheCreaturesOwnPlayer)
{
    const Handle_Z wave = classes->NewObjectAutoName("Animation_Z");
    Get<Animation_Z>(wave)->duration = 2.0f;
    // The table's first entry is null and the second is the wave, so animation index 1 is the one
    // that plays.
    cutscene->data.firstTable = {Handle_Z(), wave};
    AddEvent(0.0f, 130, 2, 0.0f, NameKeyOf("Creatures_G"));
    // The value packs two numbers: the animation index in the high 16 bits and the defined slot in
    // the low 16. Here (1 << 16) | 2 means animation 1 on slot 2.
    AddEvent(0.0f, 157, (1u << 16) | 2u);      // WAITANIM_B: slot 2 plays the list's second animation
    AddEvent(0.0f, 144, (7u << 16) | 2u);      // PLAYANIM of an index outside the list
    AddEvent(0.0f, 153, 5000);
    Handle_Z made;
    module->NewAgentByClassName("Creatures_G", nullptr, made);
    auto& move = *Get<CreaturesMove_G>(classes->NewObjectAutoName("CreaturesMove_G"));
    Get<Creatures_G>(made)->SetMove(move.GetHandle());
    Node_Z& body = MakeNode(RootOf(*game));
    // Marked as animated before the creature takes the node, for the player that is read just
    // below.
    body.flags |= AnimatedAgent_Z::kNodeAnimated;
    Get<Creatures_G>(made)->SetNode(body.GetHandle());
    const auto* player = Get<BasePlayAnim_Z>(Get<Creatures_G>(made)->GetPlayer());
    ASSERT_NE(player, nullptr);

    RtcScriptAgent_G& agent = NewAgent();
    agent.Play(0);
    EXPECT_EQ(player->GetChannel(0)->animation, wave);
    EXPECT_FLOAT_EQ(agent.GetAnimationBlend(), 0.75f);
    // The animation lasts 2 seconds. At 1.9 the list still waits on action 0; at 2.1 the wait is
    // over. The definition is not counted as an action.
    RunScripts(1.9f);
    EXPECT_EQ(agent.GetCurrentAction(), 0) << "waits for the animation's end";
    RunScripts(0.2f);
    // The play command with index 7 does not hold the list up: it has passed action 1 and stands
    // at the 5 second wait, action 2.
    EXPECT_EQ(agent.GetCurrentAction(), 2);
    EXPECT_EQ(player->GetChannel(0)->animation, wave) << "an index outside the list plays nothing";

    const Handle_Z pose = classes->NewObjectAutoName("Animation_Z");
    Get<Animation_Z>(pose)->duration = 3.0f;
    move.PlayAnimationRecord(pose, 0.5f);
    EXPECT_EQ(player->GetChannel(0)->animation, pose);
    EXPECT_FLOAT_EQ(player->GetChannelSpeed(0), 0.5f) << "at the cut-scene object's speed";
    move.StopAnimation();
    // Stopping empties the channel, so no finished pose stays on it.
    EXPECT_TRUE(player->GetChannel(0)->animation.IsNull());
}

TEST_F(RtcServicesTest, StartKeyFrameStartsTheWorldsNodeAnimationOfTheDefinedObject)
{
    AddObject("DOOR", {});
    // The definition puts the door in slot 1, and command 162 refers to it by that slot number and
    // not by name.
    AddEvent(0.0f, 130, 1, 0.0f, NameKeyOf("DOOR"));   // DEFINE~DOOR~1
    AddEvent(0.0f, 153, 100);                           // WAIT_B~0.1
    AddEvent(0.0f, 162, 1);                             // STARTKEYFRAME~DOOR
    RtcScriptAgent_G& agent = NewAgent();
    agent.Play(0);
    // The door's node is the bound copy: its animation is made while the script waits.
    auto* animation = Get<AnimFrame_Z>(classes->NewObjectAutoName("AnimFrame_Z"));
    ASSERT_NE(animation, nullptr);
    // The animation is matched by its target, so it has to point at the copy in slot 1 and not at
    // the library's original.
    animation->target = agent.GetDefined(1);
    ASSERT_NE(animation->target.Get(), nullptr);
    World_AddNodeAnim(*Get<World_Z>(game->GetWorld()), animation->GetHandle());
    EXPECT_EQ(animation->data.flags & AnimFrame_Z::kRunning, 0u);
    // The resume message ends the 0.1 second wait early, so a step of 0.01 is enough to reach the
    // start command.
    agent.PostMsg(RtcScriptAgent_G::kMsgResume, agent.GetHandle(), RtcScriptAgent_G::kNoValue);
    RunScripts(0.01f);
    EXPECT_NE(animation->data.flags & AnimFrame_Z::kRunning, 0u);
}

TEST_F(RtcServicesTest, ABoneFollowMovesBone73PlusTheNumberOfTheEventNodesSkeleton)
{
    AddObject("RIDER", {});
    // The last part of the name is the object's number, 1. Its position is what the bone must take
    // over.
    AddObject("MESH_ID_MUSCLE_OFF_2_1", {3.0f, 4.0f, 5.0f});
    // Slot 74 is the bone of number 1.
    Skel_Z* skeleton = MakeSkeleton(75);
    ASSERT_NE(skeleton, nullptr);
    ASSERT_NE(skeleton->GetBoneBySlot(74), nullptr);

    RtcScriptAgent_G& agent = NewAgent();
    agent.Play(0);
    RtcScripted_G& player = *agent.Scripted();
    Node_Z* rider = player.BoundNode(0);
    ASSERT_NE(rider, nullptr);
    auto* body = Get<Object_Z>(classes->NewObjectAutoName("Object_Z"));
    // The skeleton is reached from the event's node through its object's data, so both links are
    // needed before the event is sent.
    body->datas = skeleton->GetHandle();
    rider->object = body;
    agent.OnObjectCommand(ObjectEvent(259, MakeNode(nullptr).GetHandle(), 1), false);
    EXPECT_TRUE(player.Follower(0).reference.IsNull()) << "a node the cut-scene did not bind follows nothing";
    // Number 5 has no matching object in the cut-scene. The follower must stay empty instead of
    // being set up halfway.
    agent.OnObjectCommand(ObjectEvent(259, rider->GetHandle(), 5), false);
    EXPECT_TRUE(player.Follower(0).reference.IsNull()) << "no object of that number";
    agent.OnObjectCommand(ObjectEvent(259, rider->GetHandle(), 1), false);
    EXPECT_EQ(player.Follower(0).reference, rider->GetHandle());
    EXPECT_EQ(player.Follower(0).subNode, skeleton->GetHandle());
    EXPECT_EQ(player.Follower(0).boneSlot, 74);
    // The event just records the follower; the bone is moved in the player's update.
    player.Update(0.01f);
    const Vec3f moved = skeleton->GetBoneBySlot(74)->localPosition;
    EXPECT_FLOAT_EQ(moved.x, 3.0f);
    EXPECT_FLOAT_EQ(moved.y, 4.0f);
    EXPECT_FLOAT_EQ(moved.z, 5.0f);
    // These links were made by hand, so they are undone here before the agent and the scene are
    // torn down.
    body->datas = Handle_Z();
    rider->object = nullptr;
}

TEST_F(RtcServicesTest, ACutSceneWithCode234IsPlacedOnItsOwnObjectSetShownWhilePlaying)
{
    AddEvent(0.0f, 234);
    // A wait of 1000 is one second. It keeps the cut-scene playing while the checks below are
    // made.
    AddEvent(0.0f, 153, 1000);
    RtcScriptAgent_G& agent = NewAgent();
    agent.Play(0);
    ASSERT_TRUE(agent.IsObjectSetShown());
    const auto* setRoot = Get<Node_Z>(agent.GetObjectSet().root);
    const auto* anchor = Get<Node_Z>(agent.GetAnchor());
    ASSERT_NE(setRoot, nullptr);
    ASSERT_NE(anchor, nullptr);
    // The anchor hangs under the set's root, so placing or hiding the root takes the whole scene
    // with it.
    EXPECT_EQ(anchor->parent, setRoot);
    EXPECT_FLOAT_EQ(anchor->localPosition.z, 1.0f);
    EXPECT_EQ(setRoot->flags & Node_Z::kHidden, 0u);
    agent.Stop();
    // The set is hidden and not destroyed, which is why its root can still be read after the stop.
    EXPECT_NE(setRoot->flags & Node_Z::kHidden, 0u) << "the stop hides the set";
}

TEST_F(RtcServicesTest, TheAnchorStandsOnTheTerrainUnderTheFatherDummyOrWithOnGround)
{
    FlatTerrainAt7();
    Node_Z& dummy = *Get<Node_Z>(classes->NewNamedObject(NameKeyOf("Node_Z"), NameKeyOf("RTC_DUMMY")));
    Node_Z::AttachTo(dummy.GetHandle(), *RootOf(*game), false);
    dummy.SetPosition({10.0f, 50.0f, 20.0f});
    // Brings the dummy's placement up to date before Play reads it.
    dummy.Update();
    std::snprintf(module->rtcFatherDummy, sizeof(module->rtcFatherDummy), "RTC_DUMMY");
    RtcScriptAgent_G& placed = NewAgent();
    placed.Play(0);
    const auto* anchor = Get<Node_Z>(placed.GetAnchor());
    ASSERT_NE(anchor, nullptr);
    // The anchor takes x and z from the dummy, 10 and 20, while y is the terrain's 7 in place of
    // the dummy's 50.
    EXPECT_FLOAT_EQ(anchor->localPosition.x, 10.0f);
    EXPECT_FLOAT_EQ(anchor->localPosition.y, 7.0f) << "the terrain's height, not the dummy's";
    EXPECT_FLOAT_EQ(anchor->localPosition.z, 20.0f);
    placed.Stop();

    // ON_GROUND: the anchor of an object set (at height 1) is put down on the terrain; without it
    // the anchor keeps its height.
    for (const uint32_t onGround : {0u, RtcScriptAgent_G::kRecordOnGround}) {
        // Clears the events of the round before, so that the set is asked for once in each round.
        cutscene->data.globalEvents.clear();
        AddEvent(0.0f, 234);
        LevelRtcEntry record;
        record.flags = onGround;
        RtcScriptAgent_G& agent = NewAgent();
        agent.SetLevelRecord(&record);
        agent.Play(0);
        const auto* setAnchor = Get<Node_Z>(agent.GetAnchor());
        ASSERT_NE(setAnchor, nullptr);
        // With the flag the anchor drops onto the terrain at 7; without it y stays at 0.
        EXPECT_FLOAT_EQ(setAnchor->localPosition.y, onGround ? 7.0f : 0.0f) << onGround;
        agent.Stop();
        // The agent was given the address of a record local to this loop, so it must let go of it
        // before the record goes out of scope.
        agent.SetLevelRecord(nullptr);
    }
}

TEST_F(RtcServicesTest, PosPersoGivesAnAgentlessCharacterACreatureAndPutsItOnTheMark)
{
    AddObject("STATUE", {});
    AddObject("MARK", {4.0f, 2.0f, 6.0f});
    AddEvent(0.0f, 130, 2, 0.0f, NameKeyOf("MARK"));    // DEFINE~MARK~2
    // The two objects are named in different ways: the character by its name key, the mark by the
    // slot 2 defined just above.
    AddEvent(0.0f, 159, 2, 0.0f, NameKeyOf("STATUE"));  // POSPERSO_B~STATUE~MARK
    AddEvent(0.0f, 153, 1000);
    RtcScriptAgent_G& agent = NewAgent();
    agent.Play(0);
    const Node_Z* statue = Get<Node_Z>(agent.ResolveObjectKey(NameKeyOf("STATUE"), false));
    ASSERT_NE(statue, nullptr);
    // The node's owner is the new creature, so later commands on the statue have an agent to act
    // on.
    EXPECT_NE(Get<Creatures_G>(statue->ownerHandle), nullptr) << "made a creature of it";
    EXPECT_FLOAT_EQ(statue->localPosition.x, 4.0f);
    EXPECT_FLOAT_EQ(statue->localPosition.z, 6.0f);
    RunScripts(0.01f);
    EXPECT_EQ(agent.GetCurrentAction(), 1) << "placed, it posted 116 and the list went on to the wait";
}

TEST_F(RtcServicesTest, ThePlayersVehicleTakesTheFinalPlacementOnceAndFollowsALinkCarryingPlayerZero)
{
    // A wait of 20 seconds keeps the cut-scene playing through the whole test; the control checked
    // further down ends with it.
    AddEvent(0.0f, 153, 20000);
    RtcScriptAgent_G& agent = NewAgent();
    GameVehicleServices services(*module);
    Vec3f at;
    Quat rotation;
    agent.Play(0);
    Node_Z& mark = MakeNode(RootOf(*game));
    mark.SetPosition({5.0f, 1.0f, 7.0f});
    // The event reads the node's computed placement, so the new position has to be updated first.
    mark.Update();
    agent.OnObjectCommand(ObjectEvent(253, mark.GetHandle()), false);
    // Both arguments are outputs. Taking the placement also clears it, so a second call returns
    // false and the vehicle is not moved again later.
    ASSERT_TRUE(services.TakeCutSceneTeleport(at, rotation));
    EXPECT_FLOAT_EQ(at.x, 5.0f);
    EXPECT_FLOAT_EQ(at.z, 7.0f);
    EXPECT_FALSE(services.TakeCutSceneTeleport(at, rotation)) << "the vehicle takes it once";
    EXPECT_FALSE(services.GetCutSceneControl(at, rotation)) << "no player to carry";

    game->AddPlayer(1, NameKeyOf("Player_G"), 0);
    Node_Z& carrier = MakeNode(RootOf(*game));
    carrier.SetPosition({-3.0f, 2.0f, 4.0f});
    carrier.Update();
    agent.Scripted()->LinkActor(module->GetGamePlayer(0), carrier.GetHandle(), -1.0f);
    // The link takes effect in the player's update, so the control is asked for after it.
    agent.Scripted()->Update(0.01f);
    // Control is given because the linked actor is player 0, and the placement reported is that of
    // the carrier, with x at -3 and z at 4.
    ASSERT_TRUE(services.GetCutSceneControl(at, rotation));
    EXPECT_FLOAT_EQ(at.x, -3.0f);
    EXPECT_FLOAT_EQ(at.z, 4.0f);
    agent.Stop();
    EXPECT_FALSE(services.GetCutSceneControl(at, rotation)) << "only while the cut-scene plays";
}

TEST_F(RtcServicesTest, DepthOfFieldBlurAndTheViewportFlagsFollowTheCommandsAndTheEnd)
{
    game->AddPlayer(1, NameKeyOf("Player_G"), 0);
    LevelRtcEntry record;
    record.flags = RtcScriptAgent_G::kRecordFreezes;
    // Motion blur is turned on beforehand, so that its absence after Play shows that the freezing
    // record turned it off.
    renderer.SetViewportFlags(Renderer_Z::kViewportMotionBlur);
    RtcScriptAgent_G& agent = NewAgent();
    agent.SetLevelRecord(&record);
    agent.Play(0);
    const Viewport_Z& viewport = renderer.GetViewport(0);
    EXPECT_EQ(viewport.flags & Renderer_Z::kViewportMotionBlur, 0u) << "frozen actors: no motion blur";

    // A positive value turns the effect on at that distance, zero turns it on at the default of
    // 50, and a negative value turns it off and puts the distance back to 50.
    struct DofCase {
        float c;
        bool on;
        float distance;
    };
    for (const DofCase& dof : {DofCase{20.0f, true, 20.0f}, DofCase{0.0f, true, 50.0f}, DofCase{-1.0f, false, 50.0f}}) {
        FiredEventRecord setDof;
        setDof.code = 149;   // SETDOF, after the start: at once
        setDof.time = 1.0f;
        setDof.c = dof.c;
        agent.OnCommand(setDof, false);
        EXPECT_EQ((viewport.flags & Renderer_Z::kViewportDepthOfField) != 0, dof.on) << dof.c;
        EXPECT_FLOAT_EQ(renderer.depthOfField, dof.distance) << dof.c;
        EXPECT_FLOAT_EQ(renderer.effectDivisor, dof.distance) << "the smear's depth follows it " << dof.c;
    }

    // The 4 in the action picks the blur. An amount of 0.7 turns it on and -1 turns it off.
    for (const float amount : {0.7f, -1.0f}) {
        EXPECT_TRUE(agent.RunHandler(21, RtcAction{-1, {}, {}, nullptr, amount, 4}, false));   // STARTRTCFX BLUR
        EXPECT_EQ((renderer.GetFlags() & Renderer_Z::kFlagScreenBlur) != 0, amount > 0.0f) << amount;
    }
    // Still 0.7 after the negative round: turning the blur off clears the flag and leaves the
    // colour alone.
    EXPECT_FLOAT_EQ(renderer.cutSceneColour.w, 0.7f);
    EXPECT_FLOAT_EQ(renderer.cutSceneColour.x, 0.5f);

    // The cases above left depth of field off at 50, so this gives the end something to undo.
    agent.RunHandler(17, RtcAction{-1, {}, {}, nullptr, 30.0f, -1}, false);
    agent.Stop();
    EXPECT_EQ(viewport.flags & Renderer_Z::kViewportDepthOfField, 0u) << "the end turns depth of field off";
    EXPECT_FLOAT_EQ(renderer.depthOfField, 50.0f);
    EXPECT_FLOAT_EQ(renderer.effectDivisor, 50.0f);
    agent.SetLevelRecord(nullptr);
}

TEST_F(RtcServicesTest, TheJawBoneTurnsByItsOpeningBlendedFromItsRotationAndOnlyInsideTheSkeleton)
{
    // Bones fill slots 0 to 33, which includes the jaw's.
    Skel_Z* skeleton = MakeSkeleton(34);
    ASSERT_NE(skeleton, nullptr);
    BoneNode_Z& jawBone = *skeleton->GetBoneBySlot(RtcJawRecord::kJawDownBoneName);
    const auto expectTurn = [&](float angle) {
        // The jaw turns about the negative y axis, and the bone's own rotation is compared
        // component by component with that turn.
        const Quat expected = Quat::FromAxisAngle(Vec3f{0.0f, -1.0f, 0.0f}, angle);
        EXPECT_NEAR(jawBone.localRotation.x, expected.x, 1e-5f) << angle;
        EXPECT_NEAR(jawBone.localRotation.y, expected.y, 1e-5f) << angle;
        EXPECT_NEAR(jawBone.localRotation.z, expected.z, 1e-5f) << angle;
        EXPECT_NEAR(jawBone.localRotation.w, expected.w, 1e-5f) << angle;
    };
    RtcJawRecord jaw;
    jaw.angle = 0.5f;
    // With the record's default blend the bone takes the whole angle at once.
    RtcScripted_G::PoseJawBone(jaw, 0.0f, *skeleton);
    expectTurn(0.5f);
    jaw.angle = 1.0f;
    // A blend of 0.5 goes halfway from the present rotation to the wanted one: from 0.5 to 1.0,
    // which gives 0.75.
    jaw.blend = 0.5f;
    RtcScripted_G::PoseJawBone(jaw, 0.0f, *skeleton);
    expectTurn(0.75f);
    // One below and one past the valid slots 0 to 33. Both calls must do nothing, so the bone
    // stays at 0.75.
    for (const int32_t outside : {-1, 34}) {
        jaw.boneName = outside;
        RtcScripted_G::PoseJawBone(jaw, 0.0f, *skeleton);
        expectTurn(0.75f);
    }
}

TEST_F(RtcServicesTest, ShakePadVibratesThePlayersPadWithTheSmallImpact)
{
    game->AddPlayer(1, NameKeyOf("Player_G"), 0);
    // Set by hand, since this test gives the vibration a player and a started game without running
    // a level.
    module->gameStarted = 1;
    auto* vibration = module->GameManagerAs<VibrationManager_C>(GameManagerSlot::Vibration);
    ASSERT_NE(vibration, nullptr);
    RtcScriptAgent_G& agent = NewAgent();
    agent.RunHandler(21, RtcAction{-1, {}, {}, nullptr, 1.0f, 2}, false);   // STARTRTCFX SHAKEPAD 1
    EXPECT_EQ(vibration->running, 1);
    EXPECT_EQ(static_cast<uint32_t>(vibration->lastEffect), NameKeyOf("IMPACT_SMALL"));
    // The amount is scaled to the strength of the pad, so 1 becomes 255.
    EXPECT_FLOAT_EQ(vibration->lastStrength, 255.0f);
    agent.RunHandler(21, RtcAction{-1, {}, {}, nullptr, -1.0f, 2}, false);
    // A negative amount does not stop the vibration either: the one started above is still
    // running.
    EXPECT_EQ(vibration->running, 1) << "a negative amount starts nothing";
}

TEST_F(RtcServicesTest, TheEndClearsTheLevelAgentsCurrentCutSceneOnlyWhenItIsThisOne)
{
    auto* level = Get<LevelAgent_G>(module->GetLevelAgent());
    ASSERT_NE(level, nullptr);
    LevelRtcEntry record;
    LevelRtcEntry other;
    RtcScriptAgent_G& agent = NewAgent();
    agent.SetLevelRecord(&record);
    // The first round has another record as the current one and the stop must leave it; the second
    // has this agent's own record, which must become null.
    for (const LevelRtcEntry* current : {&other, &record}) {
        level->currentRtcRecord = current;
        agent.Play(0);
        agent.Stop();
        EXPECT_EQ(level->currentRtcRecord, current == &record ? nullptr : &other);
    }
    // Both records are locals of this test, so the agent gives up its pointer before they go away.
    agent.SetLevelRecord(nullptr);
}

} // namespace
