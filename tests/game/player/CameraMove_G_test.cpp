/*
 * Drives the game camera, its agent, its fog link, the free-flying user camera and the camera
 * maths, and checks what reaches the view node, the view camera and the fog volume. A CameraMove_G
 * test sends requests through Command, which hold until the next Update picks the shot, smooths it
 * and writes eye, target and angle to viewport 0; some tests skip that path and call ApplyOutput
 * on hand-set state. The fixtures build on each other: a wired viewport, then a fog node beside
 * it, then a scripted pad with a local player. State outside the fixtures, such as the shared side
 * axis, the installed services and the debug view angle, outlives a test, so it has to be set or
 * put back by hand.
 */
#include "game/player/CameraMove_G.h"

#include "engine/agents/ABC_ScriptManager.h"
#include "engine/anim/BoneNode_Z.h"
#include "engine/kernel/InputPlatForm_Z.h"
#include "engine/scene/UserDefine_Z.h"
#include "engine/world/Camera_Z.h"
#include "engine/world/HFog_Z.h"
#include "game/agents/ControlRecord.h"
#include "game/agents/GameDebugFlags.h"
#include "game/player/CameraUser_C.h"
#include "game/player/CameraGeometry.h"
#include "tests/engine/anim/AnimFixture.h"
#include "tests/game/player/CreatureFixture.h"
#include "tests/support/MathsExpect.h"
#include "tests/support/ScopedSlot.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

// This is 0.033 s. The damping formulas scale a rate by 30.30303 times the time step, so over one
// such frame that product is 1 and a rate acts at face value.
constexpr float kFrame = 1.0f / 30.30303f;

/// A camera driving viewport 0, whose camera node is the game's view node, over the game's world.
class CameraMoveTest : public CreatureFixture {
protected:
    CameraMoveTest()
    {
        camera = Get<CameraMove_G>(classes->NewObjectAutoName("CameraMove_G"));
        EXPECT_NE(camera, nullptr);
        // The camera finds its output through the viewport with its index, so the viewport must
        // name the view node and the world before the first update.
        Viewport_Z& viewport = renderer.GetViewport(0);
        viewport.camera = game->GetViewNode(0);
        viewport.world = game->GetWorld();
        camera->viewportIndex = 0;
    }

    Node_Z& ViewNode() { return *Get<Node_Z>(game->GetViewNode(0)); }
    // The view node has to carry a Camera_Z: on another object the cast gives null and the
    // dereference is undefined.
    Camera_Z& ViewCamera() { return *dynamic_cast<Camera_Z*>(ViewNode().object); }
    // Reads the world matrix, so a node moved by hand must be updated before this shows its new
    // place.
    Vec3f Eye() { return ViewNode().GetWorldMatrix().Translation(); }

