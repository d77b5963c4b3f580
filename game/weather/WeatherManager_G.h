#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/maths/CRandom.h"
#include "engine/maths/Vec3f.h"
#include "engine/maths/Vec4f.h"
#include "engine/play/ObjectGame_Z.h"
#include "game/weather/FxTankSupport.h"
#include "game/weather/WeatherEvent.h"

#include <cstdint>

class GenWorldContext;
class GenWorldTerrain_Z;
class SpecialEffectsSandTank_G;
class SpecialEffectsTank_G;
class ParameterStore;
class Renderer_Z;
class WellRandom;

/// A tornado route: where its tornado starts, the second point it heads for, and whether it goes
/// back and forth. The element of the weather manager's two route pools, whose index is the pool
/// index (a record with used 0 is free).
struct TornadoRoute {
    Vec3f start;
    Vec3f second;
    uint8_t pingPong = 0;
    uint8_t used = 0;
};

/// A gust of wind: its factor at the peak, when it began (effects clock, seconds) and how long it
/// lasts (seconds).
struct WindGust {
    float amplitude = 0.0f;
    float start = 0.0f;
    float duration = 0.0f;
};

/// The one game-wide keeper of the time of day and the weather. Each frame it works out, at the
/// local player's vehicle, the time of day (seconds, growing without wrapping: readers take it
/// modulo 86400) and the weather amounts (cloud, fog, rain, snow, sand, 0 to 1) from the generated
/// world's weather layers, unless a forced value overrides one, and the wind (a velocity whose
/// length is its strength) from its angle grid, the nearest tornado and its gusts. Created by
/// class name among each world's managers; runs in the weather's update group; main thread.
class WeatherManager_G : public ObjectGame_Z {
public:
    /// The override flags, in their stored order.
    enum Override : int32_t {
        kForceTime,
        kForceCloud,
        kForceRain,
        kForceSnow,
        kForceWind,
        kForceTornadoes,
        kForceFog,
        kForceSand,
        kOverrideCount
    };
    /// The parameter table's entries that tune the weather.
    enum Parameter : int32_t {
        kStartHours = 370,
        kTimeSpeed = 371,
        kBandA = 5440,  ///< altitudes A < B < C < D of the rain and snow bands: 5440 to 5443
        kSnowFog = 5444,
        kRainFog = 5445,
        kMaxWind = 5460,
        kGustAmplitudeLow = 5461,
        kGustAmplitudeHigh = 5462,
        kGustDurationLow = 5463,
        kGustDurationHigh = 5464,
        kGustShape = 5465,
        kMaxGusts = 5466,
    };
    static constexpr float kDaySeconds = 86400.0f;
    /// The time of day at clock zero: 08:00.
    static constexpr float kClockZeroTime = 28800.0f;

    /// Seconds of the day that replace the clock when between 0 and 86399; -1 for none. One value
    /// for the whole program, as the console sets it before any weather manager exists.
    static inline int32_t forcedDayTime = -1;

    WeatherManager_G();
    /// Takes its ground out of the tanks' reach.
    ~WeatherManager_G() override;
    /// The sky sample directions, the time from parameter 370, the amounts (fog keeps its value)
    /// and the wind cleared, the overrides cleared.
    void Init() override;
    /// Clears the eight override flags and empties the forced tornado routes.
    void Reinit() override { ClearOverrides(); }
    void ClearOverrides();
    /// UpdateWeatherState, UpdateEffects, then UpdateWeatherEvents.
    void Update(float dt) override;

    /// The tanks, in the order of their pointers and of their creation (one pointer stays null).
    enum TankSlot : int32_t {
        kSnowTank,
        kSplashTank,
        kThunderTank,
        kNoTank,
        kWindTank,
        kSandTank,
        kCloudTank,
        kDebrisTank,
        kTankSlots
    };
    /// The command id of the "Toggle Weather Edit" item of the debug menu.
    static constexpr int32_t kWeatherEditCommand = 40171;
    /// The weather tweaks, in the order of their fields from tweakCloud on.
    static constexpr const char* kTweakNames[4] = {"Cloud amount", "Fog amount", "Rain amount", "Snow amount"};

