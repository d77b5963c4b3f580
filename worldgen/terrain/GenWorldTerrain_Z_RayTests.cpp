/*
 * Answers ray and sphere queries on the terrain by handing the shared triangle cache and the main
 * context's heights to the terrain cell tests. Both methods get the cache through
 * TerrainTestCache, which logs and refuses calls off the main thread. They report no hit when
 * there is no cache or Kind() is not 1.
 */
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/kernel/MainThread.h"
#include "worldgen/terrain/TerrainCellTests.h"

namespace {

constexpr uint32_t kTerrainTestLog = 1;

// The triangle cache and the main context's altitude cache have no lock: main thread only.
ColTriangleCache_Z* TerrainTestCache(const char* operation)
{
    if (!OnMainThread()) {
        LogF(kTerrainTestLog, 0, ">? GenWorld_Z::%s: called off the main thread, refused", operation);
        return nullptr;
    }
    return gData.colTriangleCache;
}

} // namespace

bool GenWorldTerrain_Z::RayTest(Node_Z* node, const Segment& ray, RayHitRecord& record, uint32_t flags)
{
    ColTriangleCache_Z* cache = TerrainTestCache("RayTest");
    // A refused thread and an absent cache both arrive as null, and the return comes before the
    // main context's altitude cache is touched.
    if (cache == nullptr || Kind() != 1)
        return false;
    AltitudeCache& altitude = MainContext().Altitude();
    return TerrainRayTest(*cache, [&](float x, float z) { return altitude.HeightAt(x, z); }, ray, record, node, this,
                          flags);
}

uint32_t GenWorldTerrain_Z::SphereTest(const Sphere& sphere, SphereContactList& list, uint32_t tag, uint32_t flags)
{
    ColTriangleCache_Z* cache = TerrainTestCache("SphereTest");
    if (cache == nullptr || Kind() != 1)
        return 0;
    AltitudeCache& altitude = MainContext().Altitude();
    return TerrainSphereTest(*cache, [&](float x, float z) { return altitude.HeightAt(x, z); }, sphere, list, tag,
                             flags);
}
