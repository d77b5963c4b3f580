/*
 * Hands out a body's collision shapes one at a time, finds the ground along gravity and decides
 * when the viewer is far enough away for sleep. ProbeGroundBelow stores a plane that
 * GetGroundHeightAt extends to other points, while ProbeGroundAt casts a ray for its one point and
 * leaves that plane alone. RunGroundProbe is a separate, timed probe that keeps its own distance
 * and hit ids.
 */
#include "engine/collision/OrientedBox.h"
#include "engine/scene/BodyViewTest.h"
#include "engine/scene/MoveHit.h"
#include "engine/physics/MoverQueries.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/NodeObject_Z.h"
#include "engine/physics/PhysicObj_Z.h"
#include "engine/scene/SeadQuery.h"

namespace {

constexpr uint32_t kBodyShapeMask = 2;
constexpr float kGroundRise = 5.0f;
constexpr float kGroundReach = 50.0f;
constexpr float kNoGroundHeight = -5000.0f;
constexpr float kGroundProbePeriod = 0.1f;
constexpr uint32_t kMovingSurfaceHit = 0x18;

/// Down along gravity; straight down before the first set-up wrote a gravity.
Vec3f GravityDirectionOf(const Vec3f& gravity)
{
    const float length = gravity.Length();
    return length > 0.0f ? gravity / length : Vec3f(0.0f, -1.0f, 0.0f);
}

} // namespace

// The cursor starts at 0 and moves on success alone; a negative one ends the walk. Centres are
// shifted by comOffset because UpdateWorldShapes turns them about state.position.
bool PhysicObj_Z::NextShapeSphere(BodyShapeSphere& out, int32_t& cursor)
{
    if (shapeSource == nullptr || cursor < 0)
        return false;
    uint32_t at = static_cast<uint32_t>(cursor);
    Sphere sphere;
    if (!shapeSource->NextCollisionSphere(at, kBodyShapeMask, 0, sphere))
        return false;
    cursor = static_cast<int32_t>(at);
    out.centre = sphere.centre - comOffset;
    out.radius = sphere.radius;
    return true;
}

bool PhysicObj_Z::NextShapeBox(BodyShapeBox& out, int32_t& cursor)
{
    if (shapeSource == nullptr || cursor < 0)
        return false;
    uint32_t at = static_cast<uint32_t>(cursor);
    OrientedBox box;
    if (!shapeSource->NextCollisionBox(at, kBodyShapeMask, 0, box))
        return false;
    cursor = static_cast<int32_t>(at);
    // The box axes go in as rows; BuildCollisionShapes gets them back by rotating the unit vectors
    // with out.rotation.
    Mat4x4 axes = Mat4x4::Identity();
    for (int i = 0; i < 3; ++i) {
        const Vec3f axis = box.Axis(i);
        axes.m[i][0] = axis.x;
        axes.m[i][1] = axis.y;
        axes.m[i][2] = axis.z;
    }
    out.centre = box.Centre() - comOffset;
    out.half = box.halfExtents;
    out.rotation = Quat::FromMatrix(axes);
    return true;
}

void PhysicObj_Z::ResetGroundPlane()
{
    // With gravity straight down the plane lies at y = -5000, so GetGroundHeightAt reports ground
    // far below until a ray hits.
    groundPoint = GravityDirectionOf(gravity) * 5000.0f;
    groundNormal = Vec3f(0.0f, 1.0f, 0.0f);
    groundVelocity = Vec3f();
}

void PhysicObj_Z::ProbeGroundBelow()
{
    // Reset first, so that a miss or an absent world does not leave the previous plane in use.
    ResetGroundPlane();
    NodeWorld* queryWorld = GetQueryWorld();
    if (queryWorld != nullptr) {
        const Vec3f down = GravityDirectionOf(gravity);
        // Starting 5 above the body lets the ray find ground the body has sunk into; at 50 long it
        // ends 45 below.
        const Vec3f from = state.position.Xyz() - down * kGroundRise;
        const uint32_t values[4] = {0, 8, 1, 0};
        MoveHit hit;
        if (CastMoverRay(*queryWorld, from, from + down * kGroundReach, hit, values)) {
            groundPoint = hit.ray.point;
            groundNormal = hit.ray.normal;
            // A moving surface's own velocity is not tracked yet: its ground stays still.
            if ((hit.surfaceLow & kMovingSurfaceHit) != 0)
                groundVelocity = Vec3f();
        }
    }
    SeadQuery linked;
    CollideLinkedObjects(linked);
}

