/*
 * Flies a viewport's camera freely with the local player's controls and takes the player's
 * creature along. Update calls Fly, which reads the controls, moves the eye and turns
 * lookDirection, and afterwards updates the fog link from the resulting camera node. lookDirection
 * and moveSpeed carry over between calls. Activated and Deactivated clear initialised, so the next
 * flight takes its direction from the camera as it then stands.
 */
#include "game/player/CameraUser_C.h"

#include "engine/agents/MovingAgent_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/maths/Quat.h"
#include "engine/maths/ScalarMath.h"
#include "engine/play/GameManager_Z.h"
#include "engine/play/Game_Z.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/Viewport_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/UpdateGroups.h"
#include "engine/world/Camera_Z.h"
#include "game/agents/ControlRecord.h"
#include "game/agents/GameDebugFlags.h"
#include "game/agents/LocalPlayer.h"
#include "game/player/CameraMove_G.h"
#include "game/player/CreaturesMove_G.h"

#include <algorithm>
#include <cmath>

namespace {

// The entries of the control record that steer the camera.
constexpr int32_t kUserTurnLeft = 15;
constexpr int32_t kUserTurnRight = 16;
constexpr int32_t kUserPitchUp = 17;
constexpr int32_t kUserPitchDown = 18;
constexpr int32_t kUserLower = 11;
constexpr int32_t kUserRaise = 12;
constexpr float kUserPressed = 0.5f;

float UserStickDeadZone(float value)
{
    // Compared before scaling, so that a stick at exactly 96/255 stays inside.
    if (std::fabs(value) <= CameraUser_C::kDeadZone / CameraUser_C::kStickScale)
        return 0.0f;
    const float scaled = value * CameraUser_C::kStickScale;
    // Subtracting the dead zone makes the value start from 0 at its edge instead of jumping.
    // Results stay in stick units: full deflection gives 255 - 96 = 159, not 1.
    return scaled > 0.0f ? scaled - CameraUser_C::kDeadZone : scaled + CameraUser_C::kDeadZone;
}

Vec3f UserTurned(const Vec3f& v, const Vec3f& axis, float angle)
{
    const float length = axis.Length();
    // An axis without length cannot be normalised, so the vector is returned unturned.
    if (length <= 0.0f)
        return v;
    return Quat::RotateVector(Quat::FromAxisAngle(axis / length, angle), v);
}

// The local player: player 0 of the first game, the agent that moves.
MovingAgent_Z* UserLocalPlayerAgent()
{
    const GameManager_Z* games = gData.gameManager;
    const Game_Z* game = games != nullptr ? games->GetGame(0) : nullptr;
    return game != nullptr ? dynamic_cast<MovingAgent_Z*>(game->GetPlayer(0).Get()) : nullptr;
}

Node_Z* UserViewportCameraNode(int32_t viewport)
{
    Renderer_Z* renderer = gData.renderer;
    // The index may still be -1 for a camera user not yet found in the game manager's list, so it
    // is checked before use.
    if (renderer == nullptr || viewport < 0 || viewport >= Renderer_Z::kViewportCount)
        return nullptr;
    return dynamic_cast<Node_Z*>(renderer->GetViewport(viewport).camera.Get());
}

Handle_Z UserViewportWorld(int32_t viewport)
{
    Renderer_Z* renderer = gData.renderer;
    if (renderer == nullptr || viewport < 0 || viewport >= Renderer_Z::kViewportCount)
        return Handle_Z();
    return renderer->GetViewport(viewport).world;
}

} // namespace

void CameraUser_C::Init()
{
    Manipulator_Z::Init();
    if (GetGroup() != kGroupCameras)
        SetGroup(kGroupCameras);
}

int32_t CameraUser_C::Viewport()
{
    // The index is found by looking for this object's own handle and then cached. While it is not
    // listed the index stays negative and the search is repeated on the next call.
    if (viewportIndex < 0)
        if (const GameManager_Z* games = gData.gameManager)
            for (int32_t i = 0; i < GameManager_Z::kViewports; ++i)
                if (games->cameraUsers[i] == GetHandle())
                    viewportIndex = i;
    return viewportIndex;
}

void CameraUser_C::Activated()
{
    Manipulator_Z::Activated();
    initialised = 0;
    if (CameraServices* services = CameraServices::Current())
        controllerIndex = services->ControllerOf(0);
    const Handle_Z world = UserViewportWorld(Viewport());
    // Linked only when the viewport's world resolves; otherwise the fog link is left as it was.
    if (world.Get() != nullptr)
        fogLink.LinkWorld(world);
}

void CameraUser_C::Deactivated()
{
    Manipulator_Z::Deactivated();
    initialised = 0;
    if (MovingAgent_Z* player = UserLocalPlayerAgent())
        player->Reset();
}

