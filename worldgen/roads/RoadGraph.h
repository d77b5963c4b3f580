#pragma once

#include "worldgen/roads/IntPairHashSet.h"
#include "worldgen/roads/RoadLoop.h"
#include "worldgen/roads/RoadRoute.h"
#include "worldgen/roads/RouteCursor.h"
#include "worldgen/roads/RoutePoint.h"

#include <cstdint>
#include <vector>

class StockRoads;

/// Cost of travelling the polyline through points first .. first + count - 1 of a road; direction
/// 1 is travel in point order, 0 against it. 1e6 and more marks a forbidden way.
using RoadCostCallback = float (*)(const StockRoads& roads, int32_t road, int32_t first, int32_t count, uint8_t type,
                                   int32_t direction, uint32_t userKey);

/// Finds the roads leading from one position to another at the least cost over a road store. Its
/// nodes are the junction points of the store (found through the rings of road ends) and its edges
/// the roads; costs come from registered cost functions, whose whole-road costs are cached per
/// function and direction in 32,767 least-recently-used entries. Node storage (10,000 nodes) and
/// the point-to-node set are reserved when the graph is made, so a search allocates nothing.
/// Main thread: searches share the graph's arrays and never overlap.
class RoadGraph {
public:
    static constexpr int32_t kMaxNodes = 10000;
    static constexpr int32_t kNodeLimit = 9999;
    static constexpr int32_t kCacheEntries = 32768;
    static constexpr float kForbidden = 1e6f;
    static constexpr float kSnapDistance = 1000.0f;

    struct CostFunction {
        RoadCostCallback callback = nullptr;
        uint32_t userKey = 0;
        /// Kept for the function's users; the graph itself never reads them.
        std::vector<int32_t> workA;
        std::vector<int32_t> workB;
        uint8_t option = 0;
        int16_t references = 0;
        int16_t nextFree = -1;
    };

    RoadGraph();

    /// Binds to store (null unbinds): registers the default cost function (the polyline length)
    /// when none is registered, sizes the per-road cache heads and resets the cache. Repeat after
    /// every change of the store's roads.
    void Bind(const StockRoads* store);
    const StockRoads* Store() const { return store; }
    bool IsBound() const { return bound; }
    int32_t DefaultCostFunction() const { return defaultFunction; }

    /// The index of the function; the same callback and key registered again share one index and a
    /// reference count. -1 when the graph is unbound.
    int32_t RegisterCostFunction(uint32_t userKey, RoadCostCallback callback, uint8_t option);
    /// Drops one reference; the last frees the slot for the next registration.
    void UnregisterCostFunction(int32_t index);
    const CostFunction& CostFunctionSlot(int32_t index) const { return functions[static_cast<size_t>(index)]; }

    void ResetCostCache();
    /// The cost of the whole road in a direction (1e6 when the road forbids it), cached.
    float GetEdgeCost(int32_t road, int32_t function, int32_t direction);

    /// Snaps the destination and the start onto roads within 1000 units and searches; false (the
    /// route cleared) when either is too far from every road or no route exists.
    bool FindRoute(RoadRoute& route, int32_t function, const Vec2f& start, const Vec2f& destination);
    /// Re-anchors the route at a new start position, searching again only when the position left
    /// the route (or forced). False, with the route cleared, when no road is near or no route exists.
    bool UpdateRoute(RoadRoute& route, const Vec2f& position, bool forced);
    /// The least-cost search between the route's start and destination roads: fills the road
    /// list, both directions and the cost; false when no route was found.
    bool SearchRoute(RoadRoute& route);

    /// Nodes made by the last search.
    int32_t NodeCount() const { return nodeCount; }

    // Routes (RoadGraph_RouteCost.cpp, RoadGraph_RoutePoints.cpp). An invalid route, or a graph
    // without a store, answers 0 points, false or -1.
    /// The route through n points in turn: the legs are searched one after the other and appended,
    /// a road never repeating the list's last entry. False when a leg fails: a failed first leg
    /// clears the route, a later one leaves the route built so far.
    bool FindRouteThroughPoints(const Vec2f* points, int32_t n, int32_t function, RoadRoute& route);
    /// A route along the given chain of n roads from start to end, both projected on their roads
    /// within 1000 units; false (the route untouched) when either lies farther.
    bool MakeRouteFromRoads(RoadRoute& route, const int32_t* roads, int32_t n, const Vec2f& start,
                            const Vec2f& end) const;
    /// The route's cost from its exact start point to its exact destination point, by a registered
    /// function or by a callback given directly (user key 0); -1 for an unknown function.
    float GetRouteCost(const RoadRoute& route, int32_t function) const;
    float GetRouteCost(const RoadRoute& route, RoadCostCallback callback) const;
    /// The route's road points in travel order, at most max of them; the number written.
    int32_t GetRoutePoints(const RoadRoute& route, RoutePoint* out, int32_t max) const;
    /// The route's measures for the turn-signalling HUD, kMeasureCount floats into out: its length
    /// (the default cost function's cost), the distance to the next turn to announce and that turn's
    /// sharpness (both as GetNextTurn: -1 and 0 when none). Returns the length; kNoMeasure, out
    /// untouched, for an empty or invalid route.
    float MeasureRoute(const RoadRoute& route, float* out) const;
    static constexpr int32_t kMeasureCount = 3;
    static constexpr float kNoMeasure = -1.0f;
    /// The distance along the route to the next junction where a turn is to be announced, with
    /// its sharpness and side in turn: 1 + the dot product of the arrival and leaving directions,
    /// positive when the way bears left (toward +z when arriving along +x), negative otherwise;
    /// -1 when none lies within 400 units or the route has one road.
    float GetNextTurn(const RoadRoute& route, float& turn) const;

