/*
 * Runs the commands that work on a world text: writing its payload or one flat to a file, querying
 * the live world, and finding the map zone at a point. RunWorldCommand chooses the handler by the
 * first word. The write, surface and zone paths need only the parsed text, while the query builds
 * a world with its node pool and images around the point.
 */
#include "tools/worldtool/WorldTool.h"

#include "engine/kernel/ByteWriter.h"
#include "tools/worldtool/LoadedWorld.h"
#include "tools/worldtool/WorldText.h"
#include "tools/worldtool/WorldToolArgs.h"
#include "tools/worldtool/WorldToolFiles.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <memory>

namespace {

// The normal radius of the world queries the tool prints.
constexpr float kWorldNormalRadius = 1.0f;

// Stops at the first bad word, so pz may be left unset; both values count only when true is
// returned.
bool ReadWorldPoint(const std::string& x, const std::string& z, float& px, float& pz)
{
    return WorldToolArgs::ReadFloat(x, px) && WorldToolArgs::ReadFloat(z, pz);
}

} // namespace

const char* const WorldTool::kWorldUsage =
    "       worldtool world write <world text> <out>              the GenWorld_Z payload of a world text\n"
    "       worldtool world surface <world text> <flat> <out>     the GenWorldSurface_Z payload of its flat (0-based)\n"
    "       worldtool world query <world text> <x> <z>            height, normal and ground random of the live world\n"
    "       worldtool zone <world text> <x> <z>                   the map zone found at a point\n"
    "       worldtool around <world text> <x> <z> [<px> <pz>]...  generation around a camera at (x, z): time\n"
    "                                                             taken, tiles built per form, heights at points\n"
    "       worldtool decor <world text> <x> <z> [<x> <z>]...   one generation step a camera point: per pass\n"
    "                                                             the decor ring, cells, candidates and commands\n"
    "       worldtool cell <world text> <x> <z> <size>            steps 2.5 sizes before (x, z) until the cell of\n"
    "                                                             that size is generated: its kinds, primitives\n"
    "                                                             and grass\n"
    "       worldtool ray <world text> <x> <y> <z> <dx> <dy> <dz> <length>\n"
    "                                                             the terrain hit record of a ray (direction\n"
    "                                                             normalised) on the live world\n"
    "       worldtool sphere <world text> <x> <y> <z> <r>         the terrain triangles a sphere touches\n"
    "                                                             and the live world's ground push\n"
    "       worldtool surfaces <world text> <road text> <x> <z> <r>\n"
    "                                                             the road surfaces within r of (x, z) after\n"
    "                                                             generating around it, and which roads are built\n"
    "world text: a terrain text plus parent, decor, roads, material, resource, layer, flat, blocker, poi,\n"
    "  point, edge and zone lines (tools/worldtool/WorldText.h)\n";

// Returns false, with code unchanged, when the word is no world command. The words decor and cell
// share one handler, which gets the full args and so can still tell them apart.
bool WorldTool::RunWorldCommand(const std::vector<std::string>& args, int& code)
{
    if (args[0] == "world")
        code = World(args);
    else if (args[0] == "zone")
        code = Zone(args);
    else if (args[0] == "around")
        code = Around(args);
    else if (args[0] == "decor" || args[0] == "cell")
        code = Decor(args);
    else if (args[0] == "ray")
        code = Ray(args);
    else if (args[0] == "sphere")
        code = SphereContacts(args);
    else if (args[0] == "surfaces")
        code = Surfaces(args);
    else
        return false;
    return true;
}

// Write and surface fill one byte buffer that is saved at the end under the last word; query
// prints its answer and returns before that, so it creates no file.
int WorldTool::World(const std::vector<std::string>& args)
{
    if (args.size() < 4)
        return Usage();
    const std::string& mode = args[1];
    WorldText text;
    std::string error;
    // Each mode has its own exact word count, checked before the text is read: 4 for write, 5 for
    // surface and query. An unknown mode ends here too, so the final else further down can only
    // mean query.
    if ((mode == "write" && args.size() != 4) || (mode == "surface" && args.size() != 5) ||
        (mode == "query" && args.size() != 5) || (mode != "write" && mode != "surface" && mode != "query"))
        return Usage();
    if (!ReadWorldText(args[2], text, error))
        return Fail(error);
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    if (mode == "write") {
        text.payload.Write(w);
    } else if (mode == "surface") {
        int32_t index = 0;
        // The sign is tested before the cast to size_t, since -1 would otherwise turn into a huge
        // index. With 3 flats, 0 to 2 are accepted.
        if (!WorldToolArgs::ReadInt(args[3], index) || index < 0 || size_t(index) >= text.payload.flats.size())
            return Fail("no flat " + args[3] + " in " + args[2]);
        const FlatPlacement& flat = text.payload.flats[size_t(index)];
        // The object's id comes first and the flat's fields follow; this order is the layout of
        // the written payload.
        w.WriteU32(flat.object.Value());
        flat.WriteFields(w);
    } else {
        float x = 0.0f;
        float z = 0.0f;
        if (!ReadWorldPoint(args[3], args[4], x, z))
            return Fail("bad point");
        // Declaration order matters: locals are destroyed in reverse, so the world goes first and
        // its images and node pool after it.
        WorldToolNodePool nodePool;
        std::vector<std::vector<uint8_t>> images;
        std::unique_ptr<GenWorldTerrain_Z> world;
        const Vec3f at(x, 0.0f, z);
        if (!LoadWorldOfText(args[2], text, at, images, world, error))
            return Fail(error);
        // Starts as straight up, so there is a defined value to print whatever the query does with
        // it.
        Vec3f normal(0.0f, 1.0f, 0.0f);
        const float height = world->GetAltitude(at);
        world->GetGroundNormal(at, normal, kWorldNormalRadius);
        std::fprintf(out, "height %.9g normal %.9g %.9g %.9g random %.9g\n", double(height), double(normal.x),
                     double(normal.y), double(normal.z), double(world->GetGroundRandom(at)));
        return 0;
    }
    const std::string& target = args.back();
    if (!worldtoolfiles::WriteWhole(target, bytes))
        return Fail(CannotWriteText(target));
    std::fprintf(out, "%s: %zu bytes\n", target.c_str(), bytes.size());
    return 0;
}

// Looks the zone up in the parsed text alone, without building a world. A point outside the zones
// is a normal answer and returns 0, not a failure.
int WorldTool::Zone(const std::vector<std::string>& args)
{
    if (args.size() != 4)
        return Usage();
    WorldText text;
    std::string error;
    float x = 0.0f;
    float z = 0.0f;
    if (!ReadWorldPoint(args[2], args[3], x, z))
        return Fail("bad point");
    if (!ReadWorldText(args[1], text, error))
        return Fail(error);
    MapZoneSet& zones = text.payload.zones;
    // The outlines are built before the search at the point; this changes the zones inside text,
    // which is why they are not held as const.
    zones.BuildOutlines();
    const int32_t found = zones.FindZoneAtPoint(x, z);
    if (found < 0) {
        std::fprintf(out, "no zone\n");
        return 0;
    }
    const MapZoneSet::Zone& zone = zones.GetBounds(found);
    // The precision caps the name at kNameBytes characters, so a name that fills its field without
    // a closing zero is not read past its end.
    std::fprintf(out, "zone %d %.*s centre %.9g %.9g\n", found, MapZoneSet::kNameBytes, zone.name,
                 double(zone.centre.x), double(zone.centre.z));
    return 0;
}
