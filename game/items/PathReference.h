#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Vec3f.h"

#include <cstdint>

/// A reference to a path that an item follows: the node that places a spline, whether a path is
/// attached, and a third value (-1 unless given). Built from a linked node.
struct PathReference {
    Handle_Z handle;
    int32_t flag = 0;
    float parameter = -1.0f;

    /// The reference of a linked node: attached when the node shows a spline; empty otherwise.
    static PathReference FromNode(Handle_Z node);
};

/// The point of the path at fraction f (0 to 1 along its length, clamped) in world space; false,
/// out untouched, when the reference holds no path or its node or spline does not resolve.
bool EvaluatePath(Vec3f& out, const PathReference& path, float f);
