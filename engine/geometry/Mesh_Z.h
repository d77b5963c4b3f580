#pragma once

#include "engine/geometry/CollisionTree.h"
#include "engine/geometry/MeshChannels.h"
#include "engine/geometry/MeshRecords.h"
#include "engine/geometry/Points_Z.h"
#include "engine/kernel/DynArray_Z.h"
#include "engine/maths/Mat4x4.h"
#include "engine/scene/HandleList.h"

#include <cstdint>
#include <vector>

class AnimNameTable;

/// The resource of a drawable model: a Points_Z with its vertex groups, its collision
/// description (spheres, boxes, a box tree of triangles, edges over packed points), its channels,
/// the objects it refers to and its materials. Its device buffers and drawing belong to its PC
/// form, which reads the payload with the parts given here. Owned by the class manager; main
/// thread; mesh space.
class Mesh_Z : public Points_Z {
public:
    static constexpr uint32_t kFlagMesh = 0xC00000;
    /// Object flag: the vertex groups are bound to animation slots.
    static constexpr uint32_t kFlagAnimatedGroups = 0x2;
    static constexpr float kDefaultVolumeLength = 1.5f;

    /// The payload lists of a mesh, read aside before they replace the mesh's own.
    struct Payload {
        PointList points;
        AttributeList attributes;
        DynArray_Z<MeshPair, 8> pairs;
        DynArray_Z<Vec3f, 8> floatTriples;
        std::vector<MeshVertexGroup> groups;
        std::vector<DynArray_Z<MeshPair, 8>> groupLists;
        HandleList materials;
        CollisionNodes treeNodes;
        DynArray_Z<CollisionTriangle, 8> triangles;
        DynArray_Z<CollisionEdge, 8> edges;
        MeshChannels channels;
        DynArray_Z<QuantizedPoint, 8> packedPoints;
    };

    Mesh_Z();

    /// Reads the leading part: the object's key part, the reference list, the fade-in, volume
    /// and maximum distances, the collision spheres and boxes. False, logged and unchanged when
    /// the bytes run short or a count runs past them.
    bool ReadKey(ByteReader& cursor) override;
    /// The neutral mesh has no device buffers to read its geometry into: refused, logged.
    bool Load(ByteReader& cursor) override;
    /// The data key, the references and the materials become handles.
    void LinkHandles() override;
    /// For a mesh with animated groups (object flag bit 1), each vertex group's animation key
    /// becomes its animation slot (the animation manager's bone-name slot, added on first use).
    void PostLink() override;
    /// After a streamed payload: each material key becomes the handle of the last reference
    /// whose object carries that key; a key that no reference carries becomes the null handle.
    void Relink() override;
    /// Clears the leading-part values.
    void Reset() override;
    /// Empties every payload list.
    void Minimize() override;
    /// Marks as an Object_Z; when newly marked, its references and then its materials.
    bool Mark() override;
    /// The reference list becomes a copy of handles.
    void SetHandleList(const HandleList& handles) override;
    /// The object's fade with the mesh's own fade-in and maximum distances.
    float ComputeDrawFade(DrawContext& context, ObjectDatas_Z* datas, int32_t& level, float& second) override;
    /// The count of the float-triple list.
    uint32_t GetElementCount() const override;
    /// The collision queries, each on the slot its callers use: the segment cast is Collide, the
    /// swept sphere CollideQueryA, the sphere contacts CollideBox (into the report's contact
    /// list). The masks are the caller values: include = values[0] | values[1] << 32, exclude =
    /// values[2] | values[3] << 32. A mesh with object flag bit 1 (animated groups), or whose data
    /// object has flag bit 1, never answers. The include high word picks the shapes: 0x80 the
    /// boxes (kind (mask, 0x80)), 0x100 the spheres (kind (mask, 0x100)); the triangles are always
    /// walked through the tree (kind (material mask, 0)); the cast and the sweep answer only when
    /// it has one of 0x1C0; the contacts test the edges instead of the triangles with 0x20.
    /// Hits go into the report's MoveHit when it holds no hit or a farther one (kind in its
    /// surface words, element in primitiveIndex); contacts keep the node's handle in extra word 1.
    bool Collide(const ObjectTestArgs& args) override;
    bool CollideQueryA(const ObjectTestArgs& args) override;
    bool CollideBox(const ObjectTestArgs& args) override;
    /// The nearest point of the edges with mask bit 0 to the segment, within 0.17 of it.
    bool FindNearestCurvePoint(Node_Z& node, ObjectDatas_Z* datas, const Segment& segment,
                               CurvePointResult& out) override;
    /// The tree walks' view of the mesh's tree, triangles, packed points and materials.
    CollisionTreeView TreeView() const;
    /// Whether a query over this mesh for that data object may answer at all.
    bool AnswersQueries(const ObjectDatas_Z* datas) const;
    ~Mesh_Z() override;

    /// The mesh's holds are its collision edges: the one nearest the hit point (through the
    /// node's matrix) answers, with its length as a1, the length from its first end to the
    /// fraction t as a2, and its two ends as the candidates; no flags. A mesh without edges
    /// answers as an object without holds.
    void GetHoldInfo(const Mat4x4& world, float t, const Vec3f& hitPoint, HoldInfo& out) override;

