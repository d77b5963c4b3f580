#pragma once

#include "engine/kernel/BaseObject_Z.h"
#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/NameKey_Z.h"

#include <cstdint>
#include <string_view>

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

/// A mission of a level: its family (0 global, 1 off-line go-to) and number in it (0 to 23),
/// the per-mode open and won flags, the platforms it runs on and two numbers.
struct LevelMissionEntry {
    static constexpr int kModes = 4;

    int32_t kind = 0;
    int32_t number = 0;
    uint8_t open[kModes] = {};
    uint8_t won[kModes] = {};
    /// Opened since the player last looked at it.
    uint8_t isNew[kModes] = {};
    /// The mission's counter, cleared when every mission is opened.
    int32_t counter = 0;
    uint32_t platforms = 0;
    int32_t values[2] = {};
    /// The first mode's open flag kept aside as the default ("SetDefaultMissionValues").
    uint8_t defaultOpen = 0;
};

/// A level of the level list, filled by the definition commands and read by level loading.
/// Created by the class manager; main thread.
class LevelData_G : public BaseObject_Z {
public:
    static constexpr size_t kWorldNameChars = 9;
    static constexpr size_t kGameNameChars = 32;
    static constexpr size_t kMovieChars = 32;

    /// True for a menu level (kind above 0).
    bool IsMenu() const { return kind > 0; }
    /// Runs "LoadMaterialLib prefix+name" at once for every data entry with that key.
    void LoadMaterialLibs(NameKey_Z entryKey) const;
    /// The data entry with that key, or null.
    const LevelDataEntry* FindDataEntry(NameKey_Z entryKey) const;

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
    char worldName[kWorldNameChars] = {};
    char gameName[kGameNameChars] = {};
    char movieName[kMovieChars] = {};
    /// Open to the player: a change-level volume leading here shows its gate open.
    uint8_t open = 0;
    /// The text the level agent starts the level with; empty for none.
    static constexpr size_t kStartTextChars = 64;
    char startText[kStartTextChars] = {};
    char rtcName[LevelRtcEntry::kNameChars] = {};
    char rtcFile[LevelRtcEntry::kFileChars] = {};
    DynArray_Z<LevelRtcEntry> rtcEntries;
    DynArray_Z<LevelDataEntry> dataEntries;
    DynArray_Z<LevelMissionEntry> missions;
};
