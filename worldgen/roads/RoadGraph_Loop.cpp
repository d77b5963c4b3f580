/*
 * Searches a rectangle for a loop of roads, collects its ATV roads and places cursors along a
 * loop. FindLoop runs a depth-first search from each candidate road; the search records arrivals
 * in the graph's nodes, and TraceLoop follows them back to count or write the loop, so it must run
 * before the nodes are reused. The nodes and their set are shared with the route search, so a loop
 * search overwrites what that left there. Lengths here are polyline lengths, not registered costs.
 */
#include "worldgen/roads/RoadGraph.h"

#include "worldgen/roads/StockRoads.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Node word bits shared with the route search: the arrival road, its end at the node, open.
constexpr uint32_t kLoopNodeRoadMask = 0xFFFFFFu;
constexpr uint32_t kLoopNodeAtEnd = 1u << 24;
constexpr uint32_t kLoopNodeOpen = 1u << 25;

constexpr int32_t kLoopCandidates = 20000;
constexpr int32_t kAtvCandidates = 1024;
// A loop of more roads than this ends the scan of candidates at once.
constexpr int32_t kLongEnoughLoop = 9;
constexpr uint8_t kLoopAtvDirtType = 13;
constexpr uint8_t kLoopAtvTarmacType = 15;
// How far ahead of a loop cursor LoopPointAhead looks.
constexpr float kLoopLookAhead = 10.0f;

// Types 13 to 15 lie between the two ranges, so the types CollectAtvRoads gathers cannot join a
// loop.
bool LoopTypeAllowed(uint8_t type)
{
    // CHEMIN_DOUBLE to ROUTE_DOUBLE, then ATV_FLAT, BRIDGE, HIGHWAY, RUNWAY and ATV_BUMP.
    return (type >= 6 && type <= 12) || (type >= 16 && type <= 20);
}

/// One node of the depth-first loop search and where its ring walk stands.
struct LoopFrame {
    int32_t node = -1;
    int32_t parent = -1;
    // Length of the roads from the start node to this one.
    float cost = 0.0f;
    // The ring entry this node was reached by; the walk starts here and ends on coming back to it.
    int32_t arrivalRoad = -1;
    int32_t arrivalEnd = 0;
    int32_t road = -1;
    int32_t end = 0;
    int32_t steps = 0;
};

float LoopRoadLength(const StockRoads& store, int32_t road)
{
    return store.GetPolylineLength(road, store.Road(road).Count(), 0);
}

} // namespace

/// The rectangle and the best loop of one loop search.
struct RoadGraph::LoopSearch {
    Vec2f minCorner;
    Vec2f maxCorner;
    int32_t target = -1;
    // Negative while no loop has been closed.
    float bestLength = -1.0f;
    std::vector<LoopFrame> stack;
};

bool RoadGraph::IsLoopRoad(int32_t road) const
{
    if (store == nullptr || road < 0 || road >= store->GetNbItems())
        return false;
    const RoadRecord& r = store->Road(road);
    return LoopTypeAllowed(r.Type()) && !r.HasFlags(roadflags::kNoLoop) && !store->IsClosedLoop(road);
}