float PhysicObj_Z::GetGroundHeightAt(const Vec3f& point, Vec3f& surfaceVelocity, Vec3f& normal)
{
    normal = groundNormal;
    surfaceVelocity = groundVelocity;
    // The result is the height at which the plane crosses the vertical line through the point. For
    // normal (0.6, 0.8, 0) through the origin and point (4, 10, 0) it is 10 - 10.4 / 0.8 = -3. A
    // vertical plane is caught first, as it would divide by zero.
    const float along = groundNormal.y;
    if (along == 0.0f)
        return point.y - groundPoint.y;
    return point.y - Vec3f::Dot(point - groundPoint, groundNormal) / along;
}

// Writes ground on a hit alone; -5000 means that there was no world or no hit.
float PhysicObj_Z::ProbeGroundAt(const Vec3f& point, Vec3f& ground, Vec3f& surfaceVelocity)
{
    surfaceVelocity = Vec3f();
    NodeWorld* queryWorld = GetQueryWorld();
    if (queryWorld == nullptr)
        return kNoGroundHeight;
    const Vec3f down = GravityDirectionOf(gravity);
    const Vec3f from = point - down * kGroundRise;
    const uint32_t values[4] = {0, 8, 1, 0};
    MoveHit hit;
    if (!CastMoverRay(*queryWorld, from, from + down * kGroundReach, hit, values))
        return kNoGroundHeight;
    ground = hit.ray.point;
    return hit.ray.point.y;
}

void PhysicObj_Z::RunGroundProbe(float dt)
{
    groundProbeTimer -= dt;
    // With dt 0.03 the timer runs 0.07, 0.04, 0.01, -0.02, so the fourth call after a probe casts
    // again. Until a first hit sets groundProbedOnce, or while a keepProbing flag is set, the
    // timer holds nothing back.
    if (groundProbeTimer >= 0.0f && groundProbedOnce != 0 && keepProbing[0] == 0 && keepProbing[1] == 0)
        return;
    groundProbeTimer = kGroundProbePeriod;
    if (NodeWorld* queryWorld = GetQueryWorld()) {
        const Vec3f from = state.position.Xyz();
        const uint32_t values[4] = {0, groundMasks[0], groundMasks[1], 0};
        MoveHit hit;
        if (CastMoverRay(*queryWorld, from, from + GravityDirectionOf(gravity) * kGroundReach, hit, values)) {
            groundDistance = hit.ray.distance;
            groundHitIds[0] = static_cast<uint32_t>(hit.ray.primitiveIndex);
            groundHitIds[1] = hit.extraWord;
            hasGround = 1;
            groundProbedOnce = 1;
        } else {
            groundHitIds[0] = groundHitIds[1] = 0;
        }
    }
    SeadQuery linked;
    CollideLinkedObjects(linked);
}

// Returns true once a resting body has gathered kSleepSeconds with the viewer beyond the far
// distance. The caller's near and nearRule are changed only for a body that is in view and passes
// the height test; otherwise they stand as passed in.
bool PhysicObj_Z::ViewerLetsSleep(float dt, float& near, bool& nearRule)
{
    float far = farSleepSeen;
    const Vec3f centre = state.position.Xyz() + Quat::RotateVector(state.orientation, shapeCentre);
    const bool seen = IsSphereInCurrentView(Sphere{centre, groupingRadius});
    if (!seen)
        far = farSleepUnseen;
    if (GetLimitValue() + radius > state.position.y && seen) {
        nearRule = true;
        near = MaxF(near, 5.0f);
        far = MaxF(far, 5.0f);
    }
    if (noSleep == 0 && resting != 0 && far < viewerDistance) {
        sleepTimer += dt;
        if (sleepTimer >= kSleepSeconds)
            return true;
    }
    return false;
}
