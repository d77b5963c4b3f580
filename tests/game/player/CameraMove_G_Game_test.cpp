/*
 * Runs the game camera stage by stage (view choice, follow offset, limits, collision probe,
 * fly-in, sway) and as a whole frame through RunGameCameraFrame. A test takes a context from
 * Targets, Chase or Settle, changes some of its fields and passes it to a stage. The context lives
 * for a frame or a test, but the camera keeps its own state between calls in chase, probe, sway
 * and gameView, so many tests begin with a reset call and then loop over frames. GameCameraTest
 * supplies the camera, the followed body, the vehicle and the parameter block; GameCameraViewTest
 * adds a local player and replaceable camera services.
 */
#include "game/player/CameraMove_G.h"

#include "engine/anim/Skel_Z.h"
#include "engine/collision/ContactList.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/Viewport_Z.h"
#include "engine/scene/NodeObject_Z.h"
#include "engine/world/CameraZoneProbe.h"
#include "engine/world/CameraZone_Z.h"
#include "engine/world/World_Z.h"
#include "game/agents/GameDebugFlags.h"
#include "game/vehicles/IT_Dyn_VehicleMove_G.h"
#include "game/vehicles/MVehicle_G.h"
#include "tests/game/player/CreatureFixture.h"
#include "tests/support/MathsExpect.h"
#include "tools/payloads/ZonePayload.h"

#include <cmath>
#include <vector>

namespace {

// Thirty frames make one second; the frame counts expected below rest on this.
constexpr float kCamDt = 1.0f / 30.0f;

/// An obstacle that the probe cannot leave: wherever the probe is, it reports one contact half a
/// unit to one side of the probe (-x unless set), so every pass pushes the probe 0.1 away from it.
class TrappingObstacle : public NodeObject_Z {
public:
    TrappingObstacle() { type = static_cast<uint16_t>(ObjectType::Mesh); }
    // The shape is taken to be a Sphere without a check, so this obstacle suits only the probe's
    // sphere test.
    bool CollideBox(const ObjectTestArgs& args) override
    {
        const auto& sphere = *static_cast<const Sphere*>(args.shape);
        Contact& c = args.report->contacts->contacts[args.report->contacts->AddContact()];
        c.position = sphere.centre + side * 0.5f;
        c.normal = -side;
        // The push is what the depth leaves of the radius: radius - (radius - 0.1) = 0.1, whatever
        // the size of the probe. Because the contact is placed relative to the sphere's centre,
        // moving away never ends it.
        c.depth = sphere.radius - push;
        c.extra[1] = args.node->GetHandle().Value();
        args.report->hit = 1;
        return true;
    }
    // The caller keeps the cursor between calls: at 0 one box is given, and later calls return
    // false, which ends the walk.
    bool NextCollisionBox(uint32_t& cursor, uint32_t, uint32_t, OrientedBox& out) const override
    {
        if (cursor++ != 0)
            return false;
        out.halfExtents = Vec3f(1.0f, 1.0f, 1.0f);
        return true;
    }
    float push = 0.1f;
    Vec3f side{-1.0f, 0.0f, 0.0f};
};

/// The game camera of viewport 0 following a node of the game's world; its parameter block is the
/// test's own, every view's camera rows filled alike.
class GameCameraTest : public CreatureFixture {
protected:
    GameCameraTest()
    {
        // Must come before the tests that create the obstacle by its class name.
        classes->RegisterClass("NodeObject_Z", "TrappingObstacle", &Construct<TrappingObstacle>);
        camera = Get<CameraMove_G>(classes->NewObjectAutoName("CameraMove_G"));
        Viewport_Z& viewport = renderer.GetViewport(0);
        viewport.camera = game->GetViewNode(0);
        viewport.world = game->GetWorld();
        camera->viewportIndex = 0;
        body = &PlacedNode({0.0f, 0.0f, 0.0f});
        // Ids 406 to 438 are 33 values per view, so the five rows fill 406 to 570 without a gap.
        // The block of 677 values also holds 571 to 573, which the motion blur test sets.
        for (int view = 0; view < 5; ++view)
            for (int id = 406; id <= 438; ++id)
                params[id + 33 * view] = 0.0f;
        Param(406, 4.0f);
        Param(407, 0.5f);
        Param(409, 0.5f);
        // 412 and 413 are the view angles at rest and at full speed, 60 and 80 degrees; 415 below
        // is the upper bound of the near plane.
        Param(412, 60.0f);
        Param(413, 80.0f);
        Param(414, 100.0f);
        Param(415, 0.5f);
        // Made for each test, but the camera's context gets it only through Targets(true).
        vehicle = Get<IT_Dyn_VehicleMove_G>(classes->NewObjectAutoName("IT_Dyn_VehicleMove_G"));
    }
    // The flag is global. Clearing it here protects the following tests even when a test ends
    // before its own reset.
    ~GameCameraTest() override { gGameDebugFlags.staticCameraMove = 0; }

