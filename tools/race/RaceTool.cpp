/*
 * Runs the racetool commands: the first word selects a handler, which checks its words, loads text
 * files into a scene, runs the game's route, path and driver classes over it and prints a report.
 * Exit codes are 0 for a finished command, 1 for input that cannot be loaded or used and 2 for
 * wrong usage. RaceToolScene owns the roads, the graph and the terrain, while RaceToolPaths is
 * wired to it by pointer, so the scene has to be loaded first and live longer. Commands that need
 * game objects put a class manager of their own into gData for a limited scope.
 */
#include "tools/race/RaceTool.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/geometry/SplineGraph_Z.h"
#include "engine/geometry/SplineNetwork.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/scene/Node_Z.h"
#include "game/ai/AIDriverReport.h"
#include "game/gps/IACarVisibleObject.h"
#include "game/vehicles/MVehicle_G.h"
#include "game/ai/AiClasses.h"
#include "game/ai/IAPathBlockManager.h"
#include "game/ai/PATH_ATV_MANAGER.h"
#include "game/ai/PathChainReport.h"
#include "game/ai/PathCursorGates.h"
#include "game/gps/GPSMgr_G.h"
#include "game/gps/RaceQueries.h"
#include "game/gps/GpsRouteReport.h"
#include "game/gps/QuadTree_G.h"
#include "tools/race/RaceScriptText.h"
#include "tools/race/RaceToolGround.h"
#include "tools/worldtool/LoadedWorld.h"
#include "tools/worldtool/RoadText.h"
#include "tools/worldtool/WorldText.h"
#include "tools/worldtool/WorldToolArgs.h"
#include "tools/worldtool/WorldToolFiles.h"
#include "worldgen/roads/RoadGraph.h"
#include "worldgen/roads/StockRoads.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <algorithm>
#include <charconv>
#include <memory>

namespace {

// The profile and variant ranges and the route defaults named here are set in ReadProfile and
// Route, so text and checks have to change together.
constexpr const char* kUsage =
    "usage: racetool <command> ...\n"
    "  route <world text> <road text> x0 z0 x1 z1 [profile [variant]]\n"
    "      the GPS route between two points (profile 6 variant 1 by default)\n"
    "  cost <road text> <road> <profile> <variant> [--world=<world text>]\n"
    "      one road's cost under a profile (0 to 6, variant 0 or 1), both directions\n"
    "  quadtree x z r [x z r ...]\n"
    "      reveals circles on the map's visited-cells tree (+-70000, depth 9)\n"
    "  chain <world text> <road text> <race file> [x z ...]\n"
    "      the path chain of a race (EMD_ lines; CourseLine x z x z ... lines make its spline\n"
    "      network) for racers, its spline polyline, then the cursor at each point\n"
    "  grid <world text> <road text> <race file> n [scenario] [--difficulty=d] [--aitime=s] [--length=m]\n"
    "      the start grid and the AI drivers of a race (EMD_ lines) for n drivers\n"
    "  drive <world text> <road text> <race file> n seconds [dt]\n"
    "      n AI drivers racing the race (EMD_ lines): a CSV row per frame and driver\n"
    "  gridpath <world text> x0 z0 x1 z1 [--roads=<road text>]\n"
    "      the terrain grid search between two points, frame by frame, and its route\n"
    "  generate <world text> <road text or chunk> <out folder>\n"
    "      the generated races of a world's road network: autoSaveMission.txt and stat.txt\n"
    "  options word [word ...]\n"
    "      the short text of each start-option word (decimal or 0x hexadecimal)\n";

/// The map page's tree: the whole world square and its reveal radius.
constexpr float kMapHalfSide = 70000.0f;
// Equals three cell sides at depth 9: 140000 / 512 = 273.4375, times 3 is 820.3125.
constexpr float kMapRevealRadius = 820.3125f;

/// The road store of a road text with its graph bound, and optionally a loaded world for heights.
struct RaceToolScene {
    // Members are destroyed in reverse order, so the world goes before the images it was loaded
    // with, and the graph before the store it is bound to. Keep that in mind when moving a member.
    StockRoads store;
    std::unique_ptr<RoadGraph> graph = std::make_unique<RoadGraph>();
    WorldToolNodePool nodePool;
    std::vector<std::vector<uint8_t>> images;
    std::unique_ptr<GenWorldTerrain_Z> world;
    GpsWorldHeights heights;

