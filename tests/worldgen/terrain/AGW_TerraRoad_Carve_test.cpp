#include "tests/worldgen/terrain/RoadFormFixture.h"
#include "worldgen/terrain/GroundQuery.h"

#include <cmath>

namespace {

constexpr float kFlatHeight = 30.0f;

// A straight surface of the given type along x from (0, 0) to (length, 0) with a flat profile at
// kFlatHeight, registered in the form.
const cA_RoadSegment& AddFlatSurface(AGW_TerraRoad& form, uint8_t type, float length = 100.0f, int8_t bow = 0)
{
    cA_RoadSegment s;
    s.Set({0.0f, 0.0f, 0.0f}, {length, 0.0f, 0.0f}, GetRoadType(type)->halfWidth);
    s.type = type;
    s.roadIndex = 0;
    s.bow0 = bow;
    s.bow1 = static_cast<int8_t>(-bow);
    s.profileBase = static_cast<int32_t>(kFlatHeight);
    const int32_t n = static_cast<int32_t>(std::floor(GetRoadType(type)->profileDensity * length));
    s.profile = std::make_shared<std::vector<int16_t>>(static_cast<size_t>(n + 2), int16_t{0});
    TileSurfaceIds ids;
    const uint16_t id = form.RegisterSurface(s, ids);
    return *static_cast<const cA_RoadSegment*>(form.GetSurface(id));
}

struct Carved {
    float cover;
    float roadHeight;
    float y;
};

Carved CarveAt(AGW_TerraRoad& form, float x, float z, float y, float factor = 0.5f, float ditchScale = 1.0f,
               float lowering = 0.0f)
{
    GroundQuery record;
    record.Store(record.terrainFactor, GroundQuery::kTerrainFactor, factor);
    Vec3f p(x, y, z);
    float roadHeight = -1.0f;
    const float cover = form.CarveHeight(p, roadHeight, ditchScale, lowering, record);
    return {cover, roadHeight, p.y};
}

} // namespace

TEST(AGW_TerraRoadCarve, TheCentreLineOfARouteSimpleTakesTheCrownAndKerb)
{
    RoadFormWorld w;
    AddFlatSurface(w.Form(), roadtype::kRouteSimple);
    const Carved c = CarveAt(w.Form(), 50.0f, 0.0f, 10.0f);
    const float expected = kFlatHeight + (2.0f - 7.0f / 7.5f) * (7.0f / 7.5f) * 7.5f * 0.04f + 0.2f;
    EXPECT_FLOAT_EQ(c.cover, 1.0f);
    EXPECT_NEAR(c.roadHeight, expected, 1e-4f);
    EXPECT_NEAR(c.y, expected, 1e-4f);
    // Where the terrain mask is 0 the road sinks by 1.5.
    EXPECT_NEAR(CarveAt(w.Form(), 50.0f, 0.0f, 10.0f, 0.5f, 1.0f, 1.0f).roadHeight, expected - 1.5f, 1e-4f);
}

TEST(AGW_TerraRoadCarve, PointsBeyondTheFadeInnerEdgeKeepTheirHeight)
{
    RoadFormWorld w;
    AddFlatSurface(w.Form(), roadtype::kRouteSimple);
    const RoadTypeParams& type = *GetRoadType(roadtype::kRouteSimple);
    for (float z : {type.halfWidth + 1.0f, type.fadeInnerEdge + 0.5f, -(type.fadeInnerEdge + 0.5f)}) {
        const Carved c = CarveAt(w.Form(), 50.0f, z, 12.0f);
        EXPECT_EQ(c.cover, 0.0f) << z;
        EXPECT_EQ(c.y, 12.0f) << z;
        EXPECT_EQ(c.roadHeight, -1.0f) << z;
    }
    // Away from every surface: nothing at all.
    EXPECT_EQ(CarveAt(w.Form(), 3000.0f, 0.0f, 12.0f).y, 12.0f);
}

TEST(AGW_TerraRoadCarve, PastTheEndTheDistanceIsMeasuredToTheEndPoint)
{
    RoadFormWorld w;
    AddFlatSurface(w.Form(), roadtype::kRouteSimple);
    // 6 units beyond the end on the line and 6 units beside the line carve alike.
    const Carved beyond = CarveAt(w.Form(), 106.0f, 0.0f, 10.0f);
    const Carved beside = CarveAt(w.Form(), 50.0f, 6.0f, 10.0f);
    EXPECT_NEAR(beyond.y, beside.y, 1e-3f);
    // Diagonally past the end the distance is the round one.
    const Carved corner = CarveAt(w.Form(), 100.0f + 6.0f * std::sqrt(0.5f), 6.0f * std::sqrt(0.5f), 10.0f);
    EXPECT_NEAR(corner.y, beside.y, 1e-3f);
}

