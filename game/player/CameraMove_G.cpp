/*
 * Drives one viewport's camera from request to written view. A mode asked for through Command
 * waits for Update, which reads the stick, takes over the pending mode, runs the scripted or game
 * branch for it and places the fog. ApplyOutput turns the smoothed eye and target into the final
 * view by blending, holds and shake, in that order, and keeps the result in outputEye and
 * outputTarget. SetHold and StartBlendFromOutput start from that kept result, so they continue
 * from the view last produced.
 */
#include "game/player/CameraMove_G.h"

#include "engine/agents/MovingAgent_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/maths/ScalarMath.h"
#include "engine/play/Game_Z.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/Viewport_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/UpdateGroups.h"
#include "engine/world/Camera_Z.h"
#include "engine/world/World_Z.h"
#include "game/agents/ControlRecord.h"
#include "game/agents/VolumeServices.h"
#include "game/player/CreaturesMove_G.h"

#include <cmath>
#include <utility>

namespace {

constexpr int32_t kStickLeft = 15;
constexpr int32_t kStickRight = 16;
constexpr int32_t kStickUp = 17;
constexpr int32_t kStickDown = 18;
constexpr int32_t kViewAction = 19;
constexpr float kDeadZone = 0.5f;
constexpr float kDefaultShake = 0.3f;
constexpr int32_t kMaxPlayers = 4;

float DeadZone(float value)
{
    if (value > kDeadZone)
        return value - kDeadZone;
    if (value < -kDeadZone)
        return value + kDeadZone;
    return 0.0f;
}

float Mix(float source, float own, float w) { return w * source + (1.0f - w) * own; }

} // namespace

Vec3f CameraMove_G::sharedSideAxis{1.0f, 0.0f, 0.0f};

void ReadCameraStick(const ControlRecord& record, uint8_t horizontalInversion, int32_t verticalInversion,
                     CameraControls& out)
{
    out = CameraControls();
    float x = record.slots[kStickRight].value - record.slots[kStickLeft].value;
    float y = record.slots[kStickUp].value - record.slots[kStickDown].value;
    out.viewButton = record.slots[kViewAction].pressed;
    x = DeadZone(x);
    y = DeadZone(y);
    if (horizontalInversion != 0)
        x = -x;
    if (verticalInversion == 0)
        y = -y;
    // DeadZone returns an exact 0, so the comparison is reliable. The view button is already
    // stored and survives this return.
    if (x == 0.0f && y == 0.0f)
        return;
    out.moved = 1;
    out.x = x;
    out.y = y;
}

CameraMove_G::CameraMove_G()
{
    viewportIndex = -1;
}

void CameraMove_G::ClearScriptedState()
{
    scriptedTime = 0.0f;
    sideSign = 1.0f;
    eyeDamping = 1.0f;
    targetDamping = 1.0f;
    // Static, so clearing one camera resets the axis for all of them.
    sharedSideAxis = Vec3f(1.0f, 0.0f, 0.0f);
    requestPending = 0;
    requestedMode = 0;
    currentMode = kModeGame;
    setup = CameraSetup();
    viewDistanceOut = 10.0f;
    shakeTimer = -1.0f;
    shakeAmplitude = 1.0f;
    viewAngle = kRightAngle;
}

void CameraMove_G::Init()
{
    // Set here and not in Reinit, so the chosen view survives a Reinit.
    chosenView = 5;
    ResetGameCameraState();
    ClearScriptedState();
    CameraEngineZone_Z::Init();
    fogLink = CameraFogLink();
    if (GetGroup() != kGroupCameras)
        SetGroup(kGroupCameras);
    targetOverrideOn = 0;
    eyeOverrideOn = 0;
    blend = CameraBlendTimer();
    outputEye = Vec3f();
    outputTarget = Vec3f();
}

void CameraMove_G::Reinit()
{
    CameraEngineZone_Z::Reinit();
    cutOnModeChange = 1;
    ResetGameCameraState();
    ClearScriptedState();
    targetOverrideOn = 0;
    eyeOverrideOn = 0;
    blend = CameraBlendTimer();
    outputEye = Vec3f();
    outputTarget = Vec3f();
}

void CameraMove_G::ResetGameCameraState()
{
    gameCameraResetRequest = 1;
    controlsLocked = 0;
    setup.snap = 0;
    overrideView = 0;
    effectiveView = 5;
    previousView = 5;
    outputEye = Vec3f();
    outputTarget = Vec3f();
    // The wreck views' times and eyes outlive every reset.
    GameViewState fresh;
    fresh.wreckTime10 = gameView.wreckTime10;
    fresh.wreckTime11 = gameView.wreckTime11;
    fresh.wreckEye10 = gameView.wreckEye10;
    fresh.wreckEye11 = gameView.wreckEye11;
    gameView = std::move(fresh);
    chase = ChaseState();
    probe = CameraProbeState();
    sway = SwayState();
}

// Only the mode waits for the next Update; the set-up is copied at once. A second request before
// then replaces the first, and a null set-up leaves the current one in place.
void CameraMove_G::RequestMode(int32_t mode, const CameraSetup* with)
{
    requestPending = 1;
    requestedMode = mode;
    if (with != nullptr)
        CopyCameraSetup(setup, *with);
}

