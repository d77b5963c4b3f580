/*
 * Drives the snow, rain, splash, thunder and cloud effects by hand and checks their particles,
 * vertex buffers, shader registers, sounds and screen flashes. The shared fixture installs a
 * parameter table, a flat ground and a player who may be driving, and the thunder, cloud deck and
 * cloud tank fixtures build on it. A typical test fills the table, calls Start, sets an intensity
 * and then runs Update or a whole frame before it reads the effect's fields. The table has to be
 * filled first, because some settings are read once and kept. Several checks also follow the
 * shared random generators, so the number of draws an effect makes is part of what is tested.
 */
#include "engine/maths/CRandom.h"
#include "engine/maths/WellRandom.h"
#include "engine/render/VertexBuffer_Z.h"
#include "engine/render/VertexFormat.h"
#include "game/agents/FlashScreenFx_G.h"
#include "game/agents/Game_SoundMgr.h"
#include "game/weather/FxTankSupport.h"
#include "engine/world/LightData_Z.h"
#include "game/weather/SpecialEffectsCloudTank_G.h"
#include "game/weather/SpecialEffectsCloudTop_G.h"
#include "game/weather/SpecialEffectsMesh_G.h"
#include "game/weather/SpecialEffectsRainTank_G.h"
#include "game/weather/SpecialEffectsSnowTank_G.h"
#include "game/weather/SpecialEffectsSplashTank_G.h"
#include "game/weather/SpecialEffectsThunder_G.h"
#include "game/weather/WeatherManager_G.h"
#include "tests/game/weather/EffectsFixture.h"
#include "tests/game/weather/WeatherFixtures.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

/// The local player with a camera and, when driving, a vehicle reading.
class TankPlayer : public CameraOnlyPlayer {
public:
    bool ReadVehicle(LocalVehicleReading& out) override
    {
        // A player on foot gives no reading, and the caller's struct is left untouched.
        if (!driving)
            return false;
        out = vehicle;
        return true;
    }
    bool driving = false;
    LocalVehicleReading vehicle;
};

/// Flat ground at a fixed height.
class FlatGround : public FxTankGround {
public:
    // Both queries ignore the position, so an expected height is this number plus whatever the
    // effect adds.
    float Altitude(float, float) override { return height; }
    float BaseFractal(float, float) override { return height; }
    float height = 0.0f;
};

/// Counts the slots that ResetAll visits.
class CountingTank : public SpecialEffectsTank_G {
public:
    // Records the index instead of resetting anything. Start reaches this override too, so the
    // list is already filled before ResetAll is called.
    void ResetParticle(int32_t index) override { visited.push_back(index); }
    std::vector<int32_t> visited;
};

// Gives the tanks their surroundings. The parameter store and the ground are installed as pointers
// to members of this fixture, so they are valid just between SetUp and TearDown. The sound manager
// is not made current here; tests that listen do that themselves.
class TankTest : public EffectsTest {
protected:
    WeatherParameters parameters;
    FlatGround ground;
    TankPlayer driver;
    Game_SoundMgr sounds;

    void SetUp() override
    {
        EffectsTest::SetUp();
        SetParameterStore(&parameters);
        FxTankGround::Install(&ground);
    }
    void TearDown() override
    {
        // Both pointers are cleared while the members still exist, and before the base fixture
        // takes its own state down.
        FxTankGround::Install(nullptr);
        SetParameterStore(nullptr);
        EffectsTest::TearDown();
    }
};

} // namespace

// The product is cut, not rounded: 12000 x 0.99999 is 11999.88 and gives 11999. Full intensity
// still reaches the whole capacity.
TEST(EffectTanks, IntensityTruncatesTowardZero)
{
    struct Case { int32_t capacity; float k; int32_t active; };
    const Case cases[] = {{12000, 0.5f, 6000}, {12000, 0.99999f, 11999}, {12000, 0.0f, 0}, {7, 1.0f, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k);
        SpecialEffectsTank_G tank;
        tank.Start(c.capacity);
        tank.SetIntensity(c.k);
        EXPECT_EQ(tank.active, c.active);
    }
}

TEST(EffectTanks, ResetAllVisitsOnlyTheActiveSlotsAfterStartHasSetThem)
{
    CountingTank tank;
    tank.Start(10);
    EXPECT_EQ(tank.visited.size(), 10u);
    tank.SetIntensity(0.3f);
    // Drops the ten visits made by Start, so that the list holds those of ResetAll alone: 10 x 0.3
    // gives slots 0 to 2.
    tank.visited.clear();
    tank.ResetAll();
    EXPECT_EQ(tank.visited, (std::vector<int32_t>{0, 1, 2}));
}

TEST(EffectMeshes, WorkingListsAreExactCopiesOfTheBaseListsEveryFrame)
{
    SpecialEffectsMesh_G mesh;
    mesh.basePositions.Add({1.0f, 2.0f, 3.0f});
    mesh.basePositions.Add({4.0f, 5.0f, 6.0f});
    mesh.CopyBaseToWorking();
    EXPECT_EQ(mesh.InstanceCount(), 2);
    // The second copy starts from an empty base list. A copy that appended, or returned early on
    // empty input, would leave the two old positions in place.
    mesh.Clear();
    mesh.CopyBaseToWorking();
    EXPECT_EQ(mesh.workingPositions.GetCount(), 0u);
    EXPECT_EQ(mesh.workingColours.GetCount(), 0u);
}

