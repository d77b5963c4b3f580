/*
 * Launching a queue means composing a text command, leaving it as the level agent's first queued
 * line, then starting the fade and setting the mission manager's launch mode. A championship
 * builds the command from the front of two parallel lists, levels and races, which must stay the
 * same length. For each turn the result is recorded first and the turn advanced after, because
 * recording reads the current player and the front race. A multi-game launch instead reads one
 * entry of the module's list and can carry several characters.
 */
#include "game/level/IsToBePlayed.h"

#include "engine/kernel/Globals.h"
#include "game/career/LevelData_G.h"
#include "game/level/LevelAgent_G.h"
#include "game/level/MissionManager_G.h"
#include "game/level/ModuleClasses.h"
#include "game/level/ScriptManager_G.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Null without a module, or when the object behind the handle is not a LevelAgent_G; the launch
// line is then dropped.
LevelAgent_G* QueueLevelAgent()
{
    const ScriptManager_G* module = gData.scriptManager;
    return module != nullptr ? dynamic_cast<LevelAgent_G*>(module->GetLevelAgent().Get()) : nullptr;
}

void WriteLaunchLine(const char* line)
{
    if (LevelAgent_G* agent = QueueLevelAgent())
        agent->SetFirstQueuedLine(line);
}

} // namespace

IsToBePlayed::IsToBePlayed()
{
    // Index 0 gets "Player 1" and index 3 "Player 4".
    for (int i = 0; i < kMaxPlayers; ++i)
        std::snprintf(playerNames[i], kPlayerNameChars, "Player %i", i + 1);
}

void IsToBePlayed::SetPlayerName(int index, const char* name)
{
    // A name longer than 255 characters is cut, as snprintf keeps room for the terminator.
    if (index >= 0 && index < kMaxPlayers && name != nullptr)
        std::snprintf(playerNames[index], kPlayerNameChars, "%s", name);
}

// Points into the queue's own storage, so a later SetPlayerName changes the text and deleting the
// queue ends it.
const char* IsToBePlayed::GetPlayerName(int index) const
{
    return index >= 0 && index < kMaxPlayers ? playerNames[index] : "";
}

void IsToBePlayed::StartLaunch(int32_t launchMode)
{
    const ScriptManager_G* module = gData.scriptManager;
    if (module == nullptr)
        return;
    // The front layer and the mission manager are looked up separately: if one is missing, the
    // other is still set.
    if (auto* front = dynamic_cast<BaseInGameDatas_G*>(module->GetFrontLayer().Get()))
        front->StartFadeToBlack(kLaunchFadeSeconds, Handle_Z(), 0);
    if (auto* missions = module->GameManagerAs<MissionManager_G>(GameManagerSlot::Mission))
        missions->launchMode = launchMode;
}

void ChampionshipToBePlayed::Play()
{
    // Marked before the checks, so IsStarted answers true even when there was nothing to launch.
    started = 1;
    const ScriptManager_G* module = gData.scriptManager;
    if (levels.empty() || module == nullptr)
        return;
    const int32_t index = levels.front();
    const auto& list = module->Levels();
    // The sign is tested before the cast, which would turn -1 into a huge index.
    const auto* level = index >= 0 && static_cast<uint32_t>(index) < list.GetCount()
                            ? dynamic_cast<const LevelData_G*>(list[static_cast<uint32_t>(index)].Get())
                            : nullptr;
    // Needs no check of its own for an empty list, since races has as many elements as levels; the
    // pointer itself may be null.
    RaceRecord* race = races.front();
    char line[LevelAgent_G::kLineChars];
    std::snprintf(line, sizeof(line), "PlayLevel %s %s", level != nullptr ? level->worldName : "",
                  race != nullptr ? race->firstCharacter : "");
    WriteLaunchLine(line);
    StartLaunch(kLaunchMode);
    if (race != nullptr) {
        race->flags[3] = 1;
        race->flags[4] = 0;
    }
}

// The record is only pointed to, not owned, so it must outlive its place in the queue.
void ChampionshipToBePlayed::AddRace(int32_t levelIndex, RaceRecord* record)
{
    levels.push_back(levelIndex);
    races.push_back(record);
}

void ChampionshipToBePlayed::RemoveLevel(int32_t levelIndex)
{
    for (size_t i = 0; i < levels.size(); ++i) {
        if (levels[i] == levelIndex) {
            levels.erase(levels.begin() + static_cast<std::ptrdiff_t>(i));
            races.erase(races.begin() + static_cast<std::ptrdiff_t>(i));
            // Stops at the first match: removing 5 from 5, 7, 5 leaves 7, 5.
            return;
        }
    }
}

