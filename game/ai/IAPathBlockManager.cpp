/*
 * Keeps the path chains of a race and builds them from the gates of the first cursor that needs
 * one. AddCursor joins a chain of equal options or sets up a record and has BuildChain fill it;
 * RemoveCursor frees the chain with its last cursor. BuildChain lays the start gate, the run-up
 * behind it and then gate after gate, where each BuildGate call joins the previous gate to the
 * next by spline, road or gap. Ids hold the chain index and slot, so neither may shift while a
 * cursor is in use.
 */
#include "game/ai/IAPathBlockManager.h"

#include "engine/kernel/Log_Z.h"
#include "game/ai/PATH_ATV_MANAGER.h"
#include "game/gps/GPSMgr_G.h"
#include "worldgen/roads/RoadGraph.h"
#include "worldgen/roads/RouteLegs.h"
#include "worldgen/roads/StockRoads.h"

#include <algorithm>
#include <cmath>

namespace {

// A road point farther than this from a gate end is joined to it by a straight link.
constexpr float kRoadSnap = 10.0f;
// The square of kRoadSnap, for comparing squared distances; the two must change together.
constexpr float kLinkSq = 100.0f;
// Compared with a squared length, so vectors no longer than 0.001 come back unscaled instead of
// being divided by almost nothing.
constexpr float kShortHeading = 1e-6f;

Vec2f Unit(const Vec2f& v)
{
    const float lengthSq = v.LengthSq();
    return lengthSq > kShortHeading ? v / std::sqrt(lengthSq) : v;
}

/// The road's direction at a route point (road, segment, travel direction 1 = point order).
Vec2f RoadHeading(const StockRoads& roads, int32_t road, int32_t segment, int32_t direction)
{
    const int32_t count = roads.Road(road).Count();
    if (count < 2)
        return {};
    // The last segment starts at the second to last point: a road of 5 points has segments 0 to 3.
    const int32_t s = std::clamp(segment, 0, count - 2);
    const Vec2f along = roads.GetPoint(road, s + 1) - roads.GetPoint(road, s);
    return Unit(direction == 1 ? along : -along);
}

} // namespace

GPSMgr_G* PathServices::Gps() const
{
    // The plain pointer serves services that were given without a handle, as through SetServices.
    return gpsHandle ? dynamic_cast<GPSMgr_G*>(gpsHandle.Get()) : gps;
}

PATH_ATV_MANAGER* PathServices::Grid() const
{
    return gridHandle ? dynamic_cast<PATH_ATV_MANAGER*>(gridHandle.Get()) : grid;
}

IAPathBlockManager::~IAPathBlockManager()
{
    for (PathChain& chain : chains)
        FreeChain(chain);
}

void IAPathBlockManager::BindGameManagers(Handle_Z gps, Handle_Z grid)
{
    gpsManager = gps;
    gridManager = grid;
}

PathServices IAPathBlockManager::CurrentServices()
{
    // Services set by hand win as soon as their GPS, graph or grid is present; a road store alone
    // does not count once a GPS manager is bound.
    if (services.gps != nullptr || services.graph != nullptr || services.grid != nullptr || !gpsManager)
        return services;
    PathServices found;
    found.gpsHandle = gpsManager;
    found.gridHandle = gridManager;
    // The order matters: the graph comes from the GPS and the road store from the graph, so a
    // missing GPS leaves all three null.
    found.gps = found.Gps();
    found.grid = found.Grid();
    found.graph = found.gps != nullptr ? found.gps->PrepareGraph() : nullptr;
    found.roads = found.graph != nullptr ? found.graph->Store() : nullptr;
    return found;
}

PathCursor* IAPathBlockManager::CursorOf(int32_t id)
{
    // Undoes the id made by AddCursor: 515 is chain 3, slot 2, since 515 = 3 + 256 x 2. A negative
    // id is refused below before anything is indexed.
    const int32_t chain = id & (kMaxChains - 1);
    const int32_t slot = id >> 8;
    if (id >= 0 && chain < static_cast<int32_t>(chains.size())
        && slot < static_cast<int32_t>(chains[static_cast<size_t>(chain)].cursors.GetCount())) {
        if (PathCursor* cursor = chains[static_cast<size_t>(chain)].cursors[static_cast<uint32_t>(slot)])
            return cursor;
    }
    if (!loggedBadId) {
        loggedBadId = true;
        LogF(kLogChannel, 0, ">? path cursor %d names no cursor", id);
    }
    return nullptr;
}

