/*
 * Looks up the local player, its vehicle and its camera afresh on each call, starting from the
 * global game manager and taking game 0 and slot 0. From the player, one path leads to the
 * vehicle's mover for motion values and another to the vehicle agent for looks, wheels and pilot;
 * the camera path leads through a view index to the renderer's viewport. No pointer is stored here
 * between calls. A missing link or an object of another type ends the walk early with a neutral
 * answer. Several getters return pointers into live objects, so a caller should fetch them again
 * rather than keep them.
 */
#include "game/player/PlayerLocalSource.h"

#include "engine/agents/CameraAgent_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/play/GameManager_Z.h"
#include "engine/play/Game_Z.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/Viewport_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/Camera_Z.h"
#include "game/agents/LocalPlayer.h"
#include "game/player/PlayerAgents.h"
#include "game/player/PlayerClasses.h"
#include "game/vehicles/IT_Dyn_VehicleMove_G.h"
#include "game/vehicles/MVehicle_G.h"
#include "game/vehicles/VehicleInfo.h"
#include "game/vehicles/VehicleServices.h"
#include "game/vehicles/VehiclesDataMgr_G.h"

#include <algorithm>

namespace {

// Index handed to the mover's Param when ReadVehicle fills topSpeed; GetVehicleFloat reads through
// the same call with an index of the caller's choice.
constexpr int32_t kTopSpeedEntry = 618;

Game_Z* FirstGame()
{
    const GameManager_Z* games = gData.gameManager;
    return games != nullptr ? games->GetGame(0) : nullptr;
}

// Writes four consecutive floats in x, y, z, w order, so the destination needs room for four from
// the given address.
void PutVector(float* words, const Vec4f& v)
{
    words[0] = v.x;
    words[1] = v.y;
    words[2] = v.z;
    words[3] = v.w;
}

} // namespace

// The dynamic cast also turns an agent of another class into null, so callers need just the one
// null test.
Player_G* PlayerLocalSource::Player()
{
    const Game_Z* game = FirstGame();
    return game != nullptr ? dynamic_cast<Player_G*>(game->GetPlayer(0).Get()) : nullptr;
}

CameraAgent_Z* PlayerLocalSource::CameraAgent()
{
    const Game_Z* game = FirstGame();
    return game != nullptr ? dynamic_cast<CameraAgent_Z*>(game->GetCameraAgent(0).Get()) : nullptr;
}

bool PlayerLocalSource::HasPlayer() { return Player() != nullptr; }

Node_Z* PlayerLocalSource::GetModelNode()
{
    const Player_G* player = Player();
    return player != nullptr ? dynamic_cast<Node_Z*>(player->GetNode().Get()) : nullptr;
}

// Points at the mover's own record, not a copy, so its contents change as the mover updates it.
const ControlRecord* PlayerLocalSource::GetControlState()
{
    const Player_G* player = Player();
    const auto* move = player != nullptr ? dynamic_cast<const CreaturesMove_G*>(player->GetMove().Get()) : nullptr;
    return move != nullptr ? &move->controls : nullptr;
}

BoostGauge* PlayerLocalSource::GetBoostGauge()
{
    Player_G* player = Player();
    return player != nullptr ? player->GetBoostGauge() : nullptr;
}

// Having no player counts as not suspended, so 0 alone does not prove that a player exists.
uint8_t PlayerLocalSource::GetGameplaySuspended()
{
    const Player_G* player = Player();
    return player != nullptr && player->IsMoverGameplaySuspended() ? 1 : 0;
}

// Asks the player for the mover instead of going through Vehicle(), so motion readers and agent
// readers each need their own null test.
IT_Dyn_VehicleMove_G* PlayerLocalSource::GetVehicleMove()
{
    const Player_G* player = Player();
    return player != nullptr ? player->GetVehicleMove() : nullptr;
}

// On false, out is left untouched, so the caller must test the result before using the reading.
bool PlayerLocalSource::ReadVehicle(LocalVehicleReading& out)
{
    const IT_Dyn_VehicleMove_G* mover = GetVehicleMove();
    if (mover == nullptr)
        return false;
    out.rotation = mover->state.orientation;
    out.origin = mover->state.position.Xyz();
    out.velocity = mover->state.velocity.Xyz();
    out.engineGroundSpeed = mover->GetEngineAngularSpeed();
    out.wheelSpeed = mover->record.drivenWheelSpin;
    out.engineRpm = mover->record.soundEngineSpeed;
    out.gear = mover->GetGear();
    out.groundNormal = mover->record.smoothedNormal;
    // Here bodyVelocity carries the angular velocity and bodyVector the acceleration; the linear
    // velocity has already gone into out.velocity.
    out.bodyVelocity = mover->state.angularVelocity.Xyz();
    out.bodyVector = mover->state.acceleration.Xyz();
    out.wreckState = mover->record.wreckState;
    out.topSpeed = mover->Param(kTopSpeedEntry);
    return true;
}

