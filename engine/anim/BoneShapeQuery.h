#pragma once

#include "engine/maths/Mat4x4.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Segment.h"
#include "engine/maths/Sphere.h"
#include "engine/collision/OrientedBox.h"
#include "engine/collision/RayHit.h"

#include <cstdint>

class BoneNode_Z;
class Node_Z;
class Object_Z;
class Skel_Z;

/// Shape lists chosen by the high word of a query's include mask, and the kind each reports.
struct BoneShapeKinds {
    static constexpr uint32_t kBoxes = 0x1000;
    static constexpr uint32_t kSpheresB = 0x2000;
    static constexpr uint32_t kSpheresA = 0x4000;
};

/// Where a skeleton's node stands: its world matrix, inverse and rotation. Queries take it so
/// that they can run on a node or on a bare transform (tools, tests).
struct SkelNodeFrame {
    Mat4x4 world = Mat4x4::Identity();
    Mat4x4 inverse = Mat4x4::Identity();
    Quat rotation;
    Node_Z* node = nullptr;
    Object_Z* object = nullptr;

    static SkelNodeFrame FromNode(Node_Z& node);
};

/// The hit record a ray cast over bone shapes fills: the geometric contact in world space plus
/// what was hit. Only overwritten by a hit no farther than a valid stored one.
struct BoneShapeHit {
    RayHit contact;
    uint32_t shapeIndex = 0;
    uint32_t surfaceFlagsLow = 0;   ///< the shape's mask
    uint32_t surfaceFlagsHigh = 0;  ///< the kind of the shape's list
    Node_Z* node = nullptr;
    Object_Z* object = nullptr;
    Skel_Z* skeleton = nullptr;
    BoneNode_Z* bone = nullptr;
    bool valid = false;
};

/// A box met by CollectBoneBoxes, in world space.
struct BoneBoxRecord {
    OrientedBoxFrame frame;
    uint32_t mask = 0;
    uint32_t spare = 0;
};

/// A list-B point met by CollectBonePoints, in world space.
struct BonePointRecord {
    Sphere sphere;
    uint32_t mask = 0;
};

/// A ray carried by a matrix: origin by the whole matrix, direction by its rotation part and
/// normalised, the length scaled by the direction's stretch.
Segment CarrySegment(const Segment& ray, const Mat4x4& m);
