/*
 * Gives placed objects their default answers to spatial queries, so a derived class overrides just
 * the tests its geometry supports. The defaults report no hit, no shape or a count of 0, and leave
 * the output arguments untouched, except for the hold query, which fills its result. Binding
 * carries an object's local bounds into the node's world-space sphere, and sphere tests are routed
 * into the general Collide.
 */
#include "engine/scene/NodeObject_Z.h"

#include "engine/maths/Sphere.h"
#include "engine/scene/Node_Z.h"

void NodeObject_Z::bind(Node_Z& node, ObjectDatas_Z*)
{
    const Mat4x4& world = node.GetWorldMatrix();
    node.bounds.centre = Mat4x4::TransformPoint(Vec3f(bounds[0], bounds[1], bounds[2]), world);
    // bounds holds the centre in 0 to 2 and the radius in 3. The scale is read from the first
    // matrix row alone, so it suits uniform scale: radius 2 with a row of length 3 gives 6.
    node.bounds.radius = bounds[3] * world.Row(0).Length();
}

// Recasts the sphere as a downward segment carrying the sphere's radius, so a class that overrides
// Collide gets sphere tests too. The shape must really be a Sphere, as the cast is unchecked.
bool NodeObject_Z::CollideSphere(const ObjectTestArgs& args)
{
    const auto& sphere = *static_cast<const Sphere*>(args.shape);
    Segment down;
    down.origin = sphere.centre;
    down.direction = Vec3f(0.0f, -1.0f, 0.0f);
    down.radius = sphere.radius;
    // Only the shape changes in the copy: the caller's arguments stay as they were, while hits
    // still reach the caller's report. The new shape lives on the stack, so Collide must not keep
    // the pointer.
    ObjectTestArgs repacked = args;
    repacked.shape = &down;
    return Collide(repacked);
}

bool NodeObject_Z::Collide(const ObjectTestArgs&) { return false; }

bool NodeObject_Z::FindNamedSphere(uint32_t, Sphere&) const { return false; }
bool NodeObject_Z::FindNamedBox(uint32_t, OrientedBox&) const { return false; }
bool NodeObject_Z::NextCollisionSphere(uint32_t&, uint32_t, uint32_t, Sphere&) const { return false; }
bool NodeObject_Z::NextCollisionBox(uint32_t&, uint32_t, uint32_t, OrientedBox&) const { return false; }
// Any negative value means not reached; 0 would not.
float NodeObject_Z::MeasureSphereReach(const Sphere&) const { return -1.0f; }
int32_t NodeObject_Z::CollectBoxes(const Mat4x4&, const Sphere&, uint32_t, uint32_t, uint32_t,
                                   std::vector<EnvironmentBox>&) const
{
    return 0;
}
int32_t NodeObject_Z::CollectSpheres(const Mat4x4&, const Sphere&, uint32_t, uint32_t, uint32_t,
                                     std::vector<EnvironmentSphere>&) const
{
    return 0;
}

bool NodeObject_Z::FindNearestCurvePoint(Node_Z&, ObjectDatas_Z*, const Segment&, CurvePointResult&) { return false; }

int32_t NodeObject_Z::CollectTriangles(const Mat4x4&, const Sphere&, uint64_t, uint64_t, uint32_t, int32_t,
                                       std::vector<EnvironmentTriangle>&) const
{
    return 0;
}
Handle_Z NodeObject_Z::FindMaterial(NameKey_Z) const { return Handle_Z(); }
bool NodeObject_Z::BindMaterial(ObjectDatas_Z*, NameKey_Z, Handle_Z) { return false; }
bool NodeObject_Z::GetPatchPoint(int32_t, float, float, Vec3f&) { return false; }
bool NodeObject_Z::CollideBox(const ObjectTestArgs&) { return false; }

void NodeObject_Z::GetHoldInfo(const Mat4x4&, float, const Vec3f& hitPoint, HoldInfo& out)
{
    // Clears whatever the caller left in out, which brings back the 1e10 distances and flags of 0
    // before both points are set.
    out = HoldInfo();
    out.first = hitPoint;
    out.second = hitPoint;
}
void NodeObject_Z::ReleaseVertexBuffers(Renderer_Z&) {}
bool NodeObject_Z::CollideQueryA(const ObjectTestArgs&) { return false; }
bool NodeObject_Z::CollideQueryB(const ObjectTestArgs&) { return false; }
int32_t NodeObject_Z::CollideQueryF(const ObjectTestArgs&, const Vec3f&, float, int32_t) { return 0; }
bool NodeObject_Z::TestPoint(Node_Z&, ObjectDatas_Z*, const void*, SeadHitReport*) { return false; }

// The cast picks the path at run time, so an overridden bind is honoured. Other objects get the
// same centre and radius formula as the base bind, and datas is ignored for them.
void NodeObject_Z::BindObject(Object_Z& object, Node_Z& node, ObjectDatas_Z* datas)
{
    if (auto* nodeObject = dynamic_cast<NodeObject_Z*>(&object)) {
        nodeObject->bind(node, datas);
        return;
    }
    const Mat4x4& world = node.GetWorldMatrix();
    node.bounds.centre = Mat4x4::TransformPoint(Vec3f(object.bounds[0], object.bounds[1], object.bounds[2]), world);
    node.bounds.radius = object.bounds[3] * world.Row(0).Length();
}
