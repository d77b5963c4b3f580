/*
 * Computes the distances by which drawn objects are sorted, including a slightly larger one for a
 * fading object's first pass.
 */
#include "engine/geometry/ObjectDrawDistance.h"

#include "engine/render/DrawContext.h"
#include "engine/scene/Node_Z.h"

namespace {

constexpr float kSortRange = 65535.0f;

} // namespace

float ObjectDrawDistance(const DrawContext& context, const Node_Z& node)
{
    if ((context.distanceFlags & DrawContext::kExactDistance) == 0)
        return context.distanceTerms[0] + context.distanceTerms[1];
    const Vec3f camera(context.cameraPosition.x, context.cameraPosition.y, context.cameraPosition.z);
    return (node.GetWorldMatrix().Translation() - camera).Length();
}

float SortDistanceBeyond(float d)
{
    if (d <= 0.0f)
        return d;
    // Works out to R * d / (R - d): 13107 gives 16383.75. From 65535 upwards the ratio is not
    // positive.
    const float ratio = kSortRange / d - 1.0f;
    return ratio > 0.0f ? kSortRange / ratio : kSortRange;
}
