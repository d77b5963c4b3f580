/*
 * Writes the state of the weather, the tornadoes, the effects and the route arrows as lines of
 * plain text at the end of a string that the caller owns. The two public functions look up their
 * source through the script manager, write a single "none" line when it is absent, and otherwise
 * run through the helpers in a fixed order. Each helper appends one group of lines and leaves the
 * last line closed, except AppendVector, which adds to a line that is still open.
 */
#include "game/commands/GameLogWeather.h"

#include "engine/agents/MovingAgent_Z.h"
#include "engine/kernel/AppendFormat.h"
#include "engine/kernel/GlobalVarMgr_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/scene/Node_Z.h"
#include "game/agents/Game_SoundMgr.h"
#include "game/level/ModuleClasses.h"
#include "game/level/ScriptManager_G.h"
#include "game/weather/FXParticlesDraw_G.h"
#include "game/weather/FxTankReport.h"
#include "game/weather/IT_TornadoPath.h"
#include "game/weather/IT_TornadoPathMove.h"
#include "game/weather/Navigator3dHUD.h"
#include "game/weather/SpecialEffectsEmitter_G.h"
#include "game/weather/SpecialEffectsManagerSlot.h"
#include "game/weather/SpecialEffectsManager_G.h"
#include "game/weather/SpecialEffectsProjection_G.h"
#include "game/weather/SpecialEffectsUniqueEmitters_G.h"
#include "game/weather/TornadoManipulator_G.h"
#include "game/weather/TornadoRegistry.h"
#include "game/weather/WeatherManager_G.h"

