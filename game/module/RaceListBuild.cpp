#include "game/module/RaceListBuild.h"

#include "game/items/ItemMovers.h"
#include "game/module/RaceEditorList.h"

#include <cstdio>

void BuildRaceList(VisibleObjectMgr_G& visible, const RaceDescArray& scripted)
{
    visible.races.clear();
    for (const RaceDesc& race : scripted) {
        // A race still being built has no end yet; it joins once "EMD_End" closes it.
        if ((race.kind & 0xFFu) != RaceEditorList::kClosedState)
            continue;
        MissionInfo info;
        std::snprintf(info.name, sizeof(info.name), "%s", race.name);
        info.startPosition = race.startPosition;
        info.startRotation = race.startRotation.rotation;
        visible.races.push_back(info);
    }
}