bool CameraMove_G::Command(int32_t code, const CameraSetup* with)
{
    if (Renderer_Z* renderer = gData.renderer)
        for (int32_t i = 0; i < Renderer_Z::kViewportCount; ++i)
            renderer->GetViewport(i).flags &= ~kViewportCommandFlag;
    switch (code) {
    case kCommandCut:
        cutOnModeChange = 1;
        return true;
    case kCommandSmooth:
        cutOnModeChange = 0;
        if (with != nullptr) {
            eyeDamping = with->eyeDamping;
            targetDamping = with->targetDamping;
        }
        return true;
    case 7:
    case 8:
    case 13:
    case 14:
    case 15:
    case 18:
        return true;
    case kCommandGameCamera:
        // RequestMode leaves the set-up alone on null, so the old focus object has to be dropped
        // here.
        if (with == nullptr)
            setup.focusA = Handle_Z();
        RequestMode(kModeGame, with);
        return true;
    case kCommandLockControls:
        controlsLocked = 1;
        return true;
    case kCommandUnlockControls:
        controlsLocked = 0;
        return true;
    case kCommandShake:
        shakeTimer = 1.0f;
        shakeAmplitude = with != nullptr ? with->shakeAmplitude : kDefaultShake;
        return true;
    case kCommandPoint:
        if (with != nullptr)
            setup.point = with->point;
        return true;
    case kCommandEyeAt:
        if (with != nullptr) {
            // Writing the smoothed eye along with the desired one leaves no distance to glide
            // over.
            desiredEye = with->point;
            smoothedEye = with->point;
        }
        RequestMode(kModeEyeAt, with);
        return true;
    case kCommandTargetAt:
        if (with != nullptr) {
            desiredTarget = with->point;
            smoothedTarget = with->point;
        }
        RequestMode(kModeTargetAt, with);
        return true;
    // Any other code becomes the mode itself; one that Update's switch does not list places no
    // camera.
    default:
        RequestMode(code, with);
        return true;
    }
}

// Only the lowest bit of which counts. The point held is the last output, so a hold taken during a
// shake keeps that frame's shake offset in the eye.
void CameraMove_G::SetHold(int32_t which, bool held)
{
    if ((which & 1) == 0) {
        eyeOverride = outputEye;
        eyeOverrideOn = held ? 1 : 0;
    } else {
        targetOverride = outputTarget;
        targetOverrideOn = held ? 1 : 0;
    }
}

// These are the values ApplyOutput last produced, so starting during a running blend goes on from
// the mixed view without a jump.
void CameraMove_G::StartBlendFromOutput()
{
    blendSource.eye = outputEye;
    blendSource.target = outputTarget;
    blendSource.viewAngle = writtenViewAngle;
    blendSource.viewDistance = viewDistanceOut;
    blendSource.nearPlane = writtenNear;
    Camera_ResetBlend(blend, true);
}

void CameraMove_G::ReadControls()
{
    auto* mover = dynamic_cast<CreaturesMove_G*>(targetHandle.Get());
    VolumeServices* players = VolumeServices::Current();
    if (mover == nullptr || players == nullptr)
        return;
    int32_t playerIndex = -1;
    for (int32_t i = 0; i < kMaxPlayers && playerIndex < 0; ++i)
        if (const auto* agent = dynamic_cast<const MovingAgent_Z*>(players->GetGamePlayer(i).Get()))
            if (agent->GetMove() == targetHandle)
                playerIndex = i;
    // A mover that no player drives keeps the controls of the previous frame.
    if (playerIndex < 0)
        return;
    // Cleared before the controller check, so a player without a controller reads as idle rather
    // than keeping old input.
    controls = CameraControls();
    CameraServices* services = CameraServices::Current();
    const int32_t controller = services != nullptr ? services->ControllerOf(playerIndex) : -1;
    // A missing services object gives -1 above, so the first test also guards the call in the
    // second.
    if (controller < 0 || controller >= services->InputDeviceCount())
        return;
    ReadCameraStick(mover->controls, services->HorizontalInversion(), services->VerticalInversion(), controls);
}

// SetupScriptedMode has to come before the cut, which copies the desired eye and target into the
// smoothed ones. Without a cut the smoothed values keep their old place as the start of the glide.
void CameraMove_G::ResetForMode()
{
    scriptedTime = 0.0f;
    SetupScriptedMode();
    if (cutOnModeChange == 1) {
        smoothedEye = desiredEye;
        smoothedTarget = desiredTarget;
    }
}

