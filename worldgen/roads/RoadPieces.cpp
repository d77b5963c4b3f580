#include "worldgen/roads/RoadPieces.h"

#include "engine/kernel/Log_Z.h"
#include "worldgen/roads/PackedRoadPoint.h"
#include "worldgen/roads/StockRoads.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A packed point lies at most 4095 quarter units from the box minimum, which is the smallest
// quarter coordinate rounded down to a multiple of 8: a spread of 4088 always packs.
constexpr int32_t kPieceSpread = packedroadpoint::kMaxOffset - 7;

struct PieceBox {
    int32_t minX, minZ, maxX, maxZ;

    explicit PieceBox(const QuarterPoint& p) : minX(p.x), minZ(p.z), maxX(p.x), maxZ(p.z) {}
    bool Takes(const QuarterPoint& p) const
    {
        return std::max(maxX, p.x) - std::min(minX, p.x) <= kPieceSpread
               && std::max(maxZ, p.z) - std::min(minZ, p.z) <= kPieceSpread;
    }
    void Add(const QuarterPoint& p)
    {
        minX = std::min(minX, p.x);
        minZ = std::min(minZ, p.z);
        maxX = std::max(maxX, p.x);
        maxZ = std::max(maxZ, p.z);
    }
};

} // namespace

int32_t AddRoadInPieces(StockRoads& store, const Vec2f* points, int32_t count, uint8_t type)
{
    if (count < 1)
        return -1;
    for (int32_t i = 0; i < count; ++i) {
        if (!(std::fabs(points[i].x) <= StockRoads::kMaxCoordinate) || !(std::fabs(points[i].y) <= StockRoads::kMaxCoordinate))
            return store.AddRoad(points, count, type);   // the store refuses it with its own line
    }
    // Piece ends: each piece runs from the previous end to the last point its box still takes.
    std::vector<int32_t> ends;
    int32_t start = 0;
    while (start < count - 1 || ends.empty()) {
        PieceBox box({ToQuarterUnits(points[start].x), ToQuarterUnits(points[start].y)});
        int32_t end = start;
        while (end + 1 < count) {
            const QuarterPoint next{ToQuarterUnits(points[end + 1].x), ToQuarterUnits(points[end + 1].y)};
            if (!box.Takes(next))
                break;
            box.Add(next);
            ++end;
        }
        if (end == start && count > 1) {
            LogF(kLogChannel, 0, ">? AddRoadInPieces: segment %d of a road is longer than a road record packs", start);
            return -1;
        }
        ends.push_back(end);
        start = end;
    }
    const int32_t first = store.GetNbItems();
    start = 0;
    for (int32_t end : ends) {
        int32_t n = end - start + 1;
        if (store.AddRoad(points + start, n, type) < 0) {
            for (int32_t road = store.GetNbItems() - 1; road >= first; --road)
                store.DeleteRoad(road);
            return -1;
        }
        start = end;
    }
    return first;
}
