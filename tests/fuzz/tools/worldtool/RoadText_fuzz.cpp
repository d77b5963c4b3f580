// Arbitrary text as a road text: a refused text leaves the caller's roads and says why on one
// ">?" line; an accepted one is built into a road store, which is either refused (a road that
// cannot be packed, a crowded grid cell) or linked and then answers queries around every road.

#include "tools/worldtool/RoadText.h"
#include "worldgen/roads/StockRoads.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RoadText text;
    std::string error;
    if (!text.Parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz", error)) {
        if (!text.roads.empty() || error.rfind(">? fuzz: line ", 0) != 0)
            std::abort();
        return 0;
    }
    auto store = std::make_unique<StockRoads>();
    for (const RoadTextRoad& road : text.roads) {
        int32_t count = static_cast<int32_t>(road.points.size());
        const int32_t index = store->AddRoad(road.points.data(), count, road.type);
        if (index < 0)
            return 0;
        store->Road(index).SetFlags(road.flags);
    }
    if (!store->BuildGrid(true))
        return 0;
    store->LinkJunctions();
    for (int32_t i = 0; i < store->GetNbItems(); ++i) {
        const Vec2f p = store->GetEndPoint(i, i & 1) + Vec2f(1.5f, -0.75f);
        RoadPosition at;
        store->FindNearestRoad(p, at, 30.0f);
        store->DistanceToJunction(p, 30.0f);
        store->RayCastRoads(p - Vec2f(20, 7), {1, 0.35f}, 60.0f, at);
        int32_t found[64];
        store->RoadsTouchingBox(p - Vec2f(40, 40), p + Vec2f(40, 40), 0, found, 64);
        store->RoadsInsideBox(p - Vec2f(400, 400), p + Vec2f(400, 400), found, 64);
        Vec2f direction(0.3f, 1);
        Vec2f position = p;
        store->FollowRoad(direction, position);
        int32_t ring[StockRoads::kMaxRingEnds];
        int32_t ends[StockRoads::kMaxRingEnds];
        store->ListRingEnds(i, 1, ring, ends);
    }
    return 0;
}
