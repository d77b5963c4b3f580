/*
 * Provides the script manager's everyday services: vibration, dialog choice, moved nodes, language
 * and units, completion figures, level and player lookup, and infos shown once. They work on the
 * manager's own lists and reach their helpers through manager slots, and a missing helper leads to
 * no action or an empty answer. Vibrate obeys the on flag that EnableVibration and
 * DisableVibration set. MoveNodeUnder and RestoreMovedNodes share two parallel lists, through
 * which a node returns to the parent it had before its first move.
 */
#include "game/level/ScriptManager_G.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/maths/ShuffleRandom.h"
#include "engine/play/GameManager_Z.h"
#include "engine/play/Game_Z.h"
#include "engine/scene/ConsoleInterp_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/text/TextLanguage.h"
#include "game/career/CareerClasses.h"
#include "game/level/MissionManager_G.h"
#include "game/level/ModuleClasses.h"
#include "game/player/PlayerAgents.h"

#include <cmath>

namespace {

// A mebibyte is 1048576 bytes, so 3145728 bytes are logged as 3.00. The factor is a power of two
// and exact as a float.
constexpr float kBytesToMebibytes = 1.0f / 1048576.0f;

// Gives null for a handle that no longer resolves or names another class; the loops over levels
// skip such entries.
const LevelData_G* ServiceLevelOf(const Handle_Z& handle)
{
    return dynamic_cast<const LevelData_G*>(handle.Get());
}

// The done byte of a mission entry for the launch mode: the second mode's byte once a launch mode
// is set.
bool IsMissionEntryDone(const LevelMissionEntry& entry, int32_t launchMode)
{
    return entry.sets[launchMode != 0 ? 1 : 0].done != 0;
}

} // namespace

void ScriptManager_G::EnableVibration()
{
    auto* vibration = Manager<VibrationManager_C>(GameManagerSlot::Vibration);
    if (vibration == nullptr)
        return;
    // Vibrate refuses every effect while this is 0, so it is raised before the manager is
    // activated.
    vibration->on = 1;
    ActivateGameManager(GameManagerSlot::Vibration);
}

void ScriptManager_G::DisableVibration()
{
    auto* vibration = Manager<VibrationManager_C>(GameManagerSlot::Vibration);
    if (vibration == nullptr)
        return;
    // Lowered first, so that Vibrate starts nothing new while the running effects are being
    // stopped.
    vibration->on = 0;
    vibration->StopAll();
    if (vibration->IsActive())
        vibration->Deactivate();
    // The deactivation hook may start a last effect (a pad's release); stop that one too.
    vibration->StopAll();
}

// Returns false without starting anything until the game has started and vibration is switched on;
// after that the answer is the manager's own.
bool ScriptManager_G::Vibrate(int32_t effect, Handle_Z target, int32_t pad, float strength)
{
    auto* vibration = Manager<VibrationManager_C>(GameManagerSlot::Vibration);
    if (gameStarted == 0 || vibration == nullptr || vibration->on == 0)
        return false;
    return vibration->Start(effect, target, pad, strength);
}

// Adds the line to the group and then draws the next line to speak from all its lines. A bad index
// or a dead group changes nothing.
void ScriptManager_G::PickDialogLine(int32_t groupIndex, int32_t line)
{
    if (groupIndex < 0 || static_cast<uint32_t>(groupIndex) >= dialogGroups.GetCount())
        return;
    auto* group = dynamic_cast<DialogGroup_G*>(dialogGroups[static_cast<uint32_t>(groupIndex)].Get());
    if (group == nullptr)
        return;
    // Added before the count is taken, so the group has at least one line and the new one can be
    // drawn too.
    group->lines.Add(line);
    // 0.9999 rather than 1 keeps the last index reachable without ever passing it.
    const float span = static_cast<float>(group->lines.GetCount()) - 1.0f + 0.9999f;
    // With three lines the span is 2.9999: a draw of 0.5 gives 1.49995 and so index 1, and a draw
    // of 1 gives index 2, the last.
    group->next = static_cast<int32_t>(std::floor(RandomF() * span));
}

