/*
 * Tests a ray or a sphere against the world of a world text and prints the contacts. Each command
 * checks its numbers first, then puts a triangle cache in the global slot and loads the world
 * around the tested place, because the collision tests need both. The cache guard puts the former
 * pointer back when the command ends, on the failure paths too.
 */
#include "engine/kernel/Globals.h"
#include "engine/physics/ColTriangleCache_Z.h"
#include "tools/worldtool/LoadedWorld.h"
#include "tools/worldtool/WorldText.h"
#include "tools/worldtool/WorldTool.h"
#include "tools/worldtool/WorldToolArgs.h"
#include "worldgen/decor/DecorLibraryMaker.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <cmath>

namespace {

// The tests walk every cell of the box around a ray or sphere: the tool keeps that box small and
// its corners within the integer cell keys.
constexpr float kContactsFarthest = 1000000.0f;
constexpr float kContactsLongestRay = 4096.0f;
constexpr float kContactsLargestRadius = 1024.0f;

// The process-wide triangle cache, which the engine creates at start-up, while a command
// tests the terrain.
class ContactsTriangleCache {
public:
    // The old pointer is saved before it is replaced, so guards that are nested and end in reverse
    // order restore the right cache.
    ContactsTriangleCache() : previous(gData.colTriangleCache) { gData.colTriangleCache = &cache; }
    ~ContactsTriangleCache() { gData.colTriangleCache = previous; }
    // A copy would restore the global pointer when it ended, while the first guard's cache was
    // still meant to be in use.
    ContactsTriangleCache(const ContactsTriangleCache&) = delete;
    ContactsTriangleCache& operator=(const ContactsTriangleCache&) = delete;

private:
    ColTriangleCache_Z cache;
    ColTriangleCache_Z* previous;
};

bool ReadContactNumbers(const std::vector<std::string>& args, size_t first, float* out, size_t count)
{
    // The comparison is written as a negated "<=" so that NaN is refused as well: any ordered
    // comparison with NaN is false.
    for (size_t i = 0; i < count; ++i)
        if (!WorldToolArgs::ReadFloat(args[first + i], out[i]) || !(std::fabs(out[i]) <= kContactsFarthest))
            return false;
    return true;
}

} // namespace

int WorldTool::Ray(const std::vector<std::string>& args)
{
    if (args.size() != 9)
        return Usage();
    float n[7];
    if (!ReadContactNumbers(args, 2, n, 7))
        return Fail("bad number");
    Vec3f direction(n[3], n[4], n[5]);
    // The length is tested before Normalize, which would otherwise divide by zero for the
    // direction 0 0 0.
    if (!(direction.Length() > 0.0f) || !(n[6] > 0.0f) || n[6] > kContactsLongestRay)
        return Fail("the direction must not be zero and the length must be above 0 and at most 4096");
    // Only the direction's heading counts from here on: 0 -3 0 becomes 0 -1 0, and the reach of
    // the ray comes from n[6] alone.
    direction.Normalize();
    WorldText text;
    std::string error;
    if (!ReadWorldText(args[1], text, error))
        return Fail(error);
    WorldToolNodePool nodePool;
    // Declared before the world, so the world is destroyed while the global pointer still leads to
    // this cache.
    ContactsTriangleCache triangles;
    std::vector<std::vector<uint8_t>> images;
    std::unique_ptr<GenWorldTerrain_Z> world;
    // The load is centred on the ray's start in x and z, with height 0 whatever the start's own
    // height.
    if (!LoadWorldOfText(args[1], text, Vec3f(n[0], 0.0f, n[2]), images, world, error))
        return Fail(error);
    const Segment ray{Vec3f(n[0], n[1], n[2]), n[6], direction, 0.0f};
    RayHitRecord record;
    // A miss is a valid result and returns 0, so scripts must read the printed line to tell it
    // from a hit.
    if (!world->RayTest(nullptr, ray, record, 0)) {
        std::fprintf(out, "ray: no hit\n");
        return 0;
    }
    std::fprintf(out, "ray: hit %.9g %.9g %.9g normal %.9g %.9g %.9g distance %.9g kind 0x%x\n", double(record.point.x),
                 double(record.point.y), double(record.point.z), double(record.normal.x), double(record.normal.y),
                 double(record.normal.z), double(record.distance), record.kindFlags);
    return 0;
}

int WorldTool::SphereContacts(const std::vector<std::string>& args)
{
    if (args.size() != 6)
        return Usage();
    float n[4];
    if (!ReadContactNumbers(args, 2, n, 4) || !(n[3] > 0.0f) || n[3] > kContactsLargestRadius)
        return Fail("bad number: x y z within 1,000,000 and a radius above 0 and at most 1024");
    WorldText text;
    std::string error;
    if (!ReadWorldText(args[1], text, error))
        return Fail(error);
    // The water of the sphere collision comes from the point query, which the decor library evaluates.
    InstallDecorMaker();
    WorldToolNodePool nodePool;
    ContactsTriangleCache triangles;
    std::vector<std::vector<uint8_t>> images;
    std::unique_ptr<GenWorldTerrain_Z> world;
    if (!LoadWorldOfText(args[1], text, Vec3f(n[0], 0.0f, n[2]), images, world, error))
        return Fail(error);
    const Sphere sphere{Vec3f(n[0], n[1], n[2]), n[3]};
    SphereContactList list;
    const uint32_t count = world->SphereTest(sphere, list, 1, 0);
    std::fprintf(out, "sphere: %u contacts\n", count);
    // Both push tests below share these two variables, and each prints them only after its own
    // call has returned true.
    Vec3f normal;
    float depth = 0.0f;
    if (world->CollideSphere(sphere, normal, depth, GenWorld_Z::kGroundTerrain))
        std::fprintf(out, "ground push %.9g %.9g %.9g depth %.9g\n", double(normal.x), double(normal.y),
                     double(normal.z), double(depth));
    else
        std::fprintf(out, "ground push: none\n");
    // The water the sphere collision reads: the point query's depth under the centre.
    std::fprintf(out, "water depth %.9g\n", double(world->WaterDepthAt(sphere.centre)));
    // This call overwrites the ground push in normal and depth, which has been printed by now.
    if (world->CollideSphere(sphere, normal, depth, GenWorld_Z::kGroundWater))
        std::fprintf(out, "water push %.9g %.9g %.9g depth %.9g\n", double(normal.x), double(normal.y),
                     double(normal.z), double(depth));
    else
        std::fprintf(out, "water push: none\n");
    return 0;
}
