/*
 * Answers collision queries against a level-of-detail object: casts, sphere sweeps, sphere
 * contacts, collection of volumes and triangles, and a nearest point along a segment. The cast,
 * sweep and contact queries share one path. They unpack the masks and drop unusable calls; then
 * either level 0 answers alone, or the own boxes and spheres are tested in object space and, if
 * the object flags allow it, one level is asked after them. Own volumes and levels report through
 * the same args.report, so their results meet there.
 */
#include "engine/geometry/Lod_Z.h"

#include "engine/collision/ContactList.h"
#include "engine/collision/MeshContacts.h"
#include "engine/collision/OrientedBox.h"
#include "engine/collision/OverlapTests.h"
#include "engine/collision/RayQueries.h"
#include "engine/collision/SphereSweeps.h"
#include "engine/geometry/LodData_Z.h"
#include "engine/geometry/EnvironmentShapes.h"
#include "engine/geometry/ObjectSpaceHits.h"
#include "engine/maths/Segment.h"
#include "engine/physics/ContactsToWorld.h"
#include "engine/scene/GroupEnvironment.h"
#include "engine/scene/MoveHit.h"
#include "engine/scene/Node_Z.h"

#include <algorithm>
#include <cmath>

namespace {

// The flag word (the include high word) of the queries: which volumes take part, and the bits that
// hand detailed geometry to level 0.
constexpr uint32_t kLodTestBoxes = 0x400;
constexpr uint32_t kLodTestSpheres = 0x800;
constexpr uint32_t kLodDetailBits = 0x1000 | 0x2000;
// A query returns false at once when its word has none of the bits in its set. 0x200, and 0x20 for
// contacts, choose none of the own volumes but let the call through to a level. A word of 0x1000
// alone passes this set and neither of the next two.
constexpr uint32_t kLodCastBits = 0x200 | kLodTestBoxes | kLodTestSpheres | kLodDetailBits;
constexpr uint32_t kLodContactBits = 0x20 | 0x200 | kLodTestBoxes | kLodTestSpheres;
constexpr uint32_t kLodSweepBits = 0x200 | kLodTestBoxes | kLodTestSpheres;
constexpr uint32_t kLodBoxKind = 1024;
constexpr uint32_t kLodSphereKind = 2048;
/// Object flag of a mesh level whose payload comes from a stream.
constexpr uint32_t kLodStreamedMesh = 0x2000000;

struct LodMasks {
    uint32_t include;
    uint32_t word;
    uint32_t exclude;

    explicit LodMasks(const uint32_t (&values)[4]) : include(values[0]), word(values[1]), exclude(values[2]) {}
    // With include 0x6 and exclude 0x4, mask 0x2 passes and mask 0x6 does not, as one excluded bit
    // is enough. A volume with mask 0 fails whatever include holds.
    bool Pass(uint32_t mask) const { return (mask & include) != 0 && (mask & exclude) == 0; }
};

// Runs the tests over the volumes that the word selects; the last one accepted stays in best.
// best.ray is carried from test to test, so a test may return true only when it has put a nearer
// hit there, or a farther volume would replace a nearer one. Boxes and spheres both number from 0,
// and the kind given to Took tells box 2 from sphere 2.
template <class BoxTest, class SphereTest>
void LodNearestVolume(const Lod_Z& lod, const LodMasks& masks, NearestObjectHit& best, BoxTest&& boxTest,
                      SphereTest&& sphereTest)
{
    if ((masks.word & kLodTestBoxes) != 0)
        for (uint32_t i = 0; i < lod.boxes.GetCount(); ++i) {
            if (!masks.Pass(lod.boxes[i].mask))
                continue;
            OrientedBox box;
            CollisionBoxToOriented(lod.boxes[i], box);
            if (boxTest(box, best.ray))
                best.Took(static_cast<int32_t>(i), lod.boxes[i].mask, kLodBoxKind);
        }
    if ((masks.word & kLodTestSpheres) != 0)
        for (uint32_t i = 0; i < lod.spheres.GetCount(); ++i)
            if (masks.Pass(lod.spheres[i].mask) && sphereTest(lod.spheres[i].sphere, best.ray))
                best.Took(static_cast<int32_t>(i), lod.spheres[i].mask, kLodSphereKind);
}

// needsRecord is for the queries that report one nearest hit; the contact query passes false and
// checks its contact list itself. args.shape is not looked at: the cast and the sweep read it as a
// Segment, the contact query as a Sphere.
bool LodUsableArgs(const ObjectTestArgs& args, bool needsRecord)
{
    return args.node != nullptr && args.node->worldMatrix != nullptr && args.report != nullptr &&
           (!needsRecord || args.report->nearest != nullptr);
}

} // namespace

