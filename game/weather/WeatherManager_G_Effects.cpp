/*
 * Makes the weather's effect tanks and drives them, and the generated world's sky, from the
 * manager's amounts and wind. CreateEffectTanks fills the effectTanks slots; each frame
 * UpdateEffects starts or stops the rain and snow tanks, sets the intensities, lets the weather
 * edit tweaks replace the results and ends in HandOverSky. That last step computes the sky's
 * values, passes them to the world and moves the tanks to the player. The slots may be null, so
 * the per-frame code tests them before use.
 */
#include "game/weather/WeatherManager_G.h"

#include "engine/kernel/Console_Z.h"
#include "engine/kernel/GlobalVarMgr_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/ParameterStore.h"
#include "engine/kernel/PopupMenu_Z.h"
#include "engine/render/Renderer_Z.h"
#include "game/agents/LocalPlayer.h"
#include "game/weather/FxDebugFlags.h"
#include "game/weather/SpecialEffectsCloudTank_G.h"
#include "game/weather/SpecialEffectsManagerSlot.h"
#include "game/weather/SpecialEffectsManager_G.h"
#include "game/weather/SpecialEffectsRainTank_G.h"
#include "game/weather/SpecialEffectsSandTank_G.h"
#include "game/weather/SpecialEffectsSnowTank_G.h"
#include "game/weather/SpecialEffectsSplashTank_G.h"
#include "game/weather/SpecialEffectsThunder_G.h"
#include "game/weather/SpecialEffectsTornadoDebris_G.h"
#include "game/weather/SpecialEffectsWindTank_G.h"
#include "worldgen/terrain/DecorLayerSamplers.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/GenWorldDaylight.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <algorithm>
#include <memory>

namespace {

// The FX material of each tank, by tank slot (the empty slot has none).
constexpr int32_t kTankMaterials[WeatherManager_G::kTankSlots] = {49, 9, 25, -1, 8, 46, 14, 28};
// The rain tank belongs to the splash tank and has no slot of its own, so its material stands
// outside the table.
constexpr int32_t kRainTankMaterial = 50;
constexpr int32_t kThunderCount = 16;
constexpr int32_t kWindCount = 256;
constexpr int32_t kSandCount = 2048;
constexpr int32_t kCloudCount = 350;
constexpr int32_t kDebrisCount = 512;
constexpr int32_t kSplashCount = 1024;
constexpr int32_t kSnowCount = 12000;
// The cloud layer around the cloud tank's base height that the sky is given.
constexpr float kCloudBelow = 400.0f;
// Measured from the bottom of the layer: a base of 1000 gives 600 to 2600.
constexpr float kCloudDepth = 2000.0f;

// Starts the tank with count unless it runs, or stops it if it runs.
void RunWhile(SpecialEffectsTank_G* tank, bool wanted, int32_t count)
{
    if (tank == nullptr)
        return;
    // Acts on a change of state alone, so a tank that should keep running is not restarted every
    // frame.
    if (wanted && tank->running == 0)
        tank->Start(count);
    else if (!wanted && tank->running != 0)
        tank->Stop();
}

void SetIntensityOf(SpecialEffectsTank_G* tank, float k)
{
    if (tank != nullptr)
        tank->SetIntensity(k);
}

} // namespace

void WeatherManager_G::SplitWind(float c, float& windTank, float& debrisTank)
{
    if (c < 0.3f) {
        // Weak wind goes wholly to the wind tank, reaching full intensity at the top of this band:
        // c = 0.15 gives 0.5.
        windTank = c * 3.3333333f;
        debrisTank = 0.0f;
    } else if (c < 0.6f) {
        // Within this band the two shares add up to 1: c = 0.44 gives k = 0.2, so 0.8 for the wind
        // tank and 0.2 for the debris.
        const float k = (c - 0.3f) * 1.4285715f;
        windTank = 1.0f - k;
        debrisTank = k;
    } else {
        windTank = 0.0f;
        debrisTank = (c - 0.6f) * 2.5000002f;
    }
}

