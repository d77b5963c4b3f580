#include "engine/world/Occluder_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/maths/ScalarMath.h"
#include "engine/io/StoredArray.h"

#include <utility>

namespace {

// A wall nearer than this hides what lies behind only when it is tall enough for its distance.
constexpr float kAlwaysOccludingDistance = 50.0f;
constexpr float kOccludingSlope = 0.1f;
// Two bits of edge kinds per edge fit in the 16-bit word.
constexpr int32_t kEdgesWithKinds = 8;
constexpr uint32_t kKindPortal = 0x1;
constexpr uint32_t kKindWall = 0x2;

Vec2f Ground(const Vec3f& p)
{
    return Vec2f(p.x, p.z);
}

void EnsureBitWords(DynArray_Z<uint32_t, 8>& bits, uint32_t bitCount)
{
    const uint32_t words = (bitCount + 31) / 32;
    while (bits.GetCount() < words)
        bits.Add(0u);
}

void SetBit(DynArray_Z<uint32_t, 8>& bits, uint32_t i)
{
    bits[i >> 5] |= 1u << (i & 31);
}

void ClearBit(DynArray_Z<uint32_t, 8>& bits, uint32_t i)
{
    bits[i >> 5] &= ~(1u << (i & 31));
}

} // namespace

Occluder_Z::Occluder_Z()
{
    type = static_cast<uint16_t>(ObjectType::Occluder);
    flags |= kFlagNoDisplayGrid | kFlagNoCollisionGrid;
}

bool Occluder_Z::Load(ByteReader& cursor)
{
    Payload payload;
    if (!ReadPayload(cursor, payload))
        return false;
    DynArray_Z<uint32_t> readValues;
    if (!ReadStoredWords(cursor, readValues)) {
        LogRefused("value count runs past the payload", cursor);
        return false;
    }
    const uint32_t skipped = cursor.ReadU32();
    if (cursor.Failed() || skipped > cursor.Remaining()) {
        LogRefused("skipped block runs past the payload", cursor);
        return false;
    }
    cursor.Skip(skipped);
    Adopt(payload);
    values = std::move(readValues);
    SizeWorkSets();
    return true;
}

void Occluder_Z::Minimize()
{
    SplineZone_Z::Minimize();
    SizeWorkSets();
}

void Occluder_Z::SizeWorkSets()
{
    visited.Resize(polygons.GetCount());
    doneEdges.Resize(edges.GetCount());
    cornersTested.Resize(points.GetCount());
    cornersInside.Resize(points.GetCount());
}

float Occluder_Z::ComputeVisibility(const Camera_Z& camera, ViewOutline& outline, DynArray_Z<uint32_t, 8>& hidden)
{
    return ComputeVisibility(OcclusionView::FromCamera(camera), outline, hidden);
}

float Occluder_Z::ComputeVisibility(const OcclusionView& view, ViewOutline& outline, DynArray_Z<uint32_t, 8>& hidden)
{
    outline.complete = 0;
    defaultFar = view.farLimit;
    ViewOutline built;
    BuildOutline(view, built);
    int32_t cameraPolygon = -1;
    if (!FindPolygonAt(view.eye, cameraPolygon))
        return -1.0f;
    // The sets are sized on load; a zone filled by other means gets them here.
    if (visited.Size() != polygons.GetCount() || doneEdges.Size() != edges.GetCount() ||
        cornersTested.Size() != points.GetCount())
        SizeWorkSets();
    visited.ClearAll();
    doneEdges.ClearAll();
    cornersTested.ClearAll();
    cornersInside.ClearAll();
    const uint32_t bitCount = polygons.GetCount() + kReservedBits;
    EnsureBitWords(hidden, bitCount);
    for (uint32_t i = 0; i < bitCount; ++i)
        SetBit(hidden, i);
    ClearBit(hidden, 0);
    return ResolveVisibility(view, built, outline, hidden, cameraPolygon);
}

float Occluder_Z::ResolveVisibility(const OcclusionView& view, const ViewOutline& outline, ViewOutline& out,
                                    DynArray_Z<uint32_t, 8>& hidden, int32_t cameraPolygon)
{
    out.count = 0;
    const Vec2f p0 = outline.points[0];
    if (outline.count < 3 ||
        Vec2f::Cross(outline.points[1] - p0, outline.points[outline.count - 1] - p0) >= 0.0f) {
        for (uint32_t& word : hidden)
            word = 0u;
        return 0.0f;
    }
    out.complete = 1;
    CollectWalls(view, outline, cameraPolygon);
    if (walls.empty() || walls.size() >= kMaxWalls) {
        out.CopyShapeFrom(outline);
        MarkVisitedSeen(hidden);
        return defaultFar;
    }
    const float depth = SweepVisibleOutline(out, outline, walls);
    // The depth was measured on the ground; the far plane lies along the tilted view axis. Looking
    // straight down makes the far distance huge, so the camera keeps its own.
    const float level = SqrtF(MaxF(0.0f, 1.0f - view.viewDirectionY * view.viewDirectionY));
    const float far = depth / MaxF(level, kNearZero);

    cornersTested.ClearAll();
    cornersInside.ClearAll();
    for (uint32_t i = 0; i < polygons.GetCount(); ++i)
        if (visited.Test(i) && PolygonSeen(polygons[i], out))
            ClearBit(hidden, i + kReservedBits);
    // The polygon under the camera is always in sight, even when it is wider than the view and
    // none of its corners lies inside the outline.
    ClearBit(hidden, static_cast<uint32_t>(cameraPolygon) + kReservedBits);
    return far;
}

