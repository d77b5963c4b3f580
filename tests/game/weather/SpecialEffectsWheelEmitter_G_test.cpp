/*
 * Checks how a vehicle wheel's ground effects are picked and tuned, first through the free
 * function ChooseWheelSubEmitters, which needs no emitter, then through whole wheel emitters held
 * by an effects manager. The table tests turn a choice into five letters, one for each
 * sub-emitter, and compare strings. The fixture tests share one path: write tuning into the
 * parameter table, build a wheel, set its surface shares and motion, call UpdateWheelEffects, then
 * read the sub-emitters. Tests that count particles also step the manager after the wheel.
 */
#include "game/weather/SpecialEffectsWheelEmitter_G.h"

#include "game/weather/FxDebugFlags.h"
#include "game/weather/SpecialEffectsEmitter_G.h"
#include "game/weather/SpecialEffectsManagerSlot.h"
#include "game/weather/SpecialEffectsProjection_G.h"
#include "game/weather/SpecialEffectsUniqueEmitters_G.h"
#include "game/weather/WeatherManager_G.h"
#include "tests/game/weather/EffectsFixture.h"
#include "tests/game/weather/WeatherFixtures.h"
#include "tests/support/MathsExpect.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using Choice = WheelSubEmitterChoice;
// The rows below use the same letters that Describe prints, except that kLeave comes out as a dot
// there.
constexpr int8_t S = Choice::kStart, X = Choice::kStop, L = Choice::kLeave;

struct Ground {
    const char* name;
    int32_t surface;  ///< the surface that holds the whole share; -1 none (bare ground)
};

struct ChoiceCase {
    const char* what;
    int32_t surface;
    float waterDepth, rain;
    int32_t state;
    bool simple;
    Choice expected;  ///< dust, water, trail, rocks, grass
};

// A failed comparison prints letters instead of raw fields: {X, S, S, L, X} becomes "XSS.X". A
// value that is neither kStart nor kStop prints as the dot.
std::string Describe(const Choice& c)
{
    const auto one = [](int8_t v) { return v == Choice::kStart ? 'S' : (v == Choice::kStop ? 'X' : '.'); };
    return {one(c.dust), one(c.water), one(c.trail), one(c.rocks), one(c.grass)};
}

