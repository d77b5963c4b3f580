#pragma once

#include "engine/anim/VehicleRig.h"
#include "engine/maths/Mat4x4.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"

#include <cstdint>

class Node_Z;

/// Gives every link and wheel node of one rig row its world position and rotation from the
/// skeleton's current pose (bones in the skeleton's space), the named points of the linked
/// meshes and the dynamic parts' state. Links that lack what they need (a named point, an end, a
/// direction, a wheel node) keep their last placement. Lives for one placement pass.
class RigLinkPlacer {
public:
    RigLinkPlacer(VehicleRig& rig, RigRow& row, Node_Z& vehicle);
    /// Every link in list order.
    void PlaceAll();

private:
    /// What the look-at step needs of a link: where it goes, where it must point, how the mesh
    /// points, the rotation before the hinge and the target of a skinned mesh.
    struct LookAt {
        Vec3f position;
        Vec3f direction;
        Vec3f lookAt;
        Quat base;
        Vec3f target;
        bool hasTarget = false;
    };

    void PlaceLink(RigLink& link);
    void PlaceFromBone(RigLink& link, LookAt& step);
    void PlaceFromMesh(RigLink& link, LookAt& step);
    void PlaceDynamicPart(RigLink& link, const RigDynamicPart& part, LookAt& step);
    void PlaceSuspension(RigLink& link, LookAt& step);
    void PlaceWheelLink(const RigLink& link);
    void PlaceLookAt(RigLink& link, const LookAt& step);
    void BendSkinnedMesh(const RigLink& link, const Vec3f& target) const;
    /// The named point (by the end's node key) of the node of the link the end names, in world
    /// space; false when the end names no placed link or the point is missing.
    bool MeshEndPoint(const RigLinkEnd& end, Vec3f& world) const;
    Vec3f ToWorld(const Vec3f& p) const { return Mat4x4::TransformPoint(p, world); }
    Vec3f ToSkeleton(const Vec3f& p) const { return Mat4x4::TransformPoint(p, inverse); }
    void PlaceLinkNode(RigLink& link, const Vec3f& position, const Quat& rotation);
    void PlaceWheel(int32_t w, const Vec3f& position, const Quat& rotation);

    VehicleRig& rig;
    RigRow& row;
    Mat4x4 world;
    Mat4x4 inverse;
    /// The vehicle node's rotation, the last rotation every placement goes through.
    Quat vehicleRotation;
};

/// The node's named point (x, y, z, radius in the object's space); false when its object has none.
bool FindRigNodePoint(const Node_Z* node, NameKey_Z key, Vec3f& point, float* radius = nullptr);
/// The object type of the node's object; 0 without one.
uint16_t RigNodeObjectType(const Node_Z* node);
/// Rotation a then rotation b.
inline Quat RigThen(const Quat& a, const Quat& b)
{
    return Quat::Mul(b, a);
}
