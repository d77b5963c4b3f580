/*
 * Turns a body's shapes into the lists that collision tests read. BuildCollisionShapes collects
 * them in body space and UpdateWorldShapes places them at the current pose, so the latter must run
 * after a change of pose or shapes and before TouchesSphere or the probe contacts read the world
 * lists. Active probes are placed in the same pass.
 */
#include "engine/collision/ShapeContacts.h"
#include "engine/physics/PhysicObj_Z.h"

namespace {

constexpr float kBodyBiasRate = 10.0f;
constexpr float kBodyStaticGrip = 0.6f;
constexpr float kBodySlidingGrip = 0.5f;

} // namespace

ContactMaterial PhysicObj_Z::DefaultBodyMaterial()
{
    ContactMaterial m;
    m.biasRate = kBodyBiasRate;
    // For a probe with this material the largest recorded depth is capped here, and a triangle
    // contact this deep takes the plane's normal.
    m.softDepthLimit = 1.0f;
    m.maxForce = 1e9f;
    m.loadExponent = 1.0f;
    m.frictionA.c[0] = kBodyStaticGrip;
    m.frictionA.c[2] = kBodySlidingGrip;
    m.frictionB = m.frictionA;
    m.normalTilt = Quat();
    return m;
}

void PhysicObj_Z::BuildCollisionShapes()
{
    shapes.radius = radius;
    shapes.localSpheres.clear();
    BodyShapeSphere sphere;
    // NextShapeSphere advances the cursor itself, so the loop has no step of its own.
    for (int32_t cursor = 0; NextShapeSphere(sphere, cursor);)
        shapes.localSpheres.push_back(Sphere{sphere.centre, sphere.radius});
    shapes.localBoxes.clear();
    BodyShapeBox box;
    for (int32_t cursor = 0; NextShapeBox(box, cursor);) {
        OrientedBox& compact = shapes.localBoxes.emplace_back();
        MakeOrientedBox(compact, Quat::RotateVector(box.rotation, Vec3f(1, 0, 0)),
                        Quat::RotateVector(box.rotation, Vec3f(0, 1, 0)), Quat::RotateVector(box.rotation, Vec3f(0, 0, 1)),
                        box.centre, box.half);
    }
    shapes.localSpheres.shrink_to_fit();
    shapes.localBoxes.shrink_to_fit();
    shapes.flags = 0;
    if (!shapes.localSpheres.empty())
        shapes.flags |= BodyShapes::kSpheres;
    if (!probes.empty())
        shapes.flags |= BodyShapes::kProbes;
    if (!shapes.localBoxes.empty())
        shapes.flags |= BodyShapes::kBoxes;
    // Set for exactly one sphere and nothing else; a sphere plus a probe gives 0. The probes must
    // therefore be in place before this method runs.
    shapes.singleSphere = shapes.localSpheres.size() == 1 && probes.empty() && shapes.localBoxes.empty() ? 1 : 0;
}

void PhysicObj_Z::UpdateWorldShapes()
{
    const Quat& q = state.orientation;
    const Vec3f p = state.position.Xyz();
    shapes.position = p;
    shapes.worldSpheres.resize(shapes.localSpheres.size());
    for (size_t i = 0; i < shapes.localSpheres.size(); ++i)
        shapes.worldSpheres[i] = Sphere{p + Quat::RotateVector(q, shapes.localSpheres[i].centre),
                                        shapes.localSpheres[i].radius};
    for (ContactProbe& probe : probes) {
        if (probe.active == 0)
            continue;
        probe.worldSphere = Vec4f(p + Quat::RotateVector(q, probe.localSphere.Xyz()), probe.localSphere.w);
        for (int v = 0; v < 5; ++v)
            probe.worldVectors[v] = Vec4f(Quat::RotateVector(q, probe.localVectors[v].Xyz()), 1.0f);
        probe.supportDirection = Vec4f(Quat::RotateVector(q, Vec3f(0, 1, 0)), 0.0f);
        // Vectors 2 and 3 keep w = 1. Vector 0 has just been restored from its local value, which
        // matters because FinishProbeContact overwrites it.
        probe.worldVectors[0].w = probe.worldVectors[1].w = probe.worldVectors[4].w = 0.0f;
        // Starts the depth maxima and sums afresh, so a second call between contact tests would
        // lose what they had gathered.
        probe.ClearContactStatistics();
    }
    shapes.worldBoxes.resize(shapes.localBoxes.size());
    for (size_t i = 0; i < shapes.localBoxes.size(); ++i) {
        const OrientedBox& local = shapes.localBoxes[i];
        MakeOrientedBoxFrame(shapes.worldBoxes[i], Quat::RotateVector(q, local.Axis(0)), Quat::RotateVector(q, local.Axis(1)),
                             Quat::RotateVector(q, local.Axis(2)), p + Quat::RotateVector(q, local.Centre()),
                             local.halfExtents);
        // Turning and moving a box do not change its radius, so it is copied.
        shapes.worldBoxes[i].radius = local.radius;
    }
}

// The index counts within the list that was hit, spheres before boxes, and is left alone on a
// miss. The sphere test is strict: radii 1 and 2 with centres 3 apart compare 9 < 9 and do not
// touch.
bool PhysicObj_Z::TouchesSphere(const Sphere& sphere, int32_t& index) const
{
    for (size_t i = 0; i < shapes.worldSpheres.size(); ++i) {
        const Sphere& s = shapes.worldSpheres[i];
        const float reach = s.radius + sphere.radius;
        if ((s.centre - sphere.centre).LengthSq() < reach * reach) {
            index = static_cast<int32_t>(i);
            return true;
        }
    }
    for (size_t i = 0; i < shapes.worldBoxes.size(); ++i)
        if (SphereTouchesBoxFrame(shapes.worldBoxes[i], sphere)) {
            index = static_cast<int32_t>(i);
            return true;
        }
    return false;
}
