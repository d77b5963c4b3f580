// The weather's effects driver: the tanks it makes and gives back, which of them run each frame and
// how dense, the weather edit tweaks and menu item, and the wind tank's streaks and gusts.
#include "engine/geometry/Spline_Z.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/DebugMenuTree.h"
#include "engine/kernel/GlobalVarMgr_Z.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/play/Game_Z.h"
#include "engine/render/DaylightState.h"
#include "engine/world/World_Z.h"
#include "engine/scene/CollisionVol_Z.h"
#include "engine/scene/UserDefine_Z.h"
#include "game/weather/FxTankReport.h"
#include "game/weather/SpecialEffectsCloudTank_G.h"
#include "game/weather/SpecialEffectsManagerSlot.h"
#include "game/weather/SpecialEffectsRainTank_G.h"
#include "game/weather/SpecialEffectsSandTank_G.h"
#include "game/weather/SpecialEffectsSplashTank_G.h"
#include "game/weather/SpecialEffectsThunder_G.h"
#include "game/weather/SpecialEffectsWindTank_G.h"
#include "game/weather/WeatherManager_G.h"
#include "tests/game/weather/EffectsFixture.h"
#include "tests/game/weather/WeatherFixtures.h"
#include "tests/support/TestClassManager.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/GenWorldDaylight.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using W = WeatherManager_G;

/// A local player with a camera and, while driving, a vehicle node.
class WeatherVehiclePlayer : public CameraOnlyPlayer {
public:
    // Null until Drive is called, so each test starts without a local vehicle and has to opt in to
    // the tanks following one.
    Node_Z* GetVehicleNode() override { return driving ? &vehicle : nullptr; }
    // Builds the matrix from identity each time, so a second call moves the vehicle to p and not
    // by p. Nothing in this class turns driving off again.
    void Drive(const Vec3f& p)
    {
        Mat4x4 m = Mat4x4::Identity();
        m.SetTranslation(p);
        vehicle.SetWorldMatrix(m);
        driving = true;
    }
    Node_Z vehicle;
    bool driving = false;
};

/// Flat ground at a fixed height.
class WeatherFlatGround : public FxTankGround {
public:
    // Ignores both coordinates, so with height left at 0 a tank's y is its height above the ground
    // wherever it stands.
    float Altitude(float, float) override { return height; }
    float BaseFractal(float, float) override { return 0.0f; }
    float height = 0.0f;
};

/// A weather manager made by Init beside an effects manager that the effects reach, with a tweak
/// registry and a console with a debug menu.
class WeatherEffectsTest : public ::testing::Test {
protected:
    // Declared before the slot that takes its address. Members are destroyed in reverse order, so
    // the slot goes before the renderer it points at. The tweak registry and the console below
    // follow the same rule.
    RecordingRenderer renderer;
    ScopedSlot<Renderer_Z> rendererSlot{gData.renderer, &renderer};
    WeatherVehiclePlayer player;
    TestClassManager classes;
    WeatherParameters parameters;
    GlobalVarMgr_Z tweaks;
    ScopedSlot<GlobalVarMgr_Z> tweakSlot{gData.globalVarMgr, &tweaks};
    Console_Z console;
    ScopedSlot<Console_Z> consoleSlot{gData.console, &console};
    // Points into the tree that SetUp moves into the console. It is for looking things up only and
    // must not be deleted here.
    DebugMenuTree* menu = nullptr;
    // Not owned by the fixture: the class manager creates the object and deletes it, at the latest
    // in TearDown. A test that deletes it early must not use this pointer afterwards.
    SpecialEffectsManager_G* effects = nullptr;
    // Held by pointer so that a test can destroy the manager early with reset. The reset in
    // TearDown then finds null and does nothing.
    std::unique_ptr<W> weather;

    void SetUp() override
    {
        // The flags are global and outlive a test, so they are cleared here and again in TearDown.
        // Otherwise rain forced by one test would start the splash tank in the next.
        gFxDebugFlags = FxDebugFlags{};
        // The maximum wind of 20 is the base of the wind shares in these tests: a wind of 16 is a
        // share of 0.8. The view distance of 40 sets where the streaks fade.
        parameters.values = {{W::kMaxWind, 20.0f}, {SpecialEffectsWindTank_G::kViewDistance, 40.0f}};
        SetParameterStore(&parameters);
        auto tree = std::make_unique<DebugMenuTree>();
        // Taken before the move below, after which the local unique_ptr is null.
        menu = tree.get();
        console.SetMenu(std::move(tree));
        player.Place({0.0f, 0.0f, 0.0f});
        classes->RegisterClass(nullptr, "SpecialEffectsManager_G", &Construct<SpecialEffectsManager_G>);
        const Handle_Z handle = classes->NewObjectAutoName("SpecialEffectsManager_G");
        // The manager's handle, the tweak registry and the console's menu all have to be in place
        // before Init, which puts its tanks, tweaks and menu item into them.
        SetSpecialEffectsManagerHandle(handle);
        effects = classes.Get<SpecialEffectsManager_G>(handle);
        // A fatal failure in SetUp makes gtest skip the test body but still run TearDown, which
        // copes with weather still being null.
        ASSERT_NE(effects, nullptr);
        weather = std::make_unique<W>();
        weather->Init();
    }
    void TearDown() override
    {
        // The weather goes first, while the effects manager and its tanks still exist, then the
        // handle, then the objects themselves.
        weather.reset();
        SetSpecialEffectsManagerHandle(Handle_Z());
        classes.DeleteAll();
        SetParameterStore(nullptr);
        gFxDebugFlags = FxDebugFlags{};
    }
    // Gives null for a slot that holds no tank, such as kNoTank, so loops over all slots must
    // check the result. The slot must be below kTankSlots, as nothing checks it here.
    SpecialEffectsTank_G* Tank(W::TankSlot slot) const { return weather->effectTanks[slot]; }
};

