/*
 * Checks the parameter block that holds machines, noise generators, colours, settings and query
 * caches. A block built alone is compared with one that belongs to a TerrainWorld, whose context
 * has already set it up. Starting the context again must restore defaults and release the old
 * generators before new ones are made. The last tests feed ReadColourLine single lines and follow
 * both the colour entry and the text cursor it moves.
 */
#include "worldgen/terrain/DecorObjectParameters.h"

#include "tests/worldgen/terrain/TerrainContexts.h"
#include "worldgen/terrain/ValueNoiseRegistry.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr char kSandColourKey[] = "COULEUR_SABLE_01";   // 16 characters

} // namespace

TEST(DecorObjectParameters, ConstructionLeavesMachinesUnboundAndSettingsAtTheirStart)
{
    // Built without a context, so nothing has set it up: no machine is bound and neither cache
    // exists.
    auto block = std::make_unique<DecorObjectParameters>();
    for (int m = 0; m < DecorObjectParameters::kMachineCount; ++m)
        EXPECT_FALSE(block->MachineAt(m).IsValid()) << m;
    EXPECT_EQ(block->CellCache(), nullptr);
    EXPECT_FALSE(block->HasRuleCache());
    EXPECT_EQ(block->LayerSettingA(4), 1.0f);
    EXPECT_EQ(block->LayerSettingB(3), 1.0f);
    EXPECT_EQ(block->LayerCount(0), 0);
    EXPECT_EQ(block->LayerCount(3), 7);
}

TEST(DecorObjectParameters, StartSetsTheGeneratorsUpWithTheirSettings)
{
    struct Setting {
        int k;
        int32_t octaves;
        float wavelength;
    };
    // Each row gives the generator number, its octaves and its wavelength.
    const Setting settings[] = {
        {0, 2, 6.13931f}, {1, 2, 200.0f},  {2, 1, 10.0f},  {3, 2, 4.0f},     {4, 1, 10.0f},     {5, 4, 50.0f},
        {6, 2, 30.0f},    {7, 3, 100.0f},  {8, 4, 3000.0f}, {9, 1, 100.0f},  {10, 1, 100.0f},   {11, 1, 100.0f},
        {12, 1, 100.0f},  {13, 3, 500.0f}, {14, 5, 20000.0f}, {15, 6, 20333.0f}, {16, 3, 100.0f}, {17, 2, 0.66f},
        {18, 2, 10.0f},   {19, 1, 3.0f},   {20, 5, 5000.0f}};
    TerrainWorld world;
    DecorObjectParameters& block = world.context->Parameters();
    EXPECT_EQ(block.Owner(), world.context.get());
    for (const Setting& s : settings) {
        EXPECT_EQ(block.NoiseAt(s.k).Octaves(), s.octaves) << s.k;
        EXPECT_FLOAT_EQ(block.NoiseAt(s.k).Wavelength(), s.wavelength) << s.k;
        EXPECT_NE(block.NoiseAt(s.k).RegistryIndex(), 0) << s.k;
    }
    // The second world is a temporary of its own, so equal seeds mean the seed does not depend on
    // which world was set up first.
    EXPECT_EQ(block.NoiseAt(15).Seed(), TerrainWorld().context->Parameters().NoiseAt(15).Seed());
    // Within one block these two generators must still differ, or they would repeat each other's
    // pattern.
    EXPECT_NE(block.NoiseAt(15).Seed(), block.NoiseAt(16).Seed());
}

TEST(DecorObjectParameters, DefaultColoursAndSettings)
{
    TerrainWorld world;
    DecorObjectParameters& block = world.context->Parameters();
    // Entry 110 is the single colour with alpha 0; the rest are opaque.
    for (int i = 0; i < DecorObjectParameters::kColourCount; ++i)
        EXPECT_EQ(block.ColourAt(i).a, i == 110 ? 0.0f : 1.0f) << i;
    const DecorObjectParameters::Colour& none = block.ColourAt(110);
    EXPECT_EQ(none.r + none.g + none.b, 0.0f);
    for (int i = 111; i <= 118; ++i) {
        EXPECT_EQ(block.ColourAt(i).r, 0.5f);
        EXPECT_EQ(block.ColourAt(i).g, 0.5f);
        EXPECT_EQ(block.ColourAt(i).b, 0.5f);
    }
    EXPECT_FLOAT_EQ(block.ColourAt(0).b, 0.1f);
    EXPECT_FLOAT_EQ(block.ColourAt(35).g, 0.6745f);
    EXPECT_FLOAT_EQ(block.ColourAt(89).r, 0.7529f);
    EXPECT_FLOAT_EQ(block.ColourAt(105).r, 0.2813f);
    EXPECT_FLOAT_EQ(block.ColourAt(122).b, 0.078f);
    EXPECT_EQ(block.IntSetting(0), 40);
    EXPECT_EQ(block.IntSetting(1), 3);
}

