/*
 * Answers collision and curve queries for a surface by taking the query shape into object space,
 * filtering faces and curves by masks and bounds, and testing what remains as chords or
 * tessellated patches. The cast and the sweep gather one nearest hit in a LocalHit, which
 * RecordHit converts to world space and weighs against the caller's record. The sphere query
 * instead appends contacts to a list and converts them together at the end. Triangle collection
 * keeps world triangles per patch in a cache, while the path curve functions measure along
 * straight chords. Patch queries share the result list of the cell grid, so each must query the
 * grid just before walking its candidates.
 */
#include "engine/geometry/Surface_Z.h"

#include "engine/collision/ColTriangle.h"
#include "engine/collision/ContactList.h"
#include "engine/collision/MeshContacts.h"
#include "engine/collision/OrientedBox.h"
#include "engine/collision/OverlapTests.h"
#include "engine/collision/RayQueries.h"
#include "engine/collision/SegmentDistance.h"
#include "engine/collision/SphereSweeps.h"
#include "engine/geometry/ObjectSpaceHits.h"
#include "engine/geometry/PatchGridQueries.h"
#include "engine/geometry/SurfacePatchGrid.h"
#include "engine/kernel/Globals.h"
#include "engine/maths/Segment.h"
#include "engine/physics/ColSurfaceCache_Z.h"
#include "engine/physics/ColTriangleCache_Z.h"
#include "engine/physics/ContactsToWorld.h"
#include "engine/scene/GroupEnvironment.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/MoveHit.h"
#include "engine/scene/Node_Z.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

namespace {

constexpr uint32_t kWireBit = 0x200;        // include low: test the wires; exclude low: part of "nothing"
constexpr uint32_t kPathCurveBit = 0x20;    // include high: the contact query tests the path curves
constexpr uint32_t kFirstOnlyBit = 0x20000; // include high: stop at the first accepted hit or contact
constexpr uint32_t kNoPatchesBit = 0x1;     // exclude high: the patches are not tested
constexpr uint32_t kWireKind = 0x200;
constexpr uint32_t kNewMaterialMask = 7;    // a face without material collides as a material as made
constexpr float kNoHit = 1e10f;
constexpr float kCurveReachSq = 0.029292326f;
constexpr float kParallel = 0.999999f;
constexpr int32_t kSweepPoints = 81;        // grid points a sweep copies on the stack: resolution 8 at most

// The four mask words of a query, split by name. The array form expects include low, include high,
// exclude low, exclude high; the 64-bit form takes the low word from the lower 32 bits of each
// value.
struct Masks {
    uint32_t includeLow;
    uint32_t includeHigh;
    uint32_t excludeLow;
    uint32_t excludeHigh;

