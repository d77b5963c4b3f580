/*
 * Checks how a generator turns nodes with parameter text into spawn points and moves each point
 * between waiting, spawned and finished. Tests build nodes with GenNode() or Point(), let
 * ScanGenNodes() read their text, then step Update() and look at the state of the points. The
 * generator asks FakeSpawnHost for the camera, visibility, placement and deaths, so a test steers
 * it by changing the host's fields between updates. Creatures are only handles here, and the
 * host's maps and sets are keyed by their values.
 */
#include "game/agents/EnemyGenerator_G.h"

#include "engine/agents/ABC_ScriptManager.h"
#include "engine/agents/Agent_Z.h"
#include "engine/scene/UserDefine_Z.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/Node_Z.h"
#include "game/agents/EnemyDummyGen.h"
#include "game/agents/SpawnHost.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TestClassManager.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

/// A camera at the origin looking along +z that sees every sphere in front of it; creatures
/// stay where they were placed until a test moves or kills them.
class FakeSpawnHost : public SpawnHost {
public:
    // The camera is filled in either way; the return value alone tells the generator whether there
    // is one.
    bool GetCamera(SpawnCamera& camera) override
    {
        camera = SpawnCamera{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 1000.0f};
        return ready;
    }
    // Only z and the radius count, with no far limit or side planes. A sphere of radius 1 at z =
    // -0.5 is seen (0.5 > 0), one at z = -30 is not.
    bool SphereSeen(const Vec3f& centre, float radius) override { return centre.z + radius > 0.0f; }
    // No name has a library object, which is why the points fall back to radius 1.
    Handle_Z FindTemplate(NameKey_Z) override { return Handle_Z(); }
    Handle_Z Place(NameKey_Z, Handle_Z spawnNode) override
    {
        // A refused placement returns an empty handle and leaves the counter as it was.
        if (!canPlace)
            return Handle_Z();
        // The counter never goes back, so a creature spawned again from the same point gets a new
        // handle and does not inherit an entry in dead.
        const Handle_Z made = Handle_Z::Make(1000 + next++, 1);
        const auto* node = dynamic_cast<const Node_Z*>(spawnNode.Get());
        // The creature starts at the world position of its spawn node, or at a default Vec3f if
        // the handle names no node.
        positions[made.Value()] = node ? node->GetWorldMatrix().Translation() : Vec3f{};
        return made;
    }
    // Only recorded: the position and any entry in dead stay, so tests can still look at a
    // released creature.
    void Release(Handle_Z spawned) override { released.push_back(spawned); }
    bool IsDead(Handle_Z spawned) override { return dead.count(spawned.Value()) != 0; }
    bool IsAlwaysCandidate(Handle_Z) override { return false; }
    void Settle(Handle_Z, const Vec3f&, const Quat&, float, float) override { ++settled; }
    // An unknown handle gets a default entry, because operator[] on a map inserts one.
    Vec3f PositionOf(Handle_Z spawned) override { return positions[spawned.Value()]; }
    // The set holds the exceptions: a collectible is present unless a test lists its handle in
    // picked.
    bool IsCollectiblePresent(Handle_Z agent) override { return picked.count(agent.Value()) == 0; }

    bool ready = true;
    std::set<uint32_t> picked;
    bool canPlace = true;
    uint32_t next = 0;
    int settled = 0;
    std::map<uint32_t, Vec3f> positions;
    std::set<uint32_t> dead;
    std::vector<Handle_Z> released;
};

class EnemyGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        classes->RegisterClass(nullptr, "BaseObject_Z", nullptr);
        classes->RegisterClass("BaseObject_Z", "ResourceObject_Z", nullptr);
        classes->RegisterClass("ResourceObject_Z", "Node_Z", &Construct<Node_Z>);
        classes->RegisterClass("ResourceObject_Z", "UserDefine_Z", &Construct<UserDefine_Z>);
        scripts.RegisterClasses();
        // Both collectible classes are built as plain agents. What the scan needs is the class
        // name and its parent, so that IT_COLLECT_COIN counts as an IT_COLLECT_G.
        classes->RegisterClass("Agent_Z", "IT_COLLECT_G", &Construct<Agent_Z>);
        classes->RegisterClass("IT_COLLECT_G", "IT_COLLECT_COIN", &Construct<Agent_Z>);
        generator.SetHost(&host);
    }
    void TearDown() override
    {
        classes.DeleteAll();
        scripts.UnregisterClasses();
    }

    /// A node at the position whose parameter text holds the lines.
    Node_Z& GenNode(const Vec3f& at, const std::string& text)
    {
        Node_Z& node = *classes.Get<Node_Z>(classes->NewObject(NameKeyOf("Node_Z"), 0));
        auto& params = *classes.Get<UserDefine_Z>(classes->NewObject(NameKeyOf("UserDefine_Z"), 0));
        params.SetText(text);
        node.linkedObject = &params;
        node.SetPosition(at);
        // Comes after the position is set, since FakeSpawnHost::Place() reads the world matrix and
        // not the position.
        node.Update();
        return node;
    }
    /// A waiting enemy point of "wolf" at the position.
    EnemyDummyGen& Point(const Vec3f& at, const std::string& extra = "")
    {
        // The extra text is appended as it is, so it has to consist of whole lines, each with its
        // own line end.
        Node_Z& node = GenNode(at, "GEN_NMY wolf\n" + extra);
        generator.ScanGenNodes(&node);
        // The newest point is the last one. Tests keep this reference while they add more points,
        // so they rely on the generator not moving existing points when its list grows.
        return *static_cast<EnemyDummyGen*>(generator.GetSpawnPoint(generator.GetSpawnPointCount() - 1));
    }

    TestClassManager classes;
    ABC_ScriptManager scripts;
    Mat4x4Buffer_Z nodePool;
    Mat4x4Buffer_Z framePool;
    ScopedSlot<Mat4x4Buffer_Z> nodeSlot{gData.matrixBuffer1, &nodePool};
    ScopedSlot<Mat4x4Buffer_Z> frameSlot{gData.matrixBuffer2, &framePool};
    // Declared before the generator, which is given its address in SetUp, so the host is destroyed
    // after it.
    FakeSpawnHost host;
    EnemyGenerator_G generator;
};

TEST_F(EnemyGeneratorTest, ScanFindsEveryGenNodeOfTheTreeAndReadsItsKeywords)
{
    Node_Z& root = GenNode({0.0f, 0.0f, 0.0f}, "NAME root\n");
    Node_Z& child = GenNode({0.0f, 0.0f, 5.0f}, "GEN_NMY wolf\nNB 3\nDISTAPPEAR 20\nRESPAWNTIME 2.5\nSNDRANGE 1 4\n");
    Node_Z& sibling = GenNode({0.0f, 0.0f, 9.0f}, "GEN_NMY bear\nFORCED\nDISTANCEALWAYSVISIBLE 3\n");
    // The tree is linked by hand: root has one child, and the second point is reached only through
    // nextSibling. Root's own text has no GEN_NMY line, so three nodes give two points.
    child.parent = &root;
    root.firstChild = &child;
    child.nextSibling = &sibling;
    sibling.parent = &root;
    generator.ScanGenNodes(&root);
    ASSERT_EQ(generator.GetSpawnPointCount(), 2);

    const auto& wolf = *static_cast<EnemyDummyGen*>(generator.GetSpawnPoint(0));
    EXPECT_EQ(wolf.nameKey, NameKeyOf("wolf"));
    EXPECT_EQ(wolf.state, SpawnState::Waiting);
    EXPECT_EQ(wolf.lives, 3);
    // Distances are stored squared: DISTAPPEAR 20 becomes 20 * 20 = 400.
    EXPECT_FLOAT_EQ(wolf.appearDist2, 400.0f);
    EXPECT_FLOAT_EQ(wolf.respawnTime, 2.5f);
    // -1 means that no respawn is being timed; RESPAWNTIME sets the length, not the running timer.
    EXPECT_FLOAT_EQ(wolf.respawnTimer, -1.0f);
    EXPECT_FLOAT_EQ(wolf.nearSound, 1.0f);
    EXPECT_FLOAT_EQ(wolf.farSound, 4.0f);
    EXPECT_FLOAT_EQ(wolf.GetRadius(), 1.0f) << "no library object: radius 1";
    EXPECT_EQ(wolf.flags & DummyGen::kFlagForced, 0u);

    const auto& bear = *static_cast<EnemyDummyGen*>(generator.GetSpawnPoint(1));
    EXPECT_EQ(bear.lives, 1);
    EXPECT_NE(bear.flags & DummyGen::kFlagForced, 0u);
    EXPECT_FLOAT_EQ(bear.alwaysVisibleDist2, 9.0f);
    // The default appear distance is 40, stored as 40 * 40 = 1600.
    EXPECT_FLOAT_EQ(bear.appearDist2, 1600.0f);
    EXPECT_FLOAT_EQ(bear.position.z, 9.0f);
    EXPECT_EQ(generator.FindBySpawnNode(sibling.GetHandle()), &bear);
}

