/*
 * Pins the road type table against a hand-written list of expected rows, then checks the lookups
 * that depend on it. The fixture fills the table from three base colours before each of its tests;
 * GetRoadType then hands out a record by type number. The file codes are a separate mapping,
 * tested without the fixture. The last two tests lay one road of type 11 and show how its widths
 * decide what a query at a point answers.
 */
#include "worldgen/roads/RoadTypes.h"

#include "tests/worldgen/roads/RoadFixtures.h"
#include "worldgen/roads/StockRoads.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Each base colour has four components, and the fourth is scaled with the others: the paved second
// ground colour ends at 0.25 and an edge colour at 1.2.
const float kTrail[4] = {0.3794f, 0.3294f, 0.2471f, 1.0f};
const float kPaved[4] = {0.0784f, 0.0784f, 0.0784f, 1.0f};
const float kPark[4] = {0.2813f, 0.15f, 0.075f, 1.0f};

// The derived widths and the rules' columns of every road type.
struct RoadTypeCase {
    int32_t type;
    // The widths hang together, measured from the road's middle: halfWidth is coreHalfWidth +
    // zoneSum, fadeInnerEdge lies 4 inside it, and shoulderMiddle is halfway between fadeInnerEdge
    // and shoulderInnerEdge. For type 11: 7.5 + 27 = 34.5, then 30.5, then (30.5 + 14.5) / 2 =
    // 22.5. A changed input therefore moves several columns of its row.
    float zoneSum, halfWidth, fadeInnerEdge, shoulderInnerEdge, ditchInnerEdge, coreHalfWidth, shoulderMiddle;
    // totalWidth is twice halfWidth. In these rows junctionPriority is the full core width, with
    // 100 more for the carved paved types: type 10 gives 10 + 100 = 110 where type 6 gives 10. The
    // two types that are not carved have 0. A stretchStart that is not 0 lies 2.75 outside the
    // core.
    float stretchStart, totalWidth, junctionPriority, junctionRadius;
    bool carved, realSurface;
    const float* colour;
    // Factor from the base colour to the second ground colour; the paved rows darken it to a
    // quarter.
    float secondScale;
};

const RoadTypeCase kRoadTypeCases[] = {
    {0, 21, 29, 25, 13, 8, 8, 19, 0, 58, 16, 8, true, false, kTrail, 1},
    {1, 21, 29, 25, 13, 8, 8, 19, 0, 58, 16, 8, true, false, kTrail, 1},
    {2, 21, 29, 25, 13, 8, 8, 19, 0, 58, 16, 8, true, false, kTrail, 1},
    {3, 21, 29, 25, 13, 8, 8, 19, 0, 58, 16, 8, true, false, kTrail, 1},
    {4, 14, 16, 12, 2, 2, 2, 7, 0, 32, 4, 0, true, true, kTrail, 1},
    {5, 14, 17, 13, 3, 3, 3, 8, 0, 34, 6, 0, true, true, kTrail, 1},
    {6, 19, 24, 20, 10, 5, 5, 15, 0, 48, 10, 5, true, true, kTrail, 1},
    {7, 21, 27, 23, 11, 6, 6, 17, 0, 54, 12, 6, true, true, kTrail, 1},
    {8, 21, 29, 25, 13, 8, 8, 19, 0, 58, 16, 8, true, true, kTrail, 1},
    {9, 23, 33, 29, 15, 10, 10, 22, 0, 66, 20, 10, true, true, kTrail, 1},
    {10, 27, 32, 28, 12, 7, 5, 20, 7.75f, 64, 110, 5, true, true, kPaved, 0.25f},
    {11, 27, 34.5f, 30.5f, 14.5f, 9.5f, 7.5f, 22.5f, 10.25f, 69, 115, 7.5f, true, true, kPaved, 0.25f},
    {12, 29, 39, 35, 17, 12, 10, 26, 12.75f, 78, 120, 10, true, true, kPaved, 0.25f},
    {13, 16, 26, 22, 10, 10, 10, 16, 0, 52, 20, 10, true, true, kPark, 1},
    {14, 29, 40, 36, 18, 13, 11, 27, 13.75f, 80, 0, 11, false, true, kPaved, 0.25f},
    {15, 18, 28, 24, 12, 12, 10, 18, 12.75f, 56, 120, 10, true, true, kPaved, 0.25f},
    {16, 16, 26, 22, 10, 10, 10, 16, 0, 52, 20, 10, true, true, kPark, 1},
    {17, 29, 40, 36, 18, 13, 11, 27, 13.75f, 80, 0, 11, false, false, kPaved, 0.25f},
    {18, 29, 54, 50, 32, 27, 25, 41, 27.75f, 108, 150, 25, true, true, kPaved, 0.25f},
    {19, 29, 54, 50, 32, 27, 25, 41, 27.75f, 108, 150, 25, true, true, kPaved, 0.25f},
    {20, 16, 26, 22, 10, 10, 10, 16, 12.75f, 52, 20, 10, true, true, kPark, 1},
};