    // A destructor's body runs before the members are destroyed, so the terrain context is emptied
    // while the world still exists.
    ~RaceToolScene() { SetGpsTerrainContext(nullptr); }

    // Kept after loading because GridPath takes the lakes from it.
    RoadText text;

    // Works in a fixed order: parse the text, build the store, bind the graph to the filled store,
    // then load the world. A null worldPath skips the last step and leaves world null, which suits
    // commands that can do without heights.
    bool Load(const std::string& roadPath, const std::string* worldPath, std::string& error)
    {
        std::vector<uint8_t> bytes;
        if (!worldtoolfiles::ReadWhole(roadPath, bytes)) {
            error = "cannot read " + roadPath;
            return false;
        }
        if (!text.Parse(std::string(bytes.begin(), bytes.end()), roadPath, error))
            return false;
        // The store builder reports through its returned text, where empty means success. The path
        // is put in front here because that text comes back without it.
        error = text.BuildStore(store);
        if (!error.empty()) {
            error = roadPath + ": " + error;
            return false;
        }
        graph->Bind(&store);
        return worldPath == nullptr || LoadWorld(*worldPath, error);
    }

    // Also called on its own by GridPath, where the roads are optional but the world is not.
    bool LoadWorld(const std::string& worldPath, std::string& error)
    {
        WorldText worldText;
        if (!ReadWorldText(worldPath, worldText, error)
            || !LoadWorldOfText(worldPath, worldText, {0.0f, 0.0f, 0.0f}, images, world, error))
            return false;
        // The heights only borrow the terrain, so the pointer can be taken only after the load has
        // filled world.
        heights.world = world.get();
        return true;
    }
};

// The route costs, the path grid over the generated ground and the path chains of a scene.
struct RaceToolPaths {
    // The members are given each other's addresses: the grid gets the ground, the path manager
    // gets gps and grid. An instance therefore has to stay where it was constructed, since a copy
    // would still refer to the first one's members.
    GPSMgr_G gps;
    PATH_ATV_MANAGER grid;
    GenWorldPathGround ground;
    IAPathBlockManager paths;

    explicit RaceToolPaths(RaceToolScene& scene)
    {
        gps.RegisterCosts(*scene.graph, &scene.heights);
        // The world pointer is read once, here, so a world loaded into the scene later would not
        // reach the ground.
        ground.world = scene.world.get();
        grid.SetGround(&ground);
        paths.SetServices({&scene.store, scene.graph.get(), &gps, &grid});
    }
};

// The AI drivers of a race over the scene's paths, reading the mission status.
std::unique_ptr<IAManipulator_G> MakeDrivers(RaceToolScene& scene, RaceToolPaths& paths, MissionStatus_G& status)
{
    auto drivers = std::make_unique<IAManipulator_G>();
    // The context takes plain addresses, so status, scene and paths have to outlive the returned
    // drivers. Callers declare the drivers after them for that reason.
    drivers->context.status = &status;
    drivers->context.paths = &paths.paths;
    drivers->context.world = {scene.world.get(), &scene.store, scene.graph.get()};
    return drivers;
}

// Makes count drivers on the race's start grid and enters the player's own racer after them.
void StartRacers(IAManipulator_G& drivers, int32_t count, MissionInfo& race, MissionStatus_G& status)
{
    Vec3f playerPosition;
    Quat playerRotation;
    // The player's place on the grid comes out of this call, so it has to run before the player's
    // course is set from playerPosition.
    drivers.CreateDrivers(count, playerPosition, race, status.racers, playerRotation);
    drivers.AttachDrivers(race);
    status.ownRacer.SetCourse(playerPosition, race, nullptr, RacerProgress::kPlayer, drivers.context);
    status.ownRacer.AttachToChain(1, race);
    // The list holds the address of a member of status, not a copy, so status has to stay in place
    // while the racers are in use.
    status.racers.racers.Add(&status.ownRacer);
}

// Missing words are no error and leave the caller's defaults. With at = 7 and 8 words, Route takes
// the profile from the last word and keeps variant 1. Values out of range give false.
bool ReadProfile(const std::vector<std::string>& words, size_t at, int32_t& profile, int32_t& variant)
{
    if (words.size() > at && (!WorldToolArgs::ReadInt(words[at], profile) || profile < 0 || profile > 6))
        return false;
    return words.size() <= at + 1 || (WorldToolArgs::ReadInt(words[at + 1], variant) && variant >= 0 && variant <= 1);
}

} // namespace

