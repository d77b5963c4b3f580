#pragma once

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

/// Runs the missions of a level and keeps their launch mode and kind options; in its least form
/// it holds the kind options its creator sets and the bytes that its notifications change (its
/// mission list is empty, so nothing else happens). Created by the class manager; main thread.
class MissionManager_G : public Manipulator_Z {
public:
    static constexpr int kKindCount = 2;

    void Update(float) override {}
    /// The level that starts: its missions are the ones switched on (its index in the level list).
    void SetLevel(int32_t index) { levelIndex = index; }
    /// Whether the manager shows its own loading display instead of the level's picture.
    bool KeepsOwnLoadingDisplay() const { return ownLoadingDisplay != 0; }

    /// Notifications of the level flow.
    void ApplyPlayerCount(Handle_Z) {}
    void NotifyLevelStarted(Handle_Z) { startHold = 0; }
    void NotifyWorldStarted() { busy = 0; }
    void NotifyRestart() { startHold = 0; }
    void NotifyMenuStarted() {}
    /// While set, play is suspended (a menu page or the race start runs).
    bool IsBusy() const { return busy != 0; }

    MissionKindOptions kindOptions[kKindCount];
    uint8_t busy = 0;
    uint8_t startHold = 0;
    int32_t levelIndex = -1;
    uint8_t ownLoadingDisplay = 0;
};
