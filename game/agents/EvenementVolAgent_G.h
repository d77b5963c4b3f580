#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "game/agents/GameAgentClass.h"
#include "game/agents/VolumeDelayedStart_G.h"

#include <cstdint>

struct LevelMissionEntry;

/// A scripted event that fires when a player enters: a text notice (its collision volume's text
/// id, shown only to a player facing the volume's way when it asks so), then the action lines of
/// its parameter text ("PLAYMPEG", "PLAYRTC", "STARTANIMATED", "STARTFX"), once unless
/// "ALWAYS_ACTIVE". "ACTION_DANS_VOLUME" keeps message 201 circulating while player 0 stays
/// inside instead of firing; "ACTIVE_IF_PREVIOUS_DONE" waits for the previous sibling node to be
/// hidden; "ONLYWHENMISSION" acts only while that mission runs. Created by the class manager;
/// main thread.
class EvenementVolAgent_G : public GameAgentClass<EvenementVolAgent_G, VolumeDelayedStart_G> {
public:
    static constexpr int32_t kMsgDelayedFire = 201;
    static constexpr int32_t kMsgWaitPrevious = 203;
    /// Above this facing value the notice needs the player to face the volume's way.
    static constexpr float kFacingThreshold = 1e-6f;
    /// The line that shows a text notice: the text id and its display value.
    static constexpr const char* kTextNoticeFormat = "AddInGameTextInfos %d %f";

    /// The agent reset, the inside flags cleared and the node shown again; the used byte stays.
    void Reset() override;
    /// Reads the options and the collision volume's text id and facing rule.
    void AddToWorld(Handle_Z worldHandle) override;
    /// Stops and drops the weather events it started.
    void RemoveFromWorld() override;
    void OnReenter(Handle_Z moverAgent) override { OnPlayerEnter(moverAgent); }
    /// A player's entry while the volume is not used.
    void Trigger(Handle_Z agent) override;

    void OnPlayerEnter(Handle_Z agent);
    void Fire();
    /// Runs the action lines of the parameter text in their order.
    void RunActions();

    int32_t BehaviorDelayedFire(BehaviorCode code, BehaviorInstance* instance);
    int32_t BehaviorWaitPrevious(BehaviorCode code, BehaviorInstance* instance);
    static int32_t DelayedFireEntry(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance);
    static int32_t WaitPreviousEntry(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance);
    static constexpr BehaviorEntry kDelayedFireBehavior{&DelayedFireEntry};
    static constexpr BehaviorEntry kWaitPreviousBehavior{&WaitPreviousEntry};
    static void DeclareBehaviors(ABC_Agent& prototype);

    uint8_t activeIfPreviousDone = 0;
    uint8_t actionInVolume = 0;
    /// Stored only.
    uint8_t inactiveInMission = 0;
    uint8_t alwaysActive = 0;
    uint8_t switchMode = 0;
    uint8_t facingOnly = 0;
    int32_t textId = 0;
    uint8_t used = 0;
    const LevelMissionEntry* conditionMission = nullptr;
    /// The event nodes whose weather events it started.
    DynArray_Z<Handle_Z, 32> trackList;
    Handle_Z waited;

private:
    bool PreviousSiblingShown() const;
    bool FacesVolume(Handle_Z agent) const;
    void StartAnimatedChildren();
    void StartWeatherChildren();
};
