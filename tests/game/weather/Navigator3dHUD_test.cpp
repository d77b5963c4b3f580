#include "game/weather/Navigator3dHUD.h"

#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/Node_Z.h"
#include "game/agents/LocalPlayerSource.h"
#include "game/weather/MapHUD.h"
#include "game/weather/NavigatorServices.h"
#include "game/weather/SpecialEffectsManager_G.h"
#include "tests/game/weather/EffectsFixture.h"
#include "tests/support/TestClassManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

/// The game around the arrows: a map page, a mission, flat ground at a chosen height and a road store.
class TestNavigatorServices : public NavigatorServices {
public:
    Navigator3dHUD* GetLocalNavigator3dHUD() override { return navigator; }
    MapHUD* GetPlayerMapHUD() override { return &map; }
    bool ReadCurrentMission(int32_t& state, int32_t& mode) override
    {
        state = missionState;
        mode = missionMode;
        return hasMission;
    }
    float GetGroundHeightUnder(const Vec3f&) override { return ground; }
    bool HasRoadStore() override { return roads; }
    SpecialEffectsManager_G* GetEffectsManager() override { return manager; }

    Navigator3dHUD* navigator = nullptr;
    SpecialEffectsManager_G* manager = nullptr;
    MapHUD map;
    bool hasMission = false;
    int32_t missionState = 0;
    int32_t missionMode = 0;
    float ground = -10000.0f;
    bool roads = true;
};

/// A player driving a vehicle whose node stands at a chosen place with a chosen heading.
class DrivingPlayer : public LocalPlayerSource {
public:
    DrivingPlayer() { Install(this); }
    ~DrivingPlayer() override { Install(nullptr); }
    bool HasPlayer() override { return true; }
    Node_Z* GetModelNode() override { return &node; }
    Node_Z* GetVehicleNode() override { return &node; }
    Handle_Z GetVehicleHandle() override { return vehicle; }
    bool ReadVehicle(LocalVehicleReading&) override { return true; }

    void Place(const Vec3f& at, const Vec3f& heading)
    {
        Mat4x4 m = Mat4x4::Identity();
        m.SetRow(0, Vec3f(heading.z, 0.0f, -heading.x));
        m.SetRow(2, heading);
        m.SetTranslation(at);
        node.SetWorldMatrix(m);
    }
    Mat4x4Buffer_Z pool;
    ScopedSlot<Mat4x4Buffer_Z> poolSlot{gData.matrixBuffer1, &pool};
    Node_Z node;
    Handle_Z vehicle;
};