    /// RegisterWeatherTweaks, then the seven tanks made, given to the effects manager, their FX
    /// materials set and the always-running ones started. Nothing without an effects manager.
    void CreateEffectTanks();
    /// Every tank that exists is released by the effects manager and its pointer cleared; nothing
    /// without a game module.
    void ReleaseEffectTanks();
    /// Which tanks run and how dense they are, from the frame's amounts and the wind; then the
    /// sky handed over to the generated world and the tanks moved to the player's vehicle.
    void UpdateEffects(float dt);
    /// The "Weather" page of the debug menu and the four weather tweaks.
    void RegisterWeatherTweaks();
    /// The four weather tweaks unregistered (the menu item stays).
    void UnregisterWeatherTweaks();
    /// Starts (or restarts, on its existing record) the event of a weather volume node, on the
    /// path of the reference.
    void StartWeatherEvent(Handle_Z volumeNode, const PathReference& path);
    /// Releases and removes the first event of the volume node; nothing when it has none.
    void StopWeatherEvent(Handle_Z volumeNode);
    /// Drops the finished events (last to first), then ages the others (first to last).
    void UpdateWeatherEvents(float dt);
    /// The sand tank that lends the sand events their storms, or null.
    SpecialEffectsSandTank_G* SandTank() const;

    /// What the sky of the generated world is given each frame.
    struct SkyHandOver {
        float cloud = 0.0f;
        float fog = 0.0f;     ///< at least half the larger of rain and snow; the manager's fog is unchanged
        float low = 0.0f;     ///< the cloud base - 400
        float high = 0.0f;    ///< the cloud base + 1600
        float height = 0.0f;  ///< the player's
        float wetness = 0.0f; ///< max(rain, snow, twice the humidity within 0 to 1)
        float windRate = 1.0f;
    };
    /// The hand-over for a cloud base, the player's height, the humidity there (0 to 1) and the
    /// wind's share of the maximum c: the tweaks' cloud and fog under weather edit, the rate c x 5 + 1.
    SkyHandOver ComputeSkyHandOver(float cloudBase, float height, float humidity, float c) const;

    /// The wind strength as a share of parameter 5460 (0 to 1) split between the wind tank
    /// (first) and the tornado debris tank.
    static void SplitWind(float c, float& windTank, float& debrisTank);

    /// The frame's state at the local player's vehicle, from the owning game's generated world,
    /// the shared clock and the parameter table; nothing without a generated world, only the time
    /// without a local player.
    void UpdateWeatherState();
    /// Time of day from the shared clock's milliseconds, or the forced time.
    void UpdateTime(uint64_t clockMilliseconds, const ParameterStore& parameters);
    /// Cloud, sand, rain, snow, wind and fog at position from the context's layers and the
    /// overrides, then the clamp, the global wind and the tornado routes (steps 4 to 12).
    void UpdateAmounts(GenWorldContext& context, const Vec3f& position, const ParameterStore& parameters);
    /// Writes the rain and sand amounts into every viewport with a live camera.
    void WriteViewports(Renderer_Z& renderer) const;

    /// The wind at position before gusts: the angle grid's direction times the base strength,
    /// swirled near a tornado. Without a position (null) nothing changes.
    void ComputeWind(const Vec3f* position, const ParameterStore& parameters);
    /// Maybe starts a gust (effects generator), ends the finished ones and scales the wind by the
    /// product of the others, within the maximum wind. now: the effects clock, seconds.
    void ApplyGusts(const ParameterStore& parameters, float now, WellRandom& random);
    /// The direction angle (radians) of the angle grid at (x, z), from the grid's generator.
    float WindAngleAt(float x, float z);
    /// The work vector pulled a tenth of the way toward a swirl around the tornado, of the base
    /// strength 3000 units or more away and of max(base, maxWind) at the tornado.
    static Vec3f ApplyTornadoSwirl(const Vec3f& work, const Vec3f& position, const Vec3f& tornado, float base,
                                   float maxWind);

