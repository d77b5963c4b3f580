#include "tests/worldgen/terrain/TerrainContexts.h"
#include "worldgen/terrain/CellSummary.h"
#include "worldgen/terrain/GenCell.h"

#include <cstring>

TEST(CellSummary, SlotsRepeatEvery160CellsAlongARowAndNeverGoNegative)
{
    EXPECT_EQ(CellSummarySlot(7, 3), CellSummarySlot(7 + 160, 2));
    EXPECT_EQ(CellSummarySlot(-1, 0), 25599);
    EXPECT_EQ(CellSummarySlot(0, -1), 25600 - 160);
    EXPECT_EQ(CellSummarySlot(100000, 100000), static_cast<int32_t>((100000LL + 160LL * 100000) % 25600));
}

TEST(CellSummary, MaterialsThicknessQuantisedBytesAndColoursReadBack)
{
    CellSummary s;
    s.materialIds[0] = 3;
    s.materialIds[1] = 7;
    s.materialIds[2] = 3;
    s.materialWeights[0] = 51;
    s.materialWeights[2] = 255;
    EXPECT_FLOAT_EQ(s.MaterialWeight(9), 0.0f);
    EXPECT_FLOAT_EQ(s.MaterialWeight(3), 0.2f) << "the first of the two";

    s.StoreTopBottom(10.0f, 0.5f, 0.5f);
    EXPECT_EQ(GetThickness(s, 4.0f).thickness, 0.0f);
    EXPECT_EQ(GetThickness(s, 4.0f).depth, 0.0f);
    s.StoreTopBottom(10.0f, 2.0f, 0.5f);
    EXPECT_FLOAT_EQ(GetThickness(s, 4.0f).thickness, 0.5f);
    EXPECT_FLOAT_EQ(GetThickness(s, 4.0f).depth, 8.0f);

    s.SetQuantised(0, 0.999f);
    s.SetQuantised(8, 0.999f);
    EXPECT_FLOAT_EQ(s.Quantised(0), 63.0f / 64.0f) << "rounded down";
    EXPECT_FLOAT_EQ(s.Quantised(8), 1.0f) << "the last rounds to nearest";

    s.SetColour(2, {1.0f, 0.5f, 0.0f, 2.0f});
    EXPECT_EQ(s.colours[2], 0xFFFF8000u);
    EXPECT_FLOAT_EQ(s.Colour(2).y, 128.0f / 255.0f);
}

TEST(CellSummary, ACellIsEvaluatedOnceAndEvictedByTheCellSharingItsSlot)
{
    TerrainWorld world;
    DecorObjectParameters& block = world.context->Parameters();
    block.ResetCaches(*world.context);
    ASSERT_TRUE(block.HasRuleCache());
    CellSummaryRequest request;
    ASSERT_TRUE(LookupCellSummary(4, 5, request, block, nullptr));
    EXPECT_EQ(request.summary.keyX, 4);
    EXPECT_EQ(request.summary.keyZ, 5);
    EXPECT_EQ(request.summary.roadMaterial, GenCell::kNoRoadMaterial);

    // A hit hands back what the slot holds.
    CellSummary held;
    std::memcpy(&held, block.RuleCache() + size_t(CellSummarySlot(4, 5)) * 80, sizeof held);
    EXPECT_EQ(held.keyX, 4);
    held.values[0] = 42.0f;
    std::memcpy(block.RuleCache() + size_t(CellSummarySlot(4, 5)) * 80, &held, sizeof held);
    ASSERT_TRUE(LookupCellSummary(4, 5, request, block, nullptr));
    EXPECT_EQ(request.summary.values[0], 42.0f);

    // The neighbour sharing the slot takes it over.
    ASSERT_TRUE(LookupCellSummary(4 + 160, 4, request, block, nullptr));
    ASSERT_TRUE(LookupCellSummary(4, 5, request, block, nullptr));
    EXPECT_NE(request.summary.values[0], 42.0f);
}
