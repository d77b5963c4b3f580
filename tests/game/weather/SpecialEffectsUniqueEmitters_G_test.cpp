/*
 * Checks the effects that exist once per manager: rain drops, splashes, mud and dirt drawn on the
 * screen, and the sparks, dust and debris fired in the world. The screen effects are driven by the
 * manager's Update, which reads the player's vehicle, the weather and the parameter store each
 * time; the world effects emit as soon as their Fire or Burst call is made. ScreenPlayer supplies
 * the vehicle readings, and a test changes its fields between runs. SetUp installs the parameter
 * store before it calls Init on the emitters, and TearDown takes the store out again.
 */
#include "game/weather/SpecialEffectsUniqueEmitters_G.h"

#include "game/agents/LocalPlayerSource.h"
#include "game/agents/ZoneValueSet.h"
#include "game/items/DecorBreakEffects.h"
#include "game/weather/SpecialEffectsEmitter_G.h"
#include "game/weather/SpecialEffectsProjection_G.h"
#include "game/weather/WeatherManager_G.h"
#include "tests/game/weather/EffectsFixture.h"
#include "tests/game/weather/WeatherFixtures.h"
#include "tests/support/MathsExpect.h"

namespace {

/// The local player's vehicle as the screen projections read it: its velocity, its wheels' water
/// depths, whether a wheel throws dust, and its wear sets (dirt in the third).
class ScreenPlayer : public CameraOnlyPlayer {
public:
    bool ReadVehicle(LocalVehicleReading& out) override
    {
        // Resets the whole reading first, so the velocity is the only field that can differ from
        // its default.
        out = LocalVehicleReading{};
        out.velocity = velocity;
        return true;
    }
    bool ReadVehicleAgent(LocalVehicleAgentReading& out) override
    {
        out = LocalVehicleAgentReading{};
        out.wheelCount = wheelCount;
        // Copies every wheel slot, including those beyond wheelCount.
        for (int32_t w = 0; w < LocalVehicleAgentReading::kWheels; ++w)
            out.wheelWaterDepths[w] = depths[w];
        out.wheelDustRunning = dust;
        return true;
    }
    ZoneValueSet* GetWearSets() override { return sets; }

    // Ten is above both the splash speed of 5 and the mud speed of 3, so a test that does not care
    // about speed gets its effect.
    Vec3f velocity{0.0f, 0.0f, 10.0f};
    int32_t wheelCount = 4;
    float depths[LocalVehicleAgentReading::kWheels] = {};
    uint8_t dust = 0;
    ZoneValueSet sets[3];
};

/// The manager's unique emitters, with a stand-in player in place of the camera-only one.
class UniqueEmittersTest : public EffectsTest {
protected:
    ScreenPlayer screenPlayer;
    WeatherParameters parameters;
    WeatherManager_G weather;
    SpecialEffectsUniqueEmitters_G* unique = nullptr;

