#include "engine/scene/WorldRef_Z.h"

WorldRef_Z::WorldRef_Z()
{
    type = static_cast<uint16_t>(ObjectType::WorldRef);
}

bool WorldRef_Z::Mark()
{
    if (!Object_Z::Mark())
        return false;
    resources.Mark();
    return true;
}
