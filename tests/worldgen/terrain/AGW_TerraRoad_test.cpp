/*
 * Checks the road form from stored roads to surfaces: cutting roads into segments, releasing them,
 * finding them around a point, and sharing their records between contexts. Most tests add roads to
 * the store, call Bind, and build tile (0, 0), which fills a list of surface ids; road indices
 * follow the order of adding. The records live in one pool used by every road form, while each
 * form has its own grid and focus. A road's kSurfacesBuilt flag follows its surfaces, so building,
 * releasing and building again must keep the two in step.
 */
#include "tests/worldgen/terrain/RoadFormFixture.h"
#include "worldgen/terrain/AGW_TerraCache.h"

#include <cmath>

namespace {

// Tile (0, 0) of the road form holds these roads: 500-unit tiles.
constexpr float kInTile = 250.0f;

} // namespace

TEST(AGW_TerraRoad, OnlyCarvedRoadsWithRealSurfacesGetSurfaces)
{
    RoadFormWorld w;
    const std::vector<uint8_t> types = {roadtype::kRouteSimple, roadtype::kBridge, roadtype::kGulch,
                                        roadtype::kSentierInvisible, roadtype::kSentierInvisibleA,
                                        roadtype::kCheminDouble};
    for (size_t i = 0; i < types.size(); ++i) {
        // The roads lie 60 units apart, from z = 40 to z = 340, so all six fall into the one
        // 500-unit tile that is built.
        const float z = 40.0f + 60.0f * static_cast<float>(i);
        AddTestRoad(w.store, {{20.0f, z}, {120.0f, z}, {220.0f, z + 10.0f}}, types[i]);
    }
    w.Bind();
    TileSurfaceIds ids;
    w.Form().BuildTile(ids, 0, 0, 0);
    for (size_t i = 0; i < types.size(); ++i) {
        const bool carved = types[i] == roadtype::kRouteSimple || types[i] == roadtype::kCheminDouble;
        EXPECT_EQ(!w.SurfacesOf(ids, static_cast<int32_t>(i)).empty(), carved) << "type " << int(types[i]);
        // A road that gets no surfaces must not be flagged as built either.
        EXPECT_EQ(w.store.Road(static_cast<int32_t>(i)).HasFlags(roadflags::kSurfacesBuilt), carved);
    }
}

TEST(AGW_TerraRoad, AStraightRoadIsCutIntoSurfacesAlongItsLineWithItsHeights)
{
    RoadFormWorld w;
    AddTestRoad(w.store, {{0.0f, kInTile}, {100.0f, kInTile}, {200.0f, kInTile}}, roadtype::kRouteSimple);
    w.Bind();
    TileSurfaceIds ids;
    w.Form().BuildTile(ids, 0, 0, 0);
    const std::vector<const cA_RoadSegment*> surfaces = w.SurfacesOf(ids, 0);
    ASSERT_FALSE(surfaces.empty());
    const RoadTypeParams& type = *GetRoadType(roadtype::kRouteSimple);
    float length = 0.0f;
    for (const cA_RoadSegment* s : surfaces) {
        EXPECT_FLOAT_EQ(s->halfWidth, type.halfWidth);
        EXPECT_NEAR(s->startZ, kInTile, 1e-3f);
        EXPECT_EQ(s->bank0, 0);
        EXPECT_EQ(s->bank1, 0);
        EXPECT_EQ(s->bow0, 0);
        EXPECT_EQ(s->width0, 50);
        EXPECT_NEAR(s->ProfileHeight(0.5f), 20.0f, 0.011f);
        EXPECT_EQ(s->profile->size(), static_cast<size_t>(std::floor(type.profileDensity * s->length)) + 2);
        length += s->length;
    }
    // The lengths add up to the whole road, so the cuts leave no gap and no overlap.
    EXPECT_NEAR(length, 200.0f, 1e-2f);
    EXPECT_EQ(surfaces.front()->arcPosition, 0);
    // A road alone is the first and the last of its chain: its ends are carved after the rest.
    EXPECT_EQ(surfaces.front()->flags & 1, 0);
    EXPECT_EQ(surfaces.back()->flags & 1, 0);
}