TEST(WheelSubEmitterChoice, FollowsTheFirstMatchingGroundRuleThenTheDebugToggles)
{
    // Neighbouring rows differ in few inputs, so they show which rule wins. Rough grass while
    // moving leaves the spray alone in rain of 0.3 but starts it at 0.6. Stop and leave are
    // different results: in simple mode the trail, rocks and grass are left, not stopped.
    const ChoiceCase cases[] = {
        {"under water only the spray runs, whatever the surface", SP_SMALLSTONES, 0.3f, 0.0f, kWheelMoving, false,
         {X, S, X, X, X}},
        {"under water on grass", SP_FLATGRASS, 0.3f, 0.0f, kWheelIdle, false, {X, S, X, X, X}},
        {"rain on tarmac: spray, no track, no dust", SP_TARMAC, 0.0f, 0.3f, kWheelSkidding, false, {X, S, X, X, X}},
        {"rain on earth lays a track beside the spray", SP_FLATEARTH, 0.0f, 0.3f, kWheelMoving, false,
         {X, S, S, L, X}},
        {"rain on grass stops the track and leaves the spray", SP_ROUGHGRASS, 0.0f, 0.3f, kWheelMoving, false,
         {X, L, X, L, X}},
        {"heavy rain forces the spray as in water", SP_ROUGHGRASS, 0.0f, 0.6f, kWheelMoving, false, {X, S, X, X, X}},
        {"grass tears grass only", SP_FLATGRASS, 0.0f, 0.0f, kWheelMoving, false, {X, X, X, X, S}},
        {"tarmac smokes while skidding", SP_TARMAC, 0.0f, 0.0f, kWheelSkidding, false, {S, X, S, X, X}},
        {"a burnout on tarmac smokes without a track", SP_TARMAC, 0.0f, 0.0f, kWheelBurnout, false, {S, X, X, X, X}},
        {"tarmac rolling leaves nothing", SP_TARMAC, 0.0f, 0.0f, kWheelMoving, false, {X, X, X, X, X}},
        {"stones throw stones", SP_SMALLSTONES, 0.0f, 0.0f, kWheelMoving, false, {X, X, L, S, X}},
        {"bare ground at rest keeps its track", -1, 0.0f, 0.0f, kWheelIdle, false, {X, X, S, X, X}},
        {"bare ground moving", -1, 0.0f, 0.0f, kWheelMoving, false, {S, X, S, X, X}},
        {"sand at rest stops its track", SP_FLATSAND, 0.0f, 0.0f, kWheelIdle, false, {X, X, X, X, X}},
        {"snow moving", SP_SOFTSNOW, 0.0f, 0.0f, kWheelMoving, false, {S, X, S, X, X}},
        {"simple: stones raise dust", SP_ROUGHROCK, 0.0f, 0.0f, kWheelMoving, true, {S, X, L, L, L}},
        {"simple: grass stops both", SP_FLATGRASS, 0.0f, 0.0f, kWheelMoving, true, {X, X, L, L, L}},
        {"simple: under water", SP_TARMAC, 0.5f, 0.0f, kWheelMoving, true, {X, S, L, L, L}},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The array is new and zeroed for each row, so a surface of -1 really means no share at
        // all and nothing carries over from the row before.
        float shares[kWheelSurfaceCount] = {};
        if (c.surface >= 0)
            shares[c.surface] = 1.0f;
        EXPECT_EQ(Describe(ChooseWheelSubEmitters(shares, c.waterDepth, c.rain, c.state, c.simple, FxDebugFlags{})),
                  Describe(c.expected));
    }
}

TEST(WheelSubEmitterChoice, EachDebugToggleStopsItsSubEmitter)
{
    float shares[kWheelSurfaceCount] = {};
    shares[SP_FLATEARTH] = 1.0f;
    struct Toggle {
        uint8_t FxDebugFlags::*flag;
        const char* expected;
    };
    // With all toggles on, moving over flat earth gives "SXSXX". The dust and trail toggles each
    // turn one S into X; the water and rock toggles change nothing here, because those two are
    // already stopped on dry earth.
    const Toggle toggles[] = {{&FxDebugFlags::dustProjections, "XXSXX"},
                              {&FxDebugFlags::waterProjections, "SXSXX"},
                              {&FxDebugFlags::rockProjections, "SXSXX"},
                              {&FxDebugFlags::wheelTrails, "SXXXX"}};
    for (const Toggle& t : toggles) {
        // A new set of flags for each toggle keeps the earlier ones switched on, so only one is
        // off at a time.
        FxDebugFlags flags;
        flags.*(t.flag) = 0;
        EXPECT_EQ(Describe(ChooseWheelSubEmitters(shares, 0.0f, 0.0f, kWheelMoving, false, flags)), t.expected);
    }
    // In rain the stones are left alone unless their toggle is off.
    FxDebugFlags flags;
    flags.rockProjections = 0;
    // The table above expects {X, S, S, L, X} for rain on this surface; the rock toggle turns the
    // L into X and touches nothing else.
    EXPECT_EQ(Describe(ChooseWheelSubEmitters(shares, 0.0f, 0.3f, kWheelMoving, false, flags)), "XSSXX");
}

/// A wheel emitter in normal mode registered with the manager and started, on a parameter table
/// with the entries the tests read.
class WheelEmitterTest : public EffectsTest {
protected:
    // SetUp hands out this table's address and TearDown takes it back before the fixture is
    // destroyed, so the store never points at a dead table.
    WeatherParameters parameters;

