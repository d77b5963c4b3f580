/*
 * Tests rays and spheres against the boxes and spheres attached to a skeleton's bones, and builds
 * the skeleton's bounding sphere from its bone spheres. The queries start from a SkelNodeFrame
 * taken from the node, which carries them from world space into skeleton space; all but the point
 * collection then go on into each bone's space. Results return through the bone's matrix and then
 * the node's. Shapes are filtered by the same two helpers throughout the queries, while the bounds
 * stay in skeleton space and need no node.
 */
#include "engine/anim/Skel_Z.h"

#include "engine/collision/BoxTests.h"
#include "engine/collision/RayQueries.h"
#include "engine/collision/SphereContacts.h"
#include "engine/collision/ContactList.h"
#include "engine/scene/Node_Z.h"

#include <cmath>
#include <string_view>

// Gathers once what the queries need from a node, so that testing many shapes doesn't repeat the
// inversion. The node's own inverse is preferred, and one is computed only when it has none. A
// frame describes the node's pose at this moment, so build a new one after the node moves.
SkelNodeFrame SkelNodeFrame::FromNode(Node_Z& node)
{
    SkelNodeFrame frame;
    frame.world = node.GetWorldMatrix();
    const Mat4x4* inverse = node.GetInverseWorldMatrix();
    frame.inverse = inverse ? *inverse : Mat4x4::Invert(frame.world);
    frame.rotation = node.worldRotation;
    frame.node = &node;
    frame.object = node.object;
    return frame;
}

// Keeps the direction at unit length and moves any scale into the length: a ray of length 10
// carried through a matrix that doubles sizes comes out with length 20. If the direction collapses
// to zero, only the origin changes, which avoids a division by zero.
Segment CarrySegment(const Segment& ray, const Mat4x4& m)
{
    Segment out = ray;
    out.origin = Mat4x4::TransformPoint(ray.origin, m);
    const Vec3f direction = Mat4x4::RotateVector(ray.direction, m);
    const float stretch = direction.Length();
    if (stretch > 0.0f) {
        out.direction = direction / stretch;
        out.length = ray.length * stretch;
    }
    return out;
}

namespace {

constexpr float kNoShapeHit = 1e10f;

// Exclusion wins over inclusion. A mask of 0x6 with include 0x2 and exclude 0x4 is rejected
// although an included bit matches, and an include word of zero selects nothing.
bool ShapeSelected(uint32_t mask, uint32_t includeLow, uint32_t excludeLow)
{
    return (mask & excludeLow) == 0 && (mask & includeLow) != 0;
}

bool BoneShapeUsable(const BoneNode_Z* bone)
{
    return bone && (bone->flags & BoneNode_Z::kFlagNoShapes) == 0;
}

struct NearestBoneShape {
    RayHit local;
    uint32_t index = 0;
    uint32_t mask = 0;
    uint32_t kind = 0;
    BoneNode_Z* bone = nullptr;
};

// Reads the scale from the first row alone, so the radii and extents computed with it are right
// only for matrices that scale equally on the three axes.
float ScaleOfMatrix(const Mat4x4& m)
{
    return m.Row(0).Length();
}

} // namespace