TEST(AGW_TerraRoad, BuildingATileTwiceBuildsNothingAndReleasingItClearsTheRoadsBit)
{
    RoadFormWorld w;
    AddTestRoad(w.store, {{0.0f, kInTile}, {300.0f, kInTile}}, roadtype::kRouteSimple);
    w.Bind();
    TileSurfaceIds ids;
    w.Form().BuildTile(ids, 0, 0, 0);
    const uint16_t built = ids.Count();
    ASSERT_GT(built, 0);
    // The road is already flagged as built, so the second call must not append its surfaces to the
    // list again.
    w.Form().BuildTile(ids, 0, 0, 0);
    EXPECT_EQ(ids.Count(), built);
    // Read before the release, since the check below compares the pool with this count.
    const uint32_t live = w.Form().Pool().LiveCount();
    ids.ForEach([&](uint16_t id) { w.Form().ReleaseSurface(id); });
    EXPECT_FALSE(w.store.Road(0).HasFlags(roadflags::kSurfacesBuilt));
    EXPECT_EQ(w.Form().Pool().LiveCount(), live - built) << "unmirrored surfaces go back to the pool";
    // ReleaseSurface is given only an id, so the old list still names the released surfaces. A new
    // list keeps the second count free of them.
    TileSurfaceIds again;
    w.Form().BuildTile(again, 0, 0, 0);
    EXPECT_EQ(again.Count(), built);
}

