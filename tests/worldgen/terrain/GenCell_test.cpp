/*
 * Evaluates ground queries and terrain cells against a context that was seeded with 7 and started,
 * with no decor maker installed. A query or cell carries a memo word beside its fields; a set bit
 * means the field is already worked out, so the tests plant values under a bit, or overwrite them,
 * to see which one a later call returns. The remaining tests follow what a cell evaluation keeps,
 * rounds, resets or leaves out of the shared cell cache.
 */
#include "worldgen/terrain/GenCell.h"

#include "tests/worldgen/terrain/NoiseImages.h"
#include "worldgen/terrain/AGW_Altitude.h"
#include "worldgen/terrain/DecorMaker.h"
#include "worldgen/terrain/GenWorldContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>

namespace {

// Members initialise before the constructor body, so DecorMaker::current is already null when
// Start runs. The destructor puts the old pointer back; without that, later tests in the same
// process would find it null.
struct GenCellTest : public ::testing::Test {
    std::unique_ptr<GenWorldContext> context = std::make_unique<GenWorldContext>();
    // The terrain on its own: no decor library evaluates the query's groups.
    DecorMaker* const installed = std::exchange(DecorMaker::current, nullptr);
    ~GenCellTest() override { DecorMaker::current = installed; }
    GenCellTest()
    {
        context->SetSeed(7);
        context->Start();
    }
    DecorObjectParameters& Block() { return context->Parameters(); }
};

} // namespace

TEST_F(GenCellTest, CellNoiseFieldIsZeroUntilItsMachineIsBoundAndThenCachedInTheRecord)
{
    GroundQuery unbound;
    // Even the zero of an unbound machine is recorded: the memo bit is set, so binding an image
    // later would not change this query. A new one is therefore used below.
    EXPECT_EQ(GenCell::EvalNoiseField(unbound, 3.0f, 4.0f, Block()), 0.0f);
    EXPECT_TRUE(unbound.TestMemo(GroundQuery::kCellNoiseField));

    const TestImage image = MakeImage(32, 32, 6, [](int32_t x, int32_t z) { return static_cast<float>(x + z); });
    ASSERT_TRUE(image.Bind(Block().MachineAt(2)));
    GroundQuery record;
    const float value = GenCell::EvalNoiseField(record, 3.0f, 4.0f, Block());
    EXPECT_EQ(value, Block().MachineAt(2).Evaluate(3.0f, 4.0f));
    EXPECT_NE(value, 0.0f);
    // A record answers for one point: a second request reads the stored value back.
    EXPECT_EQ(GenCell::EvalNoiseField(record, 20.0f, 20.0f, Block()), value);
}

TEST_F(GenCellTest, EvaluationAtAPointQuantisesThePositionAndKeepsTheInputs)
{
    struct Case {
        float x;
        float z;
        float keyX;
        float keyZ;
    };
    // Halves go up towards positive infinity, as with floor(v + 0.5): 2.5 gives 3, -0.5 gives 0
    // and -100.5 gives -100, where rounding away from zero would give -1 and -101. The 17.5 in y
    // shows that the height is left unrounded.
    const Case cases[] = {{2.4f, 2.5f, 2.0f, 3.0f}, {-0.5f, -0.6f, 0.0f, -1.0f}, {100.49f, -100.5f, 100.0f, -100.0f}};
    for (const Case& c : cases) {
        GenCell cell;
        cell.position = {c.x, 17.5f, c.z, 1.0f};
        cell.coarseNormal.y = 0.5f;
        cell.coarseHeight = 0.75f;
        cell.memo = GenCell::kEarthColours;
        cell.inputFlags = GenCell::kDiagonalNormal;
        cell.groundColour = {1.0f, 1.0f, 1.0f, 1.0f};
        cell.snow = 5.0f;
        EvaluateGenCellAt(cell, Block(), nullptr, false);
        EXPECT_EQ(cell.position, (Float4{c.keyX, 17.5f, c.keyZ, 1.0f})) << c.x << ", " << c.z;
        EXPECT_EQ(cell.coarseNormal.y, 0.5f);
        EXPECT_EQ(cell.coarseHeight, 0.75f);
        // The caller's memo word (no evaluator is installed in this library's tests).
        EXPECT_EQ(cell.memo, GenCell::kEarthColours);
        EXPECT_EQ(cell.inputFlags, GenCell::kDiagonalNormal);
        // Results start afresh: the evaluation builds a new cell.
        EXPECT_EQ(cell.snow, 0.0f);
        EXPECT_EQ(cell.groundColour, Float4{});
        EXPECT_EQ(cell.roadId, GenCell::kNoRoadId);
        EXPECT_EQ(cell.roadSurfaceHeight, 1000000.0f);
    }
}

