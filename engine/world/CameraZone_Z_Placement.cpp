/*
 * Turns the camera records found under a point into one camera placement. PlaceCamera picks the
 * route by polygon count: three or more blend the hit's records, fewer go to the fixed camera,
 * which accepts exactly two. The blend checks every record, measures the target's distance to each
 * rail, turns distances into weights, then sums the weighted proposals and builds the position.
 * Both routes write to out before their checks, so a false result can leave it partly changed.
 */
#include "engine/maths/Quat.h"
#include "engine/maths/ScalarMath.h"
#include "engine/world/CameraZone_Z.h"

namespace {

constexpr float kQuarterTurn = 1.5707964f;

Vec3f TurnAboutVertical(const Vec3f& v, float angle)
{
    return Quat::RotateVector(Quat::FromAxisAngle(Vec3f(0.0f, 1.0f, 0.0f), angle), v);
}

// The unit ground direction of v turned a quarter about the vertical; zero stays zero.
Vec3f FlatQuarterTurned(Vec3f v)
{
    v.y = 0.0f;
    v.SetLength(1.0f);
    return TurnAboutVertical(v, kQuarterTurn);
}

// Distance from the target's ground point to the record's rail point.
float RailDistance(const CameraZoneRecord& record, const Vec3f& a, const Vec3f& b, const Vec3f& target)
{
    const Vec3f& dir = record.railDirection;
    // s is how far along the rail the target lies on the ground; outside 0 to railLength an end
    // point is used. With a at the origin, direction (1, 0, 0), length 10 and a target at (4, 7,
    // 3), s is 4, the rail point (4, 0, 0) and the distance 3.
    const float s = (target.x - a.x) * dir.x + (target.z - a.z) * dir.z;
    Vec3f rail = a;
    if (s > record.railLength)
        rail = b;
    else if (s > 0.0f)
        rail = Vec3f(a.x + dir.x * s, dir.y * s, a.z + dir.z * s);
    const Vec3f offset = rail - Vec3f(target.x, 0.0f, target.z);
    // Near-zero offsets become exactly 0, which BlendCamera's comparisons with 0 rely on.
    return offset.NearlyEquals(Vec3f()) ? 0.0f : offset.Length();
}

} // namespace

bool CameraZone_Z::PlaceCamera(const CameraZoneHit& hit, const Vec3f& target, const Vec3f& lookAt,
                               CameraZonePlacement& out) const
{
    if (polygons.GetCount() >= 3)
        return BlendCamera(target, lookAt, hit, out);
    return FixedCamera(hit, out);
}

bool CameraZone_Z::FixedCamera(const CameraZoneHit& hit, CameraZonePlacement& out) const
{
    out.mode = CameraZonePlacement::kModeFixed;
    if (polygons.GetCount() != 2 || hit.count < 1)
        return false;
    const ZonePolygon* triangle = nullptr;
    for (const ZonePolygon& polygon : polygons)
        if (polygon.edgeCount == 3) {
            triangle = &polygon;
            break;
        }
    if (triangle == nullptr)
        return false;
    const CameraZoneRecord& record = hit.records[0];
    if (record.anchorPoint >= points.GetCount())
        return false;
    // j stays 3 when the record's rail edge is not in the triangle, and k is then 1; otherwise k
    // is the edge after the rail, wrapping from 2 to 0.
    uint32_t j = 3;
    for (uint32_t i = 0; i < 3; ++i)
        if (edgeIndices[triangle->firstEdge + i] == record.railEdge) {
            j = i;
            break;
        }
    const uint32_t k = (j + 1) % 3;
    const ZoneEdge& edge = edges[edgeIndices[triangle->firstEdge + k]];
    out.position = points[((triangle->orientation >> k) & 1) ? edge.pointB : edge.pointA];
    out.lookAt = points[record.anchorPoint];
    out.fieldOfView = record.fieldOfView + kFieldOfViewMargin;
    out.lensA = record.lensA;
    out.height = out.position.y - out.lookAt.y;
    out.distance = (out.position - out.lookAt).Length();
    return true;
}