int RaceTool::Run(const std::vector<std::string>& args)
{
    if (args.empty())
        return Usage();
    const std::string& command = args[0];
    if (command == "--help" || command == "-h")
        return Usage(true);
    if (command == "route")
        return Route(args);
    if (command == "cost")
        return Cost(args);
    if (command == "quadtree")
        return QuadTree(args);
    if (command == "chain")
        return Chain(args);
    if (command == "gridpath")
        return GridPath(args);
    if (command == "grid")
        return Grid(args);
    if (command == "drive")
        return Drive(args);
    if (command == "options")
        return Options(args);
    if (command == "generate")
        return Generate(args);
    return Usage();
}

// Help that was asked for goes to the normal output with code 0. After a wrong command line the
// same text goes to the error stream with code 2.
int RaceTool::Usage(bool wanted)
{
    std::fputs(kUsage, wanted ? out : err);
    return wanted ? 0 : 2;
}

// Code 1 tells a caller that the command line was well formed but its input could not be used.
int RaceTool::Fail(const std::string& what)
{
    std::fprintf(err, "racetool: %s\n", what.c_str());
    return 1;
}

int RaceTool::Route(const std::vector<std::string>& args)
{
    // Seven words are the command, two files and four coordinates; the eighth and ninth are the
    // optional profile and variant.
    if (args.size() < 7 || args.size() > 9)
        return Usage();
    float n[4];
    for (size_t i = 0; i < 4; ++i) {
        if (!WorldToolArgs::ReadFloat(args[3 + i], n[i]))
            return Usage();
    }
    int32_t profile = 6;
    int32_t variant = 1;
    if (!ReadProfile(args, 7, profile, variant))
        return Usage();
    RaceToolScene scene;
    std::string error;
    if (!scene.Load(args[2], &args[1], error))
        return Fail(error);
    GPSMgr_G gps;
    // The costs are registered on the graph before a request exists, so the search finds them when
    // it is advanced.
    gps.RegisterCosts(*scene.graph, &scene.heights);
    const int32_t request = gps.NewRequest();
    gps.SetRequestProfile(request, profile);
    gps.SetRequestVariant(request, variant);
    gps.SetRequestStart(request, n[0], n[1]);
    gps.SetRequestDestination(request, n[2], n[3]);
    // The request is activated only once profile, variant, start and destination are set. It is
    // then advanced a single time, and the report shows its state after that.
    gps.ActivateRequest(request);
    gps.AdvanceRequest(*scene.graph, request);
    std::fputs(GpsRouteReport(gps, *scene.graph, request).c_str(), out);
    return 0;
}

int RaceTool::Cost(const std::vector<std::string>& args)
{
    // Options are split off first, so the count of four below holds with or without --world.
    const WorldToolArgs words = WorldToolArgs::Split(args, 1);
    if (words.positional.size() != 4 || !words.UnknownOptions({"world"}).empty())
        return Usage();
    int32_t road = -1;
    int32_t profile = 0;
    int32_t variant = 0;
    if (!WorldToolArgs::ReadInt(words.positional[1], road) || !ReadProfile(words.positional, 2, profile, variant))
        return Usage();
    RaceToolScene scene;
    std::string error;
    if (!scene.Load(words.positional[0], words.Option("world"), error))
        return Fail(error);
    // The index can be checked only now, since the number of roads is known after loading. It has
    // to be checked before Road(road) is used.
    if (road < 0 || road >= scene.store.GetNbItems())
        return Fail("no road " + words.positional[1]);
    GPSMgr_G gps;
    gps.RegisterCosts(*scene.graph, &scene.heights);
    // The GPS maps profile and variant to a slot of the graph's cost functions, so RegisterCosts
    // has to come first.
    const RoadGraph::CostFunction& function = scene.graph->CostFunctionSlot(gps.CostFunction(profile, variant));
    const RoadRecord& record = scene.store.Road(road);
    const float length = scene.store.GetPolylineLength(road, record.Count(), 0);
    // Costs the whole road, from point 0 over its full count. Direction 1 is printed as forward
    // and 0 as backward.
    const auto cost = [&](int32_t direction) {
        return double(function.callback(scene.store, road, 0, record.Count(), record.Type(), direction, function.userKey));
    };
    std::fprintf(out, "road %d type %d points %d length %.3f profile %d variant %d\n", road, record.Type(),
                 record.Count(), double(length), profile, variant);
    std::fprintf(out, "forward %.3f\nbackward %.3f\n", cost(1), cost(0));
    return 0;
}