class NavigatorTest : public ::testing::Test {
protected:
    NavigatorTest()
    {
        classes->RegisterClass(nullptr, "BaseObject_Z", nullptr);
        classes->RegisterClass("BaseObject_Z", "ResourceObject_Z", nullptr);
        classes->RegisterClass("ResourceObject_Z", "Node_Z", &Construct<Node_Z>);
        player.vehicle = classes->NewObjectAutoName("Node_Z");
        manager.makesUniqueEmitters = 0;
        manager.Init();
        services.navigator = &navigator;
        services.manager = &manager;
        NavigatorServices::Install(&services);
        player.Place({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    }
    ~NavigatorTest() override
    {
        NavigatorServices::Install(nullptr);
        classes.DeleteAll();
    }

    /// The map page's route: a straight line from `from` in steps of `step`, n points.
    void StraightRoute(const Vec3f& from, const Vec3f& step, int n)
    {
        std::vector<Vec3f> points;
        for (int i = 0; i < n; ++i)
            points.push_back(from + step * static_cast<float>(i));
        services.map.SetGpsRoute(n, points.data());
    }
    std::vector<SpecialEffectsRibbon_G>& Ribbons() { return navigator.GetArrowEmitter()->Particles(); }

    TestClassManager classes;
    RecordingRenderer renderer;
    ScopedSlot<Renderer_Z> rendererSlot{gData.renderer, &renderer};
    DrivingPlayer player;
    TestNavigatorServices services;
    SpecialEffectsManager_G manager;
    Navigator3dHUD navigator;
};

void ExpectNearPoint(const Vec3f& a, const Vec3f& b, float tolerance = 1e-3f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

} // namespace

TEST_F(NavigatorTest, CreatingTheArrowsMakesOneEmitterOfSixteenStaggeredRibbonsAndReleasingThemLetsTheManagerDeleteIt)
{
    navigator.CreateArrows();
    Navigator3dHUD::ArrowEmitter* emitter = navigator.GetArrowEmitter();
    ASSERT_NE(emitter, nullptr);
    navigator.CreateArrows();
    EXPECT_EQ(navigator.GetArrowEmitter(), emitter) << "a second creation changes nothing";
    ASSERT_EQ(manager.emitters.GetCount(), 1u);
    EXPECT_EQ(manager.emitters[0], emitter);
    EXPECT_EQ(emitter->drawLayer, 30);
    EXPECT_EQ(emitter->fxMaterial, 21);
    EXPECT_EQ(emitter->drawFlags, 0x20u);
    EXPECT_EQ(emitter->paused, 0);
    EXPECT_EQ(navigator.arrowSlots.GetCount(), 16u);
    ASSERT_EQ(emitter->ParticleCount(), 16);
    for (int i = 0; i < 16; ++i) {
        EXPECT_FLOAT_EQ(Ribbons()[static_cast<size_t>(i)].origin.x, -18.75f * static_cast<float>(i)) << i;
        EXPECT_FLOAT_EQ(Ribbons()[static_cast<size_t>(i)].size, 2.25f);
    }

    // The extra emitters stop with the arrows; the manager deletes every stopped emitter once empty.
    auto* extra = new SpecialEffectsEmitter_G<SpecialEffectsParticle_G>();
    manager.AddEmitter(true, extra);
    navigator.AddExtraEmitter(extra);
    navigator.StopExtraEmitters();
    navigator.ReleaseArrows();
    EXPECT_EQ(navigator.GetArrowEmitter(), nullptr);
    EXPECT_EQ(navigator.ExtraEmitterCount(), 0);
    EXPECT_EQ(emitter->ParticleCount(), 0) << "the ribbons go at once";
    manager.Update(0.1f);
    manager.Update(0.1f);
    EXPECT_EQ(manager.emitters.GetCount(), 0u);
}

TEST_F(NavigatorTest, AGuidePathLeavesTheVehicleAlongItsHeadingAndJoinsTheRoute)
{
    // Straight ahead: one bend point 25 units out, then the route every 10 units from 45 on, the
    // first five shifted back toward the bend by 0.8 to 0 of its offset from the junction.
    StraightRoute({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 10.0f}, 51);
    navigator.UpdateGuidePath(0.1f);
    ASSERT_NE(navigator.GetArrowEmitter(), nullptr) << "a route creates the arrows";
    const RoutePath& guide = navigator.guidePath;
    ASSERT_EQ(guide.GetCount(), 2 + 46);
    ExpectNearPoint(guide[0].position, {0.0f, 7.5f, 0.0f});
    ExpectNearPoint(guide[1].position, {0.0f, 7.5f, 25.0f});
    const float shifted[] = {37.0f, 49.0f, 61.0f, 73.0f, 85.0f, 95.0f};
    for (int i = 0; i < 6; ++i)
        ExpectNearPoint(guide[2 + i].position, {0.0f, 7.5f, shifted[i]});
    EXPECT_EQ(navigator.arrowPath.GetCount(), guide.GetCount());

    // Turned a right angle away: four bend points sweeping from the heading to the junction, dipping
    // with the turn but kept 5 units above the ground.
    services.ground = 2.0f;
    player.Place({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
    navigator.UpdateGuidePath(0.1f);
    ASSERT_EQ(navigator.guidePath.GetCount(), 1 + 4 + 46);
    ExpectNearPoint(navigator.guidePath[1].position, {25.0f, 7.5f, 0.0f});
    const float dip = 0.75f * 1.5707964f * 1.5923567f;
    EXPECT_NEAR(navigator.guidePath[4].position.y, std::fmax(7.5f - dip, 7.0f), 1e-3f);
    EXPECT_NEAR(std::atan2(navigator.guidePath[4].position.z, navigator.guidePath[4].position.x), 0.75f * 1.5707964f,
                1e-3f);
    const float r = 0.75f * (35.0f - 25.0f) + 25.0f;
    EXPECT_NEAR(navigator.guidePath[4].position.LengthXZ(), r, 1e-3f);

    // A junction more than 200 units away keeps the last arrow path.
    player.Place({300.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    navigator.UpdateGuidePath(0.1f);
    EXPECT_EQ(navigator.guidePath.GetCount(), 1);
    EXPECT_EQ(navigator.arrowPath.GetCount(), 1 + 4 + 46);

    // Without a route the arrows go.
    services.map.ClearGpsRoute();
    navigator.UpdateGuidePath(0.1f);
    EXPECT_EQ(navigator.GetArrowEmitter(), nullptr);
}

TEST_F(NavigatorTest, AMovedRouteEasesTowardTheLastFramesRoute)
{
    StraightRoute({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 10.0f}, 20);
    navigator.UpdateGuidePath(0.1f);
    // Shifted 5 units sideways: within 20 units of the smoothed route, each point moves a tenth of
    // the way (the frame time) from its projection toward where it now is.
    StraightRoute({5.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 10.0f}, 20);
    navigator.UpdateGuidePath(0.1f);
    ASSERT_EQ(navigator.smoothedRoute.GetCount(), 20);
    for (const RoutePathPoint& p : navigator.smoothedRoute)
        EXPECT_NEAR(p.position.x, 0.5f, 1e-4f);
    // Shifted 50 units: too far to ease, the route is taken as it is.
    StraightRoute({50.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 10.0f}, 20);
    navigator.UpdateGuidePath(0.1f);
    EXPECT_NEAR(navigator.smoothedRoute[3].position.x, 50.0f, 1e-4f);
}

TEST_F(NavigatorTest, RibbonsAdvanceFortyUnitsASecondAndWrapEveryThreeHundredLaidStraightBehindTheirHead)
{
    StraightRoute({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 10.0f}, 101);
    navigator.Update(0.5f);
    ASSERT_NE(navigator.GetArrowEmitter(), nullptr);
    std::vector<float> before;
    for (SpecialEffectsRibbon_G& ribbon : Ribbons())
        before.push_back(ribbon.origin.x);
    Ribbons()[0].origin.x = 290.0f;
    navigator.UpdateArrows();
    EXPECT_FLOAT_EQ(Ribbons()[0].origin.x, 10.0f);
    for (size_t i = 1; i < before.size(); ++i)
        EXPECT_FLOAT_EQ(Ribbons()[i].origin.x, before[i] + 20.0f) << i;
    // The wrapped ribbon's head is 10 units along the arrow path, its points 2 units apart behind it.
    const SpecialEffectsRibbon_G& wrapped = Ribbons()[0];
    Vec3f head;
    navigator.arrowPath.PointAtDistance(10.0f, head);
    ExpectNearPoint(wrapped.position, head);
    for (uint32_t k = 0; k < wrapped.points.GetCount(); ++k)
        ExpectNearPoint(wrapped.points[k], head - Vec3f(0.0f, 0.0f, 2.0f * static_cast<float>(k)));

    // Nothing moves while the current mission runs in mode 11.
    services.hasMission = true;
    services.missionState = 2;
    services.missionMode = 11;
    navigator.UpdateArrows();
    EXPECT_FLOAT_EQ(Ribbons()[0].origin.x, 10.0f);
    services.missionState = 1;
    navigator.UpdateArrows();
    EXPECT_FLOAT_EQ(Ribbons()[0].origin.x, 30.0f) << "a mission that is not running holds nothing";
}

TEST_F(NavigatorTest, RibbonsFadeInFromTheVehicleAndThePathsStartAndOutAtTheirRange)
{
    struct Case {
        const char* what;
        int routePoints;    // 10 units apart from 35 behind the vehicle: arrow paths of 555 and 155
        float sight;        // the ribbon's distance from the vehicle before the frame
        float along;        // its distance along the arrow path
        float opacity;
    };
    const Case cases[] = {
        {"within 10 of the vehicle", 61, 5.0f, 100.0f, 0.0f},
        {"fading in near the vehicle", 61, 25.0f, 100.0f, 0.4995f},
        {"within 10 along the path", 61, 100.0f, 9.0f, 0.0f},
        {"fading in along the path", 61, 100.0f, 25.0f, 0.4995f},
        {"fully visible from 40", 61, 100.0f, 40.0f, 1.0f},
        {"fading out over the last 50 of 300", 61, 100.0f, 280.0f, 0.4f},
        {"a short path fades over its last 50", 21, 100.0f, 125.0f, 0.6f},
        {"beyond a short path", 21, 100.0f, 160.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StraightRoute({0.0f, 0.0f, -35.0f}, {0.0f, 0.0f, 10.0f}, c.routePoints);
        navigator.Update(0.0f);
        SpecialEffectsRibbon_G& ribbon = Ribbons()[0];
        ribbon.origin.x = c.along;
        ribbon.position = Vec3f(0.0f, 0.0f, c.sight);
        navigator.UpdateArrows();
        EXPECT_NEAR(ribbon.baseOpacity, c.opacity, 1e-4f);
        navigator.ReleaseArrows();
    }
}

TEST_F(NavigatorTest, RibbonsSeenEdgeOnFromThePathsStartDimButNeverBelowHalf)
{
    // A route that turns left at a right angle 65 units ahead: the ribbons along its second leg roll
    // toward the vehicle and show their face to the path's start.
    std::vector<Vec3f> points;
    for (int i = 0; i <= 10; ++i)
        points.emplace_back(0.0f, 0.0f, -35.0f + 10.0f * static_cast<float>(i));
    for (int i = 1; i <= 30; ++i)
        points.emplace_back(-10.0f * static_cast<float>(i), 0.0f, 65.0f);
    services.map.SetGpsRoute(static_cast<int32_t>(points.size()), points.data());
    navigator.Update(0.0f);
    ASSERT_GE(navigator.arrowPath.GetLength(), 300.0f);
    // 15 units from the vehicle a ribbon shows a sixth of its opacity, and dims the most when edge-on.
    const float near = 5.0f * 0.0333f;
    int halved = 0;
    for (float along = 40.0f; along < 250.0f; along += 5.0f) {
        SpecialEffectsRibbon_G& ribbon = Ribbons()[0];
        ribbon.origin.x = along;
        ribbon.position = Vec3f(0.0f, 0.0f, 15.0f);
        navigator.UpdateArrows();
        EXPECT_LE(ribbon.baseOpacity, near + 1e-5f) << along;
        EXPECT_GE(ribbon.baseOpacity, 0.5f * near - 1e-5f) << along;
        halved += std::fabs(ribbon.baseOpacity - 0.5f * near) < 1e-5f ? 1 : 0;
        EXPECT_NEAR(ribbon.ribbonNormal.Length(), 1.0f, 1e-4f);
    }
    EXPECT_GT(halved, 0) << "ribbons on the second leg are seen edge-on";
}
