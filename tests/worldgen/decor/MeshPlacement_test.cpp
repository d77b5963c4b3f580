/*
 * Scatters decor meshes from rule texts and checks what ends up in the draw store. MeshWorld loads
 * the texts into the global rule set, Place updates one object over a square and drains the draw
 * queue, and PlacedBy reads back the primitives that the object holds. A mesh id carries its rule
 * list in the top four bits and the rule's index in the low twelve, which is how the tests tell
 * lists and rules apart. Objects that want the same mesh at the same place share one counted
 * instance. RoadMeshWorld adds a road for the rules of list 5.
 */
#include "engine/render/WorldLayer.h"
#include "tests/worldgen/decor/DecorFixture.h"
#include "tests/worldgen/roads/RoadFixtures.h"
#include "worldgen/decor/DecorKinds.h"
#include "worldgen/decor/MeshInstances.h"
#include "worldgen/decor/MeshPlacement.h"
#include "worldgen/decor/MeshRules.h"
#include "worldgen/roads/StockRoads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

bool AcceptAll(float, float, float, float)
{
    return true;
}

// Read from the AutoMesh text, SMALL with radius 2 lands in list 0 and BIG with radius 20 in list
// 1. Only NONE is reported as absent from the library.
MeshLibraryEntry SizedLibrary(const char* name, NameKey_Z)
{
    MeshLibraryEntry entry;
    entry.found = std::strcmp(name, "NONE") != 0;
    entry.radius = entry.extent = std::strcmp(name, "BIG") == 0 ? 20.0f : 2.0f;
    return entry;
}

// What one placed primitive shows: its mesh id, place, rotation and colour.
struct Placed {
    uint16_t meshId;
    float x, y, z;
    float forwardX, forwardZ;
    uint32_t colour;
    // Floats are compared exactly, so two placements are equal only when both arrive at the same
    // values.
    bool operator==(const Placed&) const = default;
};

// A decor context with the rule texts loaded and every sphere accepted.
struct MeshWorld : DecorWorld {
    explicit MeshWorld(const std::string& autoMesh, const std::string& roadMesh = "")
    {
        context->placementPredicate = &AcceptAll;
        // The rule set is global: a second MeshWorld replaces the rules of the first, and
        // whichever is destroyed first frees them for both.
        GlobalMeshRules().Load(&autoMesh, &roadMesh, &SizedLibrary);
    }
    ~MeshWorld() { FreeMeshRules(); }

    // The square reaches size / 2 to each side of x and z, so Place(48, 48, 96) covers 0 to 96 on
    // both axes. Update is given the square's own centre.
    std::unique_ptr<cA_MeshObject> Place(float x, float z, float size)
    {
        auto object = std::make_unique<cA_MeshObject>();
        object->SetContext(*context);
        object->size = size;
        const float h = size * 0.5f;
        object->position[0] = x;
        object->position[2] = z;
        object->cornerA[0] = x + h;
        object->cornerA[2] = z + h;
        object->cornerC[0] = x - h;
        object->cornerC[2] = z - h;
        object->Update(Vec3f(x, 0.0f, z));
        // PlacedBy reads the store, so the queued commands are carried out before the object is
        // handed back.
        context->DrawQueue().ConsumeDrawCommands();
        return object;
    }
    std::vector<Placed> PlacedBy(const cA_BaseDecorObject& object)
    {
        std::vector<Placed> out;
        DrawCommandQueue& queue = context->DrawQueue();
        for (uint32_t i = 0; i < object.PrimitiveIdCount(); ++i) {
            // The object holds queue slots, which SlotItem translates to the store's own index.
            const WorldPrimitive& p = queue.Store().Primitive(queue.SlotItem(object.PrimitiveId(i)));
            out.push_back({p.param, p.sphere[0], p.sphere[1], p.sphere[2], p.transform.m[2][0], p.transform.m[2][2],
                           p.ownerWords[1]});
        }
        return out;
    }
    // The placed meshes counted by list.
    std::array<int, 6> ByList(const cA_BaseDecorObject& object)
    {
        // Id 5 * 4096 + 1 counts under 5; a list number of 6 or more would fall outside the array.
        std::array<int, 6> counts{};
        for (const Placed& p : PlacedBy(object))
            ++counts[p.meshId >> 12];
        return counts;
    }
};