bool CameraZone_Z::BlendCamera(const Vec3f& target, const Vec3f& lookAt, const CameraZoneHit& hit,
                               CameraZonePlacement& out) const
{
    out.mode = CameraZonePlacement::kModeBlended;
    out.lookAt = lookAt;
    const int32_t n = hit.count;
    if (n < 1 || n > CameraZoneHit::kMaxRecords)
        return false;
    // All records are checked first, because the loops below index edges and points without
    // testing.
    for (int32_t i = 0; i < n; ++i)
        if (hit.records[i].railEdge >= edges.GetCount() || hit.records[i].anchorPoint >= points.GetCount())
            return false;

    float distances[CameraZoneHit::kMaxRecords] = {};
    float sum = 0.0f;
    float inverseSum = 0.0f;
    for (int32_t i = 0; i < n; ++i) {
        const ZoneEdge& rail = edges[hit.records[i].railEdge];
        distances[i] = RailDistance(hit.records[i], points[rail.pointA], points[rail.pointB], target);
        sum += distances[i];
        if (distances[i] != 0.0f)
            inverseSum += 1.0f / distances[i];
    }

    // A target on every rail at once would divide by zero: the records then share equally.
    float weights[CameraZoneHit::kMaxRecords] = {};
    // Nearer rails weigh more. Two records at distances 1 and 3 get 0.75 and 0.25; three at 1, 2
    // and 4 have an inverse sum of 1.75 and get about 0.57, 0.29 and 0.14.
    for (int32_t i = 0; i < n; ++i) {
        if (n == 1)
            weights[i] = 1.0f;
        else if (n == 2)
            weights[i] = sum != 0.0f ? (sum - distances[i]) / sum : 0.5f;
        else if (inverseSum != 0.0f)
            weights[i] = (distances[i] != 0.0f ? 1.0f / distances[i] : 1.0f) / inverseSum;
        else
            weights[i] = 1.0f / static_cast<float>(n);
    }

    float height = 0.0f;
    float distance = 0.0f;
    float fieldOfView = 0.0f;
    float lensA = 0.0f;
    float lensB = 0.0f;
    Vec3f direction;
    for (int32_t i = 0; i < n; ++i) {
        const CameraZoneRecord& record = hit.records[i];
        const Vec3f& anchor = points[record.anchorPoint];
        Vec3f d;
        float h = record.height;
        float l = record.distance;
        // This mode replaces the stored height and distance with the anchor's own offsets from the
        // target; the next one keeps the stored values and takes only its direction from the
        // anchor. A flag word that matches both acts as this one.
        if ((record.flags & CameraZoneRecord::kModeMaskFrom) == CameraZoneRecord::kModeFrom) {
            d = FlatQuarterTurned(anchor - lookAt);
            h = anchor.y - target.y;
            l = Vec3f(anchor.x - target.x, 0.0f, anchor.z - target.z).Length();
        } else if ((record.flags & CameraZoneRecord::kModeMaskTowards) == CameraZoneRecord::kModeTowards) {
            d = FlatQuarterTurned(target - anchor);
        } else {
            d = TurnAboutVertical(record.railDirection, record.yaw);
        }
        const float w = weights[i];
        height += w * h;
        distance += w * l;
        fieldOfView += w * record.fieldOfView;
        lensA += w * record.lensA;
        lensB += w * record.lensB;
        direction.x += w * d.x;
        direction.z += w * d.z;
    }

    // Only the angle of the blended direction counts, so its length need not be 1. A direction of
    // (1, 0, 0) gives yaw 0 and an offset along +Z, a quarter turn away, which is what the earlier
    // quarter turns allow for.
    const float yaw = ATan2F(-direction.z, direction.x);
    const Vec3f offset = TurnAboutVertical(Vec3f(0.0f, 0.0f, distance), yaw);
    out.position = Vec3f(target.x + offset.x, lookAt.y + height, target.z + offset.z);
    out.fieldOfView = fieldOfView + kFieldOfViewMargin;
    out.lensA = lensA;
    out.lensB = lensB;
    out.height = height;
    out.distance = distance;
    return true;
}
