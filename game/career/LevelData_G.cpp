/*
 * Keeps a level's mission records and progress lists, and serves its material libraries, cut
 * scenes and music list. Missions are found by group and number, recorded objects by key, and
 * Reset clears progress without dropping the mission records. Material library commands are built
 * as text, so the names in them pass IsConsoleSafeName first; the lines then go to the
 * interpreter's queue or straight to the console. Music takes two steps: a position in the level's
 * list gives a track index, and that index finds the name in the music manager's table.
 */
#include "game/career/LevelData_G.h"

#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Log_Z.h"
#include "engine/scene/ConsoleInterp_Z.h"
#include "engine/world/SystemDatas_Z.h"
#include "game/career/CareerClasses.h"

#include <cstring>
#include <string>

namespace {

struct PlatformPrefix {
    std::string_view prefix;
    uint32_t mask;
};
// The order in which a part's beginning is tested.
constexpr PlatformPrefix kPlatformPrefixes[] = {{"PS2", 4u}, {"PC", 1u}, {"MAC", 2u}, {"GC", 8u}, {"WII", 16u}};

uint32_t PlatformPartMask(std::string_view part)
{
    if (part.starts_with("ALL"))
        return LevelMissionEntry::kAllPlatforms;
    // Only the beginning of the part counts, so "PC" followed by more letters still gives 1. An
    // unknown or empty part gives 0.
    for (const PlatformPrefix& platform : kPlatformPrefixes)
        if (part.starts_with(platform.prefix))
            return platform.mask;
    return 0;
}

// The library name and the big-file name of an entry, both fit for a console line.
bool EntryNamesSafe(const LevelDataEntry& entry, const char* command)
{
    return IsConsoleSafeName(entry.pathPrefix, command) && IsConsoleSafeName(entry.name, command);
}

bool InterpHoldsLine(const ConsoleInterp_Z& interp, const std::string& line)
{
    // A null from QueuedLine ends the walk. The comparison is by text, so the line must match in
    // full.
    for (int order = 0; const char* queued = interp.QueuedLine(order); ++order)
        if (line == queued)
            return true;
    return false;
}

} // namespace

const char* LevelMissionEntry::GroupWord() const
{
    switch (group) {
    case kGroupGlobal:
        return "GLOBAL";
    case kGroupOfflineGoto:
        return "OFFLINEGOTO";
    default:
        return "?";
    }
}

uint32_t MissionPlatformMask(std::string_view word)
{
    // The parts add up: "PC_PC" counts the PC twice, as the scripts were read.
    uint32_t mask = 0;
    // "PS2_PC" is cut into "PS2" and "PC" and gives 4 + 1 = 5. The last part has no '_' after it
    // and ends the loop; an empty word gives 0.
    while (true) {
        const size_t cut = word.find('_');
        mask += PlatformPartMask(word.substr(0, cut));
        if (cut == std::string_view::npos)
            return mask;
        word.remove_prefix(cut + 1);
    }
}

bool IsConsoleSafeName(std::string_view name, const char* command)
{
    // An empty name passes, so a caller that needs one tests for it separately, as
    // LoadMaterialLibs does. A single dot is allowed: "a.b" passes, "a..b" does not.
    if (name.find_first_of(" \t\"';\r\n") == std::string_view::npos && name.find("..") == std::string_view::npos)
        return true;
    // A string_view need not end in a zero, so the length is passed along, capped at 40
    // characters.
    LogF(kLogChannel, 0, ">? %s: the name \"%.*s\" holds a blank, quote, ';', line end or \"..\"", command,
         static_cast<int>(name.size() > 40 ? 40 : name.size()), name.data());
    return false;
}

LevelProgress_G::LevelProgress_G()
{
    // The lists get their full length here. Reset later zeroes the entries in place and so relies
    // on them being there.
    for (uint32_t i = 0; i < kValueCount; ++i) {
        firstValues.Add(0);
        secondValues.Add(0);
    }
    for (uint32_t i = 0; i < kFlagCount; ++i)
        flags.Add(0);
}

LevelMissionEntry* LevelProgress_G::FindMission(int32_t group, int32_t number)
{
    for (LevelMissionEntry& mission : missions)
        if (mission.group == group && mission.number == number)
            return &mission;
    return nullptr;
}

LevelMissionEntry& LevelProgress_G::AddMission(int32_t group, int32_t number)
{
    LevelMissionEntry entry;
    entry.group = group;
    entry.number = number;
    // No check for a duplicate is made here. FindMission returns the first match, so a second
    // record with the same group and number would not be found through it.
    missions.Add(entry);
    return missions[missions.GetCount() - 1];
}

void LevelProgress_G::Reset(const uint8_t (&keepsUnlocked)[LevelMissionEntry::kSets])
{
    const LevelMissionEntry fresh;
    for (LevelMissionEntry& mission : missions) {
        // Only the first set is cleared; the flags in the other sets stay as they are.
        MissionFlags& first = mission.sets[0];
        first.done = 0;
        first.third = 0;
        // The group serves as an index into keepsUnlocked, so its range is tested first. A mission
        // whose group lies outside that range loses its unlock.
        const bool keeps = mission.group >= 0 && mission.group < LevelMissionEntry::kSets &&
                           keepsUnlocked[mission.group] != 0;
        if (!keeps)
            first.unlocked = 0;
        // The values come from a default-built entry, so a reset record holds the same ones as a
        // record just added, whatever those defaults are.
        mission.key = fresh.key;
        mission.value = fresh.value;
        mission.lastScore = fresh.lastScore;
        mission.lastTime = fresh.lastTime;
        std::memcpy(mission.bestScores, fresh.bestScores, sizeof(fresh.bestScores));
        std::memcpy(mission.bestTimes, fresh.bestTimes, sizeof(fresh.bestTimes));
        std::memcpy(mission.bestTimeNames, fresh.bestTimeNames, sizeof(fresh.bestTimeNames));
    }
    for (int32_t& value : firstValues)
        value = 0;
    for (int32_t& value : secondValues)
        value = 0;
    for (uint8_t& flag : flags)
        flag = 0;
    recordedObjects.Clear();
}

