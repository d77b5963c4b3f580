#include "worldgen/terrain/GenCell.h"

#include "tests/worldgen/terrain/NoiseImages.h"
#include "worldgen/terrain/AGW_Altitude.h"
#include "worldgen/terrain/DecorMaker.h"
#include "worldgen/terrain/GenCellCacheRecord.h"
#include "worldgen/terrain/GenWorldContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

namespace {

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

    GenCellCacheRecord RecordAt(int r)
    {
        GenCellCacheRecord record;
        std::memcpy(&record, Block().CellCache() + size_t(r) * DecorObjectParameters::kCellRecordWords, sizeof record);
        return record;
    }
    void StoreRecord(int r, const GenCellCacheRecord& record)
    {
        std::memcpy(Block().CellCache() + size_t(r) * DecorObjectParameters::kCellRecordWords, &record, sizeof record);
    }
    /// The index of the cache record holding the key, if any.
    std::optional<int> RecordIndexOf(int32_t keyX, int32_t keyZ)
    {
        for (int r = 0; r < DecorObjectParameters::kCellRecords; ++r) {
            const GenCellCacheRecord record = RecordAt(r);
            if (record.keyX == keyX && record.keyZ == keyZ)
                return r;
        }
        return std::nullopt;
    }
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
    EXPECT_EQ(cell.query.baseValue, 42.0f);
    EXPECT_TRUE(cell.query.TestMemo(GroundQuery::kBaseValue));
    GenCell plain;
    EvaluateGenCellAt(plain, Block(), nullptr, true);
    EXPECT_EQ(plain.query.memo, 0u);
}

TEST_F(GenCellTest, CellsNearTheFocusOrAskedAsNearAreRecordedInTheCellCache)
{
    struct Case {
        float x;
        float z;
        bool nearAllowed;
        bool recorded;
    };
    // The focus stays at the origin; 80 units is the edge of the near disc and still inside it.
    const Case cases[] = {{10.0f, -10.0f, false, true}, {80.0f, 0.0f, false, true},  {57.0f, 57.0f, false, false},
                          {80.6f, 0.0f, false, false},  {300.0f, 7.0f, false, false}, {300.0f, 9.0f, true, true}};
    for (const Case& c : cases) {
        GenCell cell;
        cell.position = {c.x, 0.0f, c.z, 1.0f};
        EvaluateGenCellAt(cell, Block(), nullptr, c.nearAllowed);
        const int32_t keyX = static_cast<int32_t>(std::floor(c.x + 0.5f));
        const int32_t keyZ = static_cast<int32_t>(std::floor(c.z + 0.5f));
        EXPECT_EQ(RecordIndexOf(keyX, keyZ).has_value(), c.recorded) << c.x << ", " << c.z;
    }
}

TEST_F(GenCellTest, ARecordAnswersOnlyTheRequestItWasMadeFor)
{
    GenCell first;
    first.position = {5.0f, 2.0f, 6.0f, 1.0f};
    first.coarseNormal.z = 77.0f;
    EvaluateGenCellAt(first, Block(), nullptr, true);
    const std::optional<int> index = RecordIndexOf(5, 6);
    ASSERT_TRUE(index.has_value());

    // Results planted in the record come back for the same key and request words...
    GenCellCacheRecord planted = RecordAt(*index);
    planted.groundColour[1] = 0.5f;
    planted.materialIds[3] = 9u;
    StoreRecord(*index, planted);
    GenCell again;
    again.position = {5.2f, 3.0f, 5.9f, 1.0f};
    again.coarseNormal.z = 77.0f;
    EvaluateGenCellAt(again, Block(), nullptr, true);
    EXPECT_EQ(again.groundColour, (Float4{0.0f, 0.5f, 0.0f, 0.0f}));
    EXPECT_EQ(again.materialIds[3], 9u);
    EXPECT_EQ(again.position, (Float4{5.0f, 3.0f, 6.0f, 1.0f}));

    // ...but a request with other words, another memo or a preset is evaluated afresh.
    GenCell otherWords = again;
    otherWords.coarseNormal.z = 78.0f;
    otherWords.groundColour = {};
    EvaluateGenCellAt(otherWords, Block(), nullptr, true);
    EXPECT_EQ(otherWords.groundColour, Float4{});
    EXPECT_EQ(RecordAt(*index).inputsIn[2], 78.0f);

    GenCell otherMemo;
    otherMemo.position = {5.0f, 0.0f, 6.0f, 1.0f};
    otherMemo.coarseNormal.z = 78.0f;
    otherMemo.memo = GenCell::kEarthColours;
    EvaluateGenCellAt(otherMemo, Block(), nullptr, true);
    EXPECT_EQ(RecordAt(*index).memoIn, GenCell::kEarthColours);

    planted = RecordAt(*index);
    planted.groundGrassColour[0] = 0.25f;
    StoreRecord(*index, planted);
    GroundQuery preset;
    GenCell withPreset;
    withPreset.position = {5.0f, 0.0f, 6.0f, 1.0f};
    withPreset.coarseNormal.z = 78.0f;
    withPreset.memo = GenCell::kEarthColours;
    EvaluateGenCellAt(withPreset, Block(), &preset, true);
    EXPECT_EQ(withPreset.groundGrassColour, Float4{});
    EXPECT_EQ(RecordAt(*index).groundGrassColour[0], 0.25f);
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
    sampled.smoothGround = 7.0f;
    EXPECT_FLOAT_EQ(sampled.SmoothGroundTerm(Block()), 7.0f) << "kept under its bit";
}
