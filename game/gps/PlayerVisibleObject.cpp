/*
 * Reports the local player as one entry under the fixed key kTag, refreshing its position and
 * rotation at every Collect that gets a node.
 */
#include "game/agents/LocalPlayer.h"
#include "game/gps/VisibleObjectContainer.h"

void PlayerVisibleObject::Collect(VisibleObjectMgr_G::VisibleEntryList& list, float)
{
    const uint16_t node = list.FindOrAdd(kTag, this);
    if (node == 0)
        return;
    VisibleObjectMgr_G::VisibleEntry& entry = *list.At(node).entry;
    entry.kind = kKind;
    GetLocalPlayerPosition(entry.position);
    GetLocalPlayerNodeRotation(entry.rotation);
    entry.groundSnap = 0;
}