TEST_F(EnemyGeneratorTest, CollectibleChildrenRaiseTheLivesAndThosePickedUpAreHidden)
{
    Node_Z& den = GenNode({0.0f, 0.0f, 5.0f}, "GEN_NMY wolf\nNB 2\n");
    // Three collectibles (one of a class below IT_COLLECT_G, one picked up), a plain agent, a bare node.
    std::vector<Node_Z*> children;
    // The cast is needed because all entries of a braced list in a range-for must deduce to one
    // type, and a bare nullptr is not a const char*.
    for (const char* className : {"IT_COLLECT_G", "IT_COLLECT_COIN", "IT_COLLECT_G", "Agent_Z", static_cast<const char*>(nullptr)}) {
        Node_Z& child = GenNode({0.0f, 0.0f, 5.0f}, "");
        if (className) {
            scripts.NewAgentByClassName(className, nullptr, child.ownerHandle);
            ASSERT_TRUE(child.ownerHandle) << className;
        }
        if (!children.empty())
            children.back()->nextSibling = &child;
        else
            den.firstChild = &child;
        child.parent = &den;
        children.push_back(&child);
    }
    // Has to come before the scan, which is the step that hides picked-up collectibles.
    host.picked.insert(children[2]->ownerHandle.Value());

    generator.ScanGenNodes(&den);
    ASSERT_EQ(generator.GetSpawnPointCount(), 1);
    const auto& point = *static_cast<EnemyDummyGen*>(generator.GetSpawnPoint(0));
    // The picked-up collectible still counts, so the lives become the larger of NB 2 and 3.
    EXPECT_EQ(point.collectibles, 3);
    EXPECT_EQ(point.lives, 3) << "raised from NB 2 to the count";
    for (size_t i = 0; i < children.size(); ++i)
        EXPECT_EQ((children[i]->flags & Node_Z::kHidden) != 0, i == 2) << i;
    for (Node_Z* child : children) {
        child->parent = nullptr;
        child->nextSibling = nullptr;
    }
    den.firstChild = nullptr;
}

TEST_F(EnemyGeneratorTest, ForcedPointSpawnsInItsFirstWaitingFrameWhereverTheCameraLooks)
{
    EnemyDummyGen& ahead = Point({0.0f, 0.0f, 20.0f});
    EnemyDummyGen& forced = Point({0.0f, 0.0f, -500.0f}, "FORCED\n");
    generator.Update(0.016f);
    ASSERT_EQ(generator.GetCandidates().size(), 2u);
    // Candidates are ordered by lowest score first. The forced point was added second and lies far
    // beyond the appear distance, yet its score of 0 puts it ahead of the other.
    EXPECT_EQ(generator.GetSpawnPoint(generator.GetCandidates()[0].index), &forced);
    EXPECT_FLOAT_EQ(generator.GetCandidates()[0].score, 0.0f);
    EXPECT_EQ(forced.state, SpawnState::Spawned);
    EXPECT_EQ(ahead.state, SpawnState::Spawned);
    EXPECT_EQ(host.settled, 2);
}

