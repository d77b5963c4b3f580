/*
 * Answers collision and proximity queries against one mesh: ray casts, swept spheres, sphere
 * contacts, gathering of nearby shapes and the search for the closest edge point. The cast and
 * contact queries bring the query shape into object space, test boxes, spheres and the triangle
 * tree there, and carry results back through RecordNearestHit or FinishContacts. The two casts
 * share NearestOfShapes, so shapes compete within the mesh before the winner competes with the
 * report's record. Each query passes AnswersQueries and a bounding-sphere test before it looks at
 * single shapes.
 */
#include "engine/geometry/Mesh_Z.h"

#include "engine/collision/ContactList.h"
#include "engine/collision/MeshContacts.h"
#include "engine/collision/OrientedBox.h"
#include "engine/collision/OverlapTests.h"
#include "engine/collision/RayQueries.h"
#include "engine/collision/SphereSweeps.h"
#include "engine/geometry/EnvironmentShapes.h"
#include "engine/geometry/ObjectSpaceHits.h"
#include "engine/maths/Segment.h"
#include "engine/physics/ContactsToWorld.h"
#include "engine/scene/GroupEnvironment.h"
#include "engine/scene/MoveHit.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/ObjectDatas_Z.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kBoxes = 0x80;
constexpr uint32_t kSpheres = 0x100;
constexpr uint32_t kTriangles = 0x40;
constexpr uint32_t kEdgesForTriangles = 0x20;
constexpr uint32_t kCastShapes = kTriangles | kBoxes | kSpheres;
constexpr uint32_t kDataNoCollision = 0x2;
// Kept squared so that the gap is compared without a square root; the reach is about 0.171 world
// units.
constexpr float kCurveReachSq = 0.029292326f;
// Beyond this cosine the divisor 1 - c * c in FindNearestCurvePoint drops to about 0.000002 or
// less, too small for a stable solution.
constexpr float kParallel = 0.999999f;

// Packs four query words into two 64-bit masks, low word first: values {1, 0x80, 0, 0} give
// include 0x8000000001. The low word is matched against shape masks, while the high word selects
// kinds of shape.
struct Masks {
    uint64_t include;
    uint64_t exclude;

    explicit Masks(const uint32_t (&values)[4])
        : include(values[0] | uint64_t{values[1]} << 32), exclude(values[2] | uint64_t{values[3]} << 32)
    {
    }
    uint32_t High() const { return static_cast<uint32_t>(include >> 32); }
    // A shape needs at least one included bit and no excluded bit. Its 32-bit mask widens with
    // zeros, so the high words have no effect here, and an include low word of 0 rejects every
    // shape.
    bool Pass(uint32_t mask) const { return (mask & include) != 0 && (mask & exclude) == 0; }
};

/// The boxes and spheres the include high word asks for, then the tree, with one of the tests.
template <class BoxTest, class SphereTest, class TreeTest>
void NearestOfShapes(const Mesh_Z& mesh, const Masks& masks, NearestObjectHit& best, BoxTest&& boxTest,
                     SphereTest&& sphereTest, TreeTest&& treeTest)
{
    if ((masks.High() & kBoxes) != 0)
        for (uint32_t i = 0; i < mesh.boxes.GetCount(); ++i) {
            if (!masks.Pass(mesh.boxes[i].mask))
                continue;
            OrientedBox box;
            CollisionBoxToOriented(mesh.boxes[i], box);
            // A test must return true only for a hit nearer than the one already in best.ray: Took
            // follows each success, so the latest one stands as the winner.
            if (boxTest(box, best.ray))
                best.Took(static_cast<int32_t>(i), mesh.boxes[i].mask, kBoxes);
        }
    if ((masks.High() & kSpheres) != 0)
        for (uint32_t i = 0; i < mesh.spheres.GetCount(); ++i)
            if (masks.Pass(mesh.spheres[i].mask) && sphereTest(mesh.spheres[i].sphere, best.ray))
                best.Took(static_cast<int32_t>(i), mesh.spheres[i].mask, kSpheres);
    // The tree is tested whatever the high word holds, and its hits are recorded with kind 0. The
    // winning index comes from best.ray, where the tree test has to leave it.
    uint32_t triangleMask = 0;
    if (treeTest(best.ray, triangleMask))
        best.Took(best.ray.primitiveIndex, triangleMask, 0);
}

} // namespace

