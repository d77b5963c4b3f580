/*
 * Turns the candidates found for each body into contact records by testing its spheres and boxes
 * against the environment and against the bodies paired with it. Environment contacts are built in
 * the body's own scratch record and committed one at a time. Pair contacts are first gathered in
 * the environment's shared pair records, then copied through the scratch record of the body that
 * owns each one. GenerateGroupContacts drives both paths, after it has refreshed the world shapes
 * and emptied the contact lists of the whole group.
 */
#include "engine/physics/ContactGeneration.h"

#include "engine/collision/BoxTriangleAxes.h"
#include "engine/collision/ContactMaterial.h"
#include "engine/collision/ShapeContacts.h"
#include "engine/physics/ContactSolver.h"
#include "engine/scene/GeneratedGround.h"
#include "engine/physics/PhysicObj_Z.h"
#include "engine/physics/ProbeContacts.h"

#include <algorithm>

namespace {

/// The contacts of one pair of bodies before they are entered, in the environment's pair
/// records. The generators stop at the last record rather than write past it.
struct PairBuffer {
    PhysContact* records;
    int32_t count = 0;
    /// The record that was last made fresh; a shape test that finds no contact leaves its record
    /// untouched, so most of a pair's tests reuse it without clearing it again.
    int32_t fresh = -1;