bool ScriptManager_G::IsGameMode(int32_t mode) const
{
    // Story mode matches no mode at all, not even when kModeStory itself is asked for;
    // kAnyDemoMode matches every mode but that one.
    if (gameMode == kModeStory)
        return false;
    return mode == kAnyDemoMode || mode == gameMode;
}

// Hangs a node under another parent and remembers where it came from. Nothing moves while
// collection is locked or when either node is gone.
void ScriptManager_G::MoveNodeUnder(Handle_Z nodeHandle, Handle_Z parentHandle, bool update)
{
    const ClassManager_Z* classes = gData.classManager;
    auto* node = dynamic_cast<Node_Z*>(nodeHandle.Get());
    auto* parent = dynamic_cast<Node_Z*>(parentHandle.Get());
    if (classes == nullptr || classes->IsCollectLocked() || node == nullptr || parent == nullptr)
        return;
    // A node that is already in place is left before anything is recorded, so it is neither
    // detached nor restored needlessly.
    if ((node->GetFlags() & kUnmovableNodeFlag) != 0 || node->parent == parent)
        return;
    bool recorded = false;
    for (const Handle_Z& moved : movedNodes)
        recorded = recorded || moved == nodeHandle;
    // Only the first move is recorded. A node moved from A to B and then to C keeps A as its
    // recorded parent, so restoring skips B.
    if (!recorded) {
        // The two lists grow together and index i means the same node in both. A node without a
        // parent records a null handle to keep them in step.
        movedNodeParents.Add(node->parent != nullptr ? node->parent->GetHandle() : Handle_Z());
        movedNodes.Add(nodeHandle);
    }
    node->Detach(true);
    Node_Z::AttachTo(nodeHandle, *parent, false);
    if (update)
        node->Update();
}

// Puts the nodes back in the order they were first moved. Both lists are emptied afterwards, so a
// second call does nothing.
void ScriptManager_G::RestoreMovedNodes()
{
    for (uint32_t i = 0; i < movedNodes.GetCount(); ++i) {
        auto* node = dynamic_cast<Node_Z*>(movedNodes[i].Get());
        // A node that was destroyed since its move has nothing to restore; its entry goes with the
        // rest when the lists are cleared.
        if (node == nullptr)
            continue;
        node->Detach(true);
        // If the old parent is gone, or there was none, the node stays detached.
        if (auto* parent = dynamic_cast<Node_Z*>(movedNodeParents[i].Get()))
            Node_Z::AttachTo(movedNodes[i], *parent, false);
        node->Update();
    }
    movedNodes.Clear();
    movedNodeParents.Clear();
}

bool ScriptManager_G::IsMilesLanguage(int32_t languageId)
{
    return languageId == 1 || languageId == 10 || languageId == 19 || languageId == 20;
}

void ScriptManager_G::SetUnitsForLanguage(int32_t languageId)
{
    // Sets both the current and the saved units, so choosing a language replaces whatever units
    // were in force before.
    unitsFlag = IsMilesLanguage(languageId) ? 1 : 0;
    savedUnitsFlag = unitsFlag;
}

void ScriptManager_G::SetUnitsFromLanguage()
{
    SetUnitsForLanguage(GetSystemLanguage());
}

// True means that a record with this id exists. For an unknown id the text language and the units
// stay as they were.
bool ScriptManager_G::SelectLanguage(int32_t languageId)
{
    for (const LanguageRecord& record : languages) {
        if (record.id != languageId)
            continue;
        GetTextLanguage().SwitchTextLanguage(record.values[1], record.values[3], -1, GetConsoleInterp(),
                                             gData.soundManager);
        SetUnitsForLanguage(languageId);
        return true;
    }
    return false;
}