// The fall speed runs from entry 5027 at no snow to 5026 at full snow: 1 + 0.25 x 4 = 2. Half a
// second then scrolls 1 unit down the y offset.
TEST_F(TankTest, SnowFallsFasterWithTheAmountAndDriftsWithHalfTheWind)
{
    parameters.values = {{5026, 5.0f}, {5027, 1.0f}};
    SpecialEffectsSnowTank_G snow(&manager);
    snow.Start(12000);
    snow.SetIntensity(0.25f);
    EXPECT_EQ(snow.active, 3000);
    EXPECT_FLOAT_EQ(snow.FallSpeed(), 1.0f + 0.25f * (5.0f - 1.0f));
    snow.Update(0.5f);
    EXPECT_FLOAT_EQ(snow.scrollOffset.x, 0.0f);
    EXPECT_FLOAT_EQ(snow.scrollOffset.z, 0.0f);
    EXPECT_FLOAT_EQ(snow.scrollOffset.y, 0.5f * 2.0f);
    snow.wind = {4.0f, 0.0f, -2.0f};
    // The offset adds up over updates, so the drift is measured as a difference: 0.5 s x 4 x one
    // half = 1 along x, and -0.5 along z.
    const Vec3f before = snow.scrollOffset;
    snow.Update(0.5f);
    EXPECT_FLOAT_EQ(snow.scrollOffset.x - before.x, 0.5f * 4.0f * 0.5f);
    EXPECT_FLOAT_EQ(snow.scrollOffset.z - before.z, 0.5f * -2.0f * 0.5f);
}

// The buffer is sized for the capacity and not for the active flakes: 12000 flakes x 4 vertices x
// 32 bytes = 1536000. The draw covers the 3000 active ones, at two triangles each.
TEST_F(TankTest, SnowDrawsItsActiveFlakesFromOneBufferRebuiltOnlyAfterAStop)
{
    auto* snow = new SpecialEffectsSnowTank_G(&manager);
    manager.AddTank(snow);
    snow->Start(12000);
    snow->SetIntensity(0.25f);
    Frame();
    ASSERT_NE(snow->vertexBuffer, nullptr);
    const auto* flakes = static_cast<const FxTankVertex*>(snow->vertexBuffer->Lock(0, 0, 0));
    const float firstSeed = flakes[0].data[0];
    EXPECT_EQ(snow->primitiveRecord->stride, 32);
    EXPECT_EQ(snow->primitiveRecord->primitiveCount, 6000u);
    // All four corners of a flake must carry the same data; otherwise the quad would be torn apart
    // when its corners are moved.
    for (int k = 1; k < 4; ++k)
        EXPECT_EQ(std::memcmp(flakes[k].data, flakes[0].data, sizeof flakes[0].data), 0);
    snow->vertexBuffer->Unlock();
    VertexBuffer_Z* built = snow->vertexBuffer;
    // Starting again without a stop must keep the buffer, which the pointer comparison shows.
    snow->Start(12000);
    Frame();
    EXPECT_EQ(snow->vertexBuffer, built);
    snow->Stop();
    EXPECT_EQ(snow->vertexBuffer, nullptr);
    snow->Start(12000);
    Frame();
    ASSERT_NE(snow->vertexBuffer, nullptr);
    EXPECT_EQ(renderer.lastVertexBufferSize, 1536000u);
    const auto* fresh = static_cast<const FxTankVertex*>(snow->vertexBuffer->Lock(0, 0, 0));
    // The rebuilt buffer is recognised by its new random data. Its address proves nothing, as an
    // allocator may hand the same one out again.
    EXPECT_NE(fresh[0].data[0], firstSeed);
    snow->vertexBuffer->Unlock();
}

TEST_F(TankTest, SnowRegistersHoldTheVolumeScrollCameraAndWind)
{
    parameters.values = {{5001, 40.0f}, {5002, 2.0f}, {5004, 3.0f}, {5005, 5.0f}, {5006, 6.0f},
                         {5007, 7.0f}, {5008, 8.0f}, {5009, 30.0f}};
    SpecialEffectsSnowTank_G snow(nullptr);
    snow.wind = {1.0f, 0.0f, 2.0f};
    snow.scrollOffset = {9.0f, 10.0f, 11.0f};
    Float4 c[SpecialEffectsSnowTank_G::kRegisterCount];
    snow.FillShaderConstants(c);
    // Row 0 holds entry 5001 three times and then 5004, row 1 begins with the scroll offset, row 2
    // holds 5005 to 5008, row 3 starts with 5002 and row 6 is the wind. The differing numbers make
    // a swapped register show.
    const Float4 expected[] = {{40, 40, 40, 3}, {9, 10, 11, 30}, {5, 6, 7, 8}, {2, 0, 0, 0},
                               {0, 0, 30, 0},   {0, 0, 0, 30},   {1, 0, 2, 0}};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(c[i].x, expected[i].x);
        EXPECT_FLOAT_EQ(c[i].y, expected[i].y);
        EXPECT_FLOAT_EQ(c[i].z, expected[i].z);
        EXPECT_FLOAT_EQ(c[i].w, expected[i].w);
    }
}

// Four splashes give 4 x 12 = 48 streaks and 4 x 3 = 12 impact points. The phases step down by a
// quarter, so the splashes do not all end in the same frame.
TEST_F(TankTest, RainStartsTwelveStreaksPerSplashAndSpreadsTheSplashesOverOnePeriod)
{
    parameters.values = {{5039, 1.0f}};
    SpecialEffectsSplashTank_G splash(nullptr);
    splash.Start(4);
    EXPECT_EQ(splash.rainTank->capacity, 48);
    EXPECT_EQ(splash.impactPoints.size(), 12u);
    const float phases[] = {1.0f, 0.75f, 0.5f, 0.25f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(splash.splashes[static_cast<size_t>(i)].life, phases[i]);
        EXPECT_FLOAT_EQ(splash.splashes[static_cast<size_t>(i)].age, phases[i]);
    }
    SpecialEffectsSplashTank_G big(nullptr);
    big.Start(1024);
    EXPECT_EQ(big.rainTank->capacity, 12288);
}

