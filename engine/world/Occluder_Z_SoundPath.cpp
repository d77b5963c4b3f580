#include "engine/maths/ScalarMath.h"
#include "engine/world/Occluder_Z.h"
#include "engine/world/SoundPathRecord.h"

#include <vector>

namespace {

// Search limits: a query that needs more nodes or active slots fails, even when a way exists.
constexpr size_t kMaxNodes = 190;
constexpr size_t kMaxActive = 118;
constexpr float kNoWay = 1e10f;
// Flags that close a polygon to sound.
constexpr uint16_t kClosedToSound = ZonePolygon::kFlagMarkedWall | ZonePolygon::kFlagSoundClosed;
// Portal bits of the edge kinds: bit 2k of every edge k.
constexpr uint16_t kPortalBits = 0x5555;

/// A point of a way through the zone: a portal point (the start point for the first node).
struct SearchNode {
    int32_t parent;
    float distance;         ///< along the way from the start point
    Vec2f point;
    int32_t portal;         ///< the record it was reached through; -1 for the start
    int32_t depth;
    uint16_t polygon;
};

bool Fail(SoundPathRecord& record)
{
    record.distanceFactor = 1.0f;
    record.firstIndex = -1;
    record.goalPolygon = -1;
    record.startPolygon = -1;
    return false;
}

} // namespace

bool Occluder_Z::FindSoundPath(const Vec3f& start, const Vec3f& goal, int32_t goalPolygon, SoundPathRecord& record)
{
    int32_t startPolygon = -1;
    if (goalPolygon < 0 || static_cast<uint32_t>(goalPolygon) >= polygons.GetCount() ||
        !FindPolygonAt(start, startPolygon))
        return Fail(record);
    if (startPolygon == goalPolygon)
        return false;
    if (visited.Size() != polygons.GetCount())
        SizeWorkSets();
    visited.ClearAll();
    visited.Set(static_cast<uint32_t>(startPolygon));

    const Vec2f goalPoint(goal.x, goal.z);
    std::vector<SearchNode> nodes;
    nodes.reserve(kMaxNodes + 2 * ZonePolygon::kMaxEdges);
    nodes.push_back(SearchNode{-1, 0.0f, Vec2f(start.x, start.z), -1, 0, static_cast<uint16_t>(startPolygon)});
    std::vector<uint32_t> active{0};
    float best = kNoWay;
    bool found = false;

    while (!active.empty()) {
        size_t slot = 0;
        while (slot < active.size()) {
            if (active.size() > kMaxActive || nodes.size() > kMaxNodes)
                return Fail(record);
            const uint32_t index = active[slot];
            const SearchNode node = nodes[index];
            if (node.distance > best) {
                active.erase(active.begin() + static_cast<std::ptrdiff_t>(slot));
                continue;
            }
            const ZonePolygon& polygon = polygons[node.polygon];
            // Kind bits past the polygon's own edges name no portal record.
            const int32_t kindEdges = polygon.edgeCount < 8 ? polygon.edgeCount : 8;
            const uint32_t ownBits = (1u << (2 * kindEdges)) - 1u;
            auto remaining = static_cast<uint16_t>(polygon.edgeKinds & ownBits);
            uint32_t portalRecord = polygon.firstPortal;
            bool produced = false;
            for (; (remaining & kPortalBits) != 0; remaining = static_cast<uint16_t>(remaining >> 2)) {
                if ((remaining & 1) == 0)
                    continue;
                const ZonePortal& portal = portals[portalRecord];
                const Vec2f portalPoint(portal.x, portal.z);
                const float way = node.distance + (portalPoint - node.point).Length();
                if (portal.neighbour == goalPolygon) {
                    const float total = way + (goalPoint - portalPoint).Length();
                    if (total < best) {
                        best = total;
                        found = true;
                    }
                } else if (!visited.Test(portal.neighbour) && (polygons[portal.neighbour].flags & kClosedToSound) == 0) {
                    visited.Set(portal.neighbour);
                    nodes.push_back(SearchNode{static_cast<int32_t>(index), way, portalPoint,
                                               static_cast<int32_t>(portalRecord), node.depth + 1, portal.neighbour});
                    const auto child = static_cast<uint32_t>(nodes.size() - 1);
                    produced = true;
                    if ((static_cast<uint16_t>(remaining >> 2) & kPortalBits) != 0) {
                        active.push_back(child);
                    } else {
                        active[slot] = child;
                    }
                }
                ++portalRecord;
            }
            if (!produced)
                active.erase(active.begin() + static_cast<std::ptrdiff_t>(slot));
            else
                ++slot;
        }
    }
    if (!found)
        return Fail(record);
    record.goalPolygon = goalPolygon;
    record.startPolygon = startPolygon;
    // A zero straight distance would give no factor at all; the way then counts as straight.
    const float factor = record.straightDistance > kNearZero ? best / record.straightDistance : 1.0f;
    record.distanceFactor = factor > 1.0f ? factor : 1.0f;
    return true;
}
