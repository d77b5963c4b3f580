#pragma once

#include "engine/agents/CameraAgent_Z.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"
#include "game/agents/AgentKindFlags.h"
#include "game/agents/BaseAgent_G.h"
#include "game/agents/GameAgentClass.h"
#include "game/vehicles/VehicleClasses.h"

#include <cstdint>

// The creature, player and camera agents in their least form, each with its class-wide
// behaviour table. Created by the class manager; main thread.

class Creatures_G : public GameAgentClass<Creatures_G, BaseAgent_G> {
public:
    /// Its mover is its own (Init), not the plain one of a moving agent.
    Creatures_G()
    {
        kindFlags |= AgentKindFlags::Creature;
        flags &= ~kFlagMakesObjectMove;
    }
    /// The agent's initialisation, then its movement manipulator, made by class name.
    void Init() override;
    /// The class of the creature's movement manipulator.
    virtual const char* GetMoveClassName() const { return "CreaturesMove_G"; }
    /// Whether the creature is a player's; false here.
    virtual bool IsPlayer() const { return false; }
    /// The creature's walking speed (units per second).
    virtual float GetSpeed() const { return 1.4f; }
    /// What the mover's placement calls once it has turned the creature: the second hook while
    /// the creature's state machine has state 1 requested, the first otherwise; empty here.
    virtual void OnMovedA() {}
    virtual void OnMovedB() {}
    /// Where the creature comes back after a fall or a crash (a checkpoint sets it).
    void SetRespawnPlacement(const Vec3f& position, const Quat& rotation)
    {
        respawnPosition = position;
        respawnRotation = rotation;
    }
    Vec3f respawnPosition;
    Quat respawnRotation;
};
class Enemies_G : public GameAgentClass<Enemies_G, Creatures_G> {
public:
    Enemies_G() { kindFlags |= AgentKindFlags::Enemy; }
    const char* GetMoveClassName() const override { return "EnemiesMove_G"; }
};
/// A player's agent. In its least form it keeps the control word of its in-game layer, its
/// control byte and its input-hold counter (frames during which its commands are ignored).
class Player_G : public GameAgentClass<Player_G, Creatures_G> {
public:
    /// What a player answers to a trigger volume it enters and leaves.
    static constexpr int32_t kVolumeEnterAnswer = 109;
    static constexpr int32_t kVolumeLeaveAnswer = 110;
    static constexpr int32_t kMaxPlayers = 4;
    Player_G() { kindFlags |= AgentKindFlags::Player; }
    bool IsPlayer() const override { return true; }
    const char* GetMoveClassName() const override { return "PlayerMove_G"; }
    /// The gameplay-suspended flag that the player's mover evaluates every frame.
    bool IsMoverGameplaySuspended() const override;
    /// The creature's entry into the world, then the player's in-game screen layer, made once by
    /// class name ("InGamePlayer_G"): its pages (the race page among them) come with it.
    void AddToWorld(Handle_Z worldHandle) override;
    /// Marks the in-game layer and the vehicle with the player.
    bool Mark() override;
    bool GetActionSymbolA(int32_t& out) const override;
    bool GetActionSymbolB(int32_t& out) const override;
    /// The vehicle's step hands over its reference point and orientation; in its least form the
    /// player records them and counts the hand-overs.
    void FollowVehicle(const Quat& rotation, const Vec3f& position) override;
    /// The gauge of the player's movement manipulator; none while it has none.
    BoostGauge* GetBoostGauge() override;
    /// Bits of the control word that taking the vehicle's control away sets.
    static constexpr uint32_t kControlHeld = 0x100u | 0x1u | 0x4u;
    void EnableVehicleControl()
    {
        controlWord = 0;
        controlByte = 0;
    }
    void DisableVehicleControl()
    {
        controlWord |= kControlHeld;
        controlByte = 1;
    }
    /// Forwards the command to the vehicle the player rides; false when it rides none.
    bool SendVehicleCommand(int32_t command, const int32_t (&arguments)[MVehicle_G::kCommandArguments]) const
    {
        auto* riding = dynamic_cast<MVehicle_G*>(vehicle.Get());
        if (riding == nullptr)
            return false;
        riding->ReceiveCommand(command, arguments);
        return true;
    }
    /// Selects the vehicle choice, wrapped into 0 .. count - 1 (nothing with an empty list).
    void SelectVehicle(int32_t choice, int32_t count)
    {
        if (count > 0)
            vehicleChoice = ((choice % count) + count) % count;
    }
    /// Forwards a command with three arguments to the object bound to the player's vehicle; in
    /// its least form, before the vehicles take commands, the last one is kept.
    void SendVehicleCommand(int32_t command, int32_t a, int32_t b, int32_t c)
    {
        lastVehicleCommand = command;
        lastVehicleArguments[0] = a;
        lastVehicleArguments[1] = b;
        lastVehicleArguments[2] = c;
    }
    int32_t lastVehicleCommand = -1;
    int32_t lastVehicleArguments[3] = {-1, -1, -1};
    uint32_t controlWord = 0;
    uint8_t controlByte = 0;
    int32_t inputHold = 0;
    /// The index of the player's vehicle in the vehicle catalogue.
    int32_t vehicleChoice = 0;
    /// The index of the player's parameter block ("PP" lines).
    int32_t parameterBase = 3000;
    /// The vehicle the player rides (an MVehicle_G); null while it has none.
    Handle_Z vehicle;
    /// The player's in-game screen layer (an InGamePlayer_G); null until the player joins a world.
    Handle_Z inGameLayer;

    /// The player's vehicle pool, in its least form: how many of its slots are taken (a teleport
    /// to a hub takes one for the vehicle that waits there). The vehicles that fill the slots come
    /// with the vehicles.
    static constexpr int32_t kVehiclePoolSlots = 8;
    /// Takes the next slot, the first again after the last; answers its index.
    int32_t TakeVehiclePoolSlot()
    {
        const int32_t slot = nextVehiclePoolSlot;
        nextVehiclePoolSlot = (nextVehiclePoolSlot + 1) % kVehiclePoolSlots;
        ++vehiclePoolTaken;
        return slot;
    }
    int32_t nextVehiclePoolSlot = 0;
    int32_t vehiclePoolTaken = 0;
    /// The last pose its vehicle handed over, and how many it handed.
    Vec3f followPosition;
    Quat followRotation;
    int32_t followCount = 0;
};
class P_BUGGY : public GameAgentClass<P_BUGGY, Player_G> {};
class P_QUAD : public GameAgentClass<P_QUAD, Player_G> {};
class P_MOTO : public GameAgentClass<P_MOTO, Player_G> {};
class P_MUSCLE : public GameAgentClass<P_MUSCLE, Player_G> {};
class P_SUV : public GameAgentClass<P_SUV, Player_G> {};
class P_TRUCK : public GameAgentClass<P_TRUCK, Player_G> {};

/// The game's camera agent: the engine camera agent without its camera flag.
class CameraAgent_G : public GameAgentClass<CameraAgent_G, CameraAgent_Z> {
public:
    CameraAgent_G() { flags &= ~CameraAgent_Z::kCameraFlag; }
    /// The game camera (a CameraMove_G) that the agent drives; null until one is given.
    Handle_Z cameraMove;
};