    // Writes the same value for all five views, so a test need not know which row the current view
    // reads: 412, for example, goes to 412, 445, 478, 511 and 544.
    void Param(int id, float value)
    {
        for (int view = 0; view < 5; ++view)
            params[id + 33 * view] = value;
    }
    /// The follow targets of a frame: the body node, the test's block, and the vehicle when asked.
    GameCameraContext Targets(bool withVehicle = false)
    {
        GameCameraContext c;
        c.node = body;
        // Points into the fixture's vector, so a later Param call also shows through a context
        // made earlier, and the vector must not be resized while a context is in use.
        c.params = params.data();
        c.vehicle = withVehicle ? vehicle : nullptr;
        return c;
    }
    /// A context at rest facing +z, as SettleView leaves it for a player's chase view.
    GameCameraContext Chase()
    {
        GameCameraContext c = Targets();
        camera->SettleView(c, kCamDt, true);
        // Set after SettleView, so 1.5 holds whatever the view choice wrote. FollowLength uses the
        // same scale, which keeps the expected lengths in step.
        c.scale = 1.5f;
        return c;
    }
    float FollowLength(const GameCameraContext& c) const { return c.followDistance * c.scale; }

    CameraMove_G* camera = nullptr;
    Node_Z* body = nullptr;
    IT_Dyn_VehicleMove_G* vehicle = nullptr;
    std::vector<float> params = std::vector<float>(677, 0.0f);
};

TEST_F(GameCameraTest, AfterAResetAtRestTheEyeSitsTheFollowDistanceBehindTurnedByTheElevationAndStays)
{
    for (const float elevation : {0.0f, -0.3f, 0.4f}) {
        GameCameraContext c = Chase();
        c.elevation = elevation;
        const Vec3f anchor(0.0f, 10.0f, 0.0f);   // well above the ground, which limits the eye
        // ComputeFollowOffset returns the offset with this raise of 0.5 * 1.5 = 0.75 added, while
        // chase.followOffset keeps it without. That is why the raise is subtracted from the result
        // here but not from the stored offset further down.
        const Vec3f raise(0.0f, 0.5f * c.scale, 0.0f);
        // A positive elevation turns the offset downward (right-hand rule about forward x up).
        const Vec3f expected = Vec3f(0.0f, -std::sin(elevation), -std::cos(elevation)) * FollowLength(c);
        ExpectNear(camera->ComputeFollowOffset(c, anchor, kCamDt, true) - raise, expected, 1e-4f);
        // Two seconds without a reset: a stage that drifted a little in each frame would add up to
        // more than the tolerance.
        for (int frame = 0; frame < 60; ++frame)
            camera->ComputeFollowOffset(c, anchor, kCamDt, false);
        // At rest it does not swing.
        ExpectNear(camera->chase.followOffset, expected, 1e-3f);
    }
}

TEST_F(GameCameraTest, ABehindCameraVolumeSwingsTheEyeBehindEvenAtRest)
{
    const Vec3f anchor(0.0f, 10.0f, 0.0f);
    for (const uint8_t behind : {uint8_t{0}, uint8_t{1}}) {
        SCOPED_TRACE(static_cast<int>(behind));
        GameCameraContext c = Chase();
        camera->ComputeFollowOffset(c, anchor, kCamDt, true);
        // Moved by hand after the reset, which would itself have put the eye behind. From the
        // side, the swing has a quarter turn to make in the four seconds that follow.
        camera->chase.followOffset = Vec3f(FollowLength(c), 0.0f, 0.0f);   // beside the player
        c.behindVolume = behind;
        for (int frame = 0; frame < 120; ++frame)
            camera->ComputeFollowOffset(c, anchor, kCamDt, false);
        if (behind != 0) {
            EXPECT_LT(camera->chase.followOffset.z, -0.9f * FollowLength(c)) << "swung behind";
        } else {
            EXPECT_GT(camera->chase.followOffset.x, 0.9f * FollowLength(c)) << "at rest nothing swings";
        }
    }
}

TEST_F(GameCameraTest, APlatformCameraVolumeKeepsThePlayersMotionFromDraggingTheEye)
{
    const Vec3f anchor(0.0f, 10.0f, 0.0f);
    // Each call resets the camera before its single moving frame, so the three results start alike
    // and differ only by velocity and volume.
    const auto offsetAfterOneFrame = [&](const Vec3f& velocity, uint8_t platform) {
        GameCameraContext c = Chase();
        camera->ComputeFollowOffset(c, anchor, kCamDt, true);
        c.velocity = velocity;
        c.platformVolume = platform;
        camera->ComputeFollowOffset(c, anchor, kCamDt, false);
        return camera->chase.followOffset;
    };
    const Vec3f still = offsetAfterOneFrame(Vec3f(), 0);
    const Vec3f sideways(8.0f, 0.0f, 0.0f);
    // Shows first that this velocity does move the eye; without that, the equality inside the
    // volume would prove nothing.
    EXPECT_GT((offsetAfterOneFrame(sideways, 0) - still).Length(), 1e-3f) << "the motion drags the eye";
    ExpectNear(offsetAfterOneFrame(sideways, 1), still, 1e-5f);
}

TEST_F(GameCameraTest, HoldingTheStickOrbitsTheEyeAndTheAutomaticStagesWaitForSpeedAndOneSecondMore)
{
    GameCameraContext c = Chase();
    const Vec3f anchor(0.0f, 2.0f, 0.0f);
    camera->ComputeFollowOffset(c, anchor, kCamDt, true);
    c.stickX = 1.0f;
    // Half a second of full stick. The eye has to leave the line behind the body and still keep
    // its distance to within 5 percent, which tells an orbit from a sideways slide.
    for (int frame = 0; frame < 15; ++frame)
        camera->ComputeFollowOffset(c, anchor, kCamDt, false);
    const Vec3f held = camera->chase.followOffset;
    EXPECT_GT(std::fabs(held.x), 1.0f) << "the eye orbits sideways";
    EXPECT_NEAR(held.Length(), FollowLength(c), 0.05f * FollowLength(c)) << "around the anchor";
    EXPECT_EQ(camera->chase.autoDrag, 0.0f);
    c.stickX = 0.0f;
    // Three seconds at rest, well over the one second that applies later: time alone does not end
    // the hold.
    for (int frame = 0; frame < 90; ++frame)
        camera->ComputeFollowOffset(c, anchor, kCamDt, false);
    EXPECT_EQ(camera->chase.autoDrag, 0.0f) << "at rest the hold lasts";
    c.velocity = Vec3f(0.0f, 0.0f, 1.5f);
    // Stays -1 when the automatic stages never resume, which then fails the comparison with 30.
    // The velocity of 1.5 lies above the 1 m/s from which the second is counted.
    int resumed = -1;
    for (int frame = 0; frame < 60 && resumed < 0; ++frame) {
        camera->ComputeFollowOffset(c, anchor, kCamDt, false);
        if (camera->chase.autoDrag == 1.0f)
            resumed = frame;
    }
    EXPECT_NEAR(resumed, 30, 1) << "one second once the vehicle exceeds 1 m/s";
}

TEST_F(GameCameraTest, WithCameraStaticMoveTheEyeKeepsItsOffsetButForDistanceAndLimits)
{
    GameCameraContext c = Chase();
    const Vec3f anchor(0.0f, 2.0f, 0.0f);
    camera->ComputeFollowOffset(c, anchor, kCamDt, true);
    const Vec3f start = camera->chase.followOffset;
    // Motion, a turn of the heading and the speed lead are all set, so the frame with the flag has
    // something to hold back. The same context is used again at the end with the flag cleared.
    c.velocity = Vec3f(4.0f, 0.0f, 4.0f);
    c.headingChange = Quat::FromAxisAngle({0.0f, 1.0f, 0.0f}, 0.2f);
    c.speedLead = 1.0f;
    gGameDebugFlags.staticCameraMove = 1;
    camera->ComputeFollowOffset(c, anchor, kCamDt, false);
    ExpectNear(camera->chase.followOffset, start, 1e-4f);
    // Too far, it is still pulled in to the follow distance.
    camera->chase.followOffset = start * 1.5f;
    camera->ComputeFollowOffset(c, anchor, kCamDt, false);
    ExpectNear(camera->chase.followOffset, start, 1e-3f);
    gGameDebugFlags.staticCameraMove = 0;
    camera->ComputeFollowOffset(c, anchor, kCamDt, false);
    EXPECT_GT((camera->chase.followOffset - start).Length(), 0.01f) << "without it the stages move the eye";
}

TEST_F(GameCameraTest, ACameraZoneWithAPathIsAskedAtTheWorldEyeAndItsPathPointBecomesTheEye)
{
    // A zone over x 100 to 130 whose polygons carry a viewpoint record.
    CameraZoneRecord rail{};
    rail.railEdge = 0;
    rail.railDirection = Vec3f(1.0f, 0.0f, 0.0f);
    rail.railLength = 10.0f;
    rail.height = 3.0f;
    rail.distance = 8.0f;
    rail.fieldOfView = 0.9f;
    rail.lensA = 150.0f;
    rail.flags = 0x4;
    // A flat square of 10 by 10 from x0 on and over z 0 to 10; three of them side by side cover x
    // 100 to 130.
    auto square = [](float x0) {
        return ZoneShape{{{x0, 0.0f, 0.0f}, {x0 + 10.0f, 0.0f, 0.0f}, {x0 + 10.0f, 0.0f, 10.0f}, {x0, 0.0f, 10.0f}}, 0.0f};
    };
    ZoneContent content = BuildZone({square(100.0f), square(110.0f), square(120.0f)}, 3, 1);
    AddCameraRecords(content, {{rail}, {rail}, {rail}});
    // The zone is written to bytes and read back by its own Load, so it comes into being the way a
    // stored zone does and not by setting fields.
    std::vector<uint8_t> bytes;
    ByteWriter writer(bytes);
    WriteZonePayload(writer, content);
    auto* zone = Get<CameraZone_Z>(classes->NewObjectAutoName("CameraZone_Z"));
    ByteReader reader(bytes.data(), bytes.size());
    ASSERT_TRUE(zone->Load(reader));
    Node_Z& zoneNode = PlacedNode({0.0f, 0.0f, 0.0f});
    zoneNode.SetObject(zone);
    World_Z& world = *Get<World_Z>(game->GetWorld());
    // The camera looks for zones in the world's list; placing the node alone would not be enough.
    world.zoneNodes.Add(zoneNode.GetHandle());

    const Vec3f anchor(0.0f, 10.0f, 0.0f);
    struct Case {
        Vec3f vehicleAt;
        bool onPath;
    };
    // The eye relative to the vehicle (about (0, 11, -9)) lies in no zone: only its world point does.
    for (const Case& k : {Case{{105.0f, 0.0f, 14.0f}, true}, Case{{500.0f, 0.0f, 14.0f}, false}}) {
        GameCameraContext c = Chase();
        c.worldOffset = k.vehicleAt;
        const Vec3f out = camera->ComputeFollowOffset(c, anchor, kCamDt, true);
        const Vec3f raised(0.0f, 0.5f * c.scale, 0.0f);
        Vec3f path;
        // Asks the zone at the same world point as the camera does. The path point is a world
        // position and the result an offset from the anchor in the vehicle's space, so the
        // expected value takes off both the vehicle's position and the anchor.
        const bool found = ProbeFlaggedCameraZone(world, anchor + camera->chase.followOffset + raised + k.vehicleAt, path);
        ASSERT_EQ(found, k.onPath) << k.vehicleAt.x;
        ExpectNear(out, k.onPath ? path - k.vehicleAt - anchor : camera->chase.followOffset + raised, 1e-4f);
    }
    world.zoneNodes.Clear();
}

TEST_F(GameCameraTest, TheLengthIsCutAtTwiceTheFollowDistanceAndTheElevationStaysWithinItsBounds)
{
    const float length = 6.0f;
    struct Case {
        Vec3f in;
        float expectedLength;
        float downBlock;
    };
    // Twice the length of 6 is 12. At 13 the offset is cut back to 6, not to 12; at 11 it keeps
    // its length but already sets the block of 0.5; at 7 nothing happens.
    for (const Case& k : {Case{{0.0f, 0.0f, -13.0f}, 6.0f, 0.5f}, Case{{0.0f, 0.0f, -11.0f}, 11.0f, 0.5f},
                          Case{{0.0f, 0.0f, -7.0f}, 7.0f, 0.0f}}) {
        // Cleared for each row, because LimitLength leaves the block alone when the offset is
        // short enough, and the value of the row before would remain.
        camera->chase.downBlock = 0.0f;
        EXPECT_NEAR(camera->LimitLength(k.in, length).Length(), k.expectedLength, 1e-4f) << k.in.z;
        EXPECT_EQ(camera->chase.downBlock, k.downBlock) << k.in.z;
    }
    struct Elevation {
        Vec3f in;
        float elevation;
    };
    camera->gameView.minElevation = -1.0f;
    // The bounds are 0.95 above and the minElevation of -1 below. (0, 10, -1) stands at about 1.47
    // and is lowered to 0.95, while (0, 1, -4) at about 0.24 passes unchanged. The limit turns the
    // offset and does not shorten it, so the length is compared too.
    for (const Elevation& e : {Elevation{{0.0f, 10.0f, -1.0f}, 0.95f}, Elevation{{0.0f, -10.0f, -1.0f}, -1.0f},
                               Elevation{{0.0f, 1.0f, -4.0f}, std::atan2(1.0f, 4.0f)}, Elevation{{0.0f, 5.0f, 0.0f}, 0.95f}}) {
        const Vec3f out = camera->LimitElevation(e.in);
        EXPECT_NEAR(std::atan2(out.y, out.LengthXZ()), e.elevation, 1e-5f) << e.in.y;
        EXPECT_NEAR(out.Length(), e.in.Length(), 1e-4f);
    }
    // A vertical offset has no horizontal direction to lean along, so a fixed one has to stand in;
    // without it the result could not be brought down to 0.95.
    EXPECT_GT(camera->LimitElevation({0.0f, 5.0f, 0.0f}).x, 0.0f) << "straight up leans toward +x";
}

/// Camera services with a mission state of the test's choosing.
class MissionServices : public CameraServices {
public:
    int32_t ControllerOf(int32_t) override { return 0; }
    int32_t InputDeviceCount() override { return 1; }
    uint8_t HorizontalInversion() override { return 0; }
    int32_t VerticalInversion() override { return 1; }
    int32_t MissionState() override { return state; }
    // Reads the field that SetSavedView writes, so a test can see which view the camera stored and
    // can also plant one for it to restore.
    int32_t SavedView() override { return saved; }
    void SetSavedView(int32_t view) override { saved = view; }
    int32_t state = 0;
    int32_t saved = 0;
};

// Adds what the view choice needs: a local player with controls, and services whose mission state
// and saved view the test sets.
class GameCameraViewTest : public GameCameraTest {
protected:
    GameCameraViewTest()
    {
        // The services are a member of this fixture, so the ones installed before are remembered
        // and put back by the destructor; otherwise the global pointer would outlive the object.
        previous = CameraServices::Current();
        CameraServices::Install(&services);
        player = Get<Player_G>(AddLocalPlayer({}).GetOwner());
    }
    ~GameCameraViewTest() override { CameraServices::Install(previous); }
    /// One view choice with the player's controls.
    GameCameraContext Settle(bool withVehicle = false)
    {
        GameCameraContext c = Targets(withVehicle);
        c.player = player;
        // Cleared before the call, so a 1 afterwards was raised by this view choice and is not
        // left from an earlier one.
        camera->gameCameraResetRequest = 0;
        camera->SettleView(c, kCamDt, false);
        return c;
    }

