#pragma once

#include "worldgen/roads/AtvPark.h"
#include "worldgen/roads/StockData.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class StockRoads;

/// The VAV parks of a level found by position, on an 8 x 8 grid, and the import of park tracks
/// drawn as SVG outlines. The owner rebuilds the grid after the parks change.
class StockATVs : public StockData {
public:
    static constexpr uint32_t kGridExponent = 3;
    static constexpr float kParkWidth = 200.0f;
    static constexpr float kParkLength = 300.0f;
    /// Room kept around a park's track in its box.
    static constexpr float kBoxMargin = 60.0f;

    StockATVs() : StockData(kGridExponent) {}
    int32_t GetNbItems() const override { return static_cast<int32_t>(parks.size()); }
    const int16_t* GetItemBox(int32_t i) const override { return parks[static_cast<size_t>(i)].box; }
    /// Forgets every park and empties the grid.
    void Clear() override;

    const AtvPark& Park(int32_t i) const { return parks[static_cast<size_t>(i)]; }

    /// Appends a 200 x 300 figure-track park of roadType centred on (x, z), turned by angle
    /// (radians), and sets its box.
    void AddPark(float angle, uint8_t roadType, float x, float z);
    /// The world's two parks, types 13 and 15, with the grid rebuilt.
    void SetUpDefaultParks();
    /// The parks whose boxes overlap [x0, x1] x [z0, z1], each once, appended to out; their count.
    int32_t ParksInRect(float x0, float z0, float x1, float z1, std::vector<int32_t>& out) const;
    /// Lays every park's track into roads as roads of the park's type (the grid is rebuilt first).
    /// The number of roads added.
    int32_t ConvertParksToRoads(StockRoads& roads);

    /// Reads a park file: lines "VAV type x z angleDegrees outline" whose outlines (SVG files named
    /// inside the park file's folder) become roads of roads. Stops at the first park that fails,
    /// with a ">?" line; the roads of the parks before it stay. The number of parks imported.
    static int32_t ImportParkFile(const std::string& hostPath, StockRoads& roads);
    /// ImportParkFile over the park file's text; outline names are resolved inside folder.
    static int32_t ImportParkText(std::string_view text, const std::string& folder, StockRoads& roads);

private:
    std::vector<AtvPark> parks;
};
