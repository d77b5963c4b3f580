#include "game/ai/PathAtvCache.h"

#include "game/ai/AIRoadTypeTable.h"
#include "game/ai/PathAtvGround.h"

#include <algorithm>
#include <cmath>

namespace {

// Big-lake water deeper than this refuses the cell.
constexpr float kDeepWater = 0.2f;
// The slope is measured over two diagonal pairs, 4 cells across.
constexpr float kSlopeSpan = 40.0f;
// The cosine from which the slope factor rises, its scale and the least divisor (factor 100).
constexpr float kFlatCosine = 0.85f;
constexpr float kSlopeScale = 6.666668f;
constexpr float kLeastSlopeDivisor = 0.01f;
// Heights below this are no terrain.
constexpr float kLowestHeight = -10000.0f;
// A cell's height is the top of what stands on it (a bridge, a rock, a building) when the ray
// down from this far above the terrain meets it.
constexpr float kObjectRayReach = 100.0f;

} // namespace

PATH_ATV_Cache::PATH_ATV_Cache(const PathGridParams& params)
    : params(params), cells(static_cast<size_t>(params.cacheSize)), heights(static_cast<size_t>(params.cacheSize))
{
}

void PATH_ATV_Cache::SetGround(PathAtvGround* newGround)
{
    if (newGround == ground)
        return;
    ground = newGround;
    Clear();
}

void PATH_ATV_Cache::Clear()
{
    std::fill(cells.begin(), cells.end(), PATH_ATV_Case());
    std::fill(heights.begin(), heights.end(), PATH_ATV_ALT_Case());
}

float PATH_ATV_Cache::Height(int32_t x, int32_t y)
{
    PATH_ATV_ALT_Case& cell = heights[Slot(x, y)];
    if (cell.x != x || cell.y != y) {
        budget -= 1.0f;
        ++computed;
        cell.x = x;
        cell.y = y;
        cell.height = ground != nullptr ? GroundHeight(static_cast<float>(x) * params.cellSize,
                                                       static_cast<float>(y) * params.cellSize)
                                        : 0.0f;
    }
    return cell.height;
}

float PATH_ATV_Cache::GroundHeight(float px, float pz)
{
    const float terrain = std::max(ground->Height(px, pz), kLowestHeight);
    const float top = ground->ObjectTopBelow(px, pz, terrain + kObjectRayReach, kObjectRayReach);
    return std::max(terrain, top);
}

const PATH_ATV_Case& PATH_ATV_Cache::Cell(int32_t x, int32_t y)
{
    PATH_ATV_Case& cell = cells[Slot(x, y)];
    if (cell.x != x || cell.y != y) {
        budget -= 1.0f;
        ++computed;
        ComputeCell(cell, x, y);
    }
    return cell;
}

void PATH_ATV_Cache::ComputeCell(PATH_ATV_Case& cell, int32_t x, int32_t y)
{
    cell = PATH_ATV_Case();
    cell.x = x;
    cell.y = y;
    if (ground == nullptr)
        return;
    const float px = static_cast<float>(x) * params.cellSize;
    const float pz = static_cast<float>(y) * params.cellSize;
    int32_t type = -1;
    const float road = ground->NearestRoad(px, pz, params.diagonal, type);
    if (road < PathAtvGround::kNoRoad) {
        cell.road = 1;
        cell.ground = road / params.diagonal * 0.1f + AIRoadTypeTable(type).pathCost;
        return;
    }
    // Two height differences across each axis, each over two cells: a slope over 40 units.
    const float a = Height(x + 1, y + 1);
    const float b = Height(x + 1, y - 1);
    const float c = Height(x - 1, y + 1);
    const float d = Height(x - 1, y - 1);
    const float dx = (a + b) - (c + d);
    const float dz = (a + c) - (b + d);
    const float cosine = kSlopeSpan / std::sqrt(dx * dx + kSlopeSpan * kSlopeSpan + dz * dz);
    cell.slope = 1.0f / std::max((cosine - kFlatCosine) * kSlopeScale, kLeastSlopeDivisor);
    cell.roughness = ground->Roughness(px, pz);
    cell.ground = ground->BigLakeDepth(px, pz) > kDeepWater ? -1.0f : 1.0f;
}
