#include "engine/maths/ScalarMath.h"
#include "engine/world/Occluder_Z.h"

#include <algorithm>
#include <cmath>

namespace {

// Straight or backward turns, up to this sine, are taken out of the built outline.
constexpr float kTurnTolerance = 1e-6f;
// Corner order of a view volume: near 0 to 3, far 4 to 7; left-top, left-bottom, right-bottom,
// right-top.
constexpr int kLevelCorners[] = {4, 7};
constexpr int kDownCorners[] = {0, 4, 7, 3};
constexpr int kUpCorners[] = {1, 5, 6, 2};

Vec2f OutlineGround(const Vec3f& p)
{
    return Vec2f(p.x, p.z);
}

bool TurnsWrongWay(const Vec2f& previous, const Vec2f& point, const Vec2f& next)
{
    const Vec2f in = point - previous;
    const Vec2f out = next - point;
    return Vec2f::Cross(in, out) >= -kTurnTolerance * in.Length() * out.Length();
}

// Takes out points that do not turn the way of the outline until it is convex; the camera stays,
// and so do two more points.
void RemoveWrongTurns(ViewOutline& outline)
{
    bool removed = true;
    while (removed && outline.count > 3) {
        removed = false;
        for (int32_t k = 1; k < outline.count; ++k) {
            const Vec2f& next = k + 1 < outline.count ? outline.points[k + 1] : outline.points[0];
            if (TurnsWrongWay(outline.points[k - 1], outline.points[k], next)) {
                std::copy(outline.points + k + 1, outline.points + outline.count, outline.points + k);
                --outline.count;
                removed = true;
                break;
            }
        }
    }
}

} // namespace

// A level view sees out to its two far corners. A tilted view takes the row of corners whose
// ground projection lies in front of the camera: the top row when it looks down (it stays in
// front even straight down), the bottom row when it looks up. Near and far corners of a row lie on
// the same ray from the camera, so the convex pass leaves the camera and the two far corners.
void Occluder_Z::BuildOutline(const OcclusionView& view, ViewOutline& outline)
{
    outline.cameraPosition = view.eye;
    outline.lookAt = view.lookAt;
    outline.direction = Vec2f(view.lookAt.x - view.eye.x, view.lookAt.z - view.eye.z);
    outline.points[0] = OutlineGround(view.eye);
    outline.count = 1;
    const float rise = view.lookAt.y - view.eye.y;
    const int* corners = kDownCorners;
    int32_t cornerCount = 4;
    if (std::fabs(rise) <= kNearZero) {
        corners = kLevelCorners;
        cornerCount = 2;
    } else if (rise > 0.0f) {
        corners = kUpCorners;
    }
    for (int32_t i = 0; i < cornerCount; ++i)
        outline.points[outline.count++] = OutlineGround(view.corners[corners[i]]);
    RemoveWrongTurns(outline);
    outline.Close();
}
