/*
 * Turns a level's cut-scene records into console lines that open, load, play and shut them, and
 * keeps one entry for each record in use. The by-name methods look the record up in the level's
 * data first, then the entry that points to it. An entry's state changes when its lines are
 * issued, not when the console has carried them out. Entries hold plain pointers to the records,
 * so the level's data must outlive them.
 */
#include "game/level/LevelRtcTable.h"

#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/scene/ConsoleInterp_Z.h"
#include "game/career/LevelData_G.h"

#include <cstring>
#include <string>

namespace {

/// The folder part of the declared path that the record keeps whole.
std::string LevelRtcFolder(const LevelRtcEntry& record)
{
    // The length is bounded by the field's size because a path that fills the field has no
    // terminator.
    const std::string path(record.file, strnlen(record.file, sizeof(record.file)));
    const size_t slash = path.find_last_of("\\/");
    // The separator stays on the end so that the name can be appended directly: "cuts\a\x.rtc"
    // gives "cuts\a\", and "x.rtc" gives an empty folder.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// All three words are pasted into console lines, so one unfit word holds back the whole group of
// lines. The folder may be empty, the two names may not.
bool LevelRtcLinesAllowed(const LevelRtcEntry& record, const LevelData_G& level)
{
    if (LevelRtcTable::IsSafeConsoleWord(record.name, false) && LevelRtcTable::IsSafeConsoleWord(LevelRtcFolder(record), true) &&
        LevelRtcTable::IsSafeConsoleWord(level.gameName, false))
        return true;
    LogF(kLogChannel, 0, ">? cut-scene %.64s: name or folder unfit for a console line, not issued", record.name);
    return false;
}

void LevelRtcRun(const char* line)
{
    if (Console_Z* console = gData.console)
        console->ExecLine(line);
}

} // namespace

// The folder flag only lifts the ban on empty text; the other tests apply either way. A separator
// inside the text passes, one at the start does not.
bool LevelRtcTable::IsSafeConsoleWord(std::string_view text, bool folder)
{
    if (!folder && text.empty())
        return false;
    if (text.find("..") != std::string_view::npos)
        return false;
    // Refuses rooted paths and drive prefixes: "\cuts" and "c:cuts" fail, "cuts\a" passes.
    if (!text.empty() && (text[0] == '/' || text[0] == '\\' || (text.size() > 1 && text[1] == ':')))
        return false;
    // A blank, quote or semicolon could split the word or end its line early. The cast matters
    // where char is signed: bytes from 0x80 up would otherwise be negative and count as control
    // characters.
    for (char c : text)
        if (c == ' ' || c == '\t' || c == '"' || c == '\'' || c == ';' || c == '\n' || c == '\r' ||
            static_cast<unsigned char>(c) < 0x20)
            return false;
    return true;
}

const LevelRtcEntry* LevelRtcTable::FindLevelRtcRecord(const LevelData_G* level, NameKey_Z name)
{
    if (level == nullptr)
        return nullptr;
    for (const LevelRtcEntry& record : level->rtcEntries)
        if (NameKeyOf(record.name) == name)
            return &record;
    return nullptr;
}

RtcLoadedEntry* LevelRtcTable::FindLoadedRtcEntry(NameKey_Z name)
{
    for (RtcLoadedEntry& entry : entries)
        if (entry.record && NameKeyOf(entry.record->name) == name)
            return &entry;
    return nullptr;
}

// Compares addresses, not names, so the record must come from the same level data as the one
// stored in the entry.
RtcLoadedEntry* LevelRtcTable::FindLoadedRtcEntryOfRecord(const LevelRtcEntry* record)
{
    for (RtcLoadedEntry& entry : entries)
        if (entry.record == record)
            return &entry;
    return nullptr;
}

bool LevelRtcTable::IsLevelRtcReady(NameKey_Z name)
{
    const RtcLoadedEntry* entry = FindLoadedRtcEntry(name);
    // Every state but kEnded counts, so a preloaded cut-scene answers true before it has been
    // played.
    return entry && entry->state != RtcLoadedEntry::kEnded;
}

void LevelRtcTable::LoadLevelRtc(RtcLoadedEntry& entry, const LevelData_G& level)
{
    if (entry.record == nullptr || !LevelRtcLinesAllowed(*entry.record, level))
        return;
    LevelRtcRun("PrintFreeMem");
    ConsoleInterp_Z& interp = GetConsoleInterp();
    const std::string folder = LevelRtcFolder(*entry.record);
    // With file "cuts\a\x.rtc" and name "x" this issues "OpenBF cuts\a\x". The big file must be
    // open while LoadRtc runs and is closed right after it.
    interp.ExecNextF("OpenBF %s%s", folder.c_str(), entry.record->name);
    interp.ExecNextF("LoadRtc %s %s%s RtcScriptAgent_G", level.gameName, folder.c_str(), entry.record->name);
    interp.ExecNextF("CloseBF");
    LevelRtcRun("PrintFreeMem");
    entry.state = RtcLoadedEntry::kLoaded;
}

void LevelRtcTable::StartLevelRtc(RtcLoadedEntry& entry, const LevelData_G& level)
{
    if (entry.record == nullptr || !LevelRtcLinesAllowed(*entry.record, level))
        return;
    // An entry that was preloaded is past kNew and goes straight to the play lines.
    if (entry.state == RtcLoadedEntry::kNew)
        LoadLevelRtc(entry, level);
    ConsoleInterp_Z& interp = GetConsoleInterp();
    // An empty father dummy is sent as the word NONE, so the command still gets its argument.
    interp.ExecNextF("SetRtcFatherDummy %s", entry.fatherDummy[0] ? entry.fatherDummy : "NONE");
    interp.ExecNextF("PlayRtc %s %s", level.gameName, entry.record->name);
    entry.state = RtcLoadedEntry::kPlayRequested;
}

void LevelRtcTable::ShutLevelRtc(RtcLoadedEntry& entry, const LevelData_G& level, bool asynchronous)
{
    if (entry.record == nullptr || !LevelRtcLinesAllowed(*entry.record, level))
        return;
    ConsoleInterp_Z& interp = GetConsoleInterp();
    // The handle check is queued only when the interpreter is idle and in state 0; otherwise the
    // shut line goes in alone.
    if (!interp.IsInterpBusy() && interp.GetInterpState() == 0)
        interp.QueueCommandF("%s", asynchronous ? "AsynchCheckHandles" : "CheckHandles");
    interp.QueueCommandF("ShutRtc %s %s", level.gameName, entry.record->name);
    // The entry stays in the list marked as shut; RemoveEntry is what takes it out.
    entry.state = RtcLoadedEntry::kShut;
}

void LevelRtcTable::PlayLevelRtcByName(const LevelData_G& level, std::string_view name, std::string_view fatherDummy)
{
    const LevelRtcEntry* record = FindLevelRtcRecord(&level, NameKeyOf(std::string(name).c_str()));
    if (record == nullptr)
        return;
    // A text as long as the field is refused too, which leaves room for the terminator. Passing
    // true lets an empty dummy through, which StartLevelRtc turns into NONE.
    if (fatherDummy.size() >= RtcLoadedEntry::kFatherDummyChars || !IsSafeConsoleWord(fatherDummy, true)) {
        LogF(kLogChannel, 0, ">? cut-scene %.64s: father dummy refused", record->name);
        return;
    }
    if (RtcLoadedEntry* entry = FindLoadedRtcEntryOfRecord(record)) {
        CopyField(entry->fatherDummy, fatherDummy);
        StartLevelRtc(*entry, level);
        return;
    }
    RtcLoadedEntry entry;
    entry.record = record;
    CopyField(entry.fatherDummy, fatherDummy);
    LoadLevelRtc(entry, level);
    StartLevelRtc(entry, level);
    // The entry is copied in last, so the list receives the state that loading and starting left
    // in it.
    entries.push_back(entry);
}

void LevelRtcTable::PreloadLevelRtc(const LevelData_G& level, std::string_view name)
{
    const LevelRtcEntry* record = FindLevelRtcRecord(&level, NameKeyOf(std::string(name).c_str()));
    // A record that already has an entry is left alone, whatever its state, which keeps the list
    // free of duplicates.
    if (record == nullptr || FindLoadedRtcEntryOfRecord(record))
        return;
    RtcLoadedEntry entry;
    entry.record = record;
    LoadLevelRtc(entry, level);
    entries.push_back(entry);
}

void LevelRtcTable::ShutLevelRtcByName(const LevelData_G& level, std::string_view name, bool asynchronous)
{
    const LevelRtcEntry* record = FindLevelRtcRecord(&level, NameKeyOf(std::string(name).c_str()));
    RtcLoadedEntry* entry = FindLoadedRtcEntryOfRecord(record);
    // A second request for the same cut-scene stops here, so ShutRtc is not queued twice.
    if (entry && entry->state != RtcLoadedEntry::kShut)
        ShutLevelRtc(*entry, level, asynchronous);
}

void LevelRtcTable::RemoveEntry(NameKey_Z name)
{
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].record && NameKeyOf(entries[i].record->name) == name) {
            // Erasing shifts the later entries, so the loop ends at once and pointers from the
            // Find methods must not be kept across this call.
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}