TEST_F(WeatherEffectsTest, InitMakesTheSevenTanksInOrderWithTheirMaterialsAndStartsTheLastingOnes)
{
    // Snow and splash have running 0 and capacity 0 because Init makes them without starting them.
    // They get their capacities of 12000 and 1024 when snow or rain first starts them.
    struct Case {
        W::TankSlot slot;
        const char* kind;
        int32_t material;
        uint8_t running;
        int32_t capacity;
    };
    const Case cases[] = {
        {W::kSnowTank, "SpecialEffectsSnowTank_G", 49, 0, 0},
        {W::kSplashTank, "SpecialEffectsSplashTank_G", 9, 0, 0},
        {W::kThunderTank, "SpecialEffectsThunder_G", 25, 1, 16},
        {W::kWindTank, "SpecialEffectsWindTank_G", 8, 1, 256},
        {W::kSandTank, "SpecialEffectsSandTank_G", 46, 1, 2048},
        {W::kCloudTank, "SpecialEffectsCloudTank_G", 14, 1, 350},
        {W::kDebrisTank, "SpecialEffectsTornadoDebris_G", 28, 1, 512},
    };
    EXPECT_EQ(Tank(W::kNoTank), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        SpecialEffectsTank_G* tank = Tank(c.slot);
        ASSERT_NE(tank, nullptr);
        int registers = 0;
        EXPECT_STREQ(FxTankClassName(*tank, registers), c.kind);
        EXPECT_EQ(tank->fxMaterial, c.material);
        EXPECT_EQ(tank->running, c.running);
        EXPECT_EQ(tank->capacity, c.capacity);
    }
    EXPECT_EQ(Tank(W::kDebrisTank)->active, 512) << "started after its intensity was set to 0";
    // static_cast checks nothing at run time. It relies on the loop above having compared the
    // tank's class name for this slot.
    auto* splash = static_cast<SpecialEffectsSplashTank_G*>(Tank(W::kSplashTank));
    ASSERT_NE(splash->rainTank, nullptr);
    EXPECT_EQ(splash->rainTank->fxMaterial, 50);
    EXPECT_EQ(effects->tanks.GetCount(), 8u) << "the seven and the splash tank's rain tank";
    // The thunder must refer to the very cloud tank in the slot, not to one of its own.
    EXPECT_EQ(static_cast<SpecialEffectsThunder_G*>(Tank(W::kThunderTank))->cloudTank, Tank(W::kCloudTank));

    std::string report;
    AppendFxTankReport(report, "", *effects, nullptr);
    // The newline at the end of the searched text pins the material to 8. Without it a material
    // such as 80 would match too.
    EXPECT_NE(report.find("tank SpecialEffectsWindTank_G capacity 256 active 256 running 1 layer 25 material 8\n"),
              std::string::npos)
        << report;
}

TEST_F(WeatherEffectsTest, ReleasingGivesEveryTankBackOnlyWithAGameModuleAndAnotherInitMakesNewOnes)
{
    weather->ReleaseEffectTanks();
    EXPECT_EQ(effects->tanks.GetCount(), 8u) << "without a game module the release does nothing";
    // The eight tanks from SetUp are still there at this point, so a count of 8 after this call,
    // and not 16, shows that the old ones were given back.
    weather->Init();
    EXPECT_EQ(effects->tanks.GetCount(), 8u) << "a second Init replaces the tanks";
    // Destroying the manager empties the tank list, although the release call above left it
    // untouched. The effects manager is still alive here, so its list can be read afterwards.
    weather.reset();
    EXPECT_EQ(effects->tanks.GetCount(), 0u);
    EXPECT_EQ(tweaks.Find("Rain amount"), nullptr);
}

TEST_F(WeatherEffectsTest, RainAndSnowStartTheirTanksAndNoneStopsThem)
{
    struct Case {
        float rain, snow;
        uint8_t forceRain, forceSnow;
        bool splash, snowTank;
    };
    // The rows run on one weather manager and build on each other. Row three also shows that the
    // splash tank stops when the rain ends, and the last row that both tanks stop once the forcing
    // flags are cleared.
    const Case cases[] = {
        {0.0f, 0.0f, 0, 0, false, false}, {0.01f, 0.0f, 0, 0, true, false}, {0.0f, 0.3f, 0, 0, false, true},
        {0.0f, 0.0f, 1, 0, true, false},  {0.0f, 0.0f, 0, 1, false, true},  {0.0f, 0.0f, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rain << " " << c.snow << " " << int(c.forceRain) << int(c.forceSnow));
        weather->rainAmount = c.rain;
        weather->snowAmount = c.snow;
        // A forcing flag starts its tank even while the amount is 0.
        gFxDebugFlags.forceRain = c.forceRain;
        gFxDebugFlags.forceSnow = c.forceSnow;
        weather->UpdateEffects(0.1f);
        EXPECT_EQ(Tank(W::kSplashTank)->running != 0, c.splash);
        EXPECT_EQ(Tank(W::kSnowTank)->running != 0, c.snowTank);
        if (c.splash) {
            EXPECT_EQ(Tank(W::kSplashTank)->capacity, 1024);
        }
        if (c.snowTank) {
            EXPECT_EQ(Tank(W::kSnowTank)->capacity, 12000);
        }
        // Skipped for forced rain, whose amount is 0. The cast cuts off the fraction: a rain of
        // 0.01 gives 1024 * 0.01 = 10.24, so 10 drops are active.
        if (c.rain > 0.0f) {
            EXPECT_EQ(Tank(W::kSplashTank)->active, static_cast<int32_t>(1024 * c.rain));
        }
    }
}

