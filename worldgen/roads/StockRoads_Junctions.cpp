#include "worldgen/roads/StockRoads.h"

#include "worldgen/roads/IntPairHashSet.h"

#include <vector>

namespace {

/// The road end that a ring entry names.
struct RingEnd {
    int32_t road = 0;
    int32_t end = 0;
};

RingEnd LinkAt(const RoadRecord& r, int32_t end)
{
    const uint32_t c = r.LoadC();
    if (end == 0)
        return {r.StartLink(), (c & roadflags::kStartLinkEnd) ? 1 : 0};
    return {static_cast<int32_t>(c & roadflags::kLinkMask), (c & roadflags::kEndLinkEnd) ? 1 : 0};
}

void SetLinkAt(RoadRecord& r, int32_t end, const RingEnd& next)
{
    if (end == 0) {
        r.SetStartLink(next.road);
        r.UpdateC(roadflags::kStartLinkEnd, next.end ? roadflags::kStartLinkEnd : 0u);
    } else {
        r.UpdateC(roadflags::kLinkMask | roadflags::kEndLinkEnd,
                  static_cast<uint32_t>(next.road) | (next.end ? roadflags::kEndLinkEnd : 0u));
    }
}

} // namespace

void StockRoads::LinkJunctions()
{
    IntPairHashSet<RingEnd> ends;
    ends.Reserve(2u * static_cast<uint32_t>(roads.size()));
    for (int32_t road = GetNbItems() - 1; road >= 0; --road) {
        RoadRecord& r = Road(road);
        if (r.Count() == 0)
            continue;
        for (int32_t end = 0; end < 2; ++end) {
            const QuarterPoint p = GetQuarterPoint(road, end == 0 ? 0 : r.Count() - 1);
            bool inserted = false;
            auto* slot = ends.FindOrInsert(p.x, p.z, RingEnd{road, end}, inserted);
            if (inserted) {
                SetLinkAt(r, end, RingEnd{road, end});
                continue;
            }
            // Join j's ring right after j's end e.
            const RingEnd je = slot->value;
            RoadRecord& j = Road(je.road);
            SetLinkAt(r, end, LinkAt(j, je.end));
            SetLinkAt(j, je.end, RingEnd{road, end});
        }
    }
    ends.Release();
    MarkHighwayNetwork();
}

void StockRoads::MarkHighwayNetwork()
{
    // The closure of the highways over the ring links, by a work list rather than repeated passes
    // over all roads: the same roads end up marked, in time proportional to the network.
    const int32_t n = GetNbItems();
    std::vector<int32_t> work;
    for (int32_t i = 0; i < n; ++i)
        Road(i).ClearFlags(roadflags::kHighwayNetwork);
    auto mark = [&](int32_t road) {
        if (road < n && !Road(road).HasFlags(roadflags::kHighwayNetwork)) {
            Road(road).SetFlags(roadflags::kHighwayNetwork);
            work.push_back(road);
        }
    };
    for (int32_t i = 0; i < n; ++i) {
        const RoadRecord& r = Road(i);
        const int32_t a = LinkAt(r, 0).road;
        const int32_t b = LinkAt(r, 1).road;
        if (r.Type() == kRoadTypeHighway && (a != i || b != i)) {
            mark(i);
            mark(a);
            mark(b);
        }
    }
    while (!work.empty()) {
        const int32_t road = work.back();
        work.pop_back();
        mark(LinkAt(Road(road), 0).road);
        mark(LinkAt(Road(road), 1).road);
    }
}

void StockRoads::NextInRing(int32_t& road, int32_t& end) const
{
    const RingEnd next = LinkAt(Road(road), end);
    road = next.road;
    end = next.end;
}

void StockRoads::WalkRings(int32_t road, int32_t end, int32_t max, int32_t* outRoads, int32_t* outEnds,
                           int32_t& count) const
{
    // Links go stale when records are inserted or deleted until the rings are rebuilt, so the walk
    // is bounded by max and stops at a link that names no road.
    count = 0;
    int32_t r = road;
    int32_t e = end;
    while (count < max) {
        outRoads[count] = r;
        if (outEnds)
            outEnds[count] = e;
        ++count;
        NextInRing(r, e);
        if (r >= GetNbItems() || (r == road && e == end))
            return;
    }
}

bool StockRoads::IsJoinedAtEnd(int32_t a, int32_t b) const
{
    int32_t r = b;
    int32_t e = 1;
    NextInRing(r, e);
    for (int32_t steps = 0; steps < kMaxRingEnds && r != b && r < GetNbItems(); ++steps) {
        if (r == a)
            return true;
        NextInRing(r, e);
    }
    return false;
}

int32_t StockRoads::ListRing(int32_t road, int32_t end, int32_t* out, int32_t max) const
{
    int32_t count = 0;
    WalkRings(road, end, max, out, nullptr, count);
    return count;
}

int32_t StockRoads::ListRingEnds(int32_t road, int32_t end, int32_t* outRoads, int32_t* outEnds) const
{
    int32_t count = 0;
    WalkRings(road, end, kMaxRingEnds, outRoads, outEnds, count);
    return count;
}
