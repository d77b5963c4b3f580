/*
 * Turns a level or character change into text lines for the console interpreter, so most of the
 * work here is choosing which lines to queue and in what order. PlayLevel looks the level up,
 * removes the running games and then lets PostLevelLoad queue the load itself. PostLine queues a
 * line, while ExecLine hands it to the console directly, which is used where a step must not wait
 * behind the queue or its result is needed. SetGameTscFolder has to run before PlayLevel, because
 * it fills the folder name and the script list that the load lines use.
 */
#include "game/level/ScriptManager_G.h"

#include "engine/kernel/AsciiText.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/kernel/SoundManager_Z.h"
#include "engine/play/GameManager_Z.h"
#include "engine/scene/ConsoleInterp_Z.h"
#include "engine/world/SystemDatas_Z.h"
#include "game/career/CareerClasses.h"
#include "game/level/LoadingDraw_C.h"
#include "game/level/MissionManager_G.h"

#include <cstdarg>
#include <cstdio>
#include <iterator>
#include <string>

namespace {

// Every entry is used as a snprintf pattern with the script folder as its one argument, so a new
// entry needs exactly one %s. With the folder "X" the first becomes GameTsc\X\MuscleLib.tsc. Array
// order is the order in which the scripts are posted.
constexpr const char* kStoryScripts[] = {
    "GameTsc\\%s\\MuscleLib.tsc", "GameTsc\\%s\\BuggyLib.tsc",  "GameTsc\\%s\\BikeLib.tsc",
    "GameTsc\\%s\\TruckLib.tsc",  "GameTsc\\%s\\SuvLib.tsc",    "GameTsc\\%s\\QuadLib.tsc",
    "GameTsc\\%s\\Bonus1Lib.tsc", "GameTsc\\%s\\VehLib.tsc",    "GameTsc\\%s\\PilotLib.tsc",
};
constexpr const char* kPublicDemoScripts[] = {
    "GameTsc\\%s\\VehDemoLib.tsc",
    "GameTsc\\%s\\Bonus1Lib.tsc",
    "GameTsc\\%s\\PilotLib.tsc",
};
constexpr uint32_t kLoadingMuteMask = 3;

bool SameTextIgnoringCase(std::string_view a, std::string_view b)
{
    // Equal lengths are required first, which also keeps b[i] in range in the loop below.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    return true;
}

// Gives null for an index outside the list and for a handle that doesn't resolve to a character.
// The -1 that FindCharacter returns for an unknown name can therefore be passed straight in.
const CharsData_G* CharacterAt(const DynArray_Z<Handle_Z, 32>& list, int32_t index)
{
    if (index < 0 || static_cast<uint32_t>(index) >= list.GetCount())
        return nullptr;
    return dynamic_cast<const CharsData_G*>(list[static_cast<uint32_t>(index)].Get());
}

// A character's library counts as loaded when an object of the character's name is found in the
// loaded libraries.
bool IsCharacterLoaded(const CharsData_G& character)
{
    const SystemDatas_Z* datas = gData.systemDatas;
    return datas != nullptr && datas->FindLibObjectAny(NameKeyOf(character.name), 0).Get() != nullptr;
}

const LevelData_G* LevelOf(Handle_Z handle)
{
    return dynamic_cast<const LevelData_G*>(handle.Get());
}

// A fixed field gets as much of text as fits; the module's own names are cut, never overrun.
template <size_t N>
void CopyCut(char (&field)[N], std::string_view text)
{
    // substr stops at the end of a shorter text, so only long ones lose characters: a 16-byte
    // field takes at most 15, leaving one for the terminator.
    CopyField(field, text.substr(0, N - 1));
}

} // namespace

bool ScriptManager_G::IsBuildingBigFiles()
{
    const ClassManager_Z* classes = gData.classManager;
    return classes != nullptr && classes->IsBigFileWrite();
}

