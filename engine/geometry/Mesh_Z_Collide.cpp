#include "engine/geometry/Mesh_Z.h"

#include "engine/maths/Segment.h"
#include "engine/collision/OrientedBox.h"
#include "engine/collision/RayQueries.h"
#include "engine/collision/SphereSweeps.h"
#include "engine/scene/GroupEnvironment.h"
#include "engine/scene/MoveHit.h"
#include "engine/scene/Node_Z.h"

namespace {

/// A collision box's frame carried into world space: its rows are the axes scaled by the half
/// extents, its last row the centre.
OrientedBox WorldBoxOf(const CollisionBox& box, const Mat4x4& world)
{
    Vec3f axes[3];
    float half[3];
    for (int i = 0; i < 3; ++i) {
        axes[i] = Mat4x4::RotateVector(box.frame.Row(i), world);
        half[i] = axes[i].Length();
        if (half[i] > 0.0f)
            axes[i] /= half[i];
    }
    OrientedBox out;
    MakeOrientedBox(out, axes[0], axes[1], axes[2], Mat4x4::TransformPoint(box.frame.Translation(), world),
                    Vec3f(half[0], half[1], half[2]));
    return out;
}

bool SpheresReach(const Vec3f& a, float ra, const Vec3f& b, float rb)
{
    const float reach = ra + rb;
    return (a - b).LengthSq() < reach * reach;
}

bool MaskSelects(uint32_t mask, uint32_t include, uint32_t exclude)
{
    return (mask & include) != 0 && (mask & exclude) == 0;
}

/// Runs the primitive test over every collision element of the mesh in world space and keeps
/// the nearest contact in the report's hit record.
template <class SphereTest, class BoxTest, class TriangleTest>
bool CollideMeshElements(const Mesh_Z& mesh, const ObjectTestArgs& args, SphereTest&& sphereTest, BoxTest&& boxTest,
                         TriangleTest&& triangleTest)
{
    MoveHit* nearest = args.report->nearest;
    if (nearest == nullptr || args.node == nullptr)
        return false;
    const Mat4x4& world = args.node->GetWorldMatrix();
    const float scale = world.Row(0).Length();
    RayHit hit = nearest->ray;
    bool found = false;
    for (uint32_t i = 0; i < mesh.spheres.GetCount(); ++i) {
        const Sphere& local = mesh.spheres[i].sphere;
        found |= sphereTest(Sphere{Mat4x4::TransformPoint(local.centre, world), local.radius * scale}, hit);
    }
    for (uint32_t i = 0; i < mesh.boxes.GetCount(); ++i)
        found |= boxTest(WorldBoxOf(mesh.boxes[i], world), hit);
    const uint32_t pointCount = mesh.packedPoints.GetCount();
    for (uint32_t i = 0; i < mesh.triangles.GetCount(); ++i) {
        const CollisionTriangle& t = mesh.triangles[i];
        if (t.points[0] >= pointCount || t.points[1] >= pointCount || t.points[2] >= pointCount)
            continue;
        Vec3f v[3];
        for (int k = 0; k < 3; ++k)
            v[k] = Mat4x4::TransformPoint(mesh.packedPoints[t.points[k]].Scaled(kPackedPointUnit), world);
        found |= triangleTest(v[0], v[1], v[2], hit);
    }
    if (!found)
        return false;
    nearest->ray = hit;
    nearest->surfaceLow = 0;
    nearest->surfaceHigh = 0;
    nearest->node = args.node;
    nearest->object = const_cast<Mesh_Z*>(&mesh);
    nearest->valid = 1;
    args.report->hit = 1;
    return true;
}

} // namespace

bool Mesh_Z::Collide(const ObjectTestArgs& args)
{
    const auto& ray = *static_cast<const Segment*>(args.shape);
    return CollideMeshElements(
        *this, args, [&](const Sphere& s, RayHit& hit) { return IntersectRaySphere(ray, s, hit); },
        [&](const OrientedBox& box, RayHit& hit) { return IntersectRayOrientedBox(box, ray, hit); },
        [&](const Vec3f& a, const Vec3f& b, const Vec3f& c, RayHit& hit) {
            return IntersectRayTriangle(ray, a, b, c, hit);
        });
}

bool Mesh_Z::CollideQueryA(const ObjectTestArgs& args)
{
    const auto& swept = *static_cast<const Segment*>(args.shape);
    return CollideMeshElements(
        *this, args, [&](const Sphere& s, RayHit& hit) { return SweepSphereSphere(swept, s, hit); },
        [&](const OrientedBox& box, RayHit& hit) { return SweepSphereBox(swept, box, hit); },
        [&](const Vec3f& a, const Vec3f& b, const Vec3f& c, RayHit& hit) {
            return SweepSphereTriangle(swept, a, b, c, hit);
        });
}

int32_t Mesh_Z::CollectBoxes(const Mat4x4& world, const Sphere& within, uint32_t include, uint32_t exclude,
                             uint32_t owner, std::vector<EnvironmentBox>& out) const
{
    int32_t added = 0;
    for (uint32_t i = 0; i < boxes.GetCount(); ++i) {
        if (!MaskSelects(boxes[i].mask, include, exclude))
            continue;
        const OrientedBox box = WorldBoxOf(boxes[i], world);
        if (!SpheresReach(box.Centre(), box.radius, within.centre, within.radius))
            continue;
        EnvironmentBox& e = out.emplace_back();
        BuildOrientedFrame(e.frame, box);
        e.word = boxes[i].mask;
        e.ownerKey = owner;
        ++added;
    }
    return added;
}

int32_t Mesh_Z::CollectSpheres(const Mat4x4& world, const Sphere& within, uint32_t include, uint32_t exclude,
                               uint32_t owner, std::vector<EnvironmentSphere>& out) const
{
    const float scale = world.Row(0).Length();
    int32_t added = 0;
    for (uint32_t i = 0; i < spheres.GetCount(); ++i) {
        if (!MaskSelects(spheres[i].mask, include, exclude))
            continue;
        const Sphere& local = spheres[i].sphere;
        const Sphere placed{Mat4x4::TransformPoint(local.centre, world), local.radius * scale};
        if (!SpheresReach(placed.centre, placed.radius, within.centre, within.radius))
            continue;
        out.push_back(EnvironmentSphere{placed, spheres[i].mask, owner});
        ++added;
    }
    return added;
}

int32_t Mesh_Z::CollectTriangles(const Mat4x4& world, const Sphere& within, uint32_t owner,
                                 std::vector<EnvironmentTriangle>& out) const
{
    const uint32_t pointCount = packedPoints.GetCount();
    int32_t added = 0;
    for (uint32_t i = 0; i < triangles.GetCount(); ++i) {
        const CollisionTriangle& t = triangles[i];
        if (t.points[0] >= pointCount || t.points[1] >= pointCount || t.points[2] >= pointCount)
            continue;
        Vec4f v[3];
        for (int k = 0; k < 3; ++k)
            v[k] = Vec4f(Mat4x4::TransformPoint(packedPoints[t.points[k]].Scaled(kPackedPointUnit), world), 1.0f);
        EnvironmentTriangle e;
        SetColTriangleVertices(e.triangle, v[0], v[1], v[2]);
        if (e.triangle.disabled != 0 ||
            !SpheresReach(e.triangle.centroid.Xyz(), e.triangle.boundingRadius, within.centre, within.radius))
            continue;
        e.surfaceCode = t.material;
        e.ownerKey = owner;
        out.push_back(e);
        ++added;
    }
    return added;
}
