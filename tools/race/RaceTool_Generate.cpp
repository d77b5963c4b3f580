// racetool generate: the race generator's full run on a world and its road network, without the
// game, writing the same mission list and statistics as "GenerateMissioN".

#include "tools/race/RaceTool.h"

#include "engine/kernel/ByteReader.h"
#include "game/ai/MissionListFile.h"
#include "game/ai/RaceGeneration.h"
#include "tools/worldtool/LoadedWorld.h"
#include "tools/worldtool/RoadText.h"
#include "tools/worldtool/WorldText.h"
#include "tools/worldtool/WorldToolFiles.h"
#include "worldgen/roads/GwRoad_Z.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <filesystem>
#include <memory>

namespace {

/// The road network of a road text or a road chunk (as the build writes it).
bool LoadRoadNetwork(const std::string& path, GwRoad_Z& network, std::string& error)
{
    std::vector<uint8_t> bytes;
    if (!worldtoolfiles::ReadWhole(path, bytes)) {
        error = "cannot read " + path;
        return false;
    }
    RoadText text;
    std::string textError;
    if (text.Parse(std::string(bytes.begin(), bytes.end()), path, textError)) {
        textError = text.BuildStore(network.roads);
        if (!textError.empty()) {
            error = path + ": " + textError;
            return false;
        }
        return true;
    }
    ByteReader cursor(bytes.data(), bytes.size());
    if (network.Load(cursor))
        return true;
    error = path + ": neither a road text (" + textError + ") nor a road chunk";
    return false;
}

} // namespace

int RaceTool::Generate(const std::vector<std::string>& args)
{
    // generate <world text> <road text or chunk> <out folder>
    if (args.size() != 4)
        return Usage();
    WorldText worldText;
    std::string error;
    WorldToolNodePool nodePool;
    std::vector<std::vector<uint8_t>> images;
    std::unique_ptr<GenWorldTerrain_Z> world;
    if (!ReadWorldText(args[1], worldText, error)
        || !LoadWorldOfText(args[1], worldText, {0.0f, 0.0f, 0.0f}, images, world, error))
        return Fail(error);
    auto network = std::make_unique<GwRoad_Z>();
    if (!LoadRoadNetwork(args[2], *network, error))
        return Fail(error);
    std::error_code made;
    std::filesystem::create_directories(args[3], made);

    GenWorldRaceFields fields(world.get());
    RaceGeneratorContext context;
    InitRaceGenerator(context, &network->roads, &fields, &world->generatedRaces, &world->Zones(), &network->vavParks);
    context.world = world.get();
    context.log = [this](const std::string& line) { std::fprintf(out, "%s\n", line.c_str()); };
    if (!BuildDriveGraphs(context))
        return Fail(args[2] + ": no road network to bind");
    GenerateMissions(context);
    SetZoneCrossings(world->Zones(), world->generatedRaces);
    ReleaseRaceGenerator(context);
    std::fprintf(out, "races %zu\n", world->generatedRaces.size());
    WriteMissionList(world->generatedRaces, args[3], "autoSaveMission.txt", "racetool generate");
    return 0;
}
