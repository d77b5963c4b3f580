/*
 * Turns a node that shows a spline into a path reference and reads world points from it, looking
 * the spline up through the node's handle at each evaluation.
 */
#include "game/items/PathReference.h"

#include "engine/geometry/Spline_Z.h"
#include "engine/scene/Node_Z.h"

#include <algorithm>

namespace {

const Spline_Z* SplineOf(Handle_Z node)
{
    const auto* placed = dynamic_cast<const Node_Z*>(node.Get());
    return placed != nullptr ? dynamic_cast<const Spline_Z*>(placed->object) : nullptr;
}

} // namespace

PathReference PathReference::FromNode(Handle_Z node)
{
    PathReference path;
    if (SplineOf(node) != nullptr) {
        path.handle = node;
        path.flag = 1;
    }
    return path;
}

bool EvaluatePath(Vec3f& out, const PathReference& path, float f)
{
    const Spline_Z* spline = path.flag != 0 ? SplineOf(path.handle) : nullptr;
    if (spline == nullptr)
        return false;
    // A path without length has no usable fraction, so it is refused before out is written.
    if (spline->GetWorldLength(path.handle) <= 0.0f)
        return false;
    // For example, an f of 1.3 reads the end of the path.
    spline->GetWorldPointAt(path.handle, std::clamp(f, 0.0f, 1.0f), out);
    return true;
}