class RoadTypesTest : public ::testing::Test {
protected:
    void SetUp() override { SetUpRoadTypes(kTrail, kPaved, kPark); }
};

} // namespace

TEST_F(RoadTypesTest, EveryRowDerivesItsWidthsFlagsAndColoursFromItsInputs)
{
    for (const RoadTypeCase& c : kRoadTypeCases) {
        SCOPED_TRACE(c.type);
        const RoadTypeParams* t = GetRoadType(c.type);
        ASSERT_NE(t, nullptr);
        EXPECT_FLOAT_EQ(t->zoneSum, c.zoneSum);
        EXPECT_FLOAT_EQ(t->halfWidth, c.halfWidth);
        EXPECT_FLOAT_EQ(t->fadeInnerEdge, c.fadeInnerEdge);
        EXPECT_FLOAT_EQ(t->shoulderInnerEdge, c.shoulderInnerEdge);
        EXPECT_FLOAT_EQ(t->ditchInnerEdge, c.ditchInnerEdge);
        EXPECT_FLOAT_EQ(t->coreHalfWidth, c.coreHalfWidth);
        // Compares two fields of the same record, so the stored half cannot drift from the full
        // width even if the expected rows are edited.
        EXPECT_FLOAT_EQ(t->coreHalfWidth, t->coreWidth * 0.5f);
        EXPECT_FLOAT_EQ(t->shoulderMiddle, c.shoulderMiddle);
        EXPECT_FLOAT_EQ(t->stretchStart, c.stretchStart);
        EXPECT_FLOAT_EQ(t->totalWidth, c.totalWidth);
        EXPECT_FLOAT_EQ(t->junctionPriority, c.junctionPriority);
        EXPECT_FLOAT_EQ(t->junctionRadius, c.junctionRadius);
        // The inverses are stored beside the widths, so a change to either width must renew them
        // too.
        EXPECT_FLOAT_EQ(t->fadeInverse, 1.0f / c.fadeInnerEdge);
        EXPECT_FLOAT_EQ(t->halfWidthInverse, 1.0f / c.halfWidth);
        EXPECT_EQ(t->carved != 0, c.carved);
        EXPECT_EQ(t->realSurface != 0, c.realSurface);
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(t->groundColor0[i], c.colour[i]);
            EXPECT_FLOAT_EQ(t->groundColor1[i], c.colour[i] * c.secondScale);
            EXPECT_FLOAT_EQ(t->edgeColor[i], c.colour[i] * 1.2f);
        }
        // These three are the same for each type, so they have no column in the expected rows.
        EXPECT_FLOAT_EQ(t->fadeWidth, 4.0f);
        EXPECT_FLOAT_EQ(t->stretchHigh, 1.25f);
        EXPECT_FLOAT_EQ(t->stretchLow, 0.75f);
    }
}

TEST_F(RoadTypesTest, NamesAndMapTypesFollowTheTypesWithRouteSimpleDrawnAlikeWithoutLines)
{
    EXPECT_STREQ(GetRoadType(0)->name, "SENTIER_INVISIBLE");
    EXPECT_STREQ(GetRoadType(11)->name, "ROUTE_SIMPLE");
    EXPECT_STREQ(GetRoadType(20)->name, "ATV_BUMP");
    EXPECT_EQ(GetRoadType(10)->mapType, GetRoadType(11)->mapType);
    // The two types share a map type but not a record: the core of type 10 is 10 wide, that of
    // type 11 is 15.
    EXPECT_LT(GetRoadType(10)->coreWidth, GetRoadType(11)->coreWidth);
    EXPECT_EQ(GetRoadType(14)->inDebugImage, 0);
    EXPECT_EQ(GetRoadType(7)->groundMaterial, 52u);
    EXPECT_EQ(GetRoadType(17)->groundMaterial, kNoRoadMaterial);
}

