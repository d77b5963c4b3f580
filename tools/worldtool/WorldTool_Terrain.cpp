/*
 * Answers the terrain commands height, heightmap, water, ground and perm. RunTerrainCommand picks
 * the handler by the first word, and the handlers check their word count and numbers before they
 * load a terrain. Apart from perm, they then move the context's focus to the point or the
 * picture's middle before asking for heights, water or ground fields. Heightmap and Water can bind
 * a road text first, which generates the terrain forms around that place. Heightmap also passes
 * placed flats through the shared WorldFlatList, filled before the generating jump and emptied
 * after it.
 */
#include "tools/worldtool/WorldTool.h"

#include "tools/worldtool/GreyPicture.h"
#include "tools/worldtool/LoadedTerrain.h"
#include "tools/worldtool/RoadText.h"
#include "tools/worldtool/WorldText.h"
#include "tools/worldtool/WorldToolArgs.h"
#include "tools/worldtool/WorldToolFiles.h"
#include "worldgen/roads/StockLakes.h"
#include "worldgen/roads/StockRoads.h"
#include "worldgen/terrain/GroundFields.h"
#include "worldgen/terrain/PlacedFlats.h"
#include "worldgen/terrain/WorldGenNoiseEvaluators.h"
#include "worldgen/terrain/SeededPermutation.h"

#include <algorithm>
#include <cmath>

namespace {

// A picture of a tool's size, not a world's.
constexpr double kMaxHeightmapPixels = 16777216.0;

// The query context of a world keeps its caches small; the tool answers as it does.
constexpr int32_t kQueryCacheSwitch = 0;

// Reads count numbers from words, beginning at index first. The caller must have checked the
// length of words and made room in out, as neither is tested here. When a word is bad, the floats
// before it are already stored, so out is not to be used after false.
bool ReadTerrainFloats(const std::vector<std::string>& words, size_t first, size_t count, float* out)
{
    for (size_t i = 0; i < count; ++i) {
        if (!WorldToolArgs::ReadFloat(words[first + i], out[i]))
            return false;
    }
    return true;
}

// The --mode option of the height commands: 0 to 3, 0 when absent.
bool ReadHeightMode(const WorldToolArgs& args, uint32_t& mode, std::string& error,
                    const std::vector<std::string>& allowed = {"mode"})
{
    // The caller passes an empty error: success is judged by error still being empty at the end,
    // so text left from an earlier step would count as a failure.
    const std::string unknown = args.UnknownOptions(allowed);
    int32_t value = 0;
    const std::string* word = args.Option("mode");
    if (!unknown.empty())
        error = "unknown option " + unknown;
    else if (word && (!WorldToolArgs::ReadInt(*word, value) || value < 0 || value > 3))
        error = "bad --mode: 0 to 3";
    // The cast also runs on the error paths, where value can be out of range, so mode counts only
    // when true is returned.
    mode = static_cast<uint32_t>(value);
    return error.empty();
}

// The roads and lakes of a road text, generated around a point of the terrain's context: its road
// form carves the roads and its gulch form the gulches, its big-lake form holds the lakes.
struct TerrainRoads {
    // The context keeps plain pointers to these two stores, so this object has to stay alive and
    // in place for as long as the context is asked for heights or water.
    StockRoads roads;
    StockLakes lakes;

