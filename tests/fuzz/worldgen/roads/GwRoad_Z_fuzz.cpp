// Arbitrary bytes as a road chunk: a refused chunk leaves every store empty and the graph unbound;
// an accepted one answers lake queries, writes its road network text and searches routes between
// the ends of its roads.

#include "engine/kernel/ByteReader.h"
#include "worldgen/roads/GwRoad_Z.h"
#include "worldgen/roads/RoadNetworkFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // One resource for every input, as a level reloads its road network: each load starts afresh.
    static GwRoad_Z* const resource = new GwRoad_Z();
    ByteReader cursor(data, size);
    if (!resource->Load(cursor)) {
        if (resource->roads.GetNbItems() != 0 || resource->lakes.GetNbItems() != 0 || resource->graph.IsBound())
            std::abort();
        return 0;
    }
    const StockRoads& roads = resource->roads;
    for (int32_t i = 0; i < resource->lakes.GetNbItems(); ++i) {
        const DataLake& lake = resource->lakes.Lake(i);
        const float x = 0.5f * (lake.MinX() + lake.MaxX());
        const float z = 0.5f * (lake.MinZ() + lake.MaxZ());
        resource->lakes.IsPointInLake(x, lake.level, z);
        resource->lakes.IsPointInLakeShape(lake.MinX(), lake.MaxZ());
    }
    roadnetworkfile::RoadNetworkText(roads);
    const int32_t n = std::min(roads.GetNbItems(), 16);
    for (int32_t i = 0; i < n; ++i) {
        RoadRoute route;
        const int32_t j = (i * 7 + 3) % roads.GetNbItems();
        if (resource->graph.FindRoute(route, resource->graph.DefaultCostFunction(), roads.GetEndPoint(i, 0),
                                      roads.GetEndPoint(j, 1)))
            resource->graph.UpdateRoute(route, roads.GetEndPoint(i, 1), false);
    }
    return 0;
}