void RoadGraph::RunLoopSearch(LoopSearch& search, int32_t start)
{
    search.bestLength = -1.0f;
    search.target = start;
    search.stack.clear();
    Node& first = nodes[static_cast<size_t>(start)];
    first.word |= kLoopNodeOpen;
    LoopFrame top;
    top.node = start;
    // The frame keeps its own copy of the arrival because closing a loop rewrites the start node's
    // word, while this frame still needs the old one to end its ring walk.
    top.arrivalRoad = static_cast<int32_t>(first.word & kLoopNodeRoadMask);
    top.arrivalEnd = (first.word & kLoopNodeAtEnd) != 0 ? 1 : 0;
    top.road = top.arrivalRoad;
    top.end = top.arrivalEnd;
    search.stack.push_back(top);
    // An explicit stack: a search may run as deep as the node storage.
    while (!search.stack.empty()) {
        LoopFrame& f = search.stack.back();
        // A ring walk ends back at its arrival entry; the step limit and the road range end it
        // when the ring does not lead back there.
        if (f.steps > StockRoads::kMaxRingEnds || f.road >= store->GetNbItems()
            || (f.steps > 0 && f.road == f.arrivalRoad && f.end == f.arrivalEnd)) {
            search.stack.pop_back();
            continue;
        }
        const int32_t r = f.road;
        const int32_t e = f.end;
        // Advancing before the road is examined lets the frame resume at its next ring entry once
        // deeper frames are popped.
        store->NextInRing(f.road, f.end);
        ++f.steps;
        if (r == f.arrivalRoad || !IsLoopRoad(r))
            continue;
        bool created = false;
        // The road is left at end e, so the node reached is the one at its other end, 1 - e.
        const int32_t q = GetNode(r, 1 - e, false, created);
        if (q < 0) {
            // The node storage is full: the best loop so far stands.
            search.stack.clear();
            return;
        }
        Node& qn = nodes[static_cast<size_t>(q)];
        const float cost = f.cost + LoopRoadLength(*store, r);
        if (!created) {
            // Each node keeps its first arrival, so a known node matters just when it is the
            // target. The parent test rejects going out by one road and straight back by a second
            // one between the same two nodes, so a loop has at least 3 roads. Among closings from
            // one start the longest wins.
            if (q == search.target && q != f.parent && cost > search.bestLength) {
                search.bestLength = cost;
                // Makes the closing road the target's arrival, which is where TraceLoop begins;
                // the other bits stay. Road 300 arriving with its end 1 gives 300 + 16777216 in
                // the low 25 bits.
                qn.word = (qn.word & ~(kLoopNodeRoadMask | kLoopNodeAtEnd)) | (static_cast<uint32_t>(r) & kLoopNodeRoadMask)
                          | (1 - e != 0 ? kLoopNodeAtEnd : 0u);
            }
            continue;
        }
        qn.word |= kLoopNodeOpen;
        // Nodes store quarter units, so 10 means 2.5. The corners' y is compared with z. A node
        // outside the rectangle stays in the set but is not explored further.
        const float x = static_cast<float>(qn.x) * 0.25f;
        const float z = static_cast<float>(qn.z) * 0.25f;
        if (x < search.minCorner.x || x > search.maxCorner.x || z < search.minCorner.y || z > search.maxCorner.y)
            continue;
        // A loop closed below this depth would not fit a RoadLoop.
        if (search.stack.size() >= static_cast<size_t>(RoadLoop::kMaxRoads))
            continue;
        // A stack of kMaxRoads frames has kMaxRoads - 1 roads behind its top, so a closing road
        // there just fills a RoadLoop.
        LoopFrame next;
        next.node = q;
        next.parent = f.node;
        next.cost = cost;
        next.arrivalRoad = r;
        next.arrivalEnd = 1 - e;
        next.road = r;
        next.end = 1 - e;
        // This may move the stack's storage and invalidate f, so it must stay the last step of the
        // pass.
        search.stack.push_back(next);
    }
}

int32_t RoadGraph::TraceLoop(int32_t target, RoadLoop* loop)
{
    // From the target back along the arrivals: the closing road first, the first road last.
    std::vector<int32_t> roads;
    int32_t current = target;
    do {
        const uint32_t word = nodes[static_cast<size_t>(current)].word;
        const int32_t road = static_cast<int32_t>(word & kLoopNodeRoadMask);
        const int32_t end = (word & kLoopNodeAtEnd) != 0 ? 1 : 0;
        roads.push_back(road);
        // The node at the road's other end is the one before it in the loop. The size test in the
        // loop condition stops a chain that never comes back to the target.
        current = FindNode(road, 1 - end);
    } while (current >= 0 && current != target && static_cast<int32_t>(roads.size()) <= nodeCount);
    if (current != target)
        return 0;
    const int32_t count = static_cast<int32_t>(roads.size());
    if (count > RoadLoop::kMaxRoads)
        return 0;
    if (loop != nullptr) {
        // Turns the roads into travel order: arrivals c, b, a become a, b, c.
        std::reverse(roads.begin(), roads.end());
        loop->count = static_cast<uint16_t>(count);
        loop->length = 0.0f;
        for (int32_t i = 0; i < count; ++i) {
            loop->roads[static_cast<size_t>(i)] = roads[static_cast<size_t>(i)];
            loop->length += LoopRoadLength(*store, roads[static_cast<size_t>(i)]);
        }
    }
    return count;
}

int32_t RoadGraph::FindLoop(const Vec2f& minCorner, const Vec2f& maxCorner, RoadLoop& loop)
{
    loop.count = 0;
    loop.length = 0.0f;
    if (!bound || store == nullptr)
        return 0;
    std::vector<int32_t> candidates(static_cast<size_t>(kLoopCandidates));
    const int32_t found = store->RoadsInsideBox(minCorner, maxCorner, candidates.data(), kLoopCandidates);
    LoopSearch search;
    search.minCorner = minCorner;
    search.maxCorner = maxCorner;
    int32_t start = -1;
    const auto searchFrom = [&](int32_t road) {
        // Every search starts with no nodes, since a node left from an earlier candidate would
        // count as already visited.
        nodeCount = 0;
        nodeSet.Forget();
        bool created = false;
        // The candidate is the start node's arrival, so the search never leaves by it there; it
        // can join the loop only as the closing road.
        start = GetNode(road, 1, false, created);
        RunLoopSearch(search, start);
        return search.bestLength < 0.0f ? 0 : TraceLoop(start, nullptr);
    };
    int32_t bestRoad = -1;
    int32_t bestCount = 0;
    for (int32_t i = 0; i < found; ++i) {
        const int32_t road = candidates[static_cast<size_t>(i)];
        if (!IsLoopRoad(road))
            continue;
        const int32_t count = searchFrom(road);
        // Candidates compete by number of roads, and a tie keeps the earlier one.
        if (count > bestCount) {
            bestCount = count;
            bestRoad = road;
        }
        if (count > kLongEnoughLoop)
            break;
    }
    if (bestCount <= 2)
        return 0;
    // The nodes hold the last candidate's search, not the best one's, so the winner is searched
    // again before its loop is written out.
    searchFrom(bestRoad);
    return TraceLoop(start, &loop);
}