// The low word of include is matched against shape masks and its high word picks which lists are
// searched, so a call without any kind bit in the high word finds nothing. Of exclude, only the
// low word is used. The caller's hit is both input and output: it is replaced only by a nearer
// one, so a single record can be passed through several skeletons in turn.
bool Skel_Z::RayCastBoneShapes(const SkelNodeFrame& frame, const Segment& ray, BoneShapeHit& hit, uint64_t include,
                               uint64_t exclude)
{
    const auto includeLow = static_cast<uint32_t>(include);
    const auto includeHigh = static_cast<uint32_t>(include >> 32);
    const auto excludeLow = static_cast<uint32_t>(exclude);
    const Segment skelRay = CarrySegment(ray, frame.inverse);
    NearestBoneShape best;
    best.local.distance = kNoShapeHit;
    // Shared by the three lists: filters the shape, carries the ray into its bone's space and
    // records which shape was hit. The same best.local goes into each test, so a later shape sees
    // the distance left by an earlier one.
    const auto tryShape = [&](BoneNode_Z* bone, uint32_t mask, uint32_t kind, uint32_t index, auto&& test) {
        if (!BoneShapeUsable(bone) || !ShapeSelected(mask, includeLow, excludeLow))
            return;
        const Segment boneRay = CarrySegment(skelRay, bone->InverseMatrix());
        if (test(boneRay, best.local)) {
            best.index = index;
            best.mask = mask;
            best.kind = kind;
            best.bone = bone;
        }
    };
    if (includeHigh & BoneShapeKinds::kBoxes)
        for (uint32_t i = 0; i < boxes.GetCount(); ++i)
            tryShape(boxes[i].bone, boxes[i].mask, BoneShapeKinds::kBoxes, i, [&](const Segment& r, RayHit& h) {
                return IntersectRayOrientedBox(boxes[i].box, r, h);
            });
    const auto sphereList = [&](DynArray_Z<BoneSphere_Z, 8>& list, uint32_t kind) {
        for (uint32_t i = 0; i < list.GetCount(); ++i)
            tryShape(list[i].bone, list[i].mask, kind, i, [&](const Segment& r, RayHit& h) {
                return IntersectRaySphere(r, Sphere{list[i].centre, list[i].radius}, h);
            });
    };
    if (includeHigh & BoneShapeKinds::kSpheresB)
        sphereList(spheresB, BoneShapeKinds::kSpheresB);
    if (includeHigh & BoneShapeKinds::kSpheresA)
        sphereList(spheresA, BoneShapeKinds::kSpheresA);
    if (best.bone == nullptr || best.local.distance >= kNoShapeHit)
        return false;
    // The local point goes through the bone's matrix first and the node's second. The distance is
    // then measured again in world units, because the local one is in the bone's scale and can't
    // be compared with the caller's hit.
    const Vec3f point = Mat4x4::TransformPoint(Mat4x4::TransformPoint(best.local.point, best.bone->WorldMatrix()), frame.world);
    const float distance = (point - ray.origin).Length();
    // On equal distances the earlier hit stays.
    if (hit.valid && hit.contact.distance <= distance)
        return false;
    hit.contact.point = point;
    hit.contact.pointW = 1.0f;
    hit.contact.distance = distance;
    Vec3f normal = Quat::RotateVector(Quat::Mul(frame.rotation, best.bone->worldQuat), best.local.normal);
    const float lengthSq = normal.LengthSq();
    // The normal is turned by the rotations alone, so matrix scale doesn't enter it. It is brought
    // back to unit length only when its squared length is off by more than 0.0001, and a zero
    // normal is left as it is rather than divided by zero.
    if (std::fabs(lengthSq - 1.0f) > 0.0001f && lengthSq > 0.0f)
        normal = normal / std::sqrt(lengthSq);
    hit.contact.normal = normal;
    hit.contact.normalW = 0.0f;
    hit.node = frame.node;
    hit.object = frame.object;
    hit.skeleton = this;
    hit.bone = best.bone;
    hit.valid = true;
    // The index counts within one list only. The kind stored in surfaceFlagsHigh is needed to know
    // which list it refers to.
    hit.shapeIndex = best.index;
    hit.surfaceFlagsLow = best.mask;
    hit.surfaceFlagsHigh = best.kind;
    return true;
}

namespace {

void FillBoneContact(ContactList& contacts, const Vec3f& point, float separation, const Vec3f& normal, uint32_t mask,
                     uint32_t kind)
{
    Contact& contact = contacts.contacts[contacts.AddContact()];
    contact.position = point;
    contact.depth = separation;
    contact.normal = normal;
    contact.material[1] = mask;
    contact.material[2] = kind;
}

} // namespace

