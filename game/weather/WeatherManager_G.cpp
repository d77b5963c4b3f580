/*
 * Turns the shared clock, the world's layers and the overrides into the frame's time of day,
 * weather amounts and wind. Init sets the start state and makes the tanks; after that Update
 * refreshes the amounts first and lets the effects and events work from them. UpdateAmounts fills
 * the members in a fixed order, because rain and snow feed the fog and the wind must be finished
 * before it is published in WindVector. The nested ground class answers the tanks' queries from
 * the same world and carries their fog requests back.
 */
#include "game/weather/WeatherManager_G.h"

#include "engine/geometry/WindVector.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/ParameterStore.h"
#include "engine/maths/WellRandom.h"
#include "engine/render/Renderer_Z.h"
#include "engine/world/World_Z.h"
#include "game/agents/LocalPlayer.h"
#include "game/weather/SpecialEffectsManagerSlot.h"
#include "game/weather/WeatherEffectsLink.h"
#include "game/weather/WeatherLayers.h"
#include "game/weather/WeatherServices.h"
#include "worldgen/terrain/DecorLayerSamplers.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"
#include "worldgen/terrain/GroundFields.h"

#include <algorithm>
#include <cmath>

namespace {

// The daylight ramps: dawn from 05:30 to 06:30, dusk from 17:30 to 18:30.
constexpr float kDawnStart = 19800.0f;
constexpr float kDawnEnd = 23400.0f;
constexpr float kDuskStart = 63000.0f;
constexpr float kDuskEnd = 66600.0f;
constexpr float kPerHour = 0.00027777778f;
// The sky samples look this far from the player along each direction.
constexpr float kSkySampleDistance = 10000.0f;
// Forced tornadoes keep a thin cloud cover whatever the layer says.
constexpr float kTornadoCloud = 0.1f;

/// The rain weight (first) and the snow weight of the altitude y in the bands a < b < c < d:
/// rain below b fading out from a, snow from a up to d, fading out from c.
void AltitudeWeights(float y, const ParameterStore& parameters, float& rain, float& snow)
{
    const float a = parameters.Get(WeatherManager_G::kBandA);
    const float b = parameters.Get(WeatherManager_G::kBandA + 1);
    const float c = parameters.Get(WeatherManager_G::kBandA + 2);
    const float d = parameters.Get(WeatherManager_G::kBandA + 3);
    // The comparisons keep the divisors above zero: b - a is used for a < y < b and d - c for c <=
    // y < d, so equal bounds skip the fade. With bands 100, 200, 300 and 400, y = 150 gives rain
    // 0.5 and snow 0.5, y = 350 gives snow 0.5 without rain, and 400 or more gives neither.
    if (y <= a) {
        rain = 1.0f;
        snow = 0.0f;
    } else if (y < b) {
        snow = (y - a) / (b - a);
        rain = 1.0f - snow;
    } else {
        rain = 0.0f;
        snow = y < c ? 1.0f : y < d ? 1.0f - (y - c) / (d - c) : 0.0f;
    }
}

void CopyRoutes(const DynArray_Z<TornadoRoute>& from, DynArray_Z<TornadoRoute>& to)
{
    to.SetCount(from.GetCount(), true);
    // Free records are copied too, so that a route keeps its pool index, which is also the index
    // of its tornado instance.
    for (uint32_t i = 0; i < from.GetCount(); ++i)
        to[i] = from[i];
}

} // namespace

WeatherManager_G::WeatherManager_G()
{
    SetEffectsWeather(this);
}

WeatherManager_G::~WeatherManager_G()
{
    // Another manager may have taken the slot since; its registration must survive this
    // destructor.
    if (GetEffectsWeather() == this)
        SetEffectsWeather(nullptr);
    if (FxTankGround::Current() == &tankGround)
        FxTankGround::Install(nullptr);
    UnregisterWeatherTweaks();
    // The sand tank lends the sand events their storms, so the events are released before
    // DropEffectTanks clears the tank's pointer.
    for (WeatherEvent& event : events)
        event.Release(SandTank());
    DropEffectTanks();
}

float WeatherManager_G::TankGround::Altitude(float x, float z)
{
    GenWorldTerrain_Z* generated = weather.ResolveGeneratedWorld();
    return generated != nullptr ? generated->GetAltitude({x, 0.0f, z}) : 0.0f;
}

float WeatherManager_G::TankGround::BaseFractal(float x, float z)
{
    GenWorldTerrain_Z* generated = weather.ResolveGeneratedWorld();
    return generated != nullptr ? generated->GetBaseFractal({x, 0.0f, z}) : 0.0f;
}

bool WeatherManager_G::TankGround::GroundColour(float x, float z, Float4& out)
{
    GenWorldTerrain_Z* generated = weather.ResolveGeneratedWorld();
    // On false, out is left unwritten, so the caller has to test the result before using the
    // colour.
    if (generated == nullptr)
        return false;
    generated->GetGroundColourA({x, 0.0f, z}, out);
    return true;
}

