#include "game/vehicles/MVehicle_G.h"

#include "engine/agents/Agent_Z.h"
#include "engine/anim/BoneNode_Z.h"
#include "engine/anim/Skel_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/Object_Z.h"
#include "engine/world/Camera_Z.h"
#include "engine/world/GenWorld_Z.h"
#include "engine/world/World_Z.h"
#include "game/agents/LocalPlayer.h"
#include "game/vehicles/IT_Dyn_VehicleMove_G.h"
#include "game/vehicles/VehicleServices.h"
#include "game/weather/WeatherManager_G.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kEngineTurn = 6.2831855f;
/// Vehicles farther from the camera than this are silent.
constexpr float kNearSoundDistance = 350.0f;
/// Shades and dirt are pushed to the skeleton only when they move by more than this.
constexpr float kShadeStep = 0.025f;
/// The bone-table ids of the captured wheels: front left, back left, front right, back right.
constexpr int32_t kCaptureWheelBones[PoseSample::kWheels] = {27, 29, 30, 32};

Node_Z* NodeOf(Handle_Z agentHandle)
{
    const auto* agent = dynamic_cast<const Agent_Z*>(agentHandle.Get());
    return agent != nullptr ? dynamic_cast<Node_Z*>(agent->GetNode().Get()) : nullptr;
}

void MoveNode(Node_Z& node, const Vec3f& at, const Quat& rotation)
{
    node.SetRotation(at, rotation);
    node.Update();
}

} // namespace

float DisplayEngineSpeed(float speed)
{
    float shown = speed * 1000.0f;
    while (shown > 6000.0f)
        shown *= 0.66f;
    return shown;
}

void MVehicle_G::ComputeViewDistance()
{
    Vec3f eye;
    const Camera_Z* camera = GetLocalPlayerCamera();
    if (!GetLocalPlayerCameraPosition(eye) || camera == nullptr) {
        viewDistance = kFarAway;
        return;
    }
    const Vec3f toEye = eye - position;
    viewDistance = toEye.Length();
    // A vehicle behind the camera counts three times as far.
    if (Vec3f::Dot(toEye, camera->GetViewDirection()) > 0.0f)
        viewDistance *= 3.0f;
}

void MVehicle_G::UpdateDisplay(float dt)
{
    ++displayUpdates;
    displayTime += dt;
    // While a race is being started the player's vehicle stands where the race puts it.
    if (VehicleServices* starter = isPlayerVehicle != 0 ? VehicleServices::Current() : nullptr) {
        Vec3f at;
        Quat rotation;
        if (starter->GetRaceStartPose(at, rotation)) {
            MoveToGround(at, rotation);
            SetVelocities(Vec3f(), Vec3f());
        }
    }
    ComputeViewDistance();
    // A physics-on-demand vehicle without a body is shown by its owner's calls: near enough, it
    // gets its body here. Taking a body away is left to the owners, outside the mover's step.
    if (physicsOnDemand != 0 && physicsPresent == 0)
        UpdatePhysicsPresence();
    UpdateBodyNodes();
    UpdateBodySway(dt);
    const Vec3f up = Quat::RotateVector(orientation, Vec3f(0.0f, 1.0f, 0.0f));
    const Vec3f right = Quat::RotateVector(orientation, Vec3f(1.0f, 0.0f, 0.0f));
    const Vec3f forward = Quat::RotateVector(orientation, Vec3f(0.0f, 0.0f, 1.0f));
    const float shadowStrength = BlobShadowStrength();
    for (int32_t w = 0; w < std::min(wheelCount, kWheelSlots); ++w) {
        UpdateWheelPosition(w, dt);
        UpdateWheelTransform(w, dt);
        if (isPlayerVehicle == 0)
            UpdateWheelShadow(up, w, right, shadowStrength, dt);
    }
    UpdateBodyShadow(forward, up, shadowStrength, dt);
    // The rig's wheels and links follow the bones now, drawn or not.
    if (Skel_Z* skeleton = GetBodySkeleton())
        skeleton->RefreshLocalLinks();
    VehicleServices* services = VehicleServices::Current();
    const bool paused = services != nullptr && services->IsGamePaused();
    // The generated world's ground under the wheels gives the body its grip: it is sampled at
    // every step of the mover, not at a rate that the camera's distance sets, so that a body
    // drives the same wherever the camera is.
    if (GenWorld_Z::Of(GetVehicleWorld()) != nullptr)
        UpdateWheelSurfaces();
    if (!paused) {
        if (viewDistance < kNearSoundDistance && !AreVehicleSoundsSuspended())
            UpdateSounds(dt);
        else
            StopSounds();
        const float period = std::min(std::max(viewDistance - 15.0f, 0.0f) * 0.005f, 0.5f);
        UpdateExhaustAndDamageFx(dt);
        slowTimer += dt;
        if (slowTimer >= period) {
            const float slowTime = slowTimer;
            slowTimer = 0.0f;
            RunSlowStep(std::min(slowTime, 0.1f));
        }
    }
    UpdatePilotReactions(dt);
    // The capture resamples frames, so it runs on the game's frame time, not the mover's step.
    UpdatePoseCapture(gData.frameTime);
    contactThisFrame = 0;
    moverStepped = 0;
    moverEngineSpeed = 0;
}