// Counts every mission of every live level and returns the share done, from 0 to 1: 3 done of 12
// give 0.25. Without a mission manager the first set of done bytes is read.
float ScriptManager_G::CompletionRatio() const
{
    const auto* missions = Manager<MissionManager_G>(GameManagerSlot::Mission);
    const int32_t launchMode = missions != nullptr ? missions->launchMode : 0;
    uint32_t done = 0;
    uint32_t all = 0;
    for (const Handle_Z& handle : levels) {
        const LevelData_G* level = ServiceLevelOf(handle);
        if (level == nullptr)
            continue;
        for (const LevelMissionEntry& entry : level->progress.missions) {
            ++all;
            done += IsMissionEntryDone(entry, launchMode) ? 1u : 0u;
        }
    }
    // Asked before any level is defined there is nothing to divide by: nothing is done yet.
    return all == 0 ? 0.0f : static_cast<float>(done) / static_cast<float>(all);
}

float ScriptManager_G::CountedCompletionRatio() const
{
    const auto* missions = Manager<MissionManager_G>(GameManagerSlot::Mission);
    // Whether a family counts is stored in the mission manager, so without it no mission can
    // qualify.
    if (missions == nullptr)
        return 0.0f;
    // The same option byte that MakeProgressionView reads; the two must agree, or this ratio and
    // the progression would count different missions.
    constexpr int kCountsFlag = 9;
    uint32_t done = 0;
    uint32_t all = 0;
    for (const Handle_Z& handle : levels) {
        const LevelData_G* level = ServiceLevelOf(handle);
        if (level == nullptr)
            continue;
        for (const LevelMissionEntry& entry : level->progress.missions) {
            // The group is checked against the range before it indexes kindOptions. A mission
            // outside every family enters neither count.
            if (entry.group < 0 || entry.group >= MissionManager_G::kKindCount ||
                missions->kindOptions[entry.group].flags[kCountsFlag] == 0)
                continue;
            ++all;
            done += IsMissionEntryDone(entry, missions->launchMode) ? 1u : 0u;
        }
    }
    return all == 0 ? 0.0f : static_cast<float>(done) / static_cast<float>(all);
}

// Writes one log line for each level with its statistics flag set, with both byte counts in
// mebibytes.
void ScriptManager_G::LogLevelStatistics() const
{
    for (const Handle_Z& handle : levels) {
        const LevelData_G* level = ServiceLevelOf(handle);
        if (level == nullptr || level->statisticsFlag == 0)
            continue;
        LogF(kLogChannel, 0, "%s : %0.2f %0.2f %d", level->gameName,
             static_cast<double>(static_cast<float>(level->statisticsBytes[0]) * kBytesToMebibytes),
             static_cast<double>(static_cast<float>(level->statisticsBytes[1]) * kBytesToMebibytes),
             level->statisticsCount);
    }
}

Handle_Z ScriptManager_G::NewLevel()
{
    ClassManager_Z* classes = gData.classManager;
    if (classes == nullptr)
        return Handle_Z();
    const Handle_Z level = classes->NewObjectAutoName("LevelData_G");
    // A failed creation is not listed, but its null handle still goes back to the caller.
    if (level.Get() != nullptr)
        levels.Add(level);
    return level;
}

// Counts from 0 over the levels whose kind is not 0. For the kinds 0, 1, 0, 2, asking for n = 1
// gives the fourth level; a negative n finds nothing.
Handle_Z ScriptManager_G::NthMenuLevel(int32_t n) const
{
    int32_t seen = 0;
    for (const Handle_Z& handle : levels) {
        const LevelData_G* level = ServiceLevelOf(handle);
        if (level == nullptr || level->kind == 0)
            continue;
        // The comparison uses the count before it is raised, so the first menu level answers to 0.
        if (seen++ == n)
            return handle;
    }
    return Handle_Z();
}

// Compares handles without resolving them, so a listed level that is no longer live still has its
// index.
int32_t ScriptManager_G::LevelIndex(Handle_Z level) const
{
    for (uint32_t i = 0; i < levels.GetCount(); ++i)
        if (levels[i] == level)
            return static_cast<int32_t>(i);
    return -1;
}

// Missions are told apart by address, not by content. The entry must point into a level's own
// mission list; a copy of it finds no level.
Handle_Z ScriptManager_G::LevelOfMission(const LevelMissionEntry* entry) const
{
    for (const Handle_Z& handle : levels) {
        const LevelData_G* level = ServiceLevelOf(handle);
        if (level == nullptr || entry == nullptr)
            continue;
        for (const LevelMissionEntry& mission : level->progress.missions)
            if (&mission == entry)
                return handle;
    }
    return Handle_Z();
}

