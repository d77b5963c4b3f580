#include "worldgen/terrain/AxisSineMemo.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

void ExpectTheSines(AxisSineMemo& memo, float c)
{
    const AxisSineMemo::Sines sines = memo.At(c);
    EXPECT_EQ(std::bit_cast<uint32_t>(sines.slow), std::bit_cast<uint32_t>(std::sin(0.002f * c))) << c;
    EXPECT_EQ(std::bit_cast<uint32_t>(sines.fast), std::bit_cast<uint32_t>(std::sin(0.05f * c))) << c;
}

} // namespace

// Coordinates that come back, that share a slot with others, and the two zeros: every answer is the
// sines' own bits, whether it was kept or computed.
TEST(AxisSineMemo, GivesTheSinesThemselvesInAnyOrder)
{
    AxisSineMemo memo;
    std::vector<float> coordinates = {0.0f, -0.0f, 1.0f, -1.0f, 123.456f, -60000.0f, 239999.5f, 1e-30f};
    for (int i = 0; i < 3 * AxisSineMemo::kEntries; ++i)
        coordinates.push_back(-40.0f + 0.37f * float(i));
    for (int pass = 0; pass < 2; ++pass) {
        for (const float c : coordinates)
            ExpectTheSines(memo, c);
        for (auto it = coordinates.rbegin(); it != coordinates.rend(); ++it)
            ExpectTheSines(memo, *it);
    }
}