// Works in two stages: each touching shape adds a contact in its bone's space, which finish moves
// into skeleton space, and a closing loop moves the new contacts into world space. The filter
// words are split as in RayCastBoneShapes.
bool Skel_Z::CollideBoneShapes(const SkelNodeFrame& frame, const Sphere& query, ContactList& contacts, uint64_t include,
                               uint64_t exclude)
{
    const auto includeLow = static_cast<uint32_t>(include);
    const auto includeHigh = static_cast<uint32_t>(include >> 32);
    const auto excludeLow = static_cast<uint32_t>(exclude);
    const Sphere skelQuery{Mat4x4::TransformPoint(query.centre, frame.inverse), query.radius * ScaleOfMatrix(frame.inverse)};
    // Remembers where this call's contacts begin, so that while the list has room the closing loop
    // doesn't transform contacts that were there before.
    const int32_t firstNew = contacts.count;
    // Finishes the contacts this shape added: into the skeleton's space and tagged with the index.
    const auto finish = [&](int32_t from, BoneNode_Z& bone, uint32_t index) {
        const Mat4x4 world = bone.WorldMatrix();
        const float scale = ScaleOfMatrix(world);
        for (int32_t c = from; c < contacts.count; ++c) {
            Contact& contact = contacts.contacts[c];
            contact.position = Mat4x4::TransformPoint(contact.position, world);
            contact.normal = Quat::RotateVector(bone.worldQuat, contact.normal);
            contact.depth *= scale;
            contact.extra[2] = index;
        }
    };
    // The query sphere was already scaled into skeleton space, so only the bone's own inverse is
    // applied here, to the centre and to the radius alike.
    const auto boneQuery = [&](BoneNode_Z& bone) {
        const Mat4x4 inverse = bone.InverseMatrix();
        return Sphere{Mat4x4::TransformPoint(skelQuery.centre, inverse), skelQuery.radius * ScaleOfMatrix(inverse)};
    };
    if (includeHigh & BoneShapeKinds::kBoxes) {
        for (uint32_t i = 0; i < boxes.GetCount(); ++i) {
            BoneBox_Z& shape = boxes[i];
            if (!BoneShapeUsable(shape.bone) || !ShapeSelected(shape.mask, includeLow, excludeLow))
                continue;
            const Sphere local = boneQuery(*shape.bone);
            RayHit touch;
            touch.distance = local.radius;
            if (!SphereBoxContact(local, shape.box, touch))
                continue;
            const int32_t from = contacts.count;
            const float separation = PointInOrientedBox(shape.box, local.centre) ? local.radius - touch.distance : touch.distance;
            FillBoneContact(contacts, touch.point, separation, touch.normal, shape.mask, BoneShapeKinds::kBoxes);
            finish(from, *shape.bone, i);
        }
    }
    const auto sphereList = [&](DynArray_Z<BoneSphere_Z, 8>& list) {
        for (uint32_t i = 0; i < list.GetCount(); ++i) {
            BoneSphere_Z& shape = list[i];
            if (!BoneShapeUsable(shape.bone) || !ShapeSelected(shape.mask, includeLow, excludeLow))
                continue;
            const Sphere local = boneQuery(*shape.bone);
            const Vec3f offset = local.centre - shape.centre;
            const float reach = local.radius + shape.radius;
            // Compares squares to save a root for shapes out of reach. Spheres that just touch,
            // with the distance equal to the summed radii, don't count as a contact.
            if (offset.LengthSq() >= reach * reach)
                continue;
            const float distance = offset.Length();
            // Nearly coincident centres give no usable direction, so a fixed unit axis stands in
            // and the division by a tiny distance is avoided.
            const Vec3f normal = distance <= 1e-6f ? Vec3f{0.0f, 0.0f, 1.0f} : offset / distance;
            const int32_t from = contacts.count;
            // The point lies on the shape's surface, and the separation is measured from there to
            // the query's centre, not to its surface. With a query radius of 1, a shape radius of
            // 2 and centres 2.5 apart, the spheres touch (2.5 < 3) and the separation is 0.5; it
            // turns negative once the centre is inside the shape.
            FillBoneContact(contacts, shape.centre + normal * shape.radius, distance - shape.radius, normal, shape.mask,
                            BoneShapeKinds::kSpheresB);
            finish(from, *shape.bone, i);
        }
    };
    if (includeHigh & BoneShapeKinds::kSpheresB)
        sphereList(spheresB);
    if (includeHigh & BoneShapeKinds::kSpheresA)
        sphereList(spheresA);
    if (contacts.count == firstNew && contacts.count < ContactList::kCapacity)
        return false;
    // Into world space; a full list only rewrote its last record.
    const int32_t start = contacts.count >= ContactList::kCapacity && firstNew >= ContactList::kCapacity
                              ? ContactList::kCapacity - 1
                              : firstNew;
    for (int32_t c = start; c < contacts.count; ++c) {
        Contact& contact = contacts.contacts[c];
        contact.position = Mat4x4::TransformPoint(contact.position, frame.world);
        contact.normal = Quat::RotateVector(frame.rotation, contact.normal);
    }
    return true;
}

