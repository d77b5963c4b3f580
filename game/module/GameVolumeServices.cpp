/*
 * Carries out what the level's volumes ask of the game: finding players, opening and changing
 * levels, telling the missions about volume events, playing cut-scenes and steering weather
 * events. Levels, agents and managers are looked up through the module on each call, and when one
 * is absent the call does nothing or gives a neutral answer. Effects land in the module, the level
 * agent and the managers; this object itself lists the weather events started, and hub records go
 * into the list shared through HubInfo. The longest path is StartLevelChange, which prepares the
 * start, begins a fade and leaves the change itself to a delayed message.
 */
#include "game/module/GameVolumeServices.h"

#include "engine/kernel/AsciiText.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/scene/Node_Z.h"
#include "game/agents/AgentParam.h"
#include "game/career/CareerClasses.h"
#include "game/career/HubInfo.h"
#include "game/career/LevelData_G.h"
#include "game/ai/AiClasses.h"
#include "game/items/ItemAgents.h"
#include "game/level/MissionManager_G.h"
#include "engine/physics/ObjectMove_Z.h"
#include "game/player/PlayerAgents.h"
#include "game/level/LevelAgent_G.h"
#include "game/level/LogicAgent_G.h"
#include "game/level/ModuleClasses.h"
#include "game/level/ScriptManager_G.h"
#include "game/weather/WeatherManager_G.h"

#include <cctype>
#include <string>
#include <vector>

Handle_Z GameVolumeServices::GetGamePlayer(int32_t index)
{
    return module.GetGamePlayer(index);
}

int32_t GameVolumeServices::PlayerIndexOf(Handle_Z agent)
{
    constexpr int32_t kVolumePlayers = 4;
    for (int32_t index = 0; index < kVolumePlayers; ++index)
        if (const Handle_Z player = module.GetGamePlayer(index); player.Get() != nullptr && player == agent)
            return index;
    return -1;
}

bool GameVolumeServices::IsInterfaceBusy()
{
    const auto* front = dynamic_cast<const FrontGlobalInGameData_G*>(module.GetFrontLayer().Get());
    // The factor must be exactly 1, so a front layer at 0.99 does not yet count as busy.
    return front != nullptr && front->busyWord != 0 && front->factor == 1.0f;
}

float GameVolumeServices::GetPlayerGauge()
{
    return module.playerGauge;
}

// Follows the chain from player to vehicle to movement object and takes the length of its
// velocity: (3, 0, 4) gives 5. A break anywhere in the chain gives 0, so a player without a
// vehicle reads as standing still.
float GameVolumeServices::GetPlayerSpeed(Handle_Z player)
{
    const auto* agent = dynamic_cast<const Player_G*>(player.Get());
    const auto* vehicle = agent != nullptr ? dynamic_cast<const MVehicle_G*>(agent->vehicle.Get()) : nullptr;
    const auto* move = vehicle != nullptr ? dynamic_cast<const ObjectMove_Z*>(vehicle->GetMove().Get()) : nullptr;
    return move != nullptr ? move->velocity.Length() : 0.0f;
}

bool GameVolumeServices::IsGameplaySuspended()
{
    // The :: is needed to reach the free function instead of this method. It is handed null when
    // the level agent is missing.
    return ::IsGameplaySuspended(dynamic_cast<const LevelAgent_G*>(module.GetLevelAgent().Get()));
}

// The pointer leads into the current level's own progress list, so changes made through it change
// the level's record, and it must not be kept beyond that list. If two entries share kind and
// number, the first is returned.
LevelMissionEntry* GameVolumeServices::FindLevelMission(int32_t kind, int32_t number)
{
    auto* level = dynamic_cast<LevelData_G*>(module.GetCurrentLevel().Get());
    if (level == nullptr)
        return nullptr;
    for (LevelMissionEntry& entry : level->progress.missions)
        if (entry.group == kind && entry.number == number)
            return &entry;
    return nullptr;
}

const LevelMissionEntry* GameVolumeServices::FindConditionMission(const char* condition, const char* name)
{
    // A null name is turned into an empty one before the search; the condition is passed on as it
    // is.
    return module.FindConditionMission(condition, name != nullptr ? name : "");
}

void GameVolumeServices::PostLine(const char* line)
{
    // The line goes in as an argument and not as the format, so a percent sign in it is printed
    // instead of being read as a directive.
    module.PostLine("%s", line);
}

