#pragma once

#include "engine/maths/Vec3f.h"

#include <cstdint>

struct HubElement;
struct HubTrafficItem;
class PhysicObj_Z;

/// What the hub traffic asks of the career above it: the hubs' traffic entries and their rewards,
/// the console and the player's message page. The game module implements it; tests give their
/// own. Main thread.
class HubTrafficHost {
public:
    virtual ~HubTrafficHost() = default;
    /// The entry of that index in the hub of that list index; null when either is gone.
    virtual HubElement* FindElement(int32_t hubIndex, int32_t entryIndex) = 0;
    /// Grants the entry's reward: the hub's vista points, its vehicle liveries or its challenges
    /// unlocked, or the vehicle of the entry's key given to the player.
    virtual void GrantReward(int32_t hubIndex, const HubElement& element) = 0;
    /// Runs a console line now.
    virtual void ExecLine(const char* line) = 0;
    /// The player's message page shows a message of that kind and value for duration seconds.
    virtual void ShowMessage(int32_t value, int32_t kind, float duration) = 0;
};

/// What the hub traffic asks of the road traffic, whose five candidates and five realized
/// vehicles it shares: TrafficManipulator_G implements it. Vehicle slots are 0 to 4. Main thread.
class HubTrafficSlots {
public:
    virtual ~HubTrafficSlots() = default;
    /// Offers a squared distance to the player to this frame's candidates: the candidate slot that
    /// takes it (its former occupant evicted), or -1 when it is refused.
    virtual int32_t OfferCandidate(float squaredDistance) = 0;
    /// The accepted candidate slot becomes the hub item's: its realized slot, place, circuit and
    /// looks, which stay where they are while the item lives.
    virtual void TakeHubCandidate(int32_t candidate, HubTrafficItem& item) = 0;
    /// Removes the realized vehicle of the slot (its contact flags cleared, its agent removed).
    virtual void RemoveVehicle(int32_t vehicleSlot) = 0;
    /// The realized record's distance along its circuit.
    virtual void SetVehicleDistance(int32_t vehicleSlot, float distance) = 0;
    /// Where the realized vehicle is: its agent's position, or the record's when the agent is
    /// gone; false when the slot holds no vehicle.
    virtual bool GetVehiclePosition(int32_t vehicleSlot, Vec3f& out) = 0;
    /// The realized vehicle's physical body; null when gone.
    virtual PhysicObj_Z* GetVehicleBody(int32_t vehicleSlot) = 0;
};
