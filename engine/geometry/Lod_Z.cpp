#include "engine/geometry/Lod_Z.h"

Lod_Z::Lod_Z()
{
    type = static_cast<uint16_t>(ObjectType::Lod);
}

bool Lod_Z::FindNamedSphere(uint32_t key, Sphere& out) const
{
    for (const NamedSphere& named : namedSpheres)
        if (named.key == key) {
            out = named.sphere;
            return true;
        }
    return false;
}