TEST(AGW_TerraRoad, ATileLeavingTheWindowReleasesItsSurfaces)
{
    RoadFormWorld w;
    AddTestRoad(w.store, {{100.0f, 100.0f}, {300.0f, 120.0f}}, roadtype::kRouteSimple);
    w.Bind();
    // The jump builds the tiles around the new focus by itself; no BuildTile call is needed here.
    w.world.context->JumpTo({0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(w.store.Road(0).HasFlags(roadflags::kSurfacesBuilt));
    EXPECT_GT(w.Form().Pool().LiveCount(), 0u);
    w.world.context->JumpTo({50000.0f, 0.0f, 50000.0f});
    EXPECT_FALSE(w.store.Road(0).HasFlags(roadflags::kSurfacesBuilt));
    EXPECT_EQ(w.Form().Pool().LiveCount(), 0u);
}

TEST(AGW_TerraRoad, PlainRoadsKeepTheirPointsWithoutBankOrWidening)
{
    RoadFormWorld w;
    AddTestRoad(w.store, {{0.0f, 200.0f}, {60.0f, 230.0f}, {140.0f, 200.0f}}, roadtype::kRouteSimple);
    // The flag has to be set before the tile is built, as it decides how the points become
    // surfaces: three points give exactly two surfaces, with no further cuts.
    w.store.Road(0).SetFlags(roadflags::kPointsAsTheyAre);
    w.Bind();
    TileSurfaceIds ids;
    w.Form().BuildTile(ids, 0, 0, 0);
    const std::vector<const cA_RoadSegment*> surfaces = w.SurfacesOf(ids, 0);
    ASSERT_EQ(surfaces.size(), 2u);
    for (const cA_RoadSegment* s : surfaces) {
        EXPECT_EQ(s->bank0, 0);
        EXPECT_EQ(s->bank1, 0);
        EXPECT_EQ(s->width0, 50);
        EXPECT_EQ(s->width1, 50);
        // With only two surfaces, one is the first and the other the last of the chain, so bit 0
        // is clear on both.
        EXPECT_EQ(s->flags & 1, 0);
        EXPECT_NEAR(s->ProfileHeight(0.3f), 20.0f, 0.011f);
    }
    EXPECT_FLOAT_EQ(surfaces[0]->endX, 60.0f);
    EXPECT_NE(surfaces[0]->bow1, 0) << "the road bends at its middle point";
    // Arc positions count tenths of a unit, rounded to the nearest. The first piece runs from (0,
    // 200) to (60, 230), about 67.08 units, so the second starts at 671.
    EXPECT_EQ(surfaces[1]->arcPosition, static_cast<uint16_t>(std::floor(surfaces[0]->length * 10.0f + 0.5f)));
}

TEST(AGW_TerraRoad, QueriesUseTheQueryListWithinSixtyUnitsAndTheGridBeyond)
{
    RoadFormWorld w;
    AddTestRoad(w.store, {{0.0f, kInTile}, {300.0f, kInTile}}, roadtype::kRouteSimple);
    w.Bind();
    TileSurfaceIds ids;
    w.Form().BuildTile(ids, 0, 0, 0);
    const cA_RoadSegment* found[AGW_TerraRoad::kMaxSurfacesAt];
    const Vec3f onRoad(150.0f, 0.0f, kInTile);
    // The radius of 60 is still served from the query list, and the lookup on the next line uses
    // it.
    EXPECT_GT(w.Form().BeginQuery(onRoad, 60.0f), 0);
    EXPECT_GT(w.Form().SurfacesAt(onRoad, found), 0);
    EXPECT_EQ(w.Form().BeginQuery(onRoad, 61.0f), 0);
    EXPECT_EQ(w.Form().QueryRect().maxX, 0);
    // The refused query left no list behind, so this lookup goes through the grid and must still
    // find the road.
    const int32_t fromGrid = w.Form().SurfacesAt(onRoad, found);
    EXPECT_GT(fromGrid, 0);
    EXPECT_EQ(w.Form().SurfacesHolding(onRoad, found), fromGrid);
    // The point lies 40 units to the side, outside the width of every surface.
    EXPECT_EQ(w.Form().SurfacesHolding(Vec3f(150.0f, 0.0f, kInTile + 40.0f), found), 0);
    w.Form().EndQuery();
    // The form's rectangle follows the focus: a point outside it has no surfaces.
    w.Form().SetFocus({20000.0f, 0.0f, 20000.0f});
    EXPECT_EQ(w.Form().SurfacesAt(onRoad, found), 0);
}

TEST(AGW_TerraRoad, ClearanceIsMeasuredBeyondTheFadeInnerEdge)
{
    RoadFormWorld w;
    AddTestRoad(w.store, {{0.0f, kInTile}, {300.0f, kInTile}}, roadtype::kRouteSimple);
    w.Bind();
    TileSurfaceIds ids;
    w.Form().BuildTile(ids, 0, 0, 0);
    const RoadTypeParams& type = *GetRoadType(roadtype::kRouteSimple);
    const cA_RoadSegment* nearest = nullptr;
    // The distance is counted from the fade inner edge, not from the centre line, so a point 3
    // units past that edge has a clearance of 3.
    EXPECT_NEAR(w.Form().FindNearestSurface({150.0f, 0.0f, kInTile + type.fadeInnerEdge + 3.0f}, 50.0f, &nearest), 3.0f,
                1e-3f);
    EXPECT_NE(nearest, nullptr);
    EXPECT_FLOAT_EQ(w.Form().ClearanceAt({150.0f, 0.0f, kInTile + 1.0f}, -1), 0.0f);
    // The second argument names a road to leave out, and -1 leaves out none. Without road 0 no
    // road remains, so the answer is kNoClearance instead of 0.
    EXPECT_FLOAT_EQ(w.Form().ClearanceAt({150.0f, 0.0f, kInTile + 1.0f}, 0), AGW_TerraRoad::kNoClearance);
    // The pointer still holds the surface found above; a search that finds nothing must set it
    // back to null.
    EXPECT_FLOAT_EQ(w.Form().FindNearestSurface({150.0f, 0.0f, 2000.0f}, 1.0f, &nearest), AGW_TerraRoad::kNoClearance);
    EXPECT_EQ(nearest, nullptr);
}

TEST(AGW_TerraRoad, AnExhaustedPoolSkipsSurfacesAndGenerationGoesOn)
{
    RoadFormWorld w;
    AddTestRoad(w.store, {{0.0f, kInTile}, {300.0f, kInTile}}, roadtype::kRouteSimple);
    w.Bind();
    RoadSurfacePool& pool = w.Form().Pool();
    std::vector<uint16_t> taken;
    // Takes every free record, so that the build below meets a full pool from its first surface
    // on.
    while (pool.LiveCount() < RoadSurfacePool::kCapacity)
        taken.push_back(pool.NewSurface());
    EXPECT_EQ(pool.NewSurface(), RoadSurfacePool::kExhausted) << "the 32,001st live surface";
    TileSurfaceIds ids;
    w.Form().BuildTile(ids, 0, 0, 0);
    EXPECT_EQ(ids.Count(), 0);
    // A skipped surface must leave nothing in the grid, or a lookup would reach an id without a
    // record.
    EXPECT_EQ(w.Form().CellGrid().NodesInUse(), 0u);
    // These ids were never registered and belong to no tile, so the test has to hand them back
    // itself.
    for (uint16_t id : taken)
        pool.FreeSurface(id);
    w.Form().Reset();
    w.Form().BuildTile(ids, 0, 0, 0);
    EXPECT_GT(ids.Count(), 0);
}

TEST(AGW_TerraRoad, TheMainContextIndexesTheSameRecordsOnceTheMirrorRequestsAreApplied)
{
    RoadFormWorld w;
    TerrainWorld main;
    AddTestRoad(w.store, {{0.0f, kInTile}, {300.0f, kInTile}}, roadtype::kRouteSimple);
    w.Bind();
    // Mirroring must be on before the tile is built, because the build is what queues the requests
    // for the main context.
    w.world.context->SetMirrorRequests(true);
    TileSurfaceIds ids;
    w.Form().BuildTile(ids, 0, 0, 0);
    AGW_TerraRoad& mainRoad = main.context->Road();
    const Vec3f onRoad(150.0f, 0.0f, kInTile);
    const cA_RoadSegment* threadSide[AGW_TerraRoad::kMaxSurfacesAt];
    const cA_RoadSegment* mainSide[AGW_TerraRoad::kMaxSurfacesAt];
    // Both forms share the pool, but the main form's grid learns of the surfaces only when the
    // queue is applied.
    EXPECT_EQ(mainRoad.SurfacesAt(onRoad, mainSide), 0);
    ApplyMirrorRequests(*main.context, w.world.context->MirrorQueue());
    const int32_t n = w.Form().SurfacesAt(onRoad, threadSide);
    ASSERT_GT(n, 0);
    ASSERT_EQ(mainRoad.SurfacesAt(onRoad, mainSide), n);
    for (int32_t i = 0; i < n; ++i)
        EXPECT_EQ(mainSide[i], threadSide[i]) << "one pool record, indexed by both forms";
    const uint32_t live = mainRoad.Pool().LiveCount();
    // The main grid still refers to these records, so freeing them now would let it return
    // surfaces whose ids could be given out again.
    ids.ForEach([&](uint16_t id) { w.Form().ReleaseSurface(id); });
    EXPECT_EQ(mainRoad.Pool().LiveCount(), live) << "mirrored records wait for the removal";
    ApplyMirrorRequests(*main.context, w.world.context->MirrorQueue());
    // Applying the removals frees the records. The list was not changed by the release, so its
    // count is still the number to subtract.
    EXPECT_EQ(mainRoad.Pool().LiveCount(), live - ids.Count());
    EXPECT_EQ(mainRoad.SurfacesAt(onRoad, mainSide), 0);
}

TEST(AGW_TerraRoad, ThePoolLivesWhileAnyRoadFormHoldsIt)
{
    // Held by pointers so that the first world can end while the second goes on, the reverse of
    // the order local objects would have.
    auto first = std::make_unique<TerrainWorld>();
    RoadSurfacePool* pool = &first->context->Road().Pool();
    auto second = std::make_unique<TerrainWorld>();
    EXPECT_EQ(&second->context->Road().Pool(), pool);
    first.reset();
    // The first form's end leaves the pool to the second one.
    const uint16_t id = second->context->Road().NewSurface();
    ASSERT_NE(id, RoadSurfacePool::kExhausted);
    EXPECT_NE(second->context->Road().GetSurface(id), nullptr);
    second->context->Road().ReleaseSurface(id);
}

TEST(AGW_TerraRoad, TheNearestQueriesFindTheRoadAndItsCentreLine)
{
    RoadFormWorld w;
    AddTestRoad(w.store, {{0.0f, kInTile}, {300.0f, kInTile}}, roadtype::kRouteSimple);
    AddTestRoad(w.store, {{0.0f, kInTile + 100.0f}, {300.0f, kInTile + 100.0f}}, roadtype::kSentierLarge);
    w.Bind();
    TileSurfaceIds ids;
    w.Form().BuildTile(ids, 0, 0, 0);
    const cA_RoadSegment* nearest = nullptr;
    // The trail is nearer, but only paved roads answer the wide and bump queries.
    const Vec3f nearTrail(150.0f, 0.0f, kInTile + 80.0f);
    w.Form().FindNearestWide(nearTrail, &nearest);
    ASSERT_NE(nearest, nullptr);
    EXPECT_EQ(nearest->roadIndex, 0);
    w.Form().FindNearestForBumps(Vec3f(150.0f, 0.0f, kInTile + 40.0f), &nearest);
    ASSERT_NE(nearest, nullptr);
    EXPECT_EQ(nearest->roadIndex, 0);
    Vec3f direction;
    Vec3f closest;
    const cA_RoadSegment* segment = nullptr;
    // A reach of 30 covers the trail at 20 units but not the paved road at 80, so this query
    // returns road 1.
    w.Form().FindNearestSegment(30.0f, nearTrail, &direction, &closest, &segment);
    ASSERT_NE(segment, nullptr);
    EXPECT_EQ(segment->roadIndex, 1);
    EXPECT_NEAR(closest.z, kInTile + 100.0f, 1e-3f);
    // The direction may point either way along the road, so only its size is checked.
    EXPECT_NEAR(std::fabs(direction.x), 1.0f, 1e-5f);
    Vec3f centre;
    EXPECT_TRUE(w.Form().NearestCentrePointAndDirection(Vec3f(120.0f, 0.0f, kInTile + 3.0f), centre, direction));
    EXPECT_NEAR(centre.z, kInTile, 1e-3f);
    EXPECT_NEAR(centre.x, 120.0f, 1e-3f);
    EXPECT_GT(std::fabs(direction.x), 0.0f);
    EXPECT_FALSE(w.Form().NearestCentrePoint(Vec3f(120.0f, 0.0f, kInTile + 60.0f), centre));
    // The point held x = 120 from the call before; a failed search must clear it to 0.
    EXPECT_FLOAT_EQ(centre.x, 0.0f);
    EXPECT_FLOAT_EQ(w.Form().ClearanceNear(Vec3f(120.0f, 0.0f, kInTile)), 0.0f);
}
