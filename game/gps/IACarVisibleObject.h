#pragma once

#include "game/gps/RaceServices.h"
#include "game/gps/VisibleObjectContainer.h"

#include <cstdint>

class MVehicle_G;
struct ZoneValueSet;

/// The AI cars of the registry: every AI driver of the race as a car entry whose vehicle agent
/// (made from the library object "MVehicle_G" the first time the driver is reported) stands at
/// the driver's kinematic pose and runs only its display update, or, with bodies on demand and
/// among the four vehicles nearest the player, drives its physics body toward that pose; in an
/// offline helicopter race
/// (scenario 11) helicopter entries with an "IT_HELICO" object instead. Owned by the registry;
/// main thread.
class IACarVisibleObject : public VisibleObjectContainer {
public:
    static constexpr uint32_t kTag = 0x9u << 28;
    static constexpr int32_t kCarKind = 18;
    static constexpr int32_t kHelicopterKind = 20;
    static constexpr int32_t kHelicopterScenario = 11;
    static constexpr int32_t kColourSlots = 10;
    /// The contact flag that marks an AI car's body for the player's vehicle.
    static constexpr uint32_t kAiCarContactFlag = 8;
    /// A pilot part's look is drawn among its first two choices.
    static constexpr int32_t kMaxPilotChoice = 2;

    const char* Name() const override { return "IACarVisibleObject"; }
    void Reset(VisibleObjectMgr_G& manager) override { registry = &manager; }
    void Update(VisibleObjectMgr_G& manager, float dt) override
    {
        registry = &manager;
        frameTime = dt;
    }
    void Collect(VisibleObjectMgr_G::VisibleEntryList& list, float radius) override;
    /// Makes the driver's vehicle on the entry's first report, then puts it at the entry's pose
    /// and runs its display update; a vehicle with a body takes the pose as its target instead
    /// and is shown by its mover.
    void ShowDriverVehicle(VisibleObjectMgr_G::VisibleEntry& entry, const RaceRunView::Driver& driver, int32_t slot);
    /// A new AI car: shown, set up with the model and colour slot, no livery, livery level of detail
    /// 0, rig parts hidden, pilot looks drawn, a non-player vehicle with its own physics, its
    /// body made on demand (MVehicle_G::UpdatePhysicsPresence).
    static void SetUpDriverVehicle(MVehicle_G& vehicle, int32_t model, int32_t slot);
    /// Head, chest and legs, then their liveries: each drawn from 1 to min(2, the part's choices)
    /// with the engine's fast random and kept only when the part offers it.
    static void PickPilotLooks(MVehicle_G& vehicle);

    float frameTime = 0.16f;
    /// The race container's slots (the registry points it there).
    const RaceServices* services = nullptr;

private:
    VisibleObjectMgr_G* registry = nullptr;
};

/// Lowers every value of three consecutive ten-value weight sets by 1.0, down to 0.
void ResetFadeWeights3(ZoneValueSet* sets);
/// Raises the first-frame flag of the vehicle's mover (none without one): the kinematically placed
/// car starts afresh at every frame.
void RaiseMoverFirstFrame(const MVehicle_G& vehicle);