int RaceTool::QuadTree(const std::vector<std::string>& args)
{
    // One circle makes 4 words and two make 7, so the words after the command have to be a
    // multiple of three.
    if (args.size() < 4 || (args.size() - 1) % 3 != 0)
        return Usage();
    QuadTree_G tree;
    tree.Create(-kMapHalfSide, -kMapHalfSide, kMapHalfSide, kMapHalfSide, kMapRevealRadius);
    for (size_t i = 1; i < args.size(); i += 3) {
        float c[3];
        for (size_t k = 0; k < 3; ++k) {
            if (!WorldToolArgs::ReadFloat(args[i + k], c[k]))
                return Usage();
        }
        // All circles go into the same tree, so the counts printed after the second circle include
        // what the first one revealed.
        tree.RevealCircle(c[0], c[1], c[2]);
        const QuadTree_G::Counts counts = tree.Count();
        std::fprintf(out, "reveal %g %g %g split %d leaves %d visited %d\n", double(c[0]), double(c[1]), double(c[2]),
                     counts.split, counts.leaves, counts.visited);
    }
    return 0;
}

namespace {

// The grid search command gives up after this many frames.
constexpr int32_t kMostGridFrames = 5000;
// Sizes the route array in GridPath and is passed to GetPath as its limit, so both follow this
// value.
constexpr int32_t kMostGridPoints = 256;

/// The world coordinates of a command line from index first on, in pairs.
bool ReadPoints(const std::vector<std::string>& words, size_t first, std::vector<Vec2f>& out)
{
    // Needs words.size() to be at least first, since the subtraction is unsigned and would wrap.
    // Chain tests for four words before calling. No words left is even and gives an empty list.
    if ((words.size() - first) % 2 != 0)
        return false;
    for (size_t i = first; i < words.size(); i += 2) {
        Vec2f p;
        if (!WorldToolArgs::ReadFloat(words[i], p.x) || !WorldToolArgs::ReadFloat(words[i + 1], p.y))
            return false;
        // The second coordinate of a pair is the world's z, held in the y of the Vec2f.
        out.push_back(p);
    }
    return true;
}

/// The world object of a race file's course lines: a node whose child shows the spline network,
/// made by a class manager of its own in gData's slot while it lives.
class CourseObjects {
public:
    CourseObjects() : previous(gData.classManager)
    {
        // The own manager is set up and put into gData before the classes are registered. The
        // earlier one was already saved by the initializer.
        classes.Init();
        gData.classManager = &classes;
        classes.RegisterClass("BaseObject_Z", "Node_Z", &Construct<Node_Z>);
        classes.RegisterClass("BaseObject_Z", "SplineGraph_Z", &Construct<SplineGraph_Z>);
    }
    ~CourseObjects()
    {
        // Walks the entry table and deletes each live object through a handle made from its index
        // and generation; entries without an object or with generation 0 are passed over.
        for (uint32_t index = 0; index < classes.GetEntryCount(); ++index) {
            const HandleManager_Z::Entry& entry = classes.GetEntry(index);
            if (entry.object && entry.generation != 0)
                classes.Delete(Handle_Z::Make(index, entry.generation), false);
        }
        // Restored only after the deletions, so objects are still destroyed with their own manager
        // in gData.
        gData.classManager = previous;
    }
    // A copy would delete the same objects and restore the slot a second time.
    CourseObjects(const CourseObjects&) = delete;
    CourseObjects& operator=(const CourseObjects&) = delete;

