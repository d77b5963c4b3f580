/*
 * Gives the player its vehicle and keeps it in step with the chosen model. SpawnVehicle takes an
 * agent from the item manager, SelectVehicle stores a choice, and ApplyVehicleChoice works out a
 * pose, runs SetupVehicle for model, colours and physics, and then sets the pose. The vehicle
 * handle is shared state that VehicleAgent resolves anew at each use, so callers test for null.
 * The livery methods only write requests into the agent, and the odometer methods reach the
 * career's distance through PlayerServices.
 */
#include "game/player/PlayerAgents.h"

#include "engine/kernel/NameKey_Z.h"
#include "engine/scene/Node_Z.h"
#include "game/agents/LocalPlayer.h"
#include "game/items/ItemMgr_G.h"
#include "game/player/Odometer.h"
#include "game/player/PlayerClasses.h"
#include "game/player/PlayerServices.h"
#include "game/vehicles/IT_Dyn_VehicleMove_G.h"
#include "game/vehicles/VehicleServices.h"
#include "game/vehicles/VehiclesDataMgr_G.h"

namespace {

const VehiclesDataMgr_G* PlayerVehicleCatalogue()
{
    VehicleServices* services = VehicleServices::Current();
    return services != nullptr ? services->GetCatalogue() : nullptr;
}

ItemMgr_G* PlayerVehicleItems()
{
    VehicleServices* services = VehicleServices::Current();
    return services != nullptr ? services->GetItemManager() : nullptr;
}

// Whether any wheel of the mover carries a load: a vehicle standing on its wheels is put back on
// a safe position of its trail when it changes model, so that the new body does not come out of
// the ground where the old one stood.
bool PlayerVehicleWheelLoaded(const IT_Dyn_VehicleMove_G& mover)
{
    for (uint32_t wheel = 0; wheel < mover.GetWheelCount(); ++wheel)
        if (mover.GetWheelLoad(static_cast<int32_t>(wheel)) != 0.0f)
            return true;
    return false;
}

} // namespace

// Null when the handle is empty, no longer resolves or points to an agent of another type.
MVehicle_G* Player_G::VehicleAgent() const
{
    return dynamic_cast<MVehicle_G*>(vehicle.Get());
}

void Player_G::SpawnVehicle()
{
    ItemMgr_G* items = PlayerVehicleItems();
    // Without an item manager the handle is emptied, so a former vehicle is not mistaken for the
    // new one.
    vehicle = items != nullptr ? items->SpawnNodeUnderObject(NameKeyOf(kVehicleObject)) : Handle_Z();
    if (MVehicle_G* riding = VehicleAgent()) {
        riding->isPlayerVehicle = 1;
        riding->hasPilot = 1;
    }
}

// Fits the agent with the chosen model and returns true only when the level has put the player on
// its respawn point, which tells ApplyVehicleChoice to take the pose from the player's node.
bool Player_G::SetupVehicle()
{
    MVehicle_G* riding = VehicleAgent();
    if (riding == nullptr)
        return false;
    // Read before Setup, which can change modelIndex; the comparison further down needs the old
    // model to tell whether the physics must be attached again.
    const int32_t shown = riding->modelIndex;
    riding->Setup(vehicleChoice);
    if (const VehiclesDataMgr_G* catalogue = PlayerVehicleCatalogue())
        if (const VehicleInfo* info = catalogue->At(vehicleChoice)) {
            // A negative colour or livery in the catalogue means that the model brings none, and
            // the current one is kept.
            if (info->offlineColour >= 0)
                SetColour(info->offlineColour);
            if (info->offlineLivery >= 0)
                RequestLivery(info->offlineLivery);
        }
    // Each model has a physics body of its own.
    if (riding->GetDynMove() == nullptr || riding->modelIndex != shown)
        riding->AttachPhysics(GetMove());
    riding->SetSolid(true);
    riding->BindRider(GetMove());
    // Barrels and the other items know the local player's car by its body's marker.
    riding->MarkBody(MVehicle_G::kLocalPlayerBodyMarker, true);
    if (riding->GetDynMove() != nullptr)
        riding->UpdateDisplay(0.0f);
    PlayerServices* services = PlayerServices::Current();
    return services != nullptr && services->SnapPlayerToRespawn(*this);
}

void Player_G::SelectVehicle(int32_t index, int32_t count)
{
    // Steps past either end wrap round: with 5 vehicles, index 5 becomes 0 and -1 becomes 4. It is
    // not a modulo, so 7 also becomes 0.
    if (index >= count)
        index = 0;
    else if (index < 0)
        index = count - 1;
    vehicleChoice = index;
    ApplyVehicleChoice();
}

