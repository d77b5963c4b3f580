/*
 * These tests cover the creature agent and what hangs on it: the creature list, the parameter row,
 * numbered messages, footstep sounds, the trail ribbon and the head bone. Most of them post a
 * message, run the script manager once so that it is handled, and then look at the node, the
 * recorded sounds or the trail layer. Messages about a bone carry the index of a fired animation
 * event as their value, so that event has to be recorded first. Sounds go through a recording
 * manager put into the global slot for each test. The ribbon and footstep tests need no world and
 * call the code directly.
 */
#include "tests/game/player/CreatureFixture.h"

#include "engine/anim/FiredEventRecord.h"
#include "engine/anim/PlayerBoneRecord.h"
#include "engine/anim/SkelLoad_Z.h"
#include "engine/anim/Skel_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/SoundManager_Z.h"
#include "engine/render/Renderer_Z.h"
#include "engine/scene/Object_Z.h"
#include "game/player/CreaturesBoneManip.h"
#include "game/player/FootstepSounds.h"
#include "tests/support/RecordingAnimPlayers.h"

#include <array>
#include <bit>
#include <memory>
#include <set>
#include <vector>

namespace {

/// A sound manager that records which sound each play asked for and on which node.
class RecordingSounds : public SoundManager_Z {
public:
    // The request is noted before it is passed on, so a play counts even if the base class cannot
    // play it, and the caller still gets the base class's answer.
    int PlaySound(Handle_Z sound, uint32_t flags, Handle_Z node, const BaseObject_Z* subObject) override
    {
        plays.push_back({sound, flags, node});
        return SoundManager_Z::PlaySound(sound, flags, node, subObject);
    }
    struct Play {
        Handle_Z sound;
        uint32_t flags;
        Handle_Z node;
    };
    std::vector<Play> plays;
};

class CreatureAgentTest : public CreatureFixture {
protected:
    Creatures_G& AgentOf(CreaturesMove_G& move)
    {
        // The mover's agent pointer is filled by this call, so it has to come before the pointer
        // is used.
        move.CacheAgentAndNode();
        return *move.agent;
    }
    Creatures_G& NewAgent(const Vec3f& at = {}) { return AgentOf(NewCreature(at)); }
    void Deliver(Creatures_G& creature, int32_t key, float value = 0.0f, Handle_Z sender = Handle_Z())
    {
        creature.PostMsg(key, sender, value);
        // Posting alone is not enough: the message is handled in this update. The qualified name
        // calls the script manager's own Update even if the module's class overrides it, and the
        // zero step lets no time pass.
        module->ABC_ScriptManager::Update(0.0f);
    }
    void RunAgents() { module->ABC_ScriptManager::Update(0.0f); }
    /// The node's object is named model; a bank under that name maps the symbols 0 and 180 to 210
    /// to sound objects named "S<symbol>".
    void GiveSoundBank(Creatures_G& creature, const char* model)
    {
        // Object and bank share one name key; that is the link by which the creature gets from its
        // model to its bank.
        auto* object = Get<Object_Z>(classes->NewNamedObject(NameKeyOf("Object_Z"), NameKeyOf(model)));
        creature.NodePtr()->SetObject(object);
        int32_t bank = -1;
        // False means that the name was not in the table yet, so the bank is new and its index is
        // now in the variable.
        ASSERT_FALSE(sounds.GetBankTable().FindOrAdd(bank, NameKeyOf(model), 0, true));
        std::vector<uint8_t> members;
        ByteWriter writer(members);
        std::vector<int32_t> symbols{0};
        for (int32_t s = 180; s <= 210; ++s)
            symbols.push_back(s);
        // The member data is a count followed by pairs of symbol and object handle: here 32 pairs,
        // for symbol 0 and the 31 symbols from 180 to 210.
        writer.WriteU32(static_cast<uint32_t>(symbols.size()));
        for (const int32_t s : symbols) {
            const std::string name = "S" + std::to_string(s);
            writer.WriteU32(static_cast<uint32_t>(s));
            writer.WriteU32(classes->NewNamedObject(NameKeyOf("Object_Z"), NameKeyOf(name.c_str())).Value());
        }
        ByteReader reader(members.data(), members.size());
        ASSERT_TRUE(sounds.GetBankTable().ReadMembers(bank, reader));
        // The same node is set once more after the object, the bank and the flag are in place; the
        // check below then expects the creature to have found its bank.
        creature.SetFlags(AgentFlags::HasSoundBank);
        creature.SetNode(creature.GetNode());
        ASSERT_EQ(creature.GetSoundBank(), bank);
    }
    /// A fired event of the previous frame, with a bone on a bone list; its index.
    int32_t FiredEvent(int32_t bone, Handle_Z boneList)
    {
        FiredEventRecord record;
        record.boneSlot = bone;
        record.skeleton = boneList;
        const int32_t index = animations.WriteList().Append(record);
        // The swap turns the list just written into the one read as the previous frame's. Every
        // call swaps again, so a test delivers the message with this index before it asks for
        // another event.
        animations.SwapFiredLists();
        return index;
    }