std::string Repeat(const std::string& line, int n)
{
    std::string text;
    for (int i = 0; i < n; ++i)
        text += line + "\n";
    return text;
}

} // namespace

TEST(MeshInstances, OneMeshAtOnePlaceIsOnePrimitiveSharedByItsUsers)
{
    DecorWorld world;
    GenWorldContext& context = *world.context;
    MeshCellStore& store = *MeshCellsOf(context);
    cA_MeshObject a, b, c;
    for (cA_MeshObject* object : {&a, &b, &c})
        object->SetContext(context);
    const auto place = [&](cA_BaseDecorObject& object, uint16_t meshId, float x) {
        const float position[4] = {x, 0.0f, 7.0f, 1.0f};
        (void)meshId;
        return PlaceMesh(context, object, meshId, position, 1.0f, Quat(), 0xFFFFFFFFu);
    };
    const uint16_t first = place(a, 7, 3.0f);
    EXPECT_EQ(place(b, 7, 3.05f), first) << "0.05 apart with one mesh id: the same primitive";
    EXPECT_NE(place(c, 8, 3.0f), first) << "another mesh at the same point";
    EXPECT_EQ(context.DrawQueue().CountByKind()[kCreateCommand], 2u);
    EXPECT_EQ(store.InstanceCount(), 2u);
    context.DrawQueue().ConsumeDrawCommands();

    // Both a and b use this primitive, so the first release only lowers the count and the second
    // deletes it.
    store.Release(context, first);
    EXPECT_EQ(context.DrawQueue().CountByKind()[kReleaseCommand], 0u) << "one user is left: still drawn";
    store.Release(context, first);
    EXPECT_EQ(context.DrawQueue().CountByKind()[kReleaseCommand], 1u);
    EXPECT_EQ(store.InstanceCount(), 1u);

    context.bulkClear = true;
    c.ReleaseInstances();
    context.bulkClear = false;
    // The 1 is the release from before: bulk clearing drops the last instance without posting
    // another.
    EXPECT_EQ(context.DrawQueue().CountByKind()[kReleaseCommand], 1u) << "no delete while bulk-clearing";
    EXPECT_EQ(store.InstanceCount(), 0u);
    EXPECT_EQ(c.PrimitiveIdCount(), 0u);
}

TEST(MeshPlacement, TheObjectSizeChoosesTheListsItScatters)
{
    MeshWorld world("AddMesh: SMALL NoOcclusion Probability100\nAddMesh: BIG NoOcclusion Probability100\n");
    struct Case {
        float size;
        int small, medium;
    };
    // Sizes 48 and 96 scatter both lists, 192 and 384 only the larger meshes of list 1, and 768
    // neither. For size 48 the centre is 48 + 24 = 72 and the square runs from 48 to 96, around
    // the grid cell at 50.
    for (const Case c : {Case{96.0f, 1, 1}, Case{48.0f, 1, 1}, Case{192.0f, 0, 1}, Case{384.0f, 0, 1},
                         Case{768.0f, 0, 0}}) {
        SCOPED_TRACE(c.size);
        // The square from 48 up: a grid cell of 50 lies in each object's range.
        const auto object = world.Place(48.0f + c.size * 0.5f, 48.0f + c.size * 0.5f, c.size);
        const std::array<int, 6> counts = world.ByList(*object);
        EXPECT_EQ(counts[0] > 0, c.small == 1);
        EXPECT_EQ(counts[1] > 0, c.medium == 1);
        // The sizes share one world and their squares overlap, so instances are given back before
        // the next size is placed.
        object->ReleaseInstances();
    }
}

