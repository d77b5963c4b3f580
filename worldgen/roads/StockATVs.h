#pragma once

#include "worldgen/roads/StockData.h"

#include <cstdint>

/// The VAV parks of a level found by position, on an 8 x 8 grid. No park is imported yet: the
/// store stays empty, so its queries find nothing.
class StockATVs : public StockData {
public:
    static constexpr uint32_t kGridExponent = 3;

    StockATVs() : StockData(kGridExponent) {}
    int32_t GetNbItems() const override { return 0; }
    const int16_t* GetItemBox(int32_t) const override { return nullptr; }
};