int32_t IAPathBlockManager::AddCursor(PathCursor& cursor)
{
    int32_t freeChain = -1;
    // Looks through all records before settling for a free one, because a chain with matching
    // options may come after it. The options of a free record are leftovers and are not compared.
    for (size_t i = 0; i < chains.size(); ++i) {
        PathChain& chain = chains[i];
        if (chain.cursorCount == 0) {
            if (freeChain < 0)
                freeChain = static_cast<int32_t>(i);
            continue;
        }
        if (!(chain.options == cursor.options))
            continue;
        // An emptied slot is filled again before the array grows; occupied slots never move, which
        // keeps the other cursors' ids valid.
        uint32_t slot = 0;
        while (slot < chain.cursors.GetCount() && chain.cursors[slot] != nullptr)
            ++slot;
        if (slot == chain.cursors.GetCount())
            chain.cursors.Add(nullptr);
        chain.cursors[slot] = &cursor;
        ++chain.cursorCount;
        cursor.position.Reset();
        return static_cast<int32_t>(i) + kMaxChains * static_cast<int32_t>(slot);
    }
    if (freeChain < 0) {
        if (static_cast<int32_t>(chains.size()) >= kMaxChains) {
            LogF(kLogChannel, 0, ">? no room for a path chain: all %d are in use", kMaxChains);
            return -1;
        }
        freeChain = static_cast<int32_t>(chains.size());
        // Growing the vector may move the records, so the reference to the chain is taken only
        // afterwards.
        chains.emplace_back();
    }
    PathChain& chain = chains[static_cast<size_t>(freeChain)];
    chain.options = cursor.options;
    chain.cursorCount = 1;
    chain.cursors.Clear();
    chain.cursors.Add(&cursor);
    cursor.position.Reset();
    // Must come after the cursor is stored and counted: BuildChain reads the gates from slot 0 and
    // returns at once for a count of 0.
    BuildChain(chain);
    return freeChain;
}

void IAPathBlockManager::RemoveCursor(int32_t id)
{
    if (CursorOf(id) == nullptr)
        return;
    PathChain& chain = chains[static_cast<size_t>(id & (kMaxChains - 1))];
    // The slot is emptied, not removed, so that cursors in higher slots keep their ids.
    chain.cursors[static_cast<uint32_t>(id >> 8)] = nullptr;
    if (--chain.cursorCount > 0)
        return;
    FreeChain(chain);
    // Only free records at the end are dropped. With chains 0, 1 and 2, freeing 1 removes nothing,
    // as that would renumber 2; once 2 is freed as well, both go.
    while (!chains.empty() && chains.back().cursorCount == 0)
        chains.pop_back();
}

void IAPathBlockManager::FreeChain(PathChain& chain)
{
    chain.cursorCount = 0;
    chain.cursors.Clear();
    for (IAPathBlock* block = chain.head; block != nullptr;) {
        // Read before the delete, as the link lives in the block itself.
        IAPathBlock* next = block->next;
        delete block;
        block = next;
    }
    chain.head = nullptr;
    // The request slot goes back to the GPS with the chain.
    if (GPSMgr_G* gps = chain.services.Gps(); gps != nullptr && chain.routeRequest >= 0)
        gps->DeleteRequest(chain.routeRequest);
    chain.routeRequest = -1;
}

bool IAPathBlockManager::FindNearestRoadPoint(const Vec2f& point, Vec2f& out)
{
    const StockRoads* roads = CurrentServices().roads;
    RoadPosition nearest;
    if (roads == nullptr)
        return false;
    const float distanceSq = roads->FindNearestRoad(point, nearest, kRoadSnap);
    // A negative result means no road was found. A point exactly 10 away is refused too, and out
    // is left untouched on failure.
    if (distanceSq < 0.0f || distanceSq >= kLinkSq)
        return false;
    out = nearest.point;
    return true;
}

void IAPathBlockManager::InsertAfter(PathChain& chain, IAPathBlock* after, IAPathBlock* block)
{
    if (after == nullptr) {
        InsertFirst(chain, block);
        return;
    }
    block->previous = after;
    block->next = after->next;
    if (after->next != nullptr)
        after->next->previous = block;
    after->next = block;
}

void IAPathBlockManager::InsertFirst(PathChain& chain, IAPathBlock* block)
{
    block->previous = nullptr;
    block->next = chain.head;
    if (chain.head != nullptr)
        chain.head->previous = block;
    chain.head = block;
}