void WeatherManager_G::TankGround::RequestFog(float amount)
{
    // Requests made before the next update combine to the largest: 0.3, then 0.6, then 0.2 leave
    // 0.6. The first request after the floor was consumed replaces the old value, so a past
    // storm's floor does not linger.
    weather.fogFloor = weather.fogFloorPending != 0 ? std::max(weather.fogFloor, amount) : amount;
    weather.fogFloorPending = 1;
}

void WeatherManager_G::Init()
{
    ObjectGame_Z::Init();
    FxTankGround::Install(&tankGround);
    SetGroup(kGroupWeather);
    skyDirections[0] = {0.0f, 0.0f, -1.0f, 0.0f};
    skyDirections[1] = {1.0f, 0.0f, 0.0f, 0.0f};
    skyDirections[2] = {-1.0f, 0.0f, 0.0f, 0.0f};
    skyDirections[3] = {0.0f, 0.0f, 1.0f, 0.0f};
    const ParameterStore* parameters = GetParameterStore();
    // The parameter is in hours: 8 gives 28800 seconds. This holds until UpdateTime first runs.
    timeOfDay = parameters != nullptr ? parameters->Get(kStartHours) * 3600.0f : 0.0f;
    cloudAmount = rainAmount = snowAmount = sandAmount = 0.0f;
    wind = Vec3f();
    windWork = Vec3f(-1.0f, 0.0f, 0.0f);
    ClearOverrides();
    CreateEffectTanks();
}

void WeatherManager_G::ClearOverrides()
{
    // The forced values themselves stay as they were; UpdateAmounts ignores them while their flags
    // are 0.
    std::fill(std::begin(overrides), std::end(overrides), uint8_t{0});
    forcedRoutes.Clear();
}

void WeatherManager_G::Update(float dt)
{
    // The state comes first because UpdateEffects drives the tanks and the sky from this frame's
    // amounts and wind.
    UpdateWeatherState();
    UpdateEffects(dt);
    UpdateWeatherEvents(dt);
}

GenWorldTerrain_Z* WeatherManager_G::ResolveGeneratedWorld() const
{
    auto* generated = dynamic_cast<GenWorldTerrain_Z*>(GenWorld_Z::Of(dynamic_cast<World_Z*>(GetWorld().Get())));
    // A world of another kind counts as no world, so callers have a single null test to make.
    return generated != nullptr && generated->Kind() == 1 ? generated : nullptr;
}

void WeatherManager_G::UpdateWeatherState()
{
    GenWorldTerrain_Z* generated = ResolveGeneratedWorld();
    const ParameterStore* parameters = GetParameterStore();
    if (generated == nullptr || parameters == nullptr)
        return;
    WeatherServices* services = WeatherServices::Current();
    // The time is set before the player is looked up, so the day goes on without a player while
    // the amounts keep their last values. Without services the clock reads 0, which gives 08:00.
    UpdateTime(services != nullptr ? services->ReadSharedClock() : 0u, *parameters);
    Vec3f position;
    if (!GetLocalPlayerPosition(position))
        return;
    UpdateAmounts(generated->MainContext(), position, *parameters);
    if (gData.renderer != nullptr)
        WriteViewports(*gData.renderer);
}

void WeatherManager_G::UpdateTime(uint64_t clockMilliseconds, const ParameterStore& parameters)
{
    // In double, so that a clock of hours still gives whole seconds.
    float time = overrides[kForceTime] != 0
                     ? forcedTime * kDaySeconds
                     : static_cast<float>(static_cast<double>(clockMilliseconds) * 0.001 *
                                          static_cast<double>(parameters.Get(kTimeSpeed))) +
                           kClockZeroTime;
    // The unsigned cast makes one comparison reject both ends: -1 becomes 4294967295 and is
    // ignored. A valid value wins over the kForceTime override as well as over the clock.
    if (static_cast<uint32_t>(forcedDayTime) <= 86399u)
        time = static_cast<float>(forcedDayTime);
    timeOfDay = time;
}