// Packs six groups of four floats into words 0 to 23: orientation, position, velocity, angular
// velocity, acceleration, angular acceleration. The y part of the angular velocity is therefore
// word 12 + 1 = 13. Readers depend on this order.
bool PlayerLocalSource::ReadVehicleState(LocalVehicleStateRecord& out)
{
    const IT_Dyn_VehicleMove_G* mover = GetVehicleMove();
    if (mover == nullptr)
        return false;
    const MotionState& s = mover->state;
    const Quat& q = s.orientation;
    PutVector(out.words, Vec4f(q.x, q.y, q.z, q.w));
    PutVector(out.words + 4, s.position);
    PutVector(out.words + 8, s.velocity);
    PutVector(out.words + 12, s.angularVelocity);
    PutVector(out.words + 16, s.acceleration);
    PutVector(out.words + 20, s.angularAcceleration);
    out.gear = mover->GetGear();
    out.wreckState = mover->record.wreckState;
    out.wheelCount = static_cast<int32_t>(mover->GetWheelCount());
    return true;
}

// Zero is also the answer without a vehicle, so it cannot be told apart from an entry that really
// holds zero.
float PlayerLocalSource::GetVehicleFloat(int32_t index)
{
    const IT_Dyn_VehicleMove_G* mover = GetVehicleMove();
    return mover != nullptr ? mover->Param(index) : 0.0f;
}

// The result says whether there is a vehicle, not whether the wheel exists. With four wheels,
// asking for wheel 4 or wheel -1 returns true and sets out to 0; without a vehicle, out is not
// written.
bool PlayerLocalSource::GetWheelCompression(int32_t wheel, float& out)
{
    const IT_Dyn_VehicleMove_G* mover = GetVehicleMove();
    if (mover == nullptr)
        return false;
    const bool counted = wheel >= 0 && static_cast<uint32_t>(wheel) < mover->GetWheelCount();
    out = counted ? mover->GetWheelLoad(wheel) : 0.0f;
    return true;
}

Handle_Z PlayerLocalSource::GetVehicleHandle()
{
    const Player_G* player = Player();
    return player != nullptr ? player->vehicle : Handle_Z();
}

Node_Z* PlayerLocalSource::GetVehicleNode()
{
    const MVehicle_G* vehicle = Vehicle();
    return vehicle != nullptr ? dynamic_cast<Node_Z*>(vehicle->GetNode().Get()) : nullptr;
}

bool PlayerLocalSource::ReadVehicleAgent(LocalVehicleAgentReading& out)
{
    const Player_G* player = Player();
    const auto* vehicle = player != nullptr ? dynamic_cast<const MVehicle_G*>(player->vehicle.Get()) : nullptr;
    if (vehicle == nullptr)
        return false;
    // Keeps the low eight bits, so an index of 300 would be reported as 44. The catalogue lookup
    // further down uses the full index instead.
    out.modelIndex = static_cast<uint8_t>(vehicle->modelIndex & 0xFF);
    out.colour = static_cast<uint8_t>(vehicle->appliedColour & 0xFF);
    float depth = 0.0f;
    // Finds the deepest wheel: depths of 0, 0.2 and 0.1 give 0.2, and no wheels gives 0. Clamping
    // the count keeps the loop inside the vehicle's wheel array.
    for (int32_t w = 0; w < std::clamp(vehicle->wheelCount, 0, static_cast<int32_t>(MVehicle_G::kWheelSlots)); ++w)
        depth = std::max(depth, vehicle->wheelWaterDepth[w]);
    out.waterDepth = depth;
    out.wheelCount = std::clamp(vehicle->wheelCount, 0, LocalVehicleAgentReading::kWheels);
    // Bounded by both arrays, since the reading and the vehicle each have their own wheel limit.
    // Entries past the copied ones keep whatever the caller had there.
    for (int32_t w = 0; w < out.wheelCount && w < static_cast<int32_t>(MVehicle_G::kWheelSlots); ++w)
        out.wheelWaterDepths[w] = vehicle->wheelWaterDepth[w];
    const PilotLiveryState& pilot = vehicle->pilotLivery;
    // The position in this list is the byte's position in liveryBytes: vehicle body first, three
    // pilot variants, then four pilot liveries. Reordering it changes what each byte means to
    // readers.
    const int32_t livery[] = {vehicle->bodyLivery.applied, pilot.headVariantApplied, pilot.chestVariantApplied,
                              pilot.legsVariantApplied,    pilot.headLiveryApplied,  pilot.chestLiveryApplied,
                              pilot.legsLiveryApplied,     pilot.bodyLiveryApplied};
    for (size_t i = 0; i < std::size(livery); ++i)
        out.liveryBytes[i] = static_cast<uint8_t>(livery[i] & 0xFF);
    VehicleServices* services = VehicleServices::Current();
    const VehiclesDataMgr_G* catalogue = services != nullptr ? services->GetCatalogue() : nullptr;
    const VehicleInfo* model = catalogue != nullptr ? catalogue->At(vehicle->modelIndex) : nullptr;
    // The class falls back to -1 when the services, the catalogue or the model entry is absent;
    // the reading as a whole still succeeds.
    out.vehicleClass = model != nullptr ? model->Category() : -1;
    out.pilotEjected = vehicle->IsPilotEjected() ? 1 : 0;
    return true;
}