    explicit Masks(const uint32_t (&v)[4]) : includeLow(v[0]), includeHigh(v[1]), excludeLow(v[2]), excludeHigh(v[3]) {}
    Masks(uint64_t include, uint64_t exclude)
        : includeLow(static_cast<uint32_t>(include)), includeHigh(static_cast<uint32_t>(include >> 32)),
          excludeLow(static_cast<uint32_t>(exclude)), excludeHigh(static_cast<uint32_t>(exclude >> 32))
    {
    }
    // Exclusion wins over inclusion: a mask of 7 with include 4 and exclude 2 shares a bit with
    // both and is refused. A mask of 0 never passes.
    bool Pass(uint32_t mask) const { return (mask & includeLow) != 0 && (mask & excludeLow) == 0; }
    bool Wires() const { return (includeLow & kWireBit) != 0; }
    bool Patches() const { return (excludeHigh & kNoPatchesBit) == 0; }
    bool FirstOnly() const { return (includeHigh & kFirstOnlyBit) != 0; }
    bool Nothing() const { return (excludeLow & kWireBit) != 0 && (excludeHigh & kNoPatchesBit) != 0; }
};

uint32_t MaskOf(const SurfaceFace& face)
{
    return face.material != nullptr ? static_cast<uint32_t>(face.material->param56) : kNewMaterialMask;
}

// The number of steps per patch side and the base number of chords per curve. Without a cache it
// must give the same resolution that PatchTessellation uses for its scratch grid, since callers
// pass this number along with that grid.
int32_t Subdivision()
{
    const ColSurfaceCache_Z* cache = gData.colSurfaceCache;
    return cache != nullptr ? cache->resolution : ColSurfaceCache_Z::kResolution;
}

/// The spheres overlap or touch.
bool SpheresTouch(const Sphere& a, const Sphere& b)
{
    const float reach = a.radius + b.radius;
    return (a.centre - b.centre).LengthSq() <= reach * reach;
}

// Height is ignored, to match the horizontal wire test in CollideBox: a full distance test would
// drop wires far above or below the sphere that still touch it when seen from above.
bool SphereReachesXZ(const Sphere& a, const Sphere& b)
{
    const float dx = a.centre.x - b.centre.x;
    const float dz = a.centre.z - b.centre.z;
    const float reach = a.radius + b.radius;
    return dx * dx + dz * dz <= reach * reach;
}

/// The sphere enclosing a moving sphere: the middle of its path, half the path plus its radius.
Sphere SweptSphereBounds(const Segment& sweep)
{
    // A path of length 4 with radius 1 gives a sphere centred 2 along the path with radius 3.
    return Sphere{sweep.origin + sweep.direction * (sweep.length * 0.5f), sweep.length * 0.5f + sweep.radius};
}

OrientedBox BoxOf(const SurfaceFace& face)
{
    OrientedBox box;
    static_assert(sizeof(box) == sizeof(face.box));
    std::memcpy(&box, face.box, sizeof(box));
    return box;
}

/// The four Bezier points of a curve's edge (end A, control A, control B, end B) through the
/// matrix; false when the curve names an edge or point the surface does not have.
bool CurvePoints(const Surface_Z& s, const SurfaceCurve& curve, const Mat4x4& matrix, Vec3f (&p)[4])
{
    // The indices are checked here because callers pass curve records straight from the surface's
    // lists. On a false return some of p may already have been written.
    if (curve.edge >= s.corners.GetCount())
        return false;
    const SurfaceEdge& edge = s.corners[curve.edge];
    const uint16_t ends[4] = {edge.endA, edge.controlA, edge.controlB, edge.endB};
    for (int k = 0; k < 4; ++k) {
        if (ends[k] >= s.points.GetCount())
            return false;
        p[k] = Mat4x4::TransformPoint(s.points[ends[k]], matrix);
    }
    return true;
}

Vec3f BezierAt(const Vec3f (&p)[4], float u)
{
    const float v = 1.0f - u;
    // These weights add up to 1; at u = 0.5 they are 1/8, 3/8, 3/8 and 1/8. The curve meets p[0]
    // at u = 0 and p[3] at u = 1.
    return p[0] * (v * v * v) + p[1] * (3.0f * v * v * u) + p[2] * (3.0f * v * u * u) + p[3] * (u * u * u);
}

/// The walk of the sphere tree over the wires: a node whose sphere passes touches opens its two
/// links in turn; a link to a wire hands the wire to visit when the wire's own sphere passes too
/// (visit answers false to end the walk, as does a wire number of -1). The stack grows with the
/// tree, and a damaged tree cannot push more entries than it has nodes.
template <class Touches, class Visit>
void CurveTree_Walk(const Surface_Z& s, Touches&& touches, Visit&& visit)
{
    const int32_t nodeCount = static_cast<int32_t>(s.curveTree.GetCount());
    if (nodeCount == 0)
        return;
    struct Entry {
        int32_t node;
        int32_t state;
    };
    std::vector<Entry> stack{{0, 0}};
    int32_t pushes = 1;
    while (!stack.empty()) {
        // The index is copied out because push_back may move the stack's entries. The state counts
        // the links already taken: 0 takes the first, 1 the second, and 2 removes the node.
        const int32_t index = stack.back().node;
        const CurveTreeNode& node = s.curveTree[static_cast<uint32_t>(index)];
        if (stack.back().state == 2 || !touches(node.sphere)) {
            stack.pop_back();
            continue;
        }
        const int32_t link = stack.back().state++;
        const int32_t target = link == 0 ? node.first : node.second;
        // Flag bits 0x1 and 0x2 say that the first or second link is a wire number. Bits 0x4 and
        // 0x8 keep a link that is not a wire from being followed as a node.
        if ((node.flags & (link == 0 ? 0x1u : 0x2u)) != 0) {
            if (target == -1)
                return;
            if (target < 0 || static_cast<uint32_t>(target) >= s.wireCurves.GetCount())
                continue;
            if (touches(s.wireCurves[static_cast<uint32_t>(target)].sphere) && !visit(target))
                return;
        } else if ((node.flags & (link == 0 ? 0x4u : 0x8u)) == 0 && target >= 0 && target < nodeCount &&
                   pushes < nodeCount) {
            // The count covers the whole walk and never goes down, so links that form a loop still
            // end: with three nodes, the root and two pushes are the limit.
            ++pushes;
            stack.push_back({target, 0});
        }
    }
}

/// The segment near a chord of a wire: the closest points of the two within the wire's reach,
/// nearer along the segment than best; the hit is the chord's point, facing the segment.
bool SegmentNearChord(RayHit& best, const Segment& s, const Vec3f& from, const Vec3f& to)
{
    Segment chord;
    Segment_Init(chord, from, to);
    Vec3f onSegment;
    Vec3f onChord;
    ClosestPointsSegmentSegment(s, chord, onSegment, onChord);
    const Vec3f away = onSegment - onChord;
    // The limit is a squared distance, about 0.171 units, in the space of the segment given.
    // Writing the test as a negated "less than" also rejects a distance that is not a number.
    if (!(away.LengthSq() < kCurveReachSq))
        return false;
    const float t = Vec3f::Dot(onSegment - s.origin, s.direction);
    if (!(t < best.distance))
        return false;
    const float length = away.Length();
    best.point = onChord;
    // When the two lines meet there is no direction between them, so the normal points back along
    // the segment instead of dividing by zero.
    best.normal = length > 0.0f ? away / length : s.direction * -1.0f;
    best.distance = t;
    return true;
}

/// The chord against the sphere seen from above (x and z): the chord's point nearest the centre
/// there, when within the radius, with the horizontal normal towards the centre.
bool ChordTouchesCircleXZ(const Vec3f& from, const Vec3f& to, const Sphere& sphere, Vec3f& point, Vec3f& normal)
{
    const float ex = to.x - from.x;
    const float ez = to.z - from.z;
    const float lengthSq = ex * ex + ez * ez;
    float t = 0.0f;
    // The parameter is found from x and z alone but applied to the full chord, so the point keeps
    // its height on the wire. From (0, 0, 0) to (4, 2, 0) with the centre at x = 1, z = 1, t is
    // 0.25 and the point is (1, 0.5, 0). A vertical chord has no horizontal length and keeps t =
    // 0.
    if (lengthSq > 0.0f)
        t = std::clamp(((sphere.centre.x - from.x) * ex + (sphere.centre.z - from.z) * ez) / lengthSq, 0.0f, 1.0f);
    point = from + (to - from) * t;
    const Vec3f away(sphere.centre.x - point.x, 0.0f, sphere.centre.z - point.z);
    const float distanceSq = away.LengthSq();
    if (distanceSq > sphere.radius * sphere.radius)
        return false;
    // A centre straight above or below the point gives no horizontal direction, so +z is used as a
    // fixed unit normal.
    normal = distanceSq > 0.0f ? away / std::sqrt(distanceSq) : Vec3f(0.0f, 0.0f, 1.0f);
    return true;
}

/// Samples of a wire at steps 1/steps, each chord handed to each(from, to) until it answers false.
template <class Each>
bool ForEachChord(const Vec3f (&p)[4], int32_t steps, Each&& each)
{
    Vec3f previous = p[0];
    for (int32_t i = 1; i <= steps; ++i) {
        // The last sample is end B itself, not an evaluated point, so rounding cannot leave a gap
        // at the end of the wire.
        const Vec3f next = i == steps ? p[3] : BezierAt(p, static_cast<float>(i) / static_cast<float>(steps));
        if (!each(previous, next))
            return false;
        previous = next;
    }
    return true;
}

/// The nearest local hit of a cast or sweep with what it hit.
struct LocalHit {
    RayHit ray;
    uint32_t kind = 0;
    int32_t face = -1;

