#pragma once

#include "engine/maths/Vec2f.h"

#include <cstdint>
#include <string>
#include <vector>

/// One road of a road text.
struct RoadTextRoad {
    uint8_t type = 0;
    /// Flag bits of the road record's word C (roadflags::kHidden, kNoForward, kNoBackward, kNoLoop, kClosed).
    uint32_t flags = 0;
    std::vector<Vec2f> points;   ///< world units, x and z
    int32_t line = 0;            ///< line of the road's keyword, for messages
};

/// One square lake of a road text: 32 x 32 cells of half-size / 16 over its whole square.
struct RoadTextLake {
    float x = 0.0f;
    float z = 0.0f;
    float halfSize = 0.0f;
    float level = 0.0f;
};

class StockLakes;
class StockRoads;

/// The road text from which worldtool and the chunk writer build a road network: one keyword line
/// per road, then its points, '#' starts a comment, numbers in the "C" form.
///   road TYPE [hidden] [no-forward] [no-backward] [no-loop] [closed]
///   X Z [X Z ...]          any number of point lines, pairs of world coordinates
///   lake X Z HALFSIZE LEVEL   a square lake centred on (X, Z) with its water at LEVEL
/// TYPE is a road type 0 to 20; a road holds 1 to 4095 points, each coordinate within +-65000.
/// No-forward forbids travel in point order, no-backward against it, no-loop keeps the road out of
/// loop routes, closed marks a blocked road.
struct RoadText {
    static constexpr int32_t kMaxPoints = 4095;
    static constexpr float kMaxCoordinate = 65000.0f;

    std::vector<RoadTextRoad> roads;
    std::vector<RoadTextLake> lakes;

    /// False with ">? name: line N: what" in error and roads left as they were.
    bool Parse(const std::string& text, const std::string& name, std::string& error);

    /// Fills store as the level's network is built: the roads, their flags, the grid and the
    /// junction rings. Empty when it worked, else what failed.
    std::string BuildStore(StockRoads& store) const;
    /// Fills store with the lakes and builds its grid.
    void BuildLakes(StockLakes& store) const;
};