namespace {

// The %f conversions take a double, so the widening from float is done here in plain sight instead
// of silently at each call.
double AsDouble(float v)
{
    return static_cast<double>(v);
}

void AppendVector(std::string& text, const Vec3f& v)
{
    AppendFormat(text, " %.3f %.3f %.3f", AsDouble(v.x), AsDouble(v.y), AsDouble(v.z));
}

// Each running weather event: its kind, storm slot, age and where it stands on its path.
void AppendWeatherEvents(std::string& text, const WeatherManager_G& w)
{
    for (const WeatherEvent& e : w.events) {
        AppendFormat(text, "weather event sand %u slot %d finished %u path %d elapsed %.3f duration %.3f at", e.sand,
                     e.stormSlot, e.finished, e.path.flag, AsDouble(e.elapsed), AsDouble(e.duration));
        AppendVector(text, e.position);
        text += "\n";
    }
}

// The weather edit tweaks as the tweak registry holds them: type, value and range, or none.
void AppendWeatherTweaks(std::string& text)
{
    // The registry may be absent. Each name then takes the same path as a name the registry does
    // not hold, so the log has one line per tweak name in either case.
    const GlobalVarMgr_Z* tweaks = gData.globalVarMgr;
    for (const char* name : WeatherManager_G::kTweakNames) {
        const TweakVarDescriptor* found = tweaks != nullptr ? tweaks->Find(name) : nullptr;
        // A descriptor can be found and still have no value pointer, so both are tested before the
        // value is dereferenced below.
        if (found == nullptr || found->value == nullptr) {
            AppendFormat(text, "weather tweak \"%s\" none\n", name);
            continue;
        }
        AppendFormat(text, "weather tweak \"%s\" %s %.3f range %.3f %.3f\n", name, found->typeName.c_str(),
                     AsDouble(*found->value), AsDouble(found->minimum), AsDouble(found->maximum));
    }
}

// Route numbers are slot indexes, not a running count. Unused slots are passed over but still
// counted, so with slots 0 and 2 in use the lines read "route 0" and "route 2". Without a used
// slot nothing is written.
void AppendRoutes(std::string& text, const char* what, const DynArray_Z<TornadoRoute>& routes)
{
    for (uint32_t i = 0; i < routes.GetCount(); ++i) {
        const TornadoRoute& route = routes[i];
        if (route.used == 0)
            continue;
        AppendFormat(text, "weather %s route %u start", what, i);
        AppendVector(text, route.start);
        text += " second";
        AppendVector(text, route.second);
        AppendFormat(text, " ping-pong %d\n", route.pingPong);
    }
}

// The label is repeated on every point line, because several paths are logged one after the other
// and their points would otherwise look alike. An empty path still gets its header, with 0 points.
void AppendPath(std::string& text, const char* what, const RoutePath& path)
{
    AppendFormat(text, "navigator %s points %d length %.3f\n", what, path.GetCount(), AsDouble(path.GetLength()));
    for (const RoutePathPoint& p : path) {
        AppendFormat(text, "navigator %s point", what);
        AppendVector(text, p.position);
        AppendFormat(text, " distance %.3f\n", AsDouble(p.distance));
    }
}

// The effect material table as the effects resolved it: each entry's material name, whether the
// loaded libraries gave it a material, and its texture rectangle.
void AppendFxTable(std::string& text, const FxMaterialTable& table)
{
    // The header line carries the number of resolved entries, so the table is walked once to count
    // them before the walk that writes them.
    int32_t resolved = 0;
    for (const FxMaterialEntry& entry : table)
        resolved += entry.material.Get() != nullptr ? 1 : 0;
    AppendFormat(text, "weather fx table %zu resolved %d\n", table.size(), resolved);
    for (size_t i = 0; i < table.size(); ++i) {
        const FxMaterialEntry& entry = table[i];
        // An entry with a zero name key is not looked up at all. It is printed as "-", as is an
        // index for which the lookup gives no name, so that no null pointer reaches the %s.
        const char* name = entry.nameKey != 0 ? GameFxMaterialName(static_cast<int32_t>(i)) : nullptr;
        AppendFormat(text, "weather fx entry %zu %s id %d material %s rect %.4f %.4f %.4f %.4f\n", i,
                     name != nullptr ? name : "-", entry.id, entry.material.Get() != nullptr ? "yes" : "no",
                     AsDouble(entry.rect[0]), AsDouble(entry.rect[1]), AsDouble(entry.rect[2]),
                     AsDouble(entry.rect[3]));
    }
}

// The weather's tornado instances (mover's position, heading target, route and spin angle), then
// the tornado registry and what its queries see, then the tornado paths (distance, speed, points
// and whether their tornado is shown).
void AppendTornadoes(std::string& text, const WeatherManager_G& w)
{
    // A tornado is logged only if its handle still leads to a moving agent whose move is a
    // TornadoManipulator_G. If either step fails the line says "none", and the index keeps
    // matching the slot in the instance list.
    for (uint32_t i = 0; i < w.tornadoInstances.GetCount(); ++i) {
        const Handle_Z agentHandle = w.tornadoInstances[i].agent;
        const auto* agent = dynamic_cast<const MovingAgent_Z*>(agentHandle.Get());
        const auto* mover = agent != nullptr ? dynamic_cast<TornadoManipulator_G*>(agent->GetMove().Get()) : nullptr;
        if (mover == nullptr) {
            AppendFormat(text, "weather tornado %u none\n", i);
            continue;
        }
        AppendFormat(text, "weather tornado %u at", i);
        AppendVector(text, mover->currentPosition);
        text += " heading";
        // Only the route end that the mover is heading for now is written: target 1 while the flag
        // is set, target 2 otherwise.
        AppendVector(text, mover->headingToTarget1 != 0 ? mover->routeTarget1 : mover->routeTarget2);
        AppendFormat(text, " route %u ping-pong %u spin %.3f effect %s thrown %d\n", mover->routeOn, mover->pingPong,
                     AsDouble(mover->spinAngle), mover->GetEffect() != nullptr ? "on" : "off", mover->thrownCount);
    }
    AppendFormat(text, "tornado registry %u\n", TornadoRegistry::Count());
    // Both arrays are filled side by side, so one index names the same tornado in each. They start
    // without values, and only the entries below the returned count may be read.
    Vec3f positions[TornadoRegistry::kMaxActive];
    float radii[TornadoRegistry::kMaxActive];
    const int32_t live = CollectActiveTornadoes(positions, radii);
    for (int32_t i = 0; i < live; ++i) {
        AppendFormat(text, "tornado live %d at", i);
        AppendVector(text, positions[i]);
        AppendFormat(text, " radius %.1f\n", AsDouble(radii[i]));
    }
    for (uint32_t i = 0; i < IT_TornadoPath::Paths().GetCount(); ++i) {
        const IT_TornadoPath& path = *IT_TornadoPath::Paths()[i];
        // A path without its mover is logged with 0 points. The tornado is "none" when any link
        // from mover to agent to node is broken, and "hidden" or "shown" only once there is a node
        // whose flag can be read.
        const auto* mover = dynamic_cast<const IT_TornadoPathMove*>(path.GetMove().Get());
        const auto* tornado = mover != nullptr ? dynamic_cast<const MovingAgent_Z*>(mover->tornado.Get()) : nullptr;
        const auto* node = tornado != nullptr ? dynamic_cast<const Node_Z*>(tornado->GetNode().Get()) : nullptr;
        AppendFormat(text, "tornado path %u player distance %.1f speed %.1f points %u tornado %s\n", i,
                     AsDouble(path.playerDistance), AsDouble(path.speed), mover != nullptr ? mover->path.GetCount() : 0u,
                     node == nullptr ? "none" : (node->flags & Node_Z::kHidden) != 0 ? "hidden" : "shown");
    }
}

} // namespace