    // The distance starts at the "no hit" value, which lets the first real hit win and lets the
    // caller tell afterwards whether anything was found.
    LocalHit() { ray.distance = kNoHit; }
    // Names the element behind the hit just written to ray, so it is called after a test succeeds.
    // A wire leaves face at -1, while its number still goes into primitiveIndex.
    void Took(int32_t element, uint32_t hitKind, bool patch)
    {
        ray.primitiveIndex = element;
        kind = hitKind;
        face = patch ? element : -1;
    }
};

/// Writes the surface's nearest hit into the caller's record, in the world, when the record holds
/// none or a farther one; true when it wrote.
bool RecordHit(Surface_Z& surface, const ObjectTestArgs& args, const Segment& worldShape, const LocalHit& best)
{
    MoveHit& record = *args.report->nearest;
    const Mat4x4& world = args.node->GetWorldMatrix();
    const Vec3f point = Mat4x4::TransformPoint(best.ray.point, world);
    const Vec3f normal = NormalToWorld(best.ray.normal, world);
    // The distance is measured again in the world because the local one is in object units, which
    // differ when the node is scaled. Only the world value can be compared with hits recorded by
    // other objects.
    const float distance = Vec3f::Dot(point - worldShape.origin, worldShape.direction);
    // An equal distance keeps the record already there.
    if (record.valid != 0 && !(record.ray.distance > distance))
        return false;
    // The whole ray is copied first, and then the fields that need world values or zeros are
    // replaced. Reversing this order would put the object-space values back.
    record.ray = best.ray;
    record.ray.point = point;
    record.ray.normal = normal;
    record.ray.distance = distance;
    record.ray.patchU = 0.0f;
    record.ray.patchV = 0.0f;
    record.surfaceLow = best.kind;
    record.surfaceHigh = 0;
    record.faceIndex = best.face;
    record.node = args.node;
    record.object = &surface;
    record.valid = 1;
    args.report->hit = 1;
    return true;
}

// The cast and the sweep run this before anything else, since RecordHit uses the node, the report
// and its nearest record without further checks.
bool UsableArgs(const ObjectTestArgs& args)
{
    return args.node != nullptr && args.report != nullptr && args.report->nearest != nullptr && args.shape != nullptr;
}

/// The face's collision tessellation: the cache's slot, or scratch when there is no cache.
const Vec4f* PatchTessellation(Surface_Z& surface, uint16_t patch, std::vector<Vec4f>& scratch)
{
    if (ColSurfaceCache_Z* cache = gData.colSurfaceCache)
        return GetSurfacePatchGrid(*cache, surface, patch);
    // The returned pointer then refers to the caller's vector, so it holds only until the same
    // scratch is filled for the next patch.
    scratch.resize(static_cast<size_t>(PatchGridUnits(ColSurfaceCache_Z::kResolution)));
    BuildSurfacePatchGrid(surface, surface.faces[patch], ColSurfaceCache_Z::kResolution, scratch.data());
    return scratch.data();
}

} // namespace