    /// The race's world object with the network of the lines under it; false when the lines make
    /// no network.
    bool Build(const std::vector<std::vector<Vec3f>>& lines, MissionInfo& race)
    {
        // Makes a chain of three objects: the world node, a child node under it, and the spline
        // network shown by the child. The race gets only the handle of the world node.
        const Handle_Z world = classes.NewNamedObject(NameKeyOf("Node_Z"), NameKeyOf("RaceWorldObject"));
        const Handle_Z child = classes.NewNamedObject(NameKeyOf("Node_Z"), NameKeyOf("RaceCourse"));
        const Handle_Z network = classes.NewNamedObject(NameKeyOf("SplineGraph_Z"), NameKeyOf("RaceCourseLines"));
        // A dynamic_cast gives null both for a null pointer and for an object of another class, so
        // the single test below covers both.
        auto* worldNode = dynamic_cast<Node_Z*>(classes.Resolve(world));
        auto* childNode = dynamic_cast<Node_Z*>(classes.Resolve(child));
        auto* graph = dynamic_cast<SplineGraph_Z*>(classes.Resolve(network));
        if (worldNode == nullptr || childNode == nullptr || graph == nullptr
            || !SplineNetwork::BuildFromLines(*graph, lines))
            return false;
        // A loaded network takes its type from its stored key part; this one is made here.
        graph->type = static_cast<uint16_t>(ObjectType::SplineGraph);
        Node_Z::AttachTo(child, *worldNode, false);
        childNode->SetObject(graph);
        // Set last, so a failed build leaves the race's levelObject alone. The handle is good only
        // while this object lives, because the destructor deletes what it names.
        race.levelObject = world;
        return true;
    }

private:
    ClassManager_Z classes;
    ClassManager_Z* previous;
};

} // namespace

int RaceTool::Chain(const std::vector<std::string>& args)
{
    std::vector<Vec2f> points;
    if (args.size() < 4 || !ReadPoints(args, 4, points))
        return Usage();
    RaceToolScene scene;
    std::string error;
    if (!scene.Load(args[2], &args[1], error))
        return Fail(error);
    std::vector<uint8_t> bytes;
    if (!worldtoolfiles::ReadWhole(args[3], bytes))
        return Fail("cannot read " + args[3]);
    MissionInfo race;
    const std::string text(bytes.begin(), bytes.end());
    std::vector<std::vector<Vec3f>> lines;
    // Both readers go over the same text, and their messages carry only the line, so the file name
    // is added here.
    if (!ReadRaceScript(text, race, error) || !ReadRaceCourseLines(text, lines, error))
        return Fail(args[3] + ": " + error);
    // Declared before paths, so the course objects are still there when the path manager is
    // destroyed. Without course lines none is made and gData's class manager stays as it was.
    std::unique_ptr<CourseObjects> course;
    if (!lines.empty()) {
        course = std::make_unique<CourseObjects>();
        if (!course->Build(lines, race))
            return Fail(args[3] + ": the course lines make no spline network");
    }
    RaceToolPaths paths(scene);
    PathCursor cursor;
    const RaceWorld world{scene.world.get(), &scene.store, scene.graph.get()};
    InitCursorGates(cursor, race, -1, world);
    // The racers' options: straight gaps, the GPS's profile row 6.
    cursor.options.straightGaps = 1;
    cursor.options.profileRow = 6;
    IAPathBlockManager& manager = paths.paths;
    // The cursor is handed over only after its gates and options are set. From here on it is
    // addressed by its id.
    const int32_t id = manager.AddCursor(cursor);
    std::fputs(PathChainsText(manager).c_str(), out);
    if (course != nullptr) {
        // The buffer has the manager's own maximum size, and only the first count entries are
        // printed.
        std::vector<Vec2f> polyline(IAPathBlockManager::kMostSplinePolyline);
        const int32_t count = manager.GetSplinePolyline(id, polyline.data());
        std::fprintf(out, "spline polyline %d", count);
        for (int32_t i = 0; i < count; ++i)
            std::fprintf(out, " %.2f,%.2f", double(polyline[size_t(i)].x), double(polyline[size_t(i)].y));
        std::fputs("\n", out);
    }
    // The points go to one and the same cursor in command-line order, so it is removed only after
    // the last of them.
    for (const Vec2f& p : points)
        std::fputs(PathCursorPointText(manager, id, p, 0.0f).c_str(), out);
    manager.RemoveCursor(id);
    return 0;
}

