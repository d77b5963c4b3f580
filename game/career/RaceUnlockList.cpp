/*
 * Links a won race to the unlock rules that require it. FindRaceUnlockList collects the indices of
 * those rules, and FindRaceUnlock then picks the first with a given target kind. The indices hold
 * only for the rule list they were built from, so both calls need the same one.
 */
#include "game/career/RaceUnlockList.h"

#include "game/career/UnlockList.h"
#include "game/items/MissionInfo.h"

#include <cstring>
#include <string_view>

bool FindRaceUnlockList(RaceUnlockList& out, const UnlockList& rules, const ProgressionView& view, NameKey_Z raceKey)
{
    out.raceKey = raceKey;
    out.rules.clear();
    if (raceKey == 0)
        return false;
    for (uint32_t i = 0; i < rules.Count(); ++i) {
        const MissionInfo* race = rules[i].requirement.CareerRace(view);
        if (race == nullptr)
            continue;
        // strnlen stops at the array's size, so a name that fills it without a terminator is still
        // read within bounds.
        if (ComputeNameKey(0, std::string_view(race->name, strnlen(race->name, sizeof(race->name)))) == raceKey)
            out.rules.push_back(static_cast<int32_t>(i));
    }
    return !out.rules.empty();
}

bool FindRaceUnlock(const RaceUnlockList& list, const UnlockList& rules, int32_t kind, int32_t& out)
{
    if (kind < 0 || kind >= RaceUnlockList::kKindCount)
        return false;
    for (const int32_t index : list.rules) {
        if (index < 0 || static_cast<uint32_t>(index) >= rules.Count())
            continue;
        if (rules[static_cast<uint32_t>(index)].target.kind == kind) {
            out = index;
            return true;
        }
    }
    return false;
}
