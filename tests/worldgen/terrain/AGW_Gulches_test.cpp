/*
 * Checks how gulch roads are cut into segments and how those segments answer carving, water and
 * distance questions. Apart from the test of the pure depth formula, each test puts its roads in
 * the store, calls Bind, then BuildTile for tile 0, and only then reads segments or queries the
 * form. The ids gathered by BuildTile lead back to the segments, and a flag on the road records
 * that it has been built.
 */
#include "tests/worldgen/terrain/RoadFormFixture.h"
#include "worldgen/terrain/AGW_Gulches.h"
#include "worldgen/terrain/GroundQuery.h"

#include <cmath>

namespace {

// A gulch road through the given points over the fixture's terrain, bound to the context.
struct GulchWorld : RoadFormWorld {
    explicit GulchWorld(std::function<float(float, float)> terrain = [](float, float) { return 20.0f; })
        : RoadFormWorld(std::move(terrain))
    {
    }
    AGW_Gulches& Gulches() { return world.context->Gulches(); }
};

// ForEach visits the ids in the reverse of road order, so each segment goes in at the front and
// the result runs from the road's start. The cast is unchecked: the ids must come from this same
// form.
std::vector<const cA_GulchSegment*> BuiltSegments(AGW_Gulches& form, const TileSurfaceIds& ids)
{
    std::vector<const cA_GulchSegment*> out;
    ids.ForEach([&](uint16_t id) { out.insert(out.begin(), static_cast<const cA_GulchSegment*>(form.GetSurface(id))); });
    return out;
}

} // namespace

TEST(AGW_Gulches, EachSegmentWidensTheGulchAndCarriesItsPlaceAlongIt)
{
    GulchWorld w;
    AddTestRoad(w.store, {{10.0f, 10.0f}, {60.0f, 10.0f}, {100.0f, 40.0f}, {150.0f, 40.0f}, {200.0f, 80.0f}},
                roadtype::kGulch);
    AddTestRoad(w.store, {{10.0f, 300.0f}, {200.0f, 300.0f}}, roadtype::kRouteSimple);
    w.Bind();
    TileSurfaceIds ids;
    w.Gulches().BuildTile(ids, 0, 0, 0);
    const std::vector<const cA_GulchSegment*> segments = BuiltSegments(w.Gulches(), ids);
    ASSERT_EQ(segments.size(), 4u);
    // The square of the half width grows by 10 per segment: 16, 26, 36, 46. The first three
    // segments are 50 long, so the starts are 0, 50, 100 and 150.
    const float halfWidths[4] = {4.0f, std::sqrt(26.0f), 6.0f, std::sqrt(46.0f)};
    float along = 0.0f;
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(segments[i]->halfWidth, halfWidths[i], 1e-4f);
        EXPECT_NEAR(segments[i]->alongStart, along, 1e-3f);
        EXPECT_FLOAT_EQ(segments[i]->startHeight, 20.0f);
        EXPECT_EQ(segments[i]->road, 0);
        along += segments[i]->length;
    }
    EXPECT_TRUE(w.store.Road(0).HasFlags(roadflags::kSurfacesBuilt));
    EXPECT_FALSE(w.store.Road(1).HasFlags(roadflags::kSurfacesBuilt)) << "only gulch roads";
    // A marked road is not built again until one of its segments goes.
    TileSurfaceIds again;
    w.Gulches().BuildTile(again, 0, 0, 0);
    EXPECT_EQ(again.Count(), 0);
    uint16_t first = 0;
    // The last id visited is the road's first segment. Releasing it clears the flag for the whole
    // road, so the next build lists all four segments and not just the missing one.
    ids.ForEach([&](uint16_t id) { first = id; });
    w.Gulches().ReleaseSurface(first);
    EXPECT_FALSE(w.store.Road(0).HasFlags(roadflags::kSurfacesBuilt));
    w.Gulches().BuildTile(again, 0, 0, 0);
    EXPECT_EQ(again.Count(), 4);
}

TEST(AGW_Gulches, HighTerrainBreaksTheGulchWithoutWideningIt)
{
    // The second point stands on terrain of 2000.
    GulchWorld w([](float x, float) { return std::fabs(x - 60.0f) < 1.0f ? 2000.0f : 20.0f; });
    AddTestRoad(w.store, {{10.0f, 10.0f}, {60.0f, 10.0f}, {100.0f, 10.0f}, {150.0f, 10.0f}}, roadtype::kGulch);
    w.Bind();
    TileSurfaceIds ids;
    w.Gulches().BuildTile(ids, 0, 0, 0);
    const std::vector<const cA_GulchSegment*> segments = BuiltSegments(w.Gulches(), ids);
    // Both segments that touch x = 60 are left out. The one from 100 to 150 begins at width 4 and
    // distance 0, so skipped segments add to neither.
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_FLOAT_EQ(segments[0]->startX, 100.0f);
    EXPECT_FLOAT_EQ(segments[0]->halfWidth, 4.0f);
    EXPECT_FLOAT_EQ(segments[0]->alongStart, 0.0f);
}

