/*
 * Holds the global hub list and answers from it which hub is meant, which hub a race belongs to
 * and whether a hub is open. Hubs refer to races by index into a list that callers pass in, so an
 * index is checked against its size before use. Scores are worked out afresh from the medals at
 * each query, while unlocks and reveals write flags into hubs and races. Lookups return pointers
 * into the list, which adding hubs can invalidate and sorting can leave on a different hub.
 */
#include "game/career/HubInfo.h"

#include "engine/kernel/NameKey_Z.h"

#include <algorithm>
#include <cstdio>
#include <string>

std::vector<HubInfo>& HubInfo::List()
{
    static std::vector<HubInfo> hubs;
    return hubs;
}

const HubInfo* HubInfo::At(int32_t index)
{
    const std::vector<HubInfo>& hubs = List();
    if (index < 0 || static_cast<size_t>(index) >= hubs.size())
        return nullptr;
    return &hubs[static_cast<size_t>(index)];
}

const HubInfo* HubInfo::FindHubByUID(int32_t uid)
{
    for (const HubInfo& hub : List()) {
        if (hub.number == uid)
            return &hub;
    }
    return nullptr;
}

const HubInfo* HubInfo::FindHubByNameKey(uint32_t key)
{
    for (const HubInfo& hub : List())
        if (hub.nameKey == key)
            return &hub;
    return nullptr;
}

HubInfo* HubInfo::FindHubByName(std::string_view name)
{
    const uint32_t key = ComputeNameKey(0, name);
    for (HubInfo& hub : List())
        if (hub.nameKey == key)
            return &hub;
    return nullptr;
}

void HubInfo::SetName(std::string_view text)
{
    // Text longer than 255 characters is cut to fit, and the key is then taken from the stored
    // text.
    std::snprintf(name, sizeof(name), "%.*s", static_cast<int>(text.size()), text.data());
    nameKey = ComputeNameKey(0, name);
}

std::vector<int32_t>* HubInfo::Races(RaceKind kind)
{
    switch (kind) {
    case kTutorial:
        return &tutorialRaces;
    case kCareer:
        return &careerRaces;
    case kChallenge:
        return &challengeRaces;
    default:
        return nullptr;
    }
}

const std::vector<int32_t>* HubInfo::Races(RaceKind kind) const
{
    // The cast lets both overloads share one switch; the method it calls changes nothing.
    return const_cast<HubInfo*>(this)->Races(kind);
}

bool HubInfo::AddRace(RaceKind kind, int32_t raceIndex)
{
    std::vector<int32_t>* races = Races(kind);
    // False also comes back for kNoKind, which has no table.
    if (races == nullptr || std::find(races->begin(), races->end(), raceIndex) != races->end())
        return false;
    races->push_back(raceIndex);
    return true;
}

namespace {

const MissionInfo* HubRaceAt(const std::vector<MissionInfo>* races, int32_t index)
{
    if (races == nullptr || index < 0 || static_cast<size_t>(index) >= races->size())
        return nullptr;
    return &(*races)[static_cast<size_t>(index)];
}

} // namespace

int32_t HubInfo::GetCareerScore(const std::vector<MissionInfo>* races) const
{
    int32_t score = 0;
    for (const int32_t index : careerRaces)
        if (const MissionInfo* race = HubRaceAt(races, index))
            score += race->medalState < MissionInfo::kNoMedal ? 3 - race->medalState : 0;
    return score;
}

int32_t HubInfo::TotalCareerScore(const std::vector<MissionInfo>* races)
{
    int32_t score = 0;
    for (const HubInfo& hub : List())
        score += hub.GetCareerScore(races);
    return score;
}

bool HubInfo::IsUnlocked(const std::vector<MissionInfo>* races) const
{
    if (unlocked != 0 || neededScore == 0)
        return true;
    // The needed score is compared with the sum over all hubs, not with this hub's own races. With
    // a null race list that sum is 0, so a positive neededScore keeps the hub closed.
    if (neededScore < 0 || TotalCareerScore(races) < neededScore)
        return false;
    // A prerequisite index outside the race list counts as no prerequisite.
    const MissionInfo* prerequisite = prerequisiteRace >= 0 ? HubRaceAt(races, prerequisiteRace) : nullptr;
    return prerequisite == nullptr || prerequisite->medalState != MissionInfo::kNoMedal;
}

void HubInfo::Unlock(std::vector<MissionInfo>* races)
{
    unlocked = 1;
    neededScore = 0;
    // The hub itself is open by now, so a null race list only leaves the races' flags as they
    // were.
    if (races == nullptr)
        return;
    for (const RaceKind kind : {kTutorial, kCareer, kChallenge})
        for (const int32_t index : *Races(kind))
            if (index >= 0 && static_cast<size_t>(index) < races->size())
                (*races)[static_cast<size_t>(index)].unlocked = 1;
}

namespace {

/// The kind of the first table of the hub that holds the race; kNoKind when none does.
HubInfo::RaceKind KindInHub(const HubInfo& hub, int32_t raceIndex)
{
    for (const HubInfo::RaceKind kind : {HubInfo::kTutorial, HubInfo::kCareer, HubInfo::kChallenge}) {
        // Each of the three kinds tried here has a table, so the pointer from Races is never null.
        const std::vector<int32_t>& races = *hub.Races(kind);
        if (std::find(races.begin(), races.end(), raceIndex) != races.end())
            return kind;
    }
    return HubInfo::kNoKind;
}

} // namespace

HubInfo::RaceKind HubInfo::GetRaceHubKind(int32_t raceIndex)
{
    const HubInfo* hub = FindHubOfRace(raceIndex);
    return hub != nullptr ? KindInHub(*hub, raceIndex) : kNoKind;
}

const HubInfo* HubInfo::FindHubOfRace(int32_t raceIndex)
{
    for (const HubInfo& hub : List())
        if (KindInHub(hub, raceIndex) != kNoKind)
            return &hub;
    return nullptr;
}

void HubInfo::RevealVistaPoints()
{
    for (VistaPoint& point : vistaPoints)
        point.revealed = 1;
}

void HubInfo::RevealLiveries()
{
    for (HubLivery& livery : liveries)
        livery.revealed = 1;
}

void HubInfo::RevealAllChallenges(std::vector<MissionInfo>* races)
{
    if (races == nullptr)
        return;
    for (const int32_t race : challengeRaces)
        if (race >= 0 && static_cast<size_t>(race) < races->size())
            (*races)[static_cast<size_t>(race)].revealed = 1;
}

void HubInfo::UnlockLiveryInHubs(NameKey_Z vehicleKey, int32_t unlockKind)
{
    for (HubInfo& hub : List()) {
        for (HubLivery& livery : hub.liveries) {
            if (livery.vehicleKey == vehicleKey && livery.unlockKind == unlockKind) {
                livery.unlocked = 1;
                livery.revealed = 1;
            }
        }
    }
}

void HubInfo::SortHubListByUID()
{
    std::vector<HubInfo>& hubs = List();
    // The sort is stable, so hubs with equal numbers, such as several still at -1, keep their
    // relative order. The new order also decides which hub answers for a race that two hubs hold,
    // since FindHubOfRace takes the first.
    std::stable_sort(hubs.begin(), hubs.end(), [](const HubInfo& a, const HubInfo& b) { return a.number < b.number; });
}
