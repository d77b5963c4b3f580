/*
 * Checks how an evaluated terrain query is packed into a compact cell record, cached and unpacked
 * again. Records sit in a table of 25600 slots chosen from column and row, and the stored keys
 * tell which cell a slot holds. Packing turns colours, weights and shares into bytes, and filling
 * a query reverses that. The cache tests reset the parameter block's caches first, then read or
 * plant records directly in its bytes.
 */
#include "tests/worldgen/terrain/TerrainContexts.h"
#include "worldgen/terrain/CellSummary.h"
#include "worldgen/terrain/GenCell.h"

#include "engine/maths/ColorPack.h"

#include <cstring>

TEST(CellSummary, SlotsRepeatEvery160CellsAlongARowAndNeverGoNegative)
{
    // The slot is column + 160 * row, wrapped to 25600: 7 + 480 and 167 + 320 both give 487.
    EXPECT_EQ(CellSummarySlot(7, 3), CellSummarySlot(7 + 160, 2));
    EXPECT_EQ(CellSummarySlot(-1, 0), 25599);
    EXPECT_EQ(CellSummarySlot(0, -1), 25600 - 160);
    // 100000 + 16000000 is 16100000, which leaves 23200.
    EXPECT_EQ(CellSummarySlot(100000, 100000), static_cast<int32_t>((100000LL + 160LL * 100000) % 25600));
}

TEST(CellSummary, AnEvaluatedQueryPacksInTheCellSampleOrder)
{
    GenCell q;
    q.position = {0.0f, 10.0f, 0.0f, 1.0f};
    // The position in this table is the expected index in the packed colours. Each colour gets a
    // different first component, so two swapped entries would show up.
    Float4 GenCell::* const colours[6] = {&GenCell::groundColour, &GenCell::groundGrassColour,
                                          &GenCell::forestFloorColour, &GenCell::waterColour,
                                          &GenCell::grassColour,  &GenCell::roadColour};
    for (int k = 0; k < 6; ++k)
        q.*colours[k] = {float(k) / 10.0f, 1.0f, 0.0f, 0.2f};
    q.riverCoordinates[0] = 1.5f;
    q.riverCoordinates[1] = -2.5f;
    q.roadCoordinates[0] = 0.25f;
    q.roadCoordinates[1] = 40.0f;
    q.waterLevel = 13.0f;
    q.waterBed = 11.0f;
    q.roadId = 17;
    const uint8_t ids[4] = {30, 2, 255, 6};
    const float weights[4] = {0.6f, 0.3f, 0.0f, 0.1f};
    for (int i = 0; i < 4; ++i) {
        q.materialIds[i] = ids[i];
        q.materialWeights[i] = weights[i];
    }
    q.riverValue = 0.5f;
    q.roadTextureAlpha = 0.999f;
    q.puddle = 0.25f;
    q.road = 1.0f;
    q.surfaceHumidity = 0.75f;
    q.fieldKind = GenCell::kCropField;
    q.tallGrass = 0.125f;
    q.grassShade = 0.5f;
    q.roughGround = 0.0f;
    q.waterSourceShare = 0.999f;

    CellSummary s;
    s.keyColumn = 4;
    PackCellSummary(q, s);
    // Packing leaves the keys alone, so whoever stores the record has to set them.
    EXPECT_EQ(s.keyColumn, 4) << "the keys are the caller's";
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(s.colours[k], PackColorARGB(float(k) / 10.0f, 1.0f, 0.0f, 0.2f)) << k;
    EXPECT_FLOAT_EQ(SummaryColour(s, 1).y, 1.0f);
    EXPECT_EQ(s.riverCoordinates[1], -2.5f);
    EXPECT_EQ(s.roadCoordinates[1], 40.0f);
    // The level counts from the point's height: 13 + 10 = 23. The bed is already absolute, so B is
    // 23 - 11 = 12.
    EXPECT_FLOAT_EQ(s.waterA, 23.0f) << "level plus the point's height";
    EXPECT_FLOAT_EQ(s.waterB, 12.0f) << "A less the bed";
    EXPECT_EQ(s.roadId, 17);
    // Weights are scaled by 255 and rounded to nearest: 0.3 gives 76.5 and becomes 77, 0.1 gives
    // 25.5 and becomes 26.
    const uint8_t weightBytes[4] = {153, 77, 0, 26};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s.materialIds[i], ids[i]);
        EXPECT_EQ(s.materialWeights[i], weightBytes[i]);
    }
    // The two inputs of 0.999 show the difference in rounding: 63.9 becomes 63 for the road
    // texture but 64 for the water source share. The field kind is stored as it is, without
    // scaling.
    const uint8_t bytes[10] = {32, 63, 16, 64, 48, 2, 8, 32, 0, 64};
    const uint8_t got[10] = {s.river,     s.roadTextureAlpha, s.puddle,     s.road,        s.surfaceHumidity,
                             s.fieldKind, s.tallGrass,        s.grassShade, s.roughGround, s.waterSourceShare};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(got[i], bytes[i]) << i << ": 1/64 units rounded down, the water source share to nearest";
    EXPECT_EQ(s.waterFlag, 1);
    EXPECT_FLOAT_EQ(GetThickness(s, 20.0f).thickness, 12.0f);
    // Depth is the water surface less the height asked for, 23 - 20, while the thickness is B
    // itself.
    EXPECT_FLOAT_EQ(GetThickness(s, 20.0f).depth, 3.0f);

    // The level is only 0.0005 above the bed, so the flag is cleared and the thickness is reported
    // as zero.
    q.waterLevel = 11.0005f;
    PackCellSummary(q, s);
    EXPECT_EQ(s.waterFlag, 0) << "water no deeper than 0.001 does not count";
    EXPECT_EQ(GetThickness(s, 4.0f).thickness, 0.0f);
}

