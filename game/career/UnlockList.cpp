/*
 * Turns the words of unlock rules into conditions and runs the rules on the game state that a
 * ProgressionView points to. Parse resolves names to indices and numbers; IsUnlocked then reads a
 * condition as a target, Holds tests it as a requirement and Apply opens it. UnlockList either
 * sweeps all rules forward until nothing changes, or works backwards from one target and forces
 * what it requires. Parsed conditions hold positions in the view's level and race lists, so those
 * lists must keep their order after parsing. The last functions convert between mission records
 * and integer references.
 */
#include "game/career/UnlockList.h"

#include "engine/kernel/NameKey_Z.h"
#include "game/career/ExtrasShop_G.h"
#include "game/career/HubInfo.h"
#include "game/items/MissionInfo.h"
#include "game/vehicles/VehiclesDataMgr_G.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

namespace {

constexpr int32_t kUnlockMissionNumbers = 24;
constexpr const char* kUnlockMissionFamilies[] = {"GLOBAL", "OFFLINEGOTO"};
constexpr int32_t kUnlockDifficultyModes = 4;
// Deeper than any sensible chain of rules: a cycle of rules stops here instead of the stack.
constexpr int kUnlockForceDepth = 64;
// The number of entry positions that one level takes up in a mission reference.
constexpr int32_t kReferenceEntrySpan = 65536;

bool UnlockSameWord(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    // The cast matters: std::toupper is undefined for negative values, which a plain char above
    // 127 may have.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

struct UnlockKeyword {
    const char* word;
    int32_t kind;
};
constexpr UnlockKeyword kUnlockKeywords[] = {
    {"M_CAREER", UnlockCondition::kCareer}, {"VEHICLE", UnlockCondition::kVehicle},
    {"HUB", UnlockCondition::kHub},         {"MISSION", UnlockCondition::kMission},
    {"LEVEL", UnlockCondition::kLevel},     {"ABILITY", UnlockCondition::kAbility},
    {"DIFFICULTY", UnlockCondition::kDifficulty}, {"PURCHASE", UnlockCondition::kPurchase},
    {"ALWAYS", UnlockCondition::kAlways},   {"ALLMISSIONS", UnlockCondition::kAllMissions},
};

struct UnlockNamedValue {
    const char* word;
    int32_t value;
};
// Abilities are single bits, to be combined in one mask: WALLJUMP with LONGJUMP is 1 + 8 = 9.
// Difficulties are numbers counted from 1.
constexpr UnlockNamedValue kUnlockAbilities[] = {{"WALLJUMP", 1}, {"POWERJUMP", 2}, {"SMASHJUMP", 4}, {"LONGJUMP", 8}};
constexpr UnlockNamedValue kUnlockDifficulties[] = {
    {"MODE_EASY", 1}, {"MODE_NORMAL", 2}, {"MODE_HARD", 3}, {"MODE_NIGHTMARE", 4}};

// An unknown word gives 0, which is no ability bit and lies below the first difficulty, so such a
// condition never reads as unlocked.
template <size_t N>
int32_t UnlockValueOf(const UnlockNamedValue (&table)[N], std::string_view word)
{
    for (const UnlockNamedValue& entry : table)
        if (UnlockSameWord(entry.word, word))
            return entry.value;
    return 0;
}

// Null for an index outside the list and for a handle whose object is no LevelData_G, so callers
// need just one test.
LevelData_G* UnlockLevelAt(const ProgressionView& view, int32_t index)
{
    if (view.levels == nullptr || index < 0 || static_cast<uint32_t>(index) >= view.levels->GetCount())
        return nullptr;
    return dynamic_cast<LevelData_G*>((*view.levels)[static_cast<uint32_t>(index)].Get());
}

// A level by its world (big-file) name, else by its game name, as the level definitions find it.
int32_t UnlockLevelIndex(const ProgressionView& view, std::string_view name)
{
    if (view.levels == nullptr || name.empty())
        return -1;
    // Two full passes, so a world name anywhere in the list beats a game name: if level 2 has the
    // word as game name and level 5 as world name, the result is 5.
    for (const bool byWorld : {true, false}) {
        for (uint32_t i = 0; i < view.levels->GetCount(); ++i) {
            const auto* level = dynamic_cast<const LevelData_G*>((*view.levels)[i].Get());
            if (level != nullptr && UnlockSameWord(byWorld ? level->worldName : level->gameName, name))
                return static_cast<int32_t>(i);
        }
    }
    return -1;
}

// The index of the race of that name (any case) in the view's race list; -1 when none.
int32_t UnlockRaceIndex(const ProgressionView& view, std::string_view name)
{
    if (view.races == nullptr || name.empty())
        return -1;
    for (size_t i = 0; i < view.races->size(); ++i) {
        const char* raceName = (*view.races)[i].name;
        if (UnlockSameWord(std::string_view(raceName, strnlen(raceName, MissionInfo::kNameChars)), name))
            return static_cast<int32_t>(i);
    }
    return -1;
}

// Every mission of a counting family is done in the view's set; with force they all become done.
bool UnlockAllMissionsDone(const ProgressionView& view, bool force)
{
    if (view.levels == nullptr)
        return true;
    // There is no early return on the first mission not done, because with force the loop has to
    // reach every mission. With no counting mission at all the result is true.
    bool done = true;
    for (const Handle_Z& handle : *view.levels) {
        auto* level = dynamic_cast<LevelData_G*>(handle.Get());
        if (level == nullptr)
            continue;
        for (LevelMissionEntry& mission : level->progress.missions) {
            // Force also marks missions of families that do not count, since it comes before that
            // test.
            if (force)
                mission.sets[view.set].done = 1;
            // The range test has to come first, as it guards the index into familyCounts.
            const bool counts = mission.group >= 0 && mission.group < 2 && view.familyCounts[mission.group] != 0;
            if (counts && mission.sets[view.set].done == 0)
                done = false;
        }
    }
    return done;
}

// The canonical text of the condition, without its first "MISSION_".
void UnlockFillText(UnlockCondition& condition, std::string_view name, std::string_view extra)
{
    // The names are string views without a sure terminator, so they are printed with "%.*s", which
    // takes its length as an int.
    const int nameLength = static_cast<int>(name.size());
    const int extraLength = static_cast<int>(extra.size());
    switch (condition.kind) {
    case UnlockCondition::kAlways:
        std::snprintf(condition.text, sizeof(condition.text), "ALWAYS");
        break;
    case UnlockCondition::kAllMissions:
        std::snprintf(condition.text, sizeof(condition.text), "ALLMISSIONS");
        break;
    case UnlockCondition::kMission:
    case UnlockCondition::kCareer:
        std::snprintf(condition.text, sizeof(condition.text), "M %.*s %.*s", nameLength, name.data(), extraLength,
                      extra.data());
        break;
    default: {
        static constexpr char kLetters[] = "MVHMLADP";
        // The letter is chosen by the kind's number; a kind outside the range prints '?'. Missions
        // and career races were handled above.
        const bool lettered = condition.kind >= 0 && condition.kind < UnlockCondition::kAlways;
        std::snprintf(condition.text, sizeof(condition.text), "%c %.*s",
                      lettered ? kLetters[condition.kind] : '?', nameLength, name.data());
        break;
    }
    }
    // Moves the rest of the text, terminator included, 8 characters left: "M LVL MISSION_GLOBAL7"
    // becomes "M LVL GLOBAL7". The two ranges overlap, hence memmove.
    if (char* at = std::strstr(condition.text, "MISSION_"))
        std::memmove(at, at + 8, std::strlen(at + 8) + 1);
}

} // namespace

bool ParseMissionName(std::string_view word, int32_t& family, int32_t& number)
{
    return ParseMissionKey(ComputeNameKey(0, word), family, number);
}

// A key cannot be turned back into its name, so the 48 possible names (2 families of 24) are built
// and their keys compared. On false, family and number stay as they were.
bool ParseMissionKey(NameKey_Z key, int32_t& family, int32_t& number)
{
    char name[64];
    for (int32_t f = 0; f < static_cast<int32_t>(std::size(kUnlockMissionFamilies)); ++f) {
        for (int32_t n = 0; n < kUnlockMissionNumbers; ++n) {
            // Names count from 1: "MISSION_GLOBAL7" is number 6 of its group.
            std::snprintf(name, sizeof(name), "MISSION_%s%d", kUnlockMissionFamilies[f], n + 1);
            if (NameKeyOf(name) == key) {
                family = f;
                number = n;
                return true;
            }
        }
    }
    return false;
}

// In Parse the extra word is the mission's name for "MISSION" and the race's name for "M_CAREER";
// the other kinds do not use it to resolve.
bool UnlockCondition::TakesExtraWord(std::string_view kindWord)
{
    return UnlockSameWord(kindWord, "MISSION") || UnlockSameWord(kindWord, "M_CAREER");
}

// Resolves the words against the view as it is now, so its levels, races, vehicles and shop must
// be filled before. What the values hold depends on the kind: a mission has the level index, group
// and number in value, value2 and value3, while a career race and a vehicle use value2 alone.
bool UnlockCondition::Parse(const ProgressionView& view, std::string_view kindWord, std::string_view name,
                            std::string_view extra)
{
    for (const UnlockKeyword& keyword : kUnlockKeywords)
        if (UnlockSameWord(keyword.word, kindWord))
            kind = keyword.kind;
    // Cleared first, so that a condition parsed again carries over no values from before.
    value = value2 = value3 = 0;
    bool resolved = true;
    switch (kind) {
    case kMission:
        value = UnlockLevelIndex(view, name);
        resolved = value >= 0 && ParseMissionName(extra, value2, value3);
        break;
    case kLevel:
        value = UnlockLevelIndex(view, name);
        resolved = value >= 0;
        break;
    case kAbility:
        value = UnlockValueOf(kUnlockAbilities, name);
        break;
    case kDifficulty:
        value = UnlockValueOf(kUnlockDifficulties, name);
        break;
    case kVehicle:
        // NameKeyOf is given a terminated string, which a string view need not be, hence the
        // std::string copy.
        value2 = view.vehicles != nullptr ? view.vehicles->FindByNameKey(NameKeyOf(std::string(name).c_str())) : -1;
        resolved = value2 >= 0;
        break;
    case kHub: {
        const HubInfo* hub = HubInfo::FindHubByNameKey(NameKeyOf(std::string(name).c_str()));
        value2 = hub != nullptr ? hub->number : 0;
        resolved = hub != nullptr;
        break;
    }
    case kCareer:
        // The name names the hub, the extra word the race; the race is kept by its list index.
        value2 = UnlockRaceIndex(view, extra);
        // The hub just has to exist; it is not stored in the condition.
        resolved = HubInfo::FindHubByNameKey(NameKeyOf(std::string(name).c_str())) != nullptr && value2 >= 0;
        break;
    case kPurchase:
        value = view.shop != nullptr ? view.shop->FindByNameKey(NameKeyOf(std::string(name).c_str())) : -1;
        resolved = value >= 0;
        break;
    case kAlways:
    case kAllMissions:
        break;
    default:
        resolved = false;
        break;
    }
    // As kNone a failed condition is never unlocked, never holds and applies nothing. The text is
    // filled afterwards, so it shows the final kind.
    if (!resolved)
        kind = kNone;
    UnlockFillText(*this, name, extra);
    return resolved;
}

// Searches the level's records on each call instead of keeping a pointer. The result is the record
// in the level itself, so writing to it changes the progress.
LevelMissionEntry* UnlockCondition::Mission(const ProgressionView& view) const
{
    LevelData_G* level = kind == kMission ? UnlockLevelAt(view, value) : nullptr;
    if (level == nullptr)
        return nullptr;
    for (LevelMissionEntry& mission : level->progress.missions)
        if (mission.group == value2 && mission.number == value3)
            return &mission;
    return nullptr;
}

MissionInfo* UnlockCondition::CareerRace(const ProgressionView& view) const
{
    if (kind != kCareer || view.races == nullptr || value2 < 0 || static_cast<size_t>(value2) >= view.races->size())
        return nullptr;
    return &(*view.races)[static_cast<size_t>(value2)];
}

// Answers whether the thing is open, which for a mission or a career race is weaker than what
// Holds asks. "ALWAYS" and "ALLMISSIONS" count as open, so as targets they are never applied.
bool UnlockCondition::IsUnlocked(const ProgressionView& view) const
{
    switch (kind) {
    case kCareer: {
        const MissionInfo* race = CareerRace(view);
        return race != nullptr && race->unlocked != 0;
    }
    case kAlways:
    case kAllMissions:
        return true;
    case kDifficulty:
        // Modes 1 to 4 sit at positions 0 to 3: MODE_HARD has value 3 and reads position 2.
        return view.difficultyUnlocked != nullptr && value >= 1 && value <= kUnlockDifficultyModes &&
               view.difficultyUnlocked[value - 1] != 0;
    case kAbility:
        return view.abilityMask != nullptr && (*view.abilityMask & static_cast<uint32_t>(value)) != 0;
    case kLevel: {
        const LevelData_G* level = UnlockLevelAt(view, value);
        return level != nullptr && level->progress.unlocked != 0;
    }
    case kMission: {
        const LevelMissionEntry* mission = Mission(view);
        return mission != nullptr && mission->sets[view.set].unlocked != 0;
    }
    case kVehicle:
        return view.vehicles != nullptr && view.vehicles->IsUnlocked(value2);
    case kHub: {
        const HubInfo* hub = HubInfo::FindHubByUID(value2);
        return hub != nullptr && hub->IsUnlocked(view.races);
    }
    case kPurchase:
        return view.shop != nullptr && view.shop->IsItemUnlocked(value);
    default:
        return false;
    }
}

// Tests the condition as a requirement: a mission must be done and a career race must have a
// medal, not merely be open; most other kinds just need to be unlocked. With force, the state is
// first changed as far as the kind allows, and the result is read after that.
bool UnlockCondition::Holds(const ProgressionView& view, bool force) const
{
    switch (kind) {
    case kAlways:
        return true;
    case kAllMissions:
        return UnlockAllMissionsDone(view, force);
    case kDifficulty:
    case kAbility:
    case kLevel:
    case kVehicle:
    case kPurchase:
        if (force)
            Apply(view);
        return IsUnlocked(view);
    // A hub has no case in Apply, so force changes nothing here.
    case kHub:
        return IsUnlocked(view);
    case kCareer: {
        // A career race holds once it has a medal; forcing it only opens it.
        MissionInfo* race = CareerRace(view);
        if (race == nullptr)
            return false;
        if (force)
            race->unlocked = 1;
        return race->medalState != MissionInfo::kNoMedal;
    }
    case kMission: {
        LevelMissionEntry* mission = Mission(view);
        if (mission == nullptr)
            return false;
        // Marks the mission done without touching its unlocked flag, in the set that the view
        // picks.
        if (force)
            mission->sets[view.set].done = 1;
        return mission->sets[view.set].done != 0;
    }
    default:
        return false;
    }
}

// Writes through the view's pointers, so the condition itself stays const. A missing list, an
// unresolved target or a kind without a case is passed over silently; callers that need to know
// ask IsUnlocked afterwards.
void UnlockCondition::Apply(const ProgressionView& view) const
{
    switch (kind) {
    case kAbility:
        if (view.abilityMask != nullptr)
            *view.abilityMask |= static_cast<uint32_t>(value);
        break;
    case kLevel:
        if (LevelData_G* level = UnlockLevelAt(view, value))
            level->progress.unlocked = 1;
        break;
    case kDifficulty:
        if (view.difficultyUnlocked != nullptr && value >= 1 && value <= kUnlockDifficultyModes)
            view.difficultyUnlocked[value - 1] = 1;
        break;
    case kMission:
        if (LevelMissionEntry* mission = Mission(view))
            mission->sets[view.set].unlocked = 1;
        break;
    case kCareer:
        if (MissionInfo* race = CareerRace(view))
            race->unlocked = 1;
        break;
    case kVehicle:
        if (view.vehicles != nullptr)
            view.vehicles->SetUnlocked(value2, true);
        break;
    case kPurchase:
        if (view.shop != nullptr)
            view.shop->UnlockItem(value);
        break;
    default:
        break;
    }
}

// Gives the first of possibly several rules with that target, or -1 when no rule opens it.
int32_t UnlockList::FindTarget(const UnlockCondition& target) const
{
    for (uint32_t i = 0; i < entries.GetCount(); ++i)
        if (entries[i].target == target)
            return static_cast<int32_t>(i);
    return -1;
}

// One sweep over the rules; true when it opened at least one target. Changes take effect at once,
// so later rules in the same sweep already see them, while earlier ones need another sweep.
bool UnlockList::PassOnce(const ProgressionView& view)
{
    bool applied = false;
    for (UnlockEntry& entry : entries) {
        if (entry.target.IsUnlocked(view))
            continue;
        bool allHold = true;
        // Rules with the same target are joined by "and": if one rule for a level needs a mission
        // and another an ability, the level opens when both hold.
        for (const UnlockEntry& other : entries)
            if (other.target == entry.target && !other.requirement.Holds(view, false))
                allHold = false;
        if (!allHold)
            continue;
        // Of several rules for one target, the first one reached gets the mark; once Apply has
        // opened the target, the others are skipped above.
        if (entry.requirement.kind != UnlockCondition::kAlways)
            entry.newMark = 1;
        entry.target.Apply(view);
        // A target that applying cannot put into effect (an unresolved kind) would repeat forever.
        applied = applied || entry.target.IsUnlocked(view);
    }
    return applied;
}

void UnlockList::ApplyUnlocks(const ProgressionView& view, bool acknowledge)
{
    // Repeats because one unlock can fulfil another rule. If rule 0 needs level 4 and rule 1
    // always opens level 4, the first pass opens level 4, the second opens rule 0's target and the
    // third finds nothing. It ends because each true pass opens a locked target and no step here
    // locks one again.
    while (PassOnce(view)) {
    }
    // Clears all marks, those left by earlier calls included.
    if (acknowledge)
        for (UnlockEntry& entry : entries)
            entry.newMark = 0;
}

void UnlockList::ForceUnlock(const ProgressionView& view, uint32_t index)
{
    ForceUnlockDepth(view, index, 0);
}

// Makes the requirements of a locked target hold, deepest first. The target itself is not applied
// here; it opens when ApplyUnlocks next runs. Say rule 0 opens a level for mission A and rule 1
// opens mission A for WALLJUMP: forcing rule 0 goes to rule 1, sets the ability bit, then returns
// and marks mission A done.
void UnlockList::ForceUnlockDepth(const ProgressionView& view, uint32_t index, int depth)
{
    if (index >= entries.GetCount() || depth > kUnlockForceDepth)
        return;
    const UnlockCondition target = entries[index].target;
    if (target.IsUnlocked(view))
        return;
    for (uint32_t i = 0; i < entries.GetCount(); ++i) {
        const UnlockCondition requirement = entries[i].requirement;
        // Visits every rule with this target, since all of them must hold, and leaves alone the
        // requirements that already do.
        if (!(entries[i].target == target) || requirement.Holds(view, false))
            continue;
        // When a rule opens the required thing, that rule's own requirements are forced before the
        // thing itself.
        const int32_t feeder = FindTarget(requirement);
        if (feeder >= 0)
            ForceUnlockDepth(view, static_cast<uint32_t>(feeder), depth + 1);
        requirement.Holds(view, true);
    }
}

// The record is matched by address, so mission must be the one inside the view's levels, not a
// copy. A mission with a rule has that rule's requirements forced; without one, its unlocked flag
// is set directly.
void UnlockList::UnlockMission(const ProgressionView& view, LevelMissionEntry& mission)
{
    for (uint32_t i = 0; i < entries.GetCount(); ++i) {
        if (entries[i].target.kind == UnlockCondition::kMission && entries[i].target.Mission(view) == &mission) {
            ForceUnlock(view, i);
            return;
        }
    }
    mission.sets[view.set].unlocked = 1;
}

// A level that is no rule's target stays as it is.
void UnlockList::ForceUnlockLevel(const ProgressionView& view, int32_t levelIndex)
{
    for (uint32_t i = 0; i < entries.GetCount(); ++i) {
        if (entries[i].target.kind == UnlockCondition::kLevel && entries[i].target.value == levelIndex) {
            ForceUnlock(view, i);
            return;
        }
    }
}

// Packs both positions into one number, with 1 added so that 0 can mean no mission: level 2, entry
// 5 gives 2 * 65536 + 5 + 1 = 131078. The entry index must stay below 65536, or it would read as
// part of the next level.
int32_t MissionReference(int32_t levelIndex, int32_t entryIndex)
{
    return levelIndex * kReferenceEntrySpan + entryIndex + 1;
}

LevelMissionEntry* FindMissionByReference(const DynArray_Z<Handle_Z, 32>& levels, int32_t reference,
                                          int32_t* levelIndex)
{
    // Turning away 0 and negative numbers first keeps the quotient and remainder below from being
    // negative.
    if (reference <= 0)
        return nullptr;
    // Undoes MissionReference: 131078 - 1 = 131077, which gives level 2 and entry 5.
    const int32_t level = (reference - 1) / kReferenceEntrySpan;
    const int32_t entry = (reference - 1) % kReferenceEntrySpan;
    if (static_cast<uint32_t>(level) >= levels.GetCount())
        return nullptr;
    auto* data = dynamic_cast<LevelData_G*>(levels[static_cast<uint32_t>(level)].Get());
    if (data == nullptr || static_cast<uint32_t>(entry) >= data->progress.missions.GetCount())
        return nullptr;
    // Written on success alone; on a null result the caller's value is unchanged.
    if (levelIndex != nullptr)
        *levelIndex = level;
    return &data->progress.missions[static_cast<uint32_t>(entry)];
}

// Compares addresses, so a copy of a record gives 0. The reference names positions, and stays
// valid just as long as levels and missions keep their order.
int32_t ReferenceOfMission(const DynArray_Z<Handle_Z, 32>& levels, const LevelMissionEntry* entry)
{
    for (uint32_t l = 0; l < levels.GetCount(); ++l) {
        const auto* level = dynamic_cast<const LevelData_G*>(levels[l].Get());
        if (level == nullptr)
            continue;
        for (uint32_t i = 0; i < level->progress.missions.GetCount(); ++i)
            if (&level->progress.missions[i] == entry)
                return MissionReference(static_cast<int32_t>(l), static_cast<int32_t>(i));
    }
    return 0;
}