// Appends a world-space copy of each selected box the query touches. The vector isn't cleared, so
// records from several skeletons can be gathered in it, and the return value counts only those
// added here.
int32_t Skel_Z::CollectBoneBoxes(const SkelNodeFrame& frame, const Sphere& query, std::vector<BoneBoxRecord>& out,
                                 uint32_t includeLow, uint32_t excludeLow)
{
    const Vec3f skelCentre = Mat4x4::TransformPoint(query.centre, frame.inverse);
    const float skelRadius = query.radius * ScaleOfMatrix(frame.inverse);
    int32_t added = 0;
    for (BoneBox_Z& shape : boxes) {
        if (!BoneShapeUsable(shape.bone) || !ShapeSelected(shape.mask, includeLow, excludeLow))
            continue;
        const Mat4x4 inverse = shape.bone->InverseMatrix();
        const Vec3f centre = Mat4x4::TransformPoint(skelCentre, inverse) - shape.box.Centre();
        const float radius = skelRadius * ScaleOfMatrix(inverse);
        float excess = 0.0f;
        bool touches = true;
        // Sums the squared distance by which the centre lies outside the box on each axis, and
        // stops once it exceeds the squared radius. For half extents of 1 and a centre 2 along the
        // first axis the excess is 1, so a radius of 1 still touches.
        for (int axis = 0; axis < 3 && touches; ++axis) {
            const float along = std::fabs(Vec3f::Dot(centre, shape.box.Axis(axis))) - shape.box.Extent(axis);
            if (along > 0.0f)
                excess += along * along;
            touches = excess <= radius * radius;
        }
        if (!touches)
            continue;
        const Mat4x4 toWorld = Mat4x4::Mul(shape.bone->WorldMatrix(), frame.world);
        const float scale = ScaleOfMatrix(toWorld);
        Vec3f axes[3];
        for (int axis = 0; axis < 3; ++axis) {
            // The scale is taken out of the axes here because it goes into the half extents below;
            // leaving it in both would apply it twice.
            axes[axis] = Mat4x4::RotateVector(shape.box.Axis(axis), toWorld);
            if (scale > 0.0f)
                axes[axis] = axes[axis] / scale;
        }
        BoneBoxRecord record;
        MakeOrientedBoxFrame(record.frame, axes[0], axes[1], axes[2], Mat4x4::TransformPoint(shape.box.Centre(), toWorld),
                             shape.box.halfExtents * scale);
        record.mask = shape.mask;
        out.push_back(record);
        ++added;
    }
    return added;
}