void WeatherManager_G::DropEffectTanks()
{
    SpecialEffectsManager_G* effects = GetSpecialEffectsManager();
    // The loop variable is a reference to the pointer, so the null is written into the slot
    // itself. The tanks belong to the effects manager's list and are not deleted here; without a
    // manager the pointers are just forgotten.
    for (SpecialEffectsTank_G*& tank : effectTanks) {
        if (tank != nullptr && effects != nullptr)
            effects->RemoveTank(tank);
        tank = nullptr;
    }
}

void WeatherManager_G::CreateEffectTanks()
{
    // Comes before the test for an effects manager, so the tweaks exist even when no tank can be
    // made.
    RegisterWeatherTweaks();
    SpecialEffectsManager_G* effects = GetSpecialEffectsManager();
    // A second Init makes new tanks in place of the first ones.
    DropEffectTanks();
    if (effects == nullptr)
        return;
    auto* splash = new SpecialEffectsSplashTank_G(effects);
    if (splash->rainTank != nullptr)
        splash->rainTank->fxMaterial = kRainTankMaterial;
    auto* thunder = new SpecialEffectsThunder_G();
    thunder->effects = effects;
    auto* cloud = new SpecialEffectsCloudTank_G();
    cloud->weather = this;
    // The thunder tank refers to the cloud tank, so the cloud tank is made before the array is
    // filled and both go into it as existing objects.
    thunder->cloudTank = cloud;
    // The order must be that of TankSlot, because the index picks both the slot and the material.
    // The null matches kNoTank, and skipping it keeps its material of -1 from being used.
    SpecialEffectsTank_G* made[kTankSlots] = {new SpecialEffectsSnowTank_G(effects),
                                              splash,
                                              thunder,
                                              nullptr,
                                              new SpecialEffectsWindTank_G(effects),
                                              new SpecialEffectsSandTank_G(effects),
                                              cloud,
                                              new SpecialEffectsTornadoDebris_G(effects)};
    for (int32_t slot = 0; slot < kTankSlots; ++slot) {
        SpecialEffectsTank_G* tank = made[slot];
        if (tank == nullptr)
            continue;
        effects->AddTank(tank);
        effectTanks[slot] = tank;
        tank->fxMaterial = kTankMaterials[slot];
    }
    // These tanks run from now on and UpdateEffects varies just their intensity or cloud amount.
    // The splash and snow tanks are left stopped, as RunWhile starts them when there is rain or
    // snow.
    thunder->Start(kThunderCount);
    effectTanks[kWindTank]->Start(kWindCount);
    effectTanks[kSandTank]->Start(kSandCount);
    cloud->Start(kCloudCount);
    // Set before the start, so the debris begins at zero until UpdateEffects gives it a share of
    // the wind.
    effectTanks[kDebrisTank]->SetIntensity(0.0f);
    effectTanks[kDebrisTank]->Start(kDebrisCount);
}

void WeatherManager_G::ReleaseEffectTanks()
{
    if (gData.scriptManager != nullptr)
        DropEffectTanks();
}

void WeatherManager_G::RegisterWeatherTweaks()
{
    PopupMenu_Z* menu = gData.console != nullptr ? gData.console->GetMenu() : nullptr;
    // The menu is optional: without one the page is skipped, but the tweaks are still registered
    // below with a null menu.
    if (menu != nullptr) {
        menu->OpenSubMenu("Special Effects");
        menu->OpenSubMenu("Weather");
        uint8_t* flag = &weatherEdit;
        menu->AddCheck("Toggle Weather Edit", kWeatherEditCommand, [flag] { *flag = *flag != 0 ? 0 : 1; },
                       [flag] { return *flag != 0; });
        menu->CloseSubMenu();
        menu->CloseSubMenu();
    }
    GlobalVarMgr_Z* tweaks = gData.globalVarMgr;
    if (tweaks == nullptr)
        return;
    // The order must match kTweakNames, since the index pairs a name with its field.
    float* values[4] = {&tweakCloud, &tweakFog, &tweakRain, &tweakSnow};
    for (int i = 0; i < 4; ++i) {
        auto descriptor = std::make_unique<TweakVarDescriptor>();
        // The descriptor points at the member itself, so a changed tweak is seen by the next
        // UpdateEffects without a copy step. It also ties the registration to this manager's
        // lifetime, which is why the destructor unregisters the tweaks.
        descriptor->value = values[i];
        descriptor->minimum = 0.0f;
        descriptor->maximum = 1.0f;
        tweaks->Register(kTweakNames[i], std::move(descriptor), menu);
    }
}