void IAPathBlockManager::BuildChain(PathChain& chain)
{
    if (chain.cursorCount == 0 || chain.cursors.GetCount() == 0 || chain.cursors[0] == nullptr)
        return;
    const PathCursor& first = *chain.cursors[0];
    chain.services = CurrentServices();
    if (GPSMgr_G* gps = chain.services.Gps()) {
        // The request is opened before any block is laid, because the road blocks compute their
        // routes through it.
        chain.routeRequest = gps->NewRequest();
        gps->SetRequestProfile(chain.routeRequest, chain.options.profileRow);
        gps->SetRequestVariant(chain.routeRequest, chain.options.profileColumn);
    }
    if (first.gates.GetCount() == 0)
        return;
    const PathGate& gate0 = first.gates[0];
    auto* startBlock = new IAPathBlockCheckpoint();
    startBlock->checkpointIndex = 0;
    startBlock->start = gate0.position - gate0.heading;
    startBlock->gatePoint = gate0.position;
    startBlock->end = gate0.front;
    // Gates give their full width, blocks keep half of it: a gate 20 wide makes a block of width
    // 10.
    startBlock->width = gate0.width * 0.5f;
    startBlock->BuildPath(chain);
    InsertFirst(chain, startBlock);
    if (first.fixedGates != 0)
        BuildRunUp(chain, gate0, *startBlock);
    // Has to run before the gate loop, since BuildGate decides by chain.splineNetwork whether to
    // try a spline.
    PrepareSplineLanes(chain, first, gate0, *startBlock);
    IAPathBlockCheckpoint* prev = startBlock;
    // BuildGate moves prev on to the gate it has just laid, so after the loop prev is the last
    // gate, or the start gate when there is only one.
    for (uint32_t i = 1; i < first.gates.GetCount(); ++i)
        BuildGate(chain, first, prev, static_cast<int32_t>(i));
    if (first.fixedGates == 0)
        return;
    const PathGate& last = first.gates[first.gates.GetCount() - 1];
    auto* finish = new IAPathBlockFinish();
    finish->start = prev->end;
    finish->end = prev->end + last.heading * kFinishLength;
    finish->width = prev->width;
    finish->BuildPath(chain);
    InsertAfter(chain, prev, finish);
}

void IAPathBlockManager::BuildRunUp(PathChain& chain, const PathGate& gate, IAPathBlock& startBlock)
{
    // Works backwards from the start gate: each new block ends where the one laid before it starts
    // and becomes the new head, so the list still reads in driving order. Without a road store the
    // ten steps of 10 form a straight line of 100.
    Vec2f point = startBlock.start;
    Vec2f direction = -Unit(gate.heading);
    for (int32_t i = 0; i < kRunUpBlocks; ++i) {
        auto* block = new IAPathBlock();
        block->end = point;
        if (chain.services.roads != nullptr)
            chain.services.roads->FollowRoad(direction, point);
        else
            point += direction * kRunUpStep;
        block->start = point;
        block->BuildPath(chain);
        block->width = startBlock.width;
        InsertFirst(chain, block);
    }
}

void IAPathBlockManager::PrepareSplineLanes(PathChain& chain, const PathCursor& first, const PathGate& gate,
                                            const IAPathBlock& startBlock)
{
    // The record may have served an earlier chain, so its old network is cleared before the new
    // one is tested.
    chain.splineNetwork = Handle_Z();
    auto* network = dynamic_cast<Spline_Z*>(first.splineNetwork.Get());
    // A course whose lanes are not found at the start is raced like one without a network.
    if (network != nullptr && IAPathBlockSpline::MarkLanes(*network, startBlock.start, gate.heading, startBlock.width))
        chain.splineNetwork = first.splineNetwork;
}

IAPathBlock* IAPathBlockManager::BuildGap(PathChain& chain, const Vec2f& from, const Vec2f& to, float width)
{
    IAPathBlock* gap = chain.options.straightGaps != 0 ? new IAPathBlock() : new IAPathBlockBrindel();
    gap->start = from;
    gap->end = to;
    gap->width = width;
    gap->BuildPath(chain);
    return gap;
}

IAPathBlock* IAPathBlockManager::BuildLink(PathChain& chain, const Vec2f& from, const Vec2f& to, float width)
{
    auto* link = new IAPathBlock();
    link->start = from;
    link->end = to;
    link->width = width;
    link->BuildPath(chain);
    return link;
}

