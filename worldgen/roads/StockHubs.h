#pragma once

#include "worldgen/roads/StockData.h"

#include <cstdint>

/// The hubs of a level found by position, on an 8 x 8 grid. The level's hub list does not fill it
/// yet: the store stays empty, so its queries find nothing.
class StockHubs : public StockData {
public:
    static constexpr uint32_t kGridExponent = 3;

    StockHubs() : StockData(kGridExponent) {}
    int32_t GetNbItems() const override { return 0; }
    const int16_t* GetItemBox(int32_t) const override { return nullptr; }
    /// Empties the store and refills it from the level's hubs (none yet).
    void Refill() { Clear(); }
};