TEST_F(EnemyGeneratorTest, PointsAheadOutscorePointsBehindByFiveTimesTheirDistance)
{
    SpawnCamera camera;
    host.GetCamera(camera);
    float score = 0.0f;
    EnemyDummyGen& behind = Point({0.0f, 0.0f, -3.0f});
    EXPECT_TRUE(generator.RateSpawnPoint(camera, behind, behind.position, score));
    // Behind the camera the distance counts five times: 3 * 5 = 15. The host does not see this
    // point either (-3 + 1 < 0), but this close it remains a candidate and its score is not
    // doubled.
    EXPECT_FLOAT_EQ(score, 15.0f);

    EnemyDummyGen& ahead = Point({0.0f, 0.0f, 30.0f});
    EXPECT_TRUE(generator.RateSpawnPoint(camera, ahead, ahead.position, score));
    EXPECT_FLOAT_EQ(score, 30.0f);

    // In range behind the camera and unseen: twice the score, not a candidate.
    EnemyDummyGen& unseen = Point({0.0f, 0.0f, -30.0f});
    EXPECT_FALSE(generator.RateSpawnPoint(camera, unseen, unseen.position, score));
    // The score is written even when the point is refused: 30 * 5 * 2 = 300.
    EXPECT_FLOAT_EQ(score, 300.0f);
    // Beyond the appear distance: never.
    EnemyDummyGen& far = Point({0.0f, 0.0f, 41.0f});
    // The point is ahead and in view, so distance alone rules it out: 41 * 41 = 1681 is more than
    // 1600.
    EXPECT_FALSE(generator.RateSpawnPoint(camera, far, far.position, score));

    // A hidden spawn node is never a candidate.
    auto& hidden = Point({0.0f, 0.0f, 2.0f}, "FORCED\n");
    dynamic_cast<Node_Z*>(hidden.spawnNode.Get())->flags |= Node_Z::kHidden;
    // Hiding the node outweighs FORCED, which would otherwise make the point a candidate anywhere.
    EXPECT_FALSE(generator.RateSpawnPoint(camera, hidden, hidden.position, score));
}

TEST_F(EnemyGeneratorTest, SixteenCreaturesInViewStopEveryFurtherSpawn)
{
    // Both sides of the limit. With 15 in view all three waiting points spawn in one update and
    // bring the total to 18, so the limit is not applied again after each spawn of a frame.
    for (const int inView : {16, 15}) {
        SCOPED_TRACE(inView);
        // A generator of its own for each pass, or the creatures of the first pass would count in
        // the second.
        EnemyGenerator_G fresh;
        fresh.SetHost(&host);
        for (int i = 0; i < inView; ++i) {
            Node_Z& node = GenNode({0.0f, 0.0f, 10.0f + static_cast<float>(i)}, "GEN_NMY wolf\n");
            // These points supply the creatures in view; the ones scanned below are the ones that
            // wait.
            fresh.AddSpawnPoint(node.GetHandle(), i);
        }
        std::vector<EnemyDummyGen*> waiting;
        for (int i = 0; i < 3; ++i) {
            Node_Z& node = GenNode({1.0f, 0.0f, 5.0f + static_cast<float>(i)}, "GEN_NMY wolf\n");
            fresh.ScanGenNodes(&node);
            waiting.push_back(static_cast<EnemyDummyGen*>(fresh.GetSpawnPoint(fresh.GetSpawnPointCount() - 1)));
        }
        fresh.Update(0.016f);
        for (const EnemyDummyGen* point : waiting)
            EXPECT_EQ(point->state, inView == 16 ? SpawnState::Waiting : SpawnState::Spawned);
    }
}

TEST_F(EnemyGeneratorTest, LivesFinishAPointOrBringItBackAfterTheRespawnTime)
{
    EnemyDummyGen& once = Point({0.0f, 0.0f, 10.0f}, "NB 1\n");
    EnemyDummyGen& always = Point({2.0f, 0.0f, 10.0f}, "NB 255\nRESPAWNTIME 2\n");
    generator.Update(0.1f);
    ASSERT_EQ(once.state, SpawnState::Spawned);
    ASSERT_EQ(always.state, SpawnState::Spawned);

    // Both creatures die in the same frame, so the next update shows the two outcomes side by
    // side: one life used up, and 255 standing for unlimited lives.
    host.dead = {once.spawned.Value(), always.spawned.Value()};
    generator.Update(0.1f);
    EXPECT_EQ(once.state, SpawnState::Finished);
    EXPECT_EQ(always.state, SpawnState::Waiting);
    EXPECT_EQ(always.deaths, 0) << "unlimited lives count no death";
    // The timer starts at the full RESPAWNTIME; the 0.1 of the frame that saw the death is not
    // taken off. The two updates of 1.0 below then bring it to 1 and to 0.
    EXPECT_FLOAT_EQ(always.respawnTimer, 2.0f);
    EXPECT_EQ(host.released.size(), 2u);

    generator.Update(1.0f);
    EXPECT_EQ(always.state, SpawnState::Waiting);
    generator.Update(1.0f);     // the timer runs out in this frame's tick
    EXPECT_EQ(always.state, SpawnState::Spawned);
    EXPECT_EQ(once.state, SpawnState::Finished);
}