void Player_G::ApplyVehicleChoice()
{
    MVehicle_G* riding = VehicleAgent();
    if (riding == nullptr)
        return;
    // The pose is taken before SetupVehicle runs, as is the test for a model change, which relies
    // on modelIndex still naming the old model.
    Vec3f at = riding->position;
    Quat rotation = riding->orientation;
    // The newest trail position is used only when the model changes, the trail has a node, and the
    // vehicle either stands on its wheels or fails CheckPlacement. A vehicle in the air with a
    // valid placement keeps its own pose.
    if (IT_Dyn_VehicleMove_G* mover = riding->GetDynMove();
        mover != nullptr && riding->modelIndex != vehicleChoice &&
        (PlayerVehicleWheelLoaded(*mover) || !mover->CheckPlacement()) && !riding->breadcrumbs.IsEmpty()) {
        const BreadcrumbTrail::Node& safe = riding->breadcrumbs.At(riding->breadcrumbs.Newest());
        at = safe.position;
        rotation = safe.rotation;
    }
    // A player that the level has just put on its respawn point takes its vehicle there.
    if (SetupVehicle())
        if (const Node_Z* own = NodePtr()) {
            at = own->GetWorldMatrix().Translation() + Vec3f(0.0f, GetSnapHeight(), 0.0f);
            rotation = own->worldRotation;
        }
    ResetCommand();
    riding->SetPose(at, rotation);
    // The boost gauge belongs to the first player in the list, so it is reset only when that
    // player exists.
    if (List().GetCount() > 0 && List()[0] != nullptr)
        ResetLocalPlayerBoostGauge();
}

int32_t Player_G::GetLivery() const
{
    const MVehicle_G* riding = VehicleAgent();
    return riding != nullptr ? riding->bodyLivery.applied : -1;
}

bool Player_G::RequestLivery(int32_t index)
{
    MVehicle_G* riding = VehicleAgent();
    if (riding == nullptr)
        return false;
    // An index out of range also withdraws a pending request, by setting requested back to what is
    // applied.
    if (index < 0 || index >= VehicleInfo::kLiveryCount) {
        riding->bodyLivery.requested = riding->bodyLivery.applied;
        return false;
    }
    riding->bodyLivery.requested = index;
    riding->bodyLivery.force = 1;
    return true;
}

bool Player_G::ResetLivery()
{
    MVehicle_G* riding = VehicleAgent();
    if (riding == nullptr)
        return false;
    // An applied value of -1 matches no livery, so the request for livery 0 differs from it
    // without the force flag.
    riding->bodyLivery.applied = -1;
    riding->bodyLivery.requested = 0;
    riding->bodyLivery.force = 0;
    return true;
}

void Player_G::SetColour(int32_t index)
{
    if (MVehicle_G* riding = VehicleAgent())
        riding->SetColour(index, true);
}

void Player_G::GiveBackVehicle()
{
    ItemMgr_G* items = PlayerVehicleItems();
    // The key must be the one SpawnVehicle asked with, so that the vehicle returns to the same
    // object's stock.
    if (VehicleAgent() != nullptr && items != nullptr)
        items->ReleaseByKey(NameKeyOf(kVehicleObject), vehicle);
}

// Called by the mover once per frame after the move. Distance is speed times time, whatever the
// direction: 20 metres per second over 0.5 seconds adds 10 metres, and reversing adds as well.
void Player_G::UpdateOdometer(float dt)
{
    const IT_Dyn_VehicleMove_G* mover = GetVehicleMove();
    PlayerServices* services = PlayerServices::Current();
    Odometer* odometer = services != nullptr ? services->GetOdometer() : nullptr;
    if (mover == nullptr || odometer == nullptr || IsMoverGameplaySuspended())
        return;
    odometer->Add(mover->state.velocity.Xyz().Length() * dt, services->IsMissionRunning());
    // The top speed is noted from the displayed speed, not from the velocity above, and only when
    // one can be read.
    if (float shown = 0.0f; GetLocalPlayerDisplaySpeed(shown))
        odometer->NoteSpeed(shown);
}

double Player_G::GetTotalDistance() const
{
    PlayerServices* services = PlayerServices::Current();
    const Odometer* odometer = services != nullptr ? services->GetOdometer() : nullptr;
    return odometer != nullptr ? odometer->TotalMetres() : 0.0;
}