int32_t ScriptManager_G::FindCharacterByKey(NameKey_Z key) const
{
    for (uint32_t i = 0; i < characters.GetCount(); ++i) {
        const auto* character = dynamic_cast<const CharsData_G*>(characters[i].Get());
        // The key is worked out from the name at each comparison, so a renamed character is found
        // under its new name.
        if (character != nullptr && NameKeyOf(character->name) == key)
            return static_cast<int32_t>(i);
    }
    return -1;
}

// Opens every mission of every live level and takes back what was done in it, so a completion
// ratio asked right after is 0.
void ScriptManager_G::OpenAllMissions()
{
    const auto* missions = Manager<MissionManager_G>(GameManagerSlot::Mission);
    const int mode = missions != nullptr && missions->launchMode != 0 ? 1 : 0;
    progressState = kAllMissionsOpenState;
    for (const Handle_Z& handle : levels) {
        auto* level = dynamic_cast<LevelData_G*>(handle.Get());
        if (level == nullptr)
            continue;
        level->unlocksApplied = 1;
        for (LevelMissionEntry& entry : level->progress.missions) {
            // Only the set of the current launch mode is changed; the unlocks and done bytes of
            // the other mode survive.
            entry.sets[mode].unlocked = 1;
            entry.sets[mode].done = 0;
            entry.value = 0;
        }
    }
}

bool ScriptManager_G::IsVibrating(Handle_Z target) const
{
    const auto* vibration = Manager<VibrationManager_C>(GameManagerSlot::Vibration);
    return vibration != nullptr && vibration->IsVibrating(target);
}

void ScriptManager_G::StopVibration(int32_t effect, Handle_Z target)
{
    // Leaves the on flag alone, so unlike after DisableVibration, new effects can start at once.
    if (auto* vibration = Manager<VibrationManager_C>(GameManagerSlot::Vibration))
        vibration->Stop(effect, target);
}

// The index is checked against the player count of game 0, then the games are tried in order until
// one has a live player at that index.
Handle_Z ScriptManager_G::GetGamePlayer(int32_t index) const
{
    const GameManager_Z* games = gData.gameManager;
    const Game_Z* first = games != nullptr ? games->GetGame(0) : nullptr;
    if (first == nullptr || index < 0 || index >= first->GetPlayerCount())
        return Handle_Z();
    for (int32_t i = 0; i < games->GetGameCount(); ++i) {
        const Game_Z* game = games->GetGame(i);
        const Handle_Z player = game != nullptr ? game->GetPlayer(index) : Handle_Z();
        if (player.Get() != nullptr)
            return player;
    }
    return Handle_Z();
}

// A live playerLayer takes precedence; only without one does the layer come from player 0.
Handle_Z ScriptManager_G::GetPlayerLayer() const
{
    if (playerLayer.Get() != nullptr)
        return playerLayer;
    const auto* player = dynamic_cast<const Player_G*>(GetGamePlayer(0).Get());
    return player != nullptr ? player->inGameLayer : Handle_Z();
}

int32_t ScriptManager_G::GetPlayerCount() const
{
    const GameManager_Z* games = gData.gameManager;
    const Game_Z* first = games != nullptr ? games->GetGame(0) : nullptr;
    return first != nullptr ? first->GetPlayerCount() : 0;
}

void ScriptManager_G::ShowInfoOnce(int32_t key, int32_t textId)
{
    for (InfoOnce& info : infosOnce) {
        // An unknown key posts nothing. If several entries share the key, each posts once.
        if (info.key != key || info.shown != 0)
            continue;
        PostLine("AddTextInfos -1 %d", textId);
        PostLine("VOID");
        // Holds back the info until ClearShownInfos resets it.
        info.shown = 1;
    }
}

void ScriptManager_G::ClearShownInfos()
{
    for (InfoOnce& info : infosOnce)
        info.shown = 0;
}