TEST_F(WeatherEffectsTest, TheWindReachesEveryTankButTheThunderAndSplitsBetweenStreaksAndDebris)
{
    struct Case {
        float share;  ///< of the maximum wind
        float wind, debris;
    };
    // The expected values fall into three ranges. Up to 0.3 the streaks rise to full: 0.15 / 0.3 =
    // 0.5. From there to 0.6 the debris takes (share - 0.3) / 0.7 and the streaks the rest, so
    // 0.5999 gives about 0.43 and 0.57. From 0.6 on there are no streaks and the debris restarts
    // at (share - 0.6) / 0.4, so 0.8 gives 0.5.
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f},        {0.15f, 0.5f, 0.0f},         {0.3f, 1.0f, 0.0f},
        {0.5999f, 0.5714f, 0.4286f}, {0.6f, 0.0f, 0.0f},        {0.8f, 0.0f, 0.5f},
        {1.0f, 0.0f, 1.0f},        {3.0f, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.share);
        // Both outputs start outside the valid range, so a branch of SplitWind that failed to
        // write one of them would show up.
        float wind = -1.0f;
        float debris = -1.0f;
        // The clamp is made here, by the caller, so the share of 3.0 reaches SplitWind as 1.0 and
        // expects the same result.
        W::SplitWind(std::min(c.share, 1.0f), wind, debris);
        EXPECT_NEAR(wind, c.wind, 1e-3f);
        EXPECT_NEAR(debris, c.debris, 1e-3f);
    }
    // A wind of 16 out of 20 is the share of 0.8 from the table: no streaks and half of the
    // debris, hence 0 of 256 and 256 of 512 active below.
    weather->wind = {0.0f, 0.0f, 20.0f * 0.8f};
    weather->UpdateEffects(0.1f);
    for (int slot = 0; slot < W::kTankSlots; ++slot) {
        if (SpecialEffectsTank_G* tank = Tank(static_cast<W::TankSlot>(slot))) {
            EXPECT_EQ(tank->wind.z, slot == W::kThunderTank ? 0.0f : 16.0f) << slot;
        }
    }
    EXPECT_EQ(Tank(W::kWindTank)->active, 0);
    EXPECT_EQ(Tank(W::kDebrisTank)->active, 256);
}

TEST_F(WeatherEffectsTest, AFogFloorAndACloudResetAreTakenOnce)
{
    auto* cloud = static_cast<SpecialEffectsCloudTank_G*>(Tank(W::kCloudTank));
    weather->fogAmount = 0.2f;
    // The request goes to whichever ground is current. After Init it ends up at the weather
    // manager, where the next update raises the fog to 0.7 and clears the pending mark.
    FxTankGround::Current()->RequestFog(0.7f);
    weather->UpdateEffects(0.1f);
    EXPECT_FLOAT_EQ(weather->fogAmount, 0.7f);
    EXPECT_EQ(weather->fogFloorPending, 0);
    // Lowered again by hand. If the request were still pending, the next update would lift the fog
    // back to 0.7.
    weather->fogAmount = 0.2f;
    weather->UpdateEffects(0.1f);
    EXPECT_FLOAT_EQ(weather->fogAmount, 0.2f) << "the floor is raised once";

    cloud->clouds[0].alive = 7;  // a reset rewrites every cloud
    gFxDebugFlags.repopulateClouds = 1;
    weather->UpdateEffects(0.1f);
    EXPECT_EQ(gFxDebugFlags.repopulateClouds, 0);
    EXPECT_NE(cloud->clouds[0].alive, 7);
    // Marked a second time to show that the update cleared the flag: without a new request the
    // mark survives.
    cloud->clouds[0].alive = 7;
    weather->UpdateEffects(0.1f);
    EXPECT_EQ(cloud->clouds[0].alive, 7);
}

TEST_F(WeatherEffectsTest, WeatherEditWithItsFirstTweaksShowsFullCloudAndFogAndNoRainOrSnow)
{
    const DebugMenuTree::Item* item = menu->Find("Special Effects/Weather/Toggle Weather Edit");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->commandId, W::kWeatherEditCommand);
    EXPECT_FALSE(item->checked());
    // Choosing the command goes through the menu as a user would, so this covers the item's action
    // as well as the flag that its check mark reads.
    ASSERT_TRUE(menu->Choose(W::kWeatherEditCommand));
    EXPECT_EQ(weather->weatherEdit, 1);
    EXPECT_TRUE(item->checked());

    // All three amounts are set to something other than the tweak values, so each check below can
    // only pass if the edit overwrites them.
    weather->rainAmount = 0.8f;
    weather->snowAmount = 0.4f;
    weather->cloudAmount = 0.1f;
    weather->UpdateEffects(0.1f);
    EXPECT_EQ(weather->cloudAmount, 1.0f);
    EXPECT_EQ(weather->fogAmount, 1.0f);
    EXPECT_EQ(weather->rainAmount, 0.0f);
    EXPECT_EQ(weather->snowAmount, 0.0f);
    EXPECT_EQ(static_cast<SpecialEffectsCloudTank_G*>(Tank(W::kCloudTank))->cloudAmount, 1.0f);
    // The tank counts follow the edited amounts, not those set above: a rain of 0.8 would have
    // left 819 drops active.
    EXPECT_EQ(Tank(W::kSplashTank)->active, 0);
    EXPECT_EQ(static_cast<SpecialEffectsThunder_G*>(Tank(W::kThunderTank))->stormIntensity, 1.0f);
}

