#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct RoadText;
struct WorldToolArgs;
class RoadGraph;
class StockRoads;
struct RoadRoute;

/// The world tool: queries the generated world's sources without the game. Every command writes
/// its results to out and its errors (">?" lines) to err and answers the process exit code.
///   image <description> <out>                       a noise image from its text description
///   noise <image> [options] <x> <z>                 the field's value and normal at a point
///   noise <image> [options] <x0> <z0> <x1> <z1> <step> <out.pgm>   a grey picture of a rectangle
///   highest <image> [options] <x0> <z0> <x1> <z1>   the highest sample in a rectangle
///   vnoise <octaves> <wavelength> <seed> <low> <high> <gain> <table|identity> <x> <z> [<x> <z>...]
///   roads <road text> <query>                       a road network built from a road text, asked
///     nearest x z [max] | ring road end | inside|touching x0 z0 x1 z1 | raycast x z dx dz length
///     | follow x z dx dz | junction x z [max]      (max 100 for nearest, 20 for junction; RoadText.h)
///   roadchunk|roadfile|route|lake|hubs <road text> ...   WorldTool_RoadChunk.cpp, WorldTool_Route.cpp
///   height, heightmap, ground, perm: the terrain of a terrain text (WorldTool_Terrain.cpp)
///   world, zone: the payloads and queries of a world text (WorldTool_World.cpp)
///   routepoints, nextturn, loop: route following on a road text; baja: the baja races of a
///     world text (WorldTool_Follow.cpp, WorldTool_Baja.cpp)
///   tiles <form> <x> <z>                            the tile keys of a terrain form's window around
///     the focus (x, z), with the form's tile size, grid box and side (WorldTool_Tiles.cpp)
///   buildroad, gulches: roads built by least-cost search on a world (WorldTool_Builder.cpp)
///   generate, roadimage: the road network of a world and its debug picture (WorldTool_Generate.cpp)
///   layers, palette: the landscape's layer rules on a world text and the decor colours of a colour
///     text (WorldTool_Layers.cpp)
///   surface, groundpage, colourmap: the ground under a point of a world text (WorldTool_Ground.cpp)
///   meshrules, meshes: the mesh rule lists and the rule meshes of a decor object (WorldTool_Meshes.cpp)
///   daylight <t> <a> <b> <c> <d> <e> <f>            the daylight at t seconds and the daylight
///     parameters the weather's values write (WorldTool_Daylight.cpp)
/// Image options: --format=F (default 6, as the world reads its images), --scale=S samples per
/// world unit (default width / 140000, the world's rule), --table-scale=T (default 1; the
/// machine's height scale is T / the image's height divisor).
class WorldTool {
public:
    WorldTool(std::FILE* out, std::FILE* err) : out(out), err(err) {}

