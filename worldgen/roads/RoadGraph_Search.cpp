/*
 * Finds a cheap chain of roads between two roads by a heuristic search over road ends. Ends that
 * fall on the same quarter point share one node, and each node stores the road and end by which it
 * was reached. SearchRoute resets the nodes, seeds the ends of both roads and then feeds open
 * nodes to ExpandNode, which prices the roads leaving a node and lists what it finds. Nodes are
 * not taken in strict cost order, so a node reached more cheaply later is opened again.
 * RebuildRoute finally follows the stored arrivals back from the best destination node.
 */
#include "worldgen/roads/RoadGraph.h"

#include "worldgen/roads/StockRoads.h"

#include <algorithm>
#include <cmath>

namespace {

// A node's word holds the road number in its low 24 bits, then the arrival end, the open flag and
// the closed flag. Road numbers must fit in those 24 bits.
constexpr uint32_t kNodeRoadMask = 0xFFFFFFu;
constexpr uint32_t kNodeAtEnd = 1u << 24;
constexpr uint32_t kNodeOpen = 1u << 25;
constexpr uint32_t kNodeClosed = 1u << 26;
constexpr float kNoRoute = 1e30f;

// Names the road a node was reached by and the end of that road lying at the node: road 5 at its
// last point gives 0x1000005. The node before it is therefore at the other end of the same road.
uint32_t ArrivalWord(int32_t road, int32_t end)
{
    return (static_cast<uint32_t>(road) & kNodeRoadMask) | (end != 0 ? kNodeAtEnd : 0u);
}

int32_t ArrivalRoad(uint32_t word)
{
    return static_cast<int32_t>(word & kNodeRoadMask);
}

int32_t ArrivalEnd(uint32_t word)
{
    return (word & kNodeAtEnd) != 0 ? 1 : 0;
}

} // namespace

/// The fixed ends of one search: the start and destination roads, their end nodes and the partial
/// costs from the start position to the start road's ends and from the destination road's ends
/// to the destination position.
struct RoadGraph::SearchEnds {
    int32_t startRoad = -1;
    int32_t destinationRoad = -1;
    int32_t function = -1;
    // The names read as start or destination road, then the first point (s) or the last point (e).
    float ss = 0.0f, se = 0.0f, ds = 0.0f, de = 0.0f;
    int32_t s0 = -1, s1 = -1, d0 = -1, d1 = -1;
    Vec2f destinationPoint;
    bool IsDestination(int32_t node) const { return node == d0 || node == d1; }
};

int32_t RoadGraph::FindNode(int32_t road, int32_t end)
{
    const QuarterPoint p = store->GetQuarterPoint(road, end == 0 ? 0 : store->Road(road).Count() - 1);
    const auto* slot = nodeSet.Find(p.x, p.z);
    return slot != nullptr ? slot->value : -1;
}

// Returns the node at a road end, making it if needed, or -1 when the table is full. With limit
// set the bound is kNodeLimit, otherwise kMaxNodes.
int32_t RoadGraph::GetNode(int32_t road, int32_t end, bool limit, bool& created)
{
    created = false;
    const QuarterPoint p = store->GetQuarterPoint(road, end == 0 ? 0 : store->Road(road).Count() - 1);
    if (const auto* slot = nodeSet.Find(p.x, p.z))
        return slot->value;
    if (nodeCount >= (limit ? kNodeLimit : kMaxNodes))
        return -1;
    bool inserted = false;
    nodeSet.FindOrInsert(p.x, p.z, nodeCount, inserted);
    Node& n = nodes[static_cast<size_t>(nodeCount)];
    // Clears what an earlier search left in this slot.
    n = Node{};
    n.word = ArrivalWord(road, end);
    n.x = p.x;
    n.z = p.z;
    created = true;
    return nodeCount++;
}