    void SetUp() override
    {
        EffectsTest::SetUp();
        SetParameterStore(&parameters);
    }
    void TearDown() override
    {
        SetParameterStore(nullptr);
        EffectsTest::TearDown();
    }

    // Builds the wheel in the order the tests rely on: registered with the manager, mode set,
    // sub-emitters created, then started. The mode comes before CreateSubEmitters; tests read
    // simpleDust and simpleWater on a simple wheel, and dust, water, trail and grass on a normal
    // one. The tests keep only a borrowed pointer and never delete it.
    template <class Emitter = SpecialEffectsWheelEmitter_G>
    Emitter* MakeWheel(bool simpleMode = false)
    {
        auto* wheel = new Emitter;
        manager.AddEmitter(true, wheel);
        wheel->simple = simpleMode ? 1 : 0;
        wheel->CreateSubEmitters();
        wheel->Start();
        return wheel;
    }
    // Gives one surface the whole share and clears the rest, so a second call replaces the first.
    // An index of -1 matches no slot and leaves bare ground.
    void OnSurface(SpecialEffectsWheelEmitter_G& wheel, int32_t surface)
    {
        for (int32_t i = 0; i < kWheelSurfaceCount; ++i)
            wheel.surfaceShares[i] = i == surface ? 1.0f : 0.0f;
    }
};

// The wheel stands still but spins at 20, which must read as a burnout. The state is set at the
// end of one update and used by the next, hence two calls before the sub-emitters are read. The
// smoke's velocity of -3 along x is the burnout direction of -1 times 3.
TEST_F(WheelEmitterTest, ABurnoutOnTarmacEmitsWhiteSmokeByTimeAlongTheAxle)
{
    parameters.values[5132] = 0.5f;  // skid threshold
    parameters.values[5131] = 0.01f; // movement threshold
    auto* wheel = MakeWheel();
    OnSurface(*wheel, SP_TARMAC);
    wheel->SetVelocity(Vec3f());
    wheel->wheelSpin = 20.0f;
    wheel->axle = Vec3f(1.0f, 0.0f, 0.0f);
    wheel->SetPosition(Vec3f(0.0f, 0.0f, 0.0f));
    wheel->UpdateWheelEffects();  // the state becomes a burnout
    EXPECT_EQ(wheel->state, kWheelBurnout);
    wheel->UpdateWheelEffects();  // the choice reads it
    EXPECT_EQ(wheel->dust->paused, 0);
    EXPECT_EQ(wheel->trail->paused, 1);
    EXPECT_EQ(wheel->dust->spawnMode & 0xF, wheel->dust->kSpawnTimed);
    EXPECT_FLOAT_EQ(wheel->dust->spawnInterval.minimum, 0.03f);
    EXPECT_EQ(wheel->dust->colour.minimum, (Float4{1.0f, 1.0f, 1.0f, 0.3f}));
    ExpectNear(wheel->burnoutDirection, Vec3f(-1.0f, 0.0f, 0.0f));
    ExpectNear(wheel->dust->velocity.minimum, Vec3f(-3.0f, 0.0f, 0.0f));
    const int32_t before = manager.handedOverCount;
    // Ten steps of 0.05 make half a second, many times the 0.03 spawn interval. The position never
    // changes, so spawning by distance would add nothing here.
    for (int i = 0; i < 10; ++i)
        manager.Update(0.05f);
    EXPECT_GT(manager.handedOverCount, before) << "the still wheel still smokes";
}