float MVehicle_G::BlobShadowStrength() const
{
    // The world keeps no light level of its own yet: only the clouds soften the shadows.
    VehicleServices* services = VehicleServices::Current();
    const WeatherManager_G* weather = services != nullptr ? services->GetWeather() : nullptr;
    const float clouds = weather != nullptr ? weather->GetCloudAmount() : 0.0f;
    return std::clamp(1.0f - clouds, 0.2f, 1.0f);
}

void MVehicle_G::RunSlowStep(float dt)
{
    ++slowUpdates;
    lastSlowTime = dt;
    // Off the generated world the ground is plain: the near vehicles are given it here.
    if (viewDistance < 250.0f && GenWorld_Z::Of(GetVehicleWorld()) == nullptr)
        UpdateWheelSurfaces();
    if (moverEngineSpeed == 0)
        engineSpeed = DisplayEngineSpeed(velocity.Length());
    enginePhase += engineSpeed * dt * 0.01f;
    if (enginePhase > kEngineTurn)
        enginePhase -= kEngineTurn;
    UpdateDamageZones();
    UpdateLightsAndDebris(dt);
    UpdateLightsState();
    UpdateSolidFlag();
    // The dust and tracks of the rear axle and of each wheel.
    if (wheelsPlaced != 0)
        UpdateAxleEmitter();
    for (int32_t w = 0; w < std::min(wheelCount, kWheelSlots); ++w)
        UpdateWheelEmitter(w);
}

void MVehicle_G::UpdateBodyNodes()
{
    for (float& compression : wheelCompression)
        compression = std::max(compression, 0.0f);
    const Vec3f body = position - Quat::RotateVector(orientation, Vec3f(0.0f, params[9], 0.0f));
    if (Node_Z* own = dynamic_cast<Node_Z*>(GetNode().Get()))
        MoveNode(*own, body, orientation);
    if (Node_Z* node = NodeOf(bodyNode)) {
        MoveNode(*node, body, orientation);
        // The rig's nodes are placed in the world: every level must follow the moved body.
        if (Skel_Z* skeleton = GetBodySkeleton())
            skeleton->AddFlags(Skel_Z::kFlagAllLinksStale);
    }
    PlacePilot(body, orientation);
    World_Z* world = GetVehicleWorld();
    const float shade = GenWorld_Z::Of(world) != nullptr
                            ? std::clamp(GenWorld_Z::GetHeightAtDetail(position, world) * 0.8f + 0.2f, 0.0f, 1.0f)
                            : 0.0f;
    Skel_Z* skeleton = GetBodySkeleton();
    if (std::fabs(shade - groundShade) > kShadeStep) {
        groundShade = shade;
        if (skeleton != nullptr)
            skeleton->SetRigPartsNodeValue(shade);
    }
    const bool colourChanged = requestedColour != appliedColour;
    ApplyBodyLivery();
    if (colourChanged) {
        appliedColour = requestedColour;
        if (skeleton != nullptr) {
            const uint32_t rgb = static_cast<uint32_t>(appliedColour);
            const float colour[4] = {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
                                     static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                                     static_cast<float>(rgb & 0xFF) / 255.0f, 1.0f};
            skeleton->SetRigPartsColour(colour);
        }
    }
    float dirt = 0.0f;
    for (float zone : damage[kDirtSet].zones)
        dirt += zone;
    dirt *= 0.1f;
    if (std::fabs(dirt - dirtShade) > kShadeStep) {
        dirtShade = dirt;
        ApplyDirtShade(dirt);
    }
}

void MVehicle_G::UpdatePoseCapture(float dt)
{
    if (capture.on == 0)
        return;
    PoseSample current;
    TakePoseSample(current);
    capture.Advance(current, dt);
}

void MVehicle_G::TakePoseSample(PoseSample& out)
{
    out = PoseSample();
    if (const Node_Z* node = NodeOf(bodyNode)) {
        out.carPosition = node->GetWorldMatrix().Translation();
        out.carRotation = node->worldRotation;
    }
    if (const Skel_Z* skeleton = GetBodySkeleton())
        for (int32_t w = 0; w < PoseSample::kWheels; ++w)
            if (const BoneNode_Z* bone = skeleton->GetBoneBySlot(kCaptureWheelBones[w])) {
                out.wheelPosition[w] = bone->localPosition;
                out.wheelRotation[w] = bone->localRotation;
                out.wheelFound[w] = 1;
            }
    // The engine, gear and speed are the first player's, whichever vehicle is captured.
    if (const IT_Dyn_VehicleMove_G* mover = GetLocalPlayerVehicleMove()) {
        out.revs = mover->record.soundEngineSpeed;
        out.gear = mover->GetGear();
        Vec3f playerVelocity;
        if (GetLocalPlayerVelocity(playerVelocity))
            out.speed = playerVelocity.Length();
    }
    if (VehicleServices* services = VehicleServices::Current())
        services->GetSessionClock(sessionClock);
    out.time = sessionClock;
    out.ComputeAngles();
}
