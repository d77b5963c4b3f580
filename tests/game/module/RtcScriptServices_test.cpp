#include "engine/agents/ParticlesAgent_Z.h"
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

} // namespace
