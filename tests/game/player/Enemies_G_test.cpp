/*
 * Exercises enemies from their keyword text to their behaviour: parsing parameter lines, merging a
 * node's text with its library object's, spotting the player, throwing projectiles and turning a
 * head bone. The fixture puts an enemy and its mover into the game's world, and the tests then
 * read the enemy's public fields or the mover's command queue and frame flags. Throws are tested
 * twice, through a running enemy with posted messages and through the plain computation of speed,
 * velocity and spin. The bone tests need no world and work on local quaternions.
 */
#include "tests/game/player/CreatureFixture.h"

#include "engine/agents/ABC_ScriptManager.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/world/GameObj_Z.h"
#include "game/player/CommandStatesMachine_G.h"
#include "game/player/CreaturesBoneManip.h"
#include "game/player/CreaturesStatesMachine_G.h"
#include "game/player/Enemies_G.h"
#include "tools/payloads/WorldPayload.h"

#include <cmath>

namespace {

class EnemyTest : public CreatureFixture {
protected:
    /// An enemy in the game's world at the point, with its mover.
    Enemies_G& NewEnemy(const Vec3f& at = {})
    {
        // The fixture creates the mover and the enemy is reached as its owner, so both exist and
        // are linked before the enemy joins the world.
        RecordingCreatureMove& move = NewCreature(at, "Enemies_G");
        auto& enemy = *Get<Enemies_G>(move.GetOwner());
        enemy.AddToWorld(game->GetHandle());
        return enemy;
    }