namespace {

/// How a query reaches the levels: the own volumes' test, then level hand-off as the flags say.
enum class LodLevelRoute { Own, Level0Instead };

// Both the object flag and a detail bit are needed. Word 0x1400 on a flagged object goes to level
// 0 and skips the own boxes despite 0x400; word 0x400 on it tests the boxes and asks no level;
// word 0x1400 without the flag tests the boxes, then asks a level.
LodLevelRoute LodRouteOf(const Lod_Z& lod, const LodMasks& masks)
{
    return (lod.flags & Lod_Z::kFlagCollideLevel0) != 0 && (masks.word & kLodDetailBits) != 0 ? LodLevelRoute::Level0Instead
                                                                                            : LodLevelRoute::Own;
}

/// Runs query on level i's object with its level data in place of the node's data; false when
/// the level is unusable.
template <class Query>
bool LodAskLevel(const Lod_Z& lod, const LodData_Z* data, uint32_t i, const ObjectTestArgs& args, Query&& query)
{
    Object_Z* object = nullptr;
    ObjectDatas_Z* levelData = nullptr;
    auto* shapes = lod.LevelPair(data, i, object, levelData) ? dynamic_cast<NodeObject_Z*>(object) : nullptr;
    if (shapes == nullptr)
        return false;
    // The copy gives the level its own data and leaves the caller's args as they are. The report
    // pointer is copied with it, so the level writes into the caller's record or list.
    ObjectTestArgs levelArgs = args;
    levelArgs.datas = levelData;
    return query(*shapes, levelArgs);
}

bool LodResident(Object_Z& object)
{
    constexpr uint32_t kNotResident = BaseObject_Z::kStreamLoading | BaseObject_Z::kStreamQueued |
                                      BaseObject_Z::kStreamAbsent | BaseObject_Z::kStreamStale;
    return (object.GetStreamState() & kNotResident) == 0;
}

} // namespace

bool Lod_Z::Collide(const ObjectTestArgs& args)
{
    const LodMasks masks(args.values);
    const LodData_Z* data = DataOf(args.datas);
    if (!LodUsableArgs(args, true) || (masks.word & kLodCastBits) == 0 ||
        (data != nullptr && (data->GetFlags() & LodData_Z::kFlagNoCollision) != 0))
        return false;
    const auto& ray = *static_cast<const Segment*>(args.shape);
    const Mat4x4& world = args.node->GetWorldMatrix();
    // This also stands before both ways of reaching a level, so the object's bounds have to
    // enclose its levels, or hits on the parts outside are lost.
    if (!SegmentReachesSphere(ray, ObjectWorldBounds(*this, world)))
        return false;
    const auto cast = [](NodeObject_Z& o, const ObjectTestArgs& a) { return o.Collide(a); };
    if (LodRouteOf(*this, masks) == LodLevelRoute::Level0Instead)
        return LodAskLevel(*this, data, 0, args, cast);
    const Segment local = SegmentToObjectSpace(ray, Mat4x4::Invert(world));
    NearestObjectHit best;
    LodNearestVolume(
        *this, masks, best, [&](const OrientedBox& box, RayHit& hit) { return IntersectRayOrientedBox(box, local, hit); },
        [&](const Sphere& s, RayHit& hit) { return IntersectRaySphere(local, s, hit); });
    bool hit = best.Found() && RecordNearestHit(*this, args, best, true);
    if ((flags & kFlagCollideLevel0) == 0)
        for (uint32_t i = 0; i < levels.GetCount(); ++i) {
            Object_Z* object = LevelObject(i);
            if (object == nullptr || !LodResident(*object))
                continue;
            // The first resident level is the only one asked, even when it misses: with level 0
            // still loading and level 1 resident, level 1 answers. The call stands left of || so
            // that it runs even after a hit on an own volume.
            hit = LodAskLevel(*this, data, i, args, cast) || hit;
            break;
        }
    return hit || args.report->nearest->valid != 0;
}