TEST_F(WeatherEffectsTest, TheFourTweaksExistOnceAsFloatsUntilTheyAreUnregistered)
{
    const std::pair<const char*, float> cases[] = {
        {"Cloud amount", 1.0f}, {"Fog amount", 1.0f}, {"Rain amount", 0.0f}, {"Snow amount", 0.0f}};
    for (const auto& [name, value] : cases) {
        const TweakVarDescriptor* tweak = tweaks.Find(name);
        ASSERT_NE(tweak, nullptr) << name;
        EXPECT_EQ(tweak->typeName, "Float");
        // The descriptor holds a pointer to the value, so this reads the variable itself and not a
        // default stored beside it.
        EXPECT_EQ(*tweak->value, value);
        EXPECT_EQ(tweak->minimum, 0.0f);
        EXPECT_EQ(tweak->maximum, 1.0f);
    }
    weather->UnregisterWeatherTweaks();
    for (const auto& [name, value] : cases)
        EXPECT_EQ(tweaks.Find(name), nullptr) << name;
    EXPECT_NE(menu->Find("Special Effects/Weather/Toggle Weather Edit"), nullptr) << "the menu item stays";
}

TEST_F(WeatherEffectsTest, WithoutALocalVehicleTheTanksKeepTheirPlaceAndWithOneTheyFollowIt)
{
    // Placed by hand at a spot that no vehicle has been to, so any following during the first
    // update would change x.
    Tank(W::kSandTank)->SetPosition({5.0f, 6.0f, 7.0f});
    weather->UpdateEffects(0.1f);
    EXPECT_EQ(Tank(W::kSandTank)->position.x, 5.0f);
    player.Drive({100.0f, 20.0f, -30.0f});
    weather->UpdateEffects(0.1f);
    for (int slot = 0; slot < W::kTankSlots; ++slot) {
        if (SpecialEffectsTank_G* tank = Tank(static_cast<W::TankSlot>(slot))) {
            EXPECT_EQ(tank->position.x, 100.0f) << slot;
        }
    }
    EXPECT_EQ(weather->skyHandOver.height, 0.0f) << "no generated world: the sky is not handed over";
}

