#include "engine/world/GenWorldSurface_Z.h"

GenWorldSurface_Z::GenWorldSurface_Z()
{
    type = static_cast<uint16_t>(ObjectType::GenWorldSurface);
    flags |= kFlagNoDisplayGrid | kFlagNoCollisionGrid;
}

bool GenWorldSurface_Z::Mark()
{
    if (!Object_Z::Mark())
        return false;
    if (BaseObject_Z* data = surfaceData.Get())
        data->Mark();
    return true;
}