// The result is the position in the module's level list, counting entries that are skipped, so it
// can be passed straight to IsLevelOpen, AskLevelChangeMenu and StartLevelChange.
int32_t GameVolumeServices::FindLevelIndexOfNode(uint32_t nodeKey)
{
    const auto& levels = module.Levels();
    for (uint32_t i = 0; i < levels.GetCount(); ++i) {
        const auto* level = dynamic_cast<const LevelData_G*>(levels[i].Get());
        if (level == nullptr)
            continue;
        std::string lower(level->gameName);
        // The cast to unsigned char is required: tolower is undefined for negative values, which a
        // plain char may hold for letters outside ASCII.
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // The key is tried against the name in lower case and as written, so a node named in
        // either way finds its level.
        if (NameKeyOf(lower.c_str()) == nodeKey || NameKeyOf(level->gameName) == nodeKey)
            return static_cast<int32_t>(i);
    }
    return -1;
}

bool GameVolumeServices::IsLevelOpen(int32_t levelIndex)
{
    const auto& levels = module.Levels();
    // A -1 from FindLevelIndexOfNode is caught here and reads as a level that is not open.
    if (levelIndex < 0 || static_cast<uint32_t>(levelIndex) >= levels.GetCount())
        return false;
    const auto* level = dynamic_cast<const LevelData_G*>(levels[static_cast<uint32_t>(levelIndex)].Get());
    return level != nullptr && level->progress.unlocked != 0;
}

void GameVolumeServices::AskLevelChangeMenu(Handle_Z volume, int32_t levelIndex)
{
    // Only asks the player's side to show the menu; no level changes here and the index is not
    // checked. The volume travels as the handle's raw value, because the command carries plain
    // integers.
    if (auto* player = dynamic_cast<Player_G*>(module.GetGamePlayer(0).Get()))
        player->SendVehicleCommand(kLevelMenuCommand, {static_cast<int32_t>(volume.Value()), levelIndex, -1});
}

void GameVolumeServices::StartLevelChange(Handle_Z volumeNode, int32_t levelIndex)
{
    auto* agent = dynamic_cast<LevelAgent_G*>(module.GetLevelAgent().Get());
    const auto& levels = module.Levels();
    const auto* level = levelIndex >= 0 && static_cast<uint32_t>(levelIndex) < levels.GetCount()
                            ? dynamic_cast<const LevelData_G*>(levels[static_cast<uint32_t>(levelIndex)].Get())
                            : nullptr;
    // Everything needed is checked before the first change, so a bad index or a missing level
    // agent leaves the start record, the pause and the screen as they were.
    if (agent == nullptr || level == nullptr)
        return;
    // The start record: the first character unless the volume names one, and its start base.
    const auto* firstCharacter =
        module.Characters().GetCount() > 0 ? dynamic_cast<const CharsData_G*>(module.Characters()[0].Get()) : nullptr;
    // Both defaults are written before the volume's parameters are read. Otherwise a character or
    // base left by an earlier level change would apply to a volume that names none.
    agent->SetStartCharacter(firstCharacter != nullptr ? firstCharacter->name : "");
    module.SetStartBase("");
    const auto* node = dynamic_cast<const Node_Z*>(volumeNode.Get());
    // One buffer serves both reads, and it is used only when a read succeeds, so a character name
    // left in it is never taken for a start base.
    char value[kParamWordBytes] = {};
    if (GetAgentParam(node, "CHARACTER", value, -1, nullptr, nullptr))
        agent->SetStartCharacter(value);
    if (GetAgentParam(node, "START_BASE", value, -1, nullptr, nullptr))
        module.SetStartBase(std::string("_") + value);
    if (gData.console != nullptr)
        gData.console->ExecLine("Pause");
    // The message posted below carries no value, so the target level has to be stored on the agent
    // before it arrives.
    agent->levelIndex = levelIndex;
    // The start text takes precedence: a level that has one gets no movie chosen, even if it names
    // one. For the others the text is emptied, so that the previous level's text does not stay.
    if (level->startText[0] != '\0') {
        agent->SetLevelText(level->startText);
    } else {
        if (level->movieName[0] != '\0' && gData.console != nullptr)
            gData.console->ExecLine((std::string("ChoosePlayMovie ") + level->movieName).c_str());
        agent->SetLevelText("");
    }
    if (auto* front = dynamic_cast<FrontGlobalInGameData_G*>(module.GetFrontLayer().Get()))
        front->StartFadeToBlack(kLevelChangeFadeSeconds, Handle_Z(), 0);
    // The delay equals the fade's length, so the change falls due when the fade has run its time;
    // the two must be altered together. Without a front layer there is no fade, but the change
    // still comes after the same delay.
    module.PostTimedMsg(LevelAgent_G::kMsgChangeLevel, *agent, kLevelChangeFadeSeconds, LogicAgent_G::kNoValue);
    agent->startTextFlag = 0;
}

