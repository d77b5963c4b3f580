#include "engine/render/DrawContext.h"
#include "tools/worldtool/LoadedWorld.h"
#include "tools/worldtool/WorldTool.h"
#include "tools/worldtool/WorldToolArgs.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/GenWorldDaylight.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <memory>

namespace {

// The daylight parameters the weather writes, and the one the lowest ground sets.
constexpr int32_t kPrintedDaylightParameters[] = {6, 7, 8, 9, 10, 11, 12};

} // namespace

int WorldTool::Daylight(const std::vector<std::string>& args)
{
    // daylight <t> <a> <b> <c> <d> <e> <f>
    if (args.size() != 8)
        return Usage();
    float v[7] = {};
    for (size_t i = 1; i < args.size(); ++i) {
        if (!WorldToolArgs::ReadFloat(args[i], v[i - 1]))
            return Fail("bad number " + args[i]);
    }
    WorldToolNodePool nodePool;
    auto world = std::make_unique<GenWorldTerrain_Z>();
    // A world that is not live: its lowest ground is 0, as before the first generation.
    const auto context = std::make_unique<DrawContext>();
    world->UpdateLowestGround(*context);
    world->MainContext().daylightParameters.Set(7, world->LowestGround() + 1000.0f);
    ApplyTimeOfDay(*world, nullptr, v[0], v[1]);
    world->SetWeatherParameters(v[1], v[2], v[3], v[4], v[5], v[6]);
    const DaylightState& state = world->MainContext().light.daylight.state;
    std::fprintf(out, "daylight %g %s level %g sun %g %g %g\n", double(v[0]), IsNight(v[0]) ? "night" : "day",
                 double(state.level), double(state.sun.direction.x), double(state.sun.direction.y),
                 double(state.sun.direction.z));
    for (int32_t index : kPrintedDaylightParameters)
        std::fprintf(out, "parameter %d %g\n", index, double(world->MainContext().daylightParameters.Get(index)));
    std::fprintf(out, "weather amount %g\n", double(world->WeatherAmount()));
    return 0;
}
