#include "engine/agents/ABC_ScriptManager.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/main/EngineClasses.h"
#include "engine/kernel/ByteReader.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/MaterialManager_Z.h"
#include "engine/world/LightData_Z.h"
#include "engine/world/MaterialObj_Z.h"
#include "engine/world/SystemDatas_Z.h"
#include "game/weather/FxTankSupport.h"
#include "game/weather/SpecialEffectsSandMesh_G.h"
#include "game/weather/SpecialEffectsSandTank_G.h"
#include "game/weather/SpecialEffectsTornadoDebris_G.h"
#include "game/weather/SpecialEffectsTornadoMesh_G.h"
#include "game/weather/SpecialEffectsTornado_G.h"
#include "game/weather/TornadoAgents.h"
#include "game/weather/TornadoQueries.h"
#include "game/weather/WeatherClasses.h"
#include "tests/game/weather/EffectsFixture.h"
#include "tests/game/weather/WeatherFixtures.h"
#include "tests/support/TestClassManager.h"

#include <algorithm>
#include <memory>

namespace {

/// Flat ground at height 0 in a sandy colour, keeping the last fog request.
class StormGround : public FxTankGround {
public:
    float Altitude(float, float) override { return 0.0f; }
    float BaseFractal(float, float) override { return 0.0f; }
    bool GroundColour(float, float, Float4& out) override
    {
        out = {0.8f, 0.6f, 0.4f, 1.0f};
        return true;
    }
    void RequestFog(float amount) override { fog = amount; }
    // Starts at -1, which none of the tests expects, so a missing request can't pass for a real
    // amount. Each request overwrites the last.
    float fog = -1.0f;
};

/// Tornadoes standing where a test puts them.
class TestTornadoes : public TornadoPositionSource {
public:
    // The object installs itself for its own lifetime and clears the slot when it dies, so only
    // one should exist at a time.
    TestTornadoes() { Install(this); }
    ~TestTornadoes() override { Install(nullptr); }
    int32_t TornadoCount() override { return static_cast<int32_t>(positions.size()); }
    // There is no range check: the index must lie between 0 and TornadoCount() - 1.
    Vec3f TornadoPosition(int32_t index) override { return positions[static_cast<size_t>(index)]; }
    std::vector<Vec3f> positions;
};

/// The effects manager on a recording renderer with a parameter table, flat ground and the
/// materials the storms draw with.
class StormTest : public EffectsTest {
protected:
    WeatherParameters parameters;
    StormGround ground;
    TestClassManager classes;
    MaterialManager_Z materials;
    // Declared after materials and therefore destroyed before it, while the manager it refers to
    // still exists.
    ScopedSlot<MaterialManager_Z> materialSlot{gData.materialManager, &materials};
    std::unique_ptr<SystemDatas_Z> system;