    MissionServices services;
    CameraServices* previous = nullptr;
    Player_G* player = nullptr;
};

TEST_F(GameCameraViewTest, TheViewKeyCyclesTheListAndAMissingViewLandsOnItsFirstEntry)
{
    struct Case {
        int32_t from;
        int32_t to;
    };
    // The list runs 1, 4, 5 and then back to 1. View 7 is not in it, so the search finds no place
    // to go on from and lands on the first entry.
    for (const Case& k : {Case{5, 1}, Case{1, 4}, Case{4, 5}, Case{7, 1}}) {
        camera->chosenView = k.from;
        // Pressed anew for each row, so the result does not depend on whether the camera clears
        // the button after reading it.
        camera->controls.viewButton = 1;
        Settle();
        EXPECT_EQ(camera->chosenView, k.to) << k.from;
        EXPECT_EQ(services.saved, k.to);
        EXPECT_EQ(camera->gameCameraResetRequest, 1) << "every view change snaps";
    }
    camera->controls.viewButton = 0;
    Settle();
    EXPECT_EQ(camera->gameCameraResetRequest, 0) << "no change, no snap";
    // A loaded game brings back the view kept with it.
    services.saved = kViewChaseNear;
    camera->RestoreChosenView();
    EXPECT_EQ(camera->chosenView, kViewChaseNear);
}

TEST_F(GameCameraViewTest, TheVehicleIsToldWhenTheInsideViewIsInForce)
{
    // The vehicle's body skeleton draws its skins see-through while the inside view holds.
    Skel_Z skeleton;
    Node_Z& bodyNode = PlacedNode({0.0f, 0.0f, 0.0f});
    bodyNode.datas = &skeleton;
    auto* bodyAgent = Get<Agent_Z>(classes->NewObjectAutoName("Agent_Z"));
    bodyAgent->SetNode(bodyNode.GetHandle());
    auto* owner = Get<MVehicle_G>(classes->NewObjectAutoName("MVehicle_G"));
    owner->bodyNode = bodyAgent->GetHandle();
    // The camera reaches the skeleton through the vehicle's owner, the owner's body agent, that
    // agent's node and the node's datas; a missing link would leave the flag as it is.
    vehicle->ownerAgent = owner;
    struct Case {
        int32_t view;
        bool seeThrough;
    };
    // The inside view comes twice with a chase view between, so the flag must be both set and
    // cleared on each change, not just the first time.
    for (const Case& k : {Case{kViewInside, true}, Case{kViewChaseNear, false}, Case{kViewInside, true}, Case{kViewChase, false}}) {
        camera->chosenView = k.view;
        Settle(true);
        EXPECT_EQ((skeleton.GetFlags() & Skel_Z::kFlagHidesSkins) != 0, k.seeThrough) << k.view;
    }
    // The skeleton is a local of this test and the node is not: the pointer to it has to go before
    // the test returns.
    vehicle->ownerAgent = nullptr;
    bodyNode.datas = nullptr;
}

TEST_F(GameCameraViewTest, TheFollowedNodeIsShownAgain)
{
    body->Hide(false);
    // Confirms that Hide really set the flag; otherwise the check after Settle would pass without
    // the camera doing anything.
    ASSERT_NE(body->flags & Node_Z::kHidden, 0u);
    Settle();
    EXPECT_EQ(body->flags & Node_Z::kHidden, 0u);
}

TEST_F(GameCameraViewTest, TheMissionIntroForcesTheFlyInFromTimeZeroAndAWreckInTheSameFrameWins)
{
    services.state = 4;
    Settle();
    EXPECT_EQ(camera->effectiveView, kViewFlyIn);
    EXPECT_FLOAT_EQ(camera->gameView.viewTimer, 0.0f) << "the view change restarts its timer";
    // The second call finds the same view, so the timer now advances by one frame instead of
    // starting again.
    Settle();
    EXPECT_FLOAT_EQ(camera->gameView.viewTimer, kCamDt);
    // The mission state is still 4 here, so fly-in and wreck ask for the view in the same frame
    // and the wreck has to win.
    for (const uint8_t wreck : {IT_Dyn_VehicleMove_G::kWrecked, IT_Dyn_VehicleMove_G::kWreckedByTornado}) {
        vehicle->record.wreckState = wreck;
        Settle(true);
        EXPECT_EQ(camera->effectiveView, wreck == IT_Dyn_VehicleMove_G::kWrecked ? kViewWreck : kViewTornado);
    }
    // Both causes are removed; with either one left, a forced view would stay in place of the
    // chosen one.
    vehicle->record.wreckState = 0;
    services.state = 0;
    Settle(true);
    EXPECT_EQ(camera->effectiveView, kViewChase) << "the chosen view takes over";
}

TEST_F(GameCameraViewTest, ReversingTurnsTheChaseAroundAndGearOneForwardTurnsItBack)
{
    Settle(true);
    struct Case {
        int32_t gear;
        float speed;
        uint8_t facing;
        float forwardZ;
    };
    // The rows build on each other and their order matters. Reversing turns the view, a second
    // reversing frame must not turn it back, and rolling forward in gear 0 is not enough; only
    // gear 1 with forward speed restores it. The unflipped direction stays +z throughout.
    for (const Case& k : {Case{-1, -3.0f, 0, -1.0f}, Case{-1, -3.0f, 0, -1.0f}, Case{0, 3.0f, 0, -1.0f}, Case{1, 3.0f, 1, 1.0f}}) {
        vehicle->record.gear = k.gear;
        vehicle->state.velocity = Vec4f(0.0f, 0.0f, k.speed, 0.0f);
        const GameCameraContext c = Settle(true);
        EXPECT_EQ(camera->gameView.facingForward, k.facing) << "gear " << k.gear;
        EXPECT_NEAR(c.flatForward.z, k.forwardZ, 1e-5f) << "gear " << k.gear;
        EXPECT_NEAR(c.unflippedForward.z, 1.0f, 1e-5f);
    }
}

TEST_F(GameCameraViewTest, TheViewAngleGoesFromTheRestAngleToTheSpeedAngleAt33MetresASecond)
{
    struct Case {
        float speed;
        float angle;
    };
    // The angle rises in a straight line by 20 degrees up to 33.3 m/s: 16.65 is half of that and
    // gives 60 + 10 = 70. At 33.4 an unlimited line would give 80.06, outside the tolerance of
    // 0.05, so that row also shows the cap at 80.
    for (const Case& k : {Case{0.0f, 60.0f}, Case{16.65f, 70.0f}, Case{33.4f, 80.0f}, Case{50.0f, 80.0f}}) {
        vehicle->state.velocity = Vec4f(0.0f, 0.0f, k.speed, 0.0f);
        EXPECT_NEAR(Settle(true).viewAngle, k.angle, 0.05f) << k.speed;
    }
}

TEST_F(GameCameraTest, TheFlyInMovesThroughItsThreeShotsThenSnapsTheChaseEyeEveryFrame)
{
    struct Case {
        float time;
        float angle;
    };
    for (const Case& k : {Case{0.5f, 30.0f}, Case{0.9f, 35.0f}, Case{1.5f, 40.0f}, Case{2.5f, 50.0f}}) {
        GameCameraContext c = Chase();
        // Set after Chase, because SettleView moves or restarts this timer itself.
        camera->gameView.viewTimer = k.time;
        Vec3f eye;
        float blur = 0.0f;
        camera->PlaceFlyIn(c, eye, blur);
        EXPECT_NEAR(c.viewAngle, k.angle, 1e-3f) << k.time;
        EXPECT_NEAR(c.roll, -0.3f, 1e-6f);
    }
    // At 3.0 the shots are over: eye, blur and view angle must come back exactly as they went in.
    // What remains is the reset request, cleared just before so that a new one can be seen.
    GameCameraContext c = Chase();
    const float chaseAngle = c.viewAngle;
    camera->gameView.viewTimer = 3.0f;
    camera->gameCameraResetRequest = 0;
    Vec3f eye(1.0f, 2.0f, 3.0f);
    float blur = 0.25f;
    camera->PlaceFlyIn(c, eye, blur);
    ExpectNear(eye, {1.0f, 2.0f, 3.0f});
    EXPECT_EQ(blur, 0.25f);
    EXPECT_EQ(c.viewAngle, chaseAngle);
    EXPECT_EQ(camera->gameCameraResetRequest, 1);
}

TEST_F(GameCameraTest, TheFrameSnapsAJumpKeepsFiveLookPointsAndWritesTheBlurAndItsFlag)
{
    Viewport_Z& viewport = renderer.GetViewport(0);
    // The speed equals the 40 in parameter 572, the upper end of the range that starts at 10 in
    // 571, so the blur reaches the whole amount held in 573.
    vehicle->state.velocity = Vec4f(0.0f, 0.0f, 40.0f, 0.0f);
    params[571] = 10.0f;
    params[572] = 40.0f;
    vehicle->params = params.data();
    struct Case {
        float amount;
        float blur;
        bool flag;
    };
    for (const Case& k : {Case{0.0f, 0.0f, false}, Case{0.3f, 0.3f, true}}) {
        params[573] = k.amount;
        // Raised before each frame, so the row with amount 0 shows that the camera takes the flag
        // away and does not merely leave it unset.
        viewport.flags |= Renderer_Z::kViewportMotionBlur;
        GameCameraContext c = Targets(true);
        camera->RunGameCameraFrame(c, kCamDt);
        EXPECT_FLOAT_EQ(viewport.blurAmount, k.blur);
        EXPECT_EQ((viewport.flags & Renderer_Z::kViewportMotionBlur) != 0, k.flag);
    }
    vehicle->state.velocity = Vec4f();
    // The look point stands 20 ahead: turning the body moves it along a circle.
    Param(407, 20.0f);
    // Eight steps for a history of five: the oldest points have to drop out. The look point's x
    // grows as 20 * sin(angle) up to 0.8 rad, about 14.3, so a rising x tells the order of the
    // entries.
    for (int step = 1; step <= 8; ++step) {
        body->SetRotation(Vec3f(), Quat::FromAxisAngle({0.0f, 1.0f, 0.0f}, 0.1f * static_cast<float>(step)));
        body->Update();
        GameCameraContext c = Targets(true);
        camera->RunGameCameraFrame(c, kCamDt);
        ASSERT_LE(camera->gameView.lookHistory.GetCount(), 5u);
    }
    const DynArray_Z<Vec3f>& history = camera->gameView.lookHistory;
    ExpectNear(camera->gameView.oldestLook, history[0]);
    EXPECT_LT(history[0].x, history[4].x) << "oldest first";
    // A slow turn glides the view angle; a jump of the look point (a half turn: 40 apart) snaps it.
    Param(412, 90.0f);
    // The glide has to come first, since after a snap the angle would already be 90. From 0.8 to
    // 0.9 rad the look point moves about 20 * 0.1 = 2 units, which is no jump.
    for (const auto& [angle, snapped] : {std::pair{0.9f, false}, std::pair{0.9f + 3.14159f, true}}) {
        body->SetRotation(Vec3f(), Quat::FromAxisAngle({0.0f, 1.0f, 0.0f}, angle));
        body->Update();
        GameCameraContext c = Targets(true);
        camera->RunGameCameraFrame(c, kCamDt);
        EXPECT_EQ(camera->gameView.viewAngleOut == 90.0f, snapped) << angle;
    }
}

TEST_F(GameCameraTest, TheEyeStaysAboveTheGroundAndTheNearPlaneWithinItsBounds)
{
    // The fixture's world answers a ground height of 0. A low chase eye (elevation down 30 degrees)
    // is held 0.5 above it, and the tornado view 40.5 above it; the near plane never leaves
    // [0.25, p415].
    Param(411, 30.0f);
    Param(415, 0.6f);
    struct Case {
        uint8_t wreck;
        float above;
    };
    for (const Case& k : {Case{0, 0.5f}, Case{IT_Dyn_VehicleMove_G::kWreckedByTornado, 40.5f}}) {
        vehicle->record.wreckState = k.wreck;
        // Checked in each frame, the first one included, so the eye may not dip below its limit
        // while it is still settling.
        for (int frame = 0; frame < 20; ++frame) {
            GameCameraContext c = Targets(true);
            camera->RunGameCameraFrame(c, kCamDt);
            EXPECT_GE(camera->smoothedEye.y, k.above - 1e-4f) << int(k.wreck) << " frame " << frame;
            EXPECT_GE(camera->gameView.nearPlane, 0.25f);
            EXPECT_LE(camera->gameView.nearPlane, 0.6f);
        }
    }
    vehicle->record.wreckState = 0;
}

TEST_F(GameCameraTest, WithoutObstaclesTheOffsetStaysAndTheProbeTakesOneSubStepPerHalfRadiusUpToFive)
{
    GameCameraContext c = Chase();
    // The probe's radius for this view; the distances below are given in multiples of it.
    const float r = c.radiusFactor * c.scale;
    const Vec3f raised(0.0f, 3.0f, 0.0f);
    const Vec3f offset(0.0f, 1.0f, -6.0f);
    // The reset puts the probe straight at the wished eye position, from which the rows then
    // displace it.
    ExpectNear(camera->ResolveCollision(c, raised, offset, kCamDt, true), offset);
    ExpectNear(camera->probe.probePosition, raised + offset);
    struct Case {
        float radii;
        int32_t steps;
    };
    // A sub-step covers half a radius, rounded up: 0.6 / 0.5 = 1.2 takes 2, and 3.0 / 0.5 = 6 is
    // capped at 5. From 10 radii on the move counts as a jump and takes a single step. With
    // nothing in the way each sub-step needs one pass, so the pass count is the step count.
    for (const Case& k : {Case{0.3f, 1}, Case{0.6f, 2}, Case{3.0f, 5}, Case{9.9f, 5}, Case{10.0f, 1}, Case{30.0f, 1}}) {
        camera->probe.probePosition = raised + offset - Vec3f(k.radii * r, 0.0f, 0.0f);
        ExpectNear(camera->ResolveCollision(c, raised, offset, kCamDt, false), offset);
        EXPECT_EQ(camera->probePassesRun, k.steps) << k.radii << " radii";
        ExpectNear(camera->probe.probePosition, raised + offset, 1e-4f);
    }
}

TEST_F(GameCameraTest, ATrappedProbeStopsAfterTenPassesPerSubStepAndACeilingBlocksThePitchUp)
{
    Node_Z& node = PlacedNode({0.0f, 3.0f, -6.0f});
    auto* trap = Get<TrappingObstacle>(classes->NewObjectAutoName("TrappingObstacle"));
    // Wide bounds keep the obstacle in reach while the passes push the probe up to 5 units
    // sideways.
    trap->bounds[3] = 50.0f;
    node.SetObject(trap);
    node.Update();
    GameCameraContext c = Chase();
    const float r = c.radiusFactor * c.scale;
    const Vec3f raised(0.0f, 3.0f, 0.0f);
    const Vec3f offset(0.0f, 0.0f, -6.0f);
    camera->ResolveCollision(c, raised, offset, kCamDt, true);
    // Three radii away asks for 6 sub-steps, which the cap makes 5; this is what brings out the
    // largest number of passes.
    camera->probe.probePosition = raised + offset - Vec3f(0.0f, 0.0f, 3.0f * r);
    const Vec3f out = camera->ResolveCollision(c, raised, offset, kCamDt, false);
    EXPECT_EQ(camera->probePassesRun, CameraMove_G::kProbeSubSteps * CameraMove_G::kProbePasses);
    // The contact lies on the -x side, so the push goes to +x: 5 sub-steps of 10 passes at 0.1
    // each move it 5 units, starting from an offset with x = 0.
    EXPECT_NEAR(out.x, 0.1f * 50.0f, 1e-3f) << "each pass pushed it and the frame completed";

}

TEST_F(GameCameraTest, ACeilingKeepsTheStickFromPitchingTheEyeUpForAThirdOfASecond)
{
    Node_Z& node = PlacedNode({0.0f, 3.0f, -6.0f});
    auto* ceiling = Get<TrappingObstacle>(classes->NewObjectAutoName("TrappingObstacle"));
    ceiling->bounds[3] = 50.0f;
    // The contact now lies above the probe, so its normal points straight down, and that marks it
    // as a ceiling.
    ceiling->side = Vec3f(0.0f, 1.0f, 0.0f);
    node.SetObject(ceiling);
    node.Update();
    GameCameraContext c = Chase();
    const Vec3f raised(0.0f, 3.0f, 0.0f);
    const Vec3f offset(0.0f, 0.0f, -6.0f);
    camera->ResolveCollision(c, raised, offset, kCamDt, true);
    EXPECT_NEAR(camera->probe.pushNormal.y, -1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(camera->chase.upBlock, 0.33f);
    // The contact normal alone would clip the motion into the ceiling: only the block is left.
    camera->chase.contactNormal = Vec3f();
    c.stickY = 1.0f;
    int held = 0;
    // The counter includes the call that finally lifts the eye. 0.33 s is a little under ten
    // frames of 1/30 s, so ten calls leave v.y at 0 and the eleventh raises it. The limit of 30
    // ends the loop if the block never runs out.
    for (Vec3f v = offset; v.y <= 1e-5f && held < 30; ++held)
        v = camera->ApplyManualOrbit(c, v, kCamDt);
    EXPECT_EQ(held, 11) << "the pitch up waits for the block of 0.33 s to run out";
}

TEST_F(GameCameraTest, TheSwaySettlesTheRollAtTheSideAccelerationAndReactsFasterThanItRecovers)
{
    GameCameraContext c = Chase();
    const Vec3f offset(0.0f, 1.0f, -6.0f);
    c.acceleration = Vec3f(3.0f, 2.0f, -4.0f);
    c.angularVelocity = Vec3f(0.0f, 1.0f, 0.0f);
    c.velocity = Vec3f(0.0f, 0.0f, 20.0f);
    // Passed by reference and shifted in place by the sway, so an unchanged anchor means that
    // nothing was added.
    Vec3f anchor(0.0f, 2.0f, 0.0f);
    camera->ApplyAccelerationSway(c, offset, kCamDt, anchor);
    ExpectNear(anchor, {0.0f, 2.0f, 0.0f});
    EXPECT_EQ(c.roll, 0.0f) << "parameters 419 to 436 at 0 change nothing";

    Param(419, 0.5f);
    Param(420, 0.05f);
    Param(421, 0.02f);
    Param(430, 1.0f);
    Param(431, 1.0f);
    Param(432, 0.1f);
    c.acceleration = Vec3f(3.0f, 0.0f, 0.0f);
    int rise = -1;
    for (int frame = 0; frame < 600; ++frame) {
        // Starts from zero in each frame, so the roll checked after the loop is what the last call
        // alone contributed.
        c.roll = 0.0f;
        camera->ApplyAccelerationSway(c, offset, kCamDt, anchor);
        // The sway roll heads for -3, the side acceleration with its sign turned, and -1.5 is the
        // halfway mark. The frame that passes it on the way out is compared with the one that
        // passes it on the way back. Parameter 421 scales the settled value: 0.02 * -3 = -0.06.
        if (rise < 0 && camera->sway.swayRoll < -1.5f)
            rise = frame;
    }
    EXPECT_NEAR(c.roll, -0.02f * 3.0f, 1e-4f);
    c.acceleration = Vec3f();
    int fall = -1;
    for (int frame = 0; frame < 600 && fall < 0; ++frame) {
        camera->ApplyAccelerationSway(c, offset, kCamDt, anchor);
        if (camera->sway.swayRoll > -1.5f)
            fall = frame;
    }
    EXPECT_LT(rise, fall) << "a larger rise than fall reacts faster than it recovers";

    // Turning at 4 m/s shifts nothing; at 20 m/s it does.
    for (const auto& [speed, shifts] : {std::pair{4.0f, false}, std::pair{20.0f, true}}) {
        // Cleared for each speed, so no sway from the loops above or from the slower run is left
        // in the result. The turn rate is 1 in both rows and only the speed differs.
        camera->sway = SwayState();
        c.velocity = Vec3f(0.0f, 0.0f, speed);
        c.angularVelocity = Vec3f(0.0f, 1.0f, 0.0f);
        Vec3f turned(0.0f, 2.0f, 0.0f);
        for (int frame = 0; frame < 10; ++frame)
            camera->ApplyAccelerationSway(c, offset, kCamDt, turned);
        EXPECT_EQ((turned - Vec3f(0.0f, 2.0f, 0.0f)).Length() > 1e-4f, shifts) << speed;
    }
}

} // namespace
