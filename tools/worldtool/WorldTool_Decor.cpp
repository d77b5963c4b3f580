#include "tools/worldtool/LoadedWorld.h"
#include "tools/worldtool/WorldText.h"
#include "tools/worldtool/WorldTool.h"
#include "tools/worldtool/WorldToolArgs.h"
#include "worldgen/decor/DecorLibraryMaker.h"
#include "worldgen/decor/DecorLog.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

namespace {

// The camera stands this high above the ground level 0 and looks this far ahead along z.
constexpr float kDecorEyeHeight = 2.0f;
constexpr float kDecorLookAhead = 100.0f;
// The cell command steps until its cell is generated, at most this often.
constexpr int kCellStepLimit = 20000;
// The cell command's camera stands this many cell sizes before the cell, looking at it: far enough
// that the cell does not split, near enough that its parent does.
constexpr float kCellCameraDistance = 2.5f;

bool ReadNumbers(const std::vector<std::string>& args, size_t first, std::vector<float>& numbers)
{
    for (size_t i = first; i < args.size(); ++i) {
        float v = 0.0f;
        if (!WorldToolArgs::ReadFloat(args[i], v))
            return false;
        numbers.push_back(v);
    }
    return true;
}

} // namespace

int WorldTool::Decor(const std::vector<std::string>& args)
{
    // decor <world text> <x> <z> [<x> <z>]...   |   cell <world text> <x> <z> <size>
    const bool cell = args[0] == "cell";
    if (cell ? args.size() != 5 : (args.size() < 4 || args.size() % 2 != 0))
        return Usage();
    std::vector<float> n;
    if (!ReadNumbers(args, 2, n))
        return Fail("bad number");
    WorldText text;
    std::string error;
    if (!ReadWorldText(args[1], text, error))
        return Fail(error);
    // The contexts take their decor from the maker when the world is made.
    InstallDecorMaker();
    WorldToolNodePool nodePool;
    std::vector<std::vector<uint8_t>> images;
    std::unique_ptr<GenWorldTerrain_Z> world;
    if (!LoadWorldOfText(args[1], text, Vec3f(n[0], 0.0f, n[1]), images, world, error))
        return Fail(error);
    // No generation thread: the steps run here, one a camera point.
    world->Stop();
    GenWorldContext& context = world->ThreadContext();
    context.JumpTo(Vec3f(n[0], kDecorEyeHeight, n[1]));
    const auto stepAt = [&](float x, float z) {
        world->StepAt(Vec3f(x, kDecorEyeHeight, z + kDecorLookAhead), Vec3f(x, kDecorEyeHeight, z));
    };
    if (cell) {
        const auto generated = [&] {
            const std::string found = decorlog::CellText(context, n[0], n[1], n[2]);
            return found.find("generated 1") != std::string::npos;
        };
        int steps = 0;
        const float cameraZ = n[1] - kCellCameraDistance * n[2];
        while (steps < kCellStepLimit && !generated()) {
            stepAt(n[0], cameraZ);
            world->Pump();
            ++steps;
        }
        std::fprintf(out, "steps %d\n%s", steps, decorlog::CellText(context, n[0], n[1], n[2]).c_str());
        return 0;
    }
    for (size_t i = 0; i + 1 < n.size(); i += 2) {
        stepAt(n[i], n[i + 1]);
        std::fprintf(out, "pass %g %g\n%s", double(n[i]), double(n[i + 1]), decorlog::PassText(context).c_str());
        world->Pump();
    }
    return 0;
}
