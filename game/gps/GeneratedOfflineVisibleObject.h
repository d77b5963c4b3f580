#pragma once

#include "game/gps/Sead2D.h"
#include "game/gps/VisibleObjectContainer.h"
#include "game/items/MissionInfo.h"

#include <cstdint>
#include <vector>

/// What the race queries ask of the career and the game module, which sit above the GPS: the
/// game module fills the slots when a world starts; an empty slot answers as without a career.
struct RaceServices {
    /// The hub kind of a race by its number (0 tutorial, 1 career, 2 challenge, 3 none).
    int32_t (*raceHubKind)(int32_t sourceIndex) = nullptr;
    /// Whether the hub of that identifier is unlocked; false when no hub has it.
    bool (*hubUnlocked)(int32_t uid) = nullptr;
    /// Generated races are held back: the game module's mode or flag, or a race that runs.
    bool (*racesHeld)() = nullptr;
};

/// The race container of the visible-object registry: it owns the race list of the current
/// level (a race's row is its index in the list) and the grid of race starts. The race list
/// build fills it; showing and offering the races come with the race gates. Owned by the
/// registry; main thread.
class GeneratedOfflineVisibleObject : public VisibleObjectContainer {
public:
    static constexpr uint32_t kTag = 0x8u << 28;
    /// Records reserved before a build.
    static constexpr size_t kReservedRaces = 300;
    /// The start grid: rows by start position over -70000 to 70000 in x and z, cells of 5000.
    static constexpr float kStartGridExtent = 70000.0f;
    static constexpr float kStartGridCell = 5000.0f;

    const char* Name() const override { return "GeneratedOfflineVisibleObject"; }
    /// Empties the list and the start grid, ready for a build.
    void ResetRaceList();

    /// The races built from descriptions (generated and scripted), then with the edited races.
    int32_t describedCount = 0;
    /// Set while the player stands in the offer zone of a start gate.
    uint8_t inStartZone = 0;
    int32_t totalCount = 0;
    std::vector<MissionInfo> races;
    Sead2D startGrid;
    RaceServices services;
};