template <class Visit>
void Surface_Z::ForEachCandidate(bool gridQueried, Visit&& visit) const
{
    const uint32_t faceCount = faces.GetCount();
    // The results belong to the last query made on the grid, so visit must not start another one.
    // Patch numbers are checked against the face count before they are handed over.
    if (gridQueried && cellGrid) {
        for (int32_t i = 0; i < cellGrid->resultCount; ++i) {
            const uint16_t patch = cellGrid->results[static_cast<size_t>(i)];
            if (patch < faceCount && !visit(patch))
                return;
        }
        return;
    }
    for (uint32_t patch = 0; patch < faceCount; ++patch)
        if (!visit(static_cast<uint16_t>(patch)))
            return;
}

bool Surface_Z::Collide(const ObjectTestArgs& args)
{
    const Masks masks(args.values);
    if (!UsableArgs(args) || masks.Nothing())
        return false;
    const auto& segment = *static_cast<const Segment*>(args.shape);
    const Mat4x4& world = args.node->GetWorldMatrix();
    const Segment local = SegmentToObjectSpace(segment, Mat4x4::Invert(world));
    const int32_t n = Subdivision();
    LocalHit best;
    if (masks.Patches() && SegmentReachesSphere(local, ObjectLocalBounds(*this))) {
        const bool gridQueried = cellGrid && CellGrid_CollectSegment(*cellGrid, local);
        // A grid that reports nothing for this segment rules out all patches. The walk over the
        // full face list is for surfaces without a grid.
        if (!cellGrid || gridQueried) {
            std::vector<Vec4f> scratch;
            ForEachCandidate(gridQueried, [&](uint16_t patch) {
                const SurfaceFace& face = faces[patch];
                const uint32_t mask = MaskOf(face);
                // The tests run from cheap to costly: the mask, the face's sphere, its oriented
                // box, and only then the tessellation, which may have to be built.
                if (!masks.Pass(mask) || !SegmentReachesSphere(local, face.sphere) ||
                    !SegmentTouchesBox(BoxOf(face), local))
                    return true;
                // The same ray record passes from patch to patch and on to the wires, so each test
                // starts from the nearest hit so far.
                if (!RayHitPatchGrid(local, PatchTessellation(*this, patch, scratch), n, best.ray))
                    return true;
                best.Took(patch, mask, true);
                // In first-only mode the answer is the first patch accepted in candidate order,
                // which need not be the nearest.
                return !masks.FirstOnly();
            });
        }
    }
    // The comparison with zero is exact and made in object space: a segment running purely along
    // the local y axis skips the wires.
    const bool vertical = local.direction.x == 0.0f && local.direction.z == 0.0f;
    if (masks.Wires() && wireCurves.GetCount() != 0 && !vertical) {
        CurveTree_Walk(
            *this, [&](const Sphere& s) { return SegmentReachesSphere(local, s); },
            [&](int32_t wire) {
                Vec3f p[4];
                if (!CurvePoints(*this, wireCurves[static_cast<uint32_t>(wire)], Mat4x4::Identity(), p))
                    return true;
                bool hit = false;
                ForEachChord(p, n, [&](const Vec3f& from, const Vec3f& to) {
                    // The |= form calls the test for each chord even after a hit, so a later chord
                    // that is nearer along the segment can still replace the earlier one.
                    hit |= SegmentNearChord(best.ray, local, from, to);
                    return true;
                });
                if (hit)
                    best.Took(wire, kWireKind, false);
                return !(hit && masks.FirstOnly());
            });
    }
    return best.ray.distance < kNoHit && RecordHit(*this, args, segment, best);
}