int32_t LevelProgress_G::FindObject(uint32_t identityKey) const
{
    for (uint32_t i = 0; i < recordedObjects.GetCount(); ++i)
        if (recordedObjects[i].identityKey == identityKey)
            return static_cast<int32_t>(i);
    return -1;
}

void LevelProgress_G::ForgetObject(int32_t position)
{
    // A result of FindObject can be passed in directly: its -1 for no match removes nothing.
    if (position >= 0 && static_cast<uint32_t>(position) < recordedObjects.GetCount())
        recordedObjects.RemoveAt(static_cast<uint32_t>(position));
}

const LevelDataEntry* LevelData_G::FindDataEntry(NameKey_Z entryKey) const
{
    for (const LevelDataEntry& entry : dataEntries)
        if (entry.key == entryKey)
            return &entry;
    return nullptr;
}

bool LevelData_G::IsEntryResident(const LevelDataEntry& entry, const SystemDatas_Z& system)
{
    if (entry.name[0] == '\0')
        return false;
    // The name "LoadMaterialLib" gives the library it loads.
    const std::string path = std::string("DB:>") + entry.pathPrefix + entry.name + ".TOTEMBITMAP";
    return system.FindMaterialLib(NameKeyOf(path.c_str())).Get() != nullptr;
}

const LevelDataEntry* LevelData_G::FindResidentEntry(NameKey_Z entryKey, const SystemDatas_Z& system) const
{
    // Unlike FindDataEntry, the search goes on past a matching entry whose library is not loaded,
    // so a later entry with the same key can be the answer.
    for (const LevelDataEntry& entry : dataEntries)
        if (entry.key == entryKey && IsEntryResident(entry, system))
            return &entry;
    return nullptr;
}

void LevelData_G::LoadMaterialLibs(NameKey_Z entryKey, ConsoleInterp_Z& interp) const
{
    const LevelDataEntry* entry = FindDataEntry(entryKey);
    if (entry == nullptr || entry->name[0] == '\0' || !EntryNamesSafe(*entry, "LoadMaterialLibs"))
        return;
    // The load line stands between opening and closing the big file, so the three lines belong
    // together in this order.
    interp.ExecNextF("OpenBF DATAS\\%s", entry->name);
    interp.ExecNextF("LoadMaterialLib %s%s", entry->pathPrefix, entry->name);
    interp.ExecNextF("CloseBF");
}

void LevelData_G::RemoveMaterialLibs(const LevelDataEntry& entry, bool atOnce, ConsoleInterp_Z& interp,
                                     Console_Z& console) const
{
    if (!EntryNamesSafe(entry, "RemoveMaterialLibs"))
        return;
    const std::string line = std::string("RemoveMaterialLib ") + entry.pathPrefix + entry.name;
    // A removal of the same library that is already queued is left to do the work. This holds for
    // atOnce too, in which case nothing runs now.
    if (InterpHoldsLine(interp, line))
        return;
    if (atOnce) {
        console.ExecLine(line.c_str());
        console.ExecLine("CheckHandles");
        return;
    }
    interp.ExecNextF("%s", line.c_str());
    interp.ExecNextF("CheckHandles");
}

int32_t LevelData_G::FindCutScene(NameKey_Z nameKey) const
{
    // The entries' keys are computed from their names on each call.
    for (uint32_t i = 0; i < rtcEntries.GetCount(); ++i)
        if (NameKeyOf(rtcEntries[i].name) == nameKey)
            return static_cast<int32_t>(i);
    return -1;
}

int32_t LevelData_G::CurrentMusic() const
{
    // With no valid selection the answer is 0, which is a track index in the music manager's table
    // and not a position in this list.
    if (selectedMusic < 0 || static_cast<uint32_t>(selectedMusic) >= musicList.GetCount())
        return 0;
    return musicList[static_cast<uint32_t>(selectedMusic)];
}

const char* LevelData_G::MusicName(int32_t position, const MusicManager_G& music) const
{
    const bool inList = position >= 0 && static_cast<uint32_t>(position) < musicList.GetCount();
    // A position outside the list means track 0, as in CurrentMusic. Null comes back only when the
    // track index itself lies outside the manager's table.
    const int32_t track = inList ? musicList[static_cast<uint32_t>(position)] : 0;
    if (track < 0 || static_cast<uint32_t>(track) >= music.tracks.GetCount())
        return nullptr;
    return music.tracks[static_cast<uint32_t>(track)].name;
}

int32_t LevelData_G::FindMusic(std::string_view name, const MusicManager_G& music) const
{
    for (uint32_t i = 0; i < musicList.GetCount(); ++i) {
        // A list entry whose track is missing from the manager's table gives null and is skipped,
        // since comparing a string_view with null is undefined.
        const char* track = MusicName(static_cast<int32_t>(i), music);
        if (track != nullptr && name == track)
            return static_cast<int32_t>(i);
    }
    return -1;
}

bool LevelData_G::SelectMusic(int32_t position, MusicManager_G& music)
{
    if (position == selectedMusic)
        return false;
    const bool inList = position >= 0 && static_cast<uint32_t>(position) < musicList.GetCount();
    // With three tracks in the list, position 5 stores -1, and the menu track becomes 0 through
    // CurrentMusic. The selection must be stored first, because CurrentMusic reads it.
    selectedMusic = inList ? position : -1;
    music.SetMenuTrack(CurrentMusic());
    return true;
}