TEST_F(WeatherEffectsTest, TheSkyGetsCloudFogAtLeastHalfThePrecipitationTheCloudLayerWetnessAndTheWindRate)
{
    struct Case {
        float cloud, fog, rain, snow, humidity, c;
        bool edit;
        W::SkyHandOver sky;
    };
    // The cloud layer spans from 400 below the base of 1000 to 1600 above it. Fog is the larger of
    // the fog amount and half the precipitation: 0.8 / 2 = 0.4 beats 0.1, but 0.6 / 2 = 0.3 does
    // not beat 0.7. Wetness is the larger of the precipitation and twice the humidity, capped at
    // 1: 0.45 gives 0.9 and 0.7 gives 1. The wind rate is 1 + 5 times the last argument, so 0.5
    // gives 3.5.
    const Case cases[] = {
        {0.3f, 0.1f, 0.8f, 0.0f, 0.2f, 0.0f, false, {0.3f, 0.4f, 600.0f, 2600.0f, 12.0f, 0.8f, 1.0f}},
        {0.3f, 0.7f, 0.0f, 0.6f, 0.1f, 1.0f, false, {0.3f, 0.7f, 600.0f, 2600.0f, 12.0f, 0.6f, 6.0f}},
        {0.3f, 0.1f, 0.1f, 0.0f, 0.45f, 0.5f, false, {0.3f, 0.1f, 600.0f, 2600.0f, 12.0f, 0.9f, 3.5f}},
        {0.3f, 0.1f, 0.0f, 0.0f, 0.7f, 0.0f, false, {0.3f, 0.1f, 600.0f, 2600.0f, 12.0f, 1.0f, 1.0f}},
        {0.3f, 0.1f, 0.0f, 0.0f, 0.0f, 0.2f, true, {1.0f, 1.0f, 600.0f, 2600.0f, 12.0f, 0.0f, 2.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rain << " " << c.snow << " " << c.humidity << " " << c.edit);
        weather->cloudAmount = c.cloud;
        weather->fogAmount = c.fog;
        weather->rainAmount = c.rain;
        weather->snowAmount = c.snow;
        // In the edit row the tweaks' full cloud and fog replace the manager's own amounts in the
        // result, while the manager's fog stays at 0.1.
        weather->weatherEdit = c.edit ? 1 : 0;
        const W::SkyHandOver sky = weather->ComputeSkyHandOver(1000.0f, 12.0f, c.humidity, c.c);
        EXPECT_FLOAT_EQ(sky.cloud, c.sky.cloud);
        EXPECT_FLOAT_EQ(sky.fog, c.sky.fog);
        EXPECT_FLOAT_EQ(sky.low, c.sky.low);
        EXPECT_FLOAT_EQ(sky.high, c.sky.high);
        EXPECT_FLOAT_EQ(sky.height, c.sky.height);
        EXPECT_FLOAT_EQ(sky.wetness, c.sky.wetness);
        EXPECT_FLOAT_EQ(sky.windRate, c.sky.windRate);
        EXPECT_EQ(weather->fogAmount, c.fog) << "the manager's fog is unchanged";
    }
}

TEST_F(WeatherEffectsTest, TheSkyHandOverReachesTheGeneratedWorldOfTheWeathersGame)
{
    // A game on a world whose generated world is live around the player; nothing generates.
    classes->RegisterClass(nullptr, "World_Z", &Construct<World_Z>);
    classes->RegisterClass(nullptr, "Game_Z", &Construct<Game_Z>);
    classes->RegisterClass(nullptr, "GenWorldTerrain_Z", &Construct<GenWorldTerrain_Z>);
    auto* world = classes.Get<World_Z>(classes->NewObjectAutoName("World_Z"));
    ASSERT_NE(world, nullptr);
    world->resources.generatedWorld = classes->NewObjectAutoName("GenWorldTerrain_Z");
    auto* terrain = classes.Get<GenWorldTerrain_Z>(world->resources.generatedWorld);
    ASSERT_NE(terrain, nullptr);
    // Live around the same x and z that the vehicle is driven to below.
    terrain->MakeLiveForTesting({100.0f, 0.0f, -30.0f});
    const Handle_Z gameHandle = classes->NewObjectAutoName("Game_Z");
    classes.Get<Game_Z>(gameHandle)->SetWorld(world->GetHandle(), "W");
    weather->SetGame(&gameHandle);
    // Fatal, because every later check depends on the weather finding this terrain through the
    // game and its world.
    ASSERT_EQ(weather->ResolveGeneratedWorld(), terrain);

    player.Drive({100.0f, 20.0f, -30.0f});
    weather->cloudAmount = 0.4f;
    weather->fogAmount = 0.1f;
    weather->rainAmount = 0.6f;
    weather->wind = {0.0f, 0.0f, 10.0f};  // half the maximum wind of 20
    weather->timeOfDay = 13.0f * 3600.0f;
    // Starts with the night flag on, so the check on the lighting flags proves that the update at
    // 13:00 switched it off and the day flag on.
    renderer.ChangeFlags(kNightLightingFlag, true);
    weather->UpdateEffects(0.1f);

    const W::SkyHandOver& sky = weather->skyHandOver;
    const float cloudBase = static_cast<SpecialEffectsCloudTank_G*>(Tank(W::kCloudTank))->cloudHeight;
    EXPECT_FLOAT_EQ(sky.cloud, 0.4f);
    EXPECT_FLOAT_EQ(sky.fog, 0.3f) << "half the rain";
    EXPECT_FLOAT_EQ(sky.low, cloudBase - 400.0f);
    EXPECT_FLOAT_EQ(sky.high, cloudBase + 1600.0f);
    // The height handed over is the y of the vehicle.
    EXPECT_FLOAT_EQ(sky.height, 20.0f);
    // Only a lower bound: the rain gives 0.6, but the humidity can raise the wetness above that
    // and the test does not fix it.
    EXPECT_GE(sky.wetness, 0.6f);
    EXPECT_FLOAT_EQ(weather->fogAmount, 0.1f) << "the manager's fog is unchanged";

    // The world's weather values, its fog, its daylight at the time of day and both contexts' sway.
    const float ground = terrain->LowestGround();
    const ScatteringParams& daylight = terrain->MainContext().daylightParameters;
    EXPECT_FLOAT_EQ(terrain->WeatherAmount(), 0.4f);
    EXPECT_FLOAT_EQ(daylight.bandDensity, 50.0f * 0.4f);
    EXPECT_FLOAT_EQ(daylight.bandTop, ground + sky.high);
    EXPECT_FLOAT_EQ(daylight.densityB, 5.0f * (sky.wetness + 1.0f));
    EXPECT_FLOAT_EQ(terrain->fogAmount, 0.3f);
    // Worked out separately from the same time, 13 * 3600 = 46800 seconds, and the same cloud of
    // 0.4, so the world's daylight has to match it value for value.
    DaylightState expected;
    UpdateDaylight(expected, 13.0f * 3600.0f, 0.4f);
    EXPECT_FLOAT_EQ(terrain->MainContext().light.daylight.state.level, expected.level);
    EXPECT_FLOAT_EQ(terrain->MainContext().light.daylight.state.lightDirection.y, expected.lightDirection.y);
    // The mask keeps other renderer flags out of the comparison. The result must be the day flag
    // alone, not both.
    EXPECT_EQ(renderer.GetFlags() & (kDayLightingFlag | kNightLightingFlag), kDayLightingFlag);
    // The sky's sun point: towards that daylight's sun, carried by the wind.
    const Vec3f& offset = terrain->MainContext().light.daylight.windOffset;
    EXPECT_FLOAT_EQ(offset.x, expected.sun.direction.x);
    EXPECT_FLOAT_EQ(offset.z, expected.sun.direction.z + 10.0f / 10000.0f);
    // A wind of 10 is half the maximum of 20, so the rate is 1 + 5 * 0.5 = 3.5. Both contexts must
    // get it.
    EXPECT_FLOAT_EQ(terrain->MainContext().timeScale, 3.5f);
    EXPECT_FLOAT_EQ(terrain->ThreadContext().timeScale, 3.5f);
    // Detaches the game before gameHandle, a local, goes out of scope and before TearDown deletes
    // the game and its world.
    weather->SetGame(nullptr);
}

class WindTankTest : public WeatherEffectsTest {
protected:
    // Installed by address in SetUp and taken out in TearDown, so the pointer never outlives this
    // member.
    WeatherFlatGround ground;
    SpecialEffectsWindTank_G* tank = nullptr;

    void SetUp() override
    {
        WeatherEffectsTest::SetUp();
        // Comes after the base SetUp so that the flat ground is the one in place when the tests
        // update the tank.
        FxTankGround::Install(&ground);
        using T = SpecialEffectsWindTank_G;
        const std::pair<int32_t, float> values[] = {
            {T::kLifeLow, 1.5f},      {T::kLifeHigh, 2.5f},         {T::kSizeStrong, 3.0f},
            {T::kSizeWeak, 1.0f},     {T::kGustSpeed, 6.0f},        {T::kSpeedScaleStrong, 1.5f},
            {T::kGustSpeedCap, 30.0f}, {T::kAhead, 20.0f},          {T::kOpacityStrong, 0.6f},
            {T::kOpacityWeak, 0.25f}, {T::kIntervalStrong, 0.5f},   {T::kIntervalWeak, 3.0f},
            {T::kHalfLine, 15.0f},    {T::kCountStrong, 24.0f},     {T::kCountWeak, 6.0f},
            {T::kSpeedScaleWeak, 1.0f}, {T::kScrollMin, 2.0f},      {T::kScrollMax, 25.0f},
        };
        // Adds to the base fixture's parameters, so the maximum wind and the view distance set
        // there still hold.
        for (const auto& [index, value] : values)
            parameters.values[index] = value;
        tank = static_cast<SpecialEffectsWindTank_G*>(Tank(W::kWindTank));
        player.Drive({0.0f, 0.0f, 0.0f});
    }
    void TearDown() override
    {
        // The flat ground is taken out before the base destroys the weather, the reverse of the
        // order in SetUp.
        FxTankGround::Install(nullptr);
        WeatherEffectsTest::TearDown();
    }
};

TEST_F(WindTankTest, AtTheGustThresholdNoGustComesAndTheEmittersOwnSpawningStops)
{
    // Checks the starting mode first, as the 0 expected below would prove nothing if the emitter
    // had never spawned by timer.
    ASSERT_EQ(tank->gustEmitter->spawnMode, SpecialEffectsWindTank_G::Emitter::kSpawnTimed);
    // Exactly the kGustSpeed of 6. The threshold itself still counts as too weak, so no particles
    // are added and the timer is not started.
    tank->wind = {6.0f, 0.0f, 0.0f};
    tank->Update(0.1f);
    EXPECT_EQ(tank->gustEmitter->spawnMode, 0u);
    EXPECT_EQ(tank->gustParticles, 0);
    EXPECT_EQ(tank->gustTimer, 0.0f);
}

TEST_F(WindTankTest, RandomnessOneGivesExactGustsAndZeroSpreadsThem)
{
    const float speed = 16.5f;  // half way from the threshold to 27
    parameters.values[SpecialEffectsWindTank_G::kRandomness] = 1.0f;
    // Half way between the weak and the strong values of SetUp: count (6 + 24) / 2 = 15, size (1 +
    // 3) / 2 = 2, opacity (0.25 + 0.6) / 2 = 0.425 and interval (3 + 0.5) / 2 = 1.75.
    const SpecialEffectsWindTank_G::GustValues g = SpecialEffectsWindTank_G::GustValuesAt(0.5f);
    EXPECT_EQ(g.count, 15);
    EXPECT_EQ(g.size, 2.0f);
    EXPECT_FLOAT_EQ(g.opacity, 0.425f);
    EXPECT_FLOAT_EQ(g.interval, 1.75f);
    tank->wind = {speed, 0.0f, 0.0f};
    tank->Update(0.1f);
    EXPECT_EQ(tank->gustParticles, 15);
    // The full interval: the 0.1 seconds of the update that made the gust are not taken off it.
    EXPECT_FLOAT_EQ(tank->gustTimer, 1.75f);
    // A reference to the live emitter, so the checks at the end of the test see what the later
    // gusts wrote.
    const auto& e = *tank->gustEmitter.Get();
    EXPECT_EQ(e.size.minimum, 2.0f);
    EXPECT_EQ(e.size.maximum, 2.0f);
    EXPECT_FLOAT_EQ(e.colour.minimum.w, 0.425f);
    EXPECT_FLOAT_EQ(e.colour.maximum.w, 0.425f);
    EXPECT_FLOAT_EQ(e.spawnInterval.maximum, 1.75f);

    parameters.values[SpecialEffectsWindTank_G::kRandomness] = 0.0f;
    // The gusts now vary, so twenty of them are checked against limits and not exact values: at
    // most 15 particles each, and an interval between 1.75 and twice that, 3.5.
    for (int gust = 0; gust < 20; ++gust) {
        // An expired timer makes the next update gust at once instead of waiting out the interval.
        tank->gustTimer = 0.0f;
        // gustParticles adds up over all gusts, so only the difference belongs to this one.
        const int32_t before = tank->gustParticles;
        tank->Update(0.1f);
        EXPECT_LE(tank->gustParticles - before, 15);
        EXPECT_GE(tank->gustTimer, 1.75f);
        EXPECT_LE(tank->gustTimer, 3.5f);
    }
    EXPECT_EQ(e.size.minimum, 0.0f);
    EXPECT_EQ(e.colour.maximum.w, 0.0f);
    EXPECT_FLOAT_EQ(e.spawnInterval.maximum, 3.5f);
}

TEST_F(WindTankTest, GustsNeverOutrunTheCapHoweverStrongTheWind)
{
    for (const float speed : {10.0f, 27.0f, 100.0f, 1000.0f}) {
        // Without this, the interval started by the first speed would hold back the gusts of the
        // others, and the check would read old velocities.
        tank->gustTimer = 0.0f;
        tank->wind = {0.0f, 0.0f, speed};
        tank->Update(0.1f);
        // The limit is the kGustSpeedCap of 30 set in SetUp. The small margin allows for rounding
        // in the length.
        EXPECT_LE(tank->gustEmitter->velocity.maximum.Length(), 30.0f + 1e-3f) << speed;
    }
}

TEST_F(WindTankTest, StreaksThinOutHighAboveTheGround)
{
    // View distance 40: the fade starts 20 above the ground and ends at 40.
    const std::pair<float, int32_t> cases[] = {{0.0f, 256}, {20.0f, 256}, {30.0f, 128}, {40.0f, 0}, {-45.0f, 0}};
    for (const auto& [height, streaks] : cases) {
        // Update writes the thinned count back to active, so each row has to start from the full
        // 256 again.
        tank->active = 256;
        tank->position = {0.0f, height, 0.0f};
        // Updates the tank alone. Going through UpdateEffects would move it to the vehicle and
        // undo the height set above.
        tank->Update(0.0f);
        EXPECT_EQ(tank->active, streaks) << height;
    }
}

/// Weather volumes (a one-box collision volume at (10, 5, 20)) and paths (a spline node from the
/// origin to (100, 0, 0)), each with its parameter text.
class WeatherEventTest : public WeatherEffectsTest {
protected:
    void SetUp() override
    {
        WeatherEffectsTest::SetUp();
        classes->RegisterClass(nullptr, "Node_Z", &Construct<Node_Z>);
        classes->RegisterClass(nullptr, "UserDefine_Z", &Construct<UserDefine_Z>);
        classes->RegisterClass(nullptr, "CollisionVol_Z", &Construct<CollisionVol_Z>);
        classes->RegisterClass(nullptr, "Spline_Z", &Construct<Spline_Z>);
    }
    // Makes a node that carries the object and, through linkedObject, a parameter text. The class
    // manager owns all of them and deletes them in TearDown.
    Node_Z& NodeWith(const char* text, BaseObject_Z* object)
    {
        auto* node = classes.Get<Node_Z>(classes->NewObjectAutoName("Node_Z"));
        node->SetObject(dynamic_cast<Object_Z*>(object));
        auto* params = classes.Get<UserDefine_Z>(classes->NewObjectAutoName("UserDefine_Z"));
        params->SetText(text);
        node->linkedObject = params;
        return *node;
    }
    Handle_Z Volume(const char* text)
    {
        auto* volume = classes.Get<CollisionVol_Z>(classes->NewObjectAutoName("CollisionVol_Z"));
        // With identity matrices the box sits at the node's origin, so its world centre is the
        // node's translation, (10, 5, 20).
        volume->GetData().boxes.push_back({Mat4x4::Identity(), Mat4x4::Identity()});
        Node_Z& node = NodeWith(text, volume);
        Mat4x4 m = Mat4x4::Identity();
        m.SetTranslation({10.0f, 5.0f, 20.0f});
        node.SetWorldMatrix(m);
        return node.GetHandle();
    }
    PathReference Path(const char* text)
    {
        auto* spline = classes.Get<Spline_Z>(classes->NewObjectAutoName("Spline_Z"));
        // A straight path of length 100 along x, so the x an event has reached is also the
        // percentage of the path it has covered.
        const Vec3f knots[] = {{0.0f, 0.0f, 0.0f}, {100.0f, 0.0f, 0.0f}};
        // EXPECT and not ASSERT, because gtest's fatal checks only compile in functions that
        // return void. Only() below has the same limit.
        EXPECT_TRUE(spline->BuildFromPoints(knots, 2));
        return PathReference::FromNode(NodeWith(text, spline).GetHandle());
    }
    // Call it afresh for each check instead of keeping the reference, since starting and stopping
    // events changes the list.
    WeatherEvent& Only()
    {
        EXPECT_EQ(weather->events.GetCount(), 1u);
        return weather->events[0];
    }
    // Needs a live effects manager: once that is deleted SandTank gives null, which must not be
    // dereferenced.
    SpecialEffectsSandTank_G& Sand() { return *weather->SandTank(); }
};

TEST_F(WeatherEventTest, AnEventTravelsItsPathOverItsTimeAndStaysAtTheEnd)
{
    struct Case {
        const char* pathText;
        float duration;
        std::vector<std::pair<float, float>> steps;  ///< seconds, then x reached
    };
    // TIME gives the duration in seconds directly. SPEED is turned into one by the path's length
    // in km/h: 100 / (3 / 3.6) = 120, so after 60 seconds the event is at x 50. Steps past the end
    // leave it at 100.
    const Case cases[] = {
        {"TIME 30", 30.0f, {{30.0f, 100.0f}, {15.0f, 100.0f}}},
        {"SPEED 3", 120.0f, {{60.0f, 50.0f}, {60.0f, 100.0f}, {10.0f, 100.0f}}},
        // Mended: a time of 0 would divide by zero; the event stands at its path's end at once.
        {"TIME 0", 0.0f, {{0.1f, 100.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pathText);
        const Handle_Z volume = Volume("");
        weather->StartWeatherEvent(volume, Path(c.pathText));
        EXPECT_EQ(Only().duration, c.duration);
        EXPECT_EQ(Only().position.x, 10.0f) << "it starts at the box centre";
        for (const auto& [dt, x] : c.steps) {
            weather->UpdateWeatherEvents(dt);
            EXPECT_NEAR(Only().position.x, x, 1.0f);
        }
        float m[4][4];
        ASSERT_TRUE(Only().GetMatrix(m));
        // The translation is in the last column, so row 0 holds x. It follows the event along the
        // path, unlike the box checked next.
        EXPECT_NEAR(m[0][3], 100.0f, 1.0f);
        EXPECT_EQ(Only().box[0][3], 10.0f) << "the box stays";
        // Takes the event away so that the next row again finds exactly one in Only().
        weather->StopWeatherEvent(volume);
        EXPECT_EQ(weather->events.GetCount(), 0u);
    }
}

TEST_F(WeatherEventTest, WithoutAPathTheEventStaysAtItsBoxCentre)
{
    weather->StartWeatherEvent(Volume(""), PathReference());
    weather->UpdateWeatherEvents(50.0f);
    EXPECT_EQ(Only().position.x, 10.0f);
    EXPECT_EQ(Only().position.y, 5.0f);
    EXPECT_EQ(Only().position.z, 20.0f);
    // The volume's text is empty, and without SAND in it the event takes no storm from the sand
    // tank.
    EXPECT_EQ(Only().sand, 0u);
    EXPECT_EQ(Sand().stormCount, 0);
}

TEST_F(WeatherEventTest, AHiddenVolumeFinishesItsEventThenDropsItWithItsStorm)
{
    const Handle_Z volume = Volume("SAND");
    weather->StartWeatherEvent(volume, PathReference());
    EXPECT_EQ(Only().sand, 1u);
    EXPECT_EQ(Sand().stormCount, 1);
    // A storm needs two updates to get going: the first places it, the second sets it running.
    weather->UpdateWeatherEvents(0.1f);
    EXPECT_EQ(Sand().states[Only().stormSlot], SpecialEffectsSandTank_G::kPlaced);
    weather->UpdateWeatherEvents(0.1f);
    EXPECT_EQ(Sand().states[Only().stormSlot], SpecialEffectsSandTank_G::kRunning);

    dynamic_cast<Node_Z*>(volume.Get())->flags |= Node_Z::kHidden;
    // Ending also takes two updates. This one only marks the event finished, after which it gives
    // no matrix but still holds its storm. The next one removes both.
    weather->UpdateWeatherEvents(0.1f);
    EXPECT_EQ(Only().finished, 1);
    float m[4][4];
    EXPECT_FALSE(Only().GetMatrix(m));
    EXPECT_EQ(Sand().stormCount, 1);
    weather->UpdateWeatherEvents(0.1f);
    EXPECT_EQ(weather->events.GetCount(), 0u);
    EXPECT_EQ(Sand().stormCount, 0);
}

TEST_F(WeatherEventTest, StartingAgainReusesTheRecordAndStoppingAnUnknownVolumeDoesNothing)
{
    const Handle_Z volume = Volume("SAND");
    weather->StartWeatherEvent(volume, Path("TIME 30"));
    // Moves the event on by 10 seconds, so that the elapsed time of 0 below can only come from the
    // restart.
    weather->UpdateWeatherEvents(10.0f);
    weather->StartWeatherEvent(volume, Path("TIME 30"));
    EXPECT_EQ(Only().elapsed, 0.0f);
    EXPECT_EQ(Sand().stormCount, 1) << "the old storm went back, a fresh one came";
    EXPECT_EQ(Sand().states[Only().stormSlot], SpecialEffectsSandTank_G::kUnplaced);
    // A new volume that no event was started for, so the running event must stay.
    weather->StopWeatherEvent(Volume(""));
    EXPECT_EQ(weather->events.GetCount(), 1u);
    weather->StopWeatherEvent(volume);
    EXPECT_EQ(Sand().stormCount, 0);
}

TEST_F(WeatherEventTest, ASandEventOutlivingTheEffectsManagerLeavesItsDeletedTanksAlone)
{
    // The engine's close may delete the effects manager, and its tanks with it, before the weather.
    weather->StartWeatherEvent(Volume("SAND"), PathReference());
    ASSERT_EQ(Only().sand, 1u);
    // From here on the fixture's effects pointer dangles. TearDown does not use it: it only clears
    // the handle and deletes what is left.
    classes->Delete(effects->GetHandle(), false);
    EXPECT_EQ(weather->SandTank(), nullptr);
    weather.reset();  // gives its events up without reaching the deleted sand tank
}

} // namespace
