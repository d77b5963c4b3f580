#include "engine/collision/BoxTriangleAxes.h"

#include <limits>

namespace {

// Edge axes must be this much shallower than a face to win: near ties go to the faces,
// whose contacts are steadier.
constexpr float kEdgePreference = 1.5f;

// The program's one record; it starts as after a reset.
BoxTriangleBestAxis best{std::numeric_limits<float>::max(), 0, {}};

// Overlap depth of the triangle's projection range [low, high] with the box's [-R, R]: false
// when separated; otherwise the axis is turned towards the shallower side.
bool ShallowerSide(Vec3f& axis, float low, float high, float boxRadius, float& depth)
{
    const float depthMin = boxRadius - low;
    const float depthMax = high + boxRadius;
    if (depthMin < 0.0f || depthMax < 0.0f)
        return false;
    if (depthMin > depthMax) {
        axis = -axis;
        depth = depthMax;
    } else {
        depth = depthMin;
    }
    return true;
}

} // namespace

BoxTriangleBestAxis& GetBoxTriangleBestAxis()
{
    return best;
}

void ResetBoxTriangleBestAxis()
{
    best = {std::numeric_limits<float>::max(), 0, {}};
}

bool TestTriangleNormalAxis(const Vec3f& normal, float depth)
{
    const float length = normal.Length();
    if (length > 0.0f && depth / length < best.depth) {
        best.direction = -normal / length;
        best.code = 1;
        best.depth = depth / length;
    }
    return true;
}

bool TestEdgeAxis(Vec3f& axis, float p0, float p1, float boxRadius, int32_t code)
{
    float depth = 0.0f;
    if (!ShallowerSide(axis, MinF(p0, p1), MaxF(p0, p1), boxRadius, depth))
        return false;
    const float length = axis.Length();
    if (length > 0.0f && kEdgePreference * depth / length < best.depth) {
        best.direction = axis / length;
        best.code = code;
        best.depth = depth / length;
    }
    return true;
}

bool TestFaceAxis(Vec3f& axis, float p0, float p1, float p2, float halfExtent, int32_t code)
{
    float depth = 0.0f;
    if (!ShallowerSide(axis, MinF(p0, MinF(p1, p2)), MaxF(p0, MaxF(p1, p2)), halfExtent, depth))
        return false;
    if (depth < best.depth) {
        best.direction = axis;
        best.code = code;
        best.depth = depth;
    }
    return true;
}
