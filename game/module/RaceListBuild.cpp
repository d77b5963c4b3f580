#include "game/module/RaceListBuild.h"

#include "game/gps/VisibleObjectMgr_G.h"
#include "game/items/ItemMovers.h"
#include "game/module/RaceEditorList.h"

#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// The career state a race had under its name before the rebuild: the hubs' lists and the unlock
// rules keep reading it once the list is built again (each "GAMEStarted" rebuilds it).
void KeepCareerState(MissionInfo& race, const std::vector<MissionInfo>& before)
{
    for (const MissionInfo& old : before) {
        if (std::strncmp(old.name, race.name, MissionInfo::kNameChars) != 0)
            continue;
        race.medalState = old.medalState;
        race.unlocked = old.unlocked;
        race.revealed = old.revealed;
        race.tutorialFlag = old.tutorialFlag;
        race.careerOrder = old.careerOrder;
        race.displayTextId = old.displayTextId;
        race.descriptionTextId = old.descriptionTextId;
        return;
    }
}

} // namespace

void BuildRaceList(VisibleObjectMgr_G& visible, const RaceDescArray& scripted)
{
    const std::vector<MissionInfo> before = std::move(visible.races);
    visible.races.clear();
    for (const RaceDesc& race : scripted) {
        // A race still being built has no end yet; it joins once "EMD_End" closes it.
        if ((race.kind & 0xFFu) != RaceEditorList::kClosedState)
            continue;
        MissionInfo info;
        std::snprintf(info.name, sizeof(info.name), "%s", race.name);
        info.startPosition = race.startPosition;
        info.startRotation = race.startRotation.rotation;
        KeepCareerState(info, before);
        info.ownIndex = static_cast<int32_t>(visible.races.size());
        visible.races.push_back(info);
    }
}
