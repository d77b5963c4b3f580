#include "engine/geometry/MeshRecords.h"

#include "engine/kernel/ByteReader.h"

CollisionSphere ReadCollisionSphere(ByteReader& r)
{
    CollisionSphere s;
    s.sphere.centre.x = r.ReadF32();
    s.sphere.centre.y = r.ReadF32();
    s.sphere.centre.z = r.ReadF32();
    s.sphere.radius = r.ReadF32();
    s.mask = r.ReadU32();
    s.id = r.ReadU32();
    return s;
}

CollisionBox ReadCollisionBox(ByteReader& r)
{
    CollisionBox b;
    for (auto& row : b.frame.m)
        for (float& value : row)
            value = r.ReadF32();
    b.mask = r.ReadU32();
    b.id = r.ReadU32();
    return b;
}
