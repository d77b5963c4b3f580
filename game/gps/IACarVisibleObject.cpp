/*
 * Shows the race's AI drivers as registry entries. On each collection every driver the race can
 * describe gets an entry keyed by its index, so the same driver finds the same entry again. The
 * entry then takes the driver's current pose and, if nothing is spawned yet, a car or helicopter.
 * Cars are also driven from here each frame, through their mover or a display update, with the
 * frame time that Update stored beforehand.
 */
#include "game/gps/IACarVisibleObject.h"

#include "engine/anim/Skel_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/maths/FastRandom.h"
#include "engine/play/GameManager_Z.h"
#include "engine/play/Game_Z.h"
#include "game/agents/ZoneValueSet.h"
#include "game/vehicles/IT_Dyn_VehicleMove_G.h"
#include "game/vehicles/MVehicle_G.h"

#include <algorithm>

namespace {

// Prefers the game the registry is bound to and falls back to the manager's first game; null when
// neither exists, so callers must check.
Game_Z* GameOf(const VisibleObjectMgr_G* registry)
{
    if (registry != nullptr && registry->GetGame().Get() != nullptr)
        return registry->ResolveGame();
    const GameManager_Z* games = gData.gameManager;
    return games != nullptr ? games->GetGame(0) : nullptr;
}

} // namespace

void ResetFadeWeights3(ZoneValueSet* sets)
{
    for (int32_t k = 0; k < 3; ++k)
        ReduceDamageValues(sets[k], 1.0f, 0.0f);
}

void RaiseMoverFirstFrame(const MVehicle_G& vehicle)
{
    if (IT_Dyn_VehicleMove_G* mover = vehicle.GetDynMove())
        mover->record.firstFrame = 1;
}

void IACarVisibleObject::SetUpDriverVehicle(MVehicle_G& vehicle, int32_t model, int32_t slot)
{
    // The request fields here and below are written before the calls that follow them, so keep
    // each pair in order.
    vehicle.visibilityRequest = 1;
    vehicle.UpdateNodeVisibility();
    vehicle.setupRequest = 1;
    vehicle.Setup(model);
    vehicle.SetColour(slot, true);
    vehicle.bodyLivery.requested = -1;
    vehicle.ShowLiveryAtLod(0);
    if (Skel_Z* skeleton = vehicle.GetBodySkeleton())
        skeleton->SetRigPartsShown(false);
    PickPilotLooks(vehicle);
    vehicle.isPlayerVehicle = 0;
    vehicle.localPhysics = 1;
    // The mover leaves the drowned flag of an AI-driven car alone.
    vehicle.isRemote = 1;
    // The cars nearest the player drive a body toward their drivers' poses; the others stand at
    // the poses.
    vehicle.physicsOnDemand = 1;
}

// The variants of all three parts are drawn before the liveries, so the order of the loops decides
// which random number goes to which look.
void IACarVisibleObject::PickPilotLooks(MVehicle_G& vehicle)
{
    PilotLiveryState& pilot = vehicle.pilotLivery;
    const int32_t counts[3] = {vehicle.GetHeadPartName(), vehicle.GetChestPartName(), vehicle.GetLegsPartName()};
    int32_t* const variants[3] = {&pilot.headVariant, &pilot.chestVariant, &pilot.legsVariant};
    int32_t* const liveries[3] = {&pilot.headLivery, &pilot.chestLivery, &pilot.legsLivery};
    for (int32_t* const* choices : {variants, liveries})
        for (int32_t k = 0; k < 3; ++k) {
            // A part with 5 choices draws from 1 to 2, one with a single choice gets 1. With 0
            // choices the upper bound is 0, and the check below rejects whatever is drawn, leaving
            // the part's present look.
            const int32_t choice = FastRandomRange(1, std::min(kMaxPilotChoice, counts[k]));
            if (choice >= 1 && choice <= counts[k])
                *choices[k] = choice;
        }
}