bool Surface_Z::CollideQueryA(const ObjectTestArgs& args)
{
    const Masks masks(args.values);
    if (!UsableArgs(args) || masks.Nothing())
        return false;
    const auto& sweep = *static_cast<const Segment*>(args.shape);
    const Mat4x4& world = args.node->GetWorldMatrix();
    const Segment local = SegmentToObjectSpace(sweep, Mat4x4::Invert(world));
    // This sphere encloses the whole movement and serves to reject patches early. The exact answer
    // comes from the grid sweep, which uses the moving sphere itself.
    const Sphere reach = SweptSphereBounds(local);
    const Sphere bounds = ObjectLocalBounds(*this);
    const int32_t n = Subdivision();
    LocalHit best;
    // Growing the target by the moving sphere's radius lets a plain segment test stand in for a
    // moving sphere. The same is done for each wire's own sphere below.
    if (masks.Wires() && wireCurves.GetCount() != 0 &&
        SegmentReachesSphere(local, Sphere{bounds.centre, bounds.radius + local.radius})) {
        for (uint32_t wire = 0; wire < wireCurves.GetCount(); ++wire) {
            const SurfaceCurve& curve = wireCurves[wire];
            Vec3f p[4];
            if (!SegmentReachesSphere(local, Sphere{curve.sphere.centre, curve.sphere.radius + local.radius}) ||
                !CurvePoints(*this, curve, Mat4x4::Identity(), p))
                continue;
            bool hit = false;
            // The sweep cuts a wire into one chord more than the cast does: 9 at resolution 8.
            ForEachChord(p, n + 1, [&](const Vec3f& from, const Vec3f& to) {
                hit |= SweepSphereEdgePoints(local, from, to, best.ray);
                hit |= SweepSpherePoint(local, to, best.ray);
                return true;
            });
            if (hit)
                best.Took(static_cast<int32_t>(wire), kWireKind, false);
        }
    }
    if (masks.Patches() && SpheresTouch(reach, bounds)) {
        if (cellGrid)
            CellGrid_CollectSphere(reach, *cellGrid);
        std::vector<Vec4f> scratch;
        ForEachCandidate(cellGrid != nullptr, [&](uint16_t patch) {
            const SurfaceFace& face = faces[patch];
            const uint32_t mask = MaskOf(face);
            if (!masks.Pass(mask) || !SpheresTouch(reach, face.sphere) || !SphereTouchesBox(BoxOf(face), reach))
                return true;
            const Vec4f* grid = PatchTessellation(*this, patch, scratch);
            // The sweep marks the points it can reach in their w, so it works on a copy; the copy
            // is transposed because the sweep's rows run along the tessellation's columns, which
            // gives its triangles the tessellation's (a, c, d) and (a, d, b), facing the same way.
            const int32_t side = n + 1;
            std::array<Vec4f, kSweepPoints> points;
            // At resolution 8 a side has 9 points and the 81 just fit. A finer grid would overrun
            // the array, so such a patch is passed over.
            if (side * side > kSweepPoints)
                return true;
            for (int32_t j = 0; j < side; ++j)
                for (int32_t i = 0; i < side; ++i)
                    points[static_cast<size_t>(i * side + j)] = grid[j * side + i];
            GridSweepTouch touch;
            // The sweep starts from the best distance so far, which may come from a wire, so
            // patches and wires compete for the same nearest hit.
            touch.parameter = best.ray.distance;
            if (SweepSphereGrid(local, points.data(), n, touch)) {
                best.ray.point = touch.point;
                best.ray.normal = touch.normal;
                best.ray.distance = touch.parameter;
                best.Took(patch, mask, true);
            }
            return true;
        });
    }
    return best.ray.distance < kNoHit && RecordHit(*this, args, sweep, best);
}

bool Surface_Z::CollideBox(const ObjectTestArgs& args)
{
    const Masks masks(args.values);
    ContactList* list = args.report != nullptr ? args.report->contacts : nullptr;
    // Path curves are a third kind of target here, so leaving early takes their exclude bit as
    // well as those for the wires and the patches.
    if (args.node == nullptr || list == nullptr || args.shape == nullptr ||
        ((masks.excludeLow & kWireBit) != 0 && (masks.excludeHigh & (kNoPatchesBit | kPathCurveBit)) ==
                                                   (kNoPatchesBit | kPathCurveBit)))
        return false;
    // Marks where this call's contacts begin. Contacts are added in object space, and
    // FinishContacts needs the mark to convert the new ones without touching those of earlier
    // objects.
    const int32_t c0 = list->count;
    // A full list only rewrites its last record: it must not be taken into the world twice when
    // this surface leaves it alone.
    const Contact lastBefore = list->contacts[ContactList::kCapacity - 1];
    const Sphere& sphere = *static_cast<const Sphere*>(args.shape);
    const Mat4x4& world = args.node->GetWorldMatrix();
    const Mat4x4 inverse = Mat4x4::Invert(world);
    // The radius is divided by the node's scale to match the transformed centre: a world radius of
    // 3 under a scale of 2 becomes 1.5.
    const Sphere local{Mat4x4::TransformPoint(sphere.centre, inverse), sphere.radius / ObjectScaleOf(world)};
    const int32_t n = Subdivision();
    int32_t added = 0;
    // The lambda reads added by reference, so one test serves the wires, the patches and the path
    // curves, and a contact from one stage can prevent the next.
    const std::function<bool()> stop = [&] { return masks.FirstOnly() && added > 0; };
    if (masks.Wires() && wireCurves.GetCount() != 0) {
        CurveTree_Walk(
            *this, [&](const Sphere& s) { return SphereReachesXZ(s, local); },
            [&](int32_t wire) {
                Vec3f p[4];
                if (CurvePoints(*this, wireCurves[static_cast<uint32_t>(wire)], Mat4x4::Identity(), p))
                    ForEachChord(p, n + 1, [&](const Vec3f& from, const Vec3f& to) {
                        Vec3f point;
                        Vec3f normal;
                        if (ChordTouchesCircleXZ(from, to, local, point, normal)) {
                            // Each touching chord adds its own contact, so one wire can give
                            // several. The horizontal test has no distance along a path to report,
                            // hence the large fixed value.
                            AddGridContact(*list, point, kNoHit, normal, kWireKind, 0);
                            ++added;
                        }
                        return !stop();
                    });
                return !stop();
            });
    }
    if (masks.Patches() && !stop() && SpheresTouch(local, ObjectLocalBounds(*this))) {
        if (cellGrid)
            CellGrid_CollectSphere(local, *cellGrid);
        std::vector<Vec4f> scratch;
        ForEachCandidate(cellGrid != nullptr, [&](uint16_t patch) {
            const SurfaceFace& face = faces[patch];
            const uint32_t mask = MaskOf(face);
            // The grid and the box are filters; contacts come from the patch's tessellated
            // triangles. The returned number feeds added, which stop reads.
            if (masks.Pass(mask) && SphereTouchesBox(BoxOf(face), local))
                added += SphereContactsPatchGrid(local, PatchTessellation(*this, patch, scratch), n, *list, mask, stop);
            return !stop();
        });
    }
    if ((masks.includeHigh & kPathCurveBit) != 0)
        for (uint32_t k = 0; k < pathCurves.GetCount() && !stop(); ++k) {
            const SurfaceCurve& curve = pathCurves[k];
            Vec3f p[4];
            if (!SpheresTouch(curve.sphere, local) || !CurvePoints(*this, curve, Mat4x4::Identity(), p))
                continue;
            Segment chord;
            // A path curve is tested as the straight line from end A to end B, so its two controls
            // do not affect this contact.
            Segment_Init(chord, p[0], p[3]);
            RayHit meet;
            // The search starts with the chord's length as its distance, so that meetings beyond
            // end B do not count.
            meet.distance = chord.length;
            if (!IntersectRaySphere(chord, local, meet))
                continue;
            AddGridContact(*list, meet.point, meet.distance, meet.normal, curve.contactKind | 1u, k);
            ++added;
        }
    const bool any = FinishContacts(c0, *list, ContactFrame::Of(*args.node), &lastBefore);
    if (any)
        args.report->hit = 1;
    return any;
}