void WeatherManager_G::UnregisterWeatherTweaks()
{
    GlobalVarMgr_Z* tweaks = gData.globalVarMgr;
    if (tweaks == nullptr)
        return;
    PopupMenu_Z* menu = gData.console != nullptr ? gData.console->GetMenu() : nullptr;
    for (const char* name : kTweakNames) {
        // Only the tweaks that point at this manager's floats are its own.
        const TweakVarDescriptor* found = tweaks->Find(name);
        const float* mine[4] = {&tweakCloud, &tweakFog, &tweakRain, &tweakSnow};
        // Compares addresses and not amounts, so another manager's tweak with an equal value does
        // not match.
        if (found != nullptr && std::find(std::begin(mine), std::end(mine), found->value) != std::end(mine))
            tweaks->Unregister(name, menu);
    }
}

void WeatherManager_G::UpdateEffects(float)
{
    // UpdateAmounts normally consumes the request earlier in the frame. One is still pending here
    // when UpdateWeatherState returned early, for instance without a local player.
    if (fogFloorPending != 0) {
        fogAmount = std::max(fogAmount, fogFloor);
        fogFloorPending = 0;
    }
    for (int32_t slot : {kSplashTank, kSnowTank, kSandTank, kCloudTank, kWindTank, kDebrisTank})
        if (effectTanks[slot] != nullptr)
            effectTanks[slot]->wind = wind;
    const bool edit = weatherEdit != 0;
    const FxDebugFlags& flags = gFxDebugFlags;
    // Any one source keeps the tank running. The tweak needs its own test because it is copied
    // into rainAmount further down, after this decision.
    RunWhile(effectTanks[kSplashTank], flags.forceRain != 0 || rainAmount > 0.0f || (edit && tweakRain > 0.0f),
             kSplashCount);
    RunWhile(effectTanks[kSnowTank], flags.forceSnow != 0 || snowAmount > 0.0f || (edit && tweakSnow > 0.0f),
             kSnowCount);
    auto* cloud = static_cast<SpecialEffectsCloudTank_G*>(effectTanks[kCloudTank]);
    if (flags.repopulateClouds != 0) {
        // A one-shot request, cleared through the global because flags is a const reference to it.
        // It is used up even when there is no cloud tank.
        gFxDebugFlags.repopulateClouds = 0;
        if (cloud != nullptr)
            cloud->ResetAll();
    }
    SetIntensityOf(effectTanks[kThunderTank], flags.forceRain != 0 ? 1.0f : cloudAmount);
    SetIntensityOf(effectTanks[kSplashTank], flags.forceRain != 0 ? 1.0f : rainAmount);
    SetIntensityOf(effectTanks[kSnowTank], flags.forceSnow != 0 ? 1.0f : snowAmount);
    SetIntensityOf(effectTanks[kSandTank], flags.forceSand != 0 ? 1.0f : sandAmount);
    if (cloud != nullptr)
        cloud->cloudAmount = cloudAmount;
    const ParameterStore* parameters = GetParameterStore();
    const float maxWind = parameters != nullptr ? parameters->Get(kMaxWind) : 0.0f;
    // The wind as a share of the maximum: a length of 15 with a maximum of 20 gives 0.75. A
    // missing table or a maximum of 0 gives 0 and avoids the division.
    const float c = maxWind > 0.0f ? std::clamp(wind.Length() / maxWind, 0.0f, 1.0f) : 0.0f;
    float windShare = 0.0f;
    float debrisShare = 0.0f;
    SplitWind(c, windShare, debrisShare);
    SetIntensityOf(effectTanks[kWindTank], windShare);
    SetIntensityOf(effectTanks[kDebrisTank], debrisShare);
    // Comes after the normal intensities so that the tweaks replace them, including those of the
    // debug flags. Sand and wind have no tweak and keep their computed values.
    if (edit) {
        if (cloud != nullptr)
            cloud->cloudAmount = tweakCloud;
        SetIntensityOf(effectTanks[kThunderTank], tweakCloud);
        SetIntensityOf(effectTanks[kSplashTank], tweakRain);
        SetIntensityOf(effectTanks[kSnowTank], tweakSnow);
        // The members are overwritten too, so the sky hand-over and the getters see the edited
        // weather. The next UpdateAmounts computes them afresh.
        fogAmount = tweakFog;
        cloudAmount = tweakCloud;
        snowAmount = tweakSnow;
        rainAmount = tweakRain;
    }
    HandOverSky(c);
}