// Impact points are handed out in turn, three per splash, and a point is drawn anew when it is out
// of the player's reach. The cap of 32 spreads a mass respawn over several frames.
TEST_F(TankTest, AtMostThirtyTwoSplashesRespawnAFrameAtPointsReusedUntilThePlayerLeaves)
{
    parameters.values = {{5039, 1.0f}, {5037, 10.0f}};
    auto* splash = new SpecialEffectsSplashTank_G(&manager);
    manager.AddTank(splash);
    splash->Start(64);
    Frame(0.0f);
    ASSERT_NE(splash->vertexBuffer, nullptr);
    // Five seconds end all 64 splashes at once. Half respawn now, and the other half in the next
    // update although no time passes there.
    splash->Update(5.0f);
    EXPECT_EQ(splash->respawnCount, 32);
    splash->Update(0.0f);
    EXPECT_EQ(splash->respawnCount, 64);
    // 192 points were zero and within reach of a player at the origin: all kept.
    for (const Vec3f& p : splash->impactPoints)
        EXPECT_EQ(p.LengthSq(), 0.0f);
    splash->SetPosition({100.0f, 0.0f, 0.0f});
    // Ending every splash by hand makes the next update respawn its full 32, which take the points
    // 64 to 95.
    for (auto& s : splash->splashes)
        s.age = 1.0f;
    splash->Update(0.0f);
    // After 64 respawns the next point is number 64. It lay at the origin, 100 away from the
    // player with a reach of 10, so it was replaced; the height is the flat ground's 0 plus 0.2.
    const Vec3f handed = splash->impactPoints[64];
    EXPECT_LE(std::fabs(handed.x - 100.0f), 10.0f);
    EXPECT_FLOAT_EQ(handed.y, 0.2f);
    // Point 96 is the first one beyond this batch and still holds its old value, so points are
    // replaced when handed out and not when the player moves.
    EXPECT_EQ(splash->impactPoints[96].LengthSq(), 0.0f);
}

TEST_F(TankTest, RainLoopsCrossFadeWithTheAmountAndQuietenWithSpeed)
{
    sounds.MakeCurrent();
    parameters.values = {{2200, 0.4f}};
    SpecialEffectsSplashTank_G splash(nullptr);
    splash.Start(1024);
    splash.SetIntensity(0.25f);
    splash.Update(0.0f);
    const Game_SoundMgr::Voice* light = sounds.GetVoice(splash.soundVoices[0]);
    const Game_SoundMgr::Voice* heavy = sounds.GetVoice(splash.soundVoices[1]);
    ASSERT_NE(light, nullptr);
    ASSERT_NE(heavy, nullptr);
    EXPECT_EQ(light->request.symbol, 104);
    EXPECT_EQ(heavy->request.symbol, 105);
    EXPECT_EQ(light->request.kind, SoundRequest::kLoop);
    EXPECT_FLOAT_EQ(light->volume, 0.375f);
    EXPECT_FLOAT_EQ(heavy->volume, 0.125f);
    struct Case { bool vehicle; float speed; float k; };
    // Without a vehicle the speed is ignored. In one, the factor is still 1 at speed 1, 0.7 at
    // 15.5 and reaches the given floor of 0.4 at 31.
    const Case cases[] = {{false, 50.0f, 1.0f}, {true, 1.0f, 1.0f}, {true, 15.5f, 1.0f - 0.6f * 0.5f}, {true, 31.0f, 0.4f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        EXPECT_FLOAT_EQ(WeatherSpeedFactor(c.vehicle, c.speed, 0.4f), c.k);
    }
    splash.SetIntensity(0.0f);
    splash.Update(0.0f);
    // At zero rain the voice is stopped, not left playing at volume 0.
    EXPECT_FALSE(sounds.IsVoicePlaying(splash.soundVoices[0]));
}

// Half rain must give no burst at all, not fewer bursts, so the counter is read once before the
// intensity goes up to 1.
TEST_F(TankTest, RainBurstsOnlyAtFullRain)
{
    SpecialEffectsRainTank_G rain(&manager);
    rain.Start(48);
    rain.SetIntensity(0.5f);
    rain.Update(0.1f);
    EXPECT_EQ(rain.burstCount, 0);
    rain.SetIntensity(1.0f);
    rain.Update(0.1f);
    EXPECT_EQ(rain.burstCount, 1);
    EXPECT_EQ(rain.burstEmitter->ParticleCount(), 4);
}

TEST_F(TankTest, RainStreakColumnsComeFromTheCLibraryStandIn)
{
    // The material's rectangle covers the whole texture, so the expected coordinates need no
    // further scaling. It is the first in the list, index 0.
    manager.fxMaterials.push_back({Handle_Z(), {0.0f, 0.0f, 1.0f, 1.0f}});
    SpecialEffectsRainTank_G rain(&manager);
    rain.fxMaterial = 0;
    rain.Start(4);
    SharedCRandom().Seed(1);
    // A generator that was never seeded must give the same sequence as one seeded with 1, as the C
    // library's rand does.
    CRandom expected;
    rain.BuildVertexBuffer(renderer);
    const auto* streaks = static_cast<const FxTankVertex*>(rain.vertexBuffer->Lock(0, 0, 0));
    for (int i = 0; i < 4; ++i) {
        // The low two bits choose one of four columns, one draw per streak. The columns must
        // therefore be consecutive draws from the shared generator, with nothing else taking from
        // it in between.
        const float column = static_cast<float>(expected.Next() & 3);
        EXPECT_EQ(streaks[4 * i].uv[0], FloatToHalf(0.25f * (column + 0.25f)));
        // A streak uses the middle half of its column. Column 2 spans 0.5 to 0.75, and the streak
        // runs from 0.5625 to 0.6875.
        EXPECT_EQ(streaks[4 * i + 2].uv[0], FloatToHalf(0.25f * (column + 0.25f) + 0.125f));
        EXPECT_GE(streaks[4 * i].data[3], 1.0f);
        EXPECT_LT(streaks[4 * i].data[3], 1000.0f);
    }
    rain.vertexBuffer->Unlock();
}

TEST_F(TankTest, SplashTankTakesItsRainTankOutOfTheListAndStopsItsLoops)
{
    sounds.MakeCurrent();
    auto* splash = new SpecialEffectsSplashTank_G(&manager);
    manager.AddTank(splash);
    splash->Start(8);
    splash->Update(0.0f);
    // The reference is copied first, as the tank's own fields should not be read once it has been
    // removed.
    const SoundVoiceRef loop = splash->soundVoices[0];
    ASSERT_TRUE(sounds.IsVoicePlaying(loop));
    // One tank was added by hand; the second is the rain tank that came with the splash tank.
    // Removing the splash tank has to take both out.
    EXPECT_EQ(manager.tanks.GetCount(), 2u);
    manager.RemoveTank(splash);
    EXPECT_EQ(manager.tanks.GetCount(), 0u);
    EXPECT_FALSE(sounds.IsVoicePlaying(loop));
}

// Sets up a thunder tank that lights a cloud tank. The clouds are declared first because the
// thunder tank is given their address, and so they are also destroyed after it.
class ThunderTest : public TankTest {
protected:
    SpecialEffectsCloudTank_G clouds;
    SpecialEffectsThunder_G thunder{&clouds};

    void SetUp() override
    {
        TankTest::SetUp();
        sounds.MakeCurrent();
        parameters.values = {{5230, 10.0f}, {5231, 10.0f}, {5234, 100.0f}, {5235, 200.0f}, {5240, 2.0f},
                             {5241, 5.0f},  {5242, 5.0f},  {5243, 0.1f},   {5245, 500.0f}};
        // Start comes after the table is filled, so that whatever it reads is already there.
        thunder.Start(16);
    }
    // Puts a bolt into the list directly, past the timer and the random placement. The top lies
    // 500 above the ground point, in line with the height field. The default life of 5 s is long
    // enough for a bolt not to be fading.
    SpecialEffectsThunder_G::Bolt& AddBolt(int32_t style, Vec3f ground, float life = 5.0f)
    {
        SpecialEffectsThunder_G::Bolt& bolt = thunder.bolts.emplace_back();
        bolt.style = style;
        bolt.groundPoint = ground;
        bolt.topPoint = ground + Vec3f(0.0f, 500.0f, 0.0f);
        bolt.height = 500.0f;
        bolt.lifeLeft = life;
        return bolt;
    }
};

TEST_F(ThunderTest, BelowStormIntensityTheLoopIsSilentNothingDrawsAndTheCloudsGoDark)
{
    // A long wait keeps the tank from making bolts of its own, so the one added below is the only
    // one.
    thunder.boltTimer = 100.0f;
    thunder.SetIntensity(0.96f);
    AddBolt(0, {50.0f, 0.0f, 0.0f});
    thunder.Update(0.0f);
    const Game_SoundMgr::Voice* loop = sounds.GetVoice(thunder.soundVoices[0]);
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->request.symbol, 103);
    EXPECT_NEAR(loop->volume, 0.02f, 1e-5f);
    EXPECT_EQ(thunder.active, 1);
    EXPECT_GT(clouds.lightIntensity[0], 0.0f);
    // The storm limit lies between 0.949 and 0.96. The bolt still has nearly 5 s to live, so the
    // silence, the empty draw and the dark clouds come from the limit and not from an expired
    // bolt.
    thunder.SetIntensity(0.949f);
    thunder.Update(0.1f);
    EXPECT_FALSE(sounds.IsVoicePlaying(thunder.soundVoices[0]));
    EXPECT_EQ(thunder.active, 0);
    for (const float intensity : clouds.lightIntensity)
        EXPECT_EQ(intensity, 0.0f);
}