void CameraMove_G::Update(float dt)
{
    // While locked, the controls of the last read stay in force.
    if (controlsLocked == 0)
        ReadControls();
    if (shakeTimer > 0.0f) {
        shakeTimer -= dt;
        if (shakeTimer < 0.0f)
            shakeTimer = -1.0f;
    }
    // Taken before the switch, so a new mode places the camera in the same frame. Mode 11 always
    // asks for a game camera reset, mode 12 only when the set-up's snap is 1; otherwise the game
    // camera goes on from its kept state.
    if (requestPending != 0) {
        currentMode = requestedMode;
        requestPending = 0;
        requestedMode = 0;
        if (currentMode != kModeFollowObject && currentMode != kModeGame)
            ResetForMode();
        else if (currentMode == kModeFollowObject || setup.snap == 1)
            gameCameraResetRequest = 1;
    }
    switch (currentMode) {
    case kModeStatic:
    case kModeTwoShot:
    case kModeOrbit:
    case kModeFixed:
    case kModeEyeAt:
    case kModeTargetAt:
        UpdateScriptedCamera(dt);
        break;
    case kModeFollowObject:
    case kModeGame:
        UpdateGameCamera(dt);
        break;
    default:
        break;
    }
    // Last, so that the fog follows the camera placed in this frame.
    UpdateFogLink(dt);
}

void CameraMove_G::BindWorld(Handle_Z world)
{
    CameraEngineZone_Z::BindWorld(world);
    const auto* game = dynamic_cast<const Game_Z*>(world.Get());
    fogLink.LinkWorld(game != nullptr ? game->GetWorld() : world);
}

void CameraMove_G::UpdateFogLink(float dt)
{
    const World_Z* world = ViewportWorld();
    const Node_Z* node = ViewportCameraNode();
    fogLink.Update(node != nullptr ? node->GetHandle() : Handle_Z(), world != nullptr ? world->GetHandle() : Handle_Z(), dt);
}

Node_Z* CameraMove_G::ViewportCameraNode() const
{
    Renderer_Z* renderer = gData.renderer;
    if (renderer == nullptr || viewportIndex < 0 || viewportIndex >= Renderer_Z::kViewportCount)
        return nullptr;
    return dynamic_cast<Node_Z*>(renderer->GetViewport(viewportIndex).camera.Get());
}

Camera_Z* CameraMove_G::ViewportCamera() const
{
    Node_Z* node = ViewportCameraNode();
    return node != nullptr ? dynamic_cast<Camera_Z*>(node->object) : nullptr;
}

World_Z* CameraMove_G::ViewportWorld() const
{
    Renderer_Z* renderer = gData.renderer;
    if (renderer == nullptr || viewportIndex < 0 || viewportIndex >= Renderer_Z::kViewportCount)
        return nullptr;
    return dynamic_cast<World_Z*>(renderer->GetViewport(viewportIndex).world.Get());
}

void CameraMove_G::ApplyOutput(Handle_Z /*followed*/, float viewAngleIn, float viewDistance, float nearPlane,
                               float roll)
{
    float angle = viewAngleIn;
    viewDistanceIn = viewDistance;
    float nearValue = nearPlane;
    Vec3f eye = smoothedEye;
    Vec3f target = smoothedTarget;
    // The weight is the share of the blend source: an angle of 1.0 there and 2.0 live give 1.75 at
    // weight 0.25. Weights above 1 are cut so the live share cannot turn negative.
    if (blend.weight > 0.0f) {
        const float w = MinF(blend.weight, 1.0f);
        eye = blendSource.eye * w + eye * (1.0f - w);
        target = blendSource.target * w + target * (1.0f - w);
        angle = Mix(blendSource.viewAngle, angle, w);
        viewDistanceIn = Mix(blendSource.viewDistance, viewDistanceIn, w);
        nearValue = Mix(blendSource.nearPlane, nearValue, w);
        viewAngle = angle;
    }
    if (eyeOverrideOn == 1)
        eye = eyeOverride;
    if (targetOverrideOn == 1)
        target = targetOverride;
    viewDistanceOut = viewDistanceIn;
    // The factor (1 - t) * t is 0 at both ends, so the shake swells and fades: amplitude 1 peaks
    // at t 0.5 with k 0.0125. It is added after the hold, so a held eye shakes too; the target
    // does not move.
    if (shakeTimer > 0.0f) {
        const float t = shakeTimer;
        const float k = (1.0f - t) * shakeAmplitude * t * 0.05f;
        eye += Vec3f(std::cos(30.0f * t) * k, std::cos(40.0f * t) * k, std::cos(50.0f * t) * k);
    }
    writtenNear = MaxF(nearValue, kNearPlaneFloor);
    // Recorded before the camera check, so holds and blends have a current source even when the
    // viewport has no camera.
    writtenViewAngle = angle;
    outputTarget = target;
    outputEye = eye;
    Node_Z* node = ViewportCameraNode();
    Camera_Z* camera = node != nullptr ? dynamic_cast<Camera_Z*>(node->object) : nullptr;
    if (camera == nullptr)
        return;
    camera->SetNear(writtenNear);
    // Only the camera's far plane is capped at 1000; viewDistanceOut keeps the full value for a
    // later blend.
    camera->SetFarAndLimit(MinF(viewDistanceOut, kFarPlane));
    camera->SetTargetHandle(Handle_Z());
    camera->SetTargetPoint(target);
    camera->SetFov(angle);
    camera->SetRoll(roll);
    camera->SetZoomReference(kReferenceViewAngle);
    node->SetLocalPosition(eye);
    node->Invalidate();
    node->Update();
}
