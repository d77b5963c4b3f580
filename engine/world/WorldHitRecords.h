#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/maths/Vec3f.h"
#include "engine/collision/ColTriangle.h"

#include <cstdint>

class Node_Z;
class NodeObject_Z;

/// The caller's record of the nearest hit of its ray tests. A test writes it only with a hit
/// nearer than the one it holds (any hit when hasHit is 0).
struct RayHitRecord {
    static constexpr uint32_t kGeneratedGround = 0x80000u;

    Vec3f point;
    float pointW = 1.0f;
    Vec3f normal;
    float normalW = 0.0f;
    float distance = 0.0f;
    uint32_t word = 0;
    uint32_t kindFlags = 0;    ///< what was hit: kGeneratedGround for the generated terrain
    Node_Z* node = nullptr;    ///< the node through which the caller reached the object
    NodeObject_Z* object = nullptr;
    uint32_t spare = 0;
    uint8_t hasHit = 0;
};

/// One triangle touched by a sphere test: a copy of the collision triangle, the caller's tag,
/// one word nobody writes. The caller works the contact out from the triangle.
struct SphereContactElement {
    ColTriangle triangle;
    uint32_t tag;
    uint32_t unused;
};

using SphereContactList = DynArray_Z<SphereContactElement, 8>;