TEST(AGW_TerraRoadCarve, TheBowMovesTheCentreLineAtMostFourUnits)
{
    RoadFormWorld w;
    // Full bow bytes over a long surface would move the middle by about 125 units.
    AddFlatSurface(w.Form(), roadtype::kRouteSimple, 1000.0f, 120);
    const Carved onChord = CarveAt(w.Form(), 500.0f, 0.0f, 10.0f);
    const Carved shifted = CarveAt(w.Form(), 500.0f, 4.0f, 10.0f);
    const Carved shiftedOther = CarveAt(w.Form(), 500.0f, -4.0f, 10.0f);
    const float centre = CarveAt(w.Form(), 50.0f, 0.0f, 10.0f).roadHeight;
    EXPECT_GT(onChord.roadHeight, 0.0f);
    EXPECT_TRUE(std::fabs(shifted.roadHeight - centre) < 1e-3f || std::fabs(shiftedOther.roadHeight - centre) < 1e-3f)
        << "the centre line sits 4 units off the chord";
}

TEST(AGW_TerraRoadCarve, TheTerrainFactorStretchesTheCrossSectionBeyondStretchStart)
{
    RoadFormWorld w;
    AddFlatSurface(w.Form(), roadtype::kRouteSimple);
    const RoadTypeParams& type = *GetRoadType(roadtype::kRouteSimple);
    // A normalised distance of 13.75 gives a cover of 0.5; the factor moves where it lies.
    const float beyond = 13.75f - type.stretchStart;
    struct Case {
        float factor;
        float scale;
    };
    for (const Case& c : {Case{0.5f, 1.0f}, Case{1.0f, 1.25f}, Case{0.0f, 0.75f}}) {
        const float z = type.stretchStart + beyond * c.scale;
        EXPECT_NEAR(CarveAt(w.Form(), 50.0f, z, 10.0f, c.factor).cover, 0.5f, 1e-4f) << "factor " << c.factor;
    }
}

TEST(AGW_TerraRoadCarve, TheDitchOnlyLowers)
{
    RoadFormWorld w;
    AddFlatSurface(w.Form(), roadtype::kRouteSimple);
    const RoadTypeParams& type = *GetRoadType(roadtype::kRouteSimple);
    const float middle = type.ditchInnerEdge + type.ditchWidth * 0.5f;
    // Ground above the road: the ditch digs in by its depth at its middle.
    const Carved dug = CarveAt(w.Form(), 50.0f, middle, 40.0f);
    const Carved flat = CarveAt(w.Form(), 50.0f, middle, 40.0f, 0.5f, 0.0f);
    EXPECT_NEAR(flat.roadHeight - dug.roadHeight, type.ditchDepth, 1e-4f);
    // Ground well below the road: no ditch lowers the road there.
    EXPECT_FLOAT_EQ(CarveAt(w.Form(), 50.0f, middle, 10.0f).roadHeight,
                    CarveAt(w.Form(), 50.0f, middle, 10.0f, 0.5f, 0.0f).roadHeight);
}

TEST(AGW_TerraRoadCarve, TheContextsRoadHookCarves)
{
    RoadFormWorld w;
    AddFlatSurface(w.Form(), roadtype::kRouteSimple);
    GroundQuery record;
    Vec3f p(50.0f, 10.0f, 0.0f);
    float roadHeight = 0.0f;
    EXPECT_FLOAT_EQ(w.world.context->Forms().RoadTerm(p, 1.0f, 0.0f, roadHeight, record), 1.0f);
    EXPECT_GT(p.y, kFlatHeight);
    EXPECT_EQ(record.formMarks[4], 0);
    Vec3f away(5000.0f, 10.0f, 0.0f);
    EXPECT_FLOAT_EQ(w.world.context->Forms().RoadTerm(away, 1.0f, 0.0f, roadHeight, record), 0.0f);
    EXPECT_FLOAT_EQ(roadHeight, 10.0f);
}