bool Lod_Z::CollideQueryA(const ObjectTestArgs& args)
{
    const LodMasks masks(args.values);
    const LodData_Z* data = DataOf(args.datas);
    if (!LodUsableArgs(args, true) || (masks.word & kLodSweepBits) == 0 ||
        (data != nullptr && (data->GetFlags() & LodData_Z::kFlagNoCollision) != 0))
        return false;
    const auto& swept = *static_cast<const Segment*>(args.shape);
    const Mat4x4& world = args.node->GetWorldMatrix();
    Sphere reach = ObjectWorldBounds(*this, world);
    // The segment is the path of the sphere's centre, so the bounds grow by the swept radius: with
    // bounds of radius 5 and a swept radius of 0.5, a path passing 5.3 from the centre still
    // counts. Without this, grazing sweeps would be dropped.
    reach.radius += swept.radius;
    if (!SegmentReachesSphere(swept, reach))
        return false;
    const auto sweep = [](NodeObject_Z& o, const ObjectTestArgs& a) { return o.CollideQueryA(a); };
    if (LodRouteOf(*this, masks) == LodLevelRoute::Level0Instead)
        return LodAskLevel(*this, data, 0, args, sweep);
    const Segment local = SegmentToObjectSpace(swept, Mat4x4::Invert(world));
    NearestObjectHit best;
    LodNearestVolume(
        *this, masks, best, [&](const OrientedBox& box, RayHit& hit) { return SweepSphereBox(local, box, hit); },
        [&](const Sphere& s, RayHit& hit) { return SweepSphereSphere(local, s, hit); });
    bool hit = best.Found() && RecordNearestHit(*this, args, best, true);
    // Asks level 0 without looking at its stream state, unlike the cast, which searches for the
    // first resident level. A LodData_Z with no level data gives the level no turn.
    if ((flags & kFlagCollideLevel0) == 0 && levels.GetCount() > 0 && (data == nullptr || data->levelData.GetCount() > 0))
        hit = LodAskLevel(*this, data, 0, args, sweep) || hit;
    return hit;
}

bool Lod_Z::CollideBox(const ObjectTestArgs& args)
{
    const LodMasks masks(args.values);
    const LodData_Z* data = DataOf(args.datas);
    ContactList* list = args.report != nullptr ? args.report->contacts : nullptr;
    if (!LodUsableArgs(args, false) || list == nullptr || (masks.word & kLodContactBits) == 0 ||
        (data != nullptr && (data->GetFlags() & LodData_Z::kFlagNoCollision) != 0))
        return false;
    const auto contacts = [](NodeObject_Z& o, const ObjectTestArgs& a) { return o.CollideBox(a); };
    if (LodRouteOf(*this, masks) == LodLevelRoute::Level0Instead)
        return LodAskLevel(*this, data, 0, args, contacts);
    const int32_t c0 = list->count;
    // A full list only rewrites its last record: it must not be taken into the world twice when
    // this object leaves it alone.
    const Contact lastBefore = list->contacts[ContactList::kCapacity - 1];
    const Sphere& sphere = *static_cast<const Sphere*>(args.shape);
    const Mat4x4& world = args.node->GetWorldMatrix();
    // The division takes one scale for all axes: a world radius of 2 under a scale of 4 becomes
    // 0.5 in object space.
    const Sphere local{Mat4x4::TransformPoint(sphere.centre, Mat4x4::Invert(world)),
                       sphere.radius / ObjectScaleOf(world)};
    if (!SpheresOverlap(local, ObjectLocalBounds(*this)))
        return false;
    if ((masks.word & kLodTestBoxes) != 0)
        for (const CollisionBox& b : boxes)
            if (masks.Pass(b.mask)) {
                OrientedBox box;
                CollisionBoxToOriented(b, box);
                AddBoxSphereContact(*list, local, box, ContactKind{b.mask, kLodBoxKind});
            }
    if ((masks.word & kLodTestSpheres) != 0)
        for (const CollisionSphere& s : spheres)
            if (masks.Pass(s.mask))
                AddSphereSphereContact(*list, local, s.sphere, ContactKind{s.mask, kLodSphereKind});
    // Has to run before the level is asked: up to here the contacts added since c0 come from the
    // own volumes only, and those of a level must not go through this object's frame as well.
    bool added = FinishContacts(c0, *list, ContactFrame::Of(*args.node), &lastBefore);
    if (added)
        args.report->hit = 1;
    if ((flags & kFlagCollideLevel0) == 0 && levels.GetCount() > 0 && (data == nullptr || data->levelData.GetCount() > 0))
        added = LodAskLevel(*this, data, 0, args, contacts) || added;
    return added;
}

int32_t Lod_Z::CollectBoxes(const Mat4x4& world, const Sphere& within, uint32_t include, uint32_t exclude,
                            uint32_t owner, std::vector<EnvironmentBox>& out) const
{
    if (!SpheresOverlap(ObjectWorldBounds(*this, world), within))
        return 0;
    const Sphere local{Mat4x4::TransformPoint(within.centre, Mat4x4::Invert(world)),
                       within.radius / ObjectScaleOf(world)};
    int32_t added = CollectPlacedBoxes(boxes, world, local, include, owner, out);
    // There is no separate flag word here, so the detail bits are looked up in include. Level 0
    // adds to the own boxes rather than replacing them, and gets the world-space sphere, not
    // local.
    if ((flags & kFlagCollideLevel0) != 0 && (include & kLodDetailBits) != 0)
        if (const NodeObject_Z* level0 = dynamic_cast<const NodeObject_Z*>(LevelObject(0)))
            added += level0->CollectBoxes(world, within, include, exclude, owner, out);
    return added;
}