    /// A library (an object library of the system data) holding a node of that name with that text.
    Node_Z& LibraryNode(const char* name, const char* text)
    {
        // The node is created and given its text first, so that an object of this name already
        // exists when the library entry's name key is linked below.
        auto* node = Get<Node_Z>(classes->NewNamedObject(NameKeyOf("Node_Z"), NameKeyOf(name)));
        SetParams(*node, text);
        std::vector<uint8_t> bytes;
        ByteWriter writer(bytes);
        WriteGameObjPayload(writer, {{"ENTRY", 1, {NameKeyOf(name)}}});
        auto* library = Get<GameObj_Z>(classes->NewObjectAutoName("GameObj_Z"));
        // The reader works on the bytes of the local vector, so the payload must be completely
        // written before the reader is made from its data and size.
        ByteReader reader(bytes.data(), bytes.size());
        EXPECT_TRUE(library->Load(reader));
        library->LinkHandles();
        systemDatas->objectLibraries.Add(library->GetHandle());
        return *node;
    }
};

TEST_F(EnemyTest, KeywordLinesSetTheEnemysFields)
{
    struct Case {
        const char* text;
        float (*read)(const Enemies_G&);
        float expected;
    };
    const auto idleSize = [](const Enemies_G& e) { return e.idleCommand.size; };
    const auto idleSpeed = [](const Enemies_G& e) { return e.idleCommand.speed; };
    const auto seeDistance = [](const Enemies_G& e) { return e.seeDistance; };
    // The flag is converted to float so that it fits the table's single reader type; 0 means sight
    // goes by distance again.
    const auto seeByVolume = [](const Enemies_G& e) { return static_cast<float>(e.seeByVolume); };
    // Gives -1 while the near attack is off, so a case passes only if the keyword sets both the
    // switch and the distance.
    const auto near = [](const Enemies_G& e) { return e.nearAttack != 0 ? e.nearAttackDistance : -1.0f; };
    const auto punch = [](const Enemies_G& e) { return e.punchImpact; };
    const auto chaseSpeed = [](const Enemies_G& e) { return e.reactionCommand.kind == 15 ? e.reactionCommand.speed : -1.0f; };
    const auto speed = [](const Enemies_G& e) { return e.speed; };
    // The rows fix the defaults and the reading rules. Keywords ignore case and surrounding
    // blanks, SEE_DIST 4.9 drops its fraction to 4, and SEE_DIST ends SEE_VOL even without a
    // number. A keyword must match as a whole word, so SPEEDY 9 leaves the speed at 1.4.
    const Case cases[] = {
        {"ROUND", idleSize, 2.0f},
        {"ROUND", idleSpeed, 1.0f},
        {"round 5", idleSize, 5.0f},
        {"ROUND 5", idleSpeed, 1.0f},
        {"SQUARE 3 0.5", idleSpeed, 0.5f},
        {"SEE_DIST 4.9", seeDistance, 4.0f},
        {"SEE_VOL", seeDistance, 1000.0f},
        {"SEE_VOL\nSEE_DIST 6", seeDistance, 6.0f},
        {"SEE_VOL\nSEE_DIST 6", seeByVolume, 0.0f},
        {"SEE_VOL\nSEE_DIST", seeByVolume, 0.0f},
        {"NEAR_ATTACK", near, 0.5f},
        {"NEAR_ATTACK 0.8", near, 0.8f},
        {"NO_PUNCH_IMPACT", punch, -1.0f},
        {"PUNCH_IMPACT 2", punch, 2.0f},
        {"CHASE", chaseSpeed, 1.0f},
        {"CHASE 3", chaseSpeed, 3.0f},
        {"SPEED", speed, 1.4f},
        {"\tspeed   2.5  ", speed, 2.5f},
        {"SPEEDY 9\nUNKNOWN 1 2 3", speed, 1.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new enemy for each row, because ReadParams changes only what its text names and values
        // of an earlier row would remain.
        Enemies_G& enemy = NewEnemy();
        enemy.ReadParams(c.text);
        EXPECT_FLOAT_EQ(c.read(enemy), c.expected);
    }
}

TEST_F(EnemyTest, ANodesOwnLineWinsOverItsLibraryObjectsAndTheIdleCommandIsQueued)
{
    // SEE_DIST stands here with 5 and on the placed node with 7, while ROUND and SETMOVEREF stand
    // only here. The results 7 and 3 therefore show which text each value came from.
    LibraryNode("CRITTER", "AGENT Enemies_G\nSEE_DIST 5\nROUND 3\nSETMOVEREF CENTRE");
    auto* centreNode = Get<Node_Z>(classes->NewNamedObject(NameKeyOf("Node_Z"), NameKeyOf("CENTRE")));
    Node_Z::AttachTo(centreNode->GetHandle(), *RootOf(*game), false);

    Enemies_G& enemy = NewEnemy();
    auto* placed = Get<Node_Z>(classes->NewNamedObject(NameKeyOf("Node_Z"), NameKeyOf("CRITTER")));
    Node_Z::AttachTo(placed->GetHandle(), *RootOf(*game), false);
    // The node shares the library object's name and its lines are split by a newline, a carriage
    // return and a blank, which the reader has to skip before SEE_DIST.
    SetParams(*placed, "GEN_NMY CRITTER\n\r SEE_DIST 7");
    enemy.SetNode(placed->GetHandle());
    enemy.ReadAllParams();
    EXPECT_FLOAT_EQ(enemy.seeDistance, 7.0f);
    EXPECT_FLOAT_EQ(enemy.idleCommand.size, 3.0f) << "the library's lines still count";
    CreaturesMove_G& mover = *enemy.Mover();
    ASSERT_EQ(mover.commands.GetCount(), 1u);
    EXPECT_EQ(mover.GetCurrentCommandKind(), CommandStatesMachine_G::kGoRound);
    EXPECT_EQ(mover.moveReference, centreNode->GetHandle());

    // The reset keeps the two attack distances and takes every other default back.
    enemy.ReadParams("NEAR_ATTACK 0.9\nSPEED 3");
    enemy.Reset();
    EXPECT_FLOAT_EQ(enemy.speed, 1.4f);
    EXPECT_EQ(enemy.nearAttack, 0);
    EXPECT_FLOAT_EQ(enemy.nearAttackDistance, 0.9f);
    EXPECT_EQ(enemy.idleCommand.kind, -1);
}

TEST_F(EnemyTest, AnEnemySeesThePlayerWithinItsSeeDistanceOnly)
{
    struct Case {
        const char* keywords;
        Vec3f player;
        bool seen;
    };
    // Without keywords the distance is 3 and the limit itself is outside: 2.9 is seen, 3.0 is not.
    // SEE_FRONT needs the player on the +z side of an unturned enemy. SEE_VOL raises the distance
    // to 1000, yet a player 0.5 away stays unseen, so nearness alone does not count there.
    const Case cases[] = {
        {"", {0.0f, 0.0f, 2.9f}, true},
        {"", {0.0f, 0.0f, 3.0f}, false},
        {"SEE_FRONT", {0.0f, 0.0f, -2.0f}, false},
        {"SEE_FRONT", {0.0f, 0.0f, 2.0f}, true},
        {"SEE_VOL", {0.0f, 0.0f, 0.5f}, false},
    };
    PlayerMove_G& player = AddLocalPlayer({});
    game->SetPlayerTarget(player.GetHandle(), 0, game->GetPlayer(0));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.keywords << " " << c.player.z);
        player.GetNode()->SetPosition(c.player);
        player.GetNode()->Update();
        Enemies_G& enemy = NewEnemy();
        enemy.ReadParams(c.keywords);
        CommandStateTemplate_G look;
        look.mover = enemy.Mover();
        EXPECT_EQ(look.LookForTarget(), c.seen);
        // The result and the frame flag must agree; since each case has its own mover, a flag set
        // by an earlier case cannot show up here.
        EXPECT_EQ((enemy.Mover()->frameFlags & CreatureRequest::kSeen) != 0, c.seen);
    }
}