    RecordingSounds sounds;
    // Members are destroyed in reverse order, so the slot goes first, while the manager it points
    // to still exists. It has to stay declared after the manager.
    ScopedSlot<SoundManager_Z> recordingSlot{gData.soundManager, &sounds};
};

TEST_F(CreatureAgentTest, TheCreatureListHoldsEachCreatureOnceAndFreesItsStorageWhenEmptied)
{
    Creatures_G& a = NewAgent();
    Creatures_G& b = NewAgent({3.0f, 0.0f, 0.0f});
    CreatureList::Add(a);
    CreatureList::Add(b);
    // Adding the first creature again must neither add an entry nor move it from the front.
    CreatureList::Add(a);
    ASSERT_EQ(CreatureList::Items().GetCount(), 2u);
    EXPECT_EQ(CreatureList::Items()[0], &a);
    CreatureList::Remove(a);
    CreatureList::Remove(a);
    ASSERT_EQ(CreatureList::Items().GetCount(), 1u) << "removing an absent creature changes nothing";
    EXPECT_EQ(CreatureList::Items()[0], &b);
    CreatureList::Remove(b);
    // Both counts are unsigned, so the sum is 0 only if no item and no spare room is left.
    EXPECT_EQ(CreatureList::Items().GetCount() + CreatureList::Items().GetSpare(), 0u);
}

TEST_F(CreatureAgentTest, ACreatureFindsItsParameterRowByTheStoredBitsOfItsModelKey)
{
    // The row is searched from 3000 on by the 32 bits stored: a key whose bits read as a NaN is
    // found, and 0x80000000 is not taken for 0 (both are zero as floats).
    struct Case {
        const char* name;
        uint32_t key;
        int32_t storedAt;
        int32_t row;
    };
    // Comparing as floats would fail twice here. A NaN equals nothing, not even itself, so
    // 0x7fc01234 would never be found; and -0 equals 0, so 0x80000000 would match the unset entry
    // at 3000 instead of its own at 6000.
    const Case cases[] = {
        {"plain key", NameKeyOf("MOUSE"), 3400, 3400},
        {"NaN pattern", 0x7fc01234u, 5000, 5000},
        {"negative zero", 0x80000000u, 6000, 6000},
        {"not in the table", 0x12345678u, -1, Creatures_G::kFirstParamRow},
    };
    for (const Case& c : cases) {
        if (c.storedAt >= 0)
            parameters.values[c.storedAt] = std::bit_cast<float>(c.key);
        // A key that is missing gives -1 from the search; it is the creature that then stays on
        // row 3000, as the second half of the test shows.
        EXPECT_EQ(Creatures_G::FindParamRow(c.key), c.storedAt) << c.name;
    }
    EXPECT_EQ(Creatures_G::FindParamRow(0u), 3000) << "unset entries read 0: only key 0 matches them";

    Creatures_G& creature = NewAgent();
    auto* model = Get<Object_Z>(classes->NewNamedObject(NameKeyOf("Object_Z"), NameKeyOf("UNLISTED")));
    creature.NodePtr()->SetObject(model);
    creature.AddToWorld(game->GetHandle());
    EXPECT_EQ(creature.paramRow, Creatures_G::kFirstParamRow) << "a model that is not in the table keeps 3000";
    EXPECT_TRUE(CreatureList::Contains(creature));
    auto* listed = Get<Object_Z>(classes->NewNamedObject(NameKeyOf("Object_Z"), NameKeyOf("MOUSE")));
    // The loop above left the key of MOUSE at 3400, so changing the model and joining the world
    // again must move the creature to that row.
    creature.NodePtr()->SetObject(listed);
    creature.AddToWorld(game->GetHandle());
    EXPECT_EQ(creature.paramRow, 3400);
    creature.RemoveFromWorld();
    EXPECT_FALSE(CreatureList::Contains(creature));
}

TEST_F(CreatureAgentTest, DamageCountsDownFromOneHitPoint)
{
    struct Case {
        int32_t amount;
        bool alive;
    };
    // Each amount meets a new creature with one hit point, so damage does not add up over the
    // cases. An amount of 1 uses up the point and answers false; zero and a negative amount leave
    // the creature alive.
    for (const Case c : {Case{1, false}, Case{0, true}, Case{-2, true}, Case{5, false}}) {
        Creatures_G& creature = NewAgent();
        ASSERT_EQ(creature.hitPoints, 1);
        EXPECT_EQ(creature.TakeDamage(c.amount), c.alive) << c.amount;
    }
}

TEST_F(CreatureAgentTest, MarkerMessagesMoveOnlyPlayersAndHoldMessagesMoveNobody)
{
    // The sender's node carries the marker as its first child.
    Creatures_G& sender = NewAgent({20.0f, 0.0f, 0.0f});
    Node_Z& marker = MakeNode(sender.NodePtr());
    marker.SetPosition({21.0f, 0.0f, 2.0f});
    // The parent is updated before the child, because the child's world matrix builds on the
    // parent's.
    sender.NodePtr()->Update();
    marker.Update();
    PlayerMove_G& playerMove = AddLocalPlayer({0.0f, 0.0f, 0.0f});
    auto& player = static_cast<Player_G&>(AgentOf(playerMove));
    RecordingCreatureMove& plainMove = NewCreature({5.0f, 0.0f, 5.0f});
    Creatures_G& plain = AgentOf(plainMove);
    plain.SetRespawnPlacement({5.0f, 0.0f, 5.0f}, Quat());

    // 170 is the hold message: for the player and the plain creature alike it must cause no
    // placement, nor store a respawn place for the player.
    Deliver(player, 170);
    Deliver(plain, 170);
    EXPECT_EQ(playerMove.placements + plainMove.placements, 0);
    EXPECT_EQ(player.respawnPlacementSet, 0);

    // Both creatures get the same message from the same sender, so the different outcome can only
    // come from one of them being a player.
    Deliver(plain, 169, 0.0f, sender.GetHandle());
    EXPECT_EQ(plainMove.GetNode()->GetWorldMatrix().Translation().x, 5.0f) << "a non-player stays off the marker";

    Deliver(player, 169, 0.0f, sender.GetHandle());
    EXPECT_EQ(player.respawnPlacementSet, 1);
    // The expected place is read from the marker's world matrix, so the test does not depend on
    // how the marker's position combines with its parent's. The player's respawn place, start
    // place and node all have to end up there.
    const Vec3f markerAt = marker.GetWorldMatrix().Translation();
    EXPECT_FLOAT_EQ(player.respawnPosition.x, markerAt.x);
    EXPECT_FLOAT_EQ(player.respawnPosition.z, markerAt.z);
    EXPECT_FLOAT_EQ(player.startPosition.x, markerAt.x);
    EXPECT_FLOAT_EQ(playerMove.GetNode()->GetWorldMatrix().Translation().x, markerAt.x);
}

TEST_F(CreatureAgentTest, RespawnMessagesRestartANonPlayersBehaviourAndPutAPlayerBack)
{
    Creatures_G& plain = NewAgent({5.0f, 0.0f, 5.0f});
    RunAgents();
    Deliver(plain, 34);
    // The count is taken after the first 34, so the comparison below sees only what a 171 and one
    // more 34 add to it.
    const int32_t starts = plain.respawnStarts;
    ASSERT_GE(starts, 1);
    Deliver(plain, 171);
    Deliver(plain, 34);
    EXPECT_EQ(plain.respawnStarts, starts + 1) << "171 makes the respawn behaviour start over";

    PlayerMove_G& playerMove = AddLocalPlayer({0.0f, 0.0f, 0.0f});
    auto& player = static_cast<Player_G&>(AgentOf(playerMove));
    player.SetRespawnPlacement({4.0f, 1.0f, -3.0f}, Quat());
    // For a player 171 is enough by itself: the mover's node stands at the stored respawn place
    // right after it, without a 34.
    Deliver(player, 171);
    const Vec3f at = playerMove.GetNode()->GetWorldMatrix().Translation();
    EXPECT_FLOAT_EQ(at.x, 4.0f);
    EXPECT_FLOAT_EQ(at.z, -3.0f);
}

TEST_F(CreatureAgentTest, Messages77And123ActOnceUntilAReset)
{
    Creatures_G& creature = NewAgent();
    // The sounds of message 123 are looked up in the creature's bank, so the bank has to be there
    // before the first message.
    GiveSoundBank(creature, "HORNED");
    Deliver(creature, 123);
    Deliver(creature, 123);
    ASSERT_EQ(sounds.plays.size(), 1u) << "a second 123 before the reset plays nothing";
    EXPECT_EQ(sounds.plays[0].flags, Creatures_G::kSoundPlayMode);
    EXPECT_EQ(sounds.plays[0].node, creature.GetNode());
    Deliver(creature, 77);
    EXPECT_NE(creature.NodePtr()->flags & Creatures_G::kNodeMessage77, 0u);
    // The flag is cleared by hand, so if the second 77 acted again it would show as the flag
    // coming back.
    creature.NodePtr()->flags &= ~Creatures_G::kNodeMessage77;
    Deliver(creature, 77);
    EXPECT_EQ(creature.NodePtr()->flags & Creatures_G::kNodeMessage77, 0u) << "77 acts once";

    // The reset arms both messages again: the plays go from 1 to 2, and the node flag, still clear
    // from above, is set once more.
    creature.Reset();
    Deliver(creature, 123);
    Deliver(creature, 77);
    EXPECT_EQ(sounds.plays.size(), 2u);
    EXPECT_NE(creature.NodePtr()->flags & Creatures_G::kNodeMessage77, 0u);
}

TEST(CreatureFootsteps, TheGroundPicksTheFootstepSound)
{
    struct Case {
        uint32_t ground;
        int32_t first;
        int32_t last;
    };
    // The ground word holds two fields, one from bit 16 and one from bit 20. In the last row both
    // are set, and the lower one decides: 3 gives 195 to 197 although 5 in the upper field alone
    // gives 210. A word of 0 falls back to 180 to 182. Most grounds own three neighbouring sounds,
    // but the two picked by the upper field own one each.
    const Case cases[] = {
        {3u << 16, 195, 197}, {8u << 16, 186, 188}, {2u << 16, 186, 188}, {4u << 16, 183, 185},
        {1u << 16, 192, 194}, {5u << 16, 189, 191}, {7u << 16, 198, 200}, {6u << 16, 201, 203},
        {6u << 20, 209, 209}, {5u << 20, 210, 210}, {0u, 180, 182},       {(3u << 16) | (5u << 20), 195, 197},
    };
    for (const Case& c : cases)
        for (int32_t r = 0; r <= 2; ++r) {
            // The second argument picks within the three sounds. For the grounds with a single
            // sound, all three values must give that same one.
            const int32_t symbol = FootstepSoundSymbol(c.ground, r);
            EXPECT_GE(symbol, c.first) << std::hex << c.ground;
            EXPECT_LE(symbol, c.last) << std::hex << c.ground;
        }
}

TEST_F(CreatureAgentTest, FootstepMessagesPlayTheGroundsSoundOnTheCreaturesNode)
{
    RecordingCreatureMove& move = NewCreature({});
    Creatures_G& creature = AgentOf(move);
    GiveSoundBank(creature, "WALKER");
    move.groundMaterial = 6u << 16;
    std::set<int32_t> picked;
    // Thirty messages are enough to see all three sounds. If each is equally likely, the chance of
    // missing one is about 3 * (2/3)^30, or one in 64000.
    for (int i = 0; i < 30; ++i) {
        Deliver(creature, 265);
        picked.insert(creature.lastSoundSymbol);
    }
    EXPECT_EQ(picked, (std::set<int32_t>{201, 202, 203}));
    ASSERT_EQ(sounds.plays.size(), 30u);
    EXPECT_EQ(sounds.plays.back().node, creature.GetNode());
    EXPECT_EQ(sounds.plays.back().flags, Creatures_G::kSoundPlayMode);

    move.groundMaterial = 5u << 20;
    // The event's index travels as the message's float value. This event has bone -1, so the
    // message is dropped before a sound is chosen.
    Deliver(creature, 193, static_cast<float>(FiredEvent(-1, Handle_Z())));
    EXPECT_EQ(sounds.plays.size(), 30u) << "a 193 whose event names no bone plays nothing";
    Deliver(creature, 193, static_cast<float>(FiredEvent(2, creature.GetNode())));
    ASSERT_EQ(sounds.plays.size(), 31u);
    // The ground was changed to 5 in the upper field before this step, which has the single sound
    // 210. The play therefore uses the mover's ground at the time of the message.
    EXPECT_EQ(creature.lastSoundSymbol, 210);
    EXPECT_EQ(creature.handled.back(), 193);
}

TEST_F(CreatureAgentTest, TrailMessagesMakeTheTrailLayerOnceAndItRecordsWhileBothBonesAreSet)
{
    Creatures_G& creature = NewAgent({2.0f, 0.0f, 0.0f});
    // 179 brings the first bone and 181 the second; the layer is made by whichever comes first and
    // records only when it has both.
    Deliver(creature, 179, static_cast<float>(FiredEvent(1, creature.GetNode())));
    auto* trail = Get<InGameCreatures_G>(creature.trailLayer);
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->ownerAgent, creature.GetHandle());
    EXPECT_EQ(trail->trailOn, 0) << "one bone is not a trail";
    // A step of 0.0625 is exact in binary, so the sample ages below add up without rounding and
    // the counts can be compared exactly.
    trail->Update(0.0625f);
    EXPECT_TRUE(trail->firstTrack.empty());
    Deliver(creature, 181, static_cast<float>(FiredEvent(2, creature.GetNode())));
    EXPECT_EQ(creature.trailLayer, trail->GetHandle()) << "the layer is made once";
    EXPECT_EQ(trail->trailOn, 1);
    trail->Update(0.0625f);
    ASSERT_EQ(trail->firstTrack.size(), 1u);
    ASSERT_EQ(trail->secondTrack.size(), 1u);
    EXPECT_FLOAT_EQ(trail->firstTrack[0].x, 2.0f) << "a bone without a player sits on the node";
    for (int i = 0; i < 10; ++i)
        trail->Update(0.0625f);
    EXPECT_FLOAT_EQ(trail->trailLength, InGameCreatures_G::kLongestTrail);
    // Eleven samples were taken in all. The newest has age 0 and the seventh 6 * 0.0625 = 0.375,
    // within the 0.4 s kept; an eighth would be 0.4375 old and is dropped.
    EXPECT_EQ(trail->firstTrack.size(), 7u) << "0.4 s of history at 0.2 s of trail";
    EXPECT_EQ(trail->secondTrack.size(), trail->firstTrack.size());