bool RoadGraph::SameRoadRoute(RoadRoute& route, const SearchEnds& ends)
{
    route.roads.clear();
    route.valid = 1;
    // The position with more road left to the last point lies nearer the first. With se = 70 and
    // de = 30 the trip runs toward the last point and costs 40.
    if (ends.se >= ends.de) {
        route.startDirection = 1;
        route.destinationDirection = 0;
        route.cost = ends.se - ends.de;
    } else {
        route.startDirection = 0;
        route.destinationDirection = 1;
        route.cost = ends.de - ends.se;
    }
    return true;
}

// Tries every road end that meets at node p and updates the node at the far end of each road. In a
// node, f is the cost so far plus h, and h is an estimate, or for a destination node the partial
// cost still to pay.
void RoadGraph::ExpandNode(int32_t p, const SearchEnds& ends, int32_t& chain, int32_t& listA, int32_t& listB,
                           float& best, int32_t& bestNode, bool& stopped)
{
    Node& pn = nodes[static_cast<size_t>(p)];
    pn.word = (pn.word & ~kNodeOpen) | kNodeClosed;
    int32_t startRoad = ArrivalRoad(pn.word);
    int32_t startEnd = ArrivalEnd(pn.word);
    int32_t r = startRoad;
    int32_t e = startEnd;
    // Rings are bounded like every ring walk of the store; a link that names no road ends it.
    for (int32_t steps = 0; steps < StockRoads::kMaxRingEnds * 4; ++steps) {
        const int32_t other = 1 - e;
        bool created = false;
        const int32_t q = GetNode(r, other, true, created);
        // A full table ends the whole search; SearchRoute then uses the best route found up to
        // that point, if there is one.
        if (q < 0) {
            stopped = true;
            return;
        }
        Node& qn = nodes[static_cast<size_t>(q)];
        const float c = GetEdgeCost(r, ends.function, e == 0 ? 1 : 0);
        // Taking h off f leaves the cost of reaching p.
        const float u = (pn.f - pn.h) + c;
        bool restarted = false;
        if (created) {
            // Node coordinates are in quarters of a unit, so 42 stands for 10.5.
            const float dx = static_cast<float>(qn.x) * 0.25f - ends.destinationPoint.x;
            const float dz = static_cast<float>(qn.z) * 0.25f - ends.destinationPoint.y;
            const float squared = dx * dx + dz * dz;
            qn.h = squared <= 1e-5f ? squared : std::sqrt(squared);
            qn.f = u + qn.h;
            // A new node that cannot beat the best route is closed without being listed, but a
            // cheaper way to it can still open it later.
            if (qn.f >= best) {
                qn.word |= kNodeClosed;
            } else {
                qn.word |= kNodeOpen;
                // Nodes no farther from the destination than p go to listA, which is worked off
                // first; detours wait in listB.
                int32_t& list = qn.h <= pn.h ? listA : listB;
                qn.next = list;
                list = q;
            }
        } else if (ends.IsDestination(q)) {
            // Here h is the exact rest of the trip, so the total is the cost of a complete route.
            // Destination nodes stay closed and are never expanded.
            const float total = u + qn.h;
            if (total < best) {
                best = total;
                qn.f = total;
                qn.word = (qn.word & ~(kNodeRoadMask | kNodeAtEnd)) | ArrivalWord(r, other);
                bestNode = q;
            }
        } else {
            const float total = u + qn.h;
            if (total < qn.f && total < best) {
                qn.f = total;
                qn.word = (qn.word & ~(kNodeRoadMask | kNodeAtEnd)) | ArrivalWord(r, other);
                // A closed node goes to the front of the current chain so its saving spreads next.
                // An open one is already linked in a list, so its next must stay untouched.
                if (qn.word & kNodeClosed) {
                    qn.word = (qn.word & ~kNodeClosed) | kNodeOpen;
                    qn.next = chain;
                    chain = q;
                }
            } else if (total >= qn.f && (qn.word & kNodeOpen)) {
                // Q is cheaper to reach than through P: perhaps P is cheaper through Q.
                const float v = (qn.f - qn.h) + GetEdgeCost(r, ends.function, e == 0 ? 0 : 1) + pn.h;
                // On success p is reached through q, and the ring walk starts a new full lap from
                // this road, so that ends already visited are priced again with the lower cost.
                if (v < pn.f) {
                    pn.f = v;
                    pn.word = (pn.word & ~(kNodeRoadMask | kNodeAtEnd)) | ArrivalWord(r, e);
                    startRoad = r;
                    startEnd = e;
                    restarted = true;
                }
            }
        }
        if (!restarted) {
            store->NextInRing(r, e);
            if (r >= store->GetNbItems() || (r == startRoad && e == startEnd))
                return;
        }
    }
}