TEST_F(EnemyGeneratorTest, CreatureOutOfViewGoesBackToWaitingWithoutADeath)
{
    EnemyDummyGen& point = Point({0.0f, 0.0f, 10.0f}, "NB 2\n");
    generator.Update(0.1f);
    // Only the creature moves behind the camera. Its point is still ahead, yet the update that
    // withdraws the creature does not spawn a new one.
    host.positions[point.spawned.Value()] = {0.0f, 0.0f, -30.0f};
    generator.Update(0.1f);
    EXPECT_EQ(point.state, SpawnState::Waiting);
    EXPECT_EQ(point.deaths, 0);
    EXPECT_FLOAT_EQ(point.respawnTimer, -1.0f);
}

TEST_F(EnemyGeneratorTest, CountsFinishThePointsWhoseByteEqualsTheirLives)
{
    EnemyDummyGen& waiting = Point({0.0f, 0.0f, 500.0f}, "NB 2\n");
    EnemyDummyGen& spawned = Point({0.0f, 0.0f, 10.0f}, "NB 3\n");
    EnemyDummyGen& short1 = Point({0.0f, 0.0f, 600.0f}, "NB 4\n");
    EnemyDummyGen& untouched = Point({0.0f, 0.0f, 700.0f}, "NB 1\n");
    generator.Update(0.1f);
    ASSERT_EQ(spawned.state, SpawnState::Spawned);
    // One byte for each point, in the order they were added. 2 of 2 and 3 of 3 finish their
    // points, 1 of 4 is kept as a death, and 0 of 1 changes nothing.
    const uint8_t counts[] = {2, 3, 1, 0};
    generator.ApplyCounts(counts);
    EXPECT_EQ(waiting.state, SpawnState::Finished);
    EXPECT_EQ(spawned.state, SpawnState::Finished);
    // A finished point lets go of its creature even if it was spawned at the time.
    EXPECT_EQ(spawned.spawned, Handle_Z());
    EXPECT_EQ(short1.state, SpawnState::Waiting);
    EXPECT_EQ(short1.deaths, 1);
    EXPECT_EQ(untouched.state, SpawnState::Waiting);
}

TEST_F(EnemyGeneratorTest, NothingRunsWithoutACameraAndNothingSpawnsWhileSuspended)
{
    EnemyDummyGen& point = Point({0.0f, 0.0f, 10.0f});
    host.ready = false;
    generator.Update(0.1f);
    EXPECT_EQ(point.state, SpawnState::Waiting);
    host.ready = true;
    generator.suspend = 1;
    generator.Update(0.1f);
    EXPECT_EQ(point.state, SpawnState::Waiting);
    generator.suspend = 0;
    // A failed placement uses nothing up: the point stays waiting and the next update tries it
    // again.
    host.canPlace = false;
    generator.Update(0.1f);
    EXPECT_EQ(point.state, SpawnState::Waiting) << "nothing placed: still waiting";
    host.canPlace = true;
    generator.Update(0.1f);
    EXPECT_EQ(point.state, SpawnState::Spawned);
    // Removal goes by tag, not by index, and releases the creature of a spawned point. The
    // reference is not used after this.
    generator.RemoveSpawnPoint(point.tag);
    EXPECT_EQ(generator.GetSpawnPointCount(), 0);
    EXPECT_EQ(host.released.size(), 1u);
}

} // namespace