    // Each failure returns before the context is touched, so a road text that cannot be used
    // leaves the terrain as it was loaded.
    bool Bind(const std::string& path, GenWorldContext& context, const Vec3f& around, std::string& error)
    {
        std::vector<uint8_t> bytes;
        if (!worldtoolfiles::ReadWhole(path, bytes)) {
            error = "cannot read " + path;
            return false;
        }
        RoadText text;
        if (!text.Parse(std::string(bytes.begin(), bytes.end()), path, error))
            return false;
        error = text.BuildStore(roads);
        if (!error.empty()) {
            error = path + ": " + error;
            return false;
        }
        text.BuildLakes(lakes);
        // Both forms must know their stores before JumpTo, because the jump is what generates
        // around the point.
        context.Road().roads = &roads;
        context.BigLake().lakes = &lakes;
        // Only the forms: the decor layers are not asked for.
        context.SetDecorEnabled(false);
        context.JumpTo(around);
        return true;
    }
};

// The terrain of a terrain text, or of a world text with its placed flats.
bool LoadHeightmapTerrain(const std::string& path, LoadedTerrain& terrain, std::vector<cA_FlatSurface>& placed,
                          std::string& error)
{
    std::vector<uint8_t> bytes;
    if (!worldtoolfiles::ReadWhole(path, bytes)) {
        error = "cannot read " + path;
        return false;
    }
    const std::string source(bytes.begin(), bytes.end());
    const size_t slash = path.rfind('/');
    // The trailing slash is kept: maps/hill.txt gives maps/, while hill.txt alone gives an empty
    // folder.
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    TerrainText text;
    std::string terrainError;
    // The kind of text is found by trying, terrain first and world second. The terrain parser's
    // message goes to a string of its own and is shown only when the world parser refuses the text
    // as well.
    if (TerrainText::Parse(source, text, terrainError))
        return LoadedTerrain::LoadText(text, folder, kQueryCacheSwitch, terrain, error);
    WorldText world;
    std::string worldError;
    if (!WorldText::Parse(source, world, worldError)) {
        error = path + ": neither a terrain text (" + terrainError + ") nor a world text (" + worldError + ")";
        return false;
    }
    // The flats are only collected here; the caller registers them just before the forms are
    // generated. A terrain text leaves placed as it was.
    for (const FlatPlacement& flat : world.payload.flats)
        placed.push_back(MakePlacedFlat(flat));
    return LoadedTerrain::LoadText(world.terrain, folder, kQueryCacheSwitch, terrain, error);
}

// Prints a share as a whole percentage: 0.256 comes out as 26%.
void PrintPercent(std::FILE* out, const char* label, float value)
{
    std::fprintf(out, "%s: %.0f%%\n", label, double(value) * 100.0);
}

} // namespace

const char* const WorldTool::kTerrainUsage =
    "       worldtool height <terrain> [--mode=0..3] <x> <z>\n"
    "       worldtool heightmap <terrain|world> [--mode=0..3] [--roads=<road text>] <x0> <z0> <x1> <z1> <step> <out.pgm|out.png>\n"
    "                                                        a world text brings its placed flats; the forms\n"
    "                                                        (flats beside roads, bumps) are built around the middle\n"
    "       worldtool water <terrain> [--roads=<road text>] <x> <y> <z>   depth, water value and gulch share of the\n"
    "                                                        gulches and big lakes at a point\n"
    "       worldtool ground <terrain> <x> <z>\n"
    "       worldtool perm <seed|terrain>\n"
    "--roads: the roads, gulches and lakes of a road text are generated around the middle (heightmap) or\n"
    "  the point (water) first, so that mode 0 carves them\n"
    "terrain: a text of lines \"seed S\" and \"slot N image\" (slot 0 the base field, 1 to 30 the parameter\n"
    "  block's machines; images are packed-block noise images, named relative to the text's folder)\n"
    "--mode: bit 0 skips the gulch, flat and bump terms, 3 gives the height before any terrain form\n";

// Returns whether the command word belongs to this group. On false, code keeps its value, so the
// caller can offer the same words elsewhere. args must hold at least the command word.
bool WorldTool::RunTerrainCommand(const std::vector<std::string>& args, int& code)
{
    const std::string& command = args[0];
    if (command == "height")
        code = Height(args);
    else if (command == "heightmap")
        code = Heightmap(args);
    else if (command == "ground")
        code = Ground(args);
    else if (command == "water")
        code = Water(args);
    else if (command == "perm")
        code = Perm(args);
    else
        return false;
    return true;
}

// Prints the height for the chosen mode beside the base field alone at the same point. The normal
// belongs to the base field, not to the finished height, so it does not show slopes that other
// terms add.
int WorldTool::Height(const std::vector<std::string>& args)
{
    // Splitting starts after the command word, so words[0] is the terrain and the numbers begin at
    // index 1. Options do not count towards the three words.
    const WorldToolArgs split = WorldToolArgs::Split(args, 1);
    const std::vector<std::string>& words = split.positional;
    if (words.size() != 3)
        return Usage();
    uint32_t mode = 0;
    std::string error;
    float point[2];
    if (!ReadHeightMode(split, mode, error))
        return Fail(error);
    if (!ReadTerrainFloats(words, 1, 2, point))
        return Fail("bad point");
    LoadedTerrain terrain;
    if (!LoadedTerrain::Load(words[0], kQueryCacheSwitch, terrain, error))
        return Fail(error);
    const Vec3f at(point[0], 0.0f, point[1]);
    terrain.context->MoveFocus(at);
    AGW_Altitude& source = terrain.context->Altitude().Source();
    const float height = source.ComputeTerrainAltitude(at, mode);
    Vec3f normal;
    const float base = source.BaseField().EvaluateWithNormal(at.x, at.z, normal);
    std::fprintf(out, "height %.9g base %.9g normal %.9g %.9g %.9g\n", double(height), double(base), double(normal.x),
                 double(normal.y), double(normal.z));
    return 0;
}