TEST_F(GenCellTest, APresetBecomesTheTerraformSample)
{
    GroundQuery preset;
    preset.Store(preset.baseValue, GroundQuery::kBaseValue, 42.0f);
    GenCell cell;
    cell.position = {1.0f, 0.0f, 1.0f, 1.0f};
    EvaluateGenCellAt(cell, Block(), &preset, true);
    // The caller's query arrives in the cell with both its value and its memo bit; a value without
    // the bit would not count as worked out.
    EXPECT_EQ(cell.query.baseValue, 42.0f);
    EXPECT_TRUE(cell.query.TestMemo(GroundQuery::kBaseValue));
    GenCell plain;
    EvaluateGenCellAt(plain, Block(), nullptr, true);
    EXPECT_EQ(plain.query.memo, 0u);
}

TEST_F(GenCellTest, CellsNearTheFocusOrAskedAsNearWriteNothingIntoTheGroundSharesCache)
{
    // The focus stays at the origin; the first cells are near it, the last is asked as near.
    const Float4 points[] = {{10.0f, 0.0f, -10.0f, 1.0f}, {80.0f, 0.0f, 0.0f, 1.0f}, {300.0f, 0.0f, 9.0f, 1.0f}};
    for (const Float4& p : points) {
        GenCell cell;
        cell.position = p;
        // Just the point at x = 300 exceeds 100 and passes true; those at 10 and 80 pass false and
        // must be kept out of the cache by their distance.
        EvaluateGenCellAt(cell, Block(), nullptr, p.x > 100.0f);
        EXPECT_EQ(cell.position.x, p.x);
    }
    for (int r = 0; r < DecorObjectParameters::kCellRecords; ++r) {
        const uint32_t* record = Block().CellCache() + size_t(r) * DecorObjectParameters::kCellRecordWords;
        ASSERT_EQ(record[0], DecorObjectParameters::kEmptyCellKey) << r;
        ASSERT_EQ(record[1], DecorObjectParameters::kEmptyCellKey) << r;
    }
}

TEST_F(GenCellTest, TheSmoothGroundComesFromTheTerrainSampleOrIsSampledOnce)
{
    GenCell fromQuery;
    fromQuery.query.Store(fromQuery.query.terrainMask, GroundQuery::kTerrainMask, 0.3f);
    EXPECT_FLOAT_EQ(fromQuery.SmoothGroundTerm(Block()), 0.3f);
    EXPECT_NE(fromQuery.memo & GenCell::kSmoothGround, 0u);

    GenCell sampled;
    sampled.position = {40.0f, 0.0f, 60.0f, 1.0f};
    const float value = sampled.SmoothGroundTerm(Block());
    EXPECT_FLOAT_EQ(value, AGW_Altitude::SampleTerrainMask({40.0f, 0.0f, 60.0f}, Block()));
    // The sampled value is overwritten with 7, so getting 7 back proves that the second call reads
    // the field and does not sample again.
    sampled.smoothGround = 7.0f;
    EXPECT_FLOAT_EQ(sampled.SmoothGroundTerm(Block()), 7.0f) << "kept under its bit";
}
