#pragma once

#include "engine/maths/Mat4x4.h"
#include "engine/maths/Vec3f.h"
#include "engine/scene/Object_Z.h"

#include <cstdint>
#include <vector>

class Renderer_Z;
struct EnvironmentBox;
struct EnvironmentSphere;
struct EnvironmentTriangle;

class Node_Z;
class ObjectDatas_Z;
struct ContactList;
struct MoveHit;
struct OrientedBox;
struct Segment;
struct Sphere;

/// The caller's hit report of a spatial query: the hit byte the tests set and, for box tests,
/// the contact list.
struct SeadHitReport {
    uint8_t hit = 0;
    ContactList* contacts = nullptr;
    /// The movers' record of the nearest ray or sweep contact, when the caller wants one.
    MoveHit* nearest = nullptr;
};

/// What a query hands to an object's geometry tests: the candidate node and its data, the
/// query's shape, the caller's hit report and four caller values passed through unchanged (the
/// first is the test flag word).
struct ObjectTestArgs {
    Node_Z* node;
    ObjectDatas_Z* datas;
    const void* shape;          ///< a Segment, a Sphere or a swept sphere (Segment with its radius)
    SeadHitReport* report;
    uint32_t values[4];
};

/// What FindNearestCurvePoint found: the nearest point of an object's path curves to a segment,
/// in the world.
struct CurvePointResult {
    Vec3f point;
    float distance = 0.0f;      ///< from the segment's origin to the point
    Vec3f normal;               ///< the curve's side normal (horizontal)
    float parameter = 0.0f;     ///< where along the curve, 0 to 1
    Node_Z* node = nullptr;
    Object_Z* object = nullptr;
    int32_t curve = -1;
    uint8_t found = 0;
};

/// An Object_Z with the node-facing operations that the spatial queries and nodes call on
/// placed objects: binding to a node and the geometry tests. Object classes with geometry
/// derive from it; a plain Object_Z binds its bounds and answers no hit.
class NodeObject_Z : public Object_Z {
public:
    /// Fills the node's bounds with this object's bounds through the node's world matrix.
    virtual void bind(Node_Z& node, ObjectDatas_Z* datas);
    /// The sphere of args.shape tested with the downward direction, through Collide.
    virtual bool CollideSphere(const ObjectTestArgs& args);
    virtual bool Collide(const ObjectTestArgs& args);
    virtual bool CollideBox(const ObjectTestArgs& args);
    virtual bool CollideQueryA(const ObjectTestArgs& args);
    virtual bool CollideQueryB(const ObjectTestArgs& args);
    /// A count of what the swept sphere meets, at most maximum.
    virtual int32_t CollideQueryF(const ObjectTestArgs& args, const Vec3f& direction, float distance, int32_t maximum);
    virtual bool TestPoint(Node_Z& node, ObjectDatas_Z* datas, const void* shape, SeadHitReport* report);
    /// The sphere named by key in the object's space (level-of-detail meshes carry named
    /// spheres); false when the object has none of that name.
    virtual bool FindNamedSphere(uint32_t key, Sphere& out) const;
    /// The box named by key in the object's space (meshes carry named boxes); false when the
    /// object has none of that name.
    virtual bool FindNamedBox(uint32_t key, OrientedBox& out) const;
    /// How far a sphere in the object's space reaches into the object: negative when it does not
    /// reach it. A plain object is never reached.
    virtual float MeasureSphereReach(const Sphere& sphere) const;
    /// The object's collision shape set, walked from cursor 0: the next sphere (box) in the
    /// object's space whose flag word has a bit of include and none of exclude, the cursor moved
    /// past it; false when there are no more. A plain object has none.
    virtual bool NextCollisionSphere(uint32_t& cursor, uint32_t include, uint32_t exclude, Sphere& out) const;
    virtual bool NextCollisionBox(uint32_t& cursor, uint32_t include, uint32_t exclude, OrientedBox& out) const;
    /// The physics world's collectors: the object's collision boxes (spheres, triangles) carried
    /// into the world by the node's matrix that reach into the sphere, appended to out with the
    /// owner key; boxes and spheres whose flag word has a bit of include and none of exclude.
    /// Each answers the count appended; a plain object has none.
    virtual int32_t CollectBoxes(const Mat4x4& world, const Sphere& within, uint32_t include, uint32_t exclude,
                                 uint32_t owner, std::vector<EnvironmentBox>& out) const;
    virtual int32_t CollectSpheres(const Mat4x4& world, const Sphere& within, uint32_t include, uint32_t exclude,
                                   uint32_t owner, std::vector<EnvironmentSphere>& out) const;
    /// Triangles whose material mask has a bit of include and none of exclude; this call appends
    /// at most limit.
    virtual int32_t CollectTriangles(const Mat4x4& world, const Sphere& within, uint64_t include, uint64_t exclude,
                                     uint32_t owner, int32_t limit, std::vector<EnvironmentTriangle>& out) const;
    /// The point of the object's path curves nearest to the segment (origin, unit direction,
    /// length) near enough to it, through the node; false when none (a plain object has none).
    virtual bool FindNearestCurvePoint(Node_Z& node, ObjectDatas_Z* datas, const Segment& segment,
                                       CurvePointResult& out);
    /// The object's material of that name (the last of its list); null when it has none.
    virtual Handle_Z FindMaterial(NameKey_Z key) const;
    /// Draws the node's instance with the replacement in place of the object's material of that
    /// name, through the node's data; false when the object has no such material or the data
    /// cannot hold it.
    virtual bool BindMaterial(ObjectDatas_Z* datas, NameKey_Z key, Handle_Z replacement);
    /// The point of the face's patch at (u, v) in the object's space (curved surfaces); false
    /// when the object has no such face.
    virtual bool GetPatchPoint(int32_t face, float u, float v, Vec3f& out);

    /// What a hold (a ledge a mover hangs from) says at the parameter t along it: two distances,
    /// two candidate hang points and its flags (bit 1 and bit 2 refuse the first and second
    /// candidate). The node's world matrix carries the object's space into the world, where the
    /// hit point and the answer are. Objects without holds answer with both candidates at the
    /// hit point and distances that never refuse.
    struct HoldInfo {
        float a1 = 1e10f;
        float a2 = 1e10f;
        Vec3f first;
        Vec3f second;
        uint32_t flags = 0;
    };
    virtual void GetHoldInfo(const Mat4x4& world, float t, const Vec3f& hitPoint, HoldInfo& out);
    /// Gives the object's vertex buffers back (an own one to the renderer, a pooled one to its
    /// pool) and forgets them; objects without device buffers have nothing to give.
    virtual void ReleaseVertexBuffers(Renderer_Z& renderer);

    /// bind for any object: the NodeObject_Z's own, else the plain bounds transform.
    static void BindObject(Object_Z& object, Node_Z& node, ObjectDatas_Z* datas);
};
