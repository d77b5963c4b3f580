/*
 * Loads the world of a world text around the origin and prints the races that a seeded random
 * generator produces on it. The arguments are checked before anything is loaded, then the world's
 * main context and the random generator feed the race generation. The output is a count followed
 * by one line per race, so the same text and seed can be compared between runs.
 */
#include "tools/worldtool/WorldTool.h"

#include "engine/maths/CRandom.h"
#include "tools/worldtool/LoadedWorld.h"
#include "tools/worldtool/WorldText.h"
#include "tools/worldtool/WorldToolArgs.h"
#include "worldgen/terrain/BajaRoutes.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <memory>

int WorldTool::Baja(const std::vector<std::string>& args)
{
    // baja <world text> [seed]
    if (args.size() != 2 && args.size() != 3)
        return Usage();
    int32_t seed = 1;
    if (args.size() == 3 && !WorldToolArgs::ReadInt(args[2], seed))
        return Usage();
    WorldText text;
    std::string error;
    if (!ReadWorldText(args[1], text, error))
        return Fail(error);
    // Locals are destroyed in reverse order, so the world declared below goes before the images
    // and this pool.
    WorldToolNodePool nodePool;
    std::vector<std::vector<uint8_t>> images;
    std::unique_ptr<GenWorldTerrain_Z> world;
    if (!LoadWorldOfText(args[1], text, {0.0f, 0.0f, 0.0f}, images, world, error))
        return Fail(error);
    BajaTerrain terrain{world->MainContext(), world.get()};
    CRandom random;
    // The cast wraps a negative seed: -1 becomes 4294967295.
    random.Seed(static_cast<uint32_t>(seed));
    BajaDirections directions;
    RaceDescArray races;
    GenerateBajaRaces(races, terrain, random, directions);
    std::fprintf(out, "races %zu\n", races.size());
    for (size_t i = 0; i < races.size(); ++i) {
        const RaceDesc& race = races[i];
        std::fprintf(out, "race %zu start %.2f %.2f %.2f end %.2f %.2f %.2f checkpoints", i,
                     double(race.startPosition.x), double(race.startPosition.y), double(race.startPosition.z),
                     double(race.endPosition.x), double(race.endPosition.y), double(race.endPosition.z));
        // Checkpoints print x and z without their height, unlike the start and end.
        for (const Vec3f& p : race.checkpoints)
            std::fprintf(out, " %.2f %.2f", double(p.x), double(p.z));
        std::fputc('\n', out);
    }
    return 0;
}