void IAPathBlockManager::BuildGate(PathChain& chain, const PathCursor& first, IAPathBlockCheckpoint*& prev,
                                   int32_t index)
{
    const PathGate& gate = first.gates[static_cast<uint32_t>(index)];
    auto* cp = new IAPathBlockCheckpoint();
    cp->checkpointIndex = index;
    cp->start = gate.back;
    cp->gatePoint = gate.position;
    cp->end = gate.front;
    cp->width = gate.width * 0.5f;
    cp->BuildPath(chain);
    // The gate goes in first; whatever joins it to prev is then inserted between the two, so the
    // chain is linked whichever way is taken below.
    InsertAfter(chain, prev, cp);
    const float width = std::max(prev->width, cp->width);
    if (chain.splineNetwork) {
        auto* spline = new IAPathBlockSpline();
        spline->start = prev->end;
        spline->end = cp->start;
        spline->width = width;
        // The spline's lanes are sought across the direction of travel: out of the previous gate
        // from its gate point, and into the new one toward its gate point.
        spline->startHeading = Unit(prev->end - prev->gatePoint);
        spline->endHeading = Unit(cp->gatePoint - cp->start);
        spline->network = chain.splineNetwork;
        if (spline->BuildPath(chain)) {
            InsertAfter(chain, prev, spline);
            prev = cp;
            return;
        }
        // A spline that cannot be built was never linked in, so it can simply be deleted, and the
        // road is tried next.
        delete spline;
    }
    Vec2f a;
    Vec2f b;
    // Both ends need a road nearby; if either has none, a single gap block spans the whole
    // stretch.
    if (!FindNearestRoadPoint(prev->end, a) || !FindNearestRoadPoint(cp->start, b)) {
        InsertAfter(chain, prev, BuildGap(chain, prev->end, cp->start, width));
        prev = cp;
        return;
    }
    IAPathBlock* anchor = prev;
    if ((a - prev->end).LengthSq() > kLinkSq) {
        anchor = BuildLink(chain, prev->end, a, width);
        InsertAfter(chain, prev, anchor);
    } else {
        // The gate's own end replaces the road point, so that the road block begins exactly where
        // the gate block stops.
        a = prev->end;
    }
    IAPathBlock* bLink = nullptr;
    if ((b - cp->start).LengthSq() > kLinkSq) {
        bLink = BuildLink(chain, b, cp->start, width);
        InsertAfter(chain, anchor, bLink);
    } else {
        b = cp->start;
    }
    auto* road = new IAPathBlockRoad();
    road->start = a;
    road->end = b;
    road->width = width;
    if (!road->BuildPath(chain)) {
        delete road;
        // Without a route the same stretch from a to b is covered by a gap, straight or
        // cross-country as the chain's options say.
        InsertAfter(chain, anchor, BuildGap(chain, a, b, width));
        prev = cp;
        return;
    }
    const RoadRoute& route = *road->Route();
    const StockRoads& roads = *chain.services.roads;
    const RouteLegs legs(roads, route);
    if (first.fixedGates != 0) {
        const Vec2f arrival = RoadHeading(roads, route.destinationRoad, route.destinationSegment,
                                          legs.Direction(legs.Count() - 1));
        // A negative dot product means the route arrives against the gate's direction, so the gate
        // is turned round: arrival (1, 0) and gate direction (-0.8, 0.6) give -0.8. The block
        // leading in must then end at the new start and is built again, and the next gate
        // continues from the swapped end.
        if (Vec2f::Dot(arrival, Unit(cp->end - cp->start)) < 0.0f) {
            std::swap(cp->start, cp->end);
            IAPathBlock* into = bLink != nullptr ? bLink : road;
            into->end = cp->start;
            into->BuildPath(chain);
        }
    } else {
        // Gates that are not fixed are moved onto the route. With a route start of (100, 50) and
        // heading (1, 0), the previous gate runs from (98, 50) to (100, 50) with its gate point at
        // (99, 50); the new gate reaches 2 beyond the destination in the same manner.
        const Vec2f d = RoadHeading(roads, route.startRoad, route.startSegment, legs.Direction(0));
        prev->start = route.startPoint - d * 2.0f;
        prev->gatePoint = route.startPoint - d;
        prev->end = route.startPoint;
        prev->BuildPath(chain);
        const Vec2f e = RoadHeading(roads, route.destinationRoad, route.destinationSegment,
                                    legs.Direction(legs.Count() - 1));
        cp->start = route.destinationPoint;
        cp->gatePoint = route.destinationPoint + e;
        cp->end = route.destinationPoint + e * 2.0f;
        cp->BuildPath(chain);
    }
    // Linked in only now, directly after anchor and so ahead of the blocks already placed behind
    // it.
    InsertAfter(chain, anchor, road);
    prev = cp;
}
