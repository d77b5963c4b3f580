/*
 * Start and placement rules that a vehicle adds to its base mover. PlaceAt tests its cases in
 * order, so being thrown wins over standing on an object, and that wins over the target node's
 * flags.
 */
#include "engine/physics/VehiculeMove_Z.h"

#include "engine/scene/Node_Z.h"

void VehiculeMove_Z::Init()
{
    LodMove_Z::Init();
    // Cleared after the base call, so the bits end clear whatever that call does.
    moveFlags &= ~kClearedOnStart;
}

void VehiculeMove_Z::Reinit()
{
    LodMove_Z::Reinit();
    moveFlags &= ~kClearedOnStart;
}

void VehiculeMove_Z::PlaceAt(const Vec3f& p, const Vec3f& fallback, const Vec3f* direction, float value, int32_t mode)
{
    if ((moveFlagsHigh & kSecondThrown) != 0) {
        LodMove_Z::PlaceAt(p, fallback, direction, value, mode);
        return;
    }
    if (stoodOn.Get()) {
        ObjectThrow_Z::SetPosition(p, 0);
        return;
    }
    const Node_Z* node = TargetNode();
    if (node && (node->GetFlags() & kNodePlaceMask) == kNodePlaceBase)
        ObjectThrow_Z::SetPosition(fallback, mode);
    else
        SetPosition(fallback, mode);
}

Node_Z* VehiculeMove_Z::TargetNode()
{
    BaseObject_Z* target = GetCachedTarget();
    if (auto* node = dynamic_cast<Node_Z*>(target))
        return node;
    // A target that is itself a mover stands for its node.
    if (auto* mover = dynamic_cast<ObjectMove_Z*>(target))
        return dynamic_cast<Node_Z*>(mover->GetNodeHandle()->Get());
    return nullptr;
}
