/*
 * Implements the parts of a mesh that need no device buffers: its life cycle, its distance fade,
 * searches over its collision spheres and boxes, and measurements along its collision edges.
 * LinkHandles, PostLink, Reset, Minimize and Mark run the Points_Z step first and then treat the
 * lists added here. The shape searches share templates that differ in their test, and both edge
 * measurements get their end points from EdgeEnds.
 */
#include "engine/geometry/Mesh_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/physics/ColTriangleCache_Z.h"
#include "engine/scene/AnimNameTable.h"
#include "engine/scene/CopyHandleList.h"
#include "engine/scene/Node_Z.h"
#include "engine/render/DrawContext.h"

Mesh_Z::Mesh_Z()
{
    flags |= kFlagMesh;
    type = static_cast<uint16_t>(ObjectType::Mesh);
}

// The triangle cache files its entries under the mesh, so they must go with it; another object
// could later be created at the same address.
Mesh_Z::~Mesh_Z()
{
    if (gData.colTriangleCache != nullptr)
        gData.colTriangleCache->DropOwner(this);
}

bool Mesh_Z::Load(ByteReader& cursor)
{
    LogF(kLogChannel, 0, ">? mesh %08X: only the PC form of a mesh reads its payload (byte %zu)", GetNameKey(),
         cursor.Position());
    return false;
}

void Mesh_Z::LinkHandles()
{
    Points_Z::LinkHandles();
    LinkHandleList(references);
    LinkHandleList(materials);
}

void Mesh_Z::PostLink()
{
    Points_Z::PostLink();
    AnimNameTable* slots = gData.animSlotNames;
    if ((flags & kFlagAnimatedGroups) == 0 || slots == nullptr)
        return;
    // The key is overwritten by its slot index, so this must run once per set of keys: a second
    // pass would look up slot indexes as if they were keys.
    for (MeshVertexGroup& group : groups)
        group.animationKey = static_cast<uint32_t>(slots->IndexOf(group.animationKey));
}

void Mesh_Z::Relink()
{
    // A key left in a handle's place would resolve to whatever object sits at that table index:
    // an unmatched material is absent instead.
    for (Handle_Z& material : materials) {
        // A new handle for each entry keeps a miss from taking over the previous material's match.
        // The references must be linked by now, because the match is made on the keys their
        // objects carry.
        Handle_Z found;
        FindInHandleList(references, found, material.Value());
        material = found;
    }
}

void Mesh_Z::Reset()
{
    Points_Z::Reset();
    fadeInDistance = 0.0f;
    maxDistance = 0.0f;
    volumeLength = kDefaultVolumeLength;
    spheres.Free();
    boxes.Free();
}

void Mesh_Z::Minimize()
{
    Points_Z::Minimize();
    pairs.Free();
    floatTriples.Free();
    // Swapping with an empty temporary releases the vector's storage, which clear() would not do.
    std::vector<MeshVertexGroup>().swap(groups);
    std::vector<DynArray_Z<MeshPair, 8>>().swap(groupLists);
    materials.Free();
    treeNodes.Free();
    triangles.Free();
    edges.Free();
    channels = MeshChannels{};
    packedPoints.Free();
    // Cached triangles were built from the lists just freed, so they are dropped as well.
    if (gData.colTriangleCache != nullptr)
        gData.colTriangleCache->DropOwner(this);
}

bool Mesh_Z::Mark()
{
    // An object that is already marked ends the walk here, which also stops objects that refer to
    // each other from recursing without end.
    if (!Points_Z::Mark())
        return false;
    MarkHandleList(references);
    // Materials that Relink could not match are null handles and are passed over.
    for (const Handle_Z material : materials)
        if (BaseObject_Z* object = material.Get())
            object->Mark();
    return true;
}

void Mesh_Z::SetHandleList(const HandleList& handles)
{
    CopyHandleList(references, handles);
}

float Mesh_Z::ComputeDrawFade(DrawContext& context, ObjectDatas_Z*, int32_t&, float&)
{
    const Node_Z* node = context.currentNode;
    if (node == nullptr || node->worldMatrix == nullptr)
        return 0.0f;
    const Vec3f camera(context.cameraPosition.x, context.cameraPosition.y, context.cameraPosition.z);
    const float distance = (node->GetWorldMatrix().Translation() - camera).Length();
    const float opacity = node->extraFactors[3];
    // With all three distances at 0 and full opacity there is nothing to fade, and drawAlpha keeps
    // the value it came with. An opacity of 0.5 still goes through DistanceFade.
    if (fadeDistance == 0.0f && fadeInDistance == 0.0f && maxDistance == 0.0f && opacity >= 1.0f)
        return distance;
    context.drawAlpha = opacity == 0.0f ? 0.0f
                                        : DistanceFade(fadeDistance, fadeInDistance, maxDistance, context.lodFactor,
                                                       node->worldScale, distance, opacity);
    return distance;
}