void CameraUser_C::Update(float dt)
{
    // The result is ignored on purpose of order only: the fog is updated after the flight, and
    // also when Fly could do nothing. The call to Viewport() below refreshes viewportIndex before
    // it is read directly.
    Fly(dt);
    const Node_Z* node = UserViewportCameraNode(Viewport());
    fogLink.Update(node != nullptr ? node->GetHandle() : Handle_Z(), UserViewportWorld(viewportIndex), dt);
}

// Returns false before touching camera or player when the renderer, services, viewport,
// controller, camera, player or control state is unavailable.
bool CameraUser_C::Fly(float dt)
{
    Renderer_Z* renderer = gData.renderer;
    CameraServices* services = CameraServices::Current();
    const int32_t viewport = Viewport();
    if (renderer == nullptr || services == nullptr || viewport < 0 || viewport >= renderer->ViewportCount() ||
        controllerIndex < 0 || controllerIndex >= services->InputDeviceCount())
        return false;
    Node_Z* node = UserViewportCameraNode(viewport);
    auto* camera = node != nullptr ? dynamic_cast<Camera_Z*>(node->object) : nullptr;
    MovingAgent_Z* player = UserLocalPlayerAgent();
    ControlRecord pad;
    if (camera == nullptr || player == nullptr || !GetLocalPlayerControlState(pad))
        return false;

    // Right on the stick is a negative strafe: the side vector points left of the view.
    float strafe = -pad.directionA.x;
    float advance = pad.directionA.z;
    float turn = pad.slots[kUserTurnRight].value - pad.slots[kUserTurnLeft].value;
    float pitch = pad.slots[kUserPitchUp].value - pad.slots[kUserPitchDown].value;
    // Taken from the raw stick, before the dead zone changes the scale of the values.
    const float m = std::max(std::fabs(strafe), std::fabs(advance));
    // Speed builds up gradually while the stick is pushed further, but drops at once when it is
    // eased, so the camera stops without drifting.
    moveSpeed = m > moveSpeed ? DampFloatTowards(moveSpeed, m, kMoveSpeedRate, dt) : m;
    strafe = UserStickDeadZone(strafe);
    advance = UserStickDeadZone(advance);
    turn = UserStickDeadZone(turn);
    pitch = UserStickDeadZone(pitch);

    const Vec3f eyeBefore = node->GetWorldMatrix().Translation();
    if (initialised == 0) {
        // If the target coincides with the eye there is no direction between them, and the
        // camera's own view direction is used.
        Vec3f look = camera->GetTargetPoint() - eyeBefore;
        lookDirection = look.Length() > 0.0f ? look / look.Length() : camera->GetViewDirection();
        initialised = 1;
    }
    // Not unit length: side shrinks with the cosine of the pitch, so at 60 degrees strafing runs
    // at half speed. Turning is unaffected, since UserTurned normalises its axis.
    const Vec3f side = Vec3f::Cross(Vec3f(0.0f, 1.0f, 0.0f), lookDirection);
    const Vec3f up = Vec3f::Cross(side, lookDirection);
    // The same factor scales movement and turning, so boost speeds up both.
    const float q = pad.slots[ControlRecord::kBoost].down != 0 ? kBoostSpeed : kSlowSpeed;

    Vec3f eye = eyeBefore + lookDirection * (dt * q * advance * moveSpeed) - side * (dt * q * strafe * moveSpeed);
    if (static_cast<float>(pad.slots[kUserLower].down) > kUserPressed)
        eye = eye - up * (dt * q);
    if (static_cast<float>(pad.slots[kUserRaise].down) > kUserPressed)
        eye = eye + up * (dt * q);
    if (turn != 0.0f)
        lookDirection = UserTurned(lookDirection, up, dt * turn * q * kTurnRate);
    if (pitch != 0.0f)
        lookDirection = UserTurned(lookDirection, side, -dt * pitch * q * kTurnRate);
    // Removes the rounding error that repeated turns would otherwise build up in the kept
    // direction.
    if (const float length = lookDirection.Length(); length > 0.0f)
        lookDirection = lookDirection / length;

    camera->SetNear(kNearPlane);
    // The target is set along the new direction, which is also where a later activation reads its
    // starting direction from.
    camera->SetTargetPoint(eye + lookDirection * kLookAtDistance);
    camera->SetFarAndLimit(kFarPlane);
    camera->SetFov(gGameDebugFlags.debugCamFov * kRoughPi / 180.0f);
    node->SetPosition(eye);
    node->Update();

    if (auto* move = dynamic_cast<CreaturesMove_G*>(player->GetMove().Get())) {
        Vec3f flat(lookDirection.x, 0.0f, lookDirection.z);
        // Only the heading is passed on, so the creature stays upright when the camera looks up or
        // down. A straight vertical look has no heading and gives the default rotation.
        const Quat facing = flat.Length() > 0.0f ? Quat::FromTwoVectors(Vec3f(0.0f, 0.0f, 1.0f), flat / flat.Length())
                                                 : Quat();
        // The creature is placed ahead of the eye along the full look direction, pitch included,
        // so it travels with the camera.
        move->RequestPlacement(facing, eye + lookDirection * kCreatureAhead);
    }
    return true;
}
