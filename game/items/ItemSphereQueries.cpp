/*
 * Passes each sphere on to the decor or animated items after recording it in one of two lists, one
 * per kind, which live for the whole run.
 */
#include "game/items/ItemSphereQueries.h"

#include "game/items/ItemAgents.h"

namespace {

// At most this many asks are kept of each kind: a tornado asks every frame.
constexpr size_t kKeptAsks = 256;

std::vector<ItemSphereAsk>& BreakAsks()
{
    static std::vector<ItemSphereAsk> asks;
    return asks;
}

std::vector<ItemSphereAsk>& TriggerAsks()
{
    static std::vector<ItemSphereAsk> asks;
    return asks;
}

void RecordItemAsk(std::vector<ItemSphereAsk>& asks, const Vec3f& centre, float radius)
{
    // The 257th ask drops the first, so the newest stays last and the list never passes 256.
    if (asks.size() >= kKeptAsks)
        asks.erase(asks.begin());
    asks.push_back({centre, radius});
}

} // namespace

void BreakDecorItemsInSphere(const Vec3f& centre, float radius)
{
    RecordItemAsk(BreakAsks(), centre, radius);
    IT_DECORDYNMESH_G::BreakNear(centre, radius);
}

void TriggerItemsNear(const Vec3f& point, float radius)
{
    RecordItemAsk(TriggerAsks(), point, radius);
    IT_ANIMATED::TriggerNear(point);
}

const std::vector<ItemSphereAsk>& RecordedBreakAsks()
{
    // The reference is to the live list: later asks and a clear show through it.
    return BreakAsks();
}

const std::vector<ItemSphereAsk>& RecordedTriggerAsks()
{
    return TriggerAsks();
}

void ClearRecordedItemAsks()
{
    BreakAsks().clear();
    TriggerAsks().clear();
}
