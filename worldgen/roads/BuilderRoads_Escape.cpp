/*
 * Decides whether a road could get out of a circle around a point, and if not, looks for a nearby
 * point where it could. FindEscapePoint walks an outward spiral and hands each position to
 * ProbeEscape, which floods the grid from that position until a passable cell lies beyond the
 * radius. Both are const; the only result besides the bool is the caller's point, moved on
 * success.
 */
#include "worldgen/roads/BuilderRoads.h"

#include <cmath>
#include <functional>
#include <queue>
#include <unordered_map>
#include <vector>

namespace {

constexpr float kEscapeAngleStep = 0.31415927f;
constexpr float kEscapeFullTurn = 6.2831855f;
constexpr float kEscapeDistanceStep = 250.0f;

int64_t EscapeCellKey(int32_t x, int32_t z)
{
    // The unsigned cast stops a negative z from sign-extending into the half that holds x: (0, -1)
    // gives 0x00000000FFFFFFFF.
    return (static_cast<int64_t>(x) << 32) ^ static_cast<int64_t>(static_cast<uint32_t>(z));
}

struct EscapeEntry {
    float key;
    int32_t x;
    int32_t z;
    RoadSample sample;
    bool operator>(const EscapeEntry& o) const { return key > o.key; }
};

} // namespace

bool BuilderRoads::ProbeEscape(float x, float z, float radius, const RoadSampleFunction& sample,
                               RoadCostFunction test) const
{
    const float radiusSq = radius * radius;
    const int32_t cx = CellIndex(x);
    const int32_t cz = CellIndex(z);
    std::unordered_map<int64_t, bool> seen;
    // Keyed by radius^2 - distance^2: the cells farthest out are expanded first.
    std::priority_queue<EscapeEntry, std::vector<EscapeEntry>, std::greater<EscapeEntry>> pending;
    RoadSample first;
    sample(static_cast<float>(cx) * kCellSize, static_cast<float>(cz) * kCellSize, first);
    seen[EscapeCellKey(cx, cz)] = true;
    // The start cell is queued without a mark or cost check, and ranks as if at distance zero.
    pending.push({radiusSq, cx, cz, first});
    while (!pending.empty()) {
        const EscapeEntry e = pending.top();
        pending.pop();
        for (int32_t d = 0; d < 8; ++d) {
            const int32_t nx = e.x + kGridSteps[d][0];
            const int32_t nz = e.z + kGridSteps[d][1];
            if (seen.count(EscapeCellKey(nx, nz)) != 0 || CellMark(nx, nz) == MARK_BLOCKED)
                continue;
            // A radius wider than any world would flood without end, as an unreachable goal would.
            if (static_cast<int32_t>(seen.size()) >= kMaxSearchNodes)
                return false;
            // Marked before the cost test, so a refused cell also counts towards the node limit
            // and is not retried from another neighbour.
            seen[EscapeCellKey(nx, nz)] = true;
            RoadSample s;
            const float wx = static_cast<float>(nx) * kCellSize;
            const float wz = static_cast<float>(nz) * kCellSize;
            sample(wx, wz, s);
            // A negative cost means the step from e to this cell is refused.
            if (test(s, e.sample, 1.0f) < 0.0f)
                continue;
            const float dSq = (wx - x) * (wx - x) + (wz - z) * (wz - z);
            if (dSq > radiusSq)
                return true;
            pending.push({radiusSq - dSq, nx, nz, s});
        }
    }
    return false;
}

bool BuilderRoads::FindEscapePoint(Vec2f& point, float radius, const RoadSampleFunction& sample,
                                   RoadCostFunction test) const
{
    // The spiral is bounded: a point walled in on every side would otherwise search forever.
    float angle = 0.0f;
    float distance = 0.0f;
    for (int32_t t = 0; t < kMaxEscapeTries; ++t) {
        // Try 0 is the point itself; try 5 has turned about 1.57 radians at distance 1250, so it
        // lands near (x, y + 1250).
        const Vec2f p(point.x + distance * std::cos(angle), point.y + distance * std::sin(angle));
        if (ProbeEscape(p.x, p.y, radius, sample, test)) {
            point = p;
            return true;
        }
        angle += kEscapeAngleStep;
        if (angle >= kEscapeFullTurn)
            angle -= kEscapeFullTurn;
        distance += kEscapeDistanceStep;
    }
    // On failure point keeps its original value.
    return false;
}