void GameVolumeServices::PreloadLevelRtc(const char* name)
{
    const auto* level = dynamic_cast<const LevelData_G*>(module.GetCurrentLevel().Get());
    if (level == nullptr || name == nullptr)
        return;
    module.rtcTable.PreloadLevelRtc(*level, name);
}

void GameVolumeServices::UnloadLevelRtc(const char* name)
{
    const auto* level = dynamic_cast<const LevelData_G*>(module.GetCurrentLevel().Get());
    if (level == nullptr || name == nullptr)
        return;
    module.rtcTable.ShutLevelRtcByName(*level, name, false);
}

void GameVolumeServices::RecheckMissions()
{
    if (auto* missions = module.GameManagerAs<MissionManager_G>(GameManagerSlot::Mission))
        missions->CheckAutoStart();
}

// Only the checkpoint event uses the agent; the others pass on the volume. The switch has no
// default, so a new event does nothing until it gets a case.
void GameVolumeServices::NotifyMissions(MissionEvent event, Handle_Z agent, Handle_Z volume)
{
    auto* missions = module.GameManagerAs<MissionManager_G>(GameManagerSlot::Mission);
    if (missions == nullptr)
        return;
    switch (event) {
    case MissionEvent::Checkpoint:
        missions->NotifyCheckpoint(agent);
        break;
    case MissionEvent::EndVolumePlayer:
        missions->NotifyEndVolume(volume);
        break;
    case MissionEvent::EndVolumeEnemy:
        missions->NotifyEndVolumeEnemy(volume);
        break;
    case MissionEvent::EndVolumeOther:
        missions->NotifyEndVolumeOther(volume);
        break;
    case MissionEvent::EndVolumeLeft:
        missions->NotifyEndVolumeLeft(volume);
        break;
    case MissionEvent::OfflineVolumeEntered:
        missions->NotifyOfflineVolumeEntered(volume);
        break;
    case MissionEvent::OfflineVolumeTriggered:
        missions->NotifyOfflineVolumeTriggered(volume);
        break;
    case MissionEvent::OfflineVolumeLeft:
        missions->NotifyOfflineVolumeLeft(volume);
        break;
    }
}

// A null record answers false, so the result of FindLevelMission or FindConditionMission can be
// passed in untested. IsMissionAvailable keeps the same rule.
bool GameVolumeServices::IsMissionRunning(const LevelMissionEntry* record)
{
    const auto* missions = module.GameManagerAs<MissionManager_G>(GameManagerSlot::Mission);
    return missions != nullptr && record != nullptr && missions->IsRunning(record);
}

bool GameVolumeServices::IsMissionAvailable(const LevelMissionEntry* record)
{
    const auto* missions = module.GameManagerAs<MissionManager_G>(GameManagerSlot::Mission);
    return missions != nullptr && record != nullptr && missions->IsAvailable(record);
}

bool GameVolumeServices::MissionBlocksEventVolume()
{
    const auto* missions = module.GameManagerAs<MissionManager_G>(GameManagerSlot::Mission);
    // Without a mission manager nothing blocks, and event volumes stay usable.
    return missions != nullptr && missions->BlocksEventVolume();
}

bool GameVolumeServices::IsRaceRunInProgress()
{
    const auto* status = dynamic_cast<const MissionStatus_G*>(module.GetWorldManager(WorldManagerSlot::MissionStatus).Get());
    return status != nullptr && status->IsRaceRunInProgress();
}

bool GameVolumeServices::IsOnlineRaceRunning()
{
    const auto* status = dynamic_cast<const MissionStatus_G*>(module.GetWorldManager(WorldManagerSlot::MissionStatus).Get());
    return status != nullptr && status->IsOnlineRace();
}

