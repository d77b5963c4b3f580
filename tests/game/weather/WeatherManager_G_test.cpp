// The weather manager's time of day and daylight, and its amounts at a point from constant weather
// layers, the altitude bands and the overrides.
#include "game/weather/WeatherLayers.h"
#include "game/weather/WeatherManager_G.h"
#include "engine/render/Renderer_Z.h"
#include "tests/game/weather/WeatherFixtures.h"
#include "tests/support/TestClassManager.h"
#include "worldgen/terrain/GroundFields.h"

#include <gtest/gtest.h>

namespace {

using W = WeatherManager_G;

// Runs the amounts update on a started world. Layers and overrides must be set before At, which
// reads them when called; the amounts stay in the weather member until the next call.
class WeatherAmounts : public testing::Test {
protected:
    WeatherWorld world;
    WeatherParameters parameters;
    W weather;

    void SetUp() override
    {
        // Bands: rain up to 100 fading into snow by 200, snow up to 300 fading out by 500.
        parameters.values = {{W::kBandA, 100.0f}, {W::kBandA + 1, 200.0f}, {W::kBandA + 2, 300.0f},
                             {W::kBandA + 3, 500.0f}, {W::kMaxWind, 20.0f}};
    }
    // The fixed x and z do not matter to layers that are constant everywhere, so the altitude is
    // what varies.
    void At(float y) { weather.UpdateAmounts(*world.context, {40.0f, y, -30.0f}, parameters); }
};

// The day starts at 28800 s, 8:00. A clock of 3600000 ms is 3600 s, which at speed 60 adds 216000
// and gives 244800, not wrapped to a day. A debug time counts from 0 to 86399, so 86400 is ignored
// like -1. A forced fraction of 0.5 gives 43200, but a valid debug time goes before it.
TEST(WeatherTime, FollowsTheSharedClockUnlessAForcedTimeApplies)
{
    WeatherParameters parameters;
    parameters.values[W::kTimeSpeed] = 60.0f;
    struct Case {
        uint64_t clock;
        int32_t debugTime;
        float forcedFraction;  ///< negative: no override
        float time;
    };
    const Case cases[] = {
        {0, -1, -1.0f, 28800.0f},          {3600000, -1, -1.0f, 244800.0f}, {3600000, 0, -1.0f, 0.0f},
        {3600000, 86399, -1.0f, 86399.0f}, {0, 86400, -1.0f, 28800.0f},     {0, -1, 0.5f, 43200.0f},
        {0, 3600, 0.5f, 3600.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clock << " " << c.debugTime << " " << c.forcedFraction);
        W weather;
        // The debug time is static and outlives each manager, so every row has to set it, even to
        // -1.
        W::forcedDayTime = c.debugTime;
        if (c.forcedFraction >= 0.0f)
            weather.ForceValue(W::kForceTime, c.forcedFraction);
        weather.UpdateTime(c.clock, parameters);
        EXPECT_FLOAT_EQ(weather.GetTimeOfDay(), c.time);
    }
    // Without this the last row's 3600 would stay in force for later tests in the same process.
    W::forcedDayTime = -1;
}

// Dawn ramps from 19800 to 23400 and dusk from 63000 to 66600, each with its middle at one half.
// The row 244800 is two days plus 72000, which is night.
TEST(WeatherTime, DaylightRampsOverDawnAndDuskAndReadsTheTimeModuloADay)
{
    const std::pair<float, float> cases[] = {
        {0.0f, 0.0f},     {19800.0f, 0.0f}, {21600.0f, 0.5f}, {23400.0f, 1.0f}, {43200.0f, 1.0f},
        {63000.0f, 1.0f}, {64800.0f, 0.5f}, {66600.0f, 0.0f}, {72000.0f, 0.0f}, {244800.0f, 0.0f},
        {86400.0f + 21600.0f, 0.5f},
    };
    for (const auto& [time, factor] : cases) {
        W weather;
        weather.timeOfDay = time;
        EXPECT_NEAR(weather.GetDaylightFactor(), factor, 1e-5f) << time;
    }
}

// Rain falls linearly from 100 to 200 while snow rises, so 150 gives half of each. Snow then fades
// from 300 to 500: at 400 it is (500 - 400) / 200 = 0.5.
TEST_F(WeatherAmounts, RainTurnsToSnowUpTheAltitudeBandsAndBothStopAboveTheTop)
{
    world.Layer(weatherlayers::kRain, 0.9f);  // full precipitation
    const struct {
        float y, rain, snow;
    } cases[] = {{0.0f, 1, 0},   {100.0f, 1, 0}, {150.0f, 0.5f, 0.5f}, {200.0f, 0, 1},
                 {300.0f, 0, 1}, {400.0f, 0, 0.5f}, {500.0f, 0, 0},     {900.0f, 0, 0}};
    for (const auto& c : cases) {
        At(c.y);
        EXPECT_NEAR(weather.GetRainAmount(), c.rain, 1e-4f) << c.y;
        EXPECT_NEAR(weather.GetSnowAmount(), c.snow, 1e-4f) << c.y;
    }
}

// A layer value v becomes (v - 0.1) / 0.8, held at 0 or above: 0.7 gives 0.75 and 0.05 gives 0.
// Fog is the largest of the layer's own value, rain x 0.6 and snow x 0.3, not their sum.
TEST_F(WeatherAmounts, LayersMapFromATenthToNineTenthsAndRainAndSnowRaiseTheFog)
{
    parameters.values[W::kSnowFog] = 0.3f;
    parameters.values[W::kRainFog] = 0.6f;
    const struct {
        float fogLayer, rainLayer, y, fog;
    } cases[] = {
        {0.1f, 0.0f, 0.0f, 0.0f},  {0.05f, 0.0f, 0.0f, 0.0f}, {0.9f, 0.0f, 0.0f, 1.0f}, {0.5f, 0.0f, 0.0f, 0.5f},
        {0.1f, 0.9f, 0.0f, 0.6f},  // rain 1 raises the fog to 0.6
        {0.1f, 0.9f, 250.0f, 0.3f},  // snow 1 to 0.3
        {0.7f, 0.9f, 0.0f, 0.75f},  // the layer's own fog is already higher
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fogLayer << " " << c.rainLayer << " " << c.y);
        // Binding a slot again replaces what it reads. The bytes of earlier rows stay valid,
        // because a deque does not move its elements when it grows at the end.
        world.Layer(weatherlayers::kFog, c.fogLayer);
        world.Layer(weatherlayers::kRain, c.rainLayer);
        At(c.y);
        EXPECT_NEAR(weather.GetFogAmount(), c.fog, 1e-4f);
    }
}

