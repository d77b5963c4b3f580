/*
 * Makes contacts for a body's active probes, using the spheres UpdateWorldShapes placed in the
 * world. Against the environment a hit is written into the body's scratch record, completed by
 * FinishProbeContact and committed at once; against another body the records go into the caller's
 * buffer and are left uncommitted. The environment functions return false when the contact list is
 * full, so a miss still returns true. Completing a contact also updates depth statistics and a
 * direction in the probe itself.
 */
#include "engine/physics/ProbeContacts.h"

#include "engine/collision/ShapeContacts.h"
#include "engine/scene/GeneratedGround.h"
#include "engine/scene/GroupEnvironment.h"
#include "engine/physics/PhysicObj_Z.h"

#include <algorithm>

namespace {

constexpr float kProbeLeastSeparation = 0.000001f;
constexpr float kProbeGroundDepthLimit = 1.5f;
constexpr float kProbeTriangleNormalAgreement = 0.3f;

Sphere ProbeSphereOf(const ContactProbe& p)
{
    return Sphere{p.worldSphere.Xyz(), p.worldSphere.w};
}

Vec3f BodyUpAxis(const PhysicObj_Z& body)
{
    return Quat::RotateVector(body.state.orientation, Vec3f(0.0f, 1.0f, 0.0f));
}

/// The scratch record made ready for a probe's environment contact.
PhysContact* ProbeScratch(PhysicObj_Z& body, const ContactProbe& p)
{
    PhysContact* c = body.GetScratchContact();
    if (c == nullptr)
        return nullptr;
    // The same slot comes back until a commit keeps it, so the leftovers of a missed or refused
    // contact are cleared here.
    c->surfaceVelocity = c->probeSurfaceVelocity = Vec4f();
    c->probe = nullptr;
    c->surfaceCode = 0;
    c->toOtherBody = 0;
    c->generatedGround = 0;
    c->material = p.material;
    return c;
}

void AddProbeStatistics(ContactProbe& p, const PhysContact& c, float axialDepth)
{
    const float limit = p.material.softDepthLimit;
    // The largest depth is capped but the sum is not: at limit 1 a depth of 1.4 records 1 and adds
    // 1.4 times the normal. The axial depth arrives already capped.
    p.largestDepth = std::max(p.largestDepth, std::min(c.depth, limit));
    p.largestAxialDepth = std::max(p.largestAxialDepth, axialDepth);
    p.depthNormalSum = p.depthNormalSum + c.normal * c.depth;
}

/// The rolling part of a probe turning about its axis: the contact point moves with the spin.
void RollAlongAxis(ContactProbe& p, const PhysicObj_Z& body, PhysContact& c, const Vec3f& d, float g)
{
    c.material = p.material;
    // Works out d x (worldVectors[1] x up) / g. Where d points along up and worldVectors[1] is at
    // right angles to it, worldVectors[1] comes out unchanged. A g near zero would blow up the
    // division, so the earlier vector is kept.
    if (g > kProbeLeastSeparation) {
        const Vec3f s = Vec3f::Cross(p.worldVectors[1].Xyz(), BodyUpAxis(body)) / g;
        p.worldVectors[0] = Vec4f(Vec3f::Cross(d, s), 0.0f);
    }
    c.probeSurfaceVelocity = Vec4f(c.surfaceVelocity.Xyz() + p.worldVectors[0].Xyz(), c.surfaceVelocity.w + 1.0f);
    // Draws the point back from the sphere's skin by the depth: with radius 0.5 and depth 0.1 it
    // lies 0.4 from the centre.
    c.point = p.worldSphere - c.normal * (p.worldSphere.w - c.depth);
}

bool CollideProbeWithGround(ContactProbe& p, PhysicObj_Z& body, GeneratedGround& ground)
{
    PhysContact* c = ProbeScratch(body, p);
    if (c == nullptr)
        return false;
    Vec3f normal;
    float depth = 0.0f;
    const Sphere s = ProbeSphereOf(p);
    if (!ground.CollideSphere(s, normal, depth, GeneratedGround::kGroundWater))
        return true;
    c->normal = Vec4f(normal, 1.0f);
    c->depth = std::min(depth, kProbeGroundDepthLimit);
    c->point = Vec4f(s.centre - normal * s.radius, 0.0f);
    c->generatedGround = 1;
    FinishProbeContact(p, body, *c, false);
    body.CommitContactRecord(*c, nullptr, 0);
    return true;
}

bool CollideProbeWithTriangles(ContactProbe& p, PhysicObj_Z& body)
{
    const Sphere s = ProbeSphereOf(p);
    for (const EnvironmentTriangle* e : body.candidates.triangles) {
        const ColTriangle& t = e->triangle;
        // Signed: a centre behind the plane always passes.
        if (Vec3f::Dot(t.planeNormal.Xyz(), s.centre) - t.planeOffset >= s.radius)
            continue;
        // A bounding sphere test that spares far triangles the exact contact test.
        const float reach = t.boundingRadius + s.radius;
        if ((s.centre - t.centroid.Xyz()).LengthSq() >= reach * reach || t.disabled != 0)
            continue;
        PhysContact* c = ProbeScratch(body, p);
        if (c == nullptr)
            return false;
        c->depth = 0.0f;
        if (!SphereTriangleContact(t, s, *c, false))
            continue;
        // The contact keeps its own normal only when it is shallower than the soft limit and at
        // least about 72 degrees off the plane's normal (cosine 0.3), as can happen at an edge.
        if (p.material.softDepthLimit <= c->depth ||
            Vec3f::Dot(c->normal.Xyz(), t.planeNormal.Xyz()) > kProbeTriangleNormalAgreement)
            c->normal = Vec4f(t.planeNormal.Xyz(), 0.0f);
        c->surfaceVelocity = c->probeSurfaceVelocity = t.surfaceVelocity;
        c->generatedGround = e->generatedGround;
        FinishProbeContact(p, body, *c, false);
        // The result can be ignored: a refused contact is simply passed over, and a full list
        // shows up as a null scratch record at the next request.
        body.CommitContactRecord(*c, nullptr, e->ownerKey);
    }
    return true;
}

bool CollideProbeWithEnvironment(ContactProbe& p, PhysicObj_Z& body, const GroupEnvironment& env)
{
    // The ground pointer is tested before it is dereferenced, and only a full contact list ends
    // the probe here.
    if (body.candidates.generatedGround != 0 && p.ground != 0 && env.generatedGround != nullptr &&
        !CollideProbeWithGround(p, body, *env.generatedGround))
        return false;
    const Sphere s = ProbeSphereOf(p);
    for (const EnvironmentBox* e : body.candidates.boxes) {
        PhysContact* c = ProbeScratch(body, p);
        if (c == nullptr)
            return false;
        if (!CollideSphereBox(s, e->frame, *c))
            continue;
        FinishProbeContact(p, body, *c, false);
        body.CommitContactRecord(*c, nullptr, e->ownerKey);
    }
    if (p.environmentSpheres != 0)
        for (const EnvironmentSphere* e : body.candidates.spheres) {
            PhysContact* c = ProbeScratch(body, p);
            if (c == nullptr)
                return false;
            if (!CollideSphereSphere(e->sphere, s, *c))
                continue;
            FinishProbeContact(p, body, *c, false);
            body.CommitContactRecord(*c, nullptr, e->ownerKey);
        }
    return CollideProbeWithTriangles(p, body);
}

/// A fresh pair record for a probe contact, or none when the buffer is full.
PhysContact* NextProbePairRecord(PhysContact* records, int32_t count, int32_t capacity)
{
    // The count is not advanced here, so after a missed test the next one resets and reuses the
    // same slot.
    if (count >= capacity)
        return nullptr;
    records[count] = PhysContact();
    return &records[count];
}

} // namespace

