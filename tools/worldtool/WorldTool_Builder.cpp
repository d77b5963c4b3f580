/*
 * Adds roads or gulch lines to the roads of a road text, using the ground of a terrain or world
 * text. Both commands check their words, load the ground, fill a road store and a lake set from
 * the same road text, and bind a builder to the two. The item count of the store is taken before
 * building, and the items past it are reported as the new roads. Reporting prints each road and
 * collects the same lines as text, which the last step appends to a copy of the road text when
 * --out is given.
 */
#include "tools/worldtool/WorldTool.h"

#include "tools/worldtool/LoadedTerrain.h"
#include "tools/worldtool/RoadText.h"
#include "tools/worldtool/WorldText.h"
#include "tools/worldtool/WorldToolArgs.h"
#include "tools/worldtool/WorldToolFiles.h"
#include "worldgen/roads/BuilderRoads.h"
#include "worldgen/roads/RoadBuilders.h"
#include "worldgen/roads/RoadEdgeCosts.h"
#include "worldgen/roads/StockLakes.h"
#include "worldgen/roads/StockRoads.h"
#include "worldgen/terrain/GulchLines.h"
#include "worldgen/terrain/SampleTerrainForRoad.h"

#include <cmath>
#include <memory>

namespace {

// The builder reads the world as the game's query context does.
constexpr int32_t kBuilderCacheSwitch = 0;

// Pairs a road type with the function that prices its edges in the search; types may share a
// function, as 5 and 6 do.
struct BuilderTypeCost {
    int32_t type;
    RoadCostFunction cost;
};

// The cost function the generator gives each road type it builds.
constexpr BuilderTypeCost kBuilderTypeCosts[] = {
    {0, &EdgeCostHidden}, {4, &EdgeCostTrail},   {5, &EdgeCostPath},   {6, &EdgeCostPath},     {8, &EdgeCostForest},
    {9, &EdgeCostForest}, {11, &EdgeCostRoute},  {12, &EdgeCostRoute}, {18, &EdgeCostHighway},
};

// A null result means the type is not in the table; BuildRoad uses that as its test for an
// acceptable type.
RoadCostFunction BuilderCostForType(int32_t type)
{
    for (const BuilderTypeCost& entry : kBuilderTypeCosts) {
        if (entry.type == type)
            return entry.cost;
    }
    return nullptr;
}

/// Reads count coordinates from words[first] on, each within the road text's range.
bool ReadBuilderCoordinates(const std::vector<std::string>& words, size_t first, size_t count, float* out)
{
    // The caller must have checked that first + count words exist: BuildRoad requires 7 words and
    // reads 4 from index 3, so the last one read is index 6.
    for (size_t i = 0; i < count; ++i) {
        // ReadFloat comes first, so the range test looks at a number that was really parsed.
        if (!WorldToolArgs::ReadFloat(words[first + i], out[i]) || std::fabs(out[i]) > RoadText::kMaxCoordinate)
            return false;
    }
    return true;
}

/// Prints a stored road and appends it, in road text form, to text.
void ReportBuiltRoad(const StockRoads& store, int32_t road, std::FILE* out, std::string& text)
{
    const int32_t count = store.Road(road).Count();
    // The buffer is sized from the road's own point count because the decoder writes through a
    // bare pointer.
    std::vector<Vec2f> points(static_cast<size_t>(count));
    store.DecodeRoadPolyline(road, 0, count, false, points.data());
    std::fprintf(out, "road %d type %d points %d\n", road, int(store.Road(road).Type()), count);
    text += "road " + std::to_string(int(store.Road(road).Type())) + "\n";
    char line[64];
    for (const Vec2f& p : points) {
        // Nine significant digits are enough to bring a float back to the same value when the text
        // is read again. Two such numbers take at most about 15 characters each, well within the
        // 64 bytes.
        std::snprintf(line, sizeof line, "%.9g %.9g\n", double(p.x), double(p.y));
        std::fputs(line, out);
        text += line;
    }
}

} // namespace