    void SetUp() override
    {
        EffectsTest::SetUp();
        SetParameterStore(&parameters);
        FxTankGround::Install(&ground);
        // The base class is registered first because the three below name it as their parent. It
        // has no constructor function, since no test makes a plain one.
        classes->RegisterClass(nullptr, "ResourceObject_Z", nullptr);
        classes->RegisterClass("ResourceObject_Z", "Material_Z", &Construct<Material_Z>);
        classes->RegisterClass("ResourceObject_Z", "MaterialObj_Z", &Construct<MaterialObj_Z>);
        classes->RegisterClass("ResourceObject_Z", "LightData_Z", &Construct<LightData_Z>);
        system = std::make_unique<SystemDatas_Z>();
        gData.systemDatas = system.get();
        std::vector<Material_Z*> list = {&classes.Make<Material_Z>("Material_Z", "TORNADE_CYLINDRE"),
                                         &classes.Make<Material_Z>("Material_Z", "FX_SANDSTORM01")};
        // The keys go into the library in ascending order, which need not be the order of the
        // names above.
        std::sort(list.begin(), list.end(),
                  [](const Material_Z* a, const Material_Z* b) { return a->GetNameKey() < b->GetNameKey(); });
        auto& library = classes.Make<MaterialObj_Z>("MaterialObj_Z", "DB:>STORM.TOTEMBITMAP");
        std::vector<uint8_t> bytes;
        ByteWriter w(bytes);
        // Three words come before the two material keys, so the library is read from 20 bytes.
        for (uint32_t word : {1u, 1u, 2u})
            w.WriteU32(word);
        for (const Material_Z* m : list)
            w.WriteU32(m->GetNameKey());
        ByteReader reader(bytes.data(), bytes.size());
        ASSERT_TRUE(library.Load(reader));
        // The library is filled and linked before the system data looks it up by the same name.
        // Both checks are assertions because the storms draw with these materials.
        library.LinkHandles();
        ASSERT_TRUE(system->LoadMaterialLib("DB:>STORM.TOTEMBITMAP"));
    }
    void TearDown() override
    {
        // The global pointer is cleared before the object behind it is freed, and the ground and
        // parameter store are withdrawn before the base fixture is torn down.
        gData.systemDatas = nullptr;
        system.reset();
        FxTankGround::Install(nullptr);
        SetParameterStore(nullptr);
        EffectsTest::TearDown();
    }
    /// A big tornado at base, with the funnel tuning of a test.
    std::unique_ptr<SpecialEffectsTornado_G> Tornado(const Vec3f& base)
    {
        // The funnel's tuning is written before the tornado is built. Fade times are left to the
        // caller, who also owns the result; held in a local, it is gone before TearDown runs.
        parameters.values[SpecialEffectsTornado_G::kBaseRadiusBig] = 30.0f;
        parameters.values[SpecialEffectsTornado_G::kRadiusGrowthBig] = 60.0f;
        parameters.values[SpecialEffectsTornado_G::kTextureHeightBig] = 2.0f;
        auto t = std::make_unique<SpecialEffectsTornado_G>(true, &manager);
        t->base = base;
        return t;
    }
    // Copies the matching draws in the order they were recorded. It sees whatever the renderer
    // still holds, so a test that counts draws first clears the list or checks that the layer is
    // empty.
    std::vector<RecordingRenderer::Submitted> OfLayer(uint8_t layer) const
    {
        std::vector<RecordingRenderer::Submitted> out;
        for (const RecordingRenderer::Submitted& s : renderer.submitted)
            if (s.layer == layer)
                out.push_back(s);
        return out;
    }
};

// The first row runs 2 steps of 0.5 in a fade of 2 seconds and reaches an alpha of 0.5, still in
// state 2. Four steps complete it, with state 0. In the last row the fade time of 0 becomes 0.01,
// so a step of 0.005 is again half.
TEST_F(StormTest, ANewTornadoFadesInOverItsEntryAndFadesOutToZeroStayingInTheFadingOutState)
{
    struct Case {
        float fadeIn;
        float dt;
        int32_t updates;
        float alpha;
        int32_t state;
    };
    // A fade time under 0.01 s counts as 0.01 s.
    const Case cases[] = {{2.0f, 0.5f, 2, 0.5f, 2}, {2.0f, 0.5f, 4, 1.0f, 0}, {0.0f, 0.005f, 1, 0.5f, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.updates);
        parameters.values[SpecialEffectsTornado_G::kFadeInTime] = c.fadeIn;
        auto t = Tornado({});
        for (int32_t i = 0; i < c.updates; ++i)
            t->Update(c.dt);
        EXPECT_NEAR(t->alpha, c.alpha, 1e-5f);
        EXPECT_EQ(t->fadeState, c.state);
    }
    // With a fade-in time of 0, one update of 0.1 brings the tornado to full alpha, so the
    // fade-out below starts from 1.
    parameters.values[SpecialEffectsTornado_G::kFadeInTime] = 0.0f;
    parameters.values[SpecialEffectsTornado_G::kFadeOutTime] = 1.5f;
    auto t = Tornado({});
    t->Update(0.1f);
    t->fadeState = SpecialEffectsTornado_G::kFadingOut;
    t->Update(1.0f);
    EXPECT_NEAR(t->alpha, 1.0f / 3.0f, 1e-5f);
    // One second of a 1.5 second fade leaves a third. This step would take the alpha below zero,
    // so it stops at 0, and the one after it shows that it stays there.
    t->Update(1.0f);
    t->Update(1.0f);
    EXPECT_EQ(t->alpha, 0.0f);
    EXPECT_EQ(t->fadeState, SpecialEffectsTornado_G::kFadingOut);
    EXPECT_EQ(SpecialEffectsTornado_G::FindFunnel(manager, true)->alpha, 0.0f) << "the funnel takes the alpha";
}

// The target is 200 above the camera. After the camera rises to 1300 the target is 1500: the gap
// of 300 closes by 30 in one second, giving 1230. The next half second closes 270 * 0.1 * 0.5 =
// 13.5, giving 1243.5.
TEST_F(StormTest, TheFunnelTopRisesTowardTwoHundredAboveTheCameraByATenthOfTheGapPerSecond)
{
    player.Place({0.0f, 1000.0f, -500.0f});
    auto t = Tornado({0.0f, 0.0f, 0.0f});
    t->Update(0.1f);
    EXPECT_FLOAT_EQ(t->top.y, 1200.0f) << "placed at once on the first update";
    player.Place({0.0f, 1300.0f, -500.0f});
    t->Update(1.0f);
    EXPECT_NEAR(t->top.y, 1230.0f, 1e-3f);
    t->Update(0.5f);
    EXPECT_NEAR(t->top.y, 1243.5f, 1e-3f);
    EXPECT_NEAR(t->funnel->height, 1243.5f + 250.0f, 1e-3f);
    // The camera at height 0 would ask for 200, but the target stays at 600. The gap of 643.5 then
    // lowers the top by 64.35 in one second.
    player.Place({0.0f, 0.0f, -500.0f});
    t->Update(1.0f);
    EXPECT_NEAR(t->top.y, 1243.5f - 64.35f, 1e-2f) << "never below 600 above the base, which pulls it down";
}

// From 20000 away, four steps of 0.25 advance the funnel's clock to 1.0 without a rebuild or a
// draw. The same tornado is then seen from 600, which shows that distance alone held it back.
TEST_F(StormTest, FarFromEveryTornadoNothingIsRebuiltOrDrawnWhileTheFunnelClockRunsOn)
{
    player.Place({20000.0f, 0.0f, 0.0f});
    auto t = Tornado({0.0f, 0.0f, 0.0f});
    SpecialEffectsTornadoMesh_G& funnel = *t->funnel;
    for (int i = 0; i < 4; ++i) {
        t->Update(0.25f);
        Frame(0.25f);
    }
    EXPECT_EQ(funnel.rebuildCount, 0);
    EXPECT_TRUE(OfLayer(SpecialEffectsTornadoMesh_G::kCylinderLayer).empty());
    EXPECT_TRUE(OfLayer(SpecialEffectsTornadoMesh_G::kFragmentLayer).empty());
    EXPECT_FLOAT_EQ(funnel.clock, 1.0f);

    player.Place({0.0f, 0.0f, -600.0f});
    t->Update(0.25f);
    Frame(0.25f);
    EXPECT_EQ(funnel.rebuildCount, 1) << "every second update rebuilds";
    t->Update(0.25f);
    Frame(0.25f);
    EXPECT_EQ(funnel.rebuildCount, 1);
    const auto cylinder = OfLayer(SpecialEffectsTornadoMesh_G::kCylinderLayer);
    const auto fragments = OfLayer(SpecialEffectsTornadoMesh_G::kFragmentLayer);
    ASSERT_EQ(cylinder.size(), 2u);
    ASSERT_EQ(fragments.size(), 2u);
    EXPECT_FLOAT_EQ(cylinder[0].depth, 600.0f) << "the depth key is the distance to the camera";
    // The 512 vertices are 32 rings of 16, with 31 bands between them. Each band has 16 quads of
    // two triangles, which also explains the 31 * 16 * 6 indices below. The 200 fragments take two
    // triangles each, hence 400.
    EXPECT_EQ(cylinder[0].primitive->primitiveCount, 31u * 16u * 2u);
    EXPECT_EQ(cylinder[0].primitive->vertexCount, 512u);
    EXPECT_EQ(fragments[0].primitive->primitiveCount, 400u);
    EXPECT_EQ(fragments[0].primitive->stride, 60u);
    EXPECT_EQ(funnel.IndicesWritten(), 31 * 16 * 6);
    EXPECT_EQ(funnel.Fragments().size(), 200u);
}

// At full strength the lowest ring sits at the start of the axis curve with the whole base radius
// of 30. At half strength it starts a third of the way along and has shrunk to a point.
TEST_F(StormTest, StrengthSetsWhereTheRingsStartOnTheAxisCurveAndTheBottomRadius)
{
    struct Case {
        float strength;
        float start;
        float bottomRadius;
    };
    const Case cases[] = {{1.0f, 0.0f, 30.0f}, {0.5f, 1.0f / 3.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strength);
        player.Place({0.0f, 0.0f, -600.0f});
        auto t = Tornado({0.0f, 0.0f, 0.0f});
        t->strength = c.strength;
        t->Update(0.1f);
        SpecialEffectsTornadoMesh_G& funnel = *t->funnel;
        // Called directly, so the result depends neither on the drawing distance nor on which
        // update rebuilds. The tornado's update has to come first, as it places the funnel.
        ASSERT_TRUE(funnel.RebuildCylinder(0.1f));
        ASSERT_EQ(funnel.Vertices().size(), 512u);
        // The ring's centre is the mean of its 15 distinct columns.
        Vec3f centre;
        // The first 16 vertices form the lowest ring, and one column is a repeat. Counting it
        // twice would pull the mean toward that side.
        for (int32_t j = 0; j < 15; ++j)
            centre += funnel.Vertices()[static_cast<size_t>(j)].position / 15.0f;
        const Vec3f expected = funnel.AxisPoint(c.start);
        EXPECT_NEAR((centre - expected).Length(), 0.0f, 1e-2f);
        EXPECT_NEAR((funnel.Vertices()[0].position - centre).Length(), c.bottomRadius, 1e-2f);
        EXPECT_NEAR(funnel.RingRadius(0), c.bottomRadius, 1e-5f);
    }
}

TEST_F(StormTest, TheDebrisBoxSitsAheadOfTheCameraAndDriftsWithTheWindAtAClampedSpeed)
{
    parameters.values[SpecialEffectsTornadoDebris_G::kRadius] = 40.0f;
    parameters.values[SpecialEffectsTornadoDebris_G::kDriftSpeedLow] = 5.0f;
    parameters.values[SpecialEffectsTornadoDebris_G::kDriftSpeedHigh] = 20.0f;
    struct Case {
        float wind;
        float speed;
    };
    // A wind of 1 is raised to the low speed of 5, 10 passes unchanged and 100 is cut to 20. After
    // two seconds at 0.3 times that speed the box has moved 3, 6 and 12 units along z.
    const Case cases[] = {{1.0f, 5.0f}, {10.0f, 10.0f}, {100.0f, 20.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wind);
        SpecialEffectsTornadoDebris_G debris(&manager);
        debris.Start(10);
        debris.wind = Vec3f(0.0f, 0.0f, c.wind);
        debris.Update(2.0f);
        EXPECT_NEAR(debris.boxOffset.z, c.speed * 0.3f * 2.0f, 1e-4f);
        EXPECT_FLOAT_EQ(debris.viewDistance, 40.0f);
        Float4 registers[3] = {};
        debris.FillShaderConstants(registers);
        EXPECT_EQ(registers[1], (Float4{0.0f, 0.0f, debris.boxOffset.z, 40.0f}));
        EXPECT_EQ(registers[0].z, 40.0f) << "the box centre stands the radius ahead of the camera";
    }
}

TEST_F(StormTest, ADebrisItemPlaysItsEffectOnlyWhileATornadoIsWithinFiveThousandOfTheCamera)
{
    TestTornadoes tornadoes;
    IT_TornadoDebrisManipulator move;
    player.Place({100.0f, 5.0f, 0.0f});
    struct Case {
        std::vector<Vec3f> at;
        bool plays;
    };
    // Distance is measured on the ground plane, without height. From x = 100, a tornado at x =
    // 5200 is 5100 away and too far. The one at height 900 is 4999 away on the plane, though over
    // 5000 in a straight line, and it counts. The last row is exactly 5000, so the limit itself is
    // included. One tornado in range is enough, wherever it stands in the list.
    const Case cases[] = {
        {{}, false},
        {{{5200.0f, 0.0f, 0.0f}}, false},
        {{{5200.0f, 0.0f, 0.0f}, {100.0f, 900.0f, 4999.0f}}, true},
        {{{5100.0f, 0.0f, 0.0f}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at.size());
        tornadoes.positions = c.at;
        // A new request for each row, and its fields are read only where the effect plays.
        EffectRequest request;
        ASSERT_EQ(move.MakeEffectRequest(request), c.plays);
        if (c.plays) {
            EXPECT_EQ(request.key, NameKeyOf("FX_TornadeBaseBois"));
            EXPECT_EQ((request.position - Vec3f(100.0f, 5.0f, 0.0f)).LengthSq(), 0.0f);
            EXPECT_EQ(request.bone, -1);
        }
    }
}

// Parent classes and behaviours are registered before those that build on them. The item is then
// created by name, so that its own set-up chooses the mover.
TEST(TornadoDebrisItems, ADebrisItemTakesItsOwnMoverAloneAndStaysAwake)
{
    TestClassManager classes;
    ABC_ScriptManager scripts;
    RegisterEngineClasses(*classes);
    scripts.RegisterClasses();
    BaseAgent_G::RegisterBehaviors();
    IT_TornadoDebrisAgent::RegisterBehaviors();
    classes->RegisterClass("LodAgent_Z", "BaseAgent_G", &Construct<BaseAgent_G>);
    classes->RegisterClass("BaseAgent_G", "IT_TornadoDebrisAgent", &Construct<IT_TornadoDebrisAgent>);
    classes->RegisterClass("LodMove_Z", "IT_TornadoDebrisManipulator", &Construct<IT_TornadoDebrisManipulator>);
    {
        auto* item = dynamic_cast<IT_TornadoDebrisAgent*>(
            classes->NewObject(NameKeyOf("IT_TornadoDebrisAgent"), 0).Get());
        ASSERT_NE(item, nullptr);
        const auto* mover = dynamic_cast<const IT_TornadoDebrisManipulator*>(item->GetMove().Get());
        ASSERT_NE(mover, nullptr);
        EXPECT_EQ(mover->GetOwner(), item->GetHandle());
        // The first check needs every bit of kClearedFlags to be off, while the second passes once
        // at least one bit of kSetFlags is on.
        EXPECT_EQ(item->GetFlags() & IT_TornadoDebrisAgent::kClearedFlags, 0u);
        EXPECT_NE(item->GetFlags() & IT_TornadoDebrisAgent::kSetFlags, 0u);
        EXPECT_NE(item->GetFlags() & MovingAgent_Z::kFlagHasMove, 0u);
        DynArray_Z<Handle_Z, 32> movers;
        ASSERT_TRUE(classes->CollectObjectsOfClass(NameKeyOf("LodMove_Z"), movers));
        EXPECT_EQ(movers.GetCount(), 0u) << "the base makes no plain mover beside it";
        movers.Free();
    }
    // The objects go first, while their classes and behaviours are still registered; the
    // behaviours are then withdrawn in the reverse of the order in which they were added.
    classes.DeleteAll();
    IT_TornadoDebrisAgent::UnregisterBehaviors(scripts);
    BaseAgent_G::UnregisterBehaviors(scripts);
    scripts.UnregisterClasses();
}

// 100 times the square root of 2: the distance from a storm's centre to each corner of its wall's
// foot.
constexpr float kCorner = 141.42136f;

// Adds one sand tank to the storm fixture, with walls simple enough for distances to be worked out
// by hand. Storm and Look do the stepping, so a test mainly lists places and reads the walls.
class SandTest : public StormTest {
protected:
    SpecialEffectsSandTank_G* sand = nullptr;

    void SetUp() override
    {
        StormTest::SetUp();
        // Walls of 4 rows by 9 columns: the foot's bulge puts the columns kCorner from the storm,
        // a regular octagon with corners on the axes and the diagonals.
        parameters.values[SpecialEffectsSandMesh_G::kRows] = 4.0f;
        // Nine columns give eight sides, because the last column closes the ring on the first.
        parameters.values[SpecialEffectsSandMesh_G::kColumns] = 9.0f;
        parameters.values[SpecialEffectsSandMesh_G::kBulge] = 99.0f;
        parameters.values[SpecialEffectsSandMesh_G::kBulgeStart] = 0.5f;
        parameters.values[SpecialEffectsSandMesh_G::kHeight] = 50.0f;
        parameters.values[SpecialEffectsSandTank_G::kOpaqueNear] = 100.0f;
        parameters.values[SpecialEffectsSandTank_G::kOpaqueFar] = 500.0f;
        parameters.values[SpecialEffectsSandTank_G::kFogNear] = 200.0f;
        parameters.values[SpecialEffectsSandTank_G::kFogFar] = 1200.0f;
        parameters.values[SpecialEffectsSandTank_G::kFogInside] = 0.7f;
        // Created only after the wall, opacity and fog parameters are written. The manager is
        // given the tank, and the fixture keeps a plain pointer that it never deletes.
        sand = new SpecialEffectsSandTank_G(&manager);
        manager.AddTank(sand);
    }
    /// A storm added, built by its wall's first update, then placed.
    int32_t Storm(const Vec3f& at)
    {
        // The frame runs before the storm is placed, so its wall is first built elsewhere. Tests
        // therefore call Look before they read a distance.
        const int32_t slot = sand->AddStorm();
        Frame();
        sand->PlaceStorm(slot, at);
        return slot;
    }
    // The tank has its own viewpoint, separate from the player's, so both are moved to the same
    // place before the frame that measures the walls.
    void Look(const Vec3f& from)
    {
        player.Place(from);
        sand->SetPosition(from);
        Frame();
    }
};

// From x = -1000 the nearest corner of the first wall is at x = -141.42, so the distance is
// 858.58. At (10, 0, 20) the viewpoint is inside slot 0, and the walls in later slots become far
// too, although they don't enclose it. A distance of 0 lies below the opaque start of 100, which
// gives an opacity of 0.
TEST_F(SandTest, AViewpointInsideAWallAsksTheFullFogAndPutsThatWallAndTheLaterOnesFar)
{
    const int32_t a = Storm({0.0f, 0.0f, 0.0f});
    const int32_t b = Storm({1000.0f, 0.0f, 0.0f});
    const int32_t c = Storm({-2000.0f, 0.0f, 0.0f});
    Look({-1000.0f, 0.0f, 0.0f});
    EXPECT_NEAR(sand->Wall(a)->distance, 1000.0f - kCorner, 1e-3f) << "to the octagon's nearest corner";
    Look({10.0f, 0.0f, 20.0f});
    EXPECT_TRUE(sand->inside);
    EXPECT_FLOAT_EQ(ground.fog, 0.7f);
    EXPECT_EQ(sand->Wall(a)->distance, SpecialEffectsSandTank_G::kFar);
    EXPECT_EQ(sand->Wall(b)->distance, SpecialEffectsSandTank_G::kFar);
    EXPECT_EQ(sand->Wall(c)->distance, SpecialEffectsSandTank_G::kFar);
    for (int32_t slot : {a, b, c})
        EXPECT_EQ(sand->Wall(slot)->opacity, 0.0f) << "every wall takes the opacity of distance 0";

    // Inside the second wall: the first keeps its distance, the second and third are far.
    Look({1000.0f, 0.0f, 50.0f});
    // The closest point of the first wall is its corner at x = 141.42. It is 858.58 away along x
    // and 50 along z, which makes 860.03. Slot 0 comes before the enclosing wall and so keeps this
    // value.
    EXPECT_NEAR(sand->Wall(a)->distance, 860.0333f, 1e-2f) << "to the octagon's nearest edge";
    EXPECT_EQ(sand->Wall(b)->distance, SpecialEffectsSandTank_G::kFar);
    EXPECT_EQ(sand->Wall(c)->distance, SpecialEffectsSandTank_G::kFar);
}

// The nearer wall is 258.58 away and decides for both. Opacity is (258.58 - 100) / 400, about
// 0.396, and fog is (1 - 58.58 / 1000) * 0.7, about 0.659. The second wall keeps its own distance
// of 1058.58 but shares the opacity.
TEST_F(SandTest, TwoStormsTakeTheNearerDistanceAndGiveBothWallsOneOpacity)
{
    const int32_t a = Storm({0.0f, 0.0f, 0.0f});
    const int32_t b = Storm({0.0f, 0.0f, 800.0f});
    // Adding the storms has already run two frames; their draws must not count toward the two
    // expected below.
    renderer.submitted.clear();
    Look({0.0f, 0.0f, -400.0f});
    const float nearest = 400.0f - kCorner;
    EXPECT_NEAR(sand->Wall(a)->distance, nearest, 1e-3f);
    EXPECT_NEAR(sand->Wall(b)->distance, 1200.0f - kCorner, 1e-3f);
    EXPECT_NEAR(sand->nearest, nearest, 1e-3f);
    EXPECT_NEAR(sand->Wall(a)->opacity, (nearest - 100.0f) / 400.0f, 1e-5f);
    EXPECT_EQ(sand->Wall(b)->opacity, sand->Wall(a)->opacity);
    EXPECT_NEAR(ground.fog, (1.0f - (nearest - 200.0f) / 1000.0f) * 0.7f, 1e-5f);
    const auto drawn = OfLayer(SpecialEffectsSandMesh_G::kDrawLayer);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_NEAR(drawn[0].depth, nearest, 1e-3f) << "each wall's depth key is its distance";
    EXPECT_EQ(drawn[0].drawKind, SpecialEffectsSandMesh_G::kPass);
}

// Slots stay put while any storm remains, so the number that AddStorm returned for the second
// storm still names it after the first is gone. Only when the last one goes does the count fall to
// 0 and numbering start again.
TEST_F(SandTest, RemovingTheLastStormEmptiesTheSlotsAndTheNextStormTakesSlotZero)
{
    const int32_t a = Storm({0.0f, 0.0f, 0.0f});
    const int32_t b = Storm({500.0f, 0.0f, 0.0f});
    const size_t meshes = manager.meshes.GetCount();
    sand->RemoveStorm(a);
    EXPECT_EQ(sand->SlotCount(), 2) << "slots are not reused while a storm remains";
    EXPECT_EQ(sand->Wall(a), nullptr);
    EXPECT_EQ(manager.meshes.GetCount(), meshes - 1);
    // This is the removed storm's centre. The other wall's nearest corner is at x = 358.58, so the
    // viewpoint lies outside that one too.
    Look({0.0f, 0.0f, 0.0f});
    EXPECT_FALSE(sand->inside) << "a removed storm's wall is gone";
    sand->RemoveStorm(b);
    EXPECT_EQ(sand->SlotCount(), 0);
    EXPECT_EQ(sand->stormCount, 0);
    EXPECT_EQ(sand->AddStorm(), 0);
}

TEST_F(SandTest, AWallBeyondTenThousandKeepsBeingRefreshedColumnByColumnButIsNotDrawn)
{
    const int32_t a = Storm({0.0f, 0.0f, 0.0f});
    Look({0.0f, 0.0f, 20000.0f});
    renderer.submitted.clear();
    SpecialEffectsSandMesh_G& wall = *sand->Wall(a);
    // The first far frame leaves column 0 as the next one, and each later frame advances by one.
    // Three steps stay within the nine columns, so no wrap is involved.
    for (int32_t frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(wall.nextColumn, frame);
        Look({0.0f, 0.0f, 20000.0f});
    }
    EXPECT_EQ(wall.nextColumn, 3);
    EXPECT_TRUE(OfLayer(SpecialEffectsSandMesh_G::kDrawLayer).empty());
    // The same wall is drawn again from 2000, which shows that the empty layer above came from
    // distance and not from a missing wall.
    Look({0.0f, 0.0f, 2000.0f});
    EXPECT_EQ(OfLayer(SpecialEffectsSandMesh_G::kDrawLayer).size(), 1u);
}

} // namespace
