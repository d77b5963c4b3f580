#pragma once

#include "worldgen/roads/StockRoads.h"

#include <cstdint>
#include <memory>

/// The grid of 5,000 junctions (50 x 100, 20 units apart, one straight road between neighbours) on
/// which route search is measured and its routes pinned, and the corner-to-corner trip across it.
namespace junction_grid {

constexpr int32_t kColumns = 50;
constexpr int32_t kRows = 100;
constexpr float kGap = 20.0f;
constexpr Vec2f kFrom(5.0f, 0.0f);
constexpr Vec2f kTo(kGap * (kColumns - 1), kGap * (kRows - 1) - 5.0f);

inline std::unique_ptr<StockRoads> MakeJunctionGrid()
{
    auto store = std::make_unique<StockRoads>();
    for (int32_t r = 0; r < kRows; ++r) {
        for (int32_t c = 0; c < kColumns; ++c) {
            const Vec2f a(kGap * static_cast<float>(c), kGap * static_cast<float>(r));
            if (c + 1 < kColumns) {
                Vec2f points[2] = {a, a + Vec2f(kGap, 0.0f)};
                int32_t count = 2;
                store->AddRoad(points, count, 5);
            }
            if (r + 1 < kRows) {
                Vec2f points[2] = {a, a + Vec2f(0.0f, kGap)};
                int32_t count = 2;
                store->AddRoad(points, count, 5);
            }
        }
    }
    store->BuildGrid(true);
    store->LinkJunctions();
    return store;
}

} // namespace junction_grid