TEST(DecorObjectParameters, StartTwiceSetsEverythingUpAgain)
{
    TerrainWorld world;
    DecorObjectParameters& block = world.context->Parameters();
    // Counted while the first set-up is live. If a second start did not release its generators,
    // the count would grow.
    const uint16_t live = ValueNoiseRegistry::SharedLiveCount();
    // These two changes give the second start something to undo.
    block.SetColour(110, {1.0f, 1.0f, 1.0f, 1.0f});
    block.SetIntSetting(0, 9);
    world.context->Start();
    EXPECT_EQ(ValueNoiseRegistry::SharedLiveCount(), live);   // released, then set up again
    EXPECT_EQ(block.ColourAt(110).a, 0.0f);
    EXPECT_EQ(block.IntSetting(0), 40);
    ASSERT_NE(block.CellCache(), nullptr);
    // All records are checked, not just the ends, since one stale key would let an old sample be
    // found again.
    for (int r = 0; r < DecorObjectParameters::kCellRecords; ++r) {
        const uint32_t* record = block.CellCache() + r * DecorObjectParameters::kCellRecordWords;
        EXPECT_EQ(record[0], DecorObjectParameters::kEmptyCellKey);
        EXPECT_EQ(record[1], DecorObjectParameters::kEmptyCellKey);
    }
    EXPECT_EQ(block.NoiseAt(20).Octaves(), 5);
}

TEST(DecorObjectParameters, ColourLineReadsThreeWholeNumbersAndKeepsAlpha)
{
    TerrainWorld world;
    DecorObjectParameters& block = world.context->Parameters();
    // The alpha of 0.25 differs from the default of 1, so both an overwrite and a reset would be
    // noticed.
    block.SetColour(3, {0.0f, 0.0f, 0.0f, 0.25f});
    const std::string line = std::string(kSandColourKey) + ": 255 10.5 x";
    // The cursor is passed by reference and moved along the line as it is read.
    const char* cursor = line.c_str();
    ASSERT_TRUE(DecorObjectParameters::ReadColourLine(kSandColourKey, cursor, block, 3));
    const DecorObjectParameters::Colour& c = block.ColourAt(3);
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.g, 10.0f / 255.0f);   // "10.5" reads as 10, then 5
    EXPECT_FLOAT_EQ(c.b, 5.0f / 255.0f);
    EXPECT_EQ(c.a, 0.25f);
    // The space after the third number is passed over as well, so the cursor rests on the next
    // text.
    EXPECT_EQ(*cursor, 'x');
}

TEST(DecorObjectParameters, ColourLineOfAnotherKeyChangesNothing)
{
    TerrainWorld world;
    DecorObjectParameters& block = world.context->Parameters();
    const DecorObjectParameters::Colour before = block.ColourAt(7);
    // The lines differ from the key in the last character, in the first one, or end before the key
    // is complete; the last is empty.
    for (const std::string& line : {std::string("COULEUR_SABLE_02: 1 2 3"), std::string("XOULEUR_SABLE_01: 1 2 3"),
                                   std::string("COULEUR_SAB"), std::string()}) {
        const char* cursor = line.c_str();
        EXPECT_FALSE(DecorObjectParameters::ReadColourLine(kSandColourKey, cursor, block, 7)) << line;
        // A failed match must leave the cursor at the start, so that the same line can be tried
        // with another key.
        EXPECT_EQ(cursor, line.c_str());
    }
    // Compares the whole entry byte by byte, alpha included.
    EXPECT_EQ(std::memcmp(&block.ColourAt(7), &before, sizeof before), 0);
}

TEST(DecorObjectParameters, ColourLineEndingAfterItsKeyStopsAtTheEnd)
{
    TerrainWorld world;
    DecorObjectParameters& block = world.context->Parameters();
    // The key alone is enough for success. Reading then has to stop at the terminating zero,
    // however many numbers are absent.
    for (const std::string& line : {std::string(kSandColourKey), std::string(kSandColourKey) + ":", std::string(kSandColourKey) + ": 12"}) {
        const char* cursor = line.c_str();
        ASSERT_TRUE(DecorObjectParameters::ReadColourLine(kSandColourKey, cursor, block, 9)) << line;
        EXPECT_EQ(cursor, line.c_str() + line.size()) << line;
    }
    // The last line supplies one number, 12, for r; the missing g reads as 0.
    EXPECT_FLOAT_EQ(block.ColourAt(9).r, 12.0f / 255.0f);
    EXPECT_EQ(block.ColourAt(9).g, 0.0f);
}