TEST(MeshPlacement, APlaceShowsTheSameMeshWhicheverObjectScattersItFirst)
{
    // Four rules compete for a place, so a choice that depended on the object or on the order
    // would show as a different id.
    const std::string rules = Repeat("AddMesh: SMALL NoOcclusion Probability60", 3) +
                              "AddMesh: SMALL NoOcclusion Probability70 GroundNormal\n";
    MeshWorld first(rules);
    // Loading the same text again leaves the global rules as the first world needs them.
    MeshWorld second(rules);
    // The large object first, then the small one inside it; and the small one alone.
    const auto large = first.Place(48.0f, 48.0f, 96.0f);
    // This square, 24 to 48, lies wholly inside the large one, 0 to 96.
    const auto small = first.Place(36.0f, 36.0f, 24.0f);
    const auto alone = second.Place(36.0f, 36.0f, 24.0f);
    const std::vector<Placed> a = first.PlacedBy(*small);
    const std::vector<Placed> b = second.PlacedBy(*alone);
    // Two empty lists would also compare equal.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_EQ(first.context->DrawQueue().Store().PrimitiveCount(), first.PlacedBy(*large).size())
        << "the small object shares the large one's instances";
}

TEST(MeshPlacement, HubRulesStandOnlyWhereTheirHubFlagsAllow)
{
    struct Case {
        const char* flag;
        float x, z;
        bool placed;
    };
    // Each flag is tried at a point on a hub and at one away from it, so a flag that was ignored
    // would fail in one of its two cases.
    for (const Case c : {Case{"OnHub", -50900.0f, -31400.0f, true}, Case{"OnHub", 1000.0f, 1000.0f, false},
                         Case{"NoHub", -50900.0f, -31400.0f, false}, Case{"NoHub", 1000.0f, 1000.0f, true}}) {
        SCOPED_TRACE(std::string(c.flag) + " at " + std::to_string(c.x));
        MeshWorld world(std::string("AddMesh: SMALL NoOcclusion Probability100 ") + c.flag + "\n");
        const auto object = world.Place(c.x, c.z, 96.0f);
        EXPECT_EQ(object->PrimitiveIdCount() > 0, c.placed);
    }
}

TEST(MeshPlacement, ALongRuleListIsHandledWithoutOverflowingTheCandidates)
{
    MeshWorld world(Repeat("AddMesh: SMALL NoOcclusion Probability100", 200));
    // Loading keeps all 200 rules; the limit of 128 applies only while placing.
    ASSERT_EQ(GlobalMeshRules().Count(0), 200);
    const auto object = world.Place(48.0f, 48.0f, 96.0f);
    EXPECT_GT(object->PrimitiveIdCount(), 0u);
    for (const Placed& p : world.PlacedBy(*object))
        EXPECT_LT(p.meshId & 0xFFF, 128) << "only the first 128 candidates compete";
}

namespace {

std::vector<Vec2f> StraightRoad()
{
    std::vector<Vec2f> points;
    // Steps of 100 are exact in float, so x = 1000 is reached and the road has eleven points.
    for (float x = 0.0f; x <= 1000.0f; x += 100.0f)
        points.push_back({x, 50.0f});
    return points;
}

// A road of type 11 through points, by default straight along z = 50 from x = 0 to 1000.
struct RoadMeshWorld : MeshWorld {
    StockRoads store;
    explicit RoadMeshWorld(const std::string& roadMesh, std::vector<Vec2f> points = StraightRoad())
        : MeshWorld("", roadMesh)
    {
        AddTestRoad(store, points, 11);
        FinishTestStore(store);
        context->Road().roads = &store;
    }
    // The member store is destroyed before the base class tears down the context, so the context's
    // pointer to it is cleared first.
    ~RoadMeshWorld() { context->Road().roads = nullptr; }
};

} // namespace