TEST_F(RoadTypesTest, ASecondSetUpWritesTheSameTableAndTypesOutsideTheTableHaveNoRecord)
{
    RoadTypeParams first[kRoadTypeCount];
    // Whole records are copied, because pointers kept from GetRoadType could show the values of
    // the second set-up and compare them with themselves.
    for (int32_t type = 0; type < kRoadTypeCount; ++type)
        first[type] = *GetRoadType(type);
    SetUpRoadTypes(kTrail, kPaved, kPark);
    for (int32_t type = 0; type < kRoadTypeCount; ++type)
    {
        const RoadTypeParams& again = *GetRoadType(type);
        EXPECT_STREQ(again.name, first[type].name);
        EXPECT_EQ(again.halfWidth, first[type].halfWidth);
        EXPECT_EQ(again.junctionRadius, first[type].junctionRadius);
        EXPECT_EQ(again.stretchStart, first[type].stretchStart);
        // Compared as bytes, so a colour that was scaled a second time, or differs in its last
        // bit, fails.
        EXPECT_EQ(std::memcmp(again.groundColor1, first[type].groundColor1, sizeof again.groundColor1), 0);
    }
    EXPECT_EQ(GetRoadType(-1), nullptr);
    // Type 20 is the last with a record, so 21 is the first number past the table.
    EXPECT_EQ(GetRoadType(21), nullptr);
}

TEST(RoadTypeCodes, FileCodesFollowTheFileTableAndTypesWithoutOneGetZero)
{
    // A code is the type's place in this list, counted from 1: type 4 gives 1 and type 21 gives
    // 14. Type 21 has a code although it has no record in the table.
    const int32_t types[] = {4, 5, 6, 8, 9, 11, 12, 13, 14, 15, 17, 18, 20, 21};
    for (uint8_t i = 0; i < 14; ++i)
        EXPECT_EQ(RoadTypeToFileCode(types[i]), i + 1) << types[i];
    // 0 stands for no code, both for types that have a record, such as 7 or 10, and for numbers
    // outside the table.
    for (int32_t type : {0, 1, 2, 3, 7, 10, 16, 19, 22, -1})
        EXPECT_EQ(RoadTypeToFileCode(type), 0) << type;
}

TEST_F(RoadTypesTest, ThePointOnARoadIsWithinItsTypesCoreHalfWidth)
{
    StockRoads store;
    const int32_t road = AddTestRoad(store, {{0, 0}, {100, 0}}, 11);
    FinishTestStore(store);
    // The core half width of type 11 is 7.5, so 7 units to either side is still on the road and 8
    // is not.
    EXPECT_EQ(store.GetNearestRoadIndex({50, 7}), road);
    EXPECT_EQ(store.GetNearestRoadIndex({50, -7}), road);
    EXPECT_EQ(store.GetNearestRoadIndex({50, 8}), -1);
    EXPECT_EQ(store.GetNearestRoadIndex({50, 40}), -1);
}

TEST_F(RoadTypesTest, TypeParamsAtAPointReadTheSelectedDistanceWithinTwoUnits)
{
    StockRoads store;
    AddTestRoad(store, {{0, 0}, {100, 0}}, 11);
    FinishTestStore(store);
    const struct {
        // Selectors 0 to 4 step inwards from the half width to the core half width and 5 is the
        // zone sum. 6 gives the width between the fade and shoulder inner edges, 30.5 - 14.5 = 16.
        // 9 gives the same 7.5 as selector 4.
        int32_t selector;
        float value;
    } cases[] = {{0, 34.5f}, {1, 30.5f}, {2, 14.5f}, {3, 9.5f}, {4, 7.5f}, {5, 27.0f}, {6, 16.0f}, {9, 7.5f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(store.GetRoadTypeParamAtPoint({50, 2}, c.selector), c.value) << c.selector;
    // A point 2.1 units out is still well within the core, so the limit here is the fixed 2 units
    // and not the road's width. A miss gives 0.
    EXPECT_EQ(store.GetRoadTypeParamAtPoint({50, 2.1f}, 0), 0.0f);
    EXPECT_EQ(store.GetRoadTypeParamAtPoint({50, 30}, 0), 0.0f);
}
