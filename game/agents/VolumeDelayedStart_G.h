#pragma once

#include "engine/agents/VolumeAgent_Z.h"
#include "engine/agents/VolumeClassList.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/scene/Manipulator_Z.h"
#include "game/agents/GameAgentClass.h"

#include <cstdint>

class VolumeDelayedStart_G;
struct LevelMissionEntry;

/// Watches the players waiting in a delayed-start volume each frame and runs the volume's action
/// once a waiting condition holds; switches itself off when nobody waits. Made by its volume;
/// main thread.
class VolumeDelayedStartMove_G : public Manipulator_Z {
public:
    void Update(float dt) override;
    /// Runs the action for the player when one of the volume's conditions holds (once a frame).
    void CheckPlayer(int32_t index, Handle_Z player);
    VolumeDelayedStart_G* volume = nullptr;
};

/// A trigger volume whose action (Trigger) runs when an agent enters: at once, or for a player,
/// when the volume asks for it, once a waiting condition holds ("INACTIVEWHILEJUMPING", the
/// interface wait; "INACTIVEWHENTOOFAST" alone does not delay). Created by the class manager;
/// main thread.
class VolumeDelayedStart_G : public GameAgentClass<VolumeDelayedStart_G, VolumeAgent_Z> {
public:
    static constexpr int32_t kPlayers = 4;
    /// A waiting player's vehicle must be faster than this (m/s) for "INACTIVEWHENTOOFAST".
    static constexpr float kTooFastSpeed = 0.1f;

    ~VolumeDelayedStart_G() override;
    /// Applies key 0, clears the flags and options, makes the watching manipulator.
    void Init() override;
    bool Mark() override;
    /// The agent reset, then the inside flags cleared.
    void Reset() override;
    /// Reads the options of the parameter text.
    void AddToWorld(Handle_Z worldHandle) override;
    void OnEnter(Handle_Z moverAgent) override;
    void OnReenter(Handle_Z moverAgent) override;
    void OnLeave(Handle_Z moverAgent) override;
    /// The volume's action; none here.
    virtual void Trigger(Handle_Z agent);

    /// The player's index (0 to 3) when the agent is a player; -1 otherwise.
    static int32_t PlayerIndexOf(Handle_Z agent);
    bool AnyPlayerInside() const;

    uint8_t playerInside[kPlayers] = {};
    Handle_Z manipulator;
    uint8_t inactiveWhileJumping = 0;
    uint8_t inactiveWhenTooFast = 0;
    /// Set by the hub volume: waits while the interface layer is busy.
    uint8_t interfaceWait = 0;
};

/// Switches itself on when a player reaches it while play goes on: the player respawns at the
/// volume's node from then on and the running missions hear of the checkpoint.
class CheckpointVolAgent_G : public GameAgentClass<CheckpointVolAgent_G, VolumeDelayedStart_G> {
public:
    ~CheckpointVolAgent_G() override { instances.Remove(this); }
    void AddToWorld(Handle_Z worldHandle) override;
    void RemoveFromWorld() override;
    void OnEnter(Handle_Z moverAgent) override;
    void OnReenter(Handle_Z moverAgent) override;
    static VolumeClassList& Instances() { return instances; }

private:
    static inline VolumeClassList instances;
};

/// Tells the running missions who reached the end volume (a player, an enemy, anything else)
/// and when a player leaves it.
class EndMissionVolumeAgent_G : public GameAgentClass<EndMissionVolumeAgent_G, VolumeDelayedStart_G> {
public:
    void OnLeave(Handle_Z moverAgent) override;
    void Trigger(Handle_Z agent) override;
};

/// Asks for the save menu when a player triggers it, unless play is suspended.
class SaveVolumeAgent_G : public GameAgentClass<SaveVolumeAgent_G, VolumeDelayedStart_G> {
public:
    void Trigger(Handle_Z agent) override;
};

/// A mission's offline entry: its mission comes from its node's name ("MISSION_GLOBAL<n>",
/// "MISSION_OFFLINEGOTO<n>", n from 0 to 23) or its "ORIGINMISSION" line; without one it is
/// always blocked.
class OfflineMissionVolumeAgent_G : public GameAgentClass<OfflineMissionVolumeAgent_G, VolumeDelayedStart_G> {
public:
    enum MissionKind : int32_t { kGlobal = 0, kOfflineGoto = 1, kNoMission = 3 };
    static constexpr int32_t kMissionNumbers = 24;

    OfflineMissionVolumeAgent_G();
    ~OfflineMissionVolumeAgent_G() override { instances.Remove(this); }
    void AddToWorld(Handle_Z worldHandle) override;
    /// Tells the running missions unless the volume's mission is blocked.
    void OnEnter(Handle_Z moverAgent) override;
    /// Tells the running missions, for any agent.
    void OnLeave(Handle_Z moverAgent) override;
    /// Tells the running missions that a player triggered it.
    void Trigger(Handle_Z agent) override;
    /// True without a mission record, or when no running global mission of the record answers
    /// that it is available.
    bool IsMissionBlocked() const;
    static VolumeClassList& Instances() { return instances; }
    /// The listed volume whose mission record is entry; null when none.
    static OfflineMissionVolumeAgent_G* FindByMission(const LevelMissionEntry* entry);
    /// Has the mission manager check its missions again, as the offline volumes' missions may
    /// have changed (a restart of the game).
    static void RefreshMissions();

    int32_t missionKind = kNoMission;
    const LevelMissionEntry* mission = nullptr;

private:
    static inline VolumeClassList instances;
};