// With two players the first call moves from player 0 to 1; the second returns to 0, drops the
// front race and raises the round. With a player count of 0 or 1, each call ends a race.
void ChampionshipToBePlayed::Advance()
{
    ++currentPlayer;
    if (currentPlayer < GetPlayerCount())
        return;
    currentPlayer = 0;
    // Erasing from an empty vector is undefined, hence the test; the round still goes up.
    if (!levels.empty()) {
        levels.erase(levels.begin());
        races.erase(races.begin());
    }
    ++round;
}

void ChampionshipToBePlayed::RecordResult()
{
    const int player = currentPlayer & 3;
    // With no race or no record the turn counts as 0.
    const float time = !races.empty() && races.front() != nullptr ? races.front()->resultTime : 0.0f;
    lastResults[player] = time;
    // The unset mark is -1, so it has to become 0 before adding: a first time of 62.5 would
    // otherwise total 61.5.
    if (totals[player] == kUnset)
        totals[player] = 0.0f;
    totals[player] += time;
    resultPending = 0;
}

// Clears results and turn counters only; the queued levels and races stay.
void ChampionshipToBePlayed::ResetResults()
{
    results.clear();
    for (int i = 0; i < kMaxPlayers; ++i) {
        lastResults[i] = kUnset;
        totals[i] = kUnset;
    }
    round = 0;
    currentPlayer = 0;
}

void MultiGameToBePlayed::Play()
{
    ScriptManager_G* module = gData.scriptManager;
    // entryIndex is -1 until SetEntry is called, and the list may be shorter than the chosen
    // entry.
    if (entryIndex < 0 || module == nullptr || static_cast<size_t>(entryIndex) >= module->MultiGames().size())
        return;
    // A reference into the module's list, so the names copied below change the entry itself and
    // not a copy.
    MultiGameEntry& entry = module->MultiGames()[static_cast<size_t>(entryIndex)];
    module->ResetProgress();
    module->ApplyUnlocks();
    // The record's names replace the first two characters only. An empty second name then makes
    // this a single-player launch.
    if (entry.record != nullptr) {
        CopyFixedText(entry.characters[0], MultiGameEntry::kCharacterChars, entry.record->firstCharacter);
        CopyFixedText(entry.characters[1], MultiGameEntry::kCharacterChars, entry.record->secondCharacter);
    }
    char line[LevelAgent_G::kLineChars];
    FormatLaunchLine(entry, line, sizeof(line));
    WriteLaunchLine(line);
    StartLaunch(kLaunchMode);
}

void MultiGameToBePlayed::FormatLaunchLine(const MultiGameEntry& entry, char* out, size_t size)
{
    std::string line;
    // The second name alone decides the command: "A" and an empty name give "PlayLevel level A",
    // while "A" and "B" give "PlayLevelMulti level A B".
    if (entry.characters[1][0] == '\0') {
        line = std::string("PlayLevel ") + entry.levelName + " " + entry.characters[0];
    } else {
        line = std::string("PlayLevelMulti ") + entry.levelName;
        for (const char* name : entry.characters) {
            // The first empty name ends the list, so a name after a gap is left out.
            if (name[0] == '\0')
                break;
            line += " ";
            line += name;
        }
    }
    std::snprintf(out, size, "%s", line.c_str());
}

// Ranks come back in the order of the input and start at 0: scores 10, 30, 20, 30 give 2, 0, 1, 0.
std::vector<int32_t> MultiGameToBePlayed::Ranks(const std::vector<int32_t>& scores)
{
    std::vector<int32_t> sorted = scores;
    // Insertion sort of a copy, highest first; the input order is still needed for the answer.
    for (size_t i = 1; i < sorted.size(); ++i) {
        const int32_t held = sorted[i];
        size_t j = i;
        for (; j > 0 && sorted[j - 1] < held; --j)
            sorted[j] = sorted[j - 1];
        sorted[j] = held;
    }
    std::vector<int32_t> ranks;
    ranks.reserve(scores.size());
    for (const int32_t score : scores) {
        int32_t rank = 0;
        // Counts the drops in the sorted list down to this score. For 20 in 30, 30, 20, 10 there
        // is one drop, so rank 1; the equal pair adds none.
        for (size_t k = 1; k < sorted.size() && sorted[k] >= score; ++k) {
            if (sorted[k] < sorted[k - 1])
                ++rank;
        }
        ranks.push_back(rank);
    }
    return ranks;
}