    float GetTimeOfDay() const { return timeOfDay; }
    float GetCloudAmount() const { return cloudAmount; }
    float GetFogAmount() const { return fogAmount; }
    float GetRainAmount() const { return rainAmount; }
    float GetSnowAmount() const { return snowAmount; }
    float GetWindStrength() const { return wind.Length(); }
    /// 0 at night, 1 by day, linear over 05:30 to 06:30 and 17:30 to 18:30.
    float GetDaylightFactor() const;
    /// The cloud amount at any point: forced, else twice the "WeatherClouds" layer of the owning
    /// game's generated world (0 without one), within 0 to 1.
    float GetCloudAmountAt(const Vec3f& point) const;
    /// The same on a generation context; 0 without one (null).
    float GetCloudAmountAt(const Vec3f& point, GenWorldContext* context) const;
    /// The four sky samples: each direction with, as w, the cloud amount 10000 units away along it
    /// from the local player's vehicle.
    void SampleSkyClouds(Vec4f (&out)[4]) const;
    /// Retires every weather tornado and empties the instances.
    void RemoveAllTornadoes();
    /// Adds a forced route (start, the second point it heads for, back and forth when pingPong)
    /// and sets the force-tornadoes flag: its tornado comes at the next update.
    void AddForcedRoute(const Vec3f& start, const Vec3f& second, bool pingPong);
    /// Sets one override and its value (time as a day fraction, wind as a fraction of the maximum
    /// wind).
    void ForceValue(Override which, float value);
    /// The owning game's generated world while it is generated; null otherwise.
    GenWorldTerrain_Z* ResolveGeneratedWorld() const;

    Vec4f skyDirections[4];
    float timeOfDay = 0.0f;
    float cloudAmount = 0.0f;
    float fogAmount = 0.0f;
    /// Also read directly by the vehicles (wet wheels and grip).
    float rainAmount = 0.0f;
    float snowAmount = 0.0f;
    float sandAmount = 0.0f;
    Vec3f wind;
    DynArray_Z<TornadoRoute> activeRoutes;
    float forcedTime = 0.0f;  ///< day fraction
    float forcedCloud = 0.0f;
    float forcedFog = 0.0f;
    float forcedRain = 0.0f;
    float forcedSnow = 0.0f;
    float forcedSand = 0.0f;
    /// Only z is read: the wind strength as a fraction of the maximum wind.
    Vec3f forcedWind;
    DynArray_Z<TornadoRoute> forcedRoutes;
    uint8_t overrides[kOverrideCount] = {};
    /// Set by other code (the sand storms) to ask for a fog floor on the next update.
    uint8_t fogFloorPending = 0;
    float fogFloor = 0.0f;
    /// "WeatherWind" (or the forced wind) times the maximum wind, before direction and gusts.
    float baseWindStrength = 0.0f;
    DynArray_Z<WindGust> gusts;
    /// The wind before gusts.
    Vec3f windWork;
    /// One entry per route pool index: the spawned tornado agent and whether its route was seen
    /// this frame.
    struct TornadoInstance {
        Handle_Z agent;
        uint8_t visited = 0;
    };
    DynArray_Z<TornadoInstance> tornadoInstances;
    /// The weather effect tanks, owned by the effects manager's list.
    SpecialEffectsTank_G* effectTanks[kTankSlots] = {};
    /// The running weather events.
    DynArray_Z<WeatherEvent> events;
    /// Weather edit: the tweaks replace the computed amounts.
    uint8_t weatherEdit = 0;
    float tweakCloud = 1.0f;
    float tweakFog = 1.0f;
    float tweakRain = 0.0f;
    float tweakSnow = 0.0f;
    /// The last sky handed to the generated world.
    SkyHandOver skyHandOver;

private:
    /// The tanks' ground: the owning game's generated world.
    class TankGround : public FxTankGround {
    public:
        explicit TankGround(WeatherManager_G& owner) : weather(owner) {}
        float Altitude(float x, float z) override;
        float BaseFractal(float x, float z) override;
        bool GroundColour(float x, float z, Float4& out) override;
        void RequestFog(float amount) override;

    private:
        WeatherManager_G& weather;
    };
    TankGround tankGround{*this};

    /// The tanks given back to the effects manager (when there is one) and their pointers cleared.
    void DropEffectTanks();
    /// Steps 9 to 11 of the effects: the hand-over to the generated world and the tanks moved.
    void HandOverSky(float windShare);
    /// Brings the instances in line with the active routes: spawns a "Tornade" for each route
    /// without a live one, retires (last index first) those whose route went.
    void SyncTornadoInstances();
    /// Gives the instance's tornado back to the item manager's pool, faded and asleep.
    static void RetireTornado(Handle_Z agent);

    /// The angle grid's own generator: reseeded for every corner, so that no other user of the
    /// C library stand-in sees its sequence restart.
    CRandom gridRandom;
};