    /// The first element list (collision spheres): the next record from cursor on with a bit of
    /// include and none of exclude, the cursor moved past it; null when none.
    const CollisionSphere* NextElementA(uint32_t& cursor, uint32_t include, uint32_t exclude) const;
    const CollisionSphere* FindElementA(uint32_t& cursor, uint32_t key) const;
    uint32_t CountElementsA(uint32_t include, uint32_t exclude) const;
    /// The same over the second element list (collision boxes).
    const CollisionBox* NextElementB(uint32_t& cursor, uint32_t include, uint32_t exclude) const;
    const CollisionBox* FindElementB(uint32_t& cursor, uint32_t key) const;
    /// The first collision sphere whose id is the key: the mesh's named points.
    bool FindNamedSphere(uint32_t key, Sphere& out) const override;
    /// The first collision box whose id is the key, as an oriented box in the mesh's space.
    bool FindNamedBox(uint32_t key, OrientedBox& out) const override;
    bool NextCollisionSphere(uint32_t& cursor, uint32_t include, uint32_t exclude, Sphere& out) const override;
    bool NextCollisionBox(uint32_t& cursor, uint32_t include, uint32_t exclude, OrientedBox& out) const override;
    /// The collectors of the physics world: boxes and spheres whose mask has a bit of include
    /// (exclude is not read) and that the sphere touches, in the world; triangles through the
    /// tree, their world forms kept in the collision triangle cache under (mesh, leaf) and rebuilt
    /// when the world matrix's hash changes, their material mask as surface code.
    int32_t CollectBoxes(const Mat4x4& world, const Sphere& within, uint32_t include, uint32_t exclude, uint32_t owner,
                         std::vector<EnvironmentBox>& out) const override;
    int32_t CollectSpheres(const Mat4x4& world, const Sphere& within, uint32_t include, uint32_t exclude,
                           uint32_t owner, std::vector<EnvironmentSphere>& out) const override;
    int32_t CollectTriangles(const Mat4x4& world, const Sphere& within, uint64_t include, uint64_t exclude,
                             uint32_t owner, int32_t limit, std::vector<EnvironmentTriangle>& out) const override;
    /// How deep the sphere reaches into the mesh's bounding sphere; negative when it stays out.
    float MeasureSphereReach(const Sphere& sphere) const override;
    /// The last material of the mesh's list with that name.
    Handle_Z FindMaterial(NameKey_Z key) const override;
    /// The replacement goes into the mesh data's bound materials at that material's index.
    bool BindMaterial(ObjectDatas_Z* datas, NameKey_Z key, Handle_Z replacement) override;
    /// The index of the last material of that name in the mesh's list; -1 when none.
    int32_t FindMaterialIndex(NameKey_Z key) const;
    uint32_t CountElementsB(uint32_t include, uint32_t exclude) const;

    /// Edge i through the matrix: the point at the fraction of it (into out when given) and the
    /// length to that point. 0 for an unknown edge.
    float CurveLengthAt(const Mat4x4& matrix, uint32_t edge, float fraction, Vec3f* out) const;
    /// Edge i through the matrix: the fraction at that distance from its first end, at most 1,
    /// and the point there. 0 for an unknown edge.
    float CurveParamAtLength(const Mat4x4& matrix, uint32_t edge, float distance, Vec3f& out) const;
    const CollisionEdge* GetEdge(uint32_t i) const { return i < edges.GetCount() ? &edges[i] : nullptr; }
    uint32_t GetEdgeCount() const { return edges.GetCount(); }
    const DynArray_Z<QuantizedPoint, 8>& GetPackedPoints() const { return packedPoints; }

    /// The payload before the geometry block: points, attributes, pairs, float triples, vertex
    /// groups (with their trailing keys for animated groups), group lists, materials and the
    /// collision tree. False on a bad count or short bytes.
    bool ReadPayloadHead(ByteReader& cursor, Payload& out) const;
    /// The payload after the geometry block: the channel block and the packed points; then the
    /// triangles and edges must name packed points. False otherwise.
    static bool ReadPayloadTail(ByteReader& cursor, Payload& out, AnimNameTable* names);
    /// Replaces the payload lists with those read.
    void CommitPayload(Payload& payload);

    HandleList references;          ///< kept in reverse order of storage
    HandleList materials;           ///< the second handle list
    DynArray_Z<CollisionSphere, 8> spheres;
    DynArray_Z<CollisionBox, 8> boxes;
    DynArray_Z<MeshPair, 8> pairs;
    DynArray_Z<Vec3f, 8> floatTriples;  ///< the element array
    std::vector<MeshVertexGroup> groups;
    std::vector<DynArray_Z<MeshPair, 8>> groupLists;
    CollisionNodes treeNodes;
    DynArray_Z<CollisionTriangle, 8> triangles;
    DynArray_Z<CollisionEdge, 8> edges;
    MeshChannels channels;
    DynArray_Z<QuantizedPoint, 8> packedPoints;
    float fadeInDistance = 0.0f;
    float volumeLength = kDefaultVolumeLength;
    float maxDistance = 0.0f;

private:
    /// The two ends of an edge through the matrix; false for an unknown edge.
    bool EdgeEnds(const Mat4x4& matrix, uint32_t edge, Vec3f& a, Vec3f& b) const;
};
