#include "worldgen/terrain/GenCell.h"

#include "tests/worldgen/terrain/NoiseImages.h"
#include "worldgen/terrain/GenWorldContext.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct GenCellTest : public ::testing::Test {
    std::unique_ptr<GenWorldContext> context = std::make_unique<GenWorldContext>();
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
    const Case cases[] = {{2.4f, 2.5f, 2.0f, 3.0f}, {-0.5f, -0.6f, 0.0f, -1.0f}, {100.49f, -100.5f, 100.0f, -100.0f}};
    for (const Case& c : cases) {
        GenCell cell;
        cell.position = {c.x, 17.5f, c.z, 1.0f};
        cell.inputs[1] = 0x1234u;
        cell.inputFloat = 0.75f;
        cell.memo = GenCell::kGroundColour;
        cell.memoNext = 9u;
        cell.floatResult = 5.0f;
        cell.blendA = {1.0f, 1.0f, 1.0f, 1.0f};
        EvaluateGenCellAt(cell, Block(), nullptr, false);
        EXPECT_EQ(cell.position, (Float4{c.keyX, 17.5f, c.keyZ, 0.0f})) << c.x << ", " << c.z;
        EXPECT_EQ(cell.inputs[1], 0x1234u);
        EXPECT_EQ(cell.inputFloat, 0.75f);
        EXPECT_EQ(cell.memo, GenCell::kGroundColour);
        EXPECT_EQ(cell.memoNext, 9u);
        // Results start afresh: the evaluation builds a new cell.
        EXPECT_EQ(cell.floatResult, 0.0f);
        EXPECT_EQ(cell.blendA, Float4{});
        EXPECT_EQ(cell.roadMaterial, GenCell::kNoRoadMaterial);
        EXPECT_EQ(cell.lowestRoadHeight, 1000000.0f);
    }
}

TEST_F(GenCellTest, APresetBecomesTheTerraformSample)
{
    GroundQuery preset;
    preset.Store(preset.baseValue, GroundQuery::kBaseValue, 42.0f);
    GenCell cell;
    cell.position = {1.0f, 0.0f, 1.0f, 1.0f};
    EvaluateGenCellAt(cell, Block(), &preset, true);
    EXPECT_EQ(cell.query.baseValue, 42.0f);
    EXPECT_TRUE(cell.query.TestMemo(GroundQuery::kBaseValue));
    GenCell plain;
    EvaluateGenCellAt(plain, Block(), nullptr, true);
    EXPECT_EQ(plain.query.memo, 0u);
}
