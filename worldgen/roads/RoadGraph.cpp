/*
 * Prices whole roads and remembers the results. Bind attaches a road store, cost callbacks are
 * registered by index, and GetEdgeCost answers from the cache or runs the callback through
 * WholeCost and PartialCost. A cache entry in use sits in two linked lists at once: its road's
 * chain, which starts in heads and is searched by key, and the recency list from oldest to newest,
 * which picks the entry to evict. Index 0 ends both.
 */
#include "worldgen/roads/RoadGraph.h"

#include "worldgen/roads/StockRoads.h"

namespace {

float RoadGraphDefaultCost(const StockRoads& roads, int32_t road, int32_t first, int32_t count, uint8_t, int32_t,
                           uint32_t)
{
    return roads.GetPolylineLength(road, count, first);
}

} // namespace

RoadGraph::RoadGraph()
{
    cache.resize(kCacheEntries);
    nodes.resize(kMaxNodes);
    nodeSet.Reserve(kMaxNodes);
    ResetCostCache();
}

void RoadGraph::Bind(const StockRoads* newStore)
{
    if (bound) {
        bound = false;
        heads.clear();
        ResetCostCache();
    }
    store = newStore;
    if (store == nullptr)
        return;
    // Must be set before the registration below, which answers -1 while the graph is unbound.
    bound = true;
    // The registered functions outlive a rebind, so the default is added only while there are
    // none.
    if (functions.empty())
        defaultFunction = RegisterCostFunction(0, &RoadGraphDefaultCost, 0);
    // GetEdgeCost indexes heads unchecked: a road index must be below the store's count at this
    // point.
    heads.assign(static_cast<size_t>(store->GetNbItems()), 0);
    ResetCostCache();
}

int32_t RoadGraph::RegisterCostFunction(uint32_t userKey, RoadCostCallback callback, uint8_t option)
{
    if (!bound || store == nullptr)
        return -1;
    for (size_t i = 0; i < functions.size(); ++i) {
        CostFunction& slot = functions[i];
        if (slot.references > 0 && slot.callback == callback && slot.userKey == userKey) {
            ++slot.references;
            return static_cast<int32_t>(i);
        }
    }
    int32_t index = freeHead;
    if (index >= 0) {
        freeHead = functions[static_cast<size_t>(index)].nextFree;
    } else {
        if (functions.size() == functions.capacity())
            functions.reserve(functions.size() + 4);
        functions.emplace_back();
        index = static_cast<int32_t>(functions.size()) - 1;
    }
    CostFunction& slot = functions[static_cast<size_t>(index)];
    slot.references = 1;
    slot.nextFree = -1;
    slot.callback = callback;
    slot.userKey = userKey;
    slot.option = option;
    return index;
}

void RoadGraph::UnregisterCostFunction(int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(functions.size()))
        return;
    CostFunction& slot = functions[static_cast<size_t>(index)];
    if (slot.references <= 0)
        return;
    if (--slot.references > 0)
        return;
    slot.workA.clear();
    slot.workB.clear();
    // Freed slots form a list through nextFree; the last one freed is the first reused.
    slot.nextFree = static_cast<int16_t>(freeHead);
    freeHead = index;
}

void RoadGraph::ResetCostCache()
{
    std::fill(heads.begin(), heads.end(), uint16_t{0});
    // Entry 0 stands for "none". The entries from fresh on hold nothing and stand outside the
    // recency list: they are taken in index order before any entry is evicted, as if they were the
    // oldest in that order, so a reset touches none of them (a cold search only writes the entries
    // it fills).
    fresh = 1;
    oldest = 0;
    newest = 0;
}

uint16_t RoadGraph::TakeEntry()
{
    if (fresh < kCacheEntries) {
        const auto entry = static_cast<uint16_t>(fresh++);
        CacheEntry& e = cache[entry];
        e.older = newest;
        e.newer = 0;
        if (newest != 0)
            cache[newest].newer = entry;
        else
            oldest = entry;
        newest = entry;
        return entry;
    }
    const uint16_t entry = oldest;
    // The entry must leave its old road's chain before the caller gives it a new road, or the old
    // chain would run on into the new one.
    UnlinkFromRoad(entry);
    MakeNewest(entry);
    return entry;
}

void RoadGraph::MakeNewest(uint16_t entry)
{
    // Without this return the newest entry would be linked to itself as its own older neighbour.
    if (entry == newest)
        return;
    CacheEntry& e = cache[entry];
    if (entry == oldest)
        oldest = e.newer;
    if (e.older != 0)
        cache[e.older].newer = e.newer;
    if (e.newer != 0)
        cache[e.newer].older = e.older;
    e.older = newest;
    e.newer = 0;
    cache[newest].newer = entry;
    newest = entry;
}

void RoadGraph::UnlinkFromRoad(uint16_t entry)
{
    const int32_t road = cache[entry].road;
    if (road < 0 || road >= static_cast<int32_t>(heads.size()))
        return;
    // Walking the links rather than the entries lets a chain's head and its later entries be
    // removed by the same assignment.
    uint16_t* link = &heads[static_cast<size_t>(road)];
    while (*link != 0 && *link != entry)
        link = &cache[*link].nextInRoad;
    if (*link == entry)
        *link = cache[entry].nextInRoad;
    cache[entry].nextInRoad = 0;
}

float RoadGraph::PartialCost(int32_t road, int32_t first, int32_t count, int32_t direction, int32_t function) const
{
    const RoadRecord& r = store->Road(road);
    if (r.HasFlags(direction == 1 ? roadflags::kNoForward : roadflags::kNoBackward))
        return kForbidden;
    const CostFunction& f = functions[static_cast<size_t>(function)];
    return f.callback(*store, road, first, count, r.Type(), direction, f.userKey);
}

float RoadGraph::WholeCost(int32_t road, int32_t function, int32_t direction) const
{
    return PartialCost(road, 0, store->Road(road).Count(), direction, function);
}

float RoadGraph::GetEdgeCost(int32_t road, int32_t function, int32_t direction)
{
    // The direction goes into the top bit: function 3 gives 0x8003 for direction 1 and 0x0003 for
    // 0. Use only these two, since PartialCost tests for exactly 1 while the key tests for
    // nonzero.
    const uint16_t key = static_cast<uint16_t>((function & 0x7FFF) | (direction != 0 ? 0x8000 : 0));
    for (uint16_t e = heads[static_cast<size_t>(road)]; e != 0; e = cache[e].nextInRoad) {
        if (cache[e].key == key) {
            MakeNewest(e);
            return cache[e].cost;
        }
    }
    const float cost = WholeCost(road, function, direction);
    // Taking an entry may evict one from this same road's chain, so the head is read only
    // afterwards. A kForbidden result is cached like any other cost.
    const uint16_t taken = TakeEntry();
    CacheEntry& entry = cache[taken];
    entry.cost = cost;
    entry.road = road;
    entry.key = key;
    entry.nextInRoad = heads[static_cast<size_t>(road)];
    heads[static_cast<size_t>(road)] = taken;
    return cost;
}
