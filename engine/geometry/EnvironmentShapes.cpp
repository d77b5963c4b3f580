/*
 * Copies the collision boxes and spheres that touch a query sphere into a physics group's
 * environment lists, placed in the world. Boxes are tested in object space and placed only once
 * accepted, while spheres are placed first and tested in the world.
 */
#include "engine/geometry/EnvironmentShapes.h"

#include "engine/collision/OrientedBox.h"
#include "engine/collision/OverlapTests.h"
#include "engine/geometry/ObjectSpaceHits.h"
#include "engine/scene/GroupEnvironment.h"

int32_t CollectPlacedBoxes(const DynArray_Z<CollisionBox, 8>& boxes, const Mat4x4& world, const Sphere& local,
                           uint32_t include, uint32_t owner, std::vector<EnvironmentBox>& out)
{
    int32_t added = 0;
    for (const CollisionBox& b : boxes) {
        OrientedBox box;
        CollisionBoxToOriented(b, box);
        if ((b.mask & include) == 0 || !SphereTouchesBox(box, local))
            continue;
        // Working on a copy keeps the stored box in object space; box is then refilled from it, so
        // the frame built below is the world one.
        CollisionBox placed = b;
        placed.frame = Mat4x4::Mul(b.frame, world);
        CollisionBoxToOriented(placed, box);
        EnvironmentBox& e = out.emplace_back();
        BuildOrientedFrame(e.frame, box);
        e.word = b.mask;
        e.ownerKey = owner;
        ++added;
    }
    return added;
}

int32_t CollectPlacedSpheres(const DynArray_Z<CollisionSphere, 8>& spheres, const Mat4x4& world, const Sphere& within,
                             uint32_t include, uint32_t owner, std::vector<EnvironmentSphere>& out)
{
    // One factor serves the whole matrix: a radius of 2 at scale 3 becomes 6.
    const float scale = ObjectScaleOf(world);
    int32_t added = 0;
    for (const CollisionSphere& s : spheres) {
        const Sphere placed{Mat4x4::TransformPoint(s.sphere.centre, world), s.sphere.radius * scale};
        if ((s.mask & include) == 0 || !SpheresOverlap(placed, within))
            continue;
        out.push_back(EnvironmentSphere{placed, s.mask, owner});
        ++added;
    }
    return added;
}