// The layer alone gives (0.3 - 0.1) / 0.8 = 0.25. Requests made between two updates keep their
// maximum, and the update uses it up.
TEST_F(WeatherAmounts, ASandStormsFogRequestRaisesTheNextUpdatesFogOnce)
{
    world.Layer(weatherlayers::kFog, 0.3f);
    // Current is read after Init, as the requests must reach the ground that this manager reads.
    weather.Init();
    FxTankGround* ground = FxTankGround::Current();
    ASSERT_NE(ground, nullptr);
    ground->RequestFog(0.4f);
    ground->RequestFog(0.8f);
    ground->RequestFog(0.6f);
    At(0.0f);
    EXPECT_NEAR(weather.GetFogAmount(), 0.8f, 1e-4f) << "the highest request of the frame";
    At(0.0f);
    EXPECT_NEAR(weather.GetFogAmount(), 0.25f, 1e-4f) << "a request lasts one update";
    ground->RequestFog(0.1f);
    At(0.0f);
    EXPECT_NEAR(weather.GetFogAmount(), 0.25f, 1e-4f) << "it only ever raises the fog";
}

// Overrides are applied by the next update, not when they are forced. The layer clouds stand at 1
// first, so the later 0.1 can be put down to the forced tornadoes.
TEST_F(WeatherAmounts, OverridesReplaceTheLayersAndForcedTornadoesLeaveAThinCloud)
{
    world.Layer(weatherlayers::kClouds, 0.9f);
    world.Layer(weatherlayers::kRain, 0.9f);
    At(0.0f);
    EXPECT_NEAR(weather.GetCloudAmount(), 1.0f, 1e-4f);
    weather.ForceValue(W::kForceRain, 0.25f);
    weather.ForceValue(W::kForceSnow, 2.0f);  // clamped
    weather.ForceValue(W::kForceFog, 0.4f);
    weather.ForceValue(W::kForceSand, 0.7f);
    weather.ForceValue(W::kForceWind, 0.5f);
    weather.forcedRoutes.Add({{1.0f, 0.0f, 2.0f}, {3.0f, 0.0f, 4.0f}, 1, 1});
    weather.ForceValue(W::kForceTornadoes, 1.0f);
    At(0.0f);
    EXPECT_FLOAT_EQ(weather.GetRainAmount(), 0.25f);
    EXPECT_FLOAT_EQ(weather.GetSnowAmount(), 1.0f);
    EXPECT_FLOAT_EQ(weather.GetFogAmount(), 0.4f);
    EXPECT_FLOAT_EQ(weather.sandAmount, 0.7f);
    // The wind override is a fraction of the maximum: 0.5 x 20.
    EXPECT_FLOAT_EQ(weather.baseWindStrength, 10.0f);
    EXPECT_FLOAT_EQ(weather.GetCloudAmount(), 0.1f);
    ASSERT_EQ(weather.activeRoutes.GetCount(), 1u);
    EXPECT_FLOAT_EQ(weather.activeRoutes[0].second.z, 4.0f);
    ASSERT_EQ(weather.tornadoInstances.GetCount(), 1u);
    EXPECT_EQ(weather.tornadoInstances[0].visited, 1);

    // Clearing also empties the forced routes. The layers take over again at the following update.
    weather.ClearOverrides();
    At(0.0f);
    EXPECT_NEAR(weather.GetRainAmount(), 1.0f, 1e-4f);
    EXPECT_EQ(weather.activeRoutes.GetCount(), 0u);
    EXPECT_EQ(weather.forcedRoutes.GetCount(), 0u);
}