// Meshes with animated groups take no part in these queries. Instance data may be null, in which
// case only the mesh's own flag decides.
bool Mesh_Z::AnswersQueries(const ObjectDatas_Z* datas) const
{
    return (flags & kFlagAnimatedGroups) == 0 && (datas == nullptr || (datas->GetFlags() & kDataNoCollision) == 0);
}

// The view borrows pointers into the mesh's arrays, so it must not outlive them; CommitPayload
// replaces those arrays.
CollisionTreeView Mesh_Z::TreeView() const
{
    return CollisionTreeView{treeNodes.GetArray(), treeNodes.GetCount(), triangles.GetArray(), triangles.GetCount(),
                             packedPoints.GetArray(), packedPoints.GetCount(), &materials};
}

// Casts args.shape, which must be a Segment, and keeps the nearest hit in the report. The high
// include word must name triangles, boxes or spheres, otherwise nothing is tested.
bool Mesh_Z::Collide(const ObjectTestArgs& args)
{
    const Masks masks(args.values);
    if (args.node == nullptr || args.report == nullptr || args.report->nearest == nullptr ||
        !AnswersQueries(args.datas) || (masks.High() & kCastShapes) == 0)
        return false;
    const auto& ray = *static_cast<const Segment*>(args.shape);
    const Mat4x4& world = args.node->GetWorldMatrix();
    // This rejection works in world space, so a miss costs no matrix inversion.
    if (!SegmentReachesSphere(ray, ObjectWorldBounds(*this, world)))
        return false;
    const Segment local = SegmentToObjectSpace(ray, Mat4x4::Invert(world));
    const CollisionTreeView tree = TreeView();
    NearestObjectHit best;
    NearestOfShapes(
        *this, masks, best, [&](const OrientedBox& box, RayHit& hit) { return IntersectRayOrientedBox(box, local, hit); },
        [&](const Sphere& s, RayHit& hit) { return IntersectRaySphere(local, s, hit); },
        [&](RayHit& hit, uint32_t& mask) {
            return CollisionTree_CastSegment(tree, local, hit, mask, masks.include, masks.exclude);
        });
    if (best.Found())
        RecordNearestHit(*this, args, best, true);
    // The answer is whether the record holds a hit at all, including one that an earlier object
    // left there, not whether this mesh improved it.
    return args.report->nearest->valid != 0;
}

// Sweeps a sphere, given as a Segment with a radius, along its path. Unlike Collide it returns
// true only when this mesh replaced the record, and it stores -1 as the primitive index.
bool Mesh_Z::CollideQueryA(const ObjectTestArgs& args)
{
    const Masks masks(args.values);
    if (args.node == nullptr || args.report == nullptr || args.report->nearest == nullptr ||
        !AnswersQueries(args.datas) || (masks.High() & kCastShapes) == 0)
        return false;
    const auto& swept = *static_cast<const Segment*>(args.shape);
    const Mat4x4& world = args.node->GetWorldMatrix();
    Sphere reach = ObjectWorldBounds(*this, world);
    // Growing the bounds by the swept radius lets a plain segment test stand in for the sweep:
    // bounds of 3 and a radius of 1 are tested as 4.
    reach.radius += swept.radius;
    if (!SegmentReachesSphere(swept, reach))
        return false;
    const Segment local = SegmentToObjectSpace(swept, Mat4x4::Invert(world));
    const CollisionTreeView tree = TreeView();
    NearestObjectHit best;
    NearestOfShapes(
        *this, masks, best, [&](const OrientedBox& box, RayHit& hit) { return SweepSphereBox(local, box, hit); },
        [&](const Sphere& s, RayHit& hit) { return SweepSphereSphere(local, s, hit); },
        [&](RayHit& hit, uint32_t& mask) {
            return CollisionTree_SweepSphere(tree, local, hit, mask, masks.include, masks.exclude);
        });
    return best.Found() && RecordNearestHit(*this, args, best, false);
}