    Deliver(creature, 180);
    EXPECT_EQ(trail->trailOn, 0);
    EXPECT_EQ(trail->firstBone, InGameCreatures_G::kNoBone);
    trail->Update(0.0625f);
    // One step shortens the trail to 0.2 - 0.0625 = 0.1375, which keeps 0.275 s of history.
    // Without a new sample the ages now start at 0.0625, so those at 0.0625, 0.125, 0.1875 and
    // 0.25 remain.
    EXPECT_EQ(trail->firstTrack.size(), 4u) << "no new sample; the shrinking trail drops the old ones";
    for (int i = 0; i < 3; ++i)
        trail->Update(0.0625f);
    EXPECT_TRUE(trail->firstTrack.empty()) << "gone 0.2 s after the trail went off";
}

TEST_F(CreatureAgentTest, TheTrailIsEmptiedWhenItsOwnerIsGone)
{
    Creatures_G& creature = NewAgent({0.0f, 0.0f, 0.0f});
    Deliver(creature, 179, static_cast<float>(FiredEvent(1, creature.GetNode())));
    Deliver(creature, 181, static_cast<float>(FiredEvent(2, creature.GetNode())));
    auto* trail = Get<InGameCreatures_G>(creature.trailLayer);
    ASSERT_NE(trail, nullptr);
    trail->Update(0.05f);
    ASSERT_FALSE(trail->firstTrack.empty());
    // Clearing the handle by hand makes the layer find no owner at its next update. It must then
    // drop its samples and its bones at once, not let the trail shrink as it does after message
    // 180.
    trail->ownerAgent = Handle_Z();
    trail->Update(0.05f);
    EXPECT_TRUE(trail->firstTrack.empty());
    EXPECT_EQ(trail->firstBone, InGameCreatures_G::kNoBone);
    EXPECT_EQ(trail->trailOn, 0);
}

