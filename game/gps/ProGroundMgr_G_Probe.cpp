#include "game/gps/ProGroundMgr_G.h"

#include "engine/maths/Segment.h"
#include "engine/scene/MoveHit.h"
#include "engine/scene/NodeWorld.h"
#include "engine/scene/WorldQueries.h"

#include <cmath>

namespace {

// The ground rays take what a prop may stand on: the static collision boxes (0x80) and the shapes
// carrying ground bits, through the triangles, boxes and spheres of meshes. The nearest hit is kept.
constexpr uint32_t kGroundProbeMasks[4] = {0x3000282, 0x1C0, 0, 0};

/// The nearest hit of the ray from `from` straight down over length; false without one.
bool CastDown(NodeWorld& world, const Vec3f& from, float length, MoveHit& hit)
{
    Segment ray;
    ray.origin = from;
    ray.direction = Vec3f(0.0f, -1.0f, 0.0f);
    ray.length = length;
    hit.Reset(length);
    SeadHitReport report;
    report.nearest = &hit;
    Sead_CallHits(world, ray, report, kGroundProbeMasks);
    return hit.valid != 0;
}

bool IsPropGround(int32_t groundCode)
{
    if (groundCode == 0)
        return false;
    for (const ProGroundKind* kind = kProGroundKinds; kind->name != nullptr; ++kind)
        if (kind->groundCode == groundCode)
            return true;
    return false;
}

} // namespace

bool ProGroundMgr_G::ProbeGround(NodeWorld& world, const Vec3f& p)
{
    GroundSlot& slot = SlotOf(p.x, p.z);
    if (slot.x == p.x && slot.z == p.z)
        return slot.rejected != 0 || slot.occupied != 0;
    slot.x = p.x;
    slot.y = cameraPosition.y + kProbeRise;
    slot.z = p.z;
    slot.occupied = 0;
    slot.rejected = 1;
    MoveHit centre;
    if (!CastDown(world, Vec3f(p.x, slot.y, p.z), kProbeLength, centre))
        return true;
    slot.y = centre.ray.point.y;
    slot.normal = centre.ray.normal;
    slot.surface = centre.ray.primitiveIndex;
    slot.groundCode = static_cast<int32_t>(centre.surfaceLow) & kGroundBits;
    if (slot.normal.y < kMinNormalY)
        return true;
    const Vec3f hitPoint = centre.ray.point;
    constexpr float kCorners[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}};
    for (const auto& corner : kCorners) {
        const Vec3f from(hitPoint.x + corner[0] * kCornerOffset, hitPoint.y + kCornerRise,
                         hitPoint.z + corner[1] * kCornerOffset);
        MoveHit hit;
        if (!CastDown(world, from, kCornerLength, hit) ||
            (static_cast<int32_t>(hit.surfaceLow) & kGroundBits) != slot.groundCode)
            return true;
        const Vec3f c = hit.ray.point - hitPoint;
        if (Vec3f::Dot(c, slot.normal) < -kCornerSlack * c.Length())
            return true;
    }
    if (!IsPropGround(slot.groundCode))
        return true;
    slot.rejected = 0;
    return false;
}
