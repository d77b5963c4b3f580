#pragma once

#include "engine/kernel/BaseObject_Z.h"
#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/NameKey_Z.h"

#include <cstdint>
#include <string_view>

class Console_Z;
class ConsoleInterp_Z;
class MusicManager_G;
class SystemDatas_Z;

/// Copies text into a fixed text field with its terminator; false, leaving the field as it was,
/// when the text does not fit.
template <size_t N>
bool CopyField(char (&field)[N], std::string_view text)
{
    if (text.size() >= N)
        return false;
    text.copy(field, text.size());
    field[text.size()] = '\0';
    return true;
}

/// A material library that a level loads from its own big file (84 bytes as stored): "OpenBF
/// DATAS\name" then "LoadMaterialLib prefix+name".
struct LevelDataEntry {
    static constexpr size_t kNameChars = 9;
    static constexpr size_t kPrefixChars = 67;

    NameKey_Z key = 0;
    int32_t number = -1;
    char name[kNameChars] = {};
    char pathPrefix[kPrefixChars] = {};
};
static_assert(sizeof(LevelDataEntry) == 84);

/// A cut-scene of a level (136 bytes as stored); shared entries were added for every playable
/// level at once.
struct LevelRtcEntry {
    static constexpr size_t kFileChars = 64;
    static constexpr size_t kNameChars = 67;
    static constexpr uint32_t kDefaultFlags = 0x53;

    uint32_t flags = kDefaultFlags;
    uint8_t shared = 0;
    char file[kFileChars] = {};
    char name[kNameChars] = {};
};
static_assert(sizeof(LevelRtcEntry) == 136);

/// One set of a mission's progress flags.
struct MissionFlags {
    uint8_t unlocked = 0;
    uint8_t done = 0;
    /// Marks a mission opened since the player last looked at it.
    uint8_t third = 0;
};

/// A mission of a level (156 bytes as stored), the record that the unlock rules, the menus and
/// the volumes read. Two flag sets: the mission manager's flag (its launch mode) picks the second
/// when set, else the first. Fields in record order; a new record has each field's initialiser.
///
/// | what other code calls it       | field                                   |
/// |--------------------------------|-----------------------------------------|
/// | `kind` (mission family)        | `group`                                 |
/// | `open[set]`, `won[set]`        | `sets[set].unlocked`, `sets[set].done`  |
/// | `isNew[set]`                   | `sets[set].third`                       |
/// | `defaultOpen`                  | `flag`                                  |
/// | `counter`                      | `value`                                 |
/// | `values[0]`, `values[1]`       | `firstParameter`, `secondParameter`     |
struct LevelMissionEntry {
    static constexpr int kSets = 2;
    static constexpr int kBest = 3;
    static constexpr size_t kReservedBytes = 36;
    static constexpr size_t kHolderChars = 16;
    /// Mission groups: "GLOBAL" and "OFFLINEGOTO".
    static constexpr int32_t kGroupGlobal = 0;
    static constexpr int32_t kGroupOfflineGoto = 1;
    static constexpr uint32_t kAllPlatforms = 31u;

    /// The set that the mission manager's flag picks.
    static int SetOf(int32_t managerFlag) { return managerFlag != 0 ? 1 : 0; }
    bool IsUnlocked(int32_t managerFlag) const { return sets[SetOf(managerFlag)].unlocked != 0; }
    void SetUnlocked(int32_t managerFlag, bool on) { sets[SetOf(managerFlag)].unlocked = on ? 1 : 0; }
    bool IsDoneForMode(int32_t managerFlag) const { return sets[SetOf(managerFlag)].done != 0; }
    void SetDone(int32_t managerFlag, bool on) { sets[SetOf(managerFlag)].done = on ? 1 : 0; }
    /// The group's word, "GLOBAL" or "OFFLINEGOTO" ("?" for another group).
    const char* GroupWord() const;