MVehicle_G* PlayerLocalSource::Vehicle()
{
    const Player_G* player = Player();
    return player != nullptr ? dynamic_cast<MVehicle_G*>(player->vehicle.Get()) : nullptr;
}

// False covers both having no vehicle and the vehicle's own call returning false.
bool PlayerLocalSource::EjectPilot()
{
    MVehicle_G* vehicle = Vehicle();
    return vehicle != nullptr && vehicle->EjectPilot();
}

void PlayerLocalSource::ResetPilot()
{
    if (MVehicle_G* vehicle = Vehicle())
        vehicle->ResetPilot();
}

// Without a vehicle this answers true, unlike EjectPilot. False therefore means that a vehicle was
// found and its own call returned false, while true does not prove that a capture is running.
bool PlayerLocalSource::StartPoseCapture(const char* name, int32_t samplesPerSecond)
{
    MVehicle_G* vehicle = Vehicle();
    return vehicle == nullptr || vehicle->StartPoseCapture(name, samplesPerSecond);
}

void PlayerLocalSource::StopPoseCapture()
{
    if (MVehicle_G* vehicle = Vehicle())
        vehicle->StopPoseCapture();
}

ZoneValueSet* PlayerLocalSource::GetWearSets()
{
    const Player_G* player = Player();
    auto* vehicle = player != nullptr ? dynamic_cast<MVehicle_G*>(player->vehicle.Get()) : nullptr;
    return vehicle != nullptr ? vehicle->damage : nullptr;
}

// Prefers the index held by the camera's mover, and uses the agent's own view index when the agent
// or mover is of another class. A negative index from the mover is returned as it is, without
// trying the agent. The camera getters below treat negative as having no view.
int32_t PlayerLocalSource::CameraViewport()
{
    const auto* camera = dynamic_cast<const CameraAgent_G*>(CameraAgent());
    if (const auto* move = camera != nullptr ? dynamic_cast<const CameraMove_G*>(camera->cameraMove.Get()) : nullptr)
        return move->viewportIndex;
    const CameraAgent_Z* agent = CameraAgent();
    return agent != nullptr ? agent->GetViewIndex() : -1;
}

Manipulator_Z* PlayerLocalSource::GetCameraManipulator()
{
    const auto* camera = dynamic_cast<const CameraAgent_G*>(CameraAgent());
    if (camera == nullptr || CameraViewport() < 0)
        return nullptr;
    return dynamic_cast<Manipulator_Z*>(camera->cameraMove.Get());
}

// Works from the base camera agent, so unlike GetCameraManipulator it does not require a
// CameraAgent_G.
Node_Z* PlayerLocalSource::GetCameraNode()
{
    const CameraAgent_Z* agent = CameraAgent();
    if (agent == nullptr || CameraViewport() < 0)
        return nullptr;
    return dynamic_cast<Node_Z*>(agent->GetNode().Get());
}

Camera_Z* PlayerLocalSource::GetCameraObject()
{
    const int32_t view = CameraViewport();
    Renderer_Z* renderer = gData.renderer;
    // The index must lie from 0 to kViewportCount - 1 before it reaches GetViewport, and
    // CameraViewport can return -1.
    if (renderer == nullptr || view < 0 || view >= Renderer_Z::kViewportCount)
        return nullptr;
    // Takes the node from the viewport rather than the camera agent, so the result is the camera
    // assigned to that view. The final cast gives null if the node carries some other kind of
    // object.
    const auto* node = dynamic_cast<const Node_Z*>(renderer->GetViewport(view).camera.Get());
    return node != nullptr ? dynamic_cast<Camera_Z*>(node->object) : nullptr;
}

void PlayerLocalSource::ClearBreadcrumbs()
{
    if (MVehicle_G* vehicle = Vehicle())
        ClearPooledList16(vehicle->breadcrumbs);
}
