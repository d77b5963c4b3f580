#pragma once

#include "worldgen/roads/StockRoads.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

/// Adds a road from world points, expecting the store to take it.
inline int32_t AddTestRoad(StockRoads& store, std::vector<Vec2f> points, uint8_t type = 5)
{
    int32_t count = static_cast<int32_t>(points.size());
    const int32_t road = store.AddRoad(points.data(), count, type);
    EXPECT_GE(road, 0);
    return road;
}

/// Builds the grid and the rings, as the owner does after a batch of changes.
inline void FinishTestStore(StockRoads& store)
{
    ASSERT_TRUE(store.BuildGrid(true));
    store.LinkJunctions();
}

/// Every point of a road in world units.
inline std::vector<Vec2f> TestRoadPoints(const StockRoads& store, int32_t road)
{
    std::vector<Vec2f> out(static_cast<size_t>(store.Road(road).Count()));
    store.DecodeRoadPolyline(road, 0, static_cast<int32_t>(out.size()), false, out.data());
    return out;
}

/// No road carries the shared visited bit.
inline bool NoRoadMarked(const StockRoads& store)
{
    for (int32_t i = 0; i < store.GetNbItems(); ++i) {
        if (store.Road(i).HasFlags(roadflags::kVisited))
            return false;
    }
    return true;
}