    MissionFlags sets[kSets];
    /// The first set's unlocked flag kept aside as the default ("SetDefaultMissionValues").
    uint8_t flag = 0;
    /// Above 0 once the mission was played: a Solo extra of the group becomes available.
    int32_t key = 0;
    /// The mission's counter, cleared when every mission is opened.
    int32_t value = 0;
    uint8_t reserved[kReservedBytes] = {};
    int32_t group = kGroupGlobal;
    /// 0-based within the group, 0 to 23.
    int32_t number = 0;
    int32_t firstParameter = -1;
    int32_t secondParameter = 0;
    /// PC 1, MAC 2, PS2 4, GC 8, WII 16.
    uint32_t platforms = kAllPlatforms;
    int32_t otherValue = -1;
    int32_t lastScore = -1;
    int32_t bestScores[kBest] = {-1, -1, -1};
    /// Seconds; -1 marks an empty place.
    float lastTime = -1.0f;
    float bestTimes[kBest] = {-1.0f, -1.0f, -1.0f};
    char bestTimeNames[kBest][kHolderChars] = {};
};
static_assert(sizeof(LevelMissionEntry) == 156);

/// The platform mask of an "AddMISSION" platform word: each part between "_" adds 31 when it
/// begins with "ALL", else 4, 1, 2, 8 or 16 when it begins with "PS2", "PC", "MAC", "GC" or "WII"
/// (case-sensitive, tested in that order).
uint32_t MissionPlatformMask(std::string_view word);

/// An object whose place the level remembers (32 bytes as stored).
struct RecordedObject {
    uint32_t identityKey = 0;
    float position[3] = {};
    float orientation[4] = {};
};
static_assert(sizeof(RecordedObject) == 32);

/// The progress of one level: its per-level arrays and flag bytes, the recorded objects, the
/// unlocked byte (set by LEVEL unlocks and "PlayLevel") and its mission records. Inside its
/// `LevelData_G`; main thread.
struct LevelProgress_G {
    static constexpr uint32_t kValueCount = 16;
    static constexpr uint32_t kFlagCount = 100;
    static constexpr int32_t kInitialAmount = 500;

    LevelProgress_G();
    /// The first mission record with that group and number, or null.
    LevelMissionEntry* FindMission(int32_t group, int32_t number);
    /// Appends a new record of that group and number; the record.
    LevelMissionEntry& AddMission(int32_t group, int32_t number);
    /// Starts the level's progress again: per mission the first set's done and third flags, key,
    /// value and results go back to their initial values, the first set's unlocked flag too unless
    /// keepsUnlocked[group] (the mission manager's row of that group) says it survives; the arrays
    /// and flag bytes become 0 and the recorded objects go. Groups outside 0 and 1 keep nothing.
    void Reset(const uint8_t (&keepsUnlocked)[LevelMissionEntry::kSets]);
    /// The recorded object with that identity key, or -1 (nothing records objects yet).
    int32_t FindObject(uint32_t identityKey) const;
    /// Drops the recorded object at position; the later ones move down.
    void ForgetObject(int32_t position);

    DynArray_Z<int32_t> firstValues;
    int32_t firstAmount = kInitialAmount;
    DynArray_Z<uint8_t> flags;
    DynArray_Z<int32_t> secondValues;
    int32_t secondAmount = kInitialAmount;
    DynArray_Z<RecordedObject> recordedObjects;
    /// The level's unlocked byte.
    uint8_t unlocked = 0;
    DynArray_Z<LevelMissionEntry> missions;
};

/// What "PlayLevel" and "PlayLevelMulti" launch: a level's big-file name and the players' names.
struct LevelLaunchEntry {
    static constexpr size_t kNameChars = 9;
    static constexpr int kPlayers = 4;
    char level[kNameChars] = {};
    char players[kPlayers][kNameChars] = {};
};

/// Whether a name from data may go into a console line whole: false, with a ">?" log line naming
/// the command and the name, when it holds a blank, a quote, ';', a line end or "..".
bool IsConsoleSafeName(std::string_view name, const char* command);

/// A level of the level list, filled by the definition commands and read by level loading.
/// Created by the class manager; main thread.
///
/// | the record's name      | field                                                   |
/// |------------------------|---------------------------------------------------------|
/// | big-file name          | `worldName`                                             |
/// | level name             | `gameName` (what mission names print)                   |
/// | level entries          | `dataEntries`                                           |
/// | cut-scene entries      | `rtcEntries`                                            |
/// | advancement            | `progress` (`LevelProgress_G`)                          |
/// | unlocked byte          | `progress.unlocked`                                     |
/// | music list, selection  | `musicList`, `selectedMusic`                            |
class LevelData_G : public BaseObject_Z {
public:
    static constexpr size_t kWorldNameChars = 9;
    static constexpr size_t kGameNameChars = 32;
    static constexpr size_t kMovieChars = 32;