bool ScriptManager_G::PostLine(const char* format, ...)
{
    // vsnprintf cuts a line that doesn't fit in kFormatBytes, terminator included, so names placed
    // in a line must leave room for the command around them.
    char line[ConsoleInterp_Z::kFormatBytes];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    // Both globals are tested before GetConsoleInterp is reached. The line is logged on failure,
    // so a missing step can be traced from the log.
    if (gData.console == nullptr || gData.classManager == nullptr) {
        LogF(kLogChannel, 0, ">? Level line not posted, no interpreter: %s", line);
        return false;
    }
    // The interpreter refuses a line when its queue is full; the loading sequence would then miss
    // a step without a trace, so every refusal is logged.
    if (!GetConsoleInterp().QueueLine(line, false)) {
        LogF(kLogChannel, 0, ">? Level line refused by the interpreter: %s", line);
        return false;
    }
    return true;
}

void ScriptManager_G::SetGameTscFolder(std::string_view folder, std::string_view modeName)
{
    // The folder must be stored before the lambda below runs, since that formats each script name
    // from gameTscFolder and not from the parameter.
    CopyCut(gameTscFolder, folder);
    CopyCut(gameModeName, modeName);
    // Any mode name other than the two demo names counts as story. The preview mode differs only
    // in gameMode: it queues the same script list as the story.
    gameMode = kModeStory;
    if (SameTextIgnoringCase(modeName, "Demo_PREVIEW"))
        gameMode = kModePreview;
    else if (SameTextIgnoringCase(modeName, "Demo_PublicDemo"))
        gameMode = kModePublicDemo;
    const auto queue = [this](const char* pattern) {
        StreamedScript script;
        std::snprintf(script.name, sizeof(script.name), pattern, gameTscFolder);
        streamedScripts.Add(script);
    };
    if (gameMode == kModePublicDemo) {
        for (const char* pattern : kPublicDemoScripts)
            queue(pattern);
        return;
    }
    for (const char* pattern : kStoryScripts)
        queue(pattern);
}

// World names are searched through the whole list before any game name is tried. If levels[0] has
// the game name "A" and levels[1] the world name "A", the result is levels[1]. An unknown name is
// logged and gives an empty handle, which LevelOf turns into null.
Handle_Z ScriptManager_G::FindLevel(std::string_view name) const
{
    for (const Handle_Z& handle : levels)
        if (const LevelData_G* level = LevelOf(handle); level != nullptr && SameTextIgnoringCase(level->worldName, name))
            return handle;
    for (const Handle_Z& handle : levels)
        if (const LevelData_G* level = LevelOf(handle); level != nullptr && SameTextIgnoringCase(level->gameName, name))
            return handle;
    // A string_view need not end in a zero, which %s relies on, hence the copy.
    const std::string text(name);
    LogF(kLogChannel, 0, "Nom de big File inconu %s", text.c_str());
    return Handle_Z();
}

int32_t ScriptManager_G::FindCharacter(std::string_view name) const
{
    for (uint32_t i = 0; i < characters.GetCount(); ++i) {
        const auto* character = dynamic_cast<const CharsData_G*>(characters[i].Get());
        if (character != nullptr && SameTextIgnoringCase(character->name, name))
            return static_cast<int32_t>(i);
    }
    const std::string text(name);
    LogF(kLogChannel, 0, "Unknown perso : %s", text.c_str());
    return -1;
}

void ScriptManager_G::SetMovieName(std::string_view name)
{
    CopyCut(movieName, name);
}