int RaceTool::GridPath(const std::vector<std::string>& args)
{
    const WorldToolArgs words = WorldToolArgs::Split(args, 1);
    float n[4];
    if (words.positional.size() != 5 || !words.UnknownOptions({"roads"}).empty())
        return Usage();
    for (size_t i = 0; i < 4; ++i) {
        if (!WorldToolArgs::ReadFloat(words.positional[1 + i], n[i]))
            return Usage();
    }
    RaceToolScene scene;
    std::string error;
    const std::string* roads = words.Option("roads");
    // With --roads the roads are loaded without a world, and the world then comes from its own
    // path. Without it only the terrain is loaded.
    if ((roads != nullptr && !scene.Load(*roads, nullptr, error)) || !scene.LoadWorld(words.positional[0], error))
        return Fail(error);
    RaceToolGround ground;
    ground.world.world = scene.world.get();
    // A null pointer, not an empty store, tells the ground that no roads were given.
    ground.roads = roads != nullptr ? &scene.store : nullptr;
    ground.lakes = scene.text.lakes;
    PATH_ATV_MANAGER grid;
    grid.SetGround(&ground);
    PATH_ATV_FINDER& search = *grid.Search(grid.NewSearch());
    search.SetStart({n[0], 0.0f, n[1]});
    // A refused goal is an answer of the search, not a failure of the tool, so it is printed as an
    // empty route with code 0.
    if (!search.SetGoal({n[2], 0.0f, n[3]})) {
        std::fputs("goal refused\nroute 0\n", out);
        return 0;
    }
    Vec3f route[kMostGridPoints];
    int32_t count = 0;
    int32_t frames = 0;
    int32_t mostExpansions = 0;
    int64_t mostCells = 0;
    // Ends on a path, on an exhausted open list or at the frame limit. In the last two cases count
    // stays 0 and "route 0" is printed.
    while (count == 0 && !search.OpenListEmpty() && frames < kMostGridFrames) {
        // Both counters run over the whole search, so the work of one frame is the difference
        // around RunFrame: 120 before and 150 after means 30 expansions.
        const int32_t expanded = search.expanded;
        const int64_t computed = grid.Cache().computed;
        grid.RunFrame();
        ++frames;
        mostExpansions = std::max(mostExpansions, search.expanded - expanded);
        mostCells = std::max(mostCells, grid.Cache().computed - computed);
        // The path is asked for only once the goal is reached. A result of 0 lets the loop go on.
        count = search.reached != 0 ? search.GetPath(route, kMostGridPoints) : 0;
    }
    std::fprintf(out, "frames %d expansions %d cells %lld most per frame %d %lld\n", frames, search.expanded,
                 static_cast<long long>(grid.Cache().computed), mostExpansions, static_cast<long long>(mostCells));
    std::fprintf(out, "route %d\n", count);
    for (int32_t i = 0; i < count; ++i)
        std::fprintf(out, "%.2f %.2f %.2f\n", static_cast<double>(route[i].x), static_cast<double>(route[i].y),
                     static_cast<double>(route[i].z));
    // Smoothing works on the same array, so the raw route has to be printed before this call.
    search.SmoothResult(count, route);
    std::fputs("smoothed", out);
    for (int32_t i = 0; i < count; ++i)
        std::fprintf(out, " %.2f,%.2f", static_cast<double>(route[i].x), static_cast<double>(route[i].z));
    std::fputs("\n", out);
    return 0;
}

namespace {

/// The options of "grid": difficulty 0 to 2, the race's AI time (all three difficulties) and its
/// length; false for a wrong value.
bool ReadGridOptions(const WorldToolArgs& words, MissionStatus_G& status, MissionInfo& race)
{
    // An option that is not given leaves its field as the caller had it. A value out of range
    // stops the reading with false.
    if (const std::string* word = words.Option("difficulty")) {
        if (!WorldToolArgs::ReadInt(*word, status.difficulty) || status.difficulty < 0 || status.difficulty > 2)
            return false;
    }
    if (const std::string* word = words.Option("aitime")) {
        float seconds = 0.0f;
        if (!WorldToolArgs::ReadFloat(*word, seconds) || seconds < 0.0f)
            return false;
        std::fill(std::begin(race.aiTimes), std::end(race.aiTimes), seconds);
    }
    const std::string* length = words.Option("length");
    return length == nullptr || (WorldToolArgs::ReadFloat(*length, race.length) && race.length >= 0.0f);
}

} // namespace