uint32_t Mesh_Z::GetElementCount() const
{
    return floatTriples.GetCount();
}

namespace {

bool Passes(uint32_t mask, uint32_t include, uint32_t exclude)
{
    return (mask & include) != 0 && (mask & exclude) == 0;
}

// Start a walk with cursor 0 and repeat until null. The cursor then equals the count, so further
// calls return null at once.
template <class Record>
const Record* NextWithFlags(const DynArray_Z<Record, 8>& list, uint32_t& cursor, uint32_t include, uint32_t exclude)
{
    for (uint32_t i = cursor; i < list.GetCount(); ++i)
        if (Passes(list[i].mask, include, exclude)) {
            cursor = i + 1;
            return &list[i];
        }
    cursor = list.GetCount();
    return nullptr;
}

// Ids may repeat, and repeated calls return each match in turn: for ids 7, 3, 7 and key 7 the
// cursor goes 0, 1, 3, and the next call returns null.
template <class Record>
const Record* NextWithKey(const DynArray_Z<Record, 8>& list, uint32_t& cursor, uint32_t key)
{
    for (uint32_t i = cursor; i < list.GetCount(); ++i)
        if (list[i].id == key) {
            cursor = i + 1;
            return &list[i];
        }
    cursor = list.GetCount();
    return nullptr;
}

// Gives the number of records a full NextWithFlags walk would return for the same masks.
template <class Record>
uint32_t CountWithFlags(const DynArray_Z<Record, 8>& list, uint32_t include, uint32_t exclude)
{
    uint32_t count = 0;
    for (const Record& record : list)
        count += Passes(record.mask, include, exclude) ? 1 : 0;
    return count;
}

} // namespace

const CollisionSphere* Mesh_Z::NextElementA(uint32_t& cursor, uint32_t include, uint32_t exclude) const
{
    return NextWithFlags(spheres, cursor, include, exclude);
}

const CollisionSphere* Mesh_Z::FindElementA(uint32_t& cursor, uint32_t key) const
{
    return NextWithKey(spheres, cursor, key);
}

uint32_t Mesh_Z::CountElementsA(uint32_t include, uint32_t exclude) const
{
    return CountWithFlags(spheres, include, exclude);
}

const CollisionBox* Mesh_Z::NextElementB(uint32_t& cursor, uint32_t include, uint32_t exclude) const
{
    return NextWithFlags(boxes, cursor, include, exclude);
}

const CollisionBox* Mesh_Z::FindElementB(uint32_t& cursor, uint32_t key) const
{
    return NextWithKey(boxes, cursor, key);
}

uint32_t Mesh_Z::CountElementsB(uint32_t include, uint32_t exclude) const
{
    return CountWithFlags(boxes, include, exclude);
}

// Point indexes are checked here as well, so an edge naming a missing point counts as unknown, and
// a and b stay untouched. A packed coordinate of 512 becomes 0.5 before the matrix is applied.
bool Mesh_Z::EdgeEnds(const Mat4x4& matrix, uint32_t edge, Vec3f& a, Vec3f& b) const
{
    const CollisionEdge* record = GetEdge(edge);
    if (!record || record->pointA >= packedPoints.GetCount() || record->pointB >= packedPoints.GetCount())
        return false;
    a = Mat4x4::TransformPoint(packedPoints[record->pointA].Scaled(kPackedPointUnit), matrix);
    b = Mat4x4::TransformPoint(packedPoints[record->pointB].Scaled(kPackedPointUnit), matrix);
    return true;
}

float Mesh_Z::CurveLengthAt(const Mat4x4& matrix, uint32_t edge, float fraction, Vec3f* out) const
{
    Vec3f a;
    Vec3f b;
    if (!EdgeEnds(matrix, edge, a, b))
        return 0.0f;
    // The fraction is not clamped: 1.5 gives a point beyond the second end and one and a half
    // times the edge's length.
    if (out)
        *out = a + (b - a) * fraction;
    return (b - a).Length() * fraction;
}

float Mesh_Z::CurveParamAtLength(const Mat4x4& matrix, uint32_t edge, float distance, Vec3f& out) const
{
    Vec3f a;
    Vec3f b;
    if (!EdgeEnds(matrix, edge, a, b))
        return 0.0f;
    const float length = (b - a).Length();
    // A zero-length edge is all at its first end.
    float fraction = length > kNearZero ? distance / length : 0.0f;
    // On an edge of length 4, distance 3 gives 0.75 and distance 10 is cut to 1, the second end.
    // Lengths are measured after the matrix, so distance is in the matrix's target space.
    if (fraction > 1.0f)
        fraction = 1.0f;
    out = a + (b - a) * fraction;
    return fraction;
}
