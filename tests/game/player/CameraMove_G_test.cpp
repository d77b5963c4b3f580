#include "game/player/CameraMove_G.h"

#include "engine/world/Camera_Z.h"
#include "game/agents/ControlRecord.h"
#include "game/player/CameraGeometry.h"
#include "tests/game/player/CreatureFixture.h"
#include "tests/support/MathsExpect.h"

#include <cmath>

namespace {

constexpr float kFrame = 1.0f / 30.30303f;

/// A camera driving viewport 0, whose camera node is the game's view node, over the game's world.
class CameraMoveTest : public CreatureFixture {
protected:
    CameraMoveTest()
    {
        camera = Get<CameraMove_G>(classes->NewObjectAutoName("CameraMove_G"));
        EXPECT_NE(camera, nullptr);
        Viewport_Z& viewport = renderer.GetViewport(0);
        viewport.camera = game->GetViewNode(0);
        viewport.world = game->GetWorld();
        camera->viewportIndex = 0;
    }

    Node_Z& ViewNode() { return *Get<Node_Z>(game->GetViewNode(0)); }
    Camera_Z& ViewCamera() { return *dynamic_cast<Camera_Z*>(ViewNode().object); }
    Vec3f Eye() { return ViewNode().GetWorldMatrix().Translation(); }

    /// A fixed shot (mode 4) from the point, looking at the node.
    void FixedShot(const Vec3f& eye, Node_Z& look)
    {
        CameraSetup setup;
        setup.focusA = look.GetHandle();
        setup.point = eye;
        camera->Command(CameraMove_G::kModeFixed, &setup);
    }

