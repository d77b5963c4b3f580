/*
 * Turns a road text into the forms other code reads: a binary road chunk, a road network file, or
 * a list of the hubs found in the loaded resource. It also holds the two shared loaders, one
 * stopping at the parsed text and one going on to a road store. Both report their own errors, so a
 * command that gets a failure from them returns 1 without printing again.
 */
#include "tools/worldtool/WorldTool.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/NameKey_Z.h"
#include "tools/worldtool/RoadChunkWriter.h"
#include "tools/worldtool/RoadText.h"
#include "tools/worldtool/WorldToolArgs.h"
#include "tools/worldtool/WorldToolFiles.h"
#include "worldgen/roads/GwRoad_Z.h"
#include "worldgen/roads/RoadNetworkFile.h"
#include "worldgen/roads/StockRoads.h"

#include <memory>

// A read error goes through Fail, while a parse error is printed just as the parser worded it, the
// parser having been given the path. After false the text should not be used.
bool WorldTool::LoadRoadText(const std::string& path, RoadText& text)
{
    std::vector<uint8_t> bytes;
    if (!worldtoolfiles::ReadWhole(path, bytes)) {
        Fail("cannot read " + path);
        return false;
    }
    std::string error;
    if (!text.Parse(std::string(bytes.begin(), bytes.end()), path, error)) {
        std::fprintf(err, "%s\n", error.c_str());
        return false;
    }
    return true;
}

// The caller owns the store. Null means the load failed and the message is already out; errors
// from building the store get the path put in front here.
std::unique_ptr<StockRoads> WorldTool::LoadRoadStore(const std::string& path)
{
    RoadText text;
    if (!LoadRoadText(path, text))
        return nullptr;
    auto store = std::make_unique<StockRoads>();
    const std::string error = text.BuildStore(*store);
    if (!error.empty()) {
        Fail(path + ": " + error);
        return nullptr;
    }
    return store;
}

int WorldTool::RoadChunk(const std::vector<std::string>& args)
{
    // roadchunk <text> <out> [--link=NAME]
    const WorldToolArgs words = WorldToolArgs::Split(args, 1);
    if (words.positional.size() != 2 || !words.UnknownOptions({"link"}).empty())
        return Usage();
    const std::string* link = words.Option("link");
    RoadText text;
    if (!LoadRoadText(words.positional[0], text))
        return 1;
    std::vector<uint8_t> chunk;
    std::string error;
    // Without --link the chunk is written with link key 0.
    if (!RoadChunkWriter::Write(text, link != nullptr ? NameKeyOf(link->c_str()) : 0, chunk, error))
        return Fail(words.positional[0] + ": " + error);
    if (!worldtoolfiles::WriteWhole(words.positional[1], chunk))
        return Fail(CannotWriteText(words.positional[1]));
    std::fprintf(out, "road chunk: %zu roads, %zu lakes, %zu bytes\n", text.roads.size(), text.lakes.size(),
                 chunk.size());
    return 0;
}

int WorldTool::RoadFile(const std::vector<std::string>& args)
{
    // roadfile <text> <out>
    if (args.size() != 3)
        return Usage();
    // The store is built completely before the output is written, so a bad road text leaves an
    // existing output file alone.
    const std::unique_ptr<StockRoads> store = LoadRoadStore(args[1]);
    if (!store)
        return 1;
    const std::string file = roadnetworkfile::RoadNetworkText(*store);
    if (!worldtoolfiles::WriteWhole(args[2], std::vector<uint8_t>(file.begin(), file.end())))
        return Fail(CannotWriteText(args[2]));
    return 0;
}

int WorldTool::Hubs(const std::vector<std::string>& args)
{
    if (args.size() != 2)
        return Usage();
    RoadText text;
    if (!LoadRoadText(args[1], text))
        return 1;
    std::vector<uint8_t> chunk;
    std::string error;
    // The hubs are not taken from the text: it is written as a chunk in memory and loaded back
    // through the road resource, so the listing shows what that loader yields.
    if (!RoadChunkWriter::Write(text, 0, chunk, error))
        return Fail(args[1] + ": " + error);
    GwRoad_Z resource;
    // The reader works on the chunk's memory, so the chunk must stay unchanged until Load has
    // returned.
    ByteReader reader(chunk.data(), chunk.size());
    if (!resource.Load(reader))
        return Fail(args[1] + ": the road resource does not load");
    std::fprintf(out, "hubs %d\n", resource.hubs.GetNbItems());
    for (int32_t i = 0; i < resource.hubs.GetNbItems(); ++i) {
        const HubRecord& hub = resource.hubs.Hub(i);
        std::fprintf(out, "hub %d at %g %g box %d %d %d %d kind %u radii %g %g\n", i, static_cast<double>(hub.x),
                     static_cast<double>(hub.z), hub.box[0], hub.box[1], hub.box[2], hub.box[3], hub.kind,
                     static_cast<double>(hub.innerRadius), static_cast<double>(hub.outerRadius));
    }
    return 0;
}