    // Hands out the record at count without claiming it: the caller raises count once its test has
    // hit, and otherwise the next call returns the same record. Null means the buffer is full, and
    // the contacts counted so far stay valid.
    PhysContact* Next()
    {
        if (count >= GroupEnvironment::kPairRecords)
            return nullptr;
        PhysContact& c = records[count];
        if (fresh != count) {
            c = PhysContact();
            fresh = count;
        }
        return &c;
    }
};

/// The body's scratch record made ready for one environment contact: the body's material, no
/// surface velocity, no probe, no surface code.
PhysContact* FreshScratch(PhysicObj_Z& body)
{
    // Normal, depth and point keep what the previous use left in them, so the shape test or the
    // caller must fill them before the commit.
    PhysContact* c = body.GetScratchContact();
    if (c == nullptr)
        return nullptr;
    c->surfaceVelocity = c->probeSurfaceVelocity = Vec4f();
    c->probe = nullptr;
    c->surfaceCode = 0;
    c->material = body.material;
    c->toOtherBody = 0;
    c->generatedGround = 0;
    return c;
}

// The result tells whether a scratch record was available, not whether the sphere hit: a miss also
// returns true, so the caller goes on with the other candidates.
bool CollideSphereWithGround(PhysicObj_Z& body, const Sphere& s, GeneratedGround& ground)
{
    PhysContact* c = FreshScratch(body);
    if (c == nullptr)
        return false;
    Vec3f normal;
    float depth = 0.0f;
    if (!ground.CollideSphere(s, normal, depth, GeneratedGround::kGroundVegetation))
        return true;
    c->normal = Vec4f(normal, 1.0f);
    // The depth is capped at the radius: radius 0.5 with a reported depth of 0.8 is stored as 0.5.
    // The point is the sphere's surface point opposite the normal, so a centre at height 2 with an
    // upward normal gives height 1.5.
    c->depth = std::min(depth, s.radius);
    c->point = Vec4f(s.centre - normal * s.radius, 1.0f);
    body.CommitContactRecord(*c, nullptr, 0);
    return true;
}

bool CollideSpheresWithEnvironment(PhysicObj_Z& body, GeneratedGround* ground)
{
    for (const Sphere& s : body.shapes.worldSpheres) {
        if (body.candidates.generatedGround != 0 && ground != nullptr && !CollideSphereWithGround(body, s, *ground))
            return false;
        for (const EnvironmentBox* e : body.candidates.boxes) {
            PhysContact* c = FreshScratch(body);
            if (c == nullptr)
                return false;
            if (CollideSphereBox(s, e->frame, *c))
                body.CommitContactRecord(*c, nullptr, e->ownerKey);
        }
        for (const EnvironmentSphere* e : body.candidates.spheres) {
            PhysContact* c = FreshScratch(body);
            if (c == nullptr)
                return false;
            if (CollideSphereSphere(e->sphere, s, *c))
                body.CommitContactRecord(*c, nullptr, e->ownerKey);
        }
        for (const EnvironmentTriangle* t : body.candidates.triangles) {
            PhysContact* c = FreshScratch(body);
            if (c == nullptr)
                return false;
            c->depth = 0.0f;
            if (!CollideSphereTriangle(s, t->triangle, *c, false))
                continue;
            // The triangle's plane normal replaces whatever the sphere test left in the record, so
            // a hit near an edge pushes along the face too.
            c->normal = Vec4f(t->triangle.planeNormal.Xyz(), 0.0f);
            c->surfaceVelocity = c->probeSurfaceVelocity = t->triangle.surfaceVelocity;
            c->surfaceCode = t->surfaceCode;
            body.CommitContactRecord(*c, nullptr, t->ownerKey);
        }
    }
    return true;
}

bool BoxesAgainstEnvironmentBoxes(PhysicObj_Z& body, BoxBoxWorkspace& work)
{
    // The workspace belongs to the environment and outlives this call, so the flag is set here
    // rather than relied on from the last user.
    work.testOnly = 0;
    for (const EnvironmentBox* e : body.candidates.boxes) {
        // One test with the body's bounding sphere spares the test of each of its boxes against an
        // environment box that is out of reach.
        if (!SphereTouchesBoxFrame(e->frame, body.shapes.boundingSphere))
            continue;
        for (const OrientedBoxFrame& x : body.shapes.worldBoxes) {
            if (!BoxFramesOverlap(x, e->frame))
                continue;
            // The other side goes in box1 and the body's box in box2, as in CollidePairBoxes. Both
            // use the resulting normal without turning it, so the order must stay the same.
            work.box1 = &e->frame;
            work.box2 = &x;
            const int32_t n = CollideBoxBox(work);
            for (int32_t i = 0; i < n; ++i) {
                PhysContact* c = FreshScratch(body);
                if (c == nullptr)
                    return false;
                c->normal = Vec4f(work.normal.Xyz(), 0.0f);
                c->depth = work.depths[i];
                c->point = work.points[i];
                body.CommitContactRecord(*c, nullptr, e->ownerKey);
            }
        }
    }
    return true;
}

bool BoxesAgainstEnvironmentTriangles(PhysicObj_Z& body, BoxTriangleWorkspace& work)
{
    work.skipClipping = 0;
    for (const EnvironmentTriangle* t : body.candidates.triangles) {
        // This record is a throwaway: the bounding sphere test only decides whether the triangle
        // is worth testing against the boxes, and nothing in it is committed.
        PhysContact probe;
        if (!CollideSphereTriangle(body.shapes.boundingSphere, t->triangle, probe, true))
            continue;
        for (const OrientedBoxFrame& x : body.shapes.worldBoxes) {
            work.box = &x;
            work.triangle = &t->triangle;
            // GetBoxTriangleBestAxis takes no argument, so it has to be asked right after the axis
            // test of this same box and triangle. An axis code of 0 gives no contact.
            if (!TestBoxTriangleAxes(work) || GetBoxTriangleBestAxis().code == 0)
                continue;
            const int32_t n = ClipBoxTriangle(work);
            for (int32_t i = 0; i < n; ++i) {
                PhysContact* c = FreshScratch(body);
                if (c == nullptr)
                    return false;
                c->normal = Vec4f(t->triangle.planeNormal.Xyz(), 0.0f);
                c->depth = work.depths[i];
                c->point = Vec4f(work.points[i].Xyz(), 0.0f);
                c->surfaceVelocity = c->probeSurfaceVelocity = t->triangle.surfaceVelocity;
                c->surfaceCode = t->surfaceCode;
                body.CommitContactRecord(*c, nullptr, t->ownerKey);
            }
        }
    }
    return true;
}

bool BoxesAgainstEnvironmentSpheres(PhysicObj_Z& body)
{
    for (const EnvironmentSphere* s : body.candidates.spheres)
        for (const OrientedBoxFrame& x : body.shapes.worldBoxes) {
            PhysContact* c = FreshScratch(body);
            if (c == nullptr)
                return false;
            if (!CollideSphereBox(s->sphere, x, *c))
                continue;
            // The contact was made for the sphere; the body is the box.
            c->normal = Vec4f(-c->normal.Xyz(), 0.0f);
            body.CommitContactRecord(*c, nullptr, s->ownerKey);
        }
    return true;
}

bool BoxesAgainstGround(PhysicObj_Z& body, GeneratedGround& ground)
{
    for (const OrientedBoxFrame& x : body.shapes.worldBoxes) {
        PhysContact* c = FreshScratch(body);
        if (c == nullptr)
            return false;
        Vec3f normal;
        float depth = 0.0f;
        // Each axis row is scaled by its half extent, so a row (1, 0, 0) with half extent 2 is
        // passed as (2, 0, 0).
        const Vec3f axes[3] = {x.axes.Row(0) * x.halfExtents.x, x.axes.Row(1) * x.halfExtents.y,
                               x.axes.Row(2) * x.halfExtents.z};
        if (!ground.CollideBox(x.centre, axes, normal, depth))
            continue;
        c->normal = Vec4f(normal, 0.0f);
        c->depth = depth;
        // One contact stands for the whole box. Its point lies x.radius from the centre against
        // the normal, not at a particular corner.
        c->point = Vec4f(x.centre - normal * x.radius, x.centreW - 1.0f);
        body.CommitContactRecord(*c, nullptr, 0);
    }
    return true;
}

void CollideBoxesWithEnvironment(PhysicObj_Z& body, GroupEnvironment& env)
{
    // A false result means that no scratch record could be had, not that nothing was touched, so
    // the remaining generators are skipped.
    if (body.candidates.generatedGround != 0 && env.generatedGround != nullptr && !BoxesAgainstGround(body, *env.generatedGround))
        return;
    if (!BoxesAgainstEnvironmentBoxes(body, *env.boxBox))
        return;
    if (!BoxesAgainstEnvironmentTriangles(body, *env.boxTriangle))
        return;
    BoxesAgainstEnvironmentSpheres(body);
}

void CollidePairSpheres(PhysicObj_Z& b, PhysicObj_Z& c, PairBuffer& pair)
{
    for (const Sphere& sb : b.shapes.worldSpheres) {
        for (const Sphere& sc : c.shapes.worldSpheres) {
            PhysContact* r = pair.Next();
            if (r == nullptr)
                return;
            // Contacts here are made for b: its sphere goes second in CollideSphereSphere and
            // first in CollideSphereBox. Swapping the arguments would change which body the normal
            // is for.
            if (CollideSphereSphere(sc, sb, *r))
                ++pair.count;
        }
        for (ContactProbe& p : c.probes) {
            if (p.active == 0)
                continue;
            PhysContact* r = pair.Next();
            if (r == nullptr)
                return;
            if (!CollideSphereSphere(Sphere{p.worldSphere.Xyz(), p.worldSphere.w}, sb, *r))
                continue;
            // A probe has a material of its own, so it is combined here; CollideBodyPair later
            // gives the common body material only to records without a probe.
            CombineContactMaterial(p.material, r->material, c.material);
            FinishProbeContact(p, b, *r, false);
            ++pair.count;
        }
        for (const OrientedBoxFrame& x : c.shapes.worldBoxes) {
            PhysContact* r = pair.Next();
            if (r == nullptr)
                return;
            if (CollideSphereBox(sb, x, *r))
                ++pair.count;
        }
    }
}

void CollidePairBoxes(PhysicObj_Z& b, PhysicObj_Z& c, PairBuffer& pair, BoxBoxWorkspace& work)
{
    work.testOnly = 0;
    for (const OrientedBoxFrame& xb : b.shapes.worldBoxes) {
        for (const Sphere& sc : c.shapes.worldSpheres) {
            PhysContact* r = pair.Next();
            if (r == nullptr)
                return;
            if (CollideSphereBox(sc, xb, *r)) {
                // CollideSphereBox made the contact for c's sphere, while a record without a probe
                // is entered for b, so the normal is turned round.
                r->normal = Vec4f(-r->normal.Xyz(), 0.0f);
                ++pair.count;
            }
        }
        for (ContactProbe& p : c.probes) {
            if (p.active == 0)
                continue;
            PhysContact* r = pair.Next();
            if (r == nullptr)
                return;
            if (!CollideSphereBox(Sphere{p.worldSphere.Xyz(), p.worldSphere.w}, xb, *r))
                continue;
            // The contact belongs to the probe's body.
            CombineContactMaterial(p.material, r->material, b.material);
            FinishProbeContact(p, b, *r, true);
            ++pair.count;
        }
        for (const OrientedBoxFrame& xc : c.shapes.worldBoxes) {
            // The cheap sphere test against the whole of b comes before the box overlap test, and
            // both before the full box contact.
            if (!SphereTouchesBoxFrame(xc, b.shapes.ShapeSphere()) || !BoxFramesOverlap(xb, xc))
                continue;
            work.box1 = &xc;
            work.box2 = &xb;
            const int32_t n = CollideBoxBox(work);
            for (int32_t i = 0; i < n; ++i) {
                PhysContact* r = pair.Next();
                if (r == nullptr)
                    return;
                r->normal = Vec4f(work.normal.Xyz(), 0.0f);
                r->depth = work.depths[i];
                r->point = work.points[i];
                ++pair.count;
            }
        }
    }
}

bool PairRecordsContacts(const PhysicObj_Z& b, const PhysicObj_Z& c)
{
    // One nonzero flag on either body is enough to keep the pair's contacts out of both lists.
    return b.recentContact == 0 && b.fixedSmallSteps == 0 && c.recentContact == 0 && c.fixedSmallSteps == 0;
}

// Shortcut for two bodies of one sphere each: with at most one contact, it is built straight in
// b's scratch record and the pair buffer is not needed.
void CollideSingleSpheres(PhysicObj_Z& b, PhysicObj_Z& c)
{
    PhysContact* r = b.GetScratchContact();
    if (r == nullptr)
        return;
    if (!CollideSphereSphere(c.shapes.worldSpheres[0], b.shapes.worldSpheres[0], *r))
        return;
    // The touch is marked before the recording test, so bodies whose contacts are not recorded
    // still learn that they met.
    b.touchedBody = c.touchedBody = 1;
    if (!PairRecordsContacts(b, c))
        return;
    CombineContactMaterial(b.material, r->material, c.material);
    r->surfaceVelocity = r->probeSurfaceVelocity = Vec4f();
    r->probe = nullptr;
    r->surfaceCode = 0;
    r->toOtherBody = 0;
    b.CommitContactRecord(*r, &c, 0);
}

} // namespace