int WorldTool::Heightmap(const std::vector<std::string>& args)
{
    const WorldToolArgs split = WorldToolArgs::Split(args, 1);
    const std::vector<std::string>& words = split.positional;
    if (words.size() != 7)
        return Usage();
    uint32_t mode = 0;
    std::string error;
    float box[5];
    if (!ReadHeightMode(split, mode, error, {"mode", "roads"}))
        return Fail(error);
    // The step test is a negation so that a NaN step is refused too. Equal corners are allowed and
    // give a single column or row.
    if (!ReadTerrainFloats(words, 1, 5, box) || box[2] < box[0] || box[3] < box[1] || !(box[4] > 0.0f))
        return Fail("bad rectangle or step: x0 <= x1, z0 <= z1 and step > 0 needed");
    // The far edge is included only when the step lands on it. From 0 to 10, step 5 gives 3
    // columns at 0, 5 and 10; step 3 gives floor(3.33) + 1 = 4 columns at 0, 3, 6 and 9.
    const double columns = std::floor((double(box[2]) - box[0]) / box[4]) + 1.0;
    const double rows = std::floor((double(box[3]) - box[1]) / box[4]) + 1.0;
    // Compared as doubles, before the casts to int32_t, so a tiny step over a wide box cannot
    // overflow the count on its way to this test.
    if (columns * rows > kMaxHeightmapPixels)
        return Fail("picture larger than 16,777,216 pixels");
    LoadedTerrain terrain;
    std::vector<cA_FlatSurface> placed;
    if (!LoadHeightmapTerrain(words[0], terrain, placed, error))
        return Fail(error);
    const Vec3f middle((box[0] + box[2]) / 2.0f, 0.0f, (box[1] + box[3]) / 2.0f);
    terrain.context->MoveFocus(middle);
    // A world's flats join the forms at their first pass, with the automatic flats and bumps.
    WorldFlatList().clear();
    // The list outlives this call, hence the clear before the flats go in and another once the
    // forms are built.
    for (const cA_FlatSurface& flat : placed)
        AddPlacedFlat(flat);
    TerrainRoads roads;
    if (const std::string* roadText = split.Option("roads"); roadText && !roads.Bind(*roadText, *terrain.context, middle, error))
        return Fail(error);
    // With a road text, Bind has already jumped. A world text with flats but no roads needs its
    // own jump to bring the flats into the terrain; with neither, no jump is made here.
    if (!placed.empty() && split.Option("roads") == nullptr) {
        terrain.context->SetDecorEnabled(false);
        terrain.context->JumpTo(middle);
    }
    WorldFlatList().clear();
    AGW_Altitude& source = terrain.context->Altitude().Source();
    std::vector<float> values;
    float low = INFINITY;
    float high = -INFINITY;
    // A row of the picture is asked as one row of heights.
    std::vector<Vec3f> row(static_cast<size_t>(columns));
    std::vector<float> rowHeights(static_cast<size_t>(columns));
    for (int32_t r = 0; r < int32_t(rows); ++r) {
        // Each coordinate is worked out from the corner in double precision instead of by repeated
        // adding, so rounding does not build up across a wide picture. Row 0 lies at z0 and column
        // 0 at x0.
        for (int32_t c = 0; c < int32_t(columns); ++c)
            row[size_t(c)] = Vec3f(float(box[0] + double(c) * box[4]), 0.0f, float(box[1] + double(r) * box[4]));
        source.ComputeTerrainAltitudes(row.data(), int32_t(columns), rowHeights.data(), mode);
        for (const float h : rowHeights) {
            values.push_back(h);
            low = std::min(low, h);
            high = std::max(high, h);
        }
    }
    // The lowest and highest heights go in as the range, so the whole box has to be sampled before
    // any pixel can be made.
    const GreyPicture picture = GreyPicture::FromValues(values, int32_t(columns), int32_t(rows), low, high);
    if (!worldtoolfiles::WriteWhole(words[6], picture.Encode(words[6])))
        return Fail(CannotWriteText(words[6]));
    std::fprintf(out, "heightmap %d x %d: min %.9g max %.9g\n", int32_t(columns), int32_t(rows), double(low),
                 double(high));
    if (terrain.context->FirstPassDone())
        std::fprintf(out, "forms: %u flats, %u bumps\n", terrain.context->Flats().SurfaceCount(),
                     terrain.context->Bumps().SurfaceCount());
    return 0;
}