void AppendNavigatorLog(std::string& text, const ScriptManager_G& module)
{
    const auto* layer = dynamic_cast<const InGamePlayer_G*>(module.GetPlayerLayer().Get());
    if (layer == nullptr) {
        text += "navigator none\n";
        return;
    }
    const Navigator3dHUD& n = layer->navigator3d;
    // The arrow page can exist without an emitter. The header line then shows "off", 0 ribbons and
    // layer -1, which keeps the number of fields the same.
    const Navigator3dHUD::ArrowEmitter* emitter = n.GetArrowEmitter();
    AppendFormat(text, "navigator shown %u map route %d emitter %s ribbons %d layer %d time %.3f\n", n.shown,
                 layer->mapHud.GetGpsRouteCount(), emitter != nullptr ? "on" : "off",
                 emitter != nullptr ? emitter->ParticleCount() : 0, emitter != nullptr ? emitter->drawLayer : -1,
                 AsDouble(n.totalTime));
    // The three paths belong to the page and not to the emitter, so they are written before the
    // early return for a missing emitter.
    AppendPath(text, "smoothed", n.smoothedRoute);
    AppendPath(text, "guide", n.guidePath);
    AppendPath(text, "arrows", n.arrowPath);
    if (emitter == nullptr)
        return;
    int32_t i = 0;
    for (const SpecialEffectsRibbon_G& ribbon : emitter->Particles()) {
        // The ribbon's distance along the arrow path is held in the x of its origin. The number
        // before it only counts the emitter's current order and is no lasting identity of a
        // ribbon.
        AppendFormat(text, "navigator ribbon %d distance %.3f opacity %.3f at", i++, AsDouble(ribbon.origin.x),
                     AsDouble(ribbon.baseOpacity));
        AppendVector(text, ribbon.position);
        text += " normal";
        AppendVector(text, ribbon.ribbonNormal);
        text += "\n";
    }
}

