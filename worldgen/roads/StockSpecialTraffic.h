#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "worldgen/roads/StockData.h"

#include <cstdint>

/// One hub traffic vehicle in the store: the rectangle it drives in, in the store's units (each
/// value / 2), its marks and the hub traffic entry it stands for.
struct SpecialTrafficItem {
    static constexpr uint8_t kTaken = 1;      ///< listed by the running rectangle query
    static constexpr uint8_t kSelected = 2;   ///< chosen by this frame's hub traffic pass

    int16_t box[4] = {};   ///< x0, z0, x1, z1 in units of 2.0
    uint8_t flags = 0;
    int32_t hubIndex = -1;
    int32_t entryIndex = -1;
};

/// The hubs' traffic vehicles found by position, on a 64 x 64 grid. Items are appended as the hub
/// scripts declare them and kept until the store goes; an append marks the grid dirty and the
/// owner rebuilds it before its next query (RebuildIfDirty). Main thread.
class StockSpecialTraffic : public StockData {
public:
    static constexpr uint32_t kGridExponent = 6;
    /// A rectangle reaches at most this far from its x0 and z0 sides.
    static constexpr float kMaxSide = 8000.0f;

    StockSpecialTraffic() : StockData(kGridExponent) {}
    int32_t GetNbItems() const override { return static_cast<int32_t>(items.GetCount()); }
    const int16_t* GetItemBox(int32_t i) const override { return items[static_cast<uint32_t>(i)].box; }
    /// Frees the items and empties the grid.
    void Clear() override;

    /// Appends the item of the rectangle (x0, z0)-(x1, z1), its far sides cut to 8000 from x0 and
    /// z0, and marks the grid dirty; its index.
    int32_t AddItem(int32_t hubIndex, int32_t entryIndex, float x0, float z0, float x1, float z1);
    SpecialTrafficItem& Item(int32_t i) { return items[static_cast<uint32_t>(i)]; }
    const SpecialTrafficItem& Item(int32_t i) const { return items[static_cast<uint32_t>(i)]; }

    bool IsDirty() const { return dirty != 0; }
    /// Rebuilds the grid over every item when an append made it dirty and items exist; false
    /// when the grid could not hold them (one log line; the grid then lists nothing).
    bool RebuildIfDirty();
    /// The indices of the items whose boxes meet the rectangle, each once, in grid order, at most
    /// max of them written to out; their number.
    int32_t CollectInRect(float x0, float z0, float x1, float z1, int32_t* out, int32_t max);

private:
    DynArray_Z<SpecialTrafficItem, 8> items;
    uint8_t dirty = 0;
};