    int Run(const std::vector<std::string>& args);

private:
    int Image(const std::vector<std::string>& args);
    int Noise(const std::vector<std::string>& args);
    int Highest(const std::vector<std::string>& args);
    int ValueNoiseSample(const std::vector<std::string>& args);
    int Roads(const std::vector<std::string>& args);
    int RoadChunk(const std::vector<std::string>& args);
    int RoadFile(const std::vector<std::string>& args);
    int Route(const std::vector<std::string>& args);
    int Lake(const std::vector<std::string>& args);
    /// hubs <road text>: the road text's resource payload read as the game reads it, then its hubs
    /// (index, position, box) one a line.
    int Hubs(const std::vector<std::string>& args);
    /// False, with the reason on err, when the file cannot be read or parsed.
    bool LoadRoadText(const std::string& path, RoadText& text);
    /// The road text at path built into a store; null, with the reason on err, when it cannot be.
    std::unique_ptr<StockRoads> LoadRoadStore(const std::string& path);
    /// Loads the road text at path and finds the route from (n[0], n[1]) to (n[2], n[3]); then
    /// answers use(graph, route), or prints "no route" and answers 0 (1 when the text does not load).
    int WithRoute(const std::string& path, const float* n, const std::function<int(RoadGraph&, RoadRoute&)>& use);
    /// The terrain commands: true when args[0] names one, with its exit code in code.
    bool RunTerrainCommand(const std::vector<std::string>& args, int& code);
    int Height(const std::vector<std::string>& args);
    int Heightmap(const std::vector<std::string>& args);
    int Ground(const std::vector<std::string>& args);
    int Water(const std::vector<std::string>& args);
    int Perm(const std::vector<std::string>& args);
    /// The generated-world commands (WorldTool_World.cpp): true when args[0] names one.
    bool RunWorldCommand(const std::vector<std::string>& args, int& code);
    int World(const std::vector<std::string>& args);
    int Zone(const std::vector<std::string>& args);
    int Around(const std::vector<std::string>& args);
    /// The decor tree's passes along camera points, and one cell's kinds and primitives
    /// (WorldTool_Decor.cpp).
    int Decor(const std::vector<std::string>& args);
    /// The live world's terrain ray and sphere tests (WorldTool_Contacts.cpp).
    int Ray(const std::vector<std::string>& args);
    int SphereContacts(const std::vector<std::string>& args);
    /// Road surfaces near a point after generating around it (WorldTool_Surfaces.cpp).
    int Surfaces(const std::vector<std::string>& args);
    /// The route-following commands and baja: true when args[0] names one.
    bool RunFollowCommand(const std::vector<std::string>& args, int& code);
    int RoutePoints(const std::vector<std::string>& args);
    int NextTurn(const std::vector<std::string>& args);
    int Loop(const std::vector<std::string>& args);
    int Baja(const std::vector<std::string>& args);
    int Tiles(const std::vector<std::string>& args);
    int Daylight(const std::vector<std::string>& args);
    /// "properties <text>": reads a species property text as a species does and prints its block.
    int Properties(const std::vector<std::string>& args);
    /// The landscape's layer rules over a patch of the live world, and the decor palette of a
    /// colour text (WorldTool_Layers.cpp).
    int Layers(const std::vector<std::string>& args);
    int Palette(const std::vector<std::string>& args);
    /// The point query of the live world's main context at a point (WorldTool_Query.cpp).
    int Query(const std::vector<std::string>& args);
    /// The weather amounts and the wind before gusts that the weather manager's state update
    /// computes at a point of the live world, with a parameter script's entries (WorldTool_Weather.cpp).
    int Weather(const std::vector<std::string>& args);
    /// The ground under a point of the live world (WorldTool_Ground.cpp): the driving surface, the
    /// ground debug page and the ground-colour map; true when args[0] names one.
    bool RunGroundCommand(const std::vector<std::string>& args, int& code);
    int Surface(const std::vector<std::string>& args);
    int GroundPage(const std::vector<std::string>& args);
    int ColourMap(const std::vector<std::string>& args);
    /// The road builder commands (WorldTool_Builder.cpp): true when args[0] names one.
    bool RunBuilderCommand(const std::vector<std::string>& args, int& code);
    int BuildRoad(const std::vector<std::string>& args);
    int Gulches(const std::vector<std::string>& args);
    /// The road generator and the road system image (WorldTool_Generate.cpp): true when args[0]
    /// names one.
    bool RunGenerateCommand(const std::vector<std::string>& args, int& code);
    int Generate(const std::vector<std::string>& args);
    int RoadImage(const std::vector<std::string>& args);
    /// With --out, writes the road text named by the second positional word followed by added.
    int WriteBuiltRoads(const WorldToolArgs& words, const std::string& added);
    /// The mesh rule lists of a rule file and the rule meshes of one decor object
    /// (WorldTool_Meshes.cpp): true when args[0] names one.
    bool RunMeshCommand(const std::vector<std::string>& args, int& code);
    int MeshRules(const std::vector<std::string>& args);
    int Meshes(const std::vector<std::string>& args);
    int Usage();
    /// The usage text on the given stream.
    static void PrintUsage(std::FILE* to);
    int Fail(const std::string& message);

    static const char* const kTerrainUsage;
    static const char* const kWorldUsage;
    static const char* const kFollowUsage;
    static const char* const kBuilderUsage;
    static const char* const kGenerateUsage;
    static const char* const kLayersUsage;
    static const char* const kGroundUsage;
    static const char* const kMeshesUsage;

    std::FILE* out;
    std::FILE* err;
};