int32_t Surface_Z::CollectPatchTriangles(uint16_t patch, const Mat4x4& world, const Sphere& within, uint32_t owner,
                                         int32_t limit, std::vector<EnvironmentTriangle>& out) const
{
    const SurfaceFace& face = faces[patch];
    // Bits 7 to 8 and 9 to 10 of the flags hold the cells per direction less one, so each is 1 to
    // 4. Flags of 0x280 give u = 2 and v = 2, which makes 8 triangles.
    const int32_t u = ((face.flags >> 7) & 3) + 1;
    const int32_t v = ((face.flags >> 9) & 3) + 1;
    const int32_t count = 2 * u * v;
    const uint32_t stamp = Mat4x4::Hash(world);
    ColTriangleCache_Z* cache = gData.colTriangleCache;
    ColTriangleCache_Z::Entry* entry = nullptr;
    // The entry can stay null, with no cache or when no entry is obtained. The triangles are then
    // built in own for this call alone, and the code below reads from there.
    if (cache != nullptr && cache->Allocated()) {
        entry = cache->FindOwned(this, patch);
        if (entry == nullptr)
            entry = cache->InsertOwned(count, this, patch);
    }
    std::vector<ColTriangle> own;
    if (entry == nullptr || entry->stamp != stamp) {
        // The patch on a (u + 1) x (v + 1) grid in the world, two triangles a cell in cell order.
        std::vector<Vec4f> grid(static_cast<size_t>((u + 1) * (v + 1)));
        TessellateSurfacePatch(*this, patch, grid.data(), u, v);
        // The stored triangles are in world space, which is why they depend on the matrix and
        // carry its hash as their stamp.
        for (Vec4f& point : grid)
            point = Vec4f(Mat4x4::TransformPoint(point.Xyz(), world), 1.0f);
        own.resize(static_cast<size_t>(count));
        for (int32_t j = 0; j < v; ++j)
            for (int32_t i = 0; i < u; ++i) {
                const Vec4f& a = grid[static_cast<size_t>(j * (u + 1) + i)];
                const Vec4f& b = grid[static_cast<size_t>(j * (u + 1) + i + 1)];
                const Vec4f& c = grid[static_cast<size_t>((j + 1) * (u + 1) + i)];
                const Vec4f& d = grid[static_cast<size_t>((j + 1) * (u + 1) + i + 1)];
                // Both triangles share the diagonal from a to d and turn the same way, so they
                // face the same side. Cell (1, 1) of a patch with u = 2 is cell 3 and fills
                // triangles 6 and 7.
                SetColTriangleVertices(own[static_cast<size_t>(2 * (j * u + i))], a, c, d);
                SetColTriangleVertices(own[static_cast<size_t>(2 * (j * u + i) + 1)], a, d, b);
            }
        if (entry != nullptr) {
            entry->stamp = stamp;
            int32_t block = entry->firstBlock;
            // The triangles go into the entry's linked blocks in cell order. The loop ends at the
            // count or at the end of the chain, whichever comes first.
            for (int32_t i = 0; i < count && block != -1; ++i, block = cache->BlockAt(block).next)
                CopyColTriangle(cache->BlockAt(block).triangle, own[static_cast<size_t>(i)]);
        }
    }
    const uint32_t mask = MaskOf(face);
    // Two material flag bits, 3 and 4, mark a moving surface; either one is enough.
    const bool moving = face.material != nullptr && ((face.material->flags >> 3) & 3) != 0;
    int32_t added = 0;
    int32_t block = entry != nullptr ? entry->firstBlock : -1;
    for (int32_t i = 0; i < count && added < limit; ++i) {
        const ColTriangle* triangle = nullptr;
        if (entry != nullptr) {
            if (block == -1)
                break;
            triangle = &cache->BlockAt(block).triangle;
            // The walk moves on before the sphere test, so that a triangle skipped by continue
            // does not leave the next round on the same block.
            block = cache->BlockAt(block).next;
        } else {
            triangle = &own[static_cast<size_t>(i)];
        }
        PhysContact unused;
        // This test uses the world sphere, because the triangles are already in the world.
        if (!CollideSphereTriangle(within, *triangle, unused, true))
            continue;
        EnvironmentTriangle& e = out.emplace_back();
        CopyColTriangle(e.triangle, *triangle);
        e.surfaceCode = mask;
        e.ownerKey = owner;
        Vec3f carried;
        // The velocity is set on the caller's copy, not on the cached triangle, so a change of
        // material needs no rebuild. For a moving material whose texture gives no direction, x, y
        // and z stay as copied.
        if (!moving)
            e.triangle.surfaceVelocity = Vec4f(0.0f, 0.0f, 0.0f, 0.0f);
        else if (GetPatchCorners(patch, carried))
            e.triangle.surfaceVelocity = Vec4f(carried, 0.0f);
        // Written last because the assignments above set the whole vector, w included.
        e.triangle.surfaceVelocity.w = 1.0f;
        ++added;
    }
    return added;
}