void ScriptManager_G::PlayLevel(std::string_view name, std::string_view character)
{
    // pendingLevel is replaced even when the name is unknown, whereas currentLevel changes only
    // once the level has been found and the old games are gone.
    pendingLevel = FindLevel(name);
    // Player 0's held objects are released by the items' services, which come later.
    if (auto* vibration = Manager<VibrationManager_C>(GameManagerSlot::Vibration))
        vibration->StopAll();
    auto* level = dynamic_cast<LevelData_G*>(pendingLevel.Get());
    if (level == nullptr)
        return;
    auto* missions = Manager<MissionManager_G>(GameManagerSlot::Mission);
    if (missions != nullptr)
        missions->OnLevelChange(level->index);
    RemoveAllGames();
    // The flag sits on the level object, so unlocks are applied on the first play of that level
    // and skipped on later ones.
    if (level->unlocksApplied == 0) {
        level->unlocksApplied = 1;
        ApplyUnlocks();
    }
    currentLevel = pendingLevel;
    // A respawn point belongs to the level that kept it.
    KeepRespawnPoint(Vec3f{0.0f, 0.0f, 0.0f}, Quat{});
    LogLevelStatistics();
    // A movie name serves one level change: it is emptied once posted, so the next PlayLevel plays
    // none unless SetMovieName is called again.
    if (movieName[0] != '\0') {
        PostLine("ChoosePlayMovie %s", movieName);
        movieName[0] = '\0';
    }
    const bool building = IsBuildingBigFiles();
    // The fade, mute and loading picture are for a player waiting on a playable level, so menus
    // and big file builds skip them.
    if (!building && missions != nullptr && !level->IsMenu()) {
        if (SoundManager_Z* sound = gData.soundManager)
            sound->SetMuteMask(kLoadingMuteMask);
        if (gData.console != nullptr)
            gData.console->ExecLine("StartFadeToBlack");
        if (!missions->KeepsLoadingDisplay()) {
            level->LoadMaterialLibs(NameKeyOf("LOADING"), GetConsoleInterp());
            if (auto* loading = Manager<LoadingDraw_C>(GameManagerSlot::LoadingDraw))
                loading->StartPicture();
        }
    }
    if (level->IsMenu()) {
        PostLine("StartLoadingLevel");
        PostLevelLoad(*level, {});
        return;
    }
    // -1 sets no limit, so every script neither pending nor done is queued, ahead of the level's
    // own lines. Menus have returned by now and never reach this.
    if (!building)
        RunStreamedScripts(-1);
    PostLevelLoad(*level, character);
}

// Queues the complete load for one of three cases: a menu, a playable level or a big file build.
// The lines depend on their order, since later ones name the game and libraries that earlier ones
// set up. Only the music flag is changed at once; the rest takes effect when the interpreter gets
// to it.
void ScriptManager_G::PostLevelLoad(const LevelData_G& level, std::string_view character)
{
    const bool menu = level.IsMenu();
    const bool building = IsBuildingBigFiles();
    const char* game = level.gameName;
    PostLine("StartLoadingLevel");
    if (auto* music = Manager<MusicManager_G>(GameManagerSlot::Music))
        music->flags &= ~MusicManager_G::kFlagLevelLoading;
    if (!menu)
        PostLine("BSource GameTsc\\%s\\LoadMissionsTsc.tsc %s", gameTscFolder, gameTscFolder);
    PostLine("LoadObjectLib GAMEOBJ\\%s", game);
    // Both formats take one %s, so the same argument fits either choice. The file opened here
    // stays open for LoadMap and is closed by the CloseBF after it.
    PostLine(level.streamedFlag != 0 ? "OpenBFS WORLD\\%s" : "OpenBF WORLD\\%s", level.worldName);
    PostLine("LoadMap LEVELS\\%s\\%s", game, game);
    PostLine("CloseBF");
    PostLine("SetGame %s %d %s", game, 1, menu ? "CameraAgent_Z" : "CameraAgent_G");
    // A build removes the game again after MakeRTCBF, then goes through the level's data files,
    // opening and closing each in turn. It returns before the logic agent, player and activation
    // lines, so a built level is never started.
    if (building) {
        PostLine("MakeRTCBF %s", level.worldName);
        PostLine("RemoveGame %s", game);
        PostLine("CheckHandles");
        for (const LevelDataEntry& entry : level.dataEntries) {
            // An empty name marks an unused slot; it is skipped, not taken as the end of the list.
            if (entry.name[0] == '\0')
                continue;
            PostLine("OpenBF DATAS\\%s", entry.name);
            PostLine("LoadMaterialLib %s%s", entry.pathPrefix, entry.name);
            PostLine("CloseBF");
            PostLine("CheckHandles");
        }
        PostLine("EndLoadingLevel");
        return;
    }
    PostLine("SetGameLogicAgent %s %s", game, menu ? "MenuLogicAgent_G" : "GameLogicAgent_G");
    // Without a character the level is still activated, but no player is added and the interface
    // script isn't run.
    if (!menu && !character.empty()) {
        const std::string who(character);
        PostLine("LoadObjectLib GAMEOBJ\\%s", who.c_str());
        PostLine("LoadMaterialLib CHARACTERS\\LIVERY_LIBS\\%s", who.c_str());
        PostLine("LoadObjectLib GAMEOBJ\\IT_PILOT_SKIN");
        PostLine("AddGamePlayer %s %d %s", game, 1, who.c_str());
        if (level.careerFlag != 0) {
            PostLine("BSource GameTsc\\%s\\hubinfos.tsc", gameTscFolder);
            PostLine("BSource GameTsc\\%s\\poi.tsc", gameTscFolder);
            PostLine("BSource GameTsc\\%s\\VehiclesUnlock.tsc", gameTscFolder);
        }
        PostLine("DeltaTime");
        PostLine("BSource GameTsc\\interface\\InterfacesInfosPacked.tsc interface");
        PostLine("DisableConsole off");
        PostLine("DeltaTime");
    }
    // Activation is queued after the agents, the player and the scripts, so that the game starts
    // with all of them in place.
    PostLine("ActivateGame %s", game);
    PostLine("EndLoadingLevel");
}