TEST(MeshPlacement, RoadRulesPlaceBesideAndOnTheRoadAsTheirDistancesSay)
{
    struct Case {
        const char* rule;
        int sides;        // meshes beside the road (|z - 50| > 5)
        int middle;       // meshes on the middle line
    };
    const Case cases[] = {
        {"Frequency20 Probability100 NoOcclusion", 0, 0},
        {"SideDist2 Frequency20 Probability100 NoOcclusion", 1, 0},
        {"MiddleDist0 Frequency20 Probability100 NoOcclusion", 0, 1},
        {"SideDist2 MiddleDist0 Frequency20 Probability100 NoOcclusion", 1, 1},
        {"SideDist2 Frequency20 Probability100 NoOcclusion InteriorCurveMinCurve-1", 0, 0},
        {"SideDist2 Frequency20 Probability100 NoOcclusion ExteriorCurveMinCurve-1", 1, 0},
        {"SideDist2 Frequency20 Probability100 NoOcclusion HighWay", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // Roads of type 11 admit only rules with NormalTarmacRoad.
        const bool admitted = std::string(c.rule).find("HighWay") == std::string::npos;
        // The HighWay rule goes in without NormalTarmacRoad and so finds no road of type 11 to
        // stand on.
        RoadMeshWorld world(std::string("AddMesh: SMALL ") + c.rule + (admitted ? " NormalTarmacRoad\n" : "\n"));
        const auto object = world.Place(96.0f, 96.0f, 192.0f);
        int sides = 0, middle = 0;
        float least = 1e9f;
        for (const Placed& p : world.PlacedBy(*object)) {
            EXPECT_EQ(p.meshId, 5 * 4096);
            (std::fabs(p.z - 50.0f) > 5.0f ? sides : middle)++;
            least = std::min(least, p.x);
        }
        EXPECT_EQ(sides > 0, c.sides == 1);
        EXPECT_EQ(middle > 0, c.middle == 1);
        // With nothing placed, least is still 1e9 and says nothing.
        if (sides + middle > 0) {
            EXPECT_GT(least, 20.0f) << "clear of the road's end and never on the first sample";
        }
    }
    RoadMeshWorld world("AddMesh: SMALL SideDist2 Frequency20 Probability100 NoOcclusion NormalTarmacRoad\n");
    // The same rule gives meshes at size 192, and this square still covers the road, so the zero
    // comes from the size.
    EXPECT_EQ(world.Place(192.0f, 192.0f, 384.0f)->PrimitiveIdCount(), 0u) << "384 places no road meshes";
}

TEST(MeshPlacement, AFrequentRuleTakesAtMost512SamplesOfALongRoad)
{
    // 3000 units of road folded into 1000 x 1000 (a stored road spans at most 1024 units a side). At
    // 5 units a sample, 512 samples end about 2555 units along, on the last leg (up x = 0 from
    // z = 500), give or take the side lines' corners: no mesh stands past z = 610, where 601 samples
    // would place them up to z = 995. Objects of 96 reach both side lines, 25 units off the middle.
    const std::string rule = "AddMesh: SMALL SideDist2 Frequency5 Probability100 CrossingDist0 NoOcclusion NormalTarmacRoad\n";
    RoadMeshWorld world(rule, {{0.0f, 0.0f}, {1000.0f, 0.0f}, {1000.0f, 500.0f}, {0.0f, 500.0f}, {0.0f, 1000.0f}});
    // This square spans z from 472 to 568, where the samples run out; the next one spans 702 to
    // 798, past the last sample but still on the road.
    EXPECT_GT(world.Place(0.0f, 520.0f, 96.0f)->PrimitiveIdCount(), 0u);
    EXPECT_EQ(world.Place(0.0f, 750.0f, 96.0f)->PrimitiveIdCount(), 0u);
}
