/*
 * Gives a spline zone the occluder type and both no-grid flags.
 */
#include "engine/scene/Occluder_Z.h"

Occluder_Z::Occluder_Z()
{
    type = static_cast<uint16_t>(ObjectType::Occluder);
    flags |= kFlagNoDisplayGrid | kFlagNoCollisionGrid;
}
