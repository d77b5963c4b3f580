#pragma once

#include "engine/geometry/MeshRecords.h"
#include "engine/kernel/DynArray_Z.h"
#include "engine/maths/Mat4x4.h"
#include "engine/maths/Sphere.h"

#include <cstdint>
#include <vector>

struct EnvironmentBox;
struct EnvironmentSphere;

/// What an object's collision boxes and spheres give a physics group's environment: each shape
/// that passes the include mask and reaches the query sphere, placed in the world through the
/// node's matrix and owned by owner. Each answers how many it appended. Main thread.

/// local is the query sphere in the object's own space, where the boxes are tested.
int32_t CollectPlacedBoxes(const DynArray_Z<CollisionBox, 8>& boxes, const Mat4x4& world, const Sphere& local,
                           uint32_t include, uint32_t owner, std::vector<EnvironmentBox>& out);
/// within is the query sphere in the world, where the placed spheres are tested.
int32_t CollectPlacedSpheres(const DynArray_Z<CollisionSphere, 8>& spheres, const Mat4x4& world, const Sphere& within,
                             uint32_t include, uint32_t owner, std::vector<EnvironmentSphere>& out);