int32_t Surface_Z::CollectTriangles(const Mat4x4& world, const Sphere& within, uint64_t include, uint64_t exclude,
                                    uint32_t owner, int32_t limit, std::vector<EnvironmentTriangle>& out) const
{
    const Masks masks(include, exclude);
    if (!masks.Patches() || limit <= 0)
        return 0;
    const Mat4x4 inverse = Mat4x4::Invert(world);
    // The local sphere serves the bounds, the grid and the face boxes, all in object space. The
    // world sphere goes on unchanged to the triangle test.
    const Sphere local{Mat4x4::TransformPoint(within.centre, inverse), within.radius / ObjectScaleOf(world)};
    if (!SpheresTouch(local, ObjectLocalBounds(*this)))
        return 0;
    // The query stores its results in the grid even though this method is const, so two
    // collections on one surface must not overlap.
    if (cellGrid)
        CellGrid_CollectSphere(local, *cellGrid);
    int32_t added = 0;
    ForEachCandidate(cellGrid != nullptr, [&](uint16_t patch) {
        const SurfaceFace& face = faces[patch];
        // Each patch gets only what is left of the limit: with a limit of 10 and 7 already added,
        // the next may add 3.
        if (masks.Pass(MaskOf(face)) && SpheresTouch(local, face.sphere) && SphereTouchesBox(BoxOf(face), local))
            added += CollectPatchTriangles(patch, world, within, owner, limit - added, out);
        return added < limit;
    });
    return added;
}

