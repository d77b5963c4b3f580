/*
 * Defines the manager's out-of-line members, the virtual destructor among them.
 */
#include "engine/scene/WorldManager_Z.h"

WorldManager_Z::~WorldManager_Z() = default;

void WorldManager_Z::SweepGenerated()
{
}