// Sand is taken as the field gives it. The mapping used for the other layers would turn 0.35 into
// 0.3125.
TEST_F(WeatherAmounts, SandComesFromTheSandedGroundField)
{
    world.Layer(GroundFieldA::kSanded, 0.35f);
    At(0.0f);
    EXPECT_NEAR(weather.sandAmount, groundfields::Sanded({40.0f, 0.0f, -30.0f}, world.context->Parameters()), 1e-6f);
    EXPECT_NEAR(weather.sandAmount, 0.35f, 1e-4f);
}

// The mapped layer is doubled and cut at 1: 0.3 maps to 0.25 and gives 0.5. No update runs before
// these calls, so the answer does not come from stored amounts.
TEST_F(WeatherAmounts, TheCloudAmountAtAPointDoublesTheLayerWithinOne)
{
    const std::pair<float, float> cases[] = {{0.1f, 0.0f}, {0.3f, 0.5f}, {0.5f, 1.0f}, {0.9f, 1.0f}};
    for (const auto& [layer, cloud] : cases) {
        world.Layer(weatherlayers::kClouds, layer);
        EXPECT_NEAR(weather.GetCloudAmountAt({5000.0f, 0.0f, 0.0f}, world.context.get()), cloud, 1e-4f) << layer;
    }
    EXPECT_FLOAT_EQ(weather.GetCloudAmountAt({0.0f, 0.0f, 0.0f}, nullptr), 0.0f);
    // An override goes before the layer, which still holds 0.9 from the last row.
    weather.ForceValue(W::kForceCloud, 0.3f);
    EXPECT_FLOAT_EQ(weather.GetCloudAmountAt({0.0f, 0.0f, 0.0f}, world.context.get()), 0.3f);
}

// The values set by hand must survive, so the update has to leave before it writes either the time
// or the amounts.
TEST(WeatherManager, WithoutAGeneratedWorldTheStateUpdateChangesNothing)
{
    W weather;
    weather.timeOfDay = 123.0f;
    weather.rainAmount = 0.5f;
    weather.UpdateWeatherState();
    EXPECT_FLOAT_EQ(weather.GetTimeOfDay(), 123.0f);
    EXPECT_FLOAT_EQ(weather.GetRainAmount(), 0.5f);
}

TEST(WeatherManager, ViewportsWithACameraReceiveTheRainAndSandAmounts)
{
    TestClassManager classes;
    Renderer_Z renderer;
    // The parent class is registered first, since the camera's registration names it.
    classes->RegisterClass(nullptr, "BaseObject_Z", nullptr);
    classes->RegisterClass("BaseObject_Z", "Camera", [] { return new BaseObject_Z(); });
    const Handle_Z camera = classes->NewObjectAutoName("Camera");
    ASSERT_NE(camera.Get(), nullptr);
    renderer.GetViewport(1).camera = camera;
    renderer.GetViewport(5).camera = camera;
    W weather;
    weather.rainAmount = 0.75f;
    weather.sandAmount = 0.25f;
    weather.WriteViewports(renderer);
    for (int32_t i = 0; i < Renderer_Z::kViewportCount; ++i) {
        // Two viewports that are not neighbours show that the loop goes past the ones without a
        // camera instead of stopping there. Those keep their amounts at 0.
        const bool live = i == 1 || i == 5;
        EXPECT_FLOAT_EQ(renderer.GetViewport(i).rainAmount, live ? 0.75f : 0.0f) << i;
        EXPECT_FLOAT_EQ(renderer.GetViewport(i).sandAmount, live ? 0.25f : 0.0f) << i;
    }
    classes.DeleteAll();
}

} // namespace