    void SetUp() override
    {
        // The base set-up comes first, since the lines below work on the manager it prepares.
        EffectsTest::SetUp();
        SetParameterStore(&parameters);
        parameters.values[5515] = 5.0f;   // splash speed
        parameters.values[5516] = parameters.values[5517] = 0.1f;
        parameters.values[5518] = parameters.values[5519] = 0.2f;
        manager.uniqueEmitters = unique = new SpecialEffectsUniqueEmitters_G;
        unique->Init(manager);
    }
    void TearDown() override
    {
        // The store is a member of this fixture, so its global pointer is cleared before the
        // object goes away.
        SetParameterStore(nullptr);
        EffectsTest::TearDown();
    }
    void Run(int frames, float dt = 0.1f)
    {
        // Updates only and never draws; the tests read the emitters' quads and particles directly.
        for (int i = 0; i < frames; ++i)
            manager.Update(dt);
    }
};

TEST_F(UniqueEmittersTest, NoRainDropIsAddedBelowRainFivePercentAndItsTimerWaits)
{
    // Equal bounds leave no spread, so the wait between two drops is exactly 10 s.
    parameters.values[5510] = parameters.values[5511] = 10.0f;
    weather.rainAmount = 0.04f;
    // A time on the effects clock and not a countdown: it is reached in the first frame, yet no
    // drop appears while the rain is below 0.05.
    unique->rainDropTimer = 0.05f;
    Run(10);
    EXPECT_EQ(unique->waterScreen->quads.GetCount(), 0u);
    EXPECT_FLOAT_EQ(unique->rainDropTimer, 0.05f);
    weather.rainAmount = 0.5f;
    Run(10);  // one drop at once (clock 1.1), the next 10 s later
    ASSERT_EQ(unique->waterScreen->quads.GetCount(), 1u);
    EXPECT_EQ(unique->waterScreen->drawLayer, 34);
    // Drops use materials from 38 up, which keeps them apart from the splashes' 35 to 37.
    EXPECT_GE(unique->waterScreen->quads[0].material, 38);
    ExpectNear(unique->waterScreen->velocity, Vec3f(0.0f, 0.0f, 10.0f));
    // Drops live 4 s.
    Run(30);
    // The clock is at 5.0, so the drop born at 1.1 is 3.9 s old and still there. Two more frames
    // bring it to 4.1 s, past its life.
    EXPECT_EQ(unique->waterScreen->quads.GetCount(), 1u);
    Run(2);
    EXPECT_EQ(unique->waterScreen->quads.GetCount(), 0u);
}

TEST_F(UniqueEmittersTest, SplashesLandOnTheSideOfTheWheelsInWaterAtSpeed)
{
    struct Case {
        const char* what;
        int32_t wheelCount;
        int32_t wheel;
        float depth, speed;
        int expected;  ///< -1 left half, 1 right half, 0 none
    };
    // Even wheels are on the left and odd ones on the right, for four wheels and for six. The slow
    // case runs at 4 against the splash speed of 5.
    const Case cases[] = {
        {"a front-left wheel in water", 4, 0, 0.5f, 10.0f, -1},
        {"a rear-right wheel in water", 4, 3, 0.5f, 10.0f, 1},
        {"a six-wheeler's wheel 5 is on the right", 6, 5, 0.5f, 10.0f, 1},
        {"a six-wheeler's wheel 4 is on the left", 6, 4, 0.5f, 10.0f, -1},
        {"too slow", 4, 0, 0.5f, 4.0f, 0},
        {"too shallow", 4, 2, 0.01f, 10.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Quads and the timer carry over from the previous case, so both are reset before the new
        // readings are set.
        unique->waterScreen->quads.Clear();
        unique->splashTimer = 0.0f;
        screenPlayer.wheelCount = c.wheelCount;
        // Leaves the wheel under test as the only one in water, so the side of the splash is
        // unambiguous.
        std::fill(std::begin(screenPlayer.depths), std::end(screenPlayer.depths), 0.0f);
        screenPlayer.depths[c.wheel] = c.depth;
        screenPlayer.velocity = Vec3f(0.0f, 0.0f, c.speed);
        Run(5);
        if (c.expected == 0) {
            EXPECT_EQ(unique->waterScreen->quads.GetCount(), 0u);
            continue;
        }
        ASSERT_EQ(unique->waterScreen->quads.GetCount(), 5u) << "with no wait between splashes, one a frame";
        for (const FxProjectionQuad& q : unique->waterScreen->quads) {
            // The product is negative only when the quad lies on the wrong half; an x of exactly 0
            // passes for either side.
            EXPECT_GE(q.position0.x * static_cast<float>(c.expected), 0.0f);
            EXPECT_GE(q.material, 35);
            EXPECT_LE(q.material, 37);
        }
    }
}

TEST_F(UniqueEmittersTest, MudSplatsNeedAWheelThrowingDustAndASpeedOfThree)
{
    // No wait between splats, so three frames give three quads once both conditions hold.
    parameters.values[5520] = parameters.values[5521] = 0.0f;
    screenPlayer.velocity = Vec3f(0.0f, 0.0f, 2.9f);
    screenPlayer.dust = 1;
    Run(3);
    EXPECT_EQ(unique->mudScreen->quads.GetCount(), 0u) << "too slow";
    // The limit is inclusive: 2.9 gave nothing, and 3.0 is enough as soon as there is dust.
    screenPlayer.velocity = Vec3f(0.0f, 0.0f, 3.0f);
    screenPlayer.dust = 0;
    Run(3);
    EXPECT_EQ(unique->mudScreen->quads.GetCount(), 0u) << "no dust";
    screenPlayer.dust = 1;
    Run(3);
    ASSERT_EQ(unique->mudScreen->quads.GetCount(), 3u);
    for (const FxProjectionQuad& q : unique->mudScreen->quads) {
        // The bound is -0.7 in the middle of the screen and rises to 0 at |x| = 1, so splats may
        // sit higher towards the sides.
        EXPECT_LE(q.position0.y, 0.7f * std::fabs(q.position0.x) + 0.3f - 1.0f) << "at the bottom edge";
        EXPECT_FLOAT_EQ(q.life, 4.0f);
    }
}

TEST_F(UniqueEmittersTest, TheDirtFrameFollowsTheVehiclesDirt)
{
    struct Step {
        float dirt;
        uint32_t quads;
        float alpha;
    };
    // The alpha is twice the dirt, so 0.75 gives 1.5, and it is not capped at 1. At 0.1 there is
    // no frame at all, and the last step checks that an existing one is taken away again.
    const Step steps[] = {{0.1f, 0, 0.0f}, {0.3f, 4, 0.6f}, {0.75f, 4, 1.5f}, {1.0f, 4, 2.0f}, {0.1f, 0, 0.0f}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.dirt);
        // One zone of the third set is enough to bring up the frame.
        screenPlayer.sets[2].zones[1] = s.dirt;
        Run(1);
        ASSERT_EQ(unique->dirtScreen->quads.GetCount(), s.quads);
        // With no quads the loop does not run, so the alpha listed for the clean steps is not
        // compared.
        for (const FxProjectionQuad& q : unique->dirtScreen->quads)
            EXPECT_NEAR(q.colour.w, s.alpha, 1e-5f);
    }
    screenPlayer.sets[2].zones[1] = 0.3f;
    Run(1);
    // The second quad is the bottom edge; its v goes from 1 at corner 0 to 0.75 at corner 2.
    const FxProjectionQuad& bottom = unique->dirtScreen->quads[1];
    EXPECT_FLOAT_EQ(bottom.position.y, -0.75f);
    EXPECT_FLOAT_EQ(bottom.uv[0].y, 1.0f);
    EXPECT_FLOAT_EQ(bottom.uv[2].y, 0.75f);
    EXPECT_FLOAT_EQ(bottom.colour.x, 1.5f) << "three times the frame's grey";
}

TEST_F(UniqueEmittersTest, SparksAndImpactPuffsFireOnceWhereAskedWithinTheirVelocityRanges)
{
    // Equal lower and upper velocities leave no random choice, so the velocity can be compared
    // exactly.
    unique->FireImpactDust(Vec3f(5.0f, 1.0f, 2.0f), Vec3f(1.0f, 2.0f, 3.0f), Vec3f(1.0f, 2.0f, 3.0f));
    unique->FireImpactDebris(Vec3f(5.0f, 1.0f, 2.0f), Vec3f(-1.0f, 0.0f, 0.0f), Vec3f(1.0f, 0.0f, 0.0f));
    unique->FireSparks(Vec3f(0.0f, 1.0f, 0.0f), Vec3f(0.0f, 4.0f, 0.0f), Vec3f(0.0f, 4.0f, 0.0f));
    // No update has run yet: the call itself emits the particle.
    ASSERT_EQ(unique->impactDust->ParticleCount(), 1);
    ExpectNear(unique->impactDust->Particles()[0].position, Vec3f(5.0f, 1.0f, 2.0f));
    ExpectNear(unique->impactDust->Particles()[0].velocity, Vec3f(1.0f, 2.0f, 3.0f));
    ASSERT_EQ(unique->impactDebris->ParticleCount(), 1);
    // The range for x is -1 to 1, so only its magnitude can be checked.
    EXPECT_LE(std::fabs(unique->impactDebris->Particles()[0].velocity.x), 1.0f);
    ASSERT_EQ(unique->sparks->ParticleCount(), 1);
    Run(3);
    EXPECT_EQ(unique->impactDust->ParticleCount(), 1) << "nothing more without a new call";
    EXPECT_EQ(unique->sparks->ParticleCount(), 1);
}

TEST_F(UniqueEmittersTest, ABreakBurstsDustAndDebrisWithinTheBrokenMeshsBox)
{
    EXPECT_NE(DecorBreakEffects::hook, nullptr) << "the manager's Init takes the items' break requests";
    const Vec3f low(1.0f, 0.0f, -2.0f);
    const Vec3f high(3.0f, 1.0f, 2.0f);
    // Asks for 30 puffs of dust and 5 pieces of debris.
    unique->BurstOverBox(low, high, 30, 5);
    ASSERT_EQ(unique->impactDust->ParticleCount(), 30);
    ASSERT_EQ(unique->impactDebris->ParticleCount(), 5);
    for (const auto* emitter : {unique->impactDust, unique->impactDebris})
        for (int32_t i = 0; i < emitter->ParticleCount(); ++i) {
            // Positions are chosen at random in the box, so the check is against the bounds, which
            // count as inside.
            const Vec3f& p = emitter->Particles()[i].position;
            EXPECT_TRUE(p.x >= low.x && p.x <= high.x && p.y >= low.y && p.y <= high.y && p.z >= low.z && p.z <= high.z)
                << p.x << " " << p.y << " " << p.z;
        }
    // The emitter was moved from point to point during the burst. Had that been taken as travel,
    // the next updates would add particles along the way.
    Run(3);
    EXPECT_EQ(unique->impactDust->ParticleCount(), 30) << "the jumps between the points lay no trail";
}

TEST_F(UniqueEmittersTest, PullingTheScreenColoursMovesMudAndDirtATenthOfTheWay)
{
    // Both colours start at 0.5 grey, so a tenth of the way gives 0.5 + 0.1 x 1 = 0.6 and 0.5 -
    // 0.1 x 1 = 0.4. The target is used as given, even outside 0 to 1, but its alpha of 0 is
    // ignored.
    unique->PullScreenColours(Float4{1.5f, 0.5f, -0.5f, 0.0f});
    for (const Float4& c : {unique->mudScreen->colour, unique->dirtScreen->colour}) {
        EXPECT_NEAR(c.x, 0.6f, 1e-6f);
        EXPECT_NEAR(c.y, 0.5f, 1e-6f);
        EXPECT_NEAR(c.z, 0.4f, 1e-6f);
        EXPECT_EQ(c.w, 1.0f) << "the alpha stays";
    }
}

} // namespace