    /// True for a menu level (kind above 0).
    bool IsMenu() const { return kind > 0; }
    /// Posts "OpenBF DATAS\name", "LoadMaterialLib prefix+name" and "CloseBF" to the interpreter
    /// for the first data entry with that key that has a big-file name; nothing (">?" logged) for
    /// a name that may not go into a console line.
    void LoadMaterialLibs(NameKey_Z entryKey, ConsoleInterp_Z& interp) const;
    /// "RemoveMaterialLib prefix+name" then "CheckHandles": run at once through the console with
    /// atOnce, else posted to the interpreter; nothing when the interpreter holds that line
    /// already, or (">?" logged) for a name that may not go into a console line.
    void RemoveMaterialLibs(const LevelDataEntry& entry, bool atOnce, ConsoleInterp_Z& interp, Console_Z& console) const;
    /// The data entry with that key, or null.
    const LevelDataEntry* FindDataEntry(NameKey_Z entryKey) const;
    /// The entry has a big-file name and the library that "LoadMaterialLib prefix+name" loads is
    /// among the system's material libraries.
    static bool IsEntryResident(const LevelDataEntry& entry, const SystemDatas_Z& system);
    /// The first entry with that key that is resident, or null.
    const LevelDataEntry* FindResidentEntry(NameKey_Z entryKey, const SystemDatas_Z& system) const;
    /// The position of the first cut-scene whose name has that key, or -1.
    int32_t FindCutScene(NameKey_Z nameKey) const;

    /// The music manager's track index at the selected position; 0 with none selected.
    int32_t CurrentMusic() const;
    /// The track name at that position (index 0 outside the list); null when the index names no
    /// track of the manager.
    const char* MusicName(int32_t position, const MusicManager_G& music) const;
    /// The first position whose track name is name (case-sensitive), or -1.
    int32_t FindMusic(std::string_view name, const MusicManager_G& music) const;
    /// False, nothing done, for the selected position. Otherwise the position (or -1 outside the
    /// list) becomes the selected one and the manager's menu track its index (0 with none); true.
    bool SelectMusic(int32_t position, MusicManager_G& music);

    /// Above 0: menu level; 0 or less: playable level.
    int32_t kind = 0;
    int32_t index = 0;
    int32_t number = 0;
    /// The level has a hub and is built by "MakeAllBF".
    uint8_t careerFlag = 0;
    /// The world big file is opened in streamed form.
    uint8_t streamedFlag = 0;
    /// Set: the level's memory statistics line is written at level start and by "GetMemoryStats".
    uint8_t statisticsFlag = 0;
    /// The level's memory statistics: two sizes in bytes and a count.
    uint32_t statisticsBytes[2] = {};
    int32_t statisticsCount = 0;
    uint8_t unlocksApplied = 0;
    /// The level's current music: an index in the music manager's track table (-1: none).
    int32_t musicTrack = -1;
    /// Indices into the music manager's track names.
    DynArray_Z<int32_t> musicList;
    /// The position in musicList of the chosen track; -1 for none.
    int32_t selectedMusic = -1;
    char worldName[kWorldNameChars] = {};
    char gameName[kGameNameChars] = {};
    char movieName[kMovieChars] = {};
    /// The text the level agent starts the level with; empty for none.
    static constexpr size_t kStartTextChars = 64;
    char startText[kStartTextChars] = {};
    char rtcName[LevelRtcEntry::kNameChars] = {};
    char rtcFile[LevelRtcEntry::kFileChars] = {};
    DynArray_Z<LevelRtcEntry> rtcEntries;
    DynArray_Z<LevelDataEntry> dataEntries;
    /// Its unlocked byte opens the level to the player: a change-level volume leading here shows
    /// its gate open.
    LevelProgress_G progress;
};
