/*
 * Prints the weather at one point of a world. The point and the optional parameter script are read
 * first, then the world text is loaded into a live world around the point, and one UpdateAmounts
 * call on a fresh weather manager fills the values that are printed.
 */
#include "tools/worldtool/WorldTool.h"

#include "engine/kernel/ParameterStore.h"
#include "game/weather/WeatherManager_G.h"
#include "tools/worldtool/LoadedWorld.h"
#include "tools/worldtool/ScriptParameters.h"
#include "tools/worldtool/WorldText.h"
#include "tools/worldtool/WorldToolArgs.h"
#include "tools/worldtool/WorldToolFiles.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <map>
#include <memory>
#include <sstream>

// The amounts come from the weather manager's own state update at the point, so the tool shows
// what the game computes there; the wind is printed before the gusts, which need the effects clock.
int WorldTool::Weather(const std::vector<std::string>& args)
{
    if (args.size() != 5 && args.size() != 6)
        return Usage();
    Vec3f at;
    if (!WorldToolArgs::ReadFloat(args[2], at.x) || !WorldToolArgs::ReadFloat(args[3], at.y) ||
        !WorldToolArgs::ReadFloat(args[4], at.z))
        return Fail("bad point");
    // Without a sixth word these go to the weather update just as constructed; a script fills them
    // beforehand.
    ScriptParameters parameters;
    std::string error;
    if (args.size() == 6) {
        std::vector<uint8_t> script;
        if (!worldtoolfiles::ReadWhole(args[5], script))
            return Fail("cannot read " + args[5]);
        if (!parameters.ReadScript(std::string(script.begin(), script.end()), error))
            return Fail(args[5] + ": " + error);
    }
    WorldText text;
    if (!ReadWorldText(args[1], text, error))
        return Fail(error);
    // The pool and the images are declared before the world, so they are destroyed after it and
    // outlast anything the world still refers to in them.
    WorldToolNodePool nodePool;
    std::vector<std::vector<uint8_t>> images;
    std::unique_ptr<GenWorldTerrain_Z> world;
    // The world is loaded around the point at height 0, while the weather update below gets the
    // real y.
    if (!LoadWorldOfText(args[1], text, Vec3f(at.x, 0.0f, at.z), images, world, error))
        return Fail(error);
    WeatherManager_G weather;
    weather.UpdateAmounts(world->MainContext(), at, parameters);
    const Vec3f& wind = weather.windWork;
    std::fprintf(out, "cloud %.3f fog %.3f rain %.3f snow %.3f sand %.3f\n", double(weather.GetCloudAmount()),
                 double(weather.GetFogAmount()), double(weather.GetRainAmount()), double(weather.GetSnowAmount()),
                 double(weather.sandAmount));
    // Strength is the length of the printed wind vector, whereas base is the manager's separate
    // base strength, so the two can differ.
    std::fprintf(out, "wind %.3f %.3f %.3f strength %.3f base %.3f\n", double(wind.x), double(wind.y), double(wind.z),
                 double(wind.Length()), double(weather.baseWindStrength));
    return 0;
}