// The speed of 70 comes first so that the later 0 has to be recomputed and cannot be a leftover
// initial value. The last part covers a wheel with no velocity, spin or axle set, which must give
// a zero direction.
TEST_F(WheelEmitterTest, ZeroInputsGiveAZeroSpeedFactorAndNoBurnoutDirection)
{
    auto* wheel = MakeWheel();
    wheel->SetVelocity(Vec3f(70.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(wheel->speedFactor, 1.0f);
    wheel->SetVelocity(Vec3f());
    EXPECT_FLOAT_EQ(wheel->speedFactor, 0.0f);
    wheel->UpdateWheelEffects();
    ExpectNear(wheel->burnoutDirection, Vec3f());
}

// The spin factor is the spin over 35: 3.5 gives 0.1 and 17.5 gives 0.5. The largest size is the
// base of 2 times that factor, so 0.2 and then 1.0, both below the limit of 10. The size is
// refreshed even while the grass is paused.
TEST_F(WheelEmitterTest, GrassStopsBelowSpinFactorPointFifteenWhileItsSettingsFollowTheWheel)
{
    parameters.values[5288] = 2.0f;   // size base
    parameters.values[5290] = 10.0f;  // size limit
    parameters.values[5285] = parameters.values[5286] = 0.7f;  // spacing
    auto* wheel = MakeWheel();
    OnSurface(*wheel, SP_FLATGRASS);
    wheel->wheelSpin = 3.5f;  // spin factor 0.1
    wheel->UpdateWheelEffects();
    EXPECT_EQ(wheel->grass->paused, 1);
    EXPECT_FLOAT_EQ(wheel->grass->size.maximum, 0.2f);
    EXPECT_FLOAT_EQ(wheel->grass->spawnStep.minimum, 0.7f);
    wheel->wheelSpin = 17.5f;  // 0.5
    wheel->UpdateWheelEffects();
    EXPECT_EQ(wheel->grass->paused, 0);
    EXPECT_FLOAT_EQ(wheel->grass->size.maximum, 1.0f);
}

// Nothing passes the weather to the wheel; it finds the living manager by itself, so the local
// object must exist during the update. Rain of 0.3 on tarmac then gives spray and no track.
TEST_F(WheelEmitterTest, RainComesFromTheWeatherManager)
{
    WeatherManager_G weather;
    weather.rainAmount = 0.3f;
    auto* wheel = MakeWheel();
    OnSurface(*wheel, SP_TARMAC);
    wheel->UpdateWheelEffects();
    EXPECT_EQ(wheel->water->paused, 0);
    EXPECT_EQ(wheel->trail->paused, 1);
}

// Colours of 0.45 follow from a start of 0.5 moved a tenth of the way to 0. The check on paused is
// an assertion because the settings read after it matter only while the dust runs.
TEST_F(WheelEmitterTest, ThePlayersWheelKeepsItsParticlesCarriedOnLayerEleven)
{
    parameters.values[5550] = parameters.values[5551] = 0.1f;  // spacing
    manager.uniqueEmitters = new SpecialEffectsUniqueEmitters_G;
    manager.uniqueEmitters->Init(manager);
    auto* wheel = MakeWheel<SpecialEffectsPlayerWheelEmitter_G>();
    OnSurface(*wheel, -1);
    wheel->SetVelocity(Vec3f(0.0f, 0.0f, 10.0f));
    wheel->UpdateWheelEffects();
    EXPECT_EQ(wheel->isPlayer, 1);
    ASSERT_EQ(wheel->dust->paused, 0);
    // The dust of dark ground (value 0) pulls the screen's mud a tenth of the way to black.
    EXPECT_NEAR(manager.uniqueEmitters->mudScreen->colour.x, 0.45f, 1e-6f);
    EXPECT_NEAR(manager.uniqueEmitters->dirtScreen->colour.z, 0.45f, 1e-6f);
    EXPECT_EQ(wheel->dust->motionMode, 4);
    EXPECT_EQ(wheel->dust->handOver, 0);
    EXPECT_EQ(wheel->dust->drawLayer, 11);
    EXPECT_EQ(wheel->dust->opacityCurveParam, 5);
    // Each step moves 0.5 units in 0.05 seconds, which matches the velocity of 10 set above and
    // covers several spacings of 0.1. With handOver at 0 the particles must stay in the dust
    // emitter, so the manager's count remains 0.
    for (int i = 0; i < 5; ++i) {
        wheel->SetPosition(Vec3f(0.0f, 0.0f, 0.5f * static_cast<float>(i + 1)));
        wheel->UpdateWheelEffects();
        manager.Update(0.05f);
    }
    EXPECT_GT(wheel->dust->ParticleCount(), 0);
    EXPECT_EQ(manager.handedOverCount, 0);
}

TEST_F(WheelEmitterTest, TheSampleParametersKeepThePlayersDustCloudAroundTheWheelsLight)
{
    // The player's dust rides along with its wheel for its whole life, right before the camera. With
    // the sample parameter script, two seconds at 25 units a second on bare ground leave a few dozen
    // puffs at most around one wheel, none wider than a unit nor trailing more than two and a half
    // units behind it, short of the camera: a thousand of them, nearly two units wide and drifting
    // back past the camera, once buried the vehicle and the road and cost the software renderer
    // most of its frame.
    std::ifstream script(std::string(RIDGE_SAMPLE_DATA) + "/PARAM/PP001.TSC");
    // Without the script the limits below would be measured on an untuned table, so the test ends
    // here if it can't be opened.
    ASSERT_TRUE(script);
    for (std::string line; std::getline(script, line);) {
        std::istringstream words(line);
        std::string command;
        int32_t index = 0;
        float value = 0.0f;
        // A line that doesn't parse as a word, an integer and a number is skipped, as is any other
        // command. If an index appears twice, the later value stays.
        if (words >> command >> index >> value && command == "PutParameter")
            parameters.values[index] = value;
    }
    auto* wheel = MakeWheel<SpecialEffectsPlayerWheelEmitter_G>();
    OnSurface(*wheel, -1);
    constexpr float kSpeed = 25.0f;
    constexpr float kStep = 1.0f / 30.0f;
    wheel->SetVelocity(Vec3f(0.0f, 0.0f, kSpeed));
    wheel->wheelSpin = kSpeed / 0.4f;
    size_t most = 0;
    for (int frame = 1; frame <= 60; ++frame) {
        wheel->SetPosition(Vec3f(0.0f, 0.0f, kSpeed * kStep * static_cast<float>(frame)));
        wheel->UpdateWheelEffects();
        manager.Update(kStep);
        // The dust has to run in every frame, or the size and distance limits would hold simply
        // because there was nothing to check.
        ASSERT_EQ(wheel->dust->paused, 0) << frame;
        most = std::max(most, wheel->dust->Particles().size());
        for (const SpecialEffectsParticle_G& puff : wheel->dust->Particles()) {
            ASSERT_LE(puff.size, 1.0f) << frame;
            // The wheel travels toward positive z, so this difference is how far a puff lags
            // behind; a puff ahead of the wheel gives a negative value and passes.
            ASSERT_LE(wheel->position.z - puff.position.z, 2.5f) << frame;
        }
    }
    // The upper limit alone would also pass with no dust at all.
    EXPECT_GE(most, 5u) << "the wheel raises dust";
    EXPECT_LE(most, 40u);
}

TEST_F(WheelEmitterTest, StopEndsTheWheelAndReleasesItsSubEmitters)
{
    auto* wheel = MakeWheel(true);
    wheel->Stop();
    EXPECT_EQ(wheel->finished, 1);
    EXPECT_EQ(wheel->simpleDust->stopping, 1);
    EXPECT_EQ(wheel->simpleWater->stopping, 1);
    // Stop only marks the wheel as finished and its sub-emitters as stopping; the manager empties
    // its list over the next two updates. The wheel pointer is not read after that.
    manager.Update(0.05f);
    manager.Update(0.05f);
    EXPECT_EQ(manager.emitters.GetCount(), 0u);
}

} // namespace