/// A renderer that keeps the triangles drawn.
class TriangleRenderer : public Renderer_Z {
public:
    void DrawTriangle(const ImmediateVertex& a, const ImmediateVertex& b, const ImmediateVertex& c) override
    {
        // The vertices are copied, so the tests can read them after the drawing code's own are
        // gone.
        triangles.push_back({a, b, c});
    }
    std::vector<std::array<ImmediateVertex, 3>> triangles;
};

TEST(CreatureTrailRibbon, TheRibbonSmoothsItsSamplesAndSplitsLongSegments)
{
    InGameCreatures_G trail;
    std::vector<Vec3f> first;
    std::vector<Vec3f> second;
    trail.firstTrack = {{0.0f, 0.0f, 0.0f}, {0.1f, 0.0f, 0.0f}, {0.2f, 0.0f, 0.0f}};
    trail.secondTrack = {{0.0f, 1.0f, 0.0f}, {0.1f, 1.0f, 0.0f}, {0.2f, 1.0f, 0.0f}};
    // Three samples are one short: a smoothed segment needs a neighbour on either side of its two
    // ends.
    trail.BuildRibbonPoints(first, second);
    EXPECT_TRUE(first.empty()) << "fewer than four samples draw nothing";

    // Short segments: one smoothed point per inner sample.
    trail.firstTrack.push_back({0.3f, 0.0f, 0.0f});
    trail.secondTrack.push_back({0.3f, 1.0f, 0.0f});
    trail.BuildRibbonPoints(first, second);
    // Four samples have two inner ones, at 0.1 and 0.2, and these are the two points expected. The
    // end samples only shape the curve.
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_NEAR(first[0].x, 0.1f, 1e-6f);
    EXPECT_NEAR(first[1].x, 0.2f, 1e-6f);
    EXPECT_NEAR(second[1].y, 1.0f, 1e-6f);

    // A segment of squared length 0.12 gets its middle point; one of 0.25 three points.
    struct Case { float step; size_t points; };
    // Only the segment between the two inner samples is drawn. 0.3464 squared is 0.12, so one
    // point is put between its 2 ends, giving 3; 0.5 squared is 0.25, so three are, giving 5.
    for (const Case c : {Case{0.3464f, 3u}, Case{0.5f, 5u}}) {
        SCOPED_TRACE(c.step);
        for (size_t i = 0; i < 4; ++i) {
            trail.firstTrack[i] = {c.step * static_cast<float>(i), 0.0f, 0.0f};
            trail.secondTrack[i] = {c.step * static_cast<float>(i), 1.0f, 0.0f};
        }
        trail.BuildRibbonPoints(first, second);
        // The same vectors are passed in each time and the exact count is expected, so the call
        // has to replace what they held.
        ASSERT_EQ(first.size(), c.points);
        // Both counts are odd, so this index is the middle point. It lies halfway between the
        // samples at 1 and 2 steps, hence 1.5 steps.
        EXPECT_NEAR(first[c.points / 2].x, 1.5f * c.step, 1e-4f) << "the spline's middle";
        for (size_t i = 1; i < first.size(); ++i)
            EXPECT_GT(first[i].x, first[i - 1].x) << "in order along the ribbon";
    }
}