// This tank is made without a cloud tank and must cope with that. Its voice belongs to the sound
// manager and would play on if the destructor did not stop it.
TEST_F(ThunderTest, AThunderTankThatGoesStopsItsStormLoop)
{
    auto* storm = new SpecialEffectsThunder_G;
    storm->Start(16);
    storm->SetIntensity(1.0f);
    storm->Update(0.0f);
    const SoundVoiceRef loop = storm->soundVoices[0];
    ASSERT_TRUE(sounds.IsVoicePlaying(loop));
    delete storm;
    EXPECT_FALSE(sounds.IsVoicePlaying(loop));
}

// The player looks along +z. A flash needs a bolt in front that is not of style 2, the one inside
// the cloud; the clap comes in all four cases.
TEST_F(ThunderTest, ABoltAheadFlashesTheScreenAndEveryStrikeClaps)
{
    struct Case { const char* what; int32_t style; Vec3f ground; bool flash; };
    const Case cases[] = {
        {"ahead", 0, {0.0f, 0.0f, 100.0f}, true},
        {"behind", 1, {0.0f, 0.0f, -100.0f}, false},
        {"just aside", 3, {0.4f, 0.0f, 0.0f}, false},
        {"in the cloud", 2, {0.0f, 0.0f, 100.0f}, false},
    };
    driver.driving = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Strike must find the one bolt of this case, so the earlier ones are removed.
        thunder.bolts.clear();
        AddBolt(c.style, c.ground);
        // The counters carry on from case to case, so the test compares differences and not
        // totals.
        const int32_t flashes = FlashScreenFx_G::OfPlayer(0).flashes;
        const int32_t claps = sounds.shotCount;
        thunder.Strike();
        EXPECT_EQ(FlashScreenFx_G::OfPlayer(0).flashes - flashes, c.flash ? 1 : 0);
        ASSERT_EQ(sounds.shotCount - claps, 1);
        EXPECT_GE(sounds.lastShots.back().symbol, 99);
        EXPECT_LE(sounds.lastShots.back().symbol, 102);
        EXPECT_FLOAT_EQ(sounds.lastShots.back().range, 30000.0f);
    }
    // The first case was the last to flash, so its colour is still there: at distance 100 of 200
    // the alpha is 0.45 x 0.5 = 0.225.
    EXPECT_FLOAT_EQ(FlashScreenFx_G::OfPlayer(0).colour.w, 0.45f * (1.0f - 100.0f / 200.0f));
}

