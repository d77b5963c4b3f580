#include "game/commands/HubCommands.h"

#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/kernel/NameKey_Z.h"
#include "game/agents/VolumeAgents.h"
#include "game/ai/AiClasses.h"
#include "game/ai/HubElement.h"
#include "game/career/HubInfo.h"
#include "game/gps/VisibleObjectMgr_G.h"
#include "game/items/ItemMovers.h"
#include "game/level/ScriptManager_G.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <iterator>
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

// The traffic entry's reward and its map colour for the command's kind word (any case).
struct HubTrafficKind {
    const char* word;
    int32_t reward;
    float colour[4];
};
constexpr HubTrafficKind kHubTrafficKinds[] = {
    {"Radar_VistaPoint", HubElement::kVistaPoint, {0.0f, 0.5f, 0.0f, 1.0f}},
    {"Radar_VehicleLivery", HubElement::kVehicleLivery, {0.0f, 0.0f, 0.5f, 1.0f}},
    {"Radar_Challenge", HubElement::kChallenge, {0.5f, 0.0f, 0.0f, 1.0f}},
    {"Vehicle", HubElement::kVehicle, {0.5f, 0.5f, 0.0f, 1.0f}},
};

TrafficManipulator_G* HubTrafficManager()
{
    const ScriptManager_G* module = gData.scriptManager;
    return module != nullptr ? dynamic_cast<TrafficManipulator_G*>(module->GetWorldManager(WorldManagerSlot::Traffic).Get())
                             : nullptr;
}

// "AddHubTrafficVehicle hub kind key x1 x2 z1 z2 [race]": the hub gets a traffic vehicle showing
// the key's vehicle, driving inside the rectangle from (x1, z1) to (x2, z2), and the traffic of
// the world takes it. Another kind word gives a vehicle without reward.
bool CmdAddHubTrafficVehicle()
{
    const Console_Z& con = HubCon();
    if (con.WordCount() < 8 || !con.IsNumber(4) || !con.IsNumber(5) || !con.IsNumber(6) || !con.IsNumber(7)) {
        LogF(kLogChannel, 0, ">? AddHubTrafficVehicle hub kind key x1 x2 z1 z2 [race]");
        return false;
    }
    HubInfo* hub = HubInfo::FindHubByName(con.Word(1));
    if (hub == nullptr) {
        MessageBoxF(0, "", "Career Hub +%s+ non connue", con.Word(1));
        return false;
    }
    HubElement element;
    for (const HubTrafficKind& kind : kHubTrafficKinds) {
        if (HubSameName(kind.word, con.Word(2))) {
            element.rewardType = kind.reward;
            std::copy(std::begin(kind.colour), std::end(kind.colour), element.colour);
        }
    }
    element.vehicleKey = NameKeyOf(con.Word(3));
    // The corners may come in any order: the rectangle spans them.
    element.rect[0] = std::min(con.Value(4), con.Value(5));
    element.rect[2] = std::max(con.Value(4), con.Value(5));
    element.rect[1] = std::min(con.Value(6), con.Value(7));
    element.rect[3] = std::max(con.Value(6), con.Value(7));
    if (con.WordCount() > 8 && std::strcmp(con.Word(8), "NONE") != 0 && FindMissionIndexByName(con.Word(8)) >= 0)
        element.raceKey = NameKeyOf(con.Word(8));
    if (element.rewardType == HubElement::kVehicle)
        ++hub->vehicleCount;
    else if (element.rewardType != HubElement::kNoReward)
        ++hub->radarIconCount;
    hub->trafficElements.push_back(element);
    const int32_t entry = static_cast<int32_t>(hub->trafficElements.size()) - 1;
    const int32_t hubIndex = static_cast<int32_t>(hub - HubInfo::List().data());
    if (TrafficManipulator_G* traffic = HubTrafficManager())
        traffic->AddHubTrafficVehicle(hubIndex, entry, element);
    return true;
}

// "ShowHubVehicles hub": asks the traffic for the hub's vehicles as the map does every frame (the
// first request forces the hub and answers none) and writes one line per vehicle: hub and entry,
// position, vehicle position (0 0 without a vehicle) and shown direction.
bool CmdShowHubVehicles()
{
    const Console_Z& con = HubCon();
    const HubInfo* hub = con.WordCount() == 2 ? HubInfo::FindHubByName(con.Word(1)) : nullptr;
    TrafficManipulator_G* traffic = HubTrafficManager();
    const ScriptManager_G* module = gData.scriptManager;
    if (hub == nullptr || traffic == nullptr || module == nullptr) {
        LogF(kLogChannel, 0, ">? ShowHubVehicles hub (a hub of the level, with the world's traffic)");
        return false;
    }
    HubMapRecord records[HubTraffic::kMaxActive];
    const int32_t hubIndex = static_cast<int32_t>(hub - HubInfo::List().data());
    const int32_t count = traffic->ListHubVehicles(records, HubTraffic::kMaxActive, hubIndex, module->GetGameClock());
    LogF(kLogChannel, 0, "ShowHubVehicles %s: %d", hub->name, count);
    for (int32_t k = 0; k < count; ++k) {
        const HubMapRecord& r = records[k];
        LogF(kLogChannel, 0, "  hub vehicle %d %d at %.2f %.2f vehicle %.2f %.2f heading %.3f %.3f", r.hubIndex, r.entryIndex,
             static_cast<double>(r.x), static_cast<double>(r.z), static_cast<double>(r.vehicleX),
             static_cast<double>(r.vehicleZ), static_cast<double>(r.directionX), static_cast<double>(r.directionZ));
    }
    return true;
}

} // namespace

void RegisterHubCommands(Console_Z& console)
{
    console.RegisterCommand("SetHubTargetInfos", &console, &CmdSetHubTargetInfos);
    // It answers false in every case, so a hub script's line of it is no failed line.
    console.MarkCommandAnswersFalse("SetHubTargetInfos");
    console.RegisterCommand("SortHubListByUID", &console, &CmdSortHubListByUid);
    console.RegisterCommand("AddHubCareerRaces", &console, &CmdAddHubCareerRaces);
    console.RegisterCommand("AddHubTutorialRaces", &console, &CmdAddHubTutorialRaces);
    console.RegisterCommand("AddHubCHallengeRaces", &console, &CmdAddHubChallengeRaces);
    console.RegisterCommand("AddHubTrafficVehicle", &console, &CmdAddHubTrafficVehicle);
    console.RegisterCommand("ShowHubVehicles", &console, &CmdShowHubVehicles);
}
