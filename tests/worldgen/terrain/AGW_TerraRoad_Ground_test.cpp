/*
 * Checks what GroundInfluence writes into a cell near a road: paving, material, junction and
 * surface height, with the influence itself as the return value. Each form test registers straight
 * surfaces by hand, without a road store or tile building, and then asks cells at chosen distances
 * from the line. The outputs are reset on the way, so values left in a cell from before do not
 * survive where the road has no influence.
 */
#include "tests/worldgen/terrain/RoadFormFixture.h"
#include "worldgen/terrain/GenCell.h"

#include <cmath>

namespace {

// A straight surface of road 'road' along x from (x0, 0) to (x0 + length, 0), flat at 10.
void AddGroundSurface(AGW_TerraRoad& form, uint8_t type, int32_t road, float x0 = 0.0f, float length = 100.0f,
                      uint8_t flags = 1)
{
    cA_RoadSegment s;
    s.Set({x0, 0.0f, 0.0f}, {x0 + length, 0.0f, 0.0f}, GetRoadType(type)->halfWidth);
    s.type = type;
    s.roadIndex = road;
    s.flags = flags;
    s.profileBase = 10;
    const int32_t n = static_cast<int32_t>(std::floor(GetRoadType(type)->profileDensity * length));
    // The profile needs floor(density x length) + 2 entries, the size that built surfaces have
    // too. All entries are 0, so the height is profileBase everywhere.
    s.profile = std::make_shared<std::vector<int16_t>>(static_cast<size_t>(n + 2), int16_t{0});
    TileSurfaceIds ids;
    form.RegisterSurface(s, ids);
}

// A cell at (x, z) whose terrain factor is already known.
GenCell CellAt(float x, float z, float factor = 1.0f)
{
    GenCell cell;
    cell.position = Float4{x, 0.0f, z, 1.0f};
    // Storing the factor up front fixes the width of the cross-section, so the distances in the
    // tests do not depend on any terrain.
    cell.query.Store(cell.query.terrainFactor, GroundQuery::kTerrainFactor, factor);
    return cell;
}

} // namespace

TEST(AGW_TerraRoadGround, TheCentreLineOfAPavedRoadIsPavedWithItsMaterial)
{
    RoadFormWorld w;
    AddGroundSurface(w.Form(), roadtype::kRouteSimple, 0);
    GenCell cell = CellAt(50.0f, 0.0f);
    EXPECT_FLOAT_EQ(w.Form().GroundInfluence(cell), 1.0f);
    EXPECT_FLOAT_EQ(cell.tarmac, 1.0f);
    EXPECT_FLOAT_EQ(cell.roadDust, 0.0f);
    // Across the road the coordinate is 0.5 on the centre line, halfway between the two sides.
    EXPECT_FLOAT_EQ(cell.roadCoordinates[0], 0.5f);
    EXPECT_EQ(cell.roadId, 44);
    EXPECT_FLOAT_EQ(cell.roadTextureAlpha, 1.0f);
    EXPECT_FLOAT_EQ(cell.roadJunction, 0.0f);
    // This is the bare profile height; the crown and kerb that CarveHeight adds are not in it.
    EXPECT_FLOAT_EQ(cell.roadSurfaceHeight, 10.0f);
    EXPECT_TRUE(cell.memo & GenCell::kRoadNoise);
    EXPECT_FLOAT_EQ(cell.roadNoise, 1.0f);
}

TEST(AGW_TerraRoadGround, ADoubleTrackClearsItsWheelTracksAndLetsTheMiddleGrow)
{
    RoadFormWorld w;
    AddGroundSurface(w.Form(), roadtype::kCheminDouble, 0);
    // With a terrain factor of 0.5 the track's cross-section is neither stretched nor narrowed.
    const float track = 3.14159265f / 2.5f;
    // The wheel tracks lie where 2.5 x |z| reaches pi, about 1.257 units to each side. Between
    // them the influence falls to 0.25.
    for (float z : {track, -track}) {
        GenCell cell = CellAt(50.0f, z, 0.5f);
        EXPECT_NEAR(w.Form().GroundInfluence(cell), 1.0f, 1e-4f) << z;
    }
    GenCell middle = CellAt(50.0f, 0.0f, 0.5f);
    EXPECT_NEAR(w.Form().GroundInfluence(middle), 0.25f, 1e-4f);
}

TEST(AGW_TerraRoadGround, BeyondTheEndOfTheOnlyMaterialSurfaceTheMaterialHasNoWeight)
{
    RoadFormWorld w;
    AddGroundSurface(w.Form(), roadtype::kRouteSimple, 0);
    // The surface ends at x = 100. Two units past it the point is still near enough to the end for
    // some influence, but no surface gives it a material.
    GenCell cell = CellAt(102.0f, 0.0f);
    EXPECT_GT(w.Form().GroundInfluence(cell), 0.0f);
    EXPECT_FLOAT_EQ(cell.roadTextureAlpha, 0.0f);
    EXPECT_EQ(cell.roadId, GenCell::kNoRoadId);
}

TEST(AGW_TerraRoadGround, SurfacesOfTwoRoadsMakeAJunction)
{
    RoadFormWorld w;
    AddGroundSurface(w.Form(), roadtype::kRouteSimple, 0, 0.0f, 100.0f);
    AddGroundSurface(w.Form(), roadtype::kRouteSimple, 1, 100.0f, 100.0f);
    // Both roads end or begin at x = 100, so the cell sees two different road indices. At x = 50
    // the second road is 50 units away and the junction value stays 0.
    GenCell cell = CellAt(100.0f, 1.0f);
    w.Form().GroundInfluence(cell);
    EXPECT_FLOAT_EQ(cell.roadJunction, 1.0f);
    GenCell alone = CellAt(50.0f, 1.0f);
    w.Form().GroundInfluence(alone);
    EXPECT_FLOAT_EQ(alone.roadJunction, 0.0f);
}

TEST(AGW_TerraRoadGround, BetweenTheShoulderMiddleAndTheHalfWidthOnlyTheResetOutputsRemain)
{
    RoadFormWorld w;
    AddGroundSurface(w.Form(), roadtype::kRouteSimple, 0);
    const RoadTypeParams& type = *GetRoadType(roadtype::kRouteSimple);
    GenCell cell = CellAt(50.0f, (type.shoulderMiddle + type.halfWidth) * 0.5f);
    // Leftovers that must be gone afterwards, although the point still lies within the half-width
    // of the surface.
    cell.tarmac = 0.7f;
    cell.roadId = 3;
    EXPECT_FLOAT_EQ(w.Form().GroundInfluence(cell), 0.0f);
    GenCell reset;
    reset.ResetRoadOutputs();
    EXPECT_EQ(cell.roadColour, reset.roadColour);
    EXPECT_EQ(cell.roadId, reset.roadId);
    EXPECT_FLOAT_EQ(cell.tarmac, 0.0f);
    EXPECT_FLOAT_EQ(cell.roadSurfaceHeight, 1000000.0f);
    EXPECT_FLOAT_EQ(cell.roadDepthInside, 0.0f);
}

TEST(AGW_TerraRoadGround, ResettingTheRoadOutputsPutsTheRoadDistanceBack)
{
    GenCell cell;
    cell.roadClearance = 3.0f;
    cell.roadId = 44;
    cell.ResetRoadOutputs();
    EXPECT_FLOAT_EQ(cell.roadClearance, 1000.0f);
    EXPECT_EQ(cell.roadId, GenCell::kNoRoadId);
}
