/*
 * Builds the road surfaces around a point in a loaded world and prints those within a radius,
 * followed by the built state of every road in the store. The generation context makes the
 * surfaces, and its mirror requests are then applied to the main context, so the report can set
 * the two counts side by side. One shared search serves both contexts. Roads must be bound before
 * the jump, and the mirroring must come after it.
 */
#include "tools/worldtool/LoadedWorld.h"
#include "tools/worldtool/RoadText.h"
#include "tools/worldtool/WorldText.h"
#include "tools/worldtool/WorldTool.h"
#include "tools/worldtool/WorldToolArgs.h"
#include "tools/worldtool/WorldToolFiles.h"
#include "worldgen/roads/RoadTypes.h"
#include "worldgen/roads/StockRoads.h"
#include "worldgen/terrain/AGW_TerraCache.h"
#include "worldgen/terrain/AGW_TerraRoad.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <algorithm>
#include <vector>

namespace {

// The surfaces of the road form near a point, by id.
std::vector<uint16_t> SurfaceIdsNear(AGW_TerraRoad& form, const Vec3f& point, float radius)
{
    // Sized to the full capacity passed to the query, then cut down to the number found.
    std::vector<uint16_t> ids(static_cast<size_t>(AGW_TerraRoad::kMaxNearestIds));
    const Vec3f minCorner(point.x - radius, 0.0f, point.z - radius);
    const Vec3f maxCorner(point.x + radius, 0.0f, point.z + radius);
    // The larger corner is passed first. Both corners have y 0, so height plays no part in the
    // box.
    const int32_t found = form.CellGrid().Query(maxCorner, minCorner, ids.data(), AGW_TerraRoad::kMaxNearestIds);
    ids.resize(static_cast<size_t>(found));
    // std::unique drops just neighbouring duplicates, so the sort must come first. It also puts
    // the printed list in id order.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    // The box is square while the radius describes a circle: with radius 10, a spot offset by 9
    // and 9 lies in the box but about 12.7 away. Ids without a surface are dropped as well, which
    // callers rely on. A surface exactly at the radius stays.
    std::erase_if(ids, [&](uint16_t id) {
        const auto* surface = static_cast<const cA_RoadSegment*>(form.GetSurface(id));
        return surface == nullptr || surface->Distance(point) > radius;
    });
    return ids;
}

} // namespace

int WorldTool::Surfaces(const std::vector<std::string>& args)
{
    // surfaces <world text> <road text> <x> <z> <r>
    if (args.size() != 6)
        return Usage();
    float x = 0.0f;
    float z = 0.0f;
    float radius = 0.0f;
    // Each pair ties an argument to the variable it fills, and the first bad number ends the
    // command.
    for (const auto& [arg, value] : {std::pair{&args[3], &x}, std::pair{&args[4], &z}, std::pair{&args[5], &radius}})
        if (!WorldToolArgs::ReadFloat(*arg, *value))
            return Fail("bad number " + *arg);
    if (radius < 0.0f)
        return Fail("the radius is negative");
    WorldText text;
    std::string error;
    if (!ReadWorldText(args[1], text, error))
        return Fail(error);
    std::vector<uint8_t> roadBytes;
    if (!worldtoolfiles::ReadWhole(args[2], roadBytes))
        return Fail("cannot read " + args[2]);
    RoadText roadText;
    if (!roadText.Parse(std::string(roadBytes.begin(), roadBytes.end()), args[2], error))
        return Fail(error);
    // Must be declared before the world: the road form keeps a plain pointer to it, and reverse
    // destruction order lets the world go first.
    StockRoads store;
    error = roadText.BuildStore(store);
    if (!error.empty())
        return Fail(args[2] + ": " + error);
    WorldToolNodePool nodePool;
    std::vector<std::vector<uint8_t>> images;
    std::unique_ptr<GenWorldTerrain_Z> world;
    const Vec3f camera(x, 0.0f, z);
    if (!LoadWorldOfText(args[1], text, camera, images, world, error))
        return Fail(error);
    // The generation thread's context builds around the camera, as a jump of the game's camera
    // does; the main context then takes the mirrored surfaces.
    GenWorldContext& generation = world->ThreadContext();
    AGW_TerraRoad& form = generation.Road();
    // Set before the jump, which builds with whatever store the form points to at that time.
    form.roads = &store;
    generation.JumpTo(camera);
    form.SetFocus(camera);
    ApplyMirrorRequests(world->MainContext(), generation.MirrorQueue());

    const std::vector<uint16_t> ids = SurfaceIdsNear(form, camera, radius);
    // Uses the same radius and filter as the generation list, so the two sizes can be compared.
    const std::vector<uint16_t> mirrored = SurfaceIdsNear(world->MainContext().Road(), camera, radius);
    std::fprintf(out, "surfaces %zu near %g %g within %g (main context %zu), %u in the pool\n", ids.size(), double(x),
                 double(z), double(radius), mirrored.size(), unsigned(form.Pool().LiveCount()));
    for (uint16_t id : ids) {
        // Dereferenced without a null check because SurfaceIdsNear has removed ids that have no
        // surface.
        const auto& s = *static_cast<const cA_RoadSegment*>(form.GetSurface(id));
        // A type number without parameters gives null and is printed as a question mark. The arc
        // position is multiplied by 0.1 for printing, so a stored 1234 shows as 123.4.
        const RoadTypeParams* type = GetRoadType(s.type);
        std::fprintf(out,
                     "surface %u road %d type %u %s arc %.1f from %.2f %.2f to %.2f %.2f half %.2f width %u %u "
                     "bank %d %d bow %d %d flags %u heights %.2f %.2f\n",
                     unsigned(id), s.roadIndex, unsigned(s.type), type ? type->name : "?", double(s.arcPosition) * 0.1,
                     double(s.startX), double(s.startZ), double(s.endX), double(s.endZ), double(s.halfWidth),
                     unsigned(s.width0), unsigned(s.width1), int(s.bank0), int(s.bank1), int(s.bow0), int(s.bow1),
                     unsigned(s.flags), double(s.ProfileHeight(0.0f)), double(s.ProfileHeight(1.0f)));
    }
    // Covers the whole store, not just the roads near the point, so a road with no listed surface
    // still shows whether its surfaces were built.
    for (int32_t road = 0; road < store.GetNbItems(); ++road)
        std::fprintf(out, "road %d type %u built %d\n", road, unsigned(store.Road(road).Type()),
                     store.Road(road).HasFlags(roadflags::kSurfacesBuilt) ? 1 : 0);
    return 0;
}