// A bolt fades near its end: with 0.15 s left it is at half opacity, with 2 s left at full. The
// light it throws is its opacity times entry 5240, so the first gives 1 and a full one gives 2.
TEST_F(ThunderTest, BoltsFadeLightTheFirstFourCloudsAndAreCappedAtTheParticles)
{
    thunder.boltTimer = 100.0f;
    thunder.SetIntensity(1.0f);
    struct Case { float life; float opacity; };
    const Case cases[] = {{0.15f, 0.5f}, {2.0f, 1.0f}};
    for (const Case& c : cases)
        AddBolt(0, {10.0f, 0.0f, 0.0f}, c.life);
    // These make six bolts in all, more than the four lights of the cloud tank. The checks below
    // read the first light and the last.
    for (int i = 0; i < 4; ++i)
        AddBolt(1, {20.0f, 0.0f, 0.0f});
    thunder.Update(0.0f);
    EXPECT_FLOAT_EQ(thunder.bolts[0].opacity, 0.5f);
    EXPECT_FLOAT_EQ(thunder.bolts[1].opacity, 1.0f);
    EXPECT_FLOAT_EQ(clouds.lightIntensity[0], 0.5f * 2.0f);
    EXPECT_FLOAT_EQ(clouds.lightIntensity[3], 2.0f);
    EXPECT_FLOAT_EQ(clouds.lightRange[3], 2000.0f);
    EXPECT_EQ(thunder.active, 6);
    // The list grows to 26 bolts, but the drawn number stops at the 16 that Start was given.
    for (int i = 0; i < 20; ++i)
        AddBolt(0, {30.0f, 0.0f, 0.0f});
    thunder.Update(0.0f);
    EXPECT_EQ(thunder.active, 16);
}

// The bias is the distance to a drawn bolt, 40 here. A style 2 bolt is not drawn, so with nothing
// to measure the old value must stay, and the bolt at 70 must not replace it.
TEST_F(ThunderTest, TheDrawBiasHoldsWhenEveryBoltIsInTheCloud)
{
    thunder.boltTimer = 100.0f;
    thunder.SetIntensity(1.0f);
    AddBolt(0, {0.0f, 0.0f, 40.0f});
    thunder.Update(0.0f);
    EXPECT_FLOAT_EQ(thunder.drawBias, 40.0f);
    thunder.bolts.clear();
    AddBolt(2, {0.0f, 0.0f, 70.0f});
    thunder.Update(0.0f);
    EXPECT_FLOAT_EQ(thunder.drawBias, 40.0f);
    EXPECT_EQ(thunder.active, 0);
}

TEST_F(ThunderTest, AStrikeMakesABoltBetweenTheGroundAndTheCloudBase)
{
    // The lock keeps the height set on the next line from being worked out anew from the cloud
    // tank's own factor.
    clouds.heightLocked = 1;
    clouds.cloudHeight = 300.0f;
    ground.height = 12.0f;
    thunder.SetIntensity(1.0f);
    thunder.Update(0.0f);
    ASSERT_GE(thunder.bolts.size(), 1u);
    const SpecialEffectsThunder_G::Bolt& bolt = thunder.bolts[0];
    EXPECT_FLOAT_EQ(bolt.groundPoint.y, 12.0f);
    // The top is 500 plus the cloud height and does not add the ground's 12, so the bolt's height
    // depends on the terrain below it.
    EXPECT_FLOAT_EQ(bolt.topPoint.y, 500.0f + 300.0f);
    EXPECT_FLOAT_EQ(bolt.width, bolt.height * 0.1f);
    const float reach = std::sqrt(bolt.groundPoint.x * bolt.groundPoint.x + bolt.groundPoint.z * bolt.groundPoint.z);
    // The bounds fit a point whose x and z offsets each lie between 100 and 200 in size: the
    // distance then runs from about 141.4 to 282.8.
    EXPECT_GE(reach, 100.0f * std::sqrt(2.0f) - 0.01f);
    EXPECT_LE(reach, 200.0f * std::sqrt(2.0f) + 0.01f);
    // Both entries of 10 in the table leave the interval to the next bolt no spread, so the timer
    // can be compared exactly.
    EXPECT_FLOAT_EQ(thunder.boltTimer, 10.0f);
}

// Holds a flat cloud deck above a driving player. Build has to run before the first DeckFrame, as
// Update writes into the buffer that Build makes.
class CloudTopTest : public TankTest {
protected:
    SpecialEffectsCloudTop_G deck;
    LightData_Z light;

    void SetUp() override
    {
        TankTest::SetUp();
        deck.Build(renderer);
        deck.halfSize = 100.0f;
        deck.baseHeight = 500.0f;
        deck.spinSpeed = 0.2f;
        deck.vertexValue = 0.5f;
        driver.driving = true;
        view.lightObject = &light;
    }
    /// One manager-style frame of the deck: its base position, the update and the working copy.
    void DeckFrame(const Vec3f& at, float dt)
    {
        // The order matters: Update places the deck by the base position, and Draw takes the
        // working list, which is therefore copied last. Clear comes first so that positions do not
        // pile up over the frames.
        deck.Clear();
        deck.basePositions.Add(at);
        deck.Update(dt);
        deck.CopyBaseToWorking();
    }
};

