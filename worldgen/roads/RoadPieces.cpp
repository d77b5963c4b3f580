#include "worldgen/roads/RoadPieces.h"

#include "engine/kernel/Log_Z.h"
#include "worldgen/roads/PackedRoadPoint.h"
#include "worldgen/roads/RoadRecord.h"
#include "worldgen/roads/StockRoads.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A packed point lies at most 4095 quarter units from the box minimum, which is the smallest
// quarter coordinate rounded down to a multiple of 8: a spread of 4088 always packs.
constexpr int32_t kPieceSpread = packedroadpoint::kMaxOffset - 7;
constexpr auto kPieceMaxPoints = static_cast<int32_t>(RoadRecord::kMaxPoints);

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

/// The spacing of the points put into a segment too long for one record: half a record's reach.
constexpr float kSplitSpacing = 500.0f;

/// The points with every segment longer than a record packs cut by evenly spaced points on it.
std::vector<Vec2f> WithShortSegments(const Vec2f* points, int32_t count)
{
    std::vector<Vec2f> out;
    out.reserve(static_cast<size_t>(count));
    out.push_back(points[0]);
    for (int32_t i = 1; i < count; ++i) {
        const Vec2f& a = points[i - 1];
        const Vec2f& b = points[i];
        const float spread = std::max(std::fabs(b.x - a.x), std::fabs(b.y - a.y));
        const int32_t steps = spread > kSplitSpacing ? static_cast<int32_t>(std::ceil(spread / kSplitSpacing)) : 1;
        for (int32_t k = 1; k < steps; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(steps);
            out.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
        }
        out.push_back(b);
    }
    return out;
}

} // namespace

int32_t AddRoadInPieces(StockRoads& store, const Vec2f* points, int32_t count, uint8_t type)
{
    if (count < 1)
        return -1;
    for (int32_t i = 0; i < count; ++i) {
        if (!(std::fabs(points[i].x) <= StockRoads::kMaxCoordinate) || !(std::fabs(points[i].y) <= StockRoads::kMaxCoordinate))
            return store.AddRoad(points, count, type);   // the store refuses it with its own line
    }
    std::vector<Vec2f> road = WithShortSegments(points, count);
    const auto total = static_cast<int32_t>(road.size());
    // Piece ends: each piece runs from the previous end to the last point its box still takes,
    // and holds no more points than a record does.
    std::vector<int32_t> ends;
    int32_t start = 0;
    while (start < total - 1 || ends.empty()) {
        PieceBox box({ToQuarterUnits(road[static_cast<size_t>(start)].x), ToQuarterUnits(road[static_cast<size_t>(start)].y)});
        int32_t end = start;
        while (end + 1 < total && end + 1 - start < kPieceMaxPoints) {
            const Vec2f& p = road[static_cast<size_t>(end + 1)];
            const QuarterPoint next{ToQuarterUnits(p.x), ToQuarterUnits(p.y)};
            if (!box.Takes(next))
                break;
            box.Add(next);
            ++end;
        }
        if (end == start && total > 1) {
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
        if (store.AddRoad(road.data() + start, n, type) < 0) {
            for (int32_t r = store.GetNbItems() - 1; r >= first; --r)
                store.DeleteRoad(r);
            return -1;
        }
        start = end;
    }
    return first;
}
