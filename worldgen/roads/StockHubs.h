#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "worldgen/roads/StockData.h"

#include <cstdint>

/// One hub of the generated world: its box in the store's units, its position and the radii
/// around it that belong to the hub.
struct HubRecord {
    int16_t box[4] = {};     ///< min x, min z, max x, max z in units of 2.0
    float x = 0.0f;
    float z = 0.0f;
    float innerRadius = 0.0f;
    float outerRadius = 0.0f;
    uint8_t kind = 0;
};

/// The hubs of the generated world found by position, on an 8 x 8 grid. The road network resource
/// refills it with the world's twenty hubs whenever it loads. Main thread.
class StockHubs : public StockData {
public:
    static constexpr uint32_t kGridExponent = 3;
    static constexpr float kInnerRadius = 125.0f;
    static constexpr float kOuterRadius = 300.0f;
    static constexpr uint8_t kKind = 3;
    static constexpr int32_t kDefaultHubCount = 20;

    StockHubs() : StockData(kGridExponent) {}
    int32_t GetNbItems() const override { return static_cast<int32_t>(hubs.GetCount()); }
    const int16_t* GetItemBox(int32_t i) const override { return hubs[static_cast<uint32_t>(i)].box; }
    /// Frees the hubs and empties the grid.
    void Clear() override;

    const HubRecord& Hub(int32_t i) const { return hubs[static_cast<uint32_t>(i)]; }
    /// Appends a hub at (x, z) whose box reaches (kind >> 1) x inner + outer radius around it.
    void AddHub(float x, float z);
    /// Empties the store, adds the world's twenty hubs and rebuilds the grid over them.
    void BuildDefaultHubs();

private:
    DynArray_Z<HubRecord, 8> hubs;
};

/// x / 2 rounded half away from zero, clamped to the int16 range.
int16_t QuantizeCoordToInt16(float x);
