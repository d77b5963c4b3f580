#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "game/career/LevelData_G.h"

class ExtrasShop_G;
class VehiclesDataMgr_G;

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

struct MissionInfo;

/// The family (0 global, 1 off-line go-to) and number of a mission name such as "MISSION_GLOBAL3";
/// false for any other word. The level definitions, the volumes and the unlock rules read mission
/// names alike, so that a rule names the record its level's table holds.
bool ParseMissionName(std::string_view word, int32_t& family, int32_t& number);
/// The same from the name's key.
bool ParseMissionKey(NameKey_Z key, int32_t& family, int32_t& number);

/// What the conditions read and write besides the rules: the level list (`LevelData_G` handles,
/// their open bytes and mission tables), the mission set chosen by the launch mode and which mission
/// families count toward "every mission done".
struct ProgressionView {
    DynArray_Z<Handle_Z, 32>* levels = nullptr;
    /// 0 or 1: the open and won bytes of a mission record that this mode uses.
    int32_t set = 0;
    uint8_t familyCounts[2] = {1, 1};
    uint32_t* abilityMask = nullptr;
    uint8_t* difficultyUnlocked = nullptr; ///< four bytes, modes 1 to 4
    /// The vehicle catalogue and the extras shop that VEHICLE and PURCHASE conditions name; the
    /// hubs are the global hub list.
    VehiclesDataMgr_G* vehicles = nullptr;
    ExtrasShop_G* shop = nullptr;
    /// The level's race list, whose races the career conditions name by their index; null while
    /// no playable world has one.
    std::vector<MissionInfo>* races = nullptr;
};

/// One condition of an unlock rule, copied by value. A career condition (M_CAREER hub race) names
/// a race of the level's race list by name; its hub must exist.
struct UnlockCondition {
    enum Kind : int32_t {
        kCareer = 0,
        kVehicle = 1,
        kHub = 2,
        kMission = 3,
        kLevel = 4,
        kAbility = 5,
        kDifficulty = 6,
        kPurchase = 7,
        kAlways = 8,
        kAllMissions = 9,
        kNone = 10,
    };
    static constexpr size_t kTextChars = 64;

    /// Reads a condition from its keyword, name and extra word (the extra word names the mission
    /// of a MISSION condition and the race of a career one). False, with the kind 10, when a
    /// word does not resolve.
    bool Parse(const ProgressionView& view, std::string_view kindWord, std::string_view name, std::string_view extra);
    /// The target is in effect already.
    bool IsUnlocked(const ProgressionView& view) const;
    /// The requirement holds; with force it is first made to hold.
    bool Holds(const ProgressionView& view, bool force) const;
    /// Puts the target into effect.
    void Apply(const ProgressionView& view) const;
    /// Whether the keyword's condition takes an extra word.
    static bool TakesExtraWord(std::string_view kindWord);
    /// The mission record this MISSION condition names, null when none.
    LevelMissionEntry* Mission(const ProgressionView& view) const;
    /// The race of the race list this M_CAREER condition names, null when none.
    MissionInfo* CareerRace(const ProgressionView& view) const;

    bool operator==(const UnlockCondition& other) const
    {
        return kind == other.kind && value == other.value && value2 == other.value2 && value3 == other.value3;
    }

    char text[kTextChars] = {};
    int32_t kind = kNone;
    int32_t value = 0;
    int32_t value2 = 0;
    int32_t value3 = 0;
};

/// One unlock rule: its target opens once its requirement holds.
struct UnlockEntry {
    static constexpr size_t kRtcChars = 16;
    uint8_t newMark = 0;
    int32_t message = -1;
    char rtc[kRtcChars] = {};
    int32_t playLevel = -1;
    /// The play mission's reference in the level list (`MissionReference`), 0 for none.
    int32_t playMission = 0;
    UnlockCondition target;
    UnlockCondition requirement;
};

/// The unlock rules of the career, in declaration order.
class UnlockList {
public:
    void Add(const UnlockEntry& entry) { entries.Add(entry); }
    void Remove(uint32_t index) { entries.RemoveAt(index); }
    void Clear() { entries.Clear(); }
    uint32_t Count() const { return entries.GetCount(); }
    UnlockEntry& operator[](uint32_t index) { return entries[index]; }
    const UnlockEntry& operator[](uint32_t index) const { return entries[index]; }
    /// The first rule whose target equals the condition, -1 when none.
    int32_t FindTarget(const UnlockCondition& target) const;
    /// Repeats passes over the rules while one applied something; a target named by several rules
    /// opens only once all their requirements hold. With acknowledge the new marks clear at the end.
    void ApplyUnlocks(const ProgressionView& view, bool acknowledge);
    /// Makes the rule's target hold by forcing its requirements, recursively.
    void ForceUnlock(const ProgressionView& view, uint32_t index);
    /// Force-unlocks the first rule whose target is that mission record; with no such rule the
    /// record's unlocked flag of the view's set is set directly.
    void UnlockMission(const ProgressionView& view, LevelMissionEntry& mission);
    /// Force-unlocks the first rule whose target is the level of that index; nothing without one.
    void ForceUnlockLevel(const ProgressionView& view, int32_t levelIndex);

private:
    bool PassOnce(const ProgressionView& view);
    void ForceUnlockDepth(const ProgressionView& view, uint32_t index, int depth);
    DynArray_Z<UnlockEntry> entries;
};

/// A mission record's stable reference, as the menus and commands pass it: never 0 for a record.
int32_t MissionReference(int32_t levelIndex, int32_t entryIndex);
/// The record a reference names in the level list, null for 0 or a reference that names none.
LevelMissionEntry* FindMissionByReference(const DynArray_Z<Handle_Z, 32>& levels, int32_t reference,
                                          int32_t* levelIndex = nullptr);
/// The reference of a record of the level list, 0 when the list does not hold it.
int32_t ReferenceOfMission(const DynArray_Z<Handle_Z, 32>& levels, const LevelMissionEntry* entry);