int RaceTool::Grid(const std::vector<std::string>& args)
{
    const WorldToolArgs words = WorldToolArgs::Split(args, 1);
    int32_t count = 0;
    int32_t scenario = -1;
    // The count is tested first, and the short circuit keeps positional[3] and positional[4] from
    // being read when they are absent. Zero drivers are allowed, which leaves the player alone on
    // the grid.
    if (words.positional.size() < 4 || words.positional.size() > 5
        || !words.UnknownOptions({"difficulty", "aitime", "length"}).empty()
        || !WorldToolArgs::ReadInt(words.positional[3], count) || count < 0
        || (words.positional.size() == 5 && !WorldToolArgs::ReadInt(words.positional[4], scenario)))
        return Usage();
    MissionInfo race;
    auto status = std::make_unique<MissionStatus_G>();
    // The options may be written before the script is read: ReadRaceScript starts from a copy of
    // this race and sets neither aiTimes nor length, so they survive it.
    if (!ReadGridOptions(words, *status, race))
        return Usage();
    std::vector<uint8_t> bytes;
    if (!worldtoolfiles::ReadWhole(words.positional[2], bytes))
        return Fail("cannot read " + words.positional[2]);
    std::string error;
    if (!ReadRaceScript(std::string(bytes.begin(), bytes.end()), race, error))
        return Fail(words.positional[2] + ": " + error);
    // The initial -1, like a negative word, keeps the race's own scenario.
    if (scenario >= 0)
        race.raceScenario = scenario;
    RaceToolScene scene;
    if (!scene.Load(words.positional[1], &words.positional[0], error))
        return Fail(error);
    status->currentMission = &race;
    RaceToolPaths paths(scene);
    auto drivers = MakeDrivers(scene, paths, *status);
    // Init comes before the drivers are made, and ranking after the player has joined the list, so
    // the printed ranks include the player.
    drivers->InitDrivers();
    StartRacers(*drivers, count, race, *status);
    RankRacers(status->racers);
    // One place more than the drivers made, for the player: 3 drivers give a grid of 4.
    std::fputs(StartGridText(drivers->BuildStartGrid(race, drivers->DriverCount() + 1)).c_str(), out);
    std::fputs(AIDriversText(*drivers).c_str(), out);
    std::fputs(RacerListText(status->racers).c_str(), out);
    drivers->ResetDrivers();
    // status is declared before scene and paths and so is destroyed after them. Its racer was
    // attached to a chain, hence the reset while they still exist.
    status->ownRacer.Reset();
    return 0;
}

namespace {

// The drive command's longest run and its default frame time.
constexpr float kMostDriveSeconds = 3600.0f;
// At this step the longest run comes to 3600 * 30 = 108000 frames.
constexpr float kDefaultDriveStep = 1.0f / 30.0f;

/// The class manager of the drive's vehicle agents, in gData's slot while it lives; its objects
/// are deleted with it.
class DriveClasses {
public:
    DriveClasses() : previous(gData.classManager)
    {
        classes.Init();
        gData.classManager = &classes;
        classes.RegisterClass("BaseObject_Z", "MVehicle_G", &Construct<MVehicle_G>);
    }
    // Deletes the vehicles while this manager is still in gData and puts the earlier one back
    // last, the same order as in CourseObjects.
    ~DriveClasses()
    {
        for (uint32_t index = 0; index < classes.GetEntryCount(); ++index) {
            const HandleManager_Z::Entry& entry = classes.GetEntry(index);
            if (entry.object && entry.generation != 0)
                classes.Delete(Handle_Z::Make(index, entry.generation), false);
        }
        gData.classManager = previous;
    }
    DriveClasses(const DriveClasses&) = delete;
    DriveClasses& operator=(const DriveClasses&) = delete;

    // The driver's index goes into the name, so each vehicle gets a name of its own: driver 2
    // becomes AI_CAR_2.
    Handle_Z NewVehicle(int32_t i)
    {
        const std::string name = "AI_CAR_" + std::to_string(i);
        return classes.NewNamedObject(NameKeyOf("MVehicle_G"), NameKeyOf(name.c_str()));
    }

private:
    ClassManager_Z classes;
    ClassManager_Z* previous;
};

} // namespace

