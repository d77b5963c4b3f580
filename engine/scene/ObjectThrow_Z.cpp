#include "engine/scene/ObjectThrow_Z.h"

#include "engine/scene/Node_Z.h"

void ObjectThrow_Z::PlaceAt(const Vec3f& p, const Vec3f&, void*, float, int32_t mode)
{
    SetPosition(p, mode);
}

void ObjectThrow_Z::SetPosition(const Vec3f& position, int32_t)
{
    if (Node_Z* node = GetNode())
        node->SetPosition(position);
}

Handle_Z ObjectThrow_Z::GetTargetHandle(int32_t)
{
    return Handle_Z();
}

BaseObject_Z* ObjectThrow_Z::GetCachedTarget()
{
    // The kept handle is resolved on every call, so that a target deleted meanwhile is asked
    // for again instead of being used.
    if (BaseObject_Z* kept = cachedTarget.Get())
        return kept;
    cachedTarget = Handle_Z();
    const Handle_Z handle = GetTargetHandle(0);
    BaseObject_Z* target = handle.Get();
    if (target)
        cachedTarget = handle;
    return target;
}

Node_Z* ObjectThrow_Z::GetNode() const
{
    return dynamic_cast<Node_Z*>(nodeHandle.Get());
}