// Accepts either kind of text by trying the parsers in turn, terrain first. Once one parser
// accepts the source, the result of LoadText is final and the other parser is not tried. When both
// refuse, both messages are joined, since the intended kind is not known.
bool LoadBuilderTerrain(const std::string& path, LoadedTerrain& out, std::string& error)
{
    std::vector<uint8_t> bytes;
    if (!worldtoolfiles::ReadWhole(path, bytes)) {
        error = "cannot read " + path;
        return false;
    }
    const std::string source(bytes.begin(), bytes.end());
    const size_t slash = path.rfind('/');
    // The folder keeps its slash so that a file name can be appended directly: "maps/a.txt" gives
    // "maps/", and a bare "a.txt" gives an empty folder.
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    TerrainText terrain;
    std::string terrainError;
    if (TerrainText::Parse(source, terrain, terrainError))
        return LoadedTerrain::LoadText(terrain, folder, kBuilderCacheSwitch, out, error);
    WorldText world;
    std::string worldError;
    // Of a world text, only the terrain part is loaded here.
    if (WorldText::Parse(source, world, worldError))
        return LoadedTerrain::LoadText(world.terrain, folder, kBuilderCacheSwitch, out, error);
    error = path + ": neither a terrain text (" + terrainError + ") nor a world text (" + worldError + ")";
    return false;
}

// The list of types in this text and the one in BuildRoad's failure message repeat
// kBuilderTypeCosts by hand, so a change to the table has to be made in all three places.
const char* const WorldTool::kBuilderUsage =
    "       worldtool buildroad <world> <road text> <type> <x0> <z0> <x1> <z1> [--out=<road text>]\n"
    "                                a road built by least-cost search over the world's base field, the road\n"
    "                                text's lakes kept out; types 0, 4, 5, 6, 8, 9, 11, 12, 18\n"
    "       worldtool gulches <world> <road text> <x0> <z0> <x1> <z1> [--out=<road text>]\n"
    "                                gulch lines down the slopes of a rectangle, in 1000-unit squares\n"
    "<world>: a terrain or world text; the new roads are printed and, with --out, written after the\n"
    "  road text's own lines to the file named (which may be the road text itself)\n";

// The return value tells whether the command name belongs here, not whether the command succeeded;
// that is in code, which is left untouched for an unknown name. args must hold at least the name.
bool WorldTool::RunBuilderCommand(const std::vector<std::string>& args, int& code)
{
    if (args[0] == "buildroad")
        code = BuildRoad(args);
    else if (args[0] == "gulches")
        code = Gulches(args);
    else
        return false;
    return true;
}

