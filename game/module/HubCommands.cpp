#include "game/module/HubCommands.h"

#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "game/agents/VolumeAgents.h"
#include "game/career/HubInfo.h"
#include "game/gps/VisibleObjectMgr_G.h"
#include "game/items/ItemMovers.h"
#include "game/module/ScriptManager_G.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

namespace {

Console_Z& HubCon()
{
    return *gData.console;
}

// "Rounded" in the hub script: the number plus one half, toward zero (-1 gives 0, -2 gives -1).
int32_t HubRounded(int index)
{
    const float value = std::trunc(HubCon().Value(index) + 0.5f);
    if (!(value > -2147483648.0f))
        return value < 0.0f ? std::numeric_limits<int32_t>::min() : 0;
    return value >= 2147483648.0f ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(value);
}

std::vector<MissionInfo>* HubRaceList()
{
    const ScriptManager_G* module = gData.scriptManager;
    auto* visible = module != nullptr
                        ? dynamic_cast<VisibleObjectMgr_G*>(module->GetWorldManager(WorldManagerSlot::VisibleObjects).Get())
                        : nullptr;
    return visible != nullptr ? visible->RaceList() : nullptr;
}

bool HubSameName(const char* a, std::string_view b)
{
    const size_t length = strnlen(a, MissionInfo::kNameChars);
    if (length != b.size())
        return false;
    for (size_t i = 0; i < length; ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The index of the race of that name (any case) in the level's race list; -1 when none.
int32_t FindMissionIndexByName(std::string_view name)
{
    const std::vector<MissionInfo>* races = HubRaceList();
    if (races == nullptr)
        return -1;
    for (size_t i = 0; i < races->size(); ++i)
        if (HubSameName((*races)[i].name, name))
            return static_cast<int32_t>(i);
    return -1;
}

// "SetHubTargetInfos hub - nameText - score prerequisite": numbers the hub after the last one and
// sets its opening rule. The line reports failure in every case, as the hub scripts expect.
bool CmdSetHubTargetInfos()
{
    const Console_Z& con = HubCon();
    HubInfo* hub = con.WordCount() >= 3 ? HubInfo::FindHubByName(con.Word(1)) : nullptr;
    if (hub == nullptr)
        return false;
    hub->number = ++HubVolumeAgent_G::hubCounter;
    hub->nameTextId = HubRounded(3);
    hub->neededScore = hub->initialNeededScore = HubRounded(5);
    if (hub->neededScore <= 0)
        hub->openAnnounced = 1;
    if (con.WordCount() > 6 && std::strcmp(con.Word(6), "NONE") != 0)
        hub->prerequisiteRace = FindMissionIndexByName(con.Word(6));
    return false;
}

bool CmdSortHubListByUid()
{
    HubInfo::SortHubListByUID();
    return true;
}

// "AddHub...Races hub race title description": the race joins the hub's table of that kind once,
// with its title and description texts. An unknown race changes nothing.
// The challenge table's command says nothing of an unknown hub.
bool AddHubRace(HubInfo::RaceKind kind)
{
    const Console_Z& con = HubCon();
    HubInfo* hub = HubInfo::FindHubByName(con.Word(1));
    if (hub == nullptr) {
        if (kind == HubInfo::kCareer)
            MessageBoxF(0, "", "Career Hub +%s+ non connue", con.Word(1));
        else if (kind == HubInfo::kTutorial)
            MessageBoxF(0, "", "Tutorial Hub +%s+ non connue", con.Word(1));
        return false;
    }
    const int32_t index = FindMissionIndexByName(con.Word(2));
    std::vector<MissionInfo>* races = HubRaceList();
    if (index < 0 || races == nullptr)
        return true;
    hub->AddRace(kind, index);
    MissionInfo& race = (*races)[static_cast<size_t>(index)];
    race.displayTextId = HubRounded(3);
    race.ownIndex = index;
    if (kind == HubInfo::kCareer)
        race.careerOrder = ++HubVolumeAgent_G::hubByte;
    if (kind == HubInfo::kTutorial)
        race.tutorialFlag = 1;
    if (std::strcmp(con.Word(4), "NONE") != 0)
        race.descriptionTextId = HubRounded(4);
    return true;
}

bool CmdAddHubCareerRaces()
{
    return AddHubRace(HubInfo::kCareer);
}

bool CmdAddHubTutorialRaces()
{
    return AddHubRace(HubInfo::kTutorial);
}

bool CmdAddHubChallengeRaces()
{
    return AddHubRace(HubInfo::kChallenge);
}

} // namespace

void RegisterHubCommands(Console_Z& console)
{
    console.RegisterCommand("SetHubTargetInfos", &console, &CmdSetHubTargetInfos);
    console.RegisterCommand("SortHubListByUID", &console, &CmdSortHubListByUid);
    console.RegisterCommand("AddHubCareerRaces", &console, &CmdAddHubCareerRaces);
    console.RegisterCommand("AddHubTutorialRaces", &console, &CmdAddHubTutorialRaces);
    console.RegisterCommand("AddHubCHallengeRaces", &console, &CmdAddHubChallengeRaces);
}