TEST(CreatureTrailRibbon, TheRibbonIsAQuadPerPairFadingTowardItsStart)
{
    TriangleRenderer renderer;
    const std::vector<Vec3f> first = {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}};
    const std::vector<Vec3f> second = {{0.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, {2.0f, 1.0f, 0.0f}};
    InGameCreatures_G::DrawRibbon(renderer, first, second);
    // Three pairs of points make two quads, and each quad is two triangles.
    ASSERT_EQ(renderer.triangles.size(), 4u);
    const ImmediateVertex& start = renderer.triangles[0][0];
    // Value 7 is the opacity. Pair i of 3 gets 0.25 + 0.5 * i / 3, so pair 1 has about 0.417, but
    // the first pair is set to 0.02 instead of 0.25 so that the ribbon does not begin with a hard
    // edge.
    EXPECT_FLOAT_EQ(start.values[7], 0.02f) << "the start is closed almost transparent";
    EXPECT_FLOAT_EQ(start.values[3], 0.8f);
    EXPECT_FLOAT_EQ(start.values[9], 0.5f) << "v of the first track";
    EXPECT_FLOAT_EQ(renderer.triangles[0][1].values[9], 0.95f) << "v of the second track";
    EXPECT_FLOAT_EQ(renderer.triangles[0][2].values[7], 0.25f + 0.5f / 3.0f);
    // The last corner of the last triangle belongs to pair 2 on the second track: u is 2 * 0.8 /
    // 3, about 0.533, and the position is (2, 1).
    EXPECT_FLOAT_EQ(renderer.triangles[3][2].values[8], 2.0f * 0.8f / 3.0f) << "u along the ribbon";
    EXPECT_FLOAT_EQ(renderer.triangles[3][2].values[0], 2.0f);
    EXPECT_FLOAT_EQ(renderer.triangles[3][2].values[1], 1.0f);
}

