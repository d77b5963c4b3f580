/*
 * Compares the folding of cell numbers into a range with a plain loop of reflections, then tries
 * cells too far out for that loop to be practical.
 */
#include "worldgen/terrain/CellReflection.h"

#include <gtest/gtest.h>

namespace {

// The reflection as a loop: about low when below, about high when above, until inside.
ReflectedCell ReflectByLoop(int32_t cell, int32_t low, int32_t high)
{
    int flips = 0;
    // Needs low < high, or a cell outside would bounce forever. In 1 to 3, cell 6 goes to 0 and
    // then to 2: two flips, so not reversed.
    while (cell < low || cell > high) {
        cell = cell < low ? 2 * low - cell : 2 * high - cell;
        ++flips;
    }
    return {cell, flips % 2 == 1};
}

} // namespace

TEST(CellReflection, MatchesRepeatedReflectionAtEveryDistance)
{
    for (const int32_t high : {2, 3, 5, 61, 125}) {
        for (int32_t cell = -1000; cell <= 1000; ++cell) {
            SCOPED_TRACE(testing::Message() << "high " << high << " cell " << cell);
            const ReflectedCell expected = ReflectByLoop(cell, 1, high);
            const ReflectedCell got = ReflectCell(cell, 1, high);
            EXPECT_EQ(got.cell, expected.cell);
            EXPECT_EQ(got.reversed, expected.reversed);
        }
    }
}

TEST(CellReflection, FoldsFarCellsWithoutOverflow)
{
    // The loop would need about 18 million flips here, so only the range is checked.
    const ReflectedCell far = ReflectCell(1 << 30, 1, 61);
    EXPECT_GE(far.cell, 1);
    EXPECT_LE(far.cell, 61);
    const ReflectedCell nearSide = ReflectCell(-(1 << 30), 1, 61);
    EXPECT_GE(nearSide.cell, 1);
    EXPECT_LE(nearSide.cell, 61);
}