WeatherManager_G::SkyHandOver WeatherManager_G::ComputeSkyHandOver(float cloudBase, float height, float humidity,
                                                                     float c) const
{
    const bool edit = weatherEdit != 0;
    SkyHandOver sky;
    sky.cloud = edit ? tweakCloud : cloudAmount;
    // Rain or snow brings at least half its amount as fog: fog 0.1 with rain 0.8 gives 0.4. Under
    // weather edit, UpdateEffects has already put the tweaks into rainAmount and snowAmount.
    sky.fog = std::max(edit ? tweakFog : fogAmount, 0.5f * std::max(rainAmount, snowAmount));
    sky.low = cloudBase - kCloudBelow;
    sky.high = sky.low + kCloudDepth;
    sky.height = height;
    // Humid ground counts as wet without rain: a humidity of 0.3 gives 0.6, and 0.5 or more gives
    // 1.
    sky.wetness = std::max({rainAmount, snowAmount, std::clamp(2.0f * humidity, 0.0f, 1.0f)});
    // With c from 0 to 1 the rate runs from 1 in calm air to 6 at the maximum wind, so it does not
    // drop to 0.
    sky.windRate = c * 5.0f + 1.0f;
    return sky;
}

void WeatherManager_G::HandOverSky(float c)
{
    Vec3f p;
    // Without a position neither the sky nor the tanks are touched, and both keep what the last
    // frame gave them.
    if (!GetLocalPlayerNodePosition(p))
        return;
    auto* cloud = static_cast<SpecialEffectsCloudTank_G*>(effectTanks[kCloudTank]);
    if (GenWorldTerrain_Z* world = ResolveGeneratedWorld()) {
        // The samples are written straight into the world's own array.
        SampleSkyClouds(world->skyClouds);
        const float humidity = SampleHumidityLayer(world->MainContext().Parameters(), Vec4f(p.x, p.y, p.z, 1.0f));
        const SkyHandOver sky = ComputeSkyHandOver(cloud != nullptr ? cloud->cloudHeight : 0.0f, p.y, humidity, c);
        skyHandOver = sky;
        // Maps the cloud amount 0 to 1 onto a brightness of 0.5 to 1, using the handed-over cloud
        // so that weather edit counts here too.
        if (cloud != nullptr)
            cloud->brightness = (sky.cloud + 1.0f) * 0.5f;
        world->SetWeatherParameters(sky.cloud, sky.fog, sky.low, sky.high, sky.height, sky.wetness);
        // The renderer keeps no fog amount of its own (its fog vector is the height fog's colour):
        // the generated world keeps it beside its sky samples.
        world->fogAmount = sky.fog;
        ApplyTimeOfDay(*world, gData.renderer, timeOfDay, sky.cloud);
        SetSkyWind(world->MainContext().light, wind);
        world->SetTimeScale(sky.windRate);
    }
    // Outside the world test, so the tanks follow the player even where there is no generated
    // world.
    for (int32_t slot : {kCloudTank, kSplashTank, kSnowTank, kThunderTank, kSandTank, kWindTank, kDebrisTank})
        if (effectTanks[slot] != nullptr)
            effectTanks[slot]->SetPosition(p);
}
