#include "engine/agents/ParticlesAgent_Z.h"
#include "engine/anim/Animation_Z.h"
#include "engine/world/AnimFrame_Z.h"
#include "engine/world/GameObj_Z.h"
#include "tests/game/module/RtcScriptFixture.h"

#include <vector>

namespace {

// The cut-scene commands that reach the services around the game: particle effects, posed
// animations, the terrain, the renderer's screen effects, skeletons and vibrations.
class RtcServicesTest : public RtcScriptFixture {
protected:
    /// A library of world objects, each a node of that name, that the game spawns copies of.
    void AddLibrary(const char* name, const std::vector<const char*>& objects)
    {
        std::vector<NameKey_Z> keys;
        for (const char* object : objects) {
            classes->NewNamedObject(NameKeyOf("Node_Z"), NameKeyOf(object));
            keys.push_back(NameKeyOf(object));
        }
        std::vector<uint8_t> bytes;
        ByteWriter writer(bytes);
        WriteGameObjPayload(writer, {{"ENTRY", 1, keys}});
        auto* library = Get<GameObj_Z>(classes->NewNamedObject(NameKeyOf("GameObj_Z"), NameKeyOf(name)));
        ASSERT_NE(library, nullptr);
        ByteReader reader(bytes.data(), bytes.size());
        EXPECT_TRUE(library->Load(reader));
        library->LinkHandles();
        systemDatas->AddWorldLibrary(library->GetHandle());
    }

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
    agent.OnObjectCommand(ObjectEvent(32, eventNode, NameKeyOf("FX_SPARK")), false);
    ASSERT_EQ(agent.Effects().size(), 1u);
    auto* particles = Get<ParticlesAgent_Z>(agent.Effects()[0].agent);
    ASSERT_NE(particles, nullptr);
    EXPECT_EQ(particles->GetAttachedObject(), eventNode);
    EXPECT_NE(particles->GetFlags() & 0x20000u, 0u);

    agent.OnObjectCommand(ObjectEvent(34, eventNode), false);
    EXPECT_EQ(particles->GetFlags() & 0x20000u, 0u);
    EXPECT_NE(particles->GetFlags() & 0x40000u, 0u) << "stopped";

    // Message 32 names the event node by its sender: its effect starts again.
    agent.PostMsg(RtcScriptAgent_G::kMsgEffect, eventNode, RtcScriptAgent_G::kNoValue);
    RunScripts(0.01f);
    EXPECT_NE(particles->GetFlags() & 0x20000u, 0u);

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
    creature->SetMove(move.GetHandle());
    const Handle_Z named = classes->NewNamedObject(NameKeyOf("Node_Z"), bear);
    Node_Z::AttachTo(named, *RootOf(*game), false);
    creature->SetNode(named);
    module->BindLogicAgent(made, game->GetHandle());
    RtcScriptAgent_G& agent = NewAgent();
    agent.Play(0);
    const Node_Z* eventNode = agent.Scripted()->BoundNode(0);
    ASSERT_NE(eventNode, nullptr);
    ASSERT_NE(attachment.animation.Get(), nullptr);
    ASSERT_EQ(agent.Scripted()->GetAnimPlayers().size(), 1u);
    ASSERT_EQ(ResolveRtcTarget(bear), made);

    agent.OnObjectCommand(ObjectEvent(239, eventNode->GetHandle(), 0, bear), true);
    EXPECT_EQ(move.commandDrops, 0) << "a seek poses nobody";
    agent.OnObjectCommand(ObjectEvent(239, eventNode->GetHandle(), 0, bear), false);
    agent.OnObjectCommand(ObjectEvent(239, eventNode->GetHandle(), 0, bear), false);
    EXPECT_EQ(move.posedAnimation, attachment.animation);
    EXPECT_EQ(move.commandDrops, 2);
    EXPECT_NE(creature->GetFlags() & 0x20000u, 0u);
    EXPECT_EQ(agent.PosedCreatures().size(), 1u) << "listed once";
    agent.OnObjectCommand(ObjectEvent(239, MakeNode(nullptr).GetHandle(), 0, bear), false);
    EXPECT_EQ(move.commandDrops, 2) << "a node the cut-scene does not animate poses nothing";
}

TEST_F(RtcServicesTest, StartKeyFrameStartsTheWorldsNodeAnimationOfTheDefinedObject)
{
    AddObject("DOOR", {});
    AddEvent(0.0f, 130, 1, 0.0f, NameKeyOf("DOOR"));   // DEFINE~DOOR~1
    AddEvent(0.0f, 153, 100);                           // WAIT_B~0.1
    AddEvent(0.0f, 162, 1);                             // STARTKEYFRAME~DOOR
    RtcScriptAgent_G& agent = NewAgent();
    agent.Play(0);
    // The door's node is the bound copy: its animation is made while the script waits.
    auto* animation = Get<AnimFrame_Z>(classes->NewObjectAutoName("AnimFrame_Z"));
    ASSERT_NE(animation, nullptr);
    animation->target = agent.GetDefined(1);
    ASSERT_NE(animation->target.Get(), nullptr);
    World_AddNodeAnim(*Get<World_Z>(game->GetWorld()), animation->GetHandle());
    EXPECT_EQ(animation->data.flags & AnimFrame_Z::kRunning, 0u);
    agent.PostMsg(RtcScriptAgent_G::kMsgResume, agent.GetHandle(), RtcScriptAgent_G::kNoValue);
    RunScripts(0.01f);
    EXPECT_NE(animation->data.flags & AnimFrame_Z::kRunning, 0u);
}

} // namespace
