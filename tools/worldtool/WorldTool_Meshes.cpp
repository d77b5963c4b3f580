/*
 * Prints what mesh rules give, either as the lists read from one rule file or as the meshes placed
 * by a single decor object on a loaded world. Both commands turn NAME=RADIUS words into a map, and
 * a lookup function over that map answers the rule loader's questions about mesh sizes. The world
 * command checks its words and reads its texts first, then loads the world, stops it and drives
 * its thread context by hand. From there the order counts: roads are bound before the jump, rules
 * are loaded before the object updates, and the draw queue is drained before the result is
 * printed.
 */
#include "engine/render/WorldPrimitive.h"
#include "tools/worldtool/LoadedWorld.h"
#include "tools/worldtool/RoadText.h"
#include "tools/worldtool/WorldText.h"
#include "tools/worldtool/WorldTool.h"
#include "tools/worldtool/WorldToolArgs.h"
#include "tools/worldtool/WorldToolFiles.h"
#include "worldgen/decor/DecorKinds.h"
#include "worldgen/decor/DecorLibraryMaker.h"
#include "worldgen/decor/DecorLog.h"
#include "worldgen/decor/MeshInstances.h"
#include "worldgen/decor/MeshRules.h"
#include "worldgen/roads/StockRoads.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <cmath>
#include <map>

namespace {

// NAME=RADIUS words: the radii the tool gives in place of an object library.
bool ReadGivenRadii(const std::vector<std::string>& words, std::map<NameKey_Z, float>& radii, std::string& bad)
{
    // The split is at the first equals sign: Oak=2.5 stores 2.5 under the key of Oak, while =2.5
    // is refused for its empty name. A name given twice keeps the last radius. On failure the
    // words before the bad one are already in the map, so a caller must drop it.
    for (const std::string& word : words) {
        const size_t equals = word.find('=');
        float radius = 0.0f;
        if (equals == std::string::npos || equals == 0 || !WorldToolArgs::ReadFloat(word.substr(equals + 1), radius)) {
            bad = word;
            return false;
        }
        radii[NameKeyOf(word.substr(0, equals).c_str())] = radius;
    }
    return true;
}

// The returned function holds a reference to the map, not a copy, so the map must outlive every
// use of the rules loaded with it. Both commands keep it as a local until they return.
MeshLibraryLookup GivenLibrary(const std::map<NameKey_Z, float>& radii)
{
    return [&radii](const char*, NameKey_Z key) {
        MeshLibraryEntry entry;
        const auto found = radii.find(key);
        // A name that was not given leaves the entry as it was constructed; a given one uses the
        // same number for radius and extent.
        if (found != radii.end()) {
            entry.found = true;
            entry.radius = entry.extent = found->second;
        }
        return entry;
    };
}

bool ReadText(const std::string& path, std::string& text)
{
    std::vector<uint8_t> bytes;
    // A failed read leaves text as it was, and the caller decides whether a missing file matters.
    if (!worldtoolfiles::ReadWhole(path, bytes))
        return false;
    text.assign(bytes.begin(), bytes.end());
    return true;
}

bool AcceptEverySphere(float, float, float, float)
{
    return true;
}

} // namespace

const char* const WorldTool::kMeshesUsage =
    "       worldtool meshrules <rule file> [NAME=RADIUS]...        the five mesh lists the rule file gives (as\n"
    "                                                             AutoMesh.txt, and as RoadMesh.txt for list 5)\n"
    "       worldtool meshes <world text> <x> <z> <size> --rules=<folder> [--roads=<road text>] [NAME=RADIUS]...\n"
    "                                                             the rule meshes a decor object of that size\n"
    "                                                             at (x, z) places\n";

// The return value tells whether args[0] named one of these commands, and the exit code travels
// through code, which stays untouched on false. The list must not be empty.
bool WorldTool::RunMeshCommand(const std::vector<std::string>& args, int& code)
{
    if (args[0] == "meshrules")
        code = MeshRules(args);
    else if (args[0] == "meshes")
        code = Meshes(args);
    else
        return false;
    return true;
}

int WorldTool::MeshRules(const std::vector<std::string>& args)
{
    // Besides asking for a file, this keeps args.begin() + 2 inside the list below.
    if (args.size() < 2)
        return Usage();
    std::map<NameKey_Z, float> radii;
    std::string bad;
    if (!ReadGivenRadii(std::vector<std::string>(args.begin() + 2, args.end()), radii, bad))
        return Fail("bad NAME=RADIUS word " + bad);
    std::string text;
    if (!ReadText(args[1], text))
        return Fail("cannot read " + args[1]);
    MeshRuleSet rules;
    // The one text is passed for both sources, so the same file is read under the automatic rules
    // and under the road rules.
    rules.Load(&text, &text, GivenLibrary(radii));
    std::fputs(decorlog::MeshRulesText(rules).c_str(), out);
    return 0;
}