void Occluder_Z::MarkVisitedSeen(DynArray_Z<uint32_t, 8>& hidden) const
{
    for (uint32_t i = 0; i < polygons.GetCount(); ++i)
        if (visited.Test(i))
            ClearBit(hidden, i + kReservedBits);
}

uint32_t Occluder_Z::CornerPoint(const ZonePolygon& polygon, int32_t k) const
{
    if (k == 0 || k >= polygon.edgeCount) {
        const ZoneEdge& first = edges[edgeIndices[polygon.firstEdge]];
        return (polygon.orientation & 1) ? first.pointA : first.pointB;
    }
    const ZoneEdge& edge = edges[edgeIndices[polygon.firstEdge + static_cast<uint32_t>(k - 1)]];
    return ((polygon.orientation >> (k - 1)) & 1) ? edge.pointB : edge.pointA;
}

bool Occluder_Z::CornerInside(uint32_t point, const ViewOutline& outline)
{
    if (!cornersTested.Test(point)) {
        cornersTested.Set(point);
        if (outline.Contains(Ground(points[point])))
            cornersInside.Set(point);
    }
    return cornersInside.Test(point);
}

void Occluder_Z::CollectWalls(const OcclusionView& view, const ViewOutline& outline, int32_t cameraPolygon)
{
    walls.clear();
    stack.clear();
    stack.push_back(static_cast<uint16_t>(cameraPolygon));
    visited.Set(static_cast<uint32_t>(cameraPolygon));
    while (!stack.empty() && walls.size() < kMaxWalls) {
        const ZonePolygon& polygon = polygons[stack.back()];
        stack.pop_back();
        uint32_t portalRecord = polygon.firstPortal;
        for (int32_t k = 0; k < polygon.edgeCount && walls.size() < kMaxWalls; ++k) {
            const uint32_t kinds = k < kEdgesWithKinds ? (polygon.edgeKinds >> (2 * k)) & 3u : 0u;
            if (kinds == 0)
                continue;
            ExamineEdge(polygon, k, portalRecord, view, outline);
            if (kinds & kKindPortal)
                ++portalRecord;
        }
    }
}

void Occluder_Z::ExamineEdge(const ZonePolygon& polygon, int32_t k, uint32_t portalRecord, const OcclusionView& view,
                             const ViewOutline& outline)
{
    const uint32_t kinds = (polygon.edgeKinds >> (2 * k)) & 3u;
    const uint32_t edge = edgeIndices[polygon.firstEdge + static_cast<uint32_t>(k)];
    if (doneEdges.Test(edge))
        return;
    const uint32_t a = CornerPoint(polygon, k);
    const uint32_t b = CornerPoint(polygon, k + 1);
    const bool aInside = CornerInside(a, outline);
    const bool bInside = CornerInside(b, outline);
    if (!aInside && !bInside && !outline.Crosses(Ground(points[a]), Ground(points[b])))
        return;
    if ((polygon.flags & ZonePolygon::kFlagMarked) == 0)
        doneEdges.Set(edge);
    bool wall = (kinds & kKindWall) != 0;
    if (kinds & kKindPortal) {
        const uint16_t neighbour = portals[portalRecord].neighbour;
        if (!visited.Test(neighbour)) {
            visited.Set(neighbour);
            if (stack.size() < kMaxStack)
                stack.push_back(neighbour);
        }
        if (polygons[neighbour].flags & ZonePolygon::kFlagMarkedWall)
            wall = true;
    }
    if (wall)
        AddWallIfOccluding(points[a], points[b], view);
}

void Occluder_Z::AddWallIfOccluding(const Vec3f& a, const Vec3f& b, const OcclusionView& view)
{
    const Vec2f camera = Ground(view.eye);
    const Vec2f ga = Ground(a);
    const Vec2f gb = Ground(b);
    // The wall must show its front (its inside, negative side) to the camera.
    if (Vec2f::Cross(gb - ga, camera - ga) >= 0.0f)
        return;
    const float h = MinF(a.y, b.y) - view.eye.y;
    const float z = ((ga + gb) * 0.5f - camera).Length();
    if (z > kAlwaysOccludingDistance || h / MaxF(z, 1.0f) > kOccludingSlope)
        walls.push_back(OccludingSegment{ga, gb, 0.0f, 0.0f});
}

bool Occluder_Z::PolygonSeen(const ZonePolygon& polygon, const ViewOutline& outline)
{
    for (int32_t k = 0; k < polygon.edgeCount; ++k)
        if (CornerInside(CornerPoint(polygon, k), outline))
            return true;
    return false;
}