// Posts at most count scripts, or all that remain when count is negative; zero posts none. Scripts
// already pending or done don't use up the count: with count 2, the first done and the second
// pending, the third and fourth are posted.
void ScriptManager_G::RunStreamedScripts(int32_t count)
{
    int32_t posted = 0;
    for (StreamedScript& script : streamedScripts) {
        if (count >= 0 && posted >= count)
            return;
        if (script.pending != 0 || script.done != 0)
            continue;
        PostLine("BSource %s", script.name);
        // This line follows its script in the queue and carries the name in the same form that
        // MarkStreamedScriptDone compares.
        PostLine("EndOfScriptStreamedBigfile %s", script.name);
        script.pending = 1;
        ++posted;
    }
}

void ScriptManager_G::MarkStreamedScriptDone(std::string_view name)
{
    // The loop doesn't stop at the first match, so every entry with that name is marked. An
    // unknown name changes nothing.
    for (StreamedScript& script : streamedScripts) {
        if (!SameTextIgnoringCase(script.name, name))
            continue;
        script.done = 1;
        script.pending = 0;
    }
}

// Pending means posted and not yet marked done. Scripts never posted don't count, so false doesn't
// mean that the whole list has run.
bool ScriptManager_G::AnyStreamedScriptPending() const
{
    for (const StreamedScript& script : streamedScripts)
        if (script.pending != 0)
            return true;
    return false;
}

void ScriptManager_G::EndLoading()
{
    if (gData.console != nullptr)
        gData.console->ExecLine("PrintFreeMem");
    const LevelData_G* level = LevelOf(currentLevel);
    if (level != nullptr && !level->IsMenu())
        PostLine("StartLoadMenu");
    pendingLoadFlag = 0;
    pendingLoadValue = -1.0f;
}

void ScriptManager_G::RemoveAllGames()
{
    GameManager_Z* games = gData.gameManager;
    if (games == nullptr)
        return;
    bool removed = false;
    // Index 0 is removed each time until the count reaches zero, so no index has to be adjusted as
    // the list shrinks. Each game is deactivated before it is removed.
    while (games->GetGameCount() > 0) {
        games->DeactivateGame(0);
        games->RemoveGame(0, true);
        removed = true;
    }
    if (removed)
        PostLine("CheckHandles");
}

void ScriptManager_G::RemoveCharacterLibs(int32_t index)
{
    const CharsData_G* character = CharacterAt(characters, index);
    // The test sees the libraries as they are now, not as they will be once the queued lines have
    // run.
    if (character == nullptr || !IsCharacterLoaded(*character))
        return;
    PostLine("RemoveObjectLib GAMEOBJ\\%s", character->name);
    PostLine("CheckHandles");
}

void ScriptManager_G::RemoveAllCharacterLibs()
{
    for (uint32_t i = 0; i < characters.GetCount(); ++i)
        RemoveCharacterLibs(static_cast<int32_t>(i));
}