void AppendWeatherLog(std::string& text, const ScriptManager_G& module)
{
    // The cast gives null both for an empty slot and for a manager of another class, so one test
    // covers the two.
    const auto* weather =
        dynamic_cast<const WeatherManager_G*>(module.GetWorldManager(WorldManagerSlot::Weather).Get());
    if (weather == nullptr) {
        text += "weather none\n";
        return;
    }
    const WeatherManager_G& w = *weather;
    AppendFormat(text, "weather time %.3f s daylight %.3f\n", AsDouble(w.GetTimeOfDay()),
                 AsDouble(w.GetDaylightFactor()));
    AppendFormat(text, "weather cloud %.3f fog %.3f rain %.3f snow %.3f sand %.3f\n", AsDouble(w.cloudAmount),
                 AsDouble(w.fogAmount), AsDouble(w.rainAmount), AsDouble(w.snowAmount), AsDouble(w.sandAmount));
    text += "weather wind";
    AppendVector(text, w.wind);
    AppendFormat(text, " strength %.3f base %.3f\n", AsDouble(w.GetWindStrength()), AsDouble(w.baseWindStrength));
    // This array, the names below and the manager's override flags share one index, so their order
    // must agree: index 4 prints "wind", flag 4 and the z of the forced wind. The tornadoes have
    // no single forced number and show 0; their forced routes are listed further down. A raised
    // kOverrideCount needs a new entry in both arrays, or the name at the end would be null.
    const float forced[WeatherManager_G::kOverrideCount] = {w.forcedTime,   w.forcedCloud, w.forcedRain,
                                                            w.forcedSnow,   w.forcedWind.z, 0.0f,
                                                            w.forcedFog,    w.forcedSand};
    static constexpr const char* kNames[WeatherManager_G::kOverrideCount] = {"time", "cloud",     "rain", "snow",
                                                                             "wind", "tornadoes", "fog",  "sand"};
    text += "weather overrides";
    for (int i = 0; i < WeatherManager_G::kOverrideCount; ++i)
        AppendFormat(text, " %s %d %.3f", kNames[i], w.overrides[i], AsDouble(forced[i]));
    text += "\n";
    const WeatherManager_G::SkyHandOver& sky = w.skyHandOver;
    AppendFormat(text, "weather sky cloud %.3f fog %.3f low %.1f high %.1f height %.1f wetness %.3f rate %.3f edit %d\n",
                 AsDouble(sky.cloud), AsDouble(sky.fog), AsDouble(sky.low), AsDouble(sky.high), AsDouble(sky.height),
                 AsDouble(sky.wetness), AsDouble(sky.windRate), w.weatherEdit);
    AppendFormat(text, "weather events %u\n", w.events.GetCount());
    AppendWeatherEvents(text, w);
    AppendWeatherTweaks(text);
    AppendFormat(text, "weather gusts %u\n", w.gusts.GetCount());
    for (const WindGust& gust : w.gusts)
        AppendFormat(text, "weather gust amplitude %.3f start %.3f duration %.3f\n", AsDouble(gust.amplitude),
                     AsDouble(gust.start), AsDouble(gust.duration));
    AppendRoutes(text, "active", w.activeRoutes);
    AppendRoutes(text, "forced", w.forcedRoutes);
    AppendTornadoes(text, w);
    // Without an effects manager this whole block is left out, with no "none" line in its place.
    // The unique emitters are a further optional part inside it.
    if (SpecialEffectsManager_G* effects = GetSpecialEffectsManager()) {
        AppendFormat(text, "weather tanks %u meshes %u\n", effects->tanks.GetCount(), effects->meshes.GetCount());
        AppendFxTankReport(text, "weather ", *effects, Game_SoundMgr::Current());
        AppendFxTable(text, effects->GetFxTable());
        if (const SpecialEffectsUniqueEmitters_G* u = effects->uniqueEmitters)
            AppendFormat(text,
                         "weather unique sparks %d dust %d debris %d mud %u colour %.3f %.3f %.3f drops %u dirt %u\n",
                         u->sparks->ParticleCount(), u->impactDust->ParticleCount(),
                         u->impactDebris->ParticleCount(), u->mudScreen->quads.GetCount(),
                         AsDouble(u->mudScreen->colour.x), AsDouble(u->mudScreen->colour.y),
                         AsDouble(u->mudScreen->colour.z), u->waterScreen->quads.GetCount(),
                         u->dirtScreen->quads.GetCount());
    }
    // The particle drawer is looked up on its own, so its line can appear even when there is no
    // effects manager.
    if (const FXParticlesDraw_G* drawer = GetParticlesDraw())
        AppendFormat(text, "weather drawer batches %d particles %d highest %d drawn %d active %d clock %.3f\n",
                     drawer->UsedBatchCount(), drawer->ParticleCount(), drawer->highestBatch,
                     drawer->DrawnBatchCount(), drawer->IsActive() ? 1 : 0, AsDouble(drawer->drawerClock));
}