void WeatherManager_G::UpdateAmounts(GenWorldContext& context, const Vec3f& position, const ParameterStore& parameters)
{
    const Vec4f point(position, 1.0f);
    cloudAmount = overrides[kForceCloud] != 0 ? forcedCloud : SampleWeatherClouds(point, context);
    sandAmount = overrides[kForceSand] != 0 ? forcedSand : groundfields::Sanded(position, context.Parameters());
    float rainWeight = 0.0f;
    float snowWeight = 0.0f;
    AltitudeWeights(position.y, parameters, rainWeight, snowWeight);
    const float precipitation = SampleWeatherRain(point, context);
    // One precipitation sample is shared out by altitude: 0.8 at a snow weight of 0.25 gives snow
    // 0.2 and rain 0.6.
    snowAmount = precipitation * snowWeight;
    rainAmount = precipitation * rainWeight;
    if (WeatherEffectsForceRain())
        rainAmount = 1.0f;
    // Tested after the effects' forced rain, so that an explicit override has the last word on the
    // rain.
    if (overrides[kForceRain] != 0)
        rainAmount = forcedRain;
    if (overrides[kForceSnow] != 0)
        snowAmount = forcedSnow;
    const float windLayer = overrides[kForceWind] != 0 ? forcedWind.z : SampleWindLayer(context.Parameters(), point);
    baseWindStrength = parameters.Get(kMaxWind) * windLayer;
    // ComputeWind sets the wind from baseWindStrength, and ApplyGusts then scales that result, so
    // the three steps cannot change places.
    ComputeWind(&position, parameters);
    ApplyGusts(parameters, WeatherEffectsClock(), SharedWellRandom());
    if (overrides[kForceFog] != 0) {
        fogAmount = forcedFog;
    } else {
        fogAmount = SampleWeatherFog(point, context);
        // The largest source wins instead of a sum: a layer fog of 0.2 with kSnowFog 0.5 and snow
        // 0.8 gives 0.4. Rain and snow must already have their final, possibly forced, values
        // here.
        fogAmount = std::max(fogAmount, parameters.Get(kSnowFog) * snowAmount);
        fogAmount = std::max(fogAmount, parameters.Get(kRainFog) * rainAmount);
    }
    // The requested floor applies to a forced fog too, and is used up by this one update.
    if (fogFloorPending != 0) {
        fogAmount = std::max(fogAmount, fogFloor);
        fogFloorPending = 0;
    }
    for (float* amount : {&cloudAmount, &sandAmount, &fogAmount, &rainAmount, &snowAmount})
        *amount = std::clamp(*amount, 0.0f, 1.0f);
    WindVector = wind;
    if (overrides[kForceTornadoes] != 0) {
        // Set after the clamp and over any forced cloud, since the tornado override takes
        // precedence.
        cloudAmount = kTornadoCloud;
        CopyRoutes(forcedRoutes, activeRoutes);
    } else {
        activeRoutes.Clear();
    }
    // Runs once activeRoutes is final: an emptied list is what retires the tornadoes when the
    // override goes off.
    SyncTornadoInstances();
}

void WeatherManager_G::WriteViewports(Renderer_Z& renderer) const
{
    for (int32_t i = 0; i < Renderer_Z::kViewportCount; ++i) {
        Viewport_Z& viewport = renderer.GetViewport(i);
        if (viewport.camera.Get() == nullptr)
            continue;
        viewport.rainAmount = rainAmount;
        viewport.sandAmount = sandAmount;
    }
}

float WeatherManager_G::GetDaylightFactor() const
{
    // timeOfDay grows past a day, so it is wrapped here. At 06:00, 21600 - 19800 = 1800 seconds
    // give 0.5; 18:00 gives 0.5 on the way down.
    const float x = std::fmod(timeOfDay, kDaySeconds);
    if (x <= kDawnStart || x > kDuskEnd)
        return 0.0f;
    if (x < kDawnEnd)
        return (x - kDawnStart) * kPerHour;
    if (x <= kDuskStart)
        return 1.0f;
    return 1.0f - (x - kDuskStart) * kPerHour;
}

float WeatherManager_G::GetCloudAmountAt(const Vec3f& point) const
{
    GenWorldTerrain_Z* generated = ResolveGeneratedWorld();
    return GetCloudAmountAt(point, generated != nullptr ? &generated->MainContext() : nullptr);
}

float WeatherManager_G::GetCloudAmountAt(const Vec3f& point, GenWorldContext* context) const
{
    // A forced cloud is taken as it is, while the layer's amount is doubled: 0.3 gives 0.6, and
    // 0.5 or more gives full cover. The cloudAmount member uses the same layer without doubling.
    float cloud = 0.0f;
    if (overrides[kForceCloud] != 0)
        cloud = forcedCloud;
    else if (context != nullptr)
        cloud = 2.0f * SampleWeatherClouds(Vec4f(point, 1.0f), *context);
    return std::clamp(cloud, 0.0f, 1.0f);
}

void WeatherManager_G::SampleSkyClouds(Vec4f (&out)[4]) const
{
    const Vec3f position = GetLocalPlayerPosition();
    for (int i = 0; i < 4; ++i) {
        const Vec4f& d = skyDirections[i];
        out[i] = d;
        // The direction stays in x, y and z; its w, 0 in the table, is replaced by the amount.
        out[i].w = GetCloudAmountAt(position + Vec3f(d.x, d.y, d.z) * kSkySampleDistance);
    }
}

void WeatherManager_G::ForceValue(Override which, float value)
{
    overrides[which] = 1;
    // The entries follow the order of Override, so a new flag needs its entry at the same place.
    // The tornado flag has no value, hence the null; which must lie below kOverrideCount.
    float* const values[kOverrideCount] = {&forcedTime, &forcedCloud, &forcedRain, &forcedSnow,
                                           &forcedWind.z, nullptr, &forcedFog, &forcedSand};
    if (values[which] != nullptr)
        *values[which] = value;
}