void GameVolumeServices::SetRespawnPlacement(Handle_Z agent, const Vec3f& position, const Quat& rotation)
{
    auto* creature = dynamic_cast<Creatures_G*>(agent.Get());
    if (creature == nullptr)
        return;
    creature->SetRespawnPlacement(position, rotation);
    // Each creature keeps its own respawn placement, but only a player goes further and moves the
    // level's respawn point.
    if (dynamic_cast<Player_G*>(creature) == nullptr)
        return;
    // The game keeps the player's checkpoint as the level's respawn point, where the player's
    // next vehicle relink puts it.
    module.KeepRespawnPoint(position, rotation);
    // Asked for last, when the creature and the module both hold the new placement, so the snap
    // cannot be requested against the old one.
    if (auto* level = dynamic_cast<LevelAgent_G*>(module.GetLevelAgent().Get()))
        level->RequestSnapToRespawn();
}

void GameVolumeServices::RunLine(const char* line)
{
    if (gData.console != nullptr && line != nullptr)
        gData.console->ExecLine(line);
}

void GameVolumeServices::PlayEventCutScene(const char* name, const char* father)
{
    const auto* level = dynamic_cast<const LevelData_G*>(module.GetCurrentLevel().Get());
    if (level == nullptr || name == nullptr)
        return;
    // The search does not stop at the first match, so two entries whose names differ only in case
    // are both handled. A name that the level does not declare changes nothing, not even the fade.
    for (const LevelRtcEntry& entry : level->rtcEntries) {
        if (!EqualsIgnoringCase(entry.name, name))
            continue;
        if (module.cutScenesOff == 0)
            module.rtcTable.PlayLevelRtcByName(*level, entry.name, father != nullptr ? father : "");
        // Switched off or not, the screen stays as the cut-scene would leave it.
        if (auto* agent = dynamic_cast<LevelAgent_G*>(module.GetLevelAgent().Get()))
            agent->keepFadeAfterCutScene = 1;
    }
}

void GameVolumeServices::StartAnimatedItem(Handle_Z agent)
{
    if (auto* item = dynamic_cast<IT_ANIMATED*>(agent.Get()))
        item->Trigger();
}

WeatherManager_G* GameVolumeServices::Weather() const
{
    return dynamic_cast<WeatherManager_G*>(module.GetWorldManager(WorldManagerSlot::Weather).Get());
}

// The event is listed even when the world has no weather manager. Starting a listed event again
// still reaches the manager, but adds no second entry.
void GameVolumeServices::StartWeatherEvent(Handle_Z splineNode, Handle_Z eventNode)
{
    if (WeatherManager_G* weather = Weather())
        weather->StartWeatherEvent(eventNode, PathReference::FromNode(splineNode));
    // Keeping the list free of duplicates is what allows StopWeatherEvent to remove a single entry
    // and be done.
    for (const Handle_Z started : weatherEvents)
        if (started == eventNode)
            return;
    weatherEvents.push_back(eventNode);
}

void GameVolumeServices::StopWeatherEvent(Handle_Z eventNode)
{
    if (WeatherManager_G* weather = Weather())
        weather->StopWeatherEvent(eventNode);
    for (size_t i = 0; i < weatherEvents.size(); ++i) {
        if (weatherEvents[i] == eventNode) {
            weatherEvents.erase(weatherEvents.begin() + static_cast<std::ptrdiff_t>(i));
            // Returning at once is right because the list holds an event at most once, and the
            // loop never goes on over the shifted elements.
            return;
        }
    }
}

void GameVolumeServices::CreateHubRecord(Handle_Z volume, const char* name)
{
    // A volume added twice keeps its one record; one that no longer resolves makes none.
    std::vector<HubInfo>& hubs = HubInfo::List();
    if (volume.Get() == nullptr)
        return;
    for (const HubInfo& hub : hubs)
        if (hub.agent == volume)
            return;
    // Since the first record is kept, a repeated call with another name does not rename the hub.
    // Adding may move the whole list in memory, so pointers to records must not be held across
    // this call.
    HubInfo hub;
    hub.agent = volume;
    hub.SetName(name);
    hubs.push_back(hub);
}

void GameVolumeServices::RemoveHubRecord(Handle_Z volume)
{
    // Compared with the empty handle instead of being resolved: a volume whose object is already
    // gone must still be able to lose its record.
    if (volume == Handle_Z())
        return;
    std::vector<HubInfo>& hubs = HubInfo::List();
    std::erase_if(hubs, [volume](const HubInfo& hub) { return hub.agent == volume; });
    // Clearing a vector keeps its storage, so the memory is given back here once the last hub is
    // gone.
    if (hubs.empty())
        hubs.shrink_to_fit();
}