// Fills the list backwards from the destination. For a trip 1, 2, 3, 4 the best node was reached
// by 3, the node at the other end of 3 by 2, and the next by start road 1, which stops the loop;
// reversing gives [2, 3].
bool RoadGraph::RebuildRoute(RoadRoute& route, int32_t bestNode, float best)
{
    route.roads.clear();
    int32_t current = bestNode;
    int32_t r = ArrivalRoad(nodes[static_cast<size_t>(current)].word);
    // Arrivals form a tree back to the start road; the bound only guards against a damaged one.
    for (int32_t steps = 0; r != route.startRoad; ++steps) {
        if (steps > nodeCount)
            return false;
        route.roads.push_back(r);
        const int32_t end = ArrivalEnd(nodes[static_cast<size_t>(current)].word);
        current = FindNode(r, 1 - end);
        if (current < 0)
            return false;
        r = ArrivalRoad(nodes[static_cast<size_t>(current)].word);
    }
    std::reverse(route.roads.begin(), route.roads.end());
    route.cost = best;
    route.valid = 1;
    const int32_t first = route.roads.empty() ? route.destinationRoad : route.roads.front();
    const int32_t last = route.roads.empty() ? route.startRoad : route.roads.back();
    // The roads next to the start and destination roads show by which end each of those is left or
    // entered.
    route.startDirection = store->IsJoinedAtEnd(first, route.startRoad) ? 1 : 0;
    route.destinationDirection = store->IsJoinedAtEnd(last, route.destinationRoad) ? 1 : 0;
    return true;
}