bool Mesh_Z::CollideBox(const ObjectTestArgs& args)
{
    const Masks masks(args.values);
    ContactList* list = args.report != nullptr ? args.report->contacts : nullptr;
    if (args.node == nullptr || list == nullptr || !AnswersQueries(args.datas))
        return false;
    // Remembered before anything is added, so that FinishContacts can tell this mesh's contacts
    // from those already in the list.
    const int32_t c0 = list->count;
    // A full list only rewrites its last record: it must not be taken into the world twice when
    // this mesh leaves it alone.
    const Contact lastBefore = list->contacts[ContactList::kCapacity - 1];
    const Sphere& sphere = *static_cast<const Sphere*>(args.shape);
    const Mat4x4& world = args.node->GetWorldMatrix();
    const Mat4x4 inverse = Mat4x4::Invert(world);
    // Dividing by the scale keeps proportions in object space: a radius of 1 on a node scaled by 2
    // becomes 0.5.
    const Sphere local{Mat4x4::TransformPoint(sphere.centre, inverse), sphere.radius / ObjectScaleOf(world)};
    if (!SpheresOverlap(local, ObjectLocalBounds(*this)))
        return false;
    if ((masks.High() & kBoxes) != 0)
        for (const CollisionBox& b : boxes) {
            OrientedBox box;
            CollisionBoxToOriented(b, box);
            if (masks.Pass(b.mask))
                AddBoxSphereContact(*list, local, box, ContactKind{b.mask, kBoxes});
        }
    if ((masks.High() & kSpheres) != 0)
        for (const CollisionSphere& s : spheres)
            if (masks.Pass(s.mask))
                AddSphereSphereContact(*list, local, s.sphere, ContactKind{s.mask, kSpheres});
    // This bit swaps the triangle tree for the mesh's edges; the two are not combined in one
    // query.
    if ((masks.High() & kEdgesForTriangles) != 0) {
        for (const CollisionEdge& e : edges) {
            if (!masks.Pass(e.mask) || !SpheresOverlap(e.sphere, local) || e.pointA >= packedPoints.GetCount() ||
                e.pointB >= packedPoints.GetCount())
                continue;
            Segment segment;
            Segment_Init(segment, packedPoints[e.pointA].Scaled(kPackedPointUnit),
                         packedPoints[e.pointB].Scaled(kPackedPointUnit));
            RayHit meet;
            // The edge's length is the starting limit, so that a meeting point past pointB does
            // not count.
            meet.distance = segment.length;
            if (!IntersectRaySphere(segment, local, meet))
                continue;
            Contact& c = list->contacts[list->AddContact()];
            const Vec3f away = local.centre - meet.point;
            c.position = meet.point;
            // Position, depth and normal are all in object space here; FinishContacts takes them
            // to the world. The depth is the distance from the meeting point to the sphere's
            // centre.
            c.depth = away.Length();
            // A meeting point exactly at the centre gives no direction, so a fixed axis avoids a
            // division by zero.
            c.normal = c.depth > 0.0f ? away / c.depth : Vec3f(0.0f, 0.0f, 1.0f);
            c.material[1] = e.mask;
            c.material[2] = 0;
        }
    } else {
        CollisionTree_CollectContacts(TreeView(), local, *list, masks.include, masks.exclude);
    }
    const bool added = FinishContacts(c0, *list, ContactFrame::Of(*args.node), &lastBefore);
    if (added)
        args.report->hit = 1;
    return added;
}

// Returns 0 without touching out when the mesh does not answer or lies out of reach. The search
// sphere is taken into object space, where the boxes are stored.
int32_t Mesh_Z::CollectBoxes(const Mat4x4& world, const Sphere& within, uint32_t include, uint32_t, uint32_t owner,
                             std::vector<EnvironmentBox>& out) const
{
    if (!AnswersQueries(nullptr))
        return 0;
    const Mat4x4 inverse = Mat4x4::Invert(world);
    const Sphere local{Mat4x4::TransformPoint(within.centre, inverse), within.radius / ObjectScaleOf(world)};
    if (!SpheresOverlap(local, ObjectLocalBounds(*this)))
        return 0;
    return CollectPlacedBoxes(boxes, world, local, include, owner, out);
}

int32_t Mesh_Z::CollectSpheres(const Mat4x4& world, const Sphere& within, uint32_t include, uint32_t, uint32_t owner,
                               std::vector<EnvironmentSphere>& out) const
{
    if (!AnswersQueries(nullptr) || !SpheresOverlap(ObjectWorldBounds(*this, world), within))
        return 0;
    return CollectPlacedSpheres(spheres, world, within, include, owner, out);
}

