/*
 * Gives the defaulted destructor of SubWorld_Z one out-of-line definition.
 */
#include "engine/scene/SubWorld_Z.h"

SubWorld_Z::~SubWorld_Z() = default;