bool Surface_Z::FindNearestCurvePoint(Node_Z& node, ObjectDatas_Z*, const Segment& segment, CurvePointResult& out)
{
    const Mat4x4& world = node.GetWorldMatrix();
    const float scale = ObjectScaleOf(world);
    const Sphere local = ObjectLocalBounds(*this);
    const Sphere bounds{Mat4x4::TransformPoint(local.centre, world), local.radius * scale};
    // The first test is a cheap distance check on the segment's origin, which saves the full
    // segment test for surfaces out of range.
    if ((segment.origin - bounds.centre).Length() > bounds.radius + segment.length ||
        !SegmentReachesSphere(segment, bounds))
        return false;
    const int32_t n = Subdivision();
    const float h = 1.0f / static_cast<float>(n);
    const Vec3f& origin = segment.origin;
    const Vec3f& E = segment.direction;
    bool found = false;
    for (uint32_t k = 0; k < pathCurves.GetCount(); ++k) {
        const SurfaceCurve& curve = pathCurves[k];
        const Sphere placed{Mat4x4::TransformPoint(curve.sphere.centre, world), curve.sphere.radius * scale};
        Vec3f p[4];
        // The curve is taken into the world here, unlike in the collision queries, so distances
        // and the result need no conversion afterwards.
        if (!SegmentReachesSphere(segment, placed) || !CurvePoints(*this, curve, world, p))
            continue;
        Vec3f P = p[0];
        for (int32_t step = 1; step <= n; ++step) {
            const float t = static_cast<float>(step) * h;
            const Vec3f Q = step == n ? p[3] : BezierAt(p, t);
            const Vec3f chord = Q - P;
            const Vec3f from = P;
            P = Q;
            const float L = chord.Length();
            // A chord of no length has no direction, and dividing by L would fail. P has already
            // moved on, so the next chord still starts in the right place.
            if (!(L > 0.0f))
                continue;
            const Vec3f D = chord / L;
            const Vec3f w = origin - from;
            const float c = Vec3f::Dot(D, E);
            // For nearly parallel lines the denominator below approaches zero and the closest
            // points are poorly defined, so the chord is skipped.
            if (std::fabs(c) > kParallel)
                continue;
            const float denominator = 1.0f - c * c;
            // Solves for the closest points of two lines, s along the chord and r along the
            // segment. For a chord from (0, 0, 0) along x and a segment from (1, 0.1, -2) along z,
            // c is 0, s is 1 and r is 2; the points lie 0.1 apart, within reach.
            const float s = (Vec3f::Dot(w, D) - c * Vec3f::Dot(w, E)) / denominator;
            // A closest point outside the chord drops the chord instead of moving to its end,
            // whereas r is clamped to the segment.
            if (s < 0.0f || s > L)
                continue;
            const float r = std::clamp((c * Vec3f::Dot(w, D) - Vec3f::Dot(w, E)) / denominator, 0.0f, segment.length);
            const Vec3f C1 = from + D * s;
            const Vec3f C2 = origin + E * r;
            const float nearSq = (C1 - origin).LengthSq();
            // Candidates are ranked by the straight distance from the segment's origin to the
            // curve point. The record may hold a result from an earlier object, which is replaced
            // only by a strictly nearer point.
            if (!((C2 - C1).LengthSq() < kCurveReachSq) || (out.found != 0 && !(nearSq < out.distance * out.distance)))
                continue;
            const Vec3f up(0.0f, 1.0f, 0.0f);
            out.point = C1;
            out.distance = std::sqrt(nearSq);
            // The normal is horizontal and at right angles to the chord, and flag bit 0 chooses
            // the side. It is not normalised, so it shortens as the chord gets steeper.
            out.normal = (curve.flags & 1) != 0 ? Vec3f::Cross(D, up) : Vec3f::Cross(up, D);
            // t belongs to the chord's end, so one step is taken back first. At resolution 8,
            // halfway along the third chord gives 0.25 + 0.5 * 0.125 = 0.3125.
            out.parameter = (t - h) + (s / L) * h;
            out.node = &node;
            out.object = this;
            out.curve = static_cast<int32_t>(k);
            out.found = 1;
            found = true;
        }
    }
    return found;
}

float Surface_Z::CurveLengthAt(const Mat4x4& matrix, uint32_t curve, float t, Vec3f& out) const
{
    Vec3f p[4];
    if (curve >= pathCurves.GetCount() || !CurvePoints(*this, pathCurves[curve], matrix, p))
        return 0.0f;
    const int32_t n = Subdivision();
    const float h = 1.0f / static_cast<float>(n);
    float length = 0.0f;
    Vec3f previous = p[0];
    for (int32_t step = 0; step < n; ++step) {
        const Vec3f next = step + 1 == n ? p[3] : BezierAt(p, static_cast<float>(step + 1) * h);
        const float chord = (next - previous).Length();
        const float remaining = t - static_cast<float>(step) * h;
        // The chord that contains t adds only its share. At resolution 8 and t = 0.3125, two whole
        // chords and half of the third are counted. The point is evaluated on the curve itself,
        // while the length follows the chords.
        if (remaining < h) {
            out = BezierAt(p, t);
            return length + chord * (remaining / h);
        }
        length += chord;
        previous = next;
    }
    out = p[3];
    return length;
}

float Surface_Z::CurveParamAtLength(const Mat4x4& matrix, uint32_t curve, float s, Vec3f& out) const
{
    Vec3f p[4];
    if (curve >= pathCurves.GetCount() || !CurvePoints(*this, pathCurves[curve], matrix, p))
        return 0.0f;
    const int32_t n = Subdivision();
    const float h = 1.0f / static_cast<float>(n);
    Vec3f previous = p[0];
    for (int32_t step = 0; step < n; ++step) {
        const Vec3f next = step + 1 == n ? p[3] : BezierAt(p, static_cast<float>(step + 1) * h);
        const float chord = (next - previous).Length();
        // Inverse of CurveLengthAt: whole chords are taken off s until the rest fits inside one.
        // With eight chords of length 2 and s = 5, a length of 1 remains in the third, so the
        // parameter is 0.25 + 0.5 * 0.125 = 0.3125. The strict comparison keeps a zero-length
        // chord from being a divisor when s is 0 or more.
        if (chord > s) {
            const float parameter = static_cast<float>(step) * h + s / chord * h;
            out = BezierAt(p, parameter);
            return parameter;
        }
        s -= chord;
        previous = next;
    }
    out = p[3];
    return 1.0f;
}

bool Surface_Z::GetPatchCorners(uint32_t face, Vec3f& out) const
{
    // The range check comes first because GetTextureDirection takes the face by reference and
    // cannot tell a bad number. On false, out keeps its old value.
    return face < faces.GetCount() && GetTextureDirection(faces[face], *this, out);
}
