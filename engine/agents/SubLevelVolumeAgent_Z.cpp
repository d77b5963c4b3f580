/*
 * Stores the joined world's handle twice, as world and as sub-level.
 */
#include "engine/agents/SubLevelVolumeAgent_Z.h"

void SubLevelVolumeAgent_Z::AddToWorld(Handle_Z worldHandle)
{
    world = worldHandle;
    subLevel = worldHandle;
}