// The y of the point matters here: it reaches the water query as given, where the height commands
// put 0.
int WorldTool::Water(const std::vector<std::string>& args)
{
    const WorldToolArgs split = WorldToolArgs::Split(args, 1);
    const std::vector<std::string>& words = split.positional;
    if (words.size() != 4)
        return Usage();
    if (const std::string unknown = split.UnknownOptions({"roads"}); !unknown.empty())
        return Fail("unknown option " + unknown);
    float point[3];
    if (!ReadTerrainFloats(words, 1, 3, point))
        return Fail("bad point");
    LoadedTerrain terrain;
    std::string error;
    if (!LoadedTerrain::Load(words[0], kQueryCacheSwitch, terrain, error))
        return Fail(error);
    const Vec3f at(point[0], point[1], point[2]);
    terrain.context->MoveFocus(at);
    TerrainRoads roads;
    if (const std::string* roadText = split.Option("roads"); roadText && !roads.Bind(*roadText, *terrain.context, at, error))
        return Fail(error);
    const CombinedWater water = CombineWaterAt(*terrain.context, at);
    std::fprintf(out, "water %g %g %g: depth %.9g water %.9g share %.9g\n", double(at.x), double(at.y), double(at.z),
                 double(water.depth), double(water.water), double(water.share));
    return 0;
}

// Works on args without splitting off options, so the terrain is args[1], the numbers start at
// index 2, and an extra word of any kind ends in the usage text.
int WorldTool::Ground(const std::vector<std::string>& args)
{
    if (args.size() != 4)
        return Usage();
    float point[2];
    if (!ReadTerrainFloats(args, 2, 2, point))
        return Fail("bad point");
    LoadedTerrain terrain;
    std::string error;
    if (!LoadedTerrain::Load(args[1], kQueryCacheSwitch, terrain, error))
        return Fail(error);
    const Vec3f at(point[0], 0.0f, point[1]);
    terrain.context->MoveFocus(at);
    const GroundFieldValues fields = groundfields::EvaluateAll(at, *terrain.context);
    PrintPercent(out, "Sanded", fields.sanded);
    PrintPercent(out, "Flooded", fields.flooded);
    PrintPercent(out, "Incinerated", fields.incinerated);
    PrintPercent(out, "Stormed", fields.stormed);
    PrintPercent(out, "Population", fields.population);
    PrintPercent(out, "Volcano", fields.volcano);
    PrintPercent(out, "Chalk", fields.chalk);
    PrintPercent(out, "Clay", fields.clay);
    PrintPercent(out, "fieldD", fields.fieldD);
    // The temperature is derived from the height alone, so the mode 0 height is computed first and
    // printed with it.
    const float height = terrain.context->Altitude().Source().ComputeTerrainAltitude(at, 0);
    std::fprintf(out, "Temperature: %.0fC at height %.9g\n", double(GroundTemperature(height)), double(height));
    return 0;
}

// Takes a seed, or a terrain whose own seed is used. The number is tried first, so a terrain file
// named 42 would be read as seed 42.
int WorldTool::Perm(const std::vector<std::string>& args)
{
    if (args.size() != 2)
        return Usage();
    int32_t seed = 0;
    if (!WorldToolArgs::ReadInt(args[1], seed)) {
        LoadedTerrain terrain;
        std::string error;
        if (!LoadedTerrain::Load(args[1], kQueryCacheSwitch, terrain, error))
            return Fail(error);
        seed = terrain.text.seed;
    }
    const Permutation256 table = seededpermutation::Build(seed);
    // Sixteen numbers a line: after indices 15, 31 and so on a line break takes the place of the
    // space.
    for (size_t i = 0; i < table.size(); ++i)
        std::fprintf(out, "%d%c", int(table[i]), i % 16 == 15 ? '\n' : ' ');
    return 0;
}
