/*
 * Appends the weather manager's state to the caller's string, one labelled line per topic, from
 * the time of day down to the tornado routes. Everything is read from the single manager in the
 * module's weather slot; if it is absent or of another class, one line says so and nothing else is
 * written.
 */
#include "game/module/GameLogWeather.h"

#include "engine/kernel/AppendFormat.h"
#include "game/module/ScriptManager_G.h"
#include "game/weather/WeatherManager_G.h"

namespace {

// A float passed through a variadic call becomes a double anyway; this spells the conversion out
// and keeps the long argument lists short.
double d(float v)
{
    return static_cast<double>(v);
}

void AppendRoutes(std::string& text, const char* what, const DynArray_Z<TornadoRoute>& routes)
{
    for (uint32_t i = 0; i < routes.GetCount(); ++i) {
        const TornadoRoute& r = routes[i];
        // Unused routes are skipped without renumbering, so the number is the position in the
        // array: with only 0 and 2 in use, the log shows route 0 and route 2.
        if (r.used != 0)
            AppendFormat(text, "weather %s route %u start %.3f %.3f %.3f second %.3f %.3f %.3f ping-pong %d\n", what,
                         i, d(r.start.x), d(r.start.y), d(r.start.z), d(r.second.x), d(r.second.y), d(r.second.z),
                         r.pingPong);
    }
}

} // namespace

void AppendWeatherLog(std::string& text, const ScriptManager_G& module)
{
    const auto* weather = dynamic_cast<const WeatherManager_G*>(module.GetWorldManager(WorldManagerSlot::Weather).Get());
    if (weather == nullptr) {
        text += "weather none\n";
        return;
    }
    const WeatherManager_G& w = *weather;
    AppendFormat(text, "weather time %.3f s daylight %.3f\n", d(w.GetTimeOfDay()), d(w.GetDaylightFactor()));
    AppendFormat(text, "weather cloud %.3f fog %.3f rain %.3f snow %.3f sand %.3f\n", d(w.cloudAmount), d(w.fogAmount),
                 d(w.rainAmount), d(w.snowAmount), d(w.sandAmount));
    AppendFormat(text, "weather wind %.3f %.3f %.3f strength %.3f base %.3f\n", d(w.wind.x), d(w.wind.y), d(w.wind.z),
                 d(w.GetWindStrength()), d(w.baseWindStrength));
    // This order must match both kNames and the indices of w.overrides, since one index reads all
    // three below. Of the forced wind only z is shown, and tornadoes have no single value, so
    // theirs is a constant 0; the forced routes are listed at the end instead.
    const float forced[WeatherManager_G::kOverrideCount] = {w.forcedTime, w.forcedCloud, w.forcedRain, w.forcedSnow,
                                                            w.forcedWind.z, 0.0f, w.forcedFog, w.forcedSand};
    static constexpr const char* kNames[WeatherManager_G::kOverrideCount] = {"time", "cloud", "rain", "snow",
                                                                             "wind", "tornadoes", "fog", "sand"};
    text += "weather overrides";
    for (int i = 0; i < WeatherManager_G::kOverrideCount; ++i)
        AppendFormat(text, " %s %d %.3f", kNames[i], w.overrides[i], d(forced[i]));
    text += "\n";
    AppendFormat(text, "weather gusts %u\n", w.gusts.GetCount());
    for (const WindGust& gust : w.gusts)
        AppendFormat(text, "weather gust amplitude %.3f start %.3f duration %.3f\n", d(gust.amplitude), d(gust.start),
                     d(gust.duration));
    AppendRoutes(text, "active", w.activeRoutes);
    AppendRoutes(text, "forced", w.forcedRoutes);
}