void CollideBodyPair(PhysicObj_Z& b, PhysicObj_Z& c, GroupEnvironment& env)
{
    // The resize must come before the data pointer is taken, because growing the vector can move
    // its storage. The records still hold the previous pair's values, which PairBuffer clears as
    // it hands them out.
    env.pairRecords.resize(GroupEnvironment::kPairRecords);
    PairBuffer pair{env.pairRecords.data(), 0};
    ContactMaterial material;
    CombineContactMaterial(b.material, material, c.material);
    if (b.shapes.HasSpheres())
        CollidePairSpheres(b, c, pair);
    if (b.shapes.HasBoxes())
        CollidePairBoxes(b, c, pair, *env.boxBox);
    // This runs before CollidePairProbes, which gets the current count and returns the new one, so
    // the records it adds do not pass through this loop.
    for (int32_t i = 0; i < pair.count; ++i)
        if (pair.records[i].probe == nullptr)
            pair.records[i].material = material;
    if (b.shapes.HasProbes())
        pair.count = CollidePairProbes(b, c, pair.records, pair.count, GroupEnvironment::kPairRecords);
    if (pair.count == 0)
        return;
    b.touchedBody = c.touchedBody = 1;
    if (!PairRecordsContacts(b, c))
        return;
    const uint32_t touched = c.TargetKey();
    for (int32_t i = 0; i < pair.count; ++i) {
        PhysContact& r = pair.records[i];
        // A record goes to c only when it has a probe and toOtherBody is set; a plain sphere or
        // box contact goes to b.
        PhysicObj_Z& owner = r.probe != nullptr && r.toOtherBody != 0 ? c : b;
        PhysicObj_Z& other = &owner == &b ? c : b;
        PhysContact* scratch = owner.GetScratchContact();
        // Skips this record rather than ending the loop, since the next one may belong to the
        // other body, which may still have a scratch record.
        if (scratch == nullptr)
            continue;
        *scratch = r;
        owner.CommitContactRecord(*scratch, &other, touched);
    }
}

