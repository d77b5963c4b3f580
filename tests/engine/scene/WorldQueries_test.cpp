/*
 * Checks the queries that run object collision tests on the nodes found near a segment or sphere.
 * A query gathers candidate nodes from a world's grid by flag bits, calls a virtual test on the
 * object of each, and collects hits and contacts in a report. ProbeObject replaces real geometry:
 * it counts calls and returns a preset answer, so the tests can tell which nodes were reached and
 * when a query stopped. Call counts add up over the queries within a test.
 */
#include "engine/scene/WorldQueries.h"

#include "engine/collision/ContactList.h"
#include "tests/engine/scene/SceneFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

/// An object whose tests count their calls, hit when told to and leave one contact per box test.
class ProbeObject : public NodeObject_Z {
public:
    explicit ProbeObject(bool hits) : hits(hits)
    {
        bounds[3] = 5.0f;
        flags = 0;
    }
    bool Collide(const ObjectTestArgs& args) override { return Record(args); }
    // Adds its contact at the node's own position, so a test can tell which node each contact came
    // from. The report's contact list is optional.
    bool CollideBox(const ObjectTestArgs& args) override
    {
        if (hits && args.report->contacts != nullptr) {
            Contact& c = args.report->contacts->contacts[args.report->contacts->AddContact()];
            c.position = args.node->GetWorldMatrix().Translation();
            c.normal = Vec3f(0.0f, 1.0f, 0.0f);
            c.depth = 0.5f;
        }
        return Record(args);
    }
    bool CollideQueryA(const ObjectTestArgs& args) override { return Record(args); }
    bool CollideQueryB(const ObjectTestArgs& args) override { return Record(args); }
    // Returns 2 whether or not the probe hits, which gives the count query a fixed amount per
    // object.
    int32_t CollideQueryF(const ObjectTestArgs& args, const Vec3f&, float, int32_t) override
    {
        Record(args);
        return 2;
    }
    bool TestPoint(Node_Z&, ObjectDatas_Z*, const void*, SeadHitReport*) override
    {
        ++calls;
        return false;
    }

    bool hits;
    int calls = 0;
    uint32_t lastFlags = 0;

private:
    // Shared by the tests that take ObjectTestArgs: counts the call, keeps the first value word,
    // where the query flags are passed, and sets the report's hit field only for a hitting probe.
    bool Record(const ObjectTestArgs& args)
    {
        ++calls;
        lastFlags = args.values[0];
        if (hits)
            args.report->hit = 1;
        return hits;
    }
};

class WorldQueryTest : public SceneTest {
protected:
    // Position and object are set before Update, so that the node is brought up to date with both.
    // The node only refers to the object, which must outlive it.
    Node_Z& Put(ProbeObject& object, const Vec3f& position, int16_t worldIndex = 0)
    {
        Node_Z& node = MakeNode("probe");
        node.SetPosition(position);
        node.SetObject(&object);
        node.Update();
        node.SetWorld(worldIndex);
        return node;
    }

    // Held by pointer, so references returned by Probe stay valid when the vector grows.
    std::vector<std::unique_ptr<ProbeObject>> objects;
    ProbeObject& Probe(bool hits) { return *objects.emplace_back(std::make_unique<ProbeObject>(hits)); }

    static Segment Along(const Vec3f& a, const Vec3f& b)
    {
        Segment s;
        Segment_Init(s, a, b);
        return s;
    }
};

} // namespace

TEST(WorldQueryMasks, WorldIndexSelectsTheWorldBits)
{
    EXPECT_EQ(SeadWorldMask(0), 0x40000u);
    EXPECT_EQ(SeadWorldMask(1), 0x40000u | 0x100000u);
    // Bit 0x40000 is in each of these masks; worlds 1 and 3 add their own bit, 0x80000 shifted
    // left by the index. World 0 adds none.
    EXPECT_EQ(SeadWorldMask(3), 0x40000u | 0x400000u);
    SeadResult buffer[1];
    const SeadQuery query = MakeSeadQuery(3, buffer, 1);
    EXPECT_EQ(query.required, 0x8000000u);
    // The world mask serves as the excluded flags: a node with one of these bits set is skipped by
    // queries of that world.
    EXPECT_EQ(query.excluded, 0x440000u);
    EXPECT_EQ(query.markBit, 2u);
}