int32_t RoadGraph::CollectAtvRoads(const Vec2f& minCorner, const Vec2f& maxCorner, RoadLoop& loop) const
{
    loop.count = 0;
    loop.length = 0.0f;
    if (store == nullptr)
        return 0;
    std::vector<int32_t> inside(static_cast<size_t>(kAtvCandidates));
    const int32_t found = store->RoadsInsideBox(minCorner, maxCorner, inside.data(), kAtvCandidates);
    // Drops the unused slots, whose zeros would otherwise be sorted in as road 0.
    inside.resize(static_cast<size_t>(found));
    // Sorting comes before the size limit below, so a full list holds the matching roads of lowest
    // index among those found.
    std::sort(inside.begin(), inside.end());
    for (int32_t road : inside) {
        const uint8_t type = store->Road(road).Type();
        if (type != kLoopAtvDirtType && type != kLoopAtvTarmacType)
            continue;
        // The list keeps what a loop holds; roads beyond it are left out.
        if (loop.count >= RoadLoop::kMaxRoads)
            break;
        loop.roads[loop.count++] = road;
        loop.length += LoopRoadLength(*store, road);
    }
    return loop.count;
}

void RoadGraph::SetLoopCursor(LoopCursor& cursor, const RoadLoop& loop, float distance) const
{
    cursor.loop = &loop;
    cursor.roadIndex = 0;
    cursor.segmentStart = 0.0f;
    cursor.segmentEnd = 0.0f;
    cursor.segmentDirection = {};
    cursor.segmentPoint = {};
    cursor.distance = 0.0f;
    // Everything but the cursor's direction has been reset by now, so an early return leaves a
    // cursor at distance 0. The negated comparison also rejects a length that is not a number.
    if (store == nullptr || loop.count == 0 || !(loop.length > 0.0f) || !std::isfinite(distance))
        return;
    // With a length of 100, 250 becomes 50 and -10 becomes 90.
    float d = std::fmod(distance, loop.length);
    if (d < 0.0f)
        d += loop.length;
    // Adding the length to a tiny negative remainder can round to the full length, which is the
    // same place as 0.
    if (d >= loop.length)
        d = 0.0f;
    cursor.distance = d;
    float at = 0.0f;
    for (int32_t i = 0; i < loop.count; ++i) {
        const int32_t road = loop.roads[static_cast<size_t>(i)];
        const float length = LoopRoadLength(*store, road);
        // With roads of 40, 30 and 30, distance 55 passes the first and stops on the second, which
        // starts at 40. The last road is never passed, so rounding in the sums cannot run off the
        // loop.
        if (at + length <= d && i + 1 < loop.count) {
            at += length;
            continue;
        }
        // The road runs along the loop in point order when the next road joins at its end.
        const int32_t next = loop.roads[static_cast<size_t>((i + 1) % loop.count)];
        const bool forward = store->IsJoinedAtEnd(next, road);
        const int32_t count = store->Road(road).Count();
        cursor.roadIndex = i;
        // The k == 0 case gives a road of one point a single pass, with a segment of no length.
        for (int32_t k = 0; k + 1 < count || k == 0; ++k) {
            // Against point order the points are read from the back: with 4 points, the first
            // segment runs from point 3 to point 2.
            const Vec2f a = store->GetPoint(road, forward ? k : count - 1 - k);
            const Vec2f b = count > 1 ? store->GetPoint(road, forward ? k + 1 : count - 2 - k) : a;
            const float segment = (b - a).Length();
            cursor.segmentStart = at;
            cursor.segmentEnd = at + segment;
            cursor.segmentPoint = a;
            cursor.segmentDirection = segment > 0.0f ? (b - a) / segment : Vec2f{};
            // The last segment is accepted even if rounding leaves d slightly beyond it.
            if (at + segment > d || k + 2 >= count)
                return;
            at += segment;
        }
        return;
    }
}

Vec2f RoadGraph::LoopPointAhead(const LoopCursor& cursor) const
{
    if (cursor.loop == nullptr)
        return {};
    LoopCursor ahead;
    // SetLoopCursor does the wrapping: on a loop of 100, 95 going forward gives 5 and 4 going
    // backward gives 94. The work is done on a local cursor, so the caller's does not move.
    SetLoopCursor(ahead, *cursor.loop, cursor.distance + (cursor.direction >= 0 ? kLoopLookAhead : -kLoopLookAhead));
    return ahead.Position();
}
