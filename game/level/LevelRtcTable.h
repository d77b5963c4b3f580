#pragma once

#include "engine/kernel/NameKey_Z.h"

#include <cstdint>
#include <string_view>
#include <vector>

class LevelData_G;
struct LevelRtcEntry;

/// A cut-scene of the current level as the game module loaded it: its state, its level record
/// and the dummy that places it.
struct RtcLoadedEntry {
    static constexpr size_t kFatherDummyChars = 16;
    enum State : int32_t { kNew, kLoaded, kInWorld, kPlayRequested, kPlaying, kEnded, kShut };

    int32_t state = kNew;
    const LevelRtcEntry* record = nullptr;
    char fatherDummy[kFatherDummyChars] = {};
};

/// The cut-scenes loaded for the current level and the console sequences that load, start and
/// shut one by name: "OpenBF", "LoadRtc", "CloseBF", "SetRtcFatherDummy", "PlayRtc", "ShutRtc".
/// Names and folders from level data are pasted into console lines: one with blanks, quotes,
/// ';', '..' or an absolute path is refused with a log line and no line is issued. Kept by the
/// game module; main thread.
class LevelRtcTable {
public:
    /// The level's record whose name has that key, or null.
    static const LevelRtcEntry* FindLevelRtcRecord(const LevelData_G* level, NameKey_Z name);
    RtcLoadedEntry* FindLoadedRtcEntry(NameKey_Z name);
    RtcLoadedEntry* FindLoadedRtcEntryOfRecord(const LevelRtcEntry* record);
    /// An entry exists and has not ended.
    bool IsLevelRtcReady(NameKey_Z name);
    static bool IsLevelRtcShut(const RtcLoadedEntry& entry) { return entry.state == RtcLoadedEntry::kShut; }

    /// Runs "PrintFreeMem", queues the big file's load lines, runs "PrintFreeMem" again.
    static void LoadLevelRtc(RtcLoadedEntry& entry, const LevelData_G& level);
    /// Loads first when new, then queues the father dummy and "PlayRtc".
    static void StartLevelRtc(RtcLoadedEntry& entry, const LevelData_G& level);
    /// "CheckHandles" (or "AsynchCheckHandles") while the interpreter is idle, then "ShutRtc".
    static void ShutLevelRtc(RtcLoadedEntry& entry, const LevelData_G& level, bool asynchronous);

    /// Plays a cut-scene the level declares, loading it first when needed; a father dummy name
    /// longer than the entry's field is refused (logged, nothing played).
    void PlayLevelRtcByName(const LevelData_G& level, std::string_view name, std::string_view fatherDummy);
    void PreloadLevelRtc(const LevelData_G& level, std::string_view name);
    void ShutLevelRtcByName(const LevelData_G& level, std::string_view name, bool asynchronous);

    const std::vector<RtcLoadedEntry>& GetEntries() const { return entries; }
    /// The agent side: its cut-scene's entry leaves the table with the agent.
    void RemoveEntry(NameKey_Z name);

    /// Whether text may go into a console line as a name or folder.
    static bool IsSafeConsoleWord(std::string_view text, bool folder);

private:
    std::vector<RtcLoadedEntry> entries;
};