int WorldTool::Meshes(const std::vector<std::string>& args)
{
    const WorldToolArgs words = WorldToolArgs::Split(args, 1);
    if (const std::string unknown = words.UnknownOptions({"rules", "roads"}); !unknown.empty())
        return Fail("unknown option " + unknown);
    std::vector<std::string> radiusWords;
    std::vector<std::string> positional;
    // An equals sign alone decides the group, so radius words may stand anywhere among the others,
    // and the path of the world text must not contain one.
    for (const std::string& word : words.positional)
        (word.find('=') != std::string::npos ? radiusWords : positional).push_back(word);
    const std::string* rulesOption = words.Option("rules");
    if (positional.size() != 4 || rulesOption == nullptr || rulesOption->empty())
        return Usage();
    const std::string folder = *rulesOption;
    // Filled from positional words 1 to 3 as x, z and size; word 0 is the world text.
    float n[3];
    for (int i = 0; i < 3; ++i)
        if (!WorldToolArgs::ReadFloat(positional[static_cast<size_t>(i + 1)], n[i]))
            return Fail("bad number " + positional[static_cast<size_t>(i + 1)]);
    // Written as a negated range so that NaN, which fails every comparison, is refused too. The
    // size must be above zero because half of it is a divisor further down.
    if (!(n[2] > 0.0f && n[2] <= 12288.0f))
        return Fail("the size is not in (0, 12288]");
    std::map<NameKey_Z, float> radii;
    std::string bad;
    if (!ReadGivenRadii(radiusWords, radii, bad))
        return Fail("bad NAME=RADIUS word " + bad);
    std::string autoMesh, roadMesh;
    const bool haveAuto = ReadText(folder + "/AutoMesh.txt", autoMesh);
    const bool haveRoad = ReadText(folder + "/RoadMesh.txt", roadMesh);
    // One of the two rule files is enough; the absent one reaches the loader as a null pointer.
    if (!haveAuto && !haveRoad)
        return Fail("no AutoMesh.txt nor RoadMesh.txt in " + folder);
    WorldText text;
    std::string error;
    if (!ReadWorldText(positional[0], text, error))
        return Fail(error);
    // Declared ahead of the world so that it is destroyed after it, since the road form is given a
    // plain pointer to this local.
    StockRoads store;
    const std::string roadPath = words.Option("roads") != nullptr ? *words.Option("roads") : std::string();
    if (!roadPath.empty()) {
        std::string roadBytes;
        RoadText roadText;
        if (!ReadText(roadPath, roadBytes))
            return Fail("cannot read " + roadPath);
        if (!roadText.Parse(roadBytes, roadPath, error))
            return Fail(error);
        // An empty string from BuildStore means success.
        error = roadText.BuildStore(store);
        if (!error.empty())
            return Fail(roadPath + ": " + error);
    }
    // Must come before the world is loaded, because the contexts take their decor from the maker.
    InstallDecorMaker();
    // The pool and the images stand before the world pointer, so the world is destroyed first,
    // while both still exist.
    WorldToolNodePool nodePool;
    std::vector<std::vector<uint8_t>> images;
    std::unique_ptr<GenWorldTerrain_Z> world;
    const Vec3f camera(n[0], 0.0f, n[1]);
    if (!LoadWorldOfText(positional[0], text, camera, images, world, error))
        return Fail(error);
    world->Stop();
    GenWorldContext& context = world->ThreadContext();
    // Bound before the jump, so that the jump already works with these roads.
    if (!roadPath.empty())
        context.Road().roads = &store;
    context.JumpTo(camera);
    // The tool drains the queue itself once the object is placed: no limit holds the poster back.
    context.DrawQueue().SetCommandLimit(DrawCommandQueue::kMaxDrawItems);
    // The tool has no game to ask: every sphere may hold a mesh.
    context.placementPredicate = &AcceptEverySphere;
    AllocMeshCells(context);
    MeshRuleSet& rules = GlobalMeshRules();
    rules.Load(haveAuto ? &autoMesh : nullptr, haveRoad ? &roadMesh : nullptr, GivenLibrary(radii));
    cA_MeshObject object;
    object.SetContext(context);
    object.size = n[2];
    // The object's centre snaps to the nearest multiple of half its size. With size 512 and x 300,
    // h is 256, 300 / 256 + 0.5 is about 1.67, the floor is 1 and the centre lands on 256, with
    // corners at 512 and 0. The printed position is the snapped one.
    const float h = n[2] * 0.5f;
    const float x = std::floor(n[0] / h + 0.5f) * h;
    const float z = std::floor(n[1] / h + 0.5f) * h;
    object.position[0] = x;
    object.position[2] = z;
    object.cornerA[0] = x + h;
    object.cornerA[2] = z + h;
    object.cornerC[0] = x - h;
    object.cornerC[2] = z - h;
    object.Update(camera);
    context.DrawQueue().ConsumeDrawCommands();
    std::fprintf(out, "object %g at %g %g: %u meshes\n%s", double(n[2]), double(x), double(z),
                 unsigned(object.PrimitiveIdCount()), decorlog::MeshInstancesText(context, &object).c_str());
    // Releasing comes after the printing, which reads the instances, and the second drain consumes
    // anything the release has queued while the world is still there.
    object.ReleaseInstances();
    context.DrawQueue().ConsumeDrawCommands();
    // Takes back the pointer to the local store before the store goes out of scope.
    context.Road().roads = nullptr;
    FreeMeshRules();
    return 0;
}