// The counterpart of CollectBoneBoxes for the spheresB list; spheresA is not searched. The test
// runs in skeleton space, and only spheres that pass are carried on into world space. Like the box
// version, it appends to the vector.
int32_t Skel_Z::CollectBonePoints(const SkelNodeFrame& frame, const Sphere& query, std::vector<BonePointRecord>& out,
                                  uint32_t includeLow, uint32_t excludeLow)
{
    const Vec3f skelCentre = Mat4x4::TransformPoint(query.centre, frame.inverse);
    const float skelRadius = query.radius * ScaleOfMatrix(frame.inverse);
    int32_t added = 0;
    for (BoneSphere_Z& shape : spheresB) {
        if (!BoneShapeUsable(shape.bone) || !ShapeSelected(shape.mask, includeLow, excludeLow))
            continue;
        const Mat4x4 world = shape.bone->WorldMatrix();
        const Sphere placed{Mat4x4::TransformPoint(shape.centre, world), shape.radius * ScaleOfMatrix(world)};
        const float reach = placed.radius + skelRadius;
        if ((placed.centre - skelCentre).LengthSq() >= reach * reach)
            continue;
        out.push_back({{Mat4x4::TransformPoint(placed.centre, frame.world), placed.radius * ScaleOfMatrix(frame.world)},
                       shape.mask});
        ++added;
    }
    return added;
}

namespace {

constexpr std::string_view kBoundsMarkerNames[] = {"LOD",  "SHADOW",     "KICK",     "NFADE",
                                                   "FADE", "SOUNDSTART", "SOUNDEND", "STENCILLENGTH"};

bool IsBoundsMarker(NameKey_Z key)
{
    for (std::string_view name : kBoundsMarkerNames)
        if (key == NameKeyOf(std::string(name).c_str()))
            return true;
    return false;
}

// Grows bounds to the smallest sphere around both. Radius 1 at x = 0 merged with radius 1 at x = 4
// gives radius 3 at x = 2, which spans -1 to 5.
void MergeBoundingSphere(Sphere& bounds, const Sphere& other)
{
    const Vec3f offset = other.centre - bounds.centre;
    const float distance = offset.Length();
    if (distance + other.radius <= bounds.radius)
        return;
    if (distance + bounds.radius <= other.radius) {
        bounds = other;
        return;
    }
    const float radius = (distance + bounds.radius + other.radius) * 0.5f;
    // The distance can't be zero here: of two spheres with the same centre one contains the other,
    // and that case has already returned.
    bounds.centre = bounds.centre + offset * ((radius - bounds.radius) / distance);
    bounds.radius = radius;
}

} // namespace

// Adds the bone spheres, as currently posed, to the bounds. While kFlagBoundsUnset is set the
// first sphere replaces the old bounds and clears the flag; afterwards the bounds can only grow,
// so set the flag first for a fresh fit. If there are only marker spheres, the result is false and
// both bounds and flag stay untouched.
bool Skel_Z::ComputeBounds()
{
    if (spheresA.GetCount() == 0 && spheresB.GetCount() == 0)
        return false;
    bool merged = spheresA.GetCount() != 0;
    const auto merge = [this](const BoneSphere_Z& shape) {
        const Mat4x4 world = shape.bone->WorldMatrix();
        const Sphere placed{Mat4x4::TransformPoint(shape.centre, world), shape.radius * ScaleOfMatrix(world)};
        if (GetFlags() & kFlagBoundsUnset) {
            bounds = placed;
            RemoveFlags(kFlagBoundsUnset);
        } else {
            MergeBoundingSphere(bounds, placed);
        }
    };
    for (const BoneSphere_Z& shape : spheresA)
        merge(shape);
    for (const BoneSphere_Z& shape : spheresB) {
        // Spheres with a marker name are kept out of the bounds, and they don't make the result
        // true either.
        if (IsBoundsMarker(shape.nameKey))
            continue;
        merge(shape);
        merged = true;
    }
    return merged;
}