    /// A fixed shot (mode 4) from the point, looking at the node.
    void FixedShot(const Vec3f& eye, Node_Z& look)
    {
        // Focus B stays unset, which makes the point itself the eye. Nothing moves until the next
        // Update.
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
    // Only the first request sets a size class. Finding 1 afterwards shows that the winning set-up
    // replaces the earlier one whole instead of being merged into it.
    a.sizeClass = 2;
    CameraSetup b;
    b.focusA = second.GetHandle();
    b.point = Vec3f(3.0f, 2.0f, 1.0f);
    camera->Command(CameraMove_G::kModeStatic, &a);
    camera->Command(CameraMove_G::kModeFixed, &b);
    EXPECT_EQ(camera->currentMode, CameraMove_G::kModeGame) << "modes change only at the update";
    // The cut is sent last, yet it does not displace the waiting mode: the update still enters the
    // fixed shot and already stands at its point.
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
    // Only code 12 without a snap expects no restart. Code 11 restarts the game camera with or
    // without the snap, and code 12 needs it.
    for (const Case& c : {Case{12, 0, 0}, Case{12, 1, 1}, Case{11, 0, 1}, Case{11, 1, 1}}) {
        camera->Update(kFrame);
        // Cleared after an update and before the command, so a 1 read below can only come from
        // this row and not from the one before it.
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
    // The fixed shot is not requested again between rows, so each mode has to hand on the same
    // output for the next row to pass.
    for (const int32_t mode : {0, 9, 10, 23, 40}) {
        camera->Command(mode, nullptr);
        camera->Update(kFrame);
        // The first update entered the mode; the second runs with a point far from the frozen eye.
        // A mode that still computed a shot from the set-up would carry the camera towards (50,
        // 50, 50).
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
    // With the shot at the origin, the eye read back later is the shake offset alone.
    FixedShot({0.0f, 0.0f, 0.0f}, look);
    camera->Update(kFrame);
    CameraSetup shake;
    shake.shakeAmplitude = 2.0f;
    camera->Command(CameraMove_G::kCommandShake, &shake);
    EXPECT_FLOAT_EQ(camera->shakeTimer, 1.0f);
    EXPECT_FLOAT_EQ(camera->shakeAmplitude, 2.0f);
    camera->Command(CameraMove_G::kCommandShake, nullptr);
    EXPECT_FLOAT_EQ(camera->shakeAmplitude, 0.3f) << "without a set-up";
    // The command without a set-up has just lowered the amplitude to 0.3, so the value used in the
    // expected offsets is put back.
    camera->shakeAmplitude = 2.0f;
    for (const float t : {0.999999f, 0.5f, 0.25f}) {
        // The timer is set by hand and ApplyOutput called directly, so each phase is exact and no
        // frame time is taken off it.
        camera->shakeTimer = t;
        camera->ApplyOutput(Handle_Z(), 1.0f, 100.0f, 0.05f, 0.0f);
        // The envelope (1 - t) * t is 0 at both ends and 0.25 at t = 0.5. With amplitude 2 and the
        // factor 0.05, k is 0.025 at the half and 0.01875 at t = 0.25. The three axes swing at
        // different rates, 30, 40 and 50.
        const float k = (1.0f - t) * t * 2.0f * 0.05f;
        ExpectNear(Eye(), {std::cos(30.0f * t) * k, std::cos(40.0f * t) * k, std::cos(50.0f * t) * k});
    }
    camera->shakeTimer = 1.0f;
    for (int frame = 0; frame < 30; ++frame)
        camera->Update(kFrame);
    // Thirty frames of 0.033 s use up 0.99 of the second, so about 0.01 is left. The 31st frame
    // passes zero, after which the timer rests at -1 and the eye returns to its unshaken place.
    EXPECT_GT(camera->shakeTimer, 0.0f);
    for (int frame = 0; frame < 2; ++frame)
        camera->Update(kFrame);
    EXPECT_FLOAT_EQ(camera->shakeTimer, -1.0f);
    ExpectNear(Eye(), {0.0f, 0.0f, 0.0f});
}

TEST_F(CameraMoveTest, TheOutputKeepsTheNearPlaneAt0_06AndBlendsFromTheSourceUpToAllOfIt)
{
    // ApplyOutput starts from the smoothed pair, so setting it directly leaves out the shot
    // selection and the damping of a full update.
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
    // A weight above 1 counts as 1. Taken as it stands, 2 would overshoot the source and put the
    // eye at x = 1 + 2 * (-6) = -11 instead of -5.
    camera->blend.weight = 2.0f;
    camera->ApplyOutput(Handle_Z(), 1.2f, 80.0f, 0.05f, 0.0f);
    ExpectNear(Eye(), {-5.0f, 0.0f, 0.0f});
    ExpectNear(ViewCamera().GetTargetPoint(), {-5.0f, 0.0f, 10.0f});
    EXPECT_FLOAT_EQ(ViewCamera().GetFov(), 0.5f);
    EXPECT_FLOAT_EQ(ViewCamera().GetNear(), 0.3f);
    EXPECT_FLOAT_EQ(camera->viewDistanceOut, 40.0f);

    // Half way between the smoothed eye (1, 2, 3) and the source eye (-5, 0, 0) is (-2, 1, 1.5).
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
    // The dead zone is subtracted and the rest is not stretched: 0.7 gives 0.2, where a rescaled
    // stick would give 0.4. The two options work in opposite senses, since a horizontal 1 negates
    // x but a vertical 0 negates y.
    const Case cases[] = {
        {0.4f, 0, 0, 0, 0.0f, 0.0f},
        {0.7f, 0, 1, 1, 0.2f, 0.2f},
        {0.7f, 1, 1, 1, -0.2f, 0.2f},
        {0.7f, 0, 0, 1, 0.2f, -0.2f},
        {-0.7f, 0, 1, 1, -0.2f, -0.2f},
    };
    for (const Case& c : cases) {
        // A new record for each row, with one slot of each opposing pair filled by the magnitude.
        // The value -0.7 goes into slots 15 and 18, so both differences are -0.7 and leave the
        // dead zone as -0.2.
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
    // The set-up in use is edited in place instead of sending a new mode, so the shot goes on and
    // only the eye's goal jumps. That leaves the damping as the one thing that decides how far the
    // eye travels.
    camera->setup.point = Vec3f(4.0f, 0.0f, 0.0f);
    camera->Update(kFrame);
    ExpectNear(Eye(), {4.0f, 0.0f, 0.0f});

    CameraSetup smooth;
    camera->Command(CameraMove_G::kCommandSmooth, &smooth);
    camera->setup.point = Vec3f(14.0f, 0.0f, 0.0f);
    camera->Update(kFrame);
    // The share 1 - 1/1.02 is 1/51, about 0.0196. Of the gap of 10 from x = 4 to x = 14 the eye
    // covers about 0.196 and stands near 4.196.
    EXPECT_NEAR(Eye().x, 4.0f + 10.0f * (1.0f - 1.0f / 1.02f), 1e-4f);

    // The swing around focus A covers 1 - 1/1.5 of its gap whatever the factors say.
    CameraSetup orbit;
    orbit.focusA = look.GetHandle();
    camera->Command(CameraMove_G::kModeOrbit, &orbit);
    camera->Update(kFrame);
    // The smoothed eye is copied because the next update overwrites it, while desiredEye is read
    // after that update so that the expectation uses the very goal it aimed at. A third of the gap
    // is covered.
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
    // From B at the origin the eye goes 0.2 along u, 0.3 along the side vector and 0.15 up. The
    // sign is read back and not fixed, because the shared axis is static and may hold what an
    // earlier test left in it.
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
    // The order matters, as each row starts from the axis the previous one left. At 50 degrees the
    // dot product is about 0.643, above cos 60 = 0.5, so +x stays and only the sign follows the
    // dot product. The third row is square to +x and turns the axis to +z. The last row has no
    // direction: its dot product is 0, which gives sign -1 and leaves the axis alone.
    const Case cases[] = {
        {{c50, 0.0f, s50}, 1.0f, {1.0f, 0.0f, 0.0f}},
        {{-c50, 0.0f, s50}, -1.0f, {1.0f, 0.0f, 0.0f}},
        // Square to the axis: the dot product is not positive, so the opposite direction is taken.
        {{0.0f, 0.0f, -1.0f}, -1.0f, {0.0f, 0.0f, 1.0f}},
        {{0.0f, 0.0f, 1.0f}, 1.0f, {0.0f, 0.0f, 1.0f}},
        {{0.0f, 0.0f, 0.0f}, -1.0f, {0.0f, 0.0f, 1.0f}},
    };
    // The axis is static, so it is set here to make the first row independent of tests run before.
    CameraMove_G::sharedSideAxis = Vec3f(1.0f, 0.0f, 0.0f);
    for (const Case& c : cases) {
        // A stays at the origin, so placing B at minus four times the direction makes B to A point
        // along it. The zero direction puts both nodes on one spot.
        b.SetPosition(Vec3f(0.0f, 0.0f, 0.0f) - c.fromBToA * 4.0f);
        // SetPosition alone is not enough: the update brings the world matrix in line before the
        // camera measures the direction.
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
    // The point keeps its old value, so an eye at (5, 1, 0) shows that focus B takes precedence
    // over it.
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
    // The middle is the start of the run plus half its length, modulo 16. All free starts at 0
    // with length 16 and gives 8; the wrapping run starts at 14 with length 5 and gives 14 + 2 =
    // 16, which is 0. When nothing is free the farthest reach decides, and when the reaches are
    // all 0 the answer is 15.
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
            // A free direction reaches 5. A blocked one reaches 3 if it is the row's farthest, 1
            // if another is, and 0 when the row names none, so there is at most one longest reach
            // among the blocked.
            reach[i] = blocked[i] ? (i == c.farthest ? 3.0f : (c.farthest >= 0 ? 1.0f : 0.0f)) : 5.0f;
        }
        bool anyFree = false;
        EXPECT_EQ(ChooseFreeViewpoint(blocked, reach, anyFree), c.expected) << c.what;
        EXPECT_EQ(anyFree, c.anyFree) << c.what;
    }
    // With no world every direction is free: straight opposite the start direction +x.
    Vec3f out;
    // Eight of sixteen directions is half a turn. Two units along -x from (1, 0, 1) give (-1, 0,
    // 1), and the small tolerance allows for rounding.
    EXPECT_TRUE(FindFreeViewpoint(CameraQuery{}, {1.0f, 0.0f, 1.0f}, out, 2.0f));
    ExpectNear(out, {-1.0f, 0.0f, 1.0f}, 1e-5f);
}

using CameraHeadTest = AnimTest;

TEST_F(CameraHeadTest, TheLookPointRisesToBone15OfASkeletonWithMoreThan15BonesTurnedByTheNode)
{
    // A chain of bones, each half a unit above its parent: bone 15 stands 7.5 above the root.
    const auto chain = [](int32_t count) {
        std::vector<std::pair<std::string, int32_t>> bones;
        // The parent index is i - 1, so bone 0 gets -1 and becomes the root.
        for (int32_t i = 0; i < count; ++i)
            bones.emplace_back("B" + std::to_string(i), i - 1);
        SkelPayload payload = MakeSkelPayload(bones);
        // The root is left out and stays at its own place, so bone 15 is fifteen steps of 0.5
        // away, which makes 7.5.
        for (size_t i = 1; i < payload.bones.size(); ++i)
            payload.bones[i].localPosition = {0.0f, 0.5f, 0.0f};
        return payload;
    };
    const Quat quarterTurnAboutZ = Quat::FromAxisAngle({0.0f, 0.0f, 1.0f}, 1.5707964f);
    Skel_Z shortSkeleton;
    ASSERT_TRUE(LoadSkel(shortSkeleton, chain(15)));
    shortSkeleton.LinkHandles();
    Skel_Z longSkeleton;
    ASSERT_TRUE(LoadSkel(longSkeleton, chain(16)));
    longSkeleton.LinkHandles();
    // The bones hold places relative to their parents, so the world pass has to run from the root
    // before bone 15's height can be read.
    BoneNode_Z::UpdateWorldRecursive(*longSkeleton.GetRoot());
    ExpectNear(CameraHeadOffset(&longSkeleton, Quat()), Vec3f(0.0f, 7.5f, 0.0f), 1e-4f);
    // A quarter turn about z carries +y to -x, so the offset is rotated by the node and does not
    // stay upright in the world.
    ExpectNear(CameraHeadOffset(&longSkeleton, quarterTurnAboutZ), Vec3f(-7.5f, 0.0f, 0.0f), 1e-4f);
    ExpectNear(CameraHeadOffset(&shortSkeleton, Quat()), Vec3f(), 0.0f); // 15 bones have no head
    ExpectNear(CameraHeadOffset(nullptr, Quat()), Vec3f(), 0.0f);
}

TEST(CameraGeometryTest, ARateOf1LeavesTheValueAndAStepAbove1JumpsToTheTarget)
{
    float out = 0.0f;
    // The rate less 1 is what moves the value. A rate of 1 gives a step of 0; the rate of 5 below
    // gives 4 * 30.30303 * 0.033, about 4, which is capped so that the value lands on the target
    // without passing it.
    DampFloatTowardsClamped(3.0f, 10.0f, 1.0f, 0.033f, out);
    EXPECT_FLOAT_EQ(out, 3.0f);
    DampFloatTowardsClamped(3.0f, 10.0f, 5.0f, 0.033f, out);
    EXPECT_FLOAT_EQ(out, 10.0f);
    Vec3f moved;
    DampVector({0.0f, 0.0f, 0.0f}, moved, {2.0f, 0.0f, 0.0f}, 1.1f, 0.01f);
    const float step = 0.1f * 30.30303f * 0.01f;
    // The step is about 0.0303 and is eased by (1 - step / 2), so the vector covers about 0.0597
    // of the 2 units.
    EXPECT_NEAR(moved.x, 2.0f * step * (1.0f - step * 0.5f), 1e-6f);
    Vec3f clipped;
    // The normal has length 2 on purpose. The dot product is -6, and the part to remove is -6 / 4
    // times the normal, or (0, -3, 0); skipping the division by the squared length would leave y
    // at 9. The second vector points to the normal's side and passes unchanged.
    ClipVectorToPlane({0.0f, 2.0f, 0.0f}, {1.0f, -3.0f, 0.0f}, clipped);
    ExpectNear(clipped, {1.0f, 0.0f, 0.0f});
    ClipVectorToPlane({0.0f, 2.0f, 0.0f}, {1.0f, 3.0f, 0.0f}, clipped);
    ExpectNear(clipped, {1.0f, 3.0f, 0.0f});
}


/// The game camera agent that counts how often its behaviour's action ran.
class CountingCameraAgent : public CameraAgent_G {
public:
    // Counts first and then forwards every code to the base behaviour, so counting does not alter
    // the answers or the state changes.
    int32_t GameCameraBehavior(BehaviorCode code, BehaviorInstance* instance) override
    {
        if (code == BehaviorCode::StateAction0)
            ++actions;
        return CameraAgent_G::GameCameraBehavior(code, instance);
    }
    int32_t actions = 0;
};

class CameraAgentTest : public CreatureFixture {
protected:
    // The counting class has to be registered before an agent is made, since the module creates
    // agents by class name.
    CameraAgentTest() { classes->RegisterClass("CameraAgent_G", "CountingCameraAgent", &Construct<CountingCameraAgent>); }

    CountingCameraAgent& NewCameraAgent()
    {
        Handle_Z made;
        // Creation through the module also initialises the agent and starts its behaviour. An
        // agent merely constructed has no behaviour instance.
        module->NewAgentByClassName("CountingCameraAgent", nullptr, made);
        auto* agent = Get<CountingCameraAgent>(made);
        EXPECT_NE(agent, nullptr);
        return *agent;
    }
    static BehaviorInstance* GameCameraInstance(const CameraAgent_G& agent)
    {
        // An agent's behaviours form a linked list, and the game camera's one is known by its
        // entry function. The result is null when that behaviour is not attached.
        for (BehaviorInstance* instance = agent.GetBehaviors(); instance != nullptr; instance = instance->next)
            if (instance->entry == CameraAgent_G::kGameCameraBehavior)
                return instance;
        return nullptr;
    }
};

TEST_F(CameraAgentTest, TheBehaviourEntryAnswersEachCodeAsTheProtocolSays)
{
    CountingCameraAgent& agent = NewCameraAgent();
    BehaviorInstance* instance = GameCameraInstance(agent);
    ASSERT_NE(instance, nullptr) << "Init applies event 0, which starts the behaviour";
    CameraAgent_G bare;
    struct Case {
        const char* what;
        int32_t code;
        uint16_t flags;
        int16_t state;
        bool withInstance;
        int32_t answer;
    };
    // For codes 3 and 4 the clear rows set the other flag, so an answer of 0 shows that each code
    // looks at its own bit and not at flags in general. Code 6 returns the stored state itself,
    // which is why 3 comes back as 3.
    const Case cases[] = {
        {"active bit set", 3, BehaviorInstance::kActive, 0, true, 1},
        {"active bit clear", 3, BehaviorInstance::kStarted, 0, true, 0},
        {"started bit set", 4, BehaviorInstance::kStarted, 0, true, 1},
        {"started bit clear", 4, BehaviorInstance::kActive, 0, true, 0},
        {"resume point", 6, 0, 3, true, 3},
        {"resume point without instance", 6, 0, 0, false, kBehaviorNoState},
        {"registration", 7, 0, 0, true, 1},
        {"key declaration", 8, 0, 0, false, 1},
        {"finished", 11, 0, BehaviorInstance::kFinished, true, 1},
        {"running", 11, 0, 0, true, 2},
        {"wait's action", 15, 0, 0, true, 1},
        {"can start", 9, 0, 0, true, 2},
        {"on start", 10, 0, 0, true, 2},
        {"on end", 12, 0, 0, true, 2},
        {"idle", 13, 0, 0, true, 2},
        {"no message 101", 14, 0, 0, true, 0},
    };
    for (const Case& c : cases) {
        // Flags and state are written anew for each row, so a code that changes them cannot affect
        // the rows after it.
        instance->flags = c.flags;
        instance->state = c.state;
        EXPECT_EQ(agent.GameCameraBehavior(static_cast<BehaviorCode>(c.code), c.withInstance ? instance : nullptr),
                  c.answer)
            << c.what;
    }
    // Without an instance of its own an agent is neither active nor started.
    EXPECT_EQ(bare.GameCameraBehavior(BehaviorCode::IsActive, nullptr), 0);
    EXPECT_EQ(bare.GameCameraBehavior(BehaviorCode::IsStarted, nullptr), 0);
    // Start, stop and rearm act on the agent's instance.
    instance->flags = BehaviorInstance::kStarted | BehaviorInstance::kActive;
    instance->state = 0;
    // With null passed, the agent uses the instance it owns. Both bits were set just before, so
    // the 0 read next is the work of Stop and not of a behaviour that never ran.
    EXPECT_EQ(agent.GameCameraBehavior(BehaviorCode::Stop, nullptr), 1);
    EXPECT_EQ(agent.GameCameraBehavior(BehaviorCode::IsActive, nullptr), 0);
    EXPECT_EQ(agent.GameCameraBehavior(BehaviorCode::Start, nullptr), 1);
    EXPECT_EQ(agent.GameCameraBehavior(BehaviorCode::IsActive, nullptr), 1);
    EXPECT_EQ(agent.GameCameraBehavior(BehaviorCode::Rearm, nullptr), 1);
}

TEST_F(CameraAgentTest, TheBehaviourActsOnlyOnMessage101)
{
    CountingCameraAgent& agent = NewCameraAgent();
    agent.PostMsgNoSender(CameraAgent_G::kMsgWait + 1, 0.0f);
    // The message was posted with no delay, so an update with a time step of 0 is enough to
    // deliver it. The neighbouring number is tried first, while the count is still 0.
    ABC_ScriptManager::Instance()->Update(0.0f);
    EXPECT_EQ(agent.actions, 0);
    agent.PostMsgNoSender(CameraAgent_G::kMsgWait, 0.0f);
    ABC_ScriptManager::Instance()->Update(0.0f);
    EXPECT_EQ(agent.actions, 1);
}

TEST_F(CameraAgentTest, TheGameCameraIsItsEngineWakesOnlyWhileFollowingAMoverAndTakesItsMessages)
{
    CountingCameraAgent& agent = NewCameraAgent();
    auto* move = Get<CameraMove_G>(agent.cameraMove);
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(agent.GetTargetHandleRef(), agent.cameraMove);
    // Parking first gives the wake-up something to change: the agent must stay off the scheduled
    // list until it has a mover to follow.
    agent.Park();
    agent.WakeUp();
    EXPECT_FALSE(move->IsActive()) << "no followed mover: nothing";
    EXPECT_NE(agent.GetRunList(), RunList::Scheduled);
    agent.AttachToTarget(PlacedNode({0.0f, 0.0f, 0.0f}).GetHandle());
    agent.WakeUp();
    EXPECT_TRUE(move->IsActive());
    // A point other than zero is stored first, so that the clearing is visible. The message goes
    // to the agent and has to reach its camera through the manipulator target.
    move->lookPoint = Vec3f(1.0f, 2.0f, 3.0f);
    agent.SendManipulatorMessage(CameraEngineZone_Z::kMsgClearLookPoint, 0.0f);
    ExpectNear(move->lookPoint, Vec3f());
}


/// The game camera of viewport 0 with a fog volume among the world's top-level nodes.
class CameraFogTest : public CameraMoveTest {
protected:
    Node_Z& FogNode(const char* params)
    {
        // The node hangs directly under the game's root, where the search for a fog looks. The fog
        // is its object, and the parameters are the text linked to the same node.
        Node_Z& node = MakeNode(RootOf(*game));
        auto* fog = Get<HFog_Z>(classes->NewObjectAutoName("HFog_Z"));
        EXPECT_NE(fog, nullptr);
        // A marker value: a later test reads it again to show that placing the fog leaves its
        // colour alone.
        fog->colour[0] = 0.5f;
        node.object = fog;
        auto* text = Get<UserDefine_Z>(classes->NewObjectAutoName("UserDefine_Z"));
        text->SetText(params);
        node.linkedObject = text;
        return node;
    }
    HFog_Z& FogOf(Node_Z& node) { return *dynamic_cast<HFog_Z*>(node.object); }

    /// The view camera at the eye looking at the target, seeing that far.
    void Look(const Vec3f& eye, const Vec3f& target, float far = 100.0f)
    {
        ViewCamera().SetTargetPoint(target);
        ViewCamera().SetFarAndLimit(far);
        ViewNode().SetPosition(eye);
        // Refreshes the world matrix, from which the eye is read. Without it the view would still
        // stand at its previous place.
        ViewNode().Update();
    }
};

TEST_F(CameraFogTest, TheFogParametersReadAsNumbersNeverBelowZero)
{
    struct Case {
        const char* text;
        float fraction;
        uint8_t linked;
    };
    // The key is matched without regard to case and a carriage return does not spoil the number.
    // Text that is no number counts as 0, a negative one is raised to 0, and LINKTOCAMERA links by
    // its presence, with or without something after it.
    for (const Case& c : {Case{"DELTAFOG -0.5\n", 0.0f, 0}, Case{"DELTAFOG 0.1\nLINKTOCAMERA\n", 0.1f, 1},
                          Case{"deltafog 0.25\r\n", 0.25f, 0}, Case{"DELTAFOG thick\nLINKTOCAMERA 1\n", 0.0f, 1},
                          Case{"", 0.0f, 0}}) {
        CameraFogLink link;
        // Set to 5 beforehand, so the rows that expect 0 prove that reading resets the fraction
        // and does not merely leave it.
        link.extraFraction = 5.0f;
        link.ReadParams(FogNode(c.text));
        EXPECT_FLOAT_EQ(link.extraFraction, c.fraction) << c.text;
        EXPECT_EQ(link.linkedToCamera, c.linked) << c.text;
    }
}

TEST_F(CameraFogTest, ALinkedFogJumpsAroundTheViewThenGlidesToANewViewDistance)
{
    Node_Z& node = FogNode("LINKTOCAMERA\nDELTAFOG 0.1\n");
    camera->BindWorld(game->GetHandle());
    EXPECT_EQ(camera->fogLink.fogNode, node.GetHandle());
    Look({0.0f, 2.0f, 0.0f}, {1.0f, 2.0f, 0.0f});
    camera->UpdateFogLink(kFrame);
    HFog_Z& fog = FogOf(node);
    // The size is the view distance plus the extra fraction, 100 * 1.1 = 110. The offset of 10 is
    // the excess, so the centre stands 110 - 10 = 100 ahead of the eye, at x = 100.
    ExpectNear(fog.size, {110.0f, 110.0f, 110.0f});
    EXPECT_FLOAT_EQ(camera->fogLink.offset, 10.0f);
    ExpectNear(fog.position, {100.0f, 2.0f, 0.0f}, 1e-3f);
    // Its y axis points from the look-at point back to the eye.
    ExpectNear(Quat::RotateVector(fog.orientation, {0.0f, 1.0f, 0.0f}), {-1.0f, 0.0f, 0.0f}, 1e-4f);
    EXPECT_FLOAT_EQ(fog.colour[0], 0.5f);

    // Doubling the view distance moves the goal to 220. The first placement jumped, but this one
    // must land strictly between the old size and the new.
    Look({0.0f, 2.0f, 0.0f}, {1.0f, 2.0f, 0.0f}, 200.0f);
    camera->UpdateFogLink(kFrame);
    EXPECT_GT(fog.size.x, 110.0f);
    EXPECT_LT(fog.size.x, 220.0f) << "later placements glide";
    // Six hundred frames are nearly 20 seconds, long enough for the glide to come within 0.01 of
    // its goal.
    for (int i = 0; i < 600; ++i)
        camera->UpdateFogLink(kFrame);
    EXPECT_NEAR(fog.size.x, 220.0f, 1e-2f);
    EXPECT_NEAR(fog.position.x, 200.0f, 1e-2f) << "once settled the centre stands a view distance ahead";
}

TEST_F(CameraFogTest, ACameraWithoutADirectionKeepsTheLastPlacement)
{
    Node_Z& node = FogNode("LINKTOCAMERA\n");
    camera->BindWorld(game->GetHandle());
    Look({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
    camera->UpdateFogLink(kFrame);
    const Vec3f placed = FogOf(node).position;
    // The first target lies on the eye, so there is no direction to normalise and a careless
    // division would give NaN. The second looks along +z with no x part and is held to the same
    // expectation. The eye moved 5 units, so an unchanged position means the placement was
    // skipped.
    for (const Vec3f& target : {Vec3f(5.0f, 0.0f, 0.0f), Vec3f(5.0f, 0.0f, 9.0f)}) {
        Look({5.0f, 0.0f, 0.0f}, target);
        camera->UpdateFogLink(kFrame);
        ExpectNear(FogOf(node).position, placed);
        EXPECT_FALSE(std::isnan(FogOf(node).orientation.w));
    }
}

TEST_F(CameraFogTest, AWorldWithoutFogLeavesTheLinkEmpty)
{
    camera->BindWorld(game->GetHandle());
    Look({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
    // With no fog to find, the update must still run through, and both the handle and the lookup
    // stay null.
    camera->UpdateFogLink(kFrame);
    EXPECT_EQ(camera->fogLink.fogNode.Get(), nullptr);
    EXPECT_EQ(camera->fogLink.Fog(), nullptr);
}

TEST_F(CameraFogTest, TheCameraSearchesAtOnceAfterALongMoveElseEveryHalfSecond)
{
    struct Case {
        float step;
        float dt;
        std::vector<int> searches;
    };
    // A move of 3 units sets off a search on every frame, though only 0.05 s passes. A move of 1
    // unit does not, so the timer decides: 0.5 s is two frames of 0.25 s, which gives frames 0, 2
    // and 4.
    for (const Case& c : {Case{3.0f, 0.05f, {0, 1, 2, 3, 4, 5}}, Case{1.0f, 0.25f, {0, 2, 4}}}) {
        // A new link drops the timer and the search position of the previous row, so both rows
        // begin with a search at frame 0.
        camera->fogLink = CameraFogLink();
        std::vector<int> searched;
        for (int frame = 0; frame < 6; ++frame) {
            Look({c.step * static_cast<float>(frame), 0.0f, 0.0f}, {c.step * static_cast<float>(frame), 0.0f, 1.0f});
            camera->UpdateFogLink(c.dt);
            // A search is recognised by its traces: it records the current position and refills
            // the timer. Both are needed, as the timer shows a search at frame 0 where the
            // position is still 0. The exact comparison holds because both sides come from the
            // same product.
            if (camera->fogLink.searchPosition.x == c.step * static_cast<float>(frame) &&
                camera->fogLink.searchTimer == CameraFogLink::kSearchPeriod)
                searched.push_back(frame);
        }
        EXPECT_EQ(searched, c.searches) << "step " << c.step;
    }
}


/// Camera services with one pad, controller 0.
class OnePadServices : public CameraServices {
public:
    int32_t ControllerOf(int32_t) override { return 0; }
    int32_t InputDeviceCount() override { return 1; }
    uint8_t HorizontalInversion() override { return 0; }
    // With a vertical option of 1 the stick's y keeps its sign, as the table of the stick test
    // shows.
    int32_t VerticalInversion() override { return 1; }
};

/// The user camera of viewport 0, over a world with a linked fog, and the local player whose pad
/// is a scripted input device: its channels go through the player's input context and the
/// player's mover into the control record that the camera reads.
class CameraUserTest : public CameraFogTest {
protected:
    CameraUserTest()
    {
        // The installed services are global, so the earlier ones are kept and put back by the
        // destructor before this fixture's own object goes away.
        previous = CameraServices::Current();
        CameraServices::Install(&services);
        CreateGameActionSet(input, module->gameActions);
        input.AddDevice();
        renderer.SetSplitType(1);
        // The fog must exist before a user camera is activated, because activation is when the
        // camera links the fog of its viewport's world.
        FogNode("LINKTOCAMERA\n");
        Look({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    }
    ~CameraUserTest() override
    {
        CameraServices::Install(previous);
        // The console command of one test changes this global angle. Restoring 90 keeps it from
        // reaching the tests that follow.
        gGameDebugFlags.debugCamFov = 90.0f;
    }

    PlayerMove_G& LocalPlayerWithPad()
    {
        PlayerMove_G& move = AddLocalPlayer({0.0f, 0.0f, 0.0f});
        Get<Player_G>(move.GetOwner())->SetViewIndex(0);
        return move;
    }
    /// One frame of the pad: the movement stick up, the camera stick right (both as the control
    /// record's values, which the channels reach past their 0.2 .. 0.9 analogue range) and the
    /// boost button; the input update and the player's filler make the mover's control record.
    void HoldPad(PlayerMove_G& move, float advance, float turn, bool boost)
    {
        // Each game action reads the channel of its number: 2 the stick up, 5 the camera stick
        // right, 16 boost.
        InputDevice& pad = input.devices[0];
        // An advance of 0 gives 0.2 and one of 1 gives 0.9, the two ends of the analogue range, so
        // the control record ends up with the value asked for. An advance of 0.376 is sent as
        // 0.4632.
        pad.channels[2].value = 0.2f + 0.7f * advance;
        pad.channels[5].value = 0.2f + 0.7f * turn;
        pad.channels[16].value = boost ? 1.0f : 0.0f;
        // The input update must come first: the filler takes what it produced, and in the other
        // order the mover would get the previous frame's pad.
        input.UpdateInput(kFrame);
        move.FillControls(kFrame, move.controls);
    }

    CameraUser_C& NewUser()
    {
        auto* user = Get<CameraUser_C>(classes->NewObjectAutoName("CameraUser_Z"));
        EXPECT_NE(user, nullptr);
        // The index has to be set before activation, which uses it to find the viewport and its
        // world.
        user->viewportIndex = 0;
        user->Activate();
        return *user;
    }
    // Valid only once the test has stored a camera in user, which starts out null.
    Vec3f UserLook() const { return user->lookDirection; }

    OnePadServices services;
    CameraServices* previous = nullptr;
    CameraUser_C* user = nullptr;
    InputPlatForm_Z input;
    // Declared after the input, so it is destroyed first and lets go of the global slot while the
    // input still exists.
    ScopedSlot<InputPlatForm_Z> inputSlot{gData.inputManager, &input};
};

TEST_F(CameraUserTest, SticksInsideTheDeadZoneDoNothingAndBoostIsTwentyTimesFaster)
{
    PlayerMove_G& move = LocalPlayerWithPad();
    struct Case {
        const char* what;
        float advance;
        float turn;
        bool boost;
    };
    // 0.376 is just inside the dead zone of 96/255 (0.3765).
    const Case cases[] = {
        {"advance inside the dead zone", 0.376f, 0.0f, false},
        {"turn inside the dead zone", 0.0f, 0.376f, false},
        {"full advance", 1.0f, 0.0f, false},
        {"full advance boosted", 1.0f, 0.0f, true},
        {"full turn", 0.0f, 1.0f, false},
        {"full turn boosted", 0.0f, 1.0f, true},
    };
    float moved[6] = {};
    float turned[6] = {};
    for (int i = 0; i < 6; ++i) {
        const Case& c = cases[i];
        // Each row starts again from the origin looking along +z, so the eye's distance from the
        // origin is the way flown and the angle to +z is the turn.
        Look({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
        HoldPad(move, c.advance, c.turn, c.boost);
        // A new camera for each row reads its look direction afresh. The local name hides the
        // fixture's CameraMove_G pointer.
        CameraUser_C& camera = NewUser();
        ASSERT_TRUE(camera.Fly(kFrame)) << c.what;
        moved[i] = Eye().Length();
        // Rounding can push the z of a unit vector slightly past 1, where acos would return NaN,
        // so it is clamped first.
        turned[i] = std::acos(std::clamp(camera.lookDirection.z, -1.0f, 1.0f));
        // The player's creature is carried 5 ahead of the eye.
        ExpectNear(move.requestedPosition, Eye() + camera.lookDirection * 5.0f, 1e-4f);
        camera.Deactivate();
        HoldPad(move, 0.0f, 0.0f, false);
    }
    EXPECT_EQ(moved[0], 0.0f);
    EXPECT_EQ(turned[1], 0.0f);
    EXPECT_GT(moved[2], 0.0f);
    EXPECT_NEAR(moved[3] / moved[2], 20.0f, 1e-3f);
    EXPECT_GT(turned[4], 0.0f);
    // The acos above measures angles up to half a turn only, so the ratio of 20 can be read this
    // way only while the boosted turn of one frame stays below that.
    EXPECT_NEAR(turned[5] / turned[4], 20.0f, 1e-2f);
}

TEST_F(CameraUserTest, EachActivationRereadsTheLookDirectionAndTheDebugAngleSetsTheView)
{
    LocalPlayerWithPad();
    user = &NewUser();
    ASSERT_TRUE(user->Fly(kFrame));
    ExpectNear(UserLook(), {0.0f, 0.0f, 1.0f});
    user->Deactivate();
    // The target is 3 units away, so the expected (1, 0, 0) also shows that the direction is
    // normalised. The camera takes it up through the deactivation and activation around this move.
    Look({0.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f});
    user->Activate();
    EXPECT_TRUE(console.Run("SetDebugCamFOV 60"));
    ASSERT_TRUE(user->Fly(kFrame));
    ExpectNear(UserLook(), {1.0f, 0.0f, 0.0f});
    // The conversion uses 3.14 and not a fuller pi: 60 degrees become about 1.04667, where pi
    // would give 1.04720, a difference the float comparison would catch.
    EXPECT_FLOAT_EQ(ViewCamera().GetFov(), 60.0f * 3.14f / 180.0f);
    EXPECT_FLOAT_EQ(ViewCamera().GetFar(), 1000.0f);
}

TEST_F(CameraUserTest, AFrameWithoutALocalPlayerIsSkippedButTheFogStillFollows)
{
    Look({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
    user = &NewUser();
    ASSERT_NE(user->fogLink.fogNode.Get(), nullptr) << "activation links the viewport's world";
    // No local player has been added, so the flying part is skipped and the eye stays put. One
    // frame is enough for the fog, as its first placement jumps.
    user->Update(kFrame);
    ExpectNear(Eye(), {0.0f, 0.0f, 0.0f});
    const HFog_Z* fog = user->fogLink.Fog();
    ASSERT_NE(fog, nullptr);
    // Without a DELTAFOG entry the extra fraction is 0, so the fog is exactly as large as the view
    // distance of 100.
    ExpectNear(fog->size, {100.0f, 100.0f, 100.0f}, 1e-3f);
}

} // namespace