bool RoadGraph::SearchRoute(RoadRoute& route)
{
    // The count and the set must be reset together, because the set stores indices into nodes.
    nodeCount = 0;
    nodeSet.Forget();
    if (!bound || store == nullptr || route.costFunction < 0
        || route.costFunction >= static_cast<int32_t>(functions.size())
        || functions[static_cast<size_t>(route.costFunction)].references <= 0 || route.startRoad < 0
        || route.startRoad >= store->GetNbItems() || route.destinationRoad < 0
        || route.destinationRoad >= store->GetNbItems())
        return false;
    SearchEnds ends;
    ends.startRoad = route.startRoad;
    ends.destinationRoad = route.destinationRoad;
    ends.function = route.costFunction;
    ends.destinationPoint = route.destinationPoint;
    const RoadRecord& s = store->Road(ends.startRoad);
    const RoadRecord& d = store->Road(ends.destinationRoad);
    // Both roads must agree on the highway flag; a route between the two kinds is refused before
    // any search.
    if (s.HasFlags(roadflags::kHighwayNetwork) != d.HasFlags(roadflags::kHighwayNetwork))
        return false;

    // A road of one point has no segment (-1): its partial costs are taken at its only point.
    const int32_t a = std::clamp(route.startSegment, 0, s.Count() - 1);
    const int32_t b = std::clamp(route.destinationSegment, 0, d.Count() - 1);
    // Partial costs run from the first point of the segment, not from the snapped point. With 5
    // points and a = 2, ss covers points 0 to 2 and se points 2 to 4.
    ends.ss = PartialCost(ends.startRoad, 0, a + 1, 0, ends.function);
    ends.se = PartialCost(ends.startRoad, a, s.Count() - a, 1, ends.function);
    ends.ds = PartialCost(ends.destinationRoad, 0, b + 1, 1, ends.function);
    ends.de = PartialCost(ends.destinationRoad, b, d.Count() - b, 0, ends.function);
    if (ends.startRoad == ends.destinationRoad)
        return SameRoadRoute(route, ends);

    bool created = false;
    // The start nodes come first, so a node shared with the destination road keeps the start road
    // as its arrival and RebuildRoute stops there with an empty list.
    ends.s1 = GetNode(ends.startRoad, 1, false, created);
    ends.s0 = GetNode(ends.startRoad, 0, false, created);
    ends.d1 = GetNode(ends.destinationRoad, 1, false, created);
    ends.d0 = GetNode(ends.destinationRoad, 0, false, created);
    // A road whose ends share one node is refused, since the search tells directions apart by the
    // end nodes.
    if (ends.s0 == ends.s1 || ends.d0 == ends.d1)
        return false;

    float best = kNoRoute;
    int32_t bestNode = -1;
    const auto seedDestination = [&](int32_t dn, float toDestination) {
        float found = kNoRoute;
        if (ends.s1 == dn)
            found = ends.se + toDestination;
        else if (ends.s0 == dn)
            found = ends.ss + toDestination;
        // No comparison with best is needed: if both destination nodes are found here, both start
        // nodes are destinations, and the branch below compares their costs itself.
        if (found < kNoRoute) {
            best = found;
            bestNode = dn;
        }
        Node& n = nodes[static_cast<size_t>(dn)];
        n.f = found;
        n.h = toDestination;
        n.word = (n.word & ~kNodeOpen) | kNodeClosed;
    };
    seedDestination(ends.d1, ends.de);
    seedDestination(ends.d0, ends.ds);

    const Vec2f gap = route.destinationPoint - route.startPoint;
    const float straight = gap.Length();
    Node& n0 = nodes[static_cast<size_t>(ends.s0)];
    Node& n1 = nodes[static_cast<size_t>(ends.s1)];
    // The two roads meet at both ends, so the cheaper meeting point wins without a search; on a
    // tie it is the start road's first point.
    if (ends.IsDestination(ends.s0) && ends.IsDestination(ends.s1)) {
        route.roads.clear();
        route.valid = 1;
        const bool viaEnd = n0.f > n1.f;
        const int32_t through = viaEnd ? ends.s1 : ends.s0;
        route.startDirection = viaEnd ? 1 : 0;
        route.destinationDirection = through == ends.d1 ? 1 : 0;
        route.cost = nodes[static_cast<size_t>(through)].f;
        return true;
    }

    int32_t listA = -1;
    int32_t listB = -1;
    const auto open = [&](int32_t node, float partial) {
        Node& n = nodes[static_cast<size_t>(node)];
        // Both start nodes get the same estimate, measured from the start point. It only has to
        // match what is added to f, as ExpandNode subtracts it again.
        n.h = straight;
        n.f = straight + partial;
        n.word |= kNodeOpen;
        n.next = listA;
        listA = node;
    };
    // A start node that is also a destination already has its complete route from the seeding.
    if (!ends.IsDestination(ends.s0))
        open(ends.s0, ends.ss);
    if (!ends.IsDestination(ends.s1))
        open(ends.s1, ends.se);

    bool stopped = false;
    while (!stopped) {
        // Takes over the whole list, leaving it empty to collect the nodes found meanwhile; listB
        // gets its turn only when listA has run dry.
        int32_t chain = listA;
        if (chain >= 0) {
            listA = -1;
        } else {
            chain = listB;
            listB = -1;
        }
        if (chain < 0)
            break;
        while (chain >= 0 && !stopped) {
            const int32_t p = chain;
            // Read before the call, because ExpandNode may put reopened nodes in front of chain.
            chain = nodes[static_cast<size_t>(p)].next;
            ExpandNode(p, ends, chain, listA, listB, best, bestNode, stopped);
        }
    }
    if (bestNode < 0)
        return false;
    return RebuildRoute(route, bestNode, best);
}