int RaceTool::Drive(const std::vector<std::string>& args)
{
    int32_t count = 0;
    float seconds = 0.0f;
    float dt = kDefaultDriveStep;
    // The ranges are written as negated tests because comparisons with NaN are false, so a NaN is
    // refused too. A dt of 0 is excluded since the frame count divides by it.
    if (args.size() < 6 || args.size() > 7 || !WorldToolArgs::ReadInt(args[4], count) || count < 0
        || !WorldToolArgs::ReadFloat(args[5], seconds) || !(seconds >= 0.0f && seconds <= kMostDriveSeconds)
        || (args.size() == 7 && (!WorldToolArgs::ReadFloat(args[6], dt) || !(dt > 0.0f && dt <= 1.0f))))
        return Usage();
    std::vector<uint8_t> bytes;
    if (!worldtoolfiles::ReadWhole(args[3], bytes))
        return Fail("cannot read " + args[3]);
    MissionInfo race;
    std::string error;
    if (!ReadRaceScript(std::string(bytes.begin(), bytes.end()), race, error))
        return Fail(args[3] + ": " + error);
    RaceToolScene scene;
    if (!scene.Load(args[2], &args[1], error))
        return Fail(error);
    // Declared ahead of the drivers and the entries, so the manager is still there when they, with
    // their vehicle handles, are destroyed.
    DriveClasses classes;
    auto status = std::make_unique<MissionStatus_G>();
    status->currentMission = &race;
    RaceToolPaths paths(scene);
    auto drivers = MakeDrivers(scene, paths, *status);
    // No player drives here: nothing is near it and no cut-scene runs.
    drivers->playerFixed = true;
    drivers->deathRtcOverride = 0;
    AIBoxList noBoxes;
    drivers->context.staticBoxes = &noBoxes;
    drivers->InitDrivers();
    StartRacers(*drivers, count, race, *status);
    // The AI cars' map objects show each driver's vehicle at its pose; the vehicles are made here
    // and handed to their entries, as the registry's spawn would.
    IACarVisibleObject cars;
    RaceServices services;
    services.race = &drivers->raceView;
    cars.services = &services;
    VisibleObjectMgr_G::VisibleEntryList entries;
    for (int32_t i = 0; i < drivers->DriverCount(); ++i) {
        AIDriver& driver = drivers->Driver(i);
        // The vehicle is placed on the driver's grid pose at once, so it already stands there
        // before the first frame.
        driver.vehicle = classes.NewVehicle(i);
        if (auto* car = dynamic_cast<MVehicle_G*>(driver.vehicle.Get()))
            car->SetPose(driver.position, driver.orientation);
        // The key joins the class tag with the driver's index, which ties entry i to driver i.
        // Marking it spawned with an instance comes before the first Collect.
        VisibleObjectMgr_G::VisibleEntry& entry =
            *entries.At(entries.FindOrAdd(IACarVisibleObject::kTag | static_cast<uint32_t>(i), &cars)).entry;
        entry.spawned = 1;
        entry.instance = driver.vehicle;
    }
    // Racing starts only now, when the grid, the vehicles and their entries are complete.
    status->state = MissionStatus_G::kRacingState;
    std::fputs(AIDriveCsvHeader().c_str(), out);
    // Rounded because a float step is not exact: 10 seconds at the default step divide to about
    // 299.99998, which truncation would turn into 299 frames instead of 300.
    const auto frames = static_cast<int32_t>(std::lround(double(seconds) / double(dt)));
    for (int32_t frame = 1; frame <= frames; ++frame) {
        // The order within a frame matters: time advances, the player's progress and the ranks
        // follow, so the drivers are updated with this frame's ranks. Collect then runs on the
        // updated drivers, and the row is written last.
        status->raceTime += dt;
        status->ownRacer.Update(dt, false);
        RankRacers(status->racers);
        drivers->UpdateDrivers(dt);
        cars.frameTime = dt;
        cars.Collect(entries, 0.0f);
        // The time is computed from the frame number instead of being summed up, so rounding
        // errors do not pile up in the column. The first row stands at dt, not at 0.
        std::fputs(AIDriveCsvRows(*drivers, float(frame) * dt).c_str(), out);
    }
    drivers->ResetDrivers();
    status->ownRacer.Reset();
    // Cleared while the class manager that made the vehicles is still in place.
    entries.Clear();
    return 0;
}

int RaceTool::Options(const std::vector<std::string>& args)
{
    if (args.size() < 2)
        return Usage();
    // All words are converted before the first is printed, so one bad word gives the usage text
    // alone.
    std::vector<uint32_t> words;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& text = args[i];
        // A bare "0x" is too short to count as hexadecimal. It is then read as decimal, stops at
        // the x and is refused.
        const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
        const char* first = text.data() + (hex ? 2 : 0);
        const char* last = text.data() + text.size();
        uint32_t word = 0;
        // from_chars does not take a 0x prefix, which is why first skips it. It reports 4294967296
        // as out of range, and the check against last refuses words with a tail, such as "12ab".
        const auto result = std::from_chars(first, last, word, hex ? 16 : 10);
        if (result.ec != std::errc() || result.ptr != last)
            return Usage();
        words.push_back(word);
    }
    for (const uint32_t word : words) {
        std::string text;
        MissionStatus_G::FormatStartOptions(word, text);
        std::fprintf(out, "0x%X %s\n", word, text.c_str());
    }
    return 0;
}