TEST_F(EnemyTest, MessagesToTheChargesProjectileBehaviourThrowTheLibraryProjectileAtThePlayer)
{
    // The world is started before the library node is added and the enemy is created; the throws
    // below need the node, as it is the object they launch.
    module->StartWorld(game->GetHandle());
    LibraryNode(Enemies_G::kProjectileObject, "AGENT IT_Stone_G");
    AddLocalPlayer({0.6f, 0.0f, 0.0f});
    Enemies_G& enemy = NewEnemy();
    EXPECT_TRUE(enemy.LaunchProjectile());
    EXPECT_FLOAT_EQ(enemy.lastThrowSpeed, 5.0f);
    // Moving the player from 0.6 to 0.4 changes the expected speed from 5 to 3, so the last check
    // proves that the message caused a new throw.
    Get<Node_Z>(Get<Agent_Z>(game->GetPlayer(0))->GetNode())->SetPosition({0.0f, 0.0f, 0.4f});
    Get<Node_Z>(Get<Agent_Z>(game->GetPlayer(0))->GetNode())->Update();
    // Only while the behaviour runs does message 212 throw.
    enemy.PostMsgNoSender(Enemies_G::kMsgThrow, 0.0f);
    ABC_ScriptManager::Instance()->Update(0.0f);
    EXPECT_EQ(enemy.projectilesThrown, 1);
    enemy.StartBehavior(Enemies_G::kProjectileBehavior, -1);
    enemy.PostMsgNoSender(Enemies_G::kMsgThrow, 0.0f);
    ABC_ScriptManager::Instance()->Update(0.0f);
    EXPECT_EQ(enemy.projectilesThrown, 2);
    EXPECT_FLOAT_EQ(enemy.lastThrowSpeed, 3.0f);
}

TEST(EnemyProjectile, ThrowsSlowerAtANearPlayerAndSpinsAboutTheSide)
{
    struct Case {
        Vec3f target;
        bool thrown;
        float speed;
    };
    // The slower speed applies at 0.4 and no longer at 0.6. A target straight above has no
    // horizontal direction and one 30 away is too far, so neither is thrown at.
    const Case cases[] = {
        {{0.6f, 0.0f, 0.0f}, true, 5.0f},
        {{0.4f, 0.0f, 0.0f}, true, 3.0f},
        {{0.0f, 0.0f, -3.0f}, true, 5.0f},
        {{0.0f, 4.0f, 0.0f}, false, 0.0f},
        {{30.0f, 0.0f, 0.0f}, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.target.x << " " << c.target.y << " " << c.target.z);
        Enemies_G::ProjectileThrow out;
        ASSERT_EQ(Enemies_G::ComputeProjectileThrow({}, c.target, out), c.thrown);
        // Nothing more is checked for a refused throw; for the target straight above, the division
        // below would also be by a zero length.
        if (!c.thrown)
            continue;
        EXPECT_FLOAT_EQ(out.speed, c.speed);
        // Height is left out of the direction. For the target (0, 0, -3) it is (0, 0, -1), which
        // gives a velocity z of -5 and a spin x of -24.
        const Vec3f along = Vec3f(c.target.x, 0.0f, c.target.z) / Vec3f(c.target.x, 0.0f, c.target.z).Length();
        EXPECT_NEAR(out.velocity.x, along.x * c.speed, 1e-4f);
        EXPECT_NEAR(out.velocity.z, along.z * c.speed, 1e-4f);
        // side = d x up, then times -24.
        EXPECT_NEAR(out.spin.x, along.z * 24.0f, 1e-4f);
        EXPECT_NEAR(out.spin.z, -along.x * 24.0f, 1e-4f);
        EXPECT_FLOAT_EQ(out.spin.y, 0.0f);
    }
}

// Compares component by component, so a quaternion and its negation count as different although
// they describe the same rotation.
void ExpectQuatNear(const Quat& a, const Quat& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
    EXPECT_NEAR(a.w, b.w, 1e-5f);
}

TEST(CreatureBoneManip, TurnHeadAppliesItsWeightForOneUpdate)
{
    const Quat before = Quat::FromAxisAngle({1.0f, 0.0f, 0.0f}, 0.3f);
    const Quat bind = Quat::FromAxisAngle({1.0f, 0.0f, 0.0f}, 0.1f);
    const Quat turn = Quat::FromAxisAngle({0.0f, 1.0f, 0.0f}, 0.8f);
    struct Case {
        float weight;
        Quat expected;
    };
    // rel = rotation x conj(bind); t = rel x turn; the bone takes t x bind.
    const Quat rel = Quat::Mul(before, bind.Conjugate());
    // Weight 0 must leave the bone alone. At weight 1, rel is a turn of 0.3 - 0.1 = 0.2 about x,
    // and the head turn goes between it and the bind rotation.
    const Case cases[] = {
        {0.0f, before},
        {1.0f, Quat::Mul(Quat::Mul(rel, turn), bind)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weight);
        CreaturesBoneManip manip;
        Quat bone = before;
        // The record keeps the address of the bone, and both TurnHead and Update write through it,
        // so the quaternion must outlive its use by the manipulator.
        manip.AddBoneRecord(CreaturesBoneManip::kHeadBone, &bone, bind);
        manip.TurnHead(turn, c.weight);
        ExpectQuatNear(bone, c.expected);
        manip.Update(0.0f);
        ExpectQuatNear(bone, before);
    }
    // Without a record for the head bone nothing turns.
    CreaturesBoneManip other;
    Quat arm = before;
    other.AddBoneRecord(20, &arm, bind);
    other.TurnHead(turn, 1.0f);
    // The start rotation is purely about x and the turn about y, so y alone would reveal a turn
    // applied to the wrong bone.
    EXPECT_FLOAT_EQ(arm.y, before.y);
}

} // namespace
