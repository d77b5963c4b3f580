#pragma once

#include <cstdint>
#include <vector>

class PathAtvGround;

/// The grid of the terrain path searches: a window of 128 x 128 cells of 10 units, cell (x, y)
/// centred on the world point (10 x, 10 y).
struct PathGridParams {
    int32_t width = 128;
    int32_t mask = 127;
    int32_t cacheSize = 16384;
    float cellSize = 10.0f;
    float cellInverse = 0.1f;
    float diagonal = 14.142136f;
    float diagonalInverse = 0.070711f;
};

/// A cache key that names no cell.
inline constexpr int32_t kNoCell = static_cast<int32_t>(0x80000000u);

/// One cell's ground as the step costs read it.
struct PATH_ATV_Case {
    int32_t x = kNoCell;
    int32_t y = kNoCell;
    /// 1 on open ground, -1 under big-lake water (refused), near a road a value near 0.
    float ground = 1.0f;
    /// 1 on flat ground rising to 100 from about 32 degrees.
    float slope = 1.0f;
    float roughness = 0.0f;
    uint8_t road = 0;
};

/// One cell's height: the terrain's, or the top of a collision object standing there.
struct PATH_ATV_ALT_Case {
    int32_t x = kNoCell;
    int32_t y = kNoCell;
    float height = 0.0f;
};

/// The manager's two direct-mapped caches of cells, shared by all its searches: cell (x, y) lives
/// in slot (x & 127) + (y & 127) x 128, and a slot holding another cell is computed anew, which
/// spends one unit of the frame's cell budget (the budget may end below 0; the searches stop
/// before their next node when it is below 1). Main thread.
class PATH_ATV_Cache {
public:
    explicit PATH_ATV_Cache(const PathGridParams& params);

    /// The ground whose cells are cached; a new ground empties both caches.
    void SetGround(PathAtvGround* ground);
    PathAtvGround* Ground() const { return ground; }
    void Clear();

    const PATH_ATV_Case& Cell(int32_t x, int32_t y);
    float Height(int32_t x, int32_t y);

    float budget = 0.0f;
    /// Cells computed since the caches were made, for logs, tests and benchmarks.
    int64_t computed = 0;

private:
    size_t Slot(int32_t x, int32_t y) const
    {
        return static_cast<size_t>((x & params.mask) + (y & params.mask) * params.width);
    }
    void ComputeCell(PATH_ATV_Case& cell, int32_t x, int32_t y);
    /// The terrain height at the point (not below -10000), or the top of a collision object
    /// standing on it within 100 units above, whichever is higher.
    float GroundHeight(float px, float pz);

    const PathGridParams& params;
    PathAtvGround* ground = nullptr;
    std::vector<PATH_ATV_Case> cells;
    std::vector<PATH_ATV_ALT_Case> heights;
};