TEST(CellSummary, ACellIsEvaluatedOnceAndEvictedByTheCellSharingItsSlot)
{
    TerrainWorld world;
    DecorObjectParameters& block = world.context->Parameters();
    // The rule cache has to be set up before the lookups and before the test reads its bytes.
    block.ResetCaches(*world.context);
    ASSERT_TRUE(block.HasRuleCache());
    CellSummaryRequest request;
    ASSERT_TRUE(LookupCellSummary(4, 5, request, block, nullptr));
    EXPECT_EQ(request.summary.keyColumn, 4);
    EXPECT_EQ(request.summary.keyRow, 5);
    EXPECT_EQ(request.summary.roadId, GenCell::kNoRoadId);

    // A hit hands back what the slot holds.
    CellSummary held;
    // The cache is a plain byte array with 80 bytes per slot, so records are copied in and out
    // with memcpy.
    std::memcpy(&held, block.RuleCache() + size_t(CellSummarySlot(4, 5)) * 80, sizeof held);
    EXPECT_EQ(held.keyColumn, 4);
    // A planted value marks the slot's content: getting 42 back means the lookup read the slot and
    // did not evaluate the cell again.
    held.riverCoordinates[0] = 42.0f;
    std::memcpy(block.RuleCache() + size_t(CellSummarySlot(4, 5)) * 80, &held, sizeof held);
    ASSERT_TRUE(LookupCellSummary(4, 5, request, block, nullptr));
    EXPECT_EQ(request.summary.riverCoordinates[0], 42.0f);

    // The neighbour sharing the slot takes it over.
    ASSERT_TRUE(LookupCellSummary(4 + 160, 4, request, block, nullptr));
    // 164 + 160 * 4 and 4 + 160 * 5 are both 804. The other cell's keys now stand in the slot, so
    // this lookup evaluates anew and the planted 42 is gone.
    ASSERT_TRUE(LookupCellSummary(4, 5, request, block, nullptr));
    EXPECT_NE(request.summary.riverCoordinates[0], 42.0f);
}

TEST(CellSummary, AQueryFilledFromADryCellHasNoWaterAndKeepsEachMaterialWithItsId)
{
    TerrainWorld world;
    DecorObjectParameters& block = world.context->Parameters();
    block.ResetCaches(*world.context);
    CellSummary planted;
    // The keys must match the cell asked for below, or the lookup would replace the planted record
    // with an evaluated one.
    planted.keyColumn = 7;
    planted.keyRow = -3;
    planted.waterA = 50.0f;
    planted.waterB = 5.0f;
    planted.waterFlag = 0;
    const uint8_t ids[4] = {22, 5, 36, 0};
    const uint8_t weights[4] = {128, 64, 51, 12};
    for (int i = 0; i < 4; ++i) {
        planted.materialIds[i] = ids[i];
        planted.materialWeights[i] = weights[i];
    }
    planted.road = 32;
    planted.fieldKind = 1;
    std::memcpy(block.RuleCache() + size_t(CellSummarySlot(7, -3)) * 80, &planted, sizeof planted);

    GenCell q;
    q.position = {0.0f, 30.0f, 0.0f, 1.0f};
    q.memo = GenCell::kHeight;
    // Leftover water values show that a dry cell clears them and does not merely leave them
    // untouched.
    q.waterLevel = 9.0f;
    q.waterBed = 8.0f;
    ASSERT_TRUE(FillQueryFromCellCache(q, block, 7, -3, nullptr));
    EXPECT_EQ(q.waterLevel, 0.0f);
    EXPECT_EQ(q.waterBed, 0.0f);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(q.materialIds[i], ids[i]);
        EXPECT_FLOAT_EQ(q.materialWeights[i], float(weights[i]) / 255.0f);
    }
    // Shares are stored in 64ths, so 32 comes back as 0.5, while weights are divided by 255.
    EXPECT_FLOAT_EQ(q.road, 0.5f);
    EXPECT_EQ(q.fieldKind, 1u);
    EXPECT_EQ(q.memo, GenCell::kHeight) << "the memo is the caller's";

    // With the water flag the level is taken from the query's height.
    planted.waterFlag = 1;
    std::memcpy(block.RuleCache() + size_t(CellSummarySlot(7, -3)) * 80, &planted, sizeof planted);
    ASSERT_TRUE(FillQueryFromCellCache(q, block, 7, -3, nullptr));
    // The bed is A - B = 50 - 5, and the level is A less the query's height, 50 - 30, which
    // reverses the packing.
    EXPECT_FLOAT_EQ(q.waterBed, 45.0f);
    EXPECT_FLOAT_EQ(q.waterLevel, 20.0f);
}
