/*
 * Defines the marker's destructor, which has nothing of its own to release.
 */
#include "engine/world/SubWorld_Z.h"

SubWorld_Z::~SubWorld_Z() = default;