// Leaves the chosen character's library as the only one of the list. Removals are queued before
// the load, and a library already present is neither removed nor loaded again. An index of -1
// matches no entry, so every loaded character library is removed and none is loaded.
void ScriptManager_G::SwapObjectLib(int32_t index)
{
    for (uint32_t i = 0; i < characters.GetCount(); ++i)
        if (static_cast<int32_t>(i) != index)
            RemoveCharacterLibs(static_cast<int32_t>(i));
    const CharsData_G* chosen = CharacterAt(characters, index);
    if (chosen == nullptr || IsCharacterLoaded(*chosen))
        return;
    PostLine("OpenBF DATAS\\%s", chosen->name);
    PostLine("LoadObjectLib GAMEOBJ\\%s", chosen->name);
    PostLine("CloseBF");
}

void ScriptManager_G::SetStartBase(std::string_view text)
{
    CopyCut(startBase, text);
}

void ScriptManager_G::ChangePlayerCharacter(std::string_view character, std::string_view startBase)
{
    const LevelData_G* level = LevelOf(currentLevel);
    const char* game = level != nullptr ? level->gameName : "";
    const std::string who(character);
    // The parameter hides the field of the same name, hence this->. An empty start base leaves the
    // stored one alone and posts no ChangeStartBase.
    if (!startBase.empty())
        CopyCut(this->startBase, startBase);
    // Player 0's held objects are released by the items' services, which come later.
    PostLine("RemoveGamePlayer %s 1", game);
    // The swap sits between removing and adding the player: the old character must be out of the
    // game before its library goes, and the new library must be queued before the player who needs
    // it.
    SwapObjectLib(FindCharacter(character));
    PostLine("AddGamePLayer %s 1 %s", game, who.c_str());
    PostLine("ActivateGamePlayer %s 1", game);
    if (!startBase.empty())
        PostLine("ChangeStartBase");
}

void ScriptManager_G::MakeAllLevelBigFiles(int32_t first)
{
    // MakeRtcBigFiles reads this symbol to tell a whole build from that of a single level.
    if (gData.console != nullptr)
        gData.console->SetSymbol("MAKE_ALL_LEVELS_BIG_FILE");
    PostLine("deltatime");
    // A negative first starts at 0. Only levels with a career flag are queued, and PostLevelLoad
    // adds its build lines only while IsBuildingBigFiles holds.
    for (uint32_t i = first < 0 ? 0u : static_cast<uint32_t>(first); i < levels.GetCount(); ++i) {
        const LevelData_G* level = LevelOf(levels[i]);
        if (level == nullptr || level->careerFlag == 0)
            continue;
        buildPosition = static_cast<int32_t>(i);
        PostLevelLoad(*level, {});
    }
    PostLine("deltatime");
    // Queued last, so every level's lines come before the exit.
    PostLine("exit");
}

void ScriptManager_G::MakeRtcBigFiles(std::string_view name)
{
    Console_Z* console = gData.console;
    const LevelData_G* level = LevelOf(FindLevel(name));
    if (level == nullptr || console == nullptr)
        return;
    // Shared cut-scenes are written with the first playable level of a whole build only.
    const bool skipShared = console->IsSymbolSet("SHARED_RTC_DONE") || level->IsMenu();
    char line[ConsoleInterp_Z::kFormatBytes];
    for (const LevelRtcEntry& entry : level->rtcEntries) {
        if (entry.shared != 0 && skipShared)
            continue;
        std::snprintf(line, sizeof(line), "ForceBF RTC\\%s StreamAgent_Z RTC\\%s_RTC.TRTC", entry.name, entry.name);
        // The direct call is needed for its result: if the file can't be opened, the entry is
        // skipped together with its CloseBF, which keeps opening and closing paired.
        if (!console->ExecLine(line))
            continue;
        std::snprintf(line, sizeof(line), "LoadRtc %s RTC\\%s RtcScriptAgent_G", level->gameName, entry.name);
        console->ExecLine(line);
        console->ExecLine("CloseBF");
        std::snprintf(line, sizeof(line), "ShutRtc %s %s 0", level->gameName, entry.name);
        console->ExecLine(line);
        console->ExecLine("CheckHandles");
    }
    if (console->IsSymbolSet("MAKE_ALL_LEVELS_BIG_FILE") && !level->IsMenu())
        console->SetSymbol("SHARED_RTC_DONE");
}