// The point, normal and depth must be set beforehand, since the axial depth is derived from them.
// A simple probe returns early, without depth offset, normal tilt or a probe surface velocity of
// its own.
void FinishProbeContact(ContactProbe& p, PhysicObj_Z& body, PhysContact& c, bool toOtherBody)
{
    const Vec3f d = p.worldSphere.Xyz() - c.point.Xyz();
    const float g = d.Length();
    const Vec3f axis = body.useAlternateAxis != 0 ? body.alternateAxis : BodyUpAxis(body);
    // The share of the depth along the axis: 0.2 at 60 degrees from it counts as 0.1. When centre
    // and point coincide there is no direction, and the whole depth counts.
    const float axial = g > kProbeLeastSeparation ? c.depth * Vec3f::Dot(d, axis) / g : c.depth;
    c.toOtherBody = toOtherBody ? 1 : 0;
    const float limit = p.material.softDepthLimit;
    if (p.simple != 0) {
        c.material = p.material;
        c.probe = &p;
        AddProbeStatistics(p, c, std::min(axial, limit));
        c.surfaceCode = 0;
        return;
    }
    if (p.useAxis == 0) {
        c.probeSurfaceVelocity = p.worldVectors[1] + c.surfaceVelocity;
        // This vector belongs to the probe and not to the contact, so the last contact completed
        // decides it.
        p.worldVectors[0] = p.worldVectors[1];
    } else {
        RollAlongAxis(p, body, c, d, g);
    }
    c.depth += c.material.probeDepthOffset;
    c.normal = Vec4f(Quat::RotateVector(c.material.normalTilt, c.normal.Xyz()), c.normal.w);
    // A negative offset can exceed the depth: 0.03 - 0.05 becomes 0, which CommitContactRecord
    // then drops as too shallow.
    c.depth = std::max(c.depth, 0.0f);
    c.probe = &p;
    c.surfaceVelocity.w = c.probeSurfaceVelocity.w = 0.0f;
    // The inner max keeps the upper bound from falling below 0, since std::clamp requires the
    // lower bound not to exceed the upper.
    AddProbeStatistics(p, c, std::clamp(c.material.probeDepthOffset + axial, 0.0f, std::max(limit, 0.0f)));
    c.surfaceCode = 0;
}