int WorldTool::BuildRoad(const std::vector<std::string>& args)
{
    // Splitting starts after the command name, so positional[0] is the world and positional[1] the
    // road text.
    const WorldToolArgs words = WorldToolArgs::Split(args, 1);
    if (words.positional.size() != 7 || !words.UnknownOptions({"out"}).empty())
        return Usage();
    int32_t type = -1;
    // The table lookup also limits type to 0 to 18, so the later cast to uint8_t loses nothing.
    if (!WorldToolArgs::ReadInt(words.positional[2], type) || BuilderCostForType(type) == nullptr)
        return Fail("road type " + words.positional[2] + " has no cost function (0, 4, 5, 6, 8, 9, 11, 12 or 18)");
    float n[4] = {};
    if (!ReadBuilderCoordinates(words.positional, 3, 4, n))
        return Fail("bad point: coordinates are numbers within +-65000");

    LoadedTerrain terrain;
    std::string error;
    if (!LoadBuilderTerrain(words.positional[0], terrain, error))
        return Fail(error);
    RoadText text;
    if (!LoadRoadText(words.positional[1], text))
        return 1;
    // The road text is read a second time here: text supplies the lakes, while the store holds the
    // roads already present, which the builder then adds to.
    const std::unique_ptr<StockRoads> store = LoadRoadStore(words.positional[1]);
    if (!store)
        return 1;
    auto lakes = std::make_unique<StockLakes>();
    text.BuildLakes(*lakes);
    auto builder = std::make_unique<BuilderRoads>();
    // Bind receives plain pointers, and ownership stays here. The store and lakes are declared
    // before the builder and therefore outlive it.
    builder->Bind(store.get(), lakes.get());

    const RoadSampleFunction sample = TerrainRoadSampler(terrain.context->Altitude().Source().BaseField());
    // Marks where the new roads start. With 10 roads before and 12 after, pieces 10 and 11 are
    // reported.
    const int32_t before = store->GetNbItems();
    const int32_t road = BuildRoadBetweenPoints(*builder, static_cast<uint8_t>(type), sample, BuilderCostForType(type),
                                                -1, -1, n[0], n[1], n[2], n[3]);
    // Finding no road is an ordinary answer with exit code 0, and the --out file is not written in
    // that case.
    if (road < 0) {
        std::fputs("no road\n", out);
        return 0;
    }
    // A road wider than one record packs is stored as pieces that follow each other.
    std::string added;
    for (int32_t piece = before; piece < store->GetNbItems(); ++piece)
        ReportBuiltRoad(*store, piece, out, added);
    return WriteBuiltRoads(words, added);
}

int WorldTool::Gulches(const std::vector<std::string>& args)
{
    const WorldToolArgs words = WorldToolArgs::Split(args, 1);
    if (words.positional.size() != 6 || !words.UnknownOptions({"out"}).empty())
        return Usage();
    float n[4] = {};
    if (!ReadBuilderCoordinates(words.positional, 2, 4, n))
        return Fail("bad rectangle: coordinates are numbers within +-65000");

    LoadedTerrain terrain;
    std::string error;
    if (!LoadBuilderTerrain(words.positional[0], terrain, error))
        return Fail(error);
    RoadText text;
    if (!LoadRoadText(words.positional[1], text))
        return 1;
    // The store is filled with the existing roads first, so the gulch lines are added behind them
    // and can be told apart by index.
    const std::unique_ptr<StockRoads> store = LoadRoadStore(words.positional[1]);
    if (!store)
        return 1;
    auto lakes = std::make_unique<StockLakes>();
    text.BuildLakes(*lakes);
    auto builder = std::make_unique<BuilderRoads>();
    builder->Bind(store.get(), lakes.get());

    const int32_t before = store->GetNbItems();
    // The printed number is the generator's return value, while the roads listed below come from
    // the growth of the store.
    const int32_t lines = GenerateDownhillLines(*builder, n[0], n[1], n[2], n[3], *terrain.context);
    std::fprintf(out, "gulch lines %d\n", lines);
    std::string added;
    for (int32_t road = before; road < store->GetNbItems(); ++road)
        ReportBuiltRoad(*store, road, out, added);
    return WriteBuiltRoads(words, added);
}

// The result is the road text's bytes as they stand, followed by the added lines. With nothing
// added, the target still gets a copy of the road text.
int WorldTool::WriteBuiltRoads(const WorldToolArgs& words, const std::string& added)
{
    const std::string* target = words.Option("out");
    if (target == nullptr)
        return 0;
    // The source is read completely before the target is opened for writing, which is what allows
    // both to be the same file.
    std::vector<uint8_t> bytes;
    if (!worldtoolfiles::ReadWhole(words.positional[1], bytes))
        return Fail("cannot read " + words.positional[1]);
    // Without this, a source whose last line has no line end would run into the first added "road"
    // line and spoil both.
    if (!bytes.empty() && bytes.back() != '\n')
        bytes.push_back('\n');
    bytes.insert(bytes.end(), added.begin(), added.end());
    if (!worldtoolfiles::WriteWhole(*target, bytes))
        return Fail(CannotWriteText(*target));
    return 0;
}