TEST(AGW_Gulches, TheDepthProfileMixesAVeeAndATrough)
{
    // A = 1, S = 1 (C - B >= 1) and e = 0 (D equals the narrowness 0 of a wide gulch).
    const GulchNoises noises{1.0f, 0.0f, 1.0f, 0.0f};
    float w = 0.0f;
    const float onAxis = GulchDepth(0.0f, 10.0f, noises, w);
    // With these noises w is 0.25 x 0.66 x 10 = 1.65 and the depth on the axis is 0.66 x 1.65 =
    // 1.089. At a distance of w the depth has fallen to zero.
    EXPECT_FLOAT_EQ(w, 0.25f * 0.66f * 10.0f);
    EXPECT_NEAR(onAxis, 0.66f * w, 1e-5f);
    EXPECT_FLOAT_EQ(GulchDepth(w, 10.0f, noises, w), 0.0f);
    EXPECT_GT(GulchDepth(0.5f * w, 10.0f, noises, w), 0.0f);
    EXPECT_FLOAT_EQ(ShapeGulchNoiseD(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(ShapeGulchNoiseD(0.0f), 0.0f);
}

TEST(AGW_Gulches, CarvingLowersTheHeightUnlessTheWaterIsAsked)
{
    GulchWorld w;
    AddTestRoad(w.store, {{0.0f, 100.0f}, {400.0f, 100.0f}}, roadtype::kGulch);
    w.Bind();
    TileSurfaceIds ids;
    w.Gulches().BuildTile(ids, 0, 0, 0);
    // Find a point of the axis the noises leave in the gulch.
    Vec3f inside;
    bool found = false;
    for (float x = 5.0f; x < 395.0f && !found; x += 1.0f) {
        inside = Vec3f(x, 20.0f, 100.0f);
        found = w.Gulches().IsInGulch(inside);
    }
    ASSERT_TRUE(found);
    GroundQuery record;
    Vec3f lowered = inside;
    float depth = 0.0f;
    ASSERT_EQ(w.Gulches().Carve(lowered, record, &depth, nullptr, nullptr), 1);
    EXPECT_GT(depth, 0.0f);
    EXPECT_FLOAT_EQ(lowered.y, inside.y - depth);
    EXPECT_EQ(record.formMarks[1], 0);
    Vec3f kept = inside;
    float water = 0.0f;
    // A fresh record, so that nothing the first call kept can affect the second. Given a water
    // pointer, Carve still returns 1 but leaves y as it was.
    GroundQuery second;
    ASSERT_EQ(w.Gulches().Carve(kept, second, nullptr, &water, nullptr), 1);
    EXPECT_FLOAT_EQ(kept.y, inside.y);
    EXPECT_GE(water, 0.5f);
    FormWater answer;
    EXPECT_FLOAT_EQ(w.Gulches().WaterAt(inside, answer), depth);
    EXPECT_TRUE(answer.running);
    EXPECT_NEAR(answer.along, inside.x, 1e-3f);
    EXPECT_NEAR(answer.across, 0.0f, 1e-3f);
    Vec3f axis;
    EXPECT_TRUE(w.Gulches().NearestAxisPoint(Vec3f(inside.x, 20.0f, 100.5f), axis));
    EXPECT_NEAR(axis.z, 100.0f, 1e-3f);
    // z = 93 is 7 from the axis, beyond the radius of 5, so the gulch's width has to count too.
    EXPECT_TRUE(w.Gulches().IsNear({inside.x, 0.0f, 93.0f}, 5.0f));
    EXPECT_FALSE(w.Gulches().IsNear({inside.x, 0.0f, 400.0f}, 5.0f));
}

TEST(AGW_Gulches, ARadiusOf130ClearsTheQueryRectangle)
{
    GulchWorld w;
    AddTestRoad(w.store, {{0.0f, 100.0f}, {400.0f, 100.0f}}, roadtype::kGulch);
    w.Bind();
    TileSurfaceIds ids;
    w.Gulches().BuildTile(ids, 0, 0, 0);
    EXPECT_GT(w.Gulches().BeginQuery({200.0f, 0.0f, 100.0f}, 120.0f), 0);
    // Zero here does not mean that no gulch is near, as the same centre gave candidates at 120.
    // The radius alone turns the query off.
    EXPECT_EQ(w.Gulches().BeginQuery({200.0f, 0.0f, 100.0f}, 130.0f), 0);
    EXPECT_EQ(w.Gulches().QueryRect().maxX, 0);
}
