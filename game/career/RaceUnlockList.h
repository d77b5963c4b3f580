#pragma once

#include "engine/kernel/NameKey_Z.h"

#include <cstdint>
#include <vector>

class UnlockList;
struct ProgressionView;

/// What a race of the level's race list unlocks, found by the key of its name: the unlock rules
/// whose requirement is that career race (M_CAREER), as indices into the career's unlock list, in
/// declaration order. A rule's target kind (0 career race, 1 vehicle, 2 hub, 3 mission) makes it
/// the race's unlock of that kind. Built from the rules when a race is won; main thread.
struct RaceUnlockList {
    /// The unlock kinds a race's end looks up: 0 to 3.
    static constexpr int32_t kKindCount = 4;

    NameKey_Z raceKey = 0;
    std::vector<int32_t> rules;
};

/// The race's list of unlocks from the rules, its career races resolved through the view's race
/// list; true when at least one rule needs that race.
bool FindRaceUnlockList(RaceUnlockList& out, const UnlockList& rules, const ProgressionView& view, NameKey_Z raceKey);
/// The race's first unlock whose target is of that kind (0 to 3), as a rule index; false, out
/// untouched, when the list has none or the kind is outside 0 to 3.
bool FindRaceUnlock(const RaceUnlockList& list, const UnlockList& rules, int32_t kind, int32_t& out);