// Passes the search sphere in both spaces: the local one fits the stored tree, the world one the
// placed triangles. The placement carries the mesh, its matrix and the owner along with them.
int32_t Mesh_Z::CollectTriangles(const Mat4x4& world, const Sphere& within, uint64_t include, uint64_t exclude,
                                 uint32_t owner, int32_t limit, std::vector<EnvironmentTriangle>& out) const
{
    if (!AnswersQueries(nullptr) || !SpheresOverlap(ObjectWorldBounds(*this, world), within))
        return 0;
    const Mat4x4 inverse = Mat4x4::Invert(world);
    const Sphere local{Mat4x4::TransformPoint(within.centre, inverse), within.radius / ObjectScaleOf(world)};
    const CollisionTreePlacement placement{this, world, owner};
    return CollisionTree_CollectTriangles(TreeView(), placement, local, within, limit, include, exclude, out);
}

// Finds the edge point nearest to the segment's origin among edges passing within reach of the
// segment. The direction must have unit length, as the formulas below rely on it. Without a match,
// out is left as it was.
bool Mesh_Z::FindNearestCurvePoint(Node_Z& node, ObjectDatas_Z* datas, const Segment& segment, CurvePointResult& out)
{
    if (!AnswersQueries(datas))
        return false;
    const Mat4x4& world = node.GetWorldMatrix();
    const Sphere bounds = ObjectWorldBounds(*this, world);
    if ((segment.origin - bounds.centre).Length() > bounds.radius + segment.length)
        return false;
    const Vec3f& P = segment.origin;
    const Vec3f& D = segment.direction;
    bool found = false;
    for (uint32_t i = 0; i < edges.GetCount(); ++i) {
        const CollisionEdge& e = edges[i];
        if ((e.mask & 1) == 0 || e.pointA >= packedPoints.GetCount() || e.pointB >= packedPoints.GetCount())
            continue;
        const Vec3f A = Mat4x4::TransformPoint(packedPoints[e.pointA].Scaled(kPackedPointUnit), world);
        const Vec3f B = Mat4x4::TransformPoint(packedPoints[e.pointB].Scaled(kPackedPointUnit), world);
        const float L = (B - A).Length();
        // Written as a negation so that a NaN length is skipped along with a zero one.
        if (!(L > 0.0f))
            continue;
        const Vec3f u = (B - A) / L;
        const Vec3f Q = P - A;
        const float c = Vec3f::Dot(u, D);
        if (std::fabs(c) > kParallel)
            continue;
        const float uQ = Vec3f::Dot(u, Q);
        const float DQ = Vec3f::Dot(D, Q);
        const float denominator = 1.0f - c * c;
        // Closest approach of two lines, s along the edge and t along the segment. With A at the
        // origin, u = (1,0,0), L = 4, P = (1,0,-2) and D = (0,0,1), c is 0, uQ is 1 and DQ is -2,
        // giving s = 1 and t = 2.
        const float s = (uQ - c * DQ) / denominator;
        if (s < 0.0f || s > L)
            continue;
        // Unlike s, which drops the edge when it falls outside, t is clamped, so an edge just past
        // either end of the segment can still be in reach.
        const float t = std::clamp((c * uQ - DQ) / denominator, 0.0f, segment.length);
        const Vec3f onEdge = A + u * s;
        if (!((onEdge - (P + D * t)).LengthSq() < kCurveReachSq))
            continue;
        const float distance = (onEdge - P).Length();
        // out.distance is read only after a first match, so the caller need not set it; on a tie
        // the earlier edge stays.
        if (found && !(distance < out.distance))
            continue;
        found = true;
        const Vec3f up(0.0f, 1.0f, 0.0f);
        out.point = onEdge;
        out.distance = distance;
        // The normal is horizontal and perpendicular to the edge, and bit 0 of the flags picks the
        // side: an edge along +X gives +Z without the bit and -Z with it.
        out.normal = (e.flags & 1) != 0 ? Vec3f::Cross(up, u) : Vec3f::Cross(u, up);
        out.parameter = std::clamp(s / L, 0.0f, 1.0f);
        out.node = &node;
        out.object = this;
        out.curve = static_cast<int32_t>(i);
        out.found = 1;
    }
    return found;
}