int32_t Lod_Z::CollectSpheres(const Mat4x4& world, const Sphere& within, uint32_t include, uint32_t exclude,
                              uint32_t owner, std::vector<EnvironmentSphere>& out) const
{
    if (!SpheresOverlap(ObjectWorldBounds(*this, world), within))
        return 0;
    int32_t added = CollectPlacedSpheres(spheres, world, within, include, owner, out);
    if ((flags & kFlagCollideLevel0) != 0 && (include & kLodDetailBits) != 0)
        if (const NodeObject_Z* level0 = dynamic_cast<const NodeObject_Z*>(LevelObject(0)))
            added += level0->CollectSpheres(world, within, include, exclude, owner, out);
    return added;
}

int32_t Lod_Z::CollectTriangles(const Mat4x4& world, const Sphere& within, uint64_t include, uint64_t exclude,
                                uint32_t owner, int32_t limit, std::vector<EnvironmentTriangle>& out) const
{
    return CollectLevelTriangles(world, within, include, exclude, owner, limit, out, nullptr);
}

int32_t Lod_Z::CollectLevelTriangles(const Mat4x4& world, const Sphere& within, uint64_t include, uint64_t exclude,
                                     uint32_t owner, int32_t limit, std::vector<EnvironmentTriangle>& out,
                                     uint32_t* pending) const
{
    if ((flags & kFlagCollideLevel0) != 0)
        return 0;
    for (uint32_t i = 0; i < levels.GetCount(); ++i) {
        Object_Z* object = LevelObject(i);
        if (object == nullptr)
            continue;
        if (!LodResident(*object)) {
            // pending is set but not cleared, so the caller has to zero it first. With a streamed
            // mesh at level 0 still loading and level 1 resident, it becomes 1 and the triangles
            // come from level 1, which tells the caller that a finer set is still to come.
            if (pending != nullptr && object->type == static_cast<uint16_t>(ObjectType::Mesh) &&
                (object->flags & kLodStreamedMesh) != 0)
                *pending = 1;
            continue;
        }
        const auto* shapes = dynamic_cast<const NodeObject_Z*>(object);
        // The first resident level ends the search even if it is no NodeObject_Z or yields no
        // triangles; no coarser level is tried after it.
        return shapes != nullptr ? shapes->CollectTriangles(world, within, include, exclude, owner, limit, out) : 0;
    }
    return 0;
}

bool Lod_Z::FindNearestCurvePoint(Node_Z& node, ObjectDatas_Z*, const Segment& segment, CurvePointResult& out)
{
    if (node.worldMatrix == nullptr)
        return false;
    const Mat4x4& world = node.GetWorldMatrix();
    if (!SegmentReachesSphere(segment, ObjectWorldBounds(*this, world)))
        return false;
    const Segment local = SegmentToObjectSpace(segment, Mat4x4::Invert(world));
    NearestObjectHit best;
    // Both volume kinds take part with all mask bits included and none excluded, which still
    // leaves out volumes with mask 0. The node's data is unused, so its no-collision flag has no
    // effect on this search.
    const uint32_t everything[4] = {~0u, kLodTestBoxes | kLodTestSpheres, 0, 0};
    LodNearestVolume(
        *this, LodMasks(everything), best,
        [&](const OrientedBox& box, RayHit& hit) { return IntersectRayOrientedBox(box, local, hit); },
        [&](const Sphere& s, RayHit& hit) { return IntersectRaySphere(local, s, hit); });
    if (!best.Found())
        return false;
    const float distance = best.ray.distance * ObjectScaleOf(world);
    // out may already hold a result from an earlier call, so distances are compared in world
    // units, after scaling. A tie keeps the earlier result, and the negated test also turns away a
    // NaN distance.
    if (out.found != 0 && !(distance < out.distance))
        return false;
    out.point = Mat4x4::TransformPoint(best.ray.point, world);
    out.normal = NormalToWorld(best.ray.normal, world);
    out.distance = distance;
    // A local distance of 3 under a scale of 2 is 6 in the world; on a segment of length 12 that
    // gives 0.5. A segment without length gives 0 instead of a division by zero.
    out.parameter = segment.length > 0.0f ? std::clamp(distance / segment.length, 0.0f, 1.0f) : 0.0f;
    out.node = &node;
    out.object = this;
    out.curve = best.ray.primitiveIndex;
    out.found = 1;
    return true;
}
