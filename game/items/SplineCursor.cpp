/*
 * Ties a cursor to a node's spline and reads points along it, resolving the stored handles at each
 * read.
 */
#include "game/items/SplineCursor.h"

#include "engine/geometry/Spline_Z.h"
#include "engine/scene/Node_Z.h"

bool BindSplineCursor(SplineCursor& cursor, Node_Z& node)
{
    const auto* spline = dynamic_cast<const Spline_Z*>(node.object);
    // The type must match as well as the class, so an object derived from Spline_Z with another
    // type is refused.
    if (spline == nullptr || spline->type != static_cast<uint16_t>(ObjectType::Spline))
        return false;
    cursor.node = node.GetHandle();
    cursor.spline = spline->GetHandle();
    // Measured once, at binding; a node rescaled later needs a new bind to refresh it.
    cursor.length = spline->GetWorldLength(cursor.node);
    return true;
}

Vec3f SplineCursorPoint(const SplineCursor& cursor, float fraction)
{
    const auto* spline = dynamic_cast<const Spline_Z*>(cursor.spline.Get());
    Vec3f point;
    if (spline == nullptr)
        return point;
    if (cursor.node.Get() != nullptr)
        spline->GetWorldPointAt(cursor.node, fraction, point);
    else
        spline->GetPointAtDistance(fraction, point);
    return point;
}
