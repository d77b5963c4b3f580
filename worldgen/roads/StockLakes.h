#pragma once

#include "worldgen/roads/DataLake.h"
#include "worldgen/roads/StockData.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class LakeHeightSampler;

/// The lakes of a world, found by position through a 64 x 64 grid. Filled by the road resource's
/// loader or by BuildStandardLakes; the grid is built after filling. Queries only read.
class StockLakes : public StockData {
public:
    static constexpr uint32_t kGridExponent = 6;

    StockLakes();

    int32_t GetNbItems() const override { return static_cast<int32_t>(lakes.size()); }
    /// Lake i's box; null when the store holds no lakes.
    const int16_t* GetItemBox(int32_t i) const override;
    /// Destroys every lake and empties the grid.
    void Clear() override;

    /// Appends a lake with no bit words; its index.
    int32_t AddLake();
    /// Grows to n lakes (new ones empty) or destroys those beyond n.
    void Resize(int32_t n);
    DataLake& Lake(int32_t i) { return lakes[static_cast<size_t>(i)]; }
    const DataLake& Lake(int32_t i) const { return lakes[static_cast<size_t>(i)]; }

    /// Whether some lake listed in the point's grid cell has its water at or above y and its shape
    /// holds (x, z); the first such lake in the cell's order answers.
    bool IsPointInLake(float x, float y, float z) const;
    /// The same without the water level.
    bool IsPointInLakeShape(float x, float z) const;

    /// Replaces the lakes by the standard ones: eight flood lakes whose shapes are flood-filled
    /// below their levels over the sampler's base terrain, then eleven square lakes; builds the grid.
    void BuildStandardLakes(const LakeHeightSampler& sampler);

private:
    bool FindLake(float x, float z, bool testLevel, float y) const;

    std::vector<DataLake> lakes;
};