// Five by five vertices enclose 16 cells, which make 32 triangles and 96 indices. A vertex is 64
// bytes, or 16 floats: the position comes first, the texture coordinates are floats 6 and 7, and
// float 8 is the deck's own value.
TEST_F(CloudTopTest, AFiveByFiveDeckHasTwentyFiveVerticesAndThirtyTwoTrianglesWithUFromOneToZero)
{
    EXPECT_EQ(deck.primitiveRecord->vertexCount, 25u);
    EXPECT_EQ(deck.primitiveRecord->primitiveCount, 32u);
    EXPECT_EQ(deck.IndexCount(), 96);
    EXPECT_EQ(deck.primitiveRecord->stride, 64);
    DeckFrame({0.0f, 0.0f, 0.0f}, 0.0f);
    const auto* v = static_cast<const float*>(deck.vertexBuffer->Lock(0, 0, 0));
    const float us[] = {1.0f, 0.75f, 0.5f, 0.25f, 0.0f};
    for (int column = 0; column < 5; ++column) {
        EXPECT_FLOAT_EQ(v[16 * column + 6], us[column]);
        // The x position runs the opposite way to the column number, from +100 at column 0 to -100
        // at column 4.
        EXPECT_FLOAT_EQ(v[16 * column + 0], -100.0f * (0.5f * static_cast<float>(column) - 1.0f));
    }
    // Vertex 24 is the last corner, where the base height and the far end of v can both be read.
    EXPECT_FLOAT_EQ(v[16 * 24 + 1], 500.0f);
    EXPECT_FLOAT_EQ(v[16 * 24 + 7], 1.0f);
    EXPECT_FLOAT_EQ(v[16 * 24 + 8], 0.5f);
    deck.vertexBuffer->Unlock();
}