void GenerateGroupContacts(PhysicObj_Z* const* bodies, int32_t count, GroupEnvironment& env, bool reduce)
{
    // This loop must finish for the whole group before any collision test. A pair test reads the
    // other body's world shapes and can enter contacts in its list, so clearing that list at the
    // body's own turn would lose them.
    for (int32_t i = 0; i < count; ++i) {
        PhysicObj_Z& body = *bodies[i];
        body.UpdateWorldInertia();
        body.UpdateWorldShapes();
        body.ClearContactRecords();
    }
    for (int32_t i = 0; i < count; ++i) {
        PhysicObj_Z& b = *bodies[i];
        if (b.sharedGroup != 0)
            continue;
        if (b.shapes.HasProbes())
            CollideProbesWithEnvironment(b, env);
        if (b.shapes.HasSpheres())
            CollideSpheresWithEnvironment(b, env.generatedGround);
        if (b.shapes.HasBoxes())
            CollideBoxesWithEnvironment(b, env);
        for (PhysicObj_Z* other : b.candidates.pairs) {
            PhysicObj_Z& c = *other;
            if (b.shapes.singleSphere != 0 && c.shapes.singleSphere != 0) {
                CollideSingleSpheres(b, c);
                continue;
            }
            // Radii 1 and 2 give a reach of 3: centres 2.5 apart pass (6.25 < 9), while centres
            // exactly 3 apart do not. Comparing squares avoids the root.
            const float reach = b.radius + c.radius;
            if ((b.state.position.Xyz() - c.state.position.Xyz()).LengthSq() < reach * reach)
                CollideBodyPair(b, c, env);
        }
    }
    // Reduction waits for the last pair because a body's list can still grow during another body's
    // turn.
    if (reduce)
        ReduceSoftContacts(bodies, count, env.solverMatrix);
}
