/*
 * Decodes stored collision shapes, turns box records into oriented boxes and walks shape lists by
 * mask. Both walks share one search that moves the cursor; they differ in the result, since a
 * sphere is copied while a box is converted first.
 */
#include "engine/geometry/MeshRecords.h"

#include "engine/kernel/ByteReader.h"
#include "engine/collision/OrientedBox.h"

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

void CollisionBoxToOriented(const CollisionBox& box, OrientedBox& out)
{
    Vec3f axes[3];
    float half[3];
    // A row's length is the half extent, and the row divided by it is the unit axis: (0, 3, 4)
    // gives 5 and (0, 0.6, 0.8). A zero row is not divided and stays a zero axis with half extent
    // 0.
    for (int i = 0; i < 3; ++i) {
        axes[i] = box.frame.Row(i);
        half[i] = axes[i].Length();
        if (half[i] > 0.0f)
            axes[i] /= half[i];
    }
    MakeOrientedBox(out, axes[0], axes[1], axes[2], box.frame.Translation(), Vec3f(half[0], half[1], half[2]));
}

namespace {

// An exclude bit outweighs an include bit: with include 3 and exclude 2, mask 1 passes and mask 3
// does not. An include of 0 finds nothing.
template <class Record>
const Record* NextShapeRecord(const DynArray_Z<Record, 8>& list, uint32_t& cursor, uint32_t include, uint32_t exclude)
{
    for (uint32_t i = cursor; i < list.GetCount(); ++i)
        if ((list[i].mask & include) != 0 && (list[i].mask & exclude) == 0) {
            cursor = i + 1;
            return &list[i];
        }
    cursor = list.GetCount();
    return nullptr;
}

} // namespace

bool NextCollisionSphereOf(const DynArray_Z<CollisionSphere, 8>& list, uint32_t& cursor, uint32_t include,
                           uint32_t exclude, Sphere& out)
{
    const CollisionSphere* record = NextShapeRecord(list, cursor, include, exclude);
    if (record == nullptr)
        return false;
    out = record->sphere;
    return true;
}

bool NextCollisionBoxOf(const DynArray_Z<CollisionBox, 8>& list, uint32_t& cursor, uint32_t include,
                        uint32_t exclude, OrientedBox& out)
{
    const CollisionBox* record = NextShapeRecord(list, cursor, include, exclude);
    if (record == nullptr)
        return false;
    CollisionBoxToOriented(*record, out);
    return true;
}
