#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/scene/Manipulator_Z.h"

#include <cstdint>

/// The options of one mission kind (0 and 1). Both records get the same values when the manager
/// is created; only the manager's initialisation changes them afterwards.
struct MissionKindOptions {
    static constexpr int kFlagCount = 12;

    uint32_t displayFlags = 0;
    int32_t priority = 1;
    /// First: keeps the open flag on a progression reset; eighth: listed in the interface;
    /// tenth: counts in the completion ratio.
    uint8_t flags[kFlagCount] = {0, 0, 1, 1, 0, 0, 1, 1, 0, 1, 1, 0};
    uint8_t spare = 0;
    /// The results of this kind's records go into the saved progression.
    uint8_t saveResults = 1;
};

/// A mission object of the registry. No such object is ever made in this game: every race and
/// challenge runs through the mission status and the progression's records. The type exists so
/// that the registry and its entry points keep their shape.
class Mission_G;
struct LevelMissionEntry;

/// The registry of mission objects and the hub through which the game reports mission events.
/// Its registry starts empty and nothing adds to it, so every operation that forwards to the
/// missions acts on none; what remains are its bytes and values: the busy byte that suspends play,
/// the launch mode that picks a mission record's flag bytes, the pending success menu and the kind
/// options. Created by the class manager; main thread.
class MissionManager_G : public Manipulator_Z {
public:
    static constexpr int kKindCount = 2;
    /// The menu kind of the mission success menu.
    static constexpr int32_t kSuccessMenuKind = 11;

    /// Joins the scheduler and clears the level value, bytes, launch mode and success mission;
    /// kind 0's priority becomes 0. The registry and the other kind options stay.
    void Init() override;
    /// Clears the level value, busy and keep-loading-display.
    void Reinit() override;
    /// Queues the pending success menu once play runs and the console is idle.
    void Update(float dt) override;

    /// Level changes: the missions that go are dropped; the level value is then cleared.
    void OnLevelChange(int32_t levelIndex);
    void ApplyPlayerCount(Handle_Z game);
    void NotifyLevelStarted(Handle_Z game);
    void NotifyWorldStarted();
    void NotifyRestart();
    void NotifyMenuStarted() {}
    /// Every mission checks whether it starts by itself; with an empty registry only counted.
    void CheckAutoStart() { ++autoStartChecks; }
    int32_t autoStartChecks = 0;
    /// Set while a race's intro runs (the race status sets and clears it).
    uint8_t introFlag = 0;
    /// The registry index of the record's mission; -1 (the registry is empty).
    int32_t FindMissionIndex(int32_t record) const;
    /// The record's mission, null when none.
    Mission_G* FindMission(int32_t record) const;
    /// Starts the record's mission; nothing when it has none.
    void StartMission(int32_t record);
    /// Wins the record's mission (0: the running mission with the highest priority); false when
    /// there is none.
    bool WinMission(int32_t record);
    void LoseCurrentMission() {}
    /// True once when keep-loading-display is set (it is cleared); else whether a mission keeps
    /// the loading display up.
    bool KeepsLoadingDisplay();
    bool BlocksEventVolume() const { return false; }
    /// A mission of the level's mission record runs; none does (the registry is empty).
    bool IsRunning(const LevelMissionEntry*) const { return false; }
    /// The running global mission of the record answers that it is available; false without one.
    bool IsAvailable(const LevelMissionEntry*) const { return false; }
    bool HasCurrentMission() const { return false; }
    /// The current mission's state (0 and 1: not running) and mode number; false without one,
    /// which is always (the registry is empty).
    bool ReadCurrentMission(int32_t& /*state*/, int32_t& /*mode*/) const { return false; }
    /// The running mission's record (0: none).
    int32_t GetCurrentMissionRecord() const { return 0; }
    void NotifyPlayerRelinked(Handle_Z player);
    /// The player was killed ("KillPlayer"): every mission is told, from the last to the first;
    /// the registry is empty, so none is.
    void NotifyPlayerKilled() {}
    void NotifyCheckpoint(Handle_Z) {}
    void NotifyEndVolume(Handle_Z) {}
    void NotifyEndVolumeEnemy(Handle_Z) {}
    void NotifyEndVolumeOther(Handle_Z) {}
    void NotifyEndVolumeLeft(Handle_Z) {}
    void NotifyOfflineVolumeEntered(Handle_Z) {}
    void NotifyOfflineVolumeTriggered(Handle_Z) {}
    void NotifyOfflineVolumeLeft(Handle_Z) {}
    /// A collectible was taken or a breakable broke: with no mission in the registry each notice
    /// is only counted.
    void NotifyCollected(Handle_Z) { ++collectedNotices; }
    void NotifyBreakableHit(Handle_Z) {}
    void NotifyBreakableBroken(Handle_Z) { ++brokenNotices; }
    void NotifyConditionObject(Handle_Z) {}
    void NotifyCutScene(int32_t, int32_t) {}
    void NotifyCutSceneCommand(const char*) {}
    void NotifyCameraEvent() {}
    /// The cut-scene hooks of every mission: start and end with the cut-scene's name key, and the
    /// mission commands 254 to 258 of a cut-scene (257 answers whether a mission vetoes). With no
    /// mission in the registry each call is only recorded.
    void NotifyRtcStarted(uint32_t nameKey)
    {
        lastRtcStarted = nameKey;
        ++rtcHookCalls;
    }
    void NotifyRtcEnded(uint32_t nameKey)
    {
        lastRtcEnded = nameKey;
        ++rtcHookCalls;
    }
    bool RtcCommandHook(int32_t code, Handle_Z)
    {
        lastRtcCommand = code;
        ++rtcHookCalls;
        return false;
    }

    /// While set, play is suspended (a menu page or the race start runs).
    bool IsBusy() const { return busy != 0; }
    uint32_t MissionCount() const { return missions.GetCount(); }

    MissionKindOptions kindOptions[kKindCount];
    int32_t levelValue = 0;
    uint8_t busy = 0;
    uint8_t startHold = 0;
    uint8_t keepLoadingDisplay = 0;
    /// 0: a mission record's bytes 1 and 2 are used; otherwise bytes 4 and 5.
    int32_t launchMode = 0;
    /// The record whose success menu is pending (0: none).
    int32_t successMission = 0;
    int32_t successMenuKind = kSuccessMenuKind;
    uint32_t lastRtcStarted = 0;
    uint32_t lastRtcEnded = 0;
    int32_t lastRtcCommand = -1;
    int32_t rtcHookCalls = 0;
    int32_t collectedNotices = 0;
    int32_t brokenNotices = 0;

private:
    DynArray_Z<Mission_G*> missions;
};
