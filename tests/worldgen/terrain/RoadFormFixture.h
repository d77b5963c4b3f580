#pragma once

#include "tests/worldgen/roads/RoadFixtures.h"
#include "tests/worldgen/terrain/TerrainContexts.h"
#include "worldgen/roads/RoadTypes.h"
#include "worldgen/terrain/AGW_TerraRoad.h"
#include "worldgen/terrain/TileSurfaceIds.h"

#include <functional>
#include <vector>

/// Road type numbers the road-form tests use.
namespace roadtype {
constexpr uint8_t kSentierInvisible = 0;
constexpr uint8_t kSentierInvisibleA = 3;
constexpr uint8_t kSentierLarge = 5;
constexpr uint8_t kCheminDouble = 6;
constexpr uint8_t kRouteSimple = 11;
constexpr uint8_t kGulch = 14;
constexpr uint8_t kBridge = 17;
} // namespace roadtype

/// A started context whose road form reads a road store of the test's own over flat (or chosen)
/// bare terrain.
struct RoadFormWorld {
    TerrainWorld world;
    StockRoads store;

    explicit RoadFormWorld(std::function<float(float, float)> terrain = [](float, float) { return 20.0f; })
    {
        Form().SetBareHeightSource(std::move(terrain));
    }
    AGW_TerraRoad& Form() { return world.context->Road(); }
    /// Rings and grid built, the store bound to the form.
    void Bind()
    {
        FinishTestStore(store);
        Form().roads = &store;
    }
    /// The surfaces of one road, from the form's pool, in the order the ids list gives them.
    std::vector<const cA_RoadSegment*> SurfacesOf(const TileSurfaceIds& ids, int32_t road)
    {
        std::vector<const cA_RoadSegment*> out;
        ids.ForEach([&](uint16_t id) {
            const auto* surface = static_cast<const cA_RoadSegment*>(Form().GetSurface(id));
            if (surface != nullptr && surface->roadIndex == road)
                out.insert(out.begin(), surface);
        });
        return out;
    }
};