    // Cursors (RoadGraph_Cursor.cpp, RoadGraph_Sample.cpp).
    /// A cursor on the route's start point.
    RouteCursor BeginRouteCursor(const RoadRoute& route) const;
    /// Steps onto the next (forward) or previous road of the route, landing on its entry point;
    /// false, the cursor unchanged, when stepping back from the start road or on from the
    /// destination road.
    bool StepCursorRoad(RouteCursor& cursor, bool forward) const;
    /// Moves the cursor to the route's nearest place to point among the points behind and ahead
    /// of it, across road boundaries.
    void ProjectOnRouteNear(RouteCursor& cursor, const Vec2f& point, int32_t pointsBack, int32_t pointsAhead) const;
    /// Moves the cursor to the packed point of the route's roads nearest to point within distance;
    /// false, the cursor unchanged, when none is that near.
    bool ResnapCursor(RouteCursor& cursor, const Vec2f& point, float distance) const;
    /// -1 when the cursor lay behind the route's start point (it is moved onto it), 1 when beyond
    /// the destination point (moved onto that), else 0.
    int32_t ClampCursorToRoute(RouteCursor& cursor) const;
    /// A copy of the cursor's route into out that starts at the cursor (the roads behind it left
    /// out); false, out untouched, for a cursor on no usable route.
    bool CutRouteAt(RoadRoute& out, const RouteCursor& cursor) const;
    /// Up to n points along the route from the cursor, the k-th the sum of the first k steps
    /// further on, the last at most the destination point; the number written.
    int32_t SampleRoute(const RouteCursor& cursor, const float* steps, Vec2f* out, int32_t n) const;
    /// 30 points 10 units apart from the route's start into out (room for kAheadSamples).
    int32_t SampleRouteAhead(const RoadRoute& route, Vec2f* out) const;
    static constexpr int32_t kAheadSamples = 30;

    // Loops (RoadGraph_Loop.cpp).
    /// The loop of allowed roads with the most roads found inside the rectangle; its road count, or
    /// 0 (the loop emptied) when no loop of at least 3 roads lies there.
    int32_t FindLoop(const Vec2f& minCorner, const Vec2f& maxCorner, RoadLoop& loop);
    /// Every VAV road (ATV_DIRT, ATV_TARMAC) inside the rectangle, in increasing index, with
    /// their total length; the count.
    int32_t CollectAtvRoads(const Vec2f& minCorner, const Vec2f& maxCorner, RoadLoop& loop) const;
    /// Places the cursor at distance along loop, wrapped into the loop's length.
    void SetLoopCursor(LoopCursor& cursor, const RoadLoop& loop, float distance) const;
    /// The point 10 units ahead of the cursor in its direction, wrapping around the loop.
    Vec2f LoopPointAhead(const LoopCursor& cursor) const;
    /// Whether a road may join a loop: an allowed type, no bit 28, not closed on itself.
    bool IsLoopRoad(int32_t road) const;

private:
    struct Node {
        uint32_t word = 0;   ///< bits 0-23 arrival road, bit 24 its end here, bit 25 open, bit 26 closed
        float f = 0.0f;
        float h = 0.0f;
        int32_t next = -1;
        int32_t x = 0;       ///< the junction point in quarter units
        int32_t z = 0;
    };
    struct CacheEntry {
        float cost = 0.0f;
        int32_t road = -1;
        uint16_t key = 0x7FFF;
        uint16_t nextInRoad = 0;
        uint16_t newer = 0;
        uint16_t older = 0;
    };
    struct SearchEnds;

    float PartialCost(int32_t road, int32_t first, int32_t count, int32_t direction, int32_t function) const;
    float WholeCost(int32_t road, int32_t function, int32_t direction) const;
    /// The entry a new cost goes into, made the newest: a fresh one while any is left, else the
    /// oldest, unlinked from its road.
    uint16_t TakeEntry();
    void MakeNewest(uint16_t entry);
    void UnlinkFromRoad(uint16_t entry);
    /// The node at road's end (found or made with that arrival); -1 at the node limit.
    int32_t GetNode(int32_t road, int32_t end, bool limit, bool& created);
    int32_t FindNode(int32_t road, int32_t end);
    bool SameRoadRoute(RoadRoute& route, const SearchEnds& ends);
    void ExpandNode(int32_t p, const SearchEnds& ends, int32_t& chain, int32_t& listA, int32_t& listB,
                    float& best, int32_t& bestNode, bool& stopped);
    bool RebuildRoute(RoadRoute& route, int32_t bestNode, float best);
    bool MoveAlongRoute(RoadRoute& route, const Vec2f& position, bool& changed);
    void DirectionsOnOneRoad(RoadRoute& route) const;
    struct LoopSearch;
    /// The depth-first loop search from node start back to itself (RoadGraph_Loop.cpp).
    void RunLoopSearch(LoopSearch& search, int32_t start);
    int32_t TraceLoop(int32_t target, RoadLoop* loop);

    const StockRoads* store = nullptr;
    bool bound = false;
    uint16_t newest = 0;
    uint16_t oldest = 0;
    int32_t fresh = 1; ///< entries from it on never held a cost since the last reset
    std::vector<uint16_t> heads;
    std::vector<CacheEntry> cache;
    int32_t nodeCount = 0;
    std::vector<Node> nodes;
    IntPairHashSet<int32_t, true> nodeSet;
    int32_t freeHead = -1;
    std::vector<CostFunction> functions;
    int32_t defaultFunction = -1;
};