TEST_F(CreatureAgentTest, UnhideAllShowsOnlyPlainCreaturesThatAreNotKeptHidden)
{
    Creatures_G& plain = NewAgent();
    Creatures_G& kept = NewAgent({2.0f, 0.0f, 0.0f});
    kept.keepHidden = 1;
    PlayerMove_G& playerMove = AddLocalPlayer({4.0f, 0.0f, 0.0f});
    auto& player = static_cast<Player_G&>(AgentOf(playerMove));
    for (Creatures_G* c : {&plain, &kept, static_cast<Creatures_G*>(&player)}) {
        CreatureList::Add(*c);
        // All three are listed and hidden beforehand, so a node that shows at the end was shown by
        // UnhideAll.
        c->NodePtr()->Hide(false);
    }
    Creatures_G::UnhideAll();
    EXPECT_EQ(plain.NodePtr()->flags & Node_Z::kHidden, 0u);
    EXPECT_NE(kept.NodePtr()->flags & Node_Z::kHidden, 0u);
    EXPECT_NE(player.NodePtr()->flags & Node_Z::kHidden, 0u);
}

// Reaches the animated agent's player, which only the agent itself sets.
struct AnimPlayerSlot : AnimatedAgent_Z {
    // Naming the member through the derived struct gives access to it, yet the pointer's type
    // belongs to the base class, so it can be applied to any animated agent.
    static constexpr Handle_Z AnimatedAgent_Z::*kPlayer = &AnimPlayerSlot::player;
};

