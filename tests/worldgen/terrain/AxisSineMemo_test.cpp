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

// A query of several coordinates answers and keeps as the same coordinates asked one by one: with a
// coordinate asked twice, one kept from before, and two that share a slot, in both orders.
TEST(AxisSineMemo, CoordinatesAskedTogetherAreAskedInOrder)
{
    // Two coordinates of one slot: the second pushes the first out.
    AxisSineMemo probe;
    const float first = 17.25f;
    float sharer = first;
    probe.At(first);
    for (int i = 1; probe.Holds(first); ++i) {
        sharer = first + 0.5f * float(i);
        probe.At(sharer);
    }
    const std::vector<std::vector<float>> queries = {
        {first, sharer, first, 3.5f},
        {sharer, first, -8.0f, sharer},
        {first, first, first},
        {1e-30f, -0.0f, 0.0f, 239999.5f, -60000.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f, 10.0f, 11.0f, 12.0f, 13.0f,
         first, sharer},
    };
    for (const std::vector<float>& query : queries) {
        AxisSineMemo oneByOne;
        AxisSineMemo together;
        for (AxisSineMemo* memo : {&oneByOne, &together}) {
            memo->At(3.5f);
            memo->At(sharer);
        }
        std::vector<float> slow(query.size());
        std::vector<float> fast(query.size());
        together.AtEach(query.data(), int(query.size()), slow.data(), fast.data());
        for (size_t i = 0; i < query.size(); ++i) {
            const AxisSineMemo::Sines expected = oneByOne.At(query[i]);
            EXPECT_EQ(std::bit_cast<uint32_t>(slow[i]), std::bit_cast<uint32_t>(expected.slow)) << i;
            EXPECT_EQ(std::bit_cast<uint32_t>(fast[i]), std::bit_cast<uint32_t>(expected.fast)) << i;
        }
        for (const float c : {first, sharer, 3.5f, -8.0f, 1e-30f, 0.0f, -0.0f, 13.0f}) {
            EXPECT_EQ(together.Holds(c), oneByOne.Holds(c)) << c;
            if (together.Holds(c))
                ExpectTheSines(together, c);
        }
    }
}
