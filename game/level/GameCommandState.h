#pragma once

#include <cstddef>
#include <cstdint>

/// The switches and values that the game's console commands keep in the game
/// module: money, the lock-all switch, difficulty, the race filters, the
/// teleport dummy that the player's movement update reads, the online log-in
/// texts and the player count limit. Main thread.
struct GameCommandState {
    /// The dummy number that selects a dummy by name instead.
    static constexpr int32_t kNamedDummy = 0xFFFF;
    static constexpr size_t kDummyNameChars = 64;
    static constexpr size_t kLoginChars = 33;
    static constexpr int32_t kDefaultFilterSpan = 3000;
    static constexpr int32_t kNightmareDifficulty = 4;

    /// The player's money (yurns).
    int32_t yurnBalance = 0;
    uint8_t lockAll = 0;
    uint8_t nightmare = 0;
    int32_t difficulty = 0;
    uint8_t protectOfflineMission = 0;
    /// The player's movement update teleports on demand.
    uint8_t teleportOnDemand = 0;
    int32_t teleportDummyNumber = -1;
    char teleportDummyName[kDummyNameChars] = {};

    /// The race filter of the generated races (also read by the online code).
    uint8_t raceFilterOn = 0;
    int32_t raceFilterValue = 0;
    int32_t raceFilterSpan = kDefaultFilterSpan;
    int32_t checkpointFilter = 0;
    int32_t aiFilter = 0;

    /// The online log-in texts; kept in memory only, never logged or shown.
    char loginName[kLoginChars] = {};
    char loginSecret[kLoginChars] = {};
    /// Read by the online session code.
    int32_t playerCountLimit = 16;
    /// The player's life record that "KillPlayer" spends: a counter that loses 1000 a kill and
    /// the current value that goes back to its start value.
    int32_t lifeCounter = 0;
    float lifeCurrent = 0.0f;
    float lifeStart = 0.0f;
    /// The vehicle dynamics destroy the player's vehicle.
    uint8_t forceDestroyVehicle = 0;

    /// The road editor request that the map page performs on the road network: the mode (1 load,
    /// 2 save, 3 delete, 4 start, 5 make, 6 type, 7 link, 8 cut; 0 none), the file of modes 1 and
    /// 2, the road type (-1: none) and the value of mode 5.
    static constexpr size_t kRoadFileChars = 64;
    int32_t roadEditorMode = 0;
    char roadEditorFile[kRoadFileChars] = {};
    int32_t roadEditorType = -1;
    float roadEditorValue = 1.0f;
    /// The fly-over video's camera point (x, height, z) of the last frame.
    float flyVideoCamera[3] = {};
    float flyVideoHeight = 0.0f;
    /// "SwitchShortcutsDisplay"'s switch; nothing reads it.
    uint8_t shortcutsDisplay = 0;
};