TEST_F(WorldQueryTest, OnlyQueryableNodesOfTheWorldAreTested)
{
    ProbeObject& kept = Probe(false);
    ProbeObject& unqueryable = Probe(false);
    ProbeObject& otherWorld = Probe(false);
    Put(kept, Vec3f(150.0f, 0.0f, 150.0f));
    Node_Z& off = Put(unqueryable, Vec3f(160.0f, 0.0f, 150.0f));
    off.flags &= ~Node_Z::kQueryable;
    Node_Z& foreign = Put(otherWorld, Vec3f(170.0f, 0.0f, 150.0f), 3);
    foreign.flags |= 0x400000;  // a node of world 3's own bit

    SeadHitReport report;
    const uint32_t values[4] = {0, 0, 0, 0};
    Sead_CallHits(world0, Along(Vec3f(100.0f, 1.0f, 150.0f), Vec3f(200.0f, 1.0f, 150.0f)), report, values);
    EXPECT_EQ(kept.calls, 1);
    EXPECT_EQ(unqueryable.calls, 0);

    Sead_CallHits(world3, Along(Vec3f(100.0f, 1.0f, 150.0f), Vec3f(200.0f, 1.0f, 150.0f)), report, values);
    // The bit 0x400000 is in world 3's mask, so the node is skipped there until the bit is removed
    // below.
    EXPECT_EQ(otherWorld.calls, 0);
    foreign.flags &= ~0x400000u;
    Sead_CallHits(world3, Along(Vec3f(100.0f, 1.0f, 150.0f), Vec3f(200.0f, 1.0f, 150.0f)), report, values);
    EXPECT_EQ(otherWorld.calls, 1);
    // Each query must give back its place in the nesting count and clear its marks, even on nodes
    // it filtered out.
    EXPECT_EQ(SeadQueriesInProgress(), 0);
    EXPECT_EQ(off.flags & kSeadQueryMarkBit, 0u);
}

TEST_F(WorldQueryTest, FirstHitFlagStopsASegmentQuery)
{
    ProbeObject& a = Probe(true);
    ProbeObject& b = Probe(true);
    Put(a, Vec3f(150.0f, 0.0f, 150.0f));
    Put(b, Vec3f(450.0f, 0.0f, 150.0f));
    const Segment segment = Along(Vec3f(100.0f, 1.0f, 150.0f), Vec3f(500.0f, 1.0f, 150.0f));

    SeadHitReport report;
    const uint32_t all[4] = {0, 1, 2, 3};
    // The result says whether something was hit, not how often: both probes hit and it is still 1.
    EXPECT_EQ(Sead_CallHits(world0, segment, report, all), 1);
    EXPECT_EQ(a.calls + b.calls, 2);
    EXPECT_EQ(a.lastFlags, 0u);

    SeadHitReport first;
    const uint32_t firstOnly[4] = {kSeadFirstHit, 0, 0, 0};
    EXPECT_EQ(Sead_RayCast(world0, segment, first, firstOnly), 1);
    // One more call than before: the query ended at the first hit. The sum is compared because the
    // order of the two nodes is not fixed here.
    EXPECT_EQ(a.calls + b.calls, 3);
}

TEST_F(WorldQueryTest, BoxQueryMergesContactsWhenAsked)
{
    ProbeObject& a = Probe(true);
    ProbeObject& b = Probe(true);
    Put(a, Vec3f(150.0f, 0.0f, 150.0f));
    Put(b, Vec3f(152.0f, 0.0f, 150.0f));
    auto contacts = std::make_unique<ContactList>();
    SeadHitReport report;
    report.contacts = contacts.get();
    const Sphere sphere{{151.0f, 0.0f, 150.0f}, 1.0f};

    const uint32_t plain[4] = {0, 0, 0, 0};
    Sead_QueryBox(world0, sphere, report, plain);
    EXPECT_EQ(contacts->count, 2);

    const uint32_t firstOnly[4] = {kSeadFirstHit, 0, 0, 0};
    // Contacts are appended to the list, so the two from the first query have to go before
    // counting again.
    contacts->ClearContacts();
    Sead_QueryBox(world0, sphere, report, firstOnly);
    EXPECT_EQ(contacts->count, 1);

    const uint32_t merged[4] = {kSeadMergeContacts, 0, 0, 0};
    Sead_QueryBox(world0, sphere, report, merged);
    // After merging, the report must point to the caller's list again.
    EXPECT_EQ(report.contacts, contacts.get());
    ASSERT_EQ(contacts->count, 1);
    EXPECT_NE(contacts->contacts[0].material[2] & Contact::kMerged, 0u);
    // The merged contact lies midway between the two nodes: (150 + 152) / 2 = 151.
    EXPECT_NEAR(contacts->contacts[0].position.x, 151.0f, 1e-4f);
}