// The car is made and set up only while the entry has nothing spawned; the rest runs on every call
// and repeats the pose, velocity and flags.
void IACarVisibleObject::ShowDriverVehicle(VisibleObjectMgr_G::VisibleEntry& entry, const RaceRunView::Driver& driver,
                                           int32_t slot)
{
    entry.frozen = 1;
    entry.groundSnap = 0;
    entry.placeOnce = 0;
    if (entry.spawned == 0) {
        if (Game_Z* game = GameOf(registry))
            entry.SpawnInstance(*game, NameKeyOf("MVehicle_G"), false, false, false);
        // Written through the driver record's pointer, so the race's own handle refers to the new
        // car as well.
        if (driver.vehicle != nullptr)
            *driver.vehicle = entry.instance;
        if (auto* made = dynamic_cast<MVehicle_G*>(entry.instance.Get()))
            SetUpDriverVehicle(*made, driver.model, slot);
    }
    // Null when the spawn failed or the instance is another type; the entry then stays without a
    // car to move.
    auto* vehicle = dynamic_cast<MVehicle_G*>(entry.instance.Get());
    if (vehicle == nullptr)
        return;
    vehicle->MoveToGround(entry.position, entry.rotation);
    // A zero frame time is replaced by 1 so that the display update below never gets a zero step.
    // The value holds for the remaining drivers too, until Update stores the next one.
    if (frameTime == 0.0f)
        frameTime = 1.0f;
    vehicle->SetLookTarget(driver.velocity, {});
    // With a body the pose and velocity just given are its targets; far from the camera the body
    // goes and the car stands at the pose again.
    if (vehicle->physicsOnDemand != 0)
        vehicle->UpdatePhysicsPresence();
    // Marked after the presence check, so that a body made just now is marked before its first step.
    if (IT_Dyn_VehicleMove_G* mover = vehicle->GetDynMove())
        mover->contactFlags |= kAiCarContactFlag;
    vehicle->MarkBody(MVehicle_G::kAiCarBodyMarker, true);
    // A car with a body is shown by its mover's step: a second display update would run its
    // clocks twice a frame.
    if (vehicle->replaying == 0 && vehicle->physicsPresent == 0)
        vehicle->UpdateDisplay(frameTime);
    RaiseMoverFirstFrame(*vehicle);
}

void IACarVisibleObject::Collect(VisibleObjectMgr_G::VisibleEntryList& list, float)
{
    RaceRunView* run = services != nullptr ? services->race : nullptr;
    if (run == nullptr || run->DriverCount() < 1)
        return;
    // Drawn once per call and shared by all drivers, so cars made in the same call get consecutive
    // colour slots and up to ten of them differ. With a = 7 and b = 4, driver 0 takes slot 11 % 10
    // = 1 and driver 1 slot 2.
    const auto a = static_cast<int32_t>(FastRandomF() * 10.0f);
    const auto b = static_cast<int32_t>(FastRandomF() * 6.0f);
    // The status is checked first, so the other questions are put only to a race that has one.
    const bool helicopters =
        run->HasStatus() && !run->IsOnline() && !run->IsIdle() && run->Scenario() == kHelicopterScenario;
    Game_Z* game = GameOf(registry);
    for (int32_t i = 0; i < run->DriverCount(); ++i) {
        RaceRunView::Driver driver;
        if (!run->GetDriver(i, driver))
            continue;
        // Node 0 means that no entry could be had; the driver is left out of this collection.
        const uint16_t node = list.FindOrAdd(kTag | static_cast<uint32_t>(i), this);
        if (node == 0)
            continue;
        VisibleObjectMgr_G::VisibleEntry& entry = *list.At(node).entry;
        entry.placedNear = entry.placedFar = 0;
        entry.name[0] = '\0';
        entry.keepRotation = 1;
        if (!helicopters) {
            entry.source = driver.source;
            entry.kind = kCarKind;
            entry.position = driver.position;
            entry.rotation = driver.rotation;
            ShowDriverVehicle(entry, driver, (i + a + b) % kColourSlots);
            continue;
        }
        // A helicopter has no per-frame display call here: its entry carries the pose, written to
        // both the current and the placed fields on each collection.
        entry.source = driver.helicopter;
        entry.kind = kHelicopterKind;
        entry.position = entry.placedPosition = driver.helicopterPosition;
        entry.rotation = entry.placedRotation = driver.helicopterRotation;
        entry.frozen = 0;
        entry.manualPose = 1;
        entry.groundSnap = 0;
        entry.placeOnce = 0;
        if (entry.spawned == 0 && game != nullptr)
            entry.SpawnInstance(*game, NameKeyOf("IT_HELICO"), false, true, false);
    }
}
