#include "engine/kernel/PlatformThread.h"
#include "platform/os/PosixThread.h"
#include "tools/worldtool/LoadedWorld.h"
#include "tools/worldtool/WorldText.h"
#include "tools/worldtool/WorldTool.h"
#include "tools/worldtool/WorldToolArgs.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <chrono>

namespace {

// The camera looks from this high above the ground towards a point this far ahead on z.
constexpr float kAroundEyeHeight = 2.0f;
constexpr float kAroundLookAhead = 100.0f;

// Threads start as the game starts them while the command runs.
class AroundThreadStarter {
public:
    AroundThreadStarter() : previous(SetPlatformThreadStarter(&PosixThread::StartForEngine)) {}
    ~AroundThreadStarter() { SetPlatformThreadStarter(previous); }
    AroundThreadStarter(const AroundThreadStarter&) = delete;
    AroundThreadStarter& operator=(const AroundThreadStarter&) = delete;

private:
    PlatformThreadStarter previous;
};

} // namespace

int WorldTool::Around(const std::vector<std::string>& args)
{
    // around <world text> <x> <z> [<px> <pz>]...
    if (args.size() < 4 || args.size() % 2 != 0)
        return Usage();
    std::vector<float> numbers;
    for (size_t i = 2; i < args.size(); ++i) {
        float v = 0.0f;
        if (!WorldToolArgs::ReadFloat(args[i], v))
            return Fail("bad number " + args[i]);
        numbers.push_back(v);
    }
    WorldText text;
    std::string error;
    if (!ReadWorldText(args[1], text, error))
        return Fail(error);
    WorldToolNodePool nodePool;
    AroundThreadStarter starter;
    std::vector<std::vector<uint8_t>> images;
    std::unique_ptr<GenWorldTerrain_Z> world;
    const Vec3f camera(numbers[0], 0.0f, numbers[1]);
    if (!LoadWorldOfText(args[1], text, camera, images, world, error))
        return Fail(error);
    // Loading leaves the world answering queries without generation: start it from nothing, as
    // the first camera request of a game does.
    world->Stop();
    const Vec3f eye(camera.x, kAroundEyeHeight, camera.z);
    const Vec3f target(camera.x, kAroundEyeHeight, camera.z + kAroundLookAhead);
    const auto begin = std::chrono::steady_clock::now();
    const bool built = world->InitAroundCamera(target, eye);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    // The first request starts the thread and returns once it has stepped; asking again on the
    // live world returns once the thread's decor around the camera has settled.
    const bool settled = built && world->InitAroundCamera(target, eye);
    const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    std::fprintf(out, "around %g %g started %.3f s settled %.3f s%s\n", double(camera.x), double(camera.z), seconds,
                 total, settled ? "" : " (not settled)");
    for (size_t i = 2; i + 1 < numbers.size(); i += 2) {
        const Vec3f point(numbers[i], 0.0f, numbers[i + 1]);
        std::fprintf(out, "height %g %g %.9g\n", double(point.x), double(point.z), double(world->GetAltitude(point)));
    }
    // The thread context's forms are read once the thread has ended.
    world->Stop();
    for (const AGW_TerraForms* form : world->ThreadContext().FormList())
        std::fprintf(out, "form %s tiles %d\n", form->ClassName(), form->TilesBuilt());
    return settled ? 0 : 1;
}