/// A skeleton of count bones, each the child of the one before.
std::unique_ptr<Skel_Z> ChainSkeleton(int32_t count)
{
    SkelPayload payload;
    for (int32_t i = 0; i < count; ++i) {
        SkelPayload::Bone bone;
        // The root has parent -1 and the last bone has no child. A count of 3 gives the pairs of
        // parent and first child (-1, 1), (0, 2) and (1, -1).
        bone.parent = i - 1;
        bone.firstChild = i + 1 < count ? i + 1 : -1;
        payload.bones.push_back(bone);
    }
    std::vector<uint8_t> bytes;
    ByteWriter writer(bytes);
    // The payload is written to bytes and loaded again, so the skeleton is one that the real
    // loader has built.
    SkelLoad_Z::Write(writer, payload);
    ByteReader cursor(bytes.data(), bytes.size());
    auto skeleton = std::make_unique<Skel_Z>();
    // EXPECT and not ASSERT: the ASSERT macros leave with a plain return, which a function with a
    // result cannot do.
    EXPECT_TRUE(skeleton->Load(cursor));
    return skeleton;
}

TEST_F(CreatureAgentTest, APlayerJoiningItsWorldKeepsItsHeadBoneSoThatAHeadTurnMovesIt)
{
    classes->RegisterClass("Manipulator_Z", "TestCreaturePlayer", &Construct<RecordingAnimPlayer>);
    const auto chain = &ChainSkeleton;
    const std::unique_ptr<Skel_Z> full = chain(62);
    Creatures_G& player = AgentOf(AddLocalPlayer({}));
    auto* animation = Get<RecordingAnimPlayer>(classes->NewObjectAutoName("TestCreaturePlayer"));
    // The player gets a bare pointer, so the skeleton has to outlive its use; the test keeps it in
    // a local until the end.
    animation->skeleton = full.get();
    animation->bones.resize(62);
    // The animation player has to be in place before the creature joins the world, because that is
    // when the head bone is looked up and its rotation kept.
    player.*AnimPlayerSlot::kPlayer = animation->GetHandle();
    auto* bones = Get<CreaturesBoneManip>(player.boneManip);
    ASSERT_NE(bones, nullptr);
    player.AddToWorld(game->GetHandle());
    ASSERT_TRUE(bones->HasBone(CreaturesBoneManip::kHeadBone));

    const Quat turn = Quat::FromAxisAngle({0.0f, 1.0f, 0.0f}, 0.5f);
    const Quat& head = animation->bones[static_cast<size_t>(CreaturesBoneManip::kHeadBone)].transform;
    bones->TurnHead(turn, 1.0f);
    EXPECT_NEAR(head.y, turn.y, 1e-5f) << "the head bone took the turn";
    // The second turn comes before the creature leaves the world, so getting 0 back shows that the
    // rotation kept is the one from before the first turn, not from between the two.
    bones->TurnHead(turn, 1.0f);
    player.RemoveFromWorld();
    EXPECT_NEAR(head.y, 0.0f, 1e-5f) << "leaving the world gives the bone its own rotation back";
    EXPECT_FALSE(bones->HasBone(CreaturesBoneManip::kHeadBone)) << "the record goes with the player";

    // The head is bone 61: a skeleton of 61 bones has none, and nothing turns.
    const std::unique_ptr<Skel_Z> shorter = chain(61);
    animation->skeleton = shorter.get();
    // The head reference above points at element 61, which this resize removes, so it must not be
    // read from here on.
    animation->bones.resize(61);
    player.*AnimPlayerSlot::kPlayer = animation->GetHandle();
    player.AddToWorld(game->GetHandle());
    EXPECT_FALSE(bones->HasBone(CreaturesBoneManip::kHeadBone));
    player.RemoveFromWorld();
}