    CameraMove_G* camera = nullptr;
};

TEST_F(CameraMoveTest, OfTwoRequestsInOneFrameTheLaterWinsWithItsSetUp)
{
    Node_Z& first = PlacedNode({1.0f, 0.0f, 0.0f});
    Node_Z& second = PlacedNode({0.0f, 0.0f, 5.0f});
    CameraSetup a;
    a.focusA = first.GetHandle();
    a.sizeClass = 2;
    CameraSetup b;
    b.focusA = second.GetHandle();
    b.point = Vec3f(3.0f, 2.0f, 1.0f);
    camera->Command(CameraMove_G::kModeStatic, &a);
    camera->Command(CameraMove_G::kModeFixed, &b);
    EXPECT_EQ(camera->currentMode, CameraMove_G::kModeGame) << "modes change only at the update";
    camera->Command(CameraMove_G::kCommandCut, nullptr);
    camera->Update(kFrame);
    EXPECT_EQ(camera->currentMode, CameraMove_G::kModeFixed);
    EXPECT_EQ(camera->setup.focusA, second.GetHandle());
    EXPECT_EQ(camera->setup.sizeClass, 1);
    ExpectNear(Eye(), b.point);
    ExpectNear(ViewCamera().GetTargetPoint(), {0.0f, 0.0f, 5.0f});
}

TEST_F(CameraMoveTest, OnlyASnapOrTheFollowModeRestartsTheGameCamera)
{
    struct Case {
        int32_t code;
        uint8_t snap;
        uint8_t reset;
    };
    for (const Case& c : {Case{12, 0, 0}, Case{12, 1, 1}, Case{11, 0, 1}, Case{11, 1, 1}}) {
        camera->Update(kFrame);
        camera->gameCameraResetRequest = 0;
        CameraSetup setup;
        setup.snap = c.snap;
        camera->Command(c.code, &setup);
        camera->Update(kFrame);
        EXPECT_EQ(camera->gameCameraResetRequest, c.reset) << "code " << c.code << " snap " << int(c.snap);
    }
}

TEST_F(CameraMoveTest, ModesWithoutAShotFreezeTheCameraAtItsLastOutput)
{
    Node_Z& look = PlacedNode({0.0f, 1.0f, 10.0f});
    camera->Command(CameraMove_G::kCommandCut, nullptr);
    FixedShot({2.0f, 3.0f, 4.0f}, look);
    camera->Update(kFrame);
    for (const int32_t mode : {0, 9, 10, 23, 40}) {
        camera->Command(mode, nullptr);
        camera->Update(kFrame);
        camera->setup.point = Vec3f(50.0f, 50.0f, 50.0f);
        camera->Update(kFrame);
        EXPECT_EQ(camera->currentMode, mode);
        ExpectNear(Eye(), {2.0f, 3.0f, 4.0f});
        ExpectNear(camera->outputEye, {2.0f, 3.0f, 4.0f});
    }
}

TEST_F(CameraMoveTest, AShakeLastsOneSecondWithAnEnvelopeThatPeaksHalfway)
{
    Node_Z& look = PlacedNode({0.0f, 0.0f, 10.0f});
    camera->Command(CameraMove_G::kCommandCut, nullptr);
    FixedShot({0.0f, 0.0f, 0.0f}, look);
    camera->Update(kFrame);
    CameraSetup shake;
    shake.shakeAmplitude = 2.0f;
    camera->Command(CameraMove_G::kCommandShake, &shake);
    EXPECT_FLOAT_EQ(camera->shakeTimer, 1.0f);
    EXPECT_FLOAT_EQ(camera->shakeAmplitude, 2.0f);
    camera->Command(CameraMove_G::kCommandShake, nullptr);
    EXPECT_FLOAT_EQ(camera->shakeAmplitude, 0.3f) << "without a set-up";
    camera->shakeAmplitude = 2.0f;
    for (const float t : {0.999999f, 0.5f, 0.25f}) {
        camera->shakeTimer = t;
        camera->ApplyOutput(Handle_Z(), 1.0f, 100.0f, 0.05f, 0.0f);
        const float k = (1.0f - t) * t * 2.0f * 0.05f;
        ExpectNear(Eye(), {std::cos(30.0f * t) * k, std::cos(40.0f * t) * k, std::cos(50.0f * t) * k});
    }
    camera->shakeTimer = 1.0f;
    for (int frame = 0; frame < 30; ++frame)
        camera->Update(kFrame);
    EXPECT_GT(camera->shakeTimer, 0.0f);
    for (int frame = 0; frame < 2; ++frame)
        camera->Update(kFrame);
    EXPECT_FLOAT_EQ(camera->shakeTimer, -1.0f);
    ExpectNear(Eye(), {0.0f, 0.0f, 0.0f});
}

TEST_F(CameraMoveTest, TheOutputKeepsTheNearPlaneAt0_06AndBlendsFromTheSourceUpToAllOfIt)
{
    camera->smoothedEye = Vec3f(1.0f, 2.0f, 3.0f);
    camera->smoothedTarget = Vec3f(1.0f, 2.0f, 13.0f);
    camera->ApplyOutput(Handle_Z(), 1.2f, 80.0f, 0.05f, 0.0f);
    EXPECT_FLOAT_EQ(ViewCamera().GetNear(), 0.06f);
    EXPECT_FLOAT_EQ(ViewCamera().GetFov(), 1.2f);
    EXPECT_FLOAT_EQ(camera->viewDistanceOut, 80.0f);
    ExpectNear(Eye(), {1.0f, 2.0f, 3.0f});

    camera->blendSource.eye = Vec3f(-5.0f, 0.0f, 0.0f);
    camera->blendSource.target = Vec3f(-5.0f, 0.0f, 10.0f);
    camera->blendSource.viewAngle = 0.5f;
    camera->blendSource.viewDistance = 40.0f;
    camera->blendSource.nearPlane = 0.3f;
    camera->blend.weight = 2.0f;
    camera->ApplyOutput(Handle_Z(), 1.2f, 80.0f, 0.05f, 0.0f);
    ExpectNear(Eye(), {-5.0f, 0.0f, 0.0f});
    ExpectNear(ViewCamera().GetTargetPoint(), {-5.0f, 0.0f, 10.0f});
    EXPECT_FLOAT_EQ(ViewCamera().GetFov(), 0.5f);
    EXPECT_FLOAT_EQ(ViewCamera().GetNear(), 0.3f);
    EXPECT_FLOAT_EQ(camera->viewDistanceOut, 40.0f);

    camera->blend.weight = 0.5f;
    camera->ApplyOutput(Handle_Z(), 1.2f, 80.0f, 0.05f, 0.0f);
    ExpectNear(Eye(), {-2.0f, 1.0f, 1.5f});
}

TEST(CameraStickTest, TheStickHasADeadZoneOfHalfAndTheInversionOptionsTurnIt)
{
    struct Case {
        float value;
        uint8_t horizontal;
        int32_t vertical;
        uint8_t moved;
        float x;
        float y;
    };
    const Case cases[] = {
        {0.4f, 0, 0, 0, 0.0f, 0.0f},
        {0.7f, 0, 1, 1, 0.2f, 0.2f},
        {0.7f, 1, 1, 1, -0.2f, 0.2f},
        {0.7f, 0, 0, 1, 0.2f, -0.2f},
        {-0.7f, 0, 1, 1, -0.2f, -0.2f},
    };
    for (const Case& c : cases) {
        ControlRecord record;
        // x is action 16 less 15 and y action 17 less 18.
        (c.value > 0.0f ? record.slots[16] : record.slots[15]).value = std::fabs(c.value);
        (c.value > 0.0f ? record.slots[17] : record.slots[18]).value = std::fabs(c.value);
        CameraControls controls;
        ReadCameraStick(record, c.horizontal, c.vertical, controls);
        EXPECT_EQ(controls.moved, c.moved) << c.value;
        EXPECT_NEAR(controls.x, c.x, 1e-6f) << c.value;
        EXPECT_NEAR(controls.y, c.y, 1e-6f) << c.value;
    }
}

TEST_F(CameraMoveTest, ADampingFactorOf0PutsTheEyeOnItsPlaceEveryFrameAnd1CoversOneFiftyFirstOfTheGapAFrame)
{
    Node_Z& look = PlacedNode({0.0f, 0.0f, 10.0f});
    camera->Command(CameraMove_G::kCommandCut, nullptr);
    FixedShot({0.0f, 0.0f, 0.0f}, look);
    camera->Update(kFrame);
    CameraSetup still;
    still.eyeDamping = 0.0f;
    still.targetDamping = 0.0f;
    camera->Command(CameraMove_G::kCommandSmooth, &still);
    camera->setup.point = Vec3f(4.0f, 0.0f, 0.0f);
    camera->Update(kFrame);
    ExpectNear(Eye(), {4.0f, 0.0f, 0.0f});

    CameraSetup smooth;
    camera->Command(CameraMove_G::kCommandSmooth, &smooth);
    camera->setup.point = Vec3f(14.0f, 0.0f, 0.0f);
    camera->Update(kFrame);
    EXPECT_NEAR(Eye().x, 4.0f + 10.0f * (1.0f - 1.0f / 1.02f), 1e-4f);

    // The swing around focus A covers 1 - 1/1.5 of its gap whatever the factors say.
    CameraSetup orbit;
    orbit.focusA = look.GetHandle();
    camera->Command(CameraMove_G::kModeOrbit, &orbit);
    camera->Update(kFrame);
    const Vec3f before = camera->smoothedEye;
    camera->Update(kFrame);
    const Vec3f expected = before + (camera->desiredEye - before) * (1.0f - 1.0f / 1.5f);
    ExpectNear(camera->smoothedEye, expected, 1e-3f);
}

TEST_F(CameraMoveTest, ASmallTwoShotLooksAtAFromJustBeforeBToTheSideAndAbove)
{
    Node_Z& a = PlacedNode({0.0f, 0.0f, 10.0f});
    Node_Z& b = PlacedNode({0.0f, 0.0f, 0.0f});
    CameraSetup setup;
    setup.focusA = a.GetHandle();
    setup.focusB = b.GetHandle();
    setup.sizeClass = 0;
    camera->Command(CameraMove_G::kCommandCut, nullptr);
    camera->Command(CameraMove_G::kModeTwoShot, &setup);
    camera->Update(kFrame);
    // u = +z; the side vector (u.z, 0, -u.x) x sign, the sign +1 when the direction lies along
    // the shared axis and -1 otherwise.
    const float sign = camera->sideSign;
    ExpectNear(Eye(), {0.3f * sign, 0.15f, 0.2f});
    ExpectNear(ViewCamera().GetTargetPoint(), {0.0f, 0.0f, 10.0f});
}

TEST_F(CameraMoveTest, TheSideSignKeepsTheCameraOnOneSideAndTheAxisTurnsOnlyBeyond60Degrees)
{
    Node_Z& a = PlacedNode({0.0f, 0.0f, 0.0f});
    Node_Z& b = PlacedNode({0.0f, 0.0f, 0.0f});
    CameraSetup setup;
    setup.focusA = a.GetHandle();
    setup.focusB = b.GetHandle();
    struct Case {
        Vec3f fromBToA;
        float sign;
        Vec3f axis;
    };
    // The axis starts at +x: a direction 50 degrees off keeps it, one 70 degrees off replaces it.
    const float c50 = std::cos(0.8726646f);
    const float s50 = std::sin(0.8726646f);
    const Case cases[] = {
        {{c50, 0.0f, s50}, 1.0f, {1.0f, 0.0f, 0.0f}},
        {{-c50, 0.0f, s50}, -1.0f, {1.0f, 0.0f, 0.0f}},
        // Square to the axis: the dot product is not positive, so the opposite direction is taken.
        {{0.0f, 0.0f, -1.0f}, -1.0f, {0.0f, 0.0f, 1.0f}},
        {{0.0f, 0.0f, 1.0f}, 1.0f, {0.0f, 0.0f, 1.0f}},
        {{0.0f, 0.0f, 0.0f}, -1.0f, {0.0f, 0.0f, 1.0f}},
    };
    CameraMove_G::sharedSideAxis = Vec3f(1.0f, 0.0f, 0.0f);
    for (const Case& c : cases) {
        b.SetPosition(Vec3f(0.0f, 0.0f, 0.0f) - c.fromBToA * 4.0f);
        b.Update();
        camera->Command(CameraMove_G::kModeTwoShot, &setup);
        camera->Update(kFrame);
        EXPECT_FLOAT_EQ(camera->sideSign, c.sign) << c.fromBToA.x << " " << c.fromBToA.z;
        ExpectNear(CameraMove_G::sharedSideAxis, c.axis);
    }
}

TEST_F(CameraMoveTest, AFixedShotWithoutFocusBStandsAtTheSetUpPoint)
{
    Node_Z& look = PlacedNode({0.0f, 0.0f, 10.0f});
    Node_Z& stand = PlacedNode({5.0f, 1.0f, 0.0f});
    camera->Command(CameraMove_G::kCommandCut, nullptr);
    CameraSetup setup;
    setup.focusA = look.GetHandle();
    setup.point = Vec3f(-3.0f, 2.0f, 0.0f);
    setup.viewAngle = 0.7f;
    camera->Command(CameraMove_G::kModeFixed, &setup);
    camera->Update(kFrame);
    ExpectNear(Eye(), {-3.0f, 2.0f, 0.0f});
    EXPECT_FLOAT_EQ(ViewCamera().GetFov(), 0.7f);
    setup.focusB = stand.GetHandle();
    camera->Command(CameraMove_G::kModeFixed, &setup);
    camera->Update(kFrame);
    ExpectNear(Eye(), {5.0f, 1.0f, 0.0f});
}

TEST(CameraGeometryTest, TheViewpointSearchTakesTheMiddleOfTheLongestFreeRunOrTheFarthestObstacle)
{
    struct Case {
        const char* what;
        uint32_t freeMask;
        int32_t farthest;
        int32_t expected;
        bool anyFree;
    };
    const Case cases[] = {
        {"every direction free", 0xFFFF, -1, 8, true},
        {"one free direction", 1u << 5, -1, 5, true},
        {"a run wrapping past 15", (1u << 14) | (1u << 15) | 1u | 2u | 4u, -1, 0, true},
        {"none free", 0, 11, 11, false},
        {"none free, no reach", 0, -1, 15, false},
    };
    for (const Case& c : cases) {
        bool blocked[16];
        float reach[16];
        for (int32_t i = 0; i < 16; ++i) {
            blocked[i] = (c.freeMask & (1u << i)) == 0;
            reach[i] = blocked[i] ? (i == c.farthest ? 3.0f : (c.farthest >= 0 ? 1.0f : 0.0f)) : 5.0f;
        }
        bool anyFree = false;
        EXPECT_EQ(ChooseFreeViewpoint(blocked, reach, anyFree), c.expected) << c.what;
        EXPECT_EQ(anyFree, c.anyFree) << c.what;
    }
    // With no world every direction is free: straight opposite the start direction +x.
    Vec3f out;
    EXPECT_TRUE(FindFreeViewpoint(CameraQuery{}, {1.0f, 0.0f, 1.0f}, out, 2.0f));
    ExpectNear(out, {-1.0f, 0.0f, 1.0f}, 1e-5f);
}

TEST(CameraGeometryTest, ARateOf1LeavesTheValueAndAStepAbove1JumpsToTheTarget)
{
    float out = 0.0f;
    DampFloatTowardsClamped(3.0f, 10.0f, 1.0f, 0.033f, out);
    EXPECT_FLOAT_EQ(out, 3.0f);
    DampFloatTowardsClamped(3.0f, 10.0f, 5.0f, 0.033f, out);
    EXPECT_FLOAT_EQ(out, 10.0f);
    Vec3f moved;
    DampVector({0.0f, 0.0f, 0.0f}, moved, {2.0f, 0.0f, 0.0f}, 1.1f, 0.01f);
    const float step = 0.1f * 30.30303f * 0.01f;
    EXPECT_NEAR(moved.x, 2.0f * step * (1.0f - step * 0.5f), 1e-6f);
    Vec3f clipped;
    ClipVectorToPlane({0.0f, 2.0f, 0.0f}, {1.0f, -3.0f, 0.0f}, clipped);
    ExpectNear(clipped, {1.0f, 0.0f, 0.0f});
    ClipVectorToPlane({0.0f, 2.0f, 0.0f}, {1.0f, 3.0f, 0.0f}, clipped);
    ExpectNear(clipped, {1.0f, 3.0f, 0.0f});
}

} // namespace