TEST_F(CloudTopTest, APlayerOutOfReachLeavesTheBufferAndDrawsNothing)
{
    struct Case { float distance; bool written; };
    // The two distances lie on either side of a reach of 10000. A new deck is built for each, so
    // geometry written for one case cannot pass for that of the other.
    const Case cases[] = {{10001.0f, false}, {9999.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        SpecialEffectsCloudTop_G fresh;
        fresh.Build(renderer);
        driver.vehicle.origin = {c.distance, 0.0f, 0.0f};
        fresh.basePositions.Add({0.0f, 0.0f, 0.0f});
        fresh.Update(0.1f);
        fresh.CopyBaseToWorking();
        EXPECT_EQ(fresh.geometryValid != 0, c.written);
        renderer.submitted.clear();
        fresh.Draw(view, 0);
        EXPECT_EQ(renderer.submitted.size(), c.written ? 1u : 0u);
    }
}

TEST_F(CloudTopTest, TheDeckTurnsWithTimeAndDrawsInItsOwnStateWhichIsRestored)
{
    DeckFrame({10.0f, 0.0f, 20.0f}, 2.0f);
    // Time adds up across frames, although the position lists are cleared in between.
    DeckFrame({10.0f, 0.0f, 20.0f}, 0.5f);
    EXPECT_FLOAT_EQ(deck.time, 2.5f);
    DrawState& state = renderer.GetDrawState();
    // Unusual values make it visible whether Draw puts the state back. The pass value and the
    // depth key return to them, while the draw kind stays at 19 after the draw.
    state.passValue = 30;
    state.depthKey = 7.0f;
    deck.Draw(view, 0);
    ASSERT_EQ(renderer.submitted.size(), 1u);
    const RecordingRenderer::Submitted& s = renderer.submitted[0];
    EXPECT_EQ(s.passValue, 50);
    EXPECT_EQ(s.drawKind, 19);
    EXPECT_FLOAT_EQ(s.depth, -20000.0f);
    EXPECT_EQ(s.layer, 38);
    EXPECT_EQ(state.passValue, 30);
    EXPECT_FLOAT_EQ(state.depthKey, 7.0f);
    EXPECT_EQ(state.drawKind, 19);
    // The world matrix turns (1, 0, 0) by -t x spin about y and moves it to the deck.
    const Mat4x4& world = renderer.lastWorld;
    // The turn is 2.5 s x 0.2 = 0.5 radians, taken negative.
    const float angle = -2.5f * 0.2f;
    const Vec3f turned = Mat4x4::TransformPoint({1.0f, 0.0f, 0.0f}, world);
    const Vec3f expected = Quat::RotateVector(Quat::FromAxisAngle({0.0f, 1.0f, 0.0f}, angle), {1.0f, 0.0f, 0.0f}) +
                           Vec3f(10.0f, 0.0f, 20.0f);
    EXPECT_NEAR(turned.x, expected.x, 1e-5f);
    EXPECT_NEAR(turned.z, expected.z, 1e-5f);
}

namespace {

/// A cloud tank of 20 clouds on a disc of 100 (the ring out to 125) around the origin, following a
/// weather whose cloud amount the test forces.
class CloudTankTest : public TankTest {
protected:
    WeatherManager_G weather;
    SpecialEffectsCloudTank_G clouds;

    void SetUp() override
    {
        TankTest::SetUp();
        parameters.values = {{5201, 1.0f}, {5202, 300.0f}, {5203, 100.0f}, {5206, 100.0f},
                             {5207, 1.0f}, {5208, 20.0f},  {5209, 10.0f}};
        // The settings are read once and kept, so a later change to the table has no effect until
        // this is called again.
        clouds.ReadSettings();
        clouds.weather = &weather;
        Amount(1.0f);
    }
    // Forces the amount on the weather, which goes before any layer, so no generated world is
    // needed.
    void Amount(float amount) { weather.ForceValue(WeatherManager_G::kForceCloud, amount); }
    // Counts the flags themselves, so that they can be compared with the number the tank keeps
    // beside them.
    int32_t Alive() const
    {
        int32_t alive = 0;
        for (const SpecialEffectsCloudTank_G::Cloud& c : clouds.clouds)
            alive += c.alive;
        return alive;
    }
    float FarthestFrom(const Vec3f& p) const
    {
        float far = 0.0f;
        for (const SpecialEffectsCloudTank_G::Cloud& c : clouds.clouds)
            far = std::max(far, std::hypot(c.position.x - p.x, c.position.z - p.z));
        return far;
    }
};

/// How many words the effects generator gave since `before` (up to 5000).
int32_t WellDrawsSince(const WellRandom& before)
{
    // Finds out how far the shared generator has moved. It replays the sequence from the old state
    // and looks for the place where the generator's next four words appear; a single word could
    // turn up earlier by chance. Copies are used throughout, so nothing is advanced. The result is
    // -1 when no place is found.
    WellRandom probe = before;
    std::vector<uint32_t> sequence;
    // The last start tried is 4999 and reads up to word 5002, which the 5004 words cover.
    for (int i = 0; i < 5004; ++i)
        sequence.push_back(probe.Next());
    WellRandom now = SharedWellRandom();
    const uint32_t next[4] = {now.Next(), now.Next(), now.Next(), now.Next()};
    for (int32_t k = 0; k < 5000; ++k)
        if (std::equal(std::begin(next), std::end(next), sequence.begin() + k))
            return k;
    return -1;
}

} // namespace

TEST_F(CloudTankTest, TheCloudAmountSetsHowManyCloudsLiveAfterAReset)
{
    struct Case { float amount; int32_t alive; };
    // The amount is held between 0 and 1 before it is multiplied, and the product is cut: 20 x
    // 0.74 = 14.8 gives 14.
    const Case cases[] = {{0.0f, 0}, {1.0f, 20}, {0.5f, 10}, {0.74f, 14}, {-2.0f, 0}, {3.0f, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        Amount(c.amount);
        clouds.Start(20);
        EXPECT_EQ(clouds.liveClouds, c.alive);
        EXPECT_EQ(Alive(), c.alive);
        EXPECT_EQ(clouds.active, c.alive);
        // The living on the disc, the others on the ring.
        for (const SpecialEffectsCloudTank_G::Cloud& cloud : clouds.clouds) {
            const float d = std::hypot(cloud.position.x, cloud.position.z);
            EXPECT_LE(d, cloud.alive != 0 ? 100.0f + 1e-3f : 125.0f + 1e-3f);
            EXPECT_GE(d, cloud.alive != 0 ? 0.0f : 100.0f - 1e-3f);
            EXPECT_GE(cloud.height, 10.0f);
            // Variant 0 may be up to 15 percent wider than the others, 23 instead of 20.
            EXPECT_LE(cloud.width, 20.0f * (cloud.variant == 0 ? 1.15f : 1.0f));
        }
    }
}

TEST_F(CloudTankTest, AChangeOfCloudAmountShowsAtTheNextReEvaluationAtMostTenSecondsLater)
{
    clouds.Start(20);
    clouds.Update(0.0f);   // the first re-evaluation: the timer starts at 0
    struct Step { float amount; int32_t alive; };
    // The steps build on one another: each starts with the timer just renewed by the step before.
    // Nine updates of one second change nothing, and the tenth reaches the re-evaluation.
    for (const Step step : {Step{0.3f, 6}, Step{0.9f, 18}, Step{0.0f, 0}, Step{1.0f, 20}}) {
        SCOPED_TRACE(step.amount);
        const int32_t before = clouds.liveClouds;
        Amount(step.amount);
        for (int second = 1; second < 10; ++second) {
            clouds.Update(1.0f);
            EXPECT_EQ(clouds.liveClouds, before) << second;
        }
        clouds.Update(1.0f);
        EXPECT_EQ(clouds.liveClouds, step.alive);
        EXPECT_EQ(Alive(), step.alive);
        EXPECT_EQ(clouds.active, step.alive);
        EXPECT_FLOAT_EQ(clouds.cloudAmount, std::clamp(step.amount, 0.0f, 1.0f));
    }
}

TEST_F(CloudTankTest, MovingTheTankMoreThanAThousandRespawnsEveryCloudAtOnce)
{
    clouds.Start(20);
    // A value other than 0 shows whether a move touches the timer.
    clouds.respawnTimer = 5.0f;
    clouds.SetPosition({999.0f, 0.0f, 0.0f});
    // The clouds lie within 100 of the origin, so those left in place are at least 899 from here.
    EXPECT_GT(FarthestFrom({999.0f, 0.0f, 0.0f}), 800.0f);   // kept where they were
    EXPECT_FLOAT_EQ(clouds.respawnTimer, 5.0f);
    // This move is 1001 from the previous position, just over the limit. It also sets the timer to
    // 0, so the next update re-evaluates at once.
    clouds.SetPosition({2000.0f, 50.0f, 0.0f});
    EXPECT_LE(FarthestFrom({2000.0f, 0.0f, 0.0f}), 100.0f + 1e-3f);
    EXPECT_EQ(Alive(), 20);
    EXPECT_FLOAT_EQ(clouds.respawnTimer, 0.0f);
    EXPECT_FLOAT_EQ(clouds.position.y, 50.0f);
}

TEST_F(CloudTankTest, SpacingRedrawsStopAfter1024InAResetAnd64InARevival)
{
    // No two clouds can keep the spacing: every position after the first is redrawn, until the
    // allowance runs out. Each position takes two words of the effects generator.
    parameters.values[5207] = 1.0e6f;
    // The spacing changed after SetUp had read the settings, so they must be read again.
    clouds.ReadSettings();
    WellRandom before = SharedWellRandom();
    clouds.Start(10);
    // Ten first positions and 1024 redraws, at two words each, make 2068. When the allowance has
    // run out, a reset still places the remaining clouds.
    EXPECT_EQ(WellDrawsSince(before), 2 * (10 + 1024));
    EXPECT_EQ(Alive(), 10);

    Amount(0.0f);
    clouds.Start(10);
    Amount(1.0f);
    // The snapshot is taken again here because the second Start drew words of its own.
    before = SharedWellRandom();
    clouds.Update(0.0f);
    // The first revived cloud has no living neighbour; the second one exhausts the 64 redraws.
    EXPECT_EQ(WellDrawsSince(before), 2 * (1 + 1 + 64));
    // A revival gives up where a reset does not: the cloud that used its 64 redraws stays dead,
    // and one remains alive.
    EXPECT_EQ(clouds.liveClouds, 1);
}

TEST_F(CloudTankTest, AReEvaluationRetiresCloudsBeyondTheRingAndSortsTheLivingFirstFarthestFirst)
{
    Amount(0.5f);
    clouds.Start(20);
    // A move of 150 is too short for a respawn, so clouds on the far side of the old disc end up
    // to 250 from the new centre, beyond the ring's 125.
    clouds.SetPosition({150.0f, 0.0f, 0.0f});
    clouds.Update(0.0f);
    EXPECT_EQ(clouds.liveClouds, 10);
    for (uint32_t i = 0; i < clouds.clouds.GetCount(); ++i) {
        const SpecialEffectsCloudTank_G::Cloud& c = clouds.clouds[i];
        if (c.alive != 0) {
            EXPECT_LE(c.distance, 125.0f + 1e-3f);
        }
        if (i == 0)
            continue;
        const SpecialEffectsCloudTank_G::Cloud& previous = clouds.clouds[i - 1];
        // The living come first, so the active count covers exactly the front of the list. Within
        // the living and the dead alike, the distance falls, which draws the clouds back to front.
        EXPECT_GE(previous.alive, c.alive) << i;
        if (previous.alive == c.alive) {
            EXPECT_GE(previous.distance, c.distance) << i;
        }
    }
    EXPECT_TRUE(clouds.rebuild != 0);
}

TEST_F(CloudTankTest, BillboardsShowTheirQuarterOfTheTextureAndThePacketCarriesLightsAndHeights)
{
    clouds.Start(2);
    SpecialEffectsCloudTank_G::Cloud& cloud = clouds.clouds[1];
    cloud.position = {10.0f, 0.0f, 20.0f};
    cloud.variant = 2;
    cloud.mirrored = 1;
    cloud.width = 30.0f;
    cloud.height = 12.0f;
    clouds.BuildVertexBuffer(renderer);
    ASSERT_NE(clouds.vertexBuffer, nullptr);
    EXPECT_EQ(renderer.lastVertexBufferSize, 2u * 128u);
    EXPECT_EQ(clouds.primitiveRecord->stride, 32);
    EXPECT_EQ(clouds.rebuild, 0);
    // A cloud takes 4 vertices x 32 bytes = 128, so the second cloud, the one changed above,
    // begins at byte 128.
    const auto* bytes = static_cast<const uint8_t*>(clouds.vertexBuffer->Lock(0, 256, 0));
    ASSERT_NE(bytes, nullptr);
    // Corners (-w, -h), (-w, +h), (+w, -h), (+w, +h); variant 2 is u 0.5..1, v 0.5..1, here mirrored.
    const float expected[4][4] = {{-30.0f, -12.0f, 1.0f, 1.0f}, {-30.0f, 12.0f, 1.0f, 0.5f},
                                  {30.0f, -12.0f, 0.5f, 1.0f},  {30.0f, 12.0f, 0.5f, 0.5f}};
    for (int k = 0; k < 4; ++k) {
        const uint8_t* v = bytes + 128 + 32 * k;
        float position[3];
        uint16_t halves[8];
        std::memcpy(position, v, sizeof position);
        // The half floats start at byte 16. The last four are the corner offset and the texture
        // coordinates; width and height count from the centre, so the quad is 60 wide.
        std::memcpy(halves, v + 16, sizeof halves);
        EXPECT_FLOAT_EQ(position[0], 10.0f);
        EXPECT_FLOAT_EQ(position[2], 20.0f);
        EXPECT_FLOAT_EQ(HalfToFloat(halves[0]), 1.25f);
        EXPECT_FLOAT_EQ(HalfToFloat(halves[3]), 0.5f);
        for (int j = 0; j < 4; ++j)
            EXPECT_FLOAT_EQ(HalfToFloat(halves[4 + j]), expected[k][j]) << k << " " << j;
    }
    clouds.vertexBuffer->Unlock();

    clouds.SetLight(2, {1.0f, 2.0f, 3.0f}, 0.75f);
    clouds.cloudAmount = 0.6f;
    clouds.cloudHeight = 250.0f;
    clouds.windDrift = {0.0f, 4.0f, 0.0f};
    Float4 r[8];
    clouds.FillShaderConstants(r);
    EXPECT_FLOAT_EQ(r[2].w, 0.75f);
    EXPECT_FLOAT_EQ(r[2].y, 2.0f);
    EXPECT_FLOAT_EQ(clouds.lightRange[2], 2000.0f);
    EXPECT_FLOAT_EQ(r[4].x, 0.6f);
    EXPECT_FLOAT_EQ(r[4].y, 0.5f);
    EXPECT_FLOAT_EQ(r[5].y, 2000.0f);
    EXPECT_FLOAT_EQ(r[5].z, 100.0f);
    EXPECT_FLOAT_EQ(r[5].w, 80.0f);
    // The height sent to the shader includes the vertical drift: 250 + 4.
    EXPECT_FLOAT_EQ(r[6].x, 254.0f);
}

TEST_F(CloudTankTest, TheCloudHeightFollowsItsFactorUnlessLocked)
{
    clouds.Start(4);
    clouds.cloudHeightFactor = 0.25f;
    clouds.Update(0.1f);
    // The height runs between entries 5203 and 5202: 100 + 0.25 x (300 - 100) = 150.
    EXPECT_FLOAT_EQ(clouds.cloudHeight, 150.0f);
    clouds.heightLocked = 1;
    // Unlocked, a factor of 1 would raise the clouds to 300.
    clouds.cloudHeightFactor = 1.0f;
    clouds.Update(0.1f);
    EXPECT_FLOAT_EQ(clouds.cloudHeight, 150.0f);
}