TEST_F(CreatureAgentTest, APlayersHeadTurnsTowardItsLookPointElseWithItsMotion)
{
    classes->RegisterClass("Manipulator_Z", "TestCreaturePlayer", &Construct<RecordingAnimPlayer>);
    const std::unique_ptr<Skel_Z> full = ChainSkeleton(62);
    PlayerMove_G& move = AddLocalPlayer({});
    Creatures_G& player = AgentOf(move);
    auto* animation = Get<RecordingAnimPlayer>(classes->NewObjectAutoName("TestCreaturePlayer"));
    animation->skeleton = full.get();
    animation->bones.resize(62);
    player.*AnimPlayerSlot::kPlayer = animation->GetHandle();
    player.AddToWorld(game->GetHandle());
    auto* bones = Get<CreaturesBoneManip>(player.boneManip);
    ASSERT_NE(bones, nullptr);
    const Quat& head = animation->bones[static_cast<size_t>(CreaturesBoneManip::kHeadBone)].transform;

    move.TurnHeadTowardAim();
    EXPECT_NEAR(head.y, 0.0f, 1e-6f) << "at rest with nothing to look at, the head stays";

    struct Case { const char* what; Vec3f look; bool looks; Vec3f velocity; float yaw; };
    // The creature faces +z, so a point at (1, 0, 1) is atan2(1, 1) = 0.785398 to the side. The
    // second point is a quarter turn away and is held at the limit, and its height of 3 does not
    // count. The last velocity has length 2.5 and gives half the turn, while the one of length
    // 7.07 gives the whole turn and no more.
    const Case cases[] = {
        {"a look point ahead and aside", {1.0f, 0.0f, 1.0f}, true, {}, 0.785398f},
        {"a look point beside it: the turn's limit", {-1.0f, 3.0f, 0.0f}, true, {}, -CreaturesMove_G::kHeadTurnLimit},
        {"full speed half right", {}, false, {5.0f, 0.0f, 5.0f}, 0.785398f},
        {"half speed: half the turn", {}, false, {1.767767f, 0.0f, 1.767767f}, 0.5f * 0.785398f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The turn of the case before is taken back first; otherwise the turns would add up from
        // case to case.
        bones->Update(0.0f);
        // A look point stays active until it is cleared and comes before the motion, so the
        // velocity cases would still turn toward the old point.
        move.lookAtActive = 0;
        if (c.looks)
            move.SetLookTarget(c.look);
        move.smoothedVelocity = c.velocity;
        move.TurnHeadTowardAim();
        // A turn by yaw about the y axis has the quaternion part y = sin(yaw / 2): 0.785398 gives
        // about 0.3827.
        EXPECT_NEAR(head.y, std::sin(0.5f * c.yaw), 1e-4f);
    }
    bones->Update(0.0f);
    EXPECT_NEAR(head.y, 0.0f, 1e-6f) << "the next frame gives the head its rotation back";
    player.RemoveFromWorld();
}

} // namespace