bool CollideProbesWithEnvironment(PhysicObj_Z& body, const GroupEnvironment& env)
{
    for (ContactProbe& p : body.probes)
        if (p.active != 0 && !CollideProbeWithEnvironment(p, body, env))
            return false;
    return true;
}

// Appends from count onwards and returns the new count; a full buffer ends the walk early. The
// probes of b meet the spheres and boxes of c, but not its probes. Both bodies need current world
// shapes.
int32_t CollidePairProbes(PhysicObj_Z& b, PhysicObj_Z& c, PhysContact* records, int32_t count, int32_t capacity)
{
    for (ContactProbe& p : b.probes) {
        if (p.active == 0)
            continue;
        const Sphere s = ProbeSphereOf(p);
        for (const Sphere& sc : c.shapes.worldSpheres) {
            PhysContact* r = NextProbePairRecord(records, count, capacity);
            if (r == nullptr)
                return count;
            if (!CollideSphereSphere(sc, s, *r))
                continue;
            // Comes before FinishProbeContact, which may read the depth offset and normal tilt
            // from the record's material.
            CombineContactMaterial(p.material, r->material, c.material);
            FinishProbeContact(p, b, *r, false);
            ++count;
        }
        for (const OrientedBoxFrame& x : c.shapes.worldBoxes) {
            PhysContact* r = NextProbePairRecord(records, count, capacity);
            if (r == nullptr)
                return count;
            if (!CollideSphereBox(s, x, *r))
                continue;
            CombineContactMaterial(p.material, r->material, c.material);
            FinishProbeContact(p, b, *r, false);
            ++count;
        }
    }
    return count;
}