TEST_F(WorldQueryTest, SweptPointOverlapAndCountQueries)
{
    ProbeObject& a = Probe(true);
    ProbeObject& b = Probe(false);
    ProbeObject& far = Probe(true);
    Put(a, Vec3f(150.0f, 0.0f, 150.0f));
    Put(b, Vec3f(250.0f, 0.0f, 150.0f));
    Put(far, Vec3f(850.0f, 0.0f, 850.0f));
    const uint32_t values[4] = {0, 0, 0, 0};

    Segment swept = Along(Vec3f(140.0f, 0.0f, 150.0f), Vec3f(260.0f, 0.0f, 150.0f));
    swept.radius = 2.0f;
    SeadHitReport report;
    EXPECT_EQ(Sead_QuerySwept(world0, swept, report, values), 1);
    EXPECT_EQ(a.calls + b.calls, 2);
    SeadHitReport any;
    EXPECT_TRUE(Sead_QuerySweptAny(world0, swept, any, values));
    // The sweep ends at x 260, well short of the third probe at 850.
    EXPECT_EQ(far.calls, 0);

    SeadHitReport point;
    Sead_QueryPoint(world0, Sphere{{150.0f, 10.0f, 150.0f}, 1.0f}, point, values);
    // One call each from the swept, swept-any and point queries. The sphere is 10 above the node,
    // whose object has radius 5, so candidates are not rejected by height.
    EXPECT_EQ(a.calls, 3);
    SeadHitReport overlap;
    Sead_QueryOverlap(world0, Sphere{{250.0f, 0.0f, 150.0f}, 3.0f}, overlap, values);
    // b does not hit, so swept-any went on to a after testing it; the overlap query makes the
    // third call.
    EXPECT_EQ(b.calls, 3);

    SeadHitReport counted;
    // Both a and b lie on the 100-unit path and return 2 each. The limit is compared between
    // objects: after a total of 2 a limit of 3 lets the next one run, giving 4, while a limit of 2
    // stops there.
    EXPECT_EQ(Sead_QueryCount(world0, Sphere{{150.0f, 0.0f, 150.0f}, 1.0f}, Vec3f(1.0f, 0.0f, 0.0f), 100.0f, 3, counted, values), 4);
    EXPECT_EQ(Sead_QueryCount(world0, Sphere{{150.0f, 0.0f, 150.0f}, 1.0f}, Vec3f(1.0f, 0.0f, 0.0f), 100.0f, 2, counted, values), 2);
}

TEST_F(WorldQueryTest, SegmentGatherLeavesTheRecordToTheCaller)
{
    ProbeObject& a = Probe(false);
    Node_Z& node = Put(a, Vec3f(150.0f, 0.0f, 150.0f));
    SeadResult buffer[8];
    SeadQuery query = MakeSeadQuery(0, buffer, 8);
    // Only gathers nodes: the points are x and z, no object test runs, and the marks remain for
    // the caller to clear.
    EXPECT_EQ(Sead_QuerySegment(world0, Vec2f(100.0f, 100.0f), Vec2f(200.0f, 200.0f), query), 1);
    EXPECT_EQ(buffer[0].node, &node);
    EXPECT_NE(node.flags & kSeadQueryMarkBit, 0u);
    ClearSeadQueryMarks(query);
    EXPECT_EQ(node.flags & kSeadQueryMarkBit, 0u);
    EXPECT_EQ(a.calls, 0);
}
