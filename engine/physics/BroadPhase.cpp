/*
 * Finds, for each body of a group, what it may come into contact with, without computing the
 * contacts themselves. BroadPhaseGroup first refreshes the sphere and box of all bodies, then
 * fills each body's candidate lists from the environment, the later bodies and the force fields.
 * The tests run from bounding sphere to oriented box, so a pair that fails the sphere test goes no
 * further. The two workspaces in the environment are shared scratch: each box test overwrites the
 * pointers left by the one before.
 */
#include "engine/physics/BroadPhase.h"

#include "engine/collision/BoxTriangleAxes.h"
#include "engine/collision/ShapeContacts.h"
#include "engine/scene/GeneratedGround.h"
#include "engine/physics/PhysicObj_Z.h"

#include <cmath>

namespace {

void RefreshBoundingVolumes(PhysicObj_Z& body)
{
    body.shapes.boundingSphere = Sphere{body.state.position.Xyz(), body.radius + body.margin};
    if (!body.shapes.HasBoxes())
        return;
    const Quat& q = body.state.orientation;
    // The box is centred on the body's position, not on the middle of boxMin and boxMax, so each
    // half extent takes the farther side: from -1 to 3 with margin 0.1 it is 3.1, which covers
    // both ends.
    const Vec3f half(std::fmax(std::fabs(body.boxMin.x), std::fabs(body.boxMax.x)) + body.margin,
                     std::fmax(std::fabs(body.boxMin.y), std::fabs(body.boxMax.y)) + body.margin,
                     std::fmax(std::fabs(body.boxMin.z), std::fabs(body.boxMax.z)) + body.margin);
    MakeOrientedBoxFrame(body.shapes.boundingBox, Quat::RotateVector(q, Vec3f(1, 0, 0)), Quat::RotateVector(q, Vec3f(0, 1, 0)),
                         Quat::RotateVector(q, Vec3f(0, 0, 1)), body.state.position.Xyz(), half);
}

bool BoundingBoxesTouch(const PhysicObj_Z& a, const PhysicObj_Z& b, BoxBoxWorkspace& work)
{
    if (!BoxFramesOverlap(a.shapes.boundingBox, b.shapes.boundingBox))
        return false;
    work.box1 = &a.shapes.boundingBox;
    work.box2 = &b.shapes.boundingBox;
    return CollideBoxBox(work) > 0;
}

bool TriangleNearBody(const EnvironmentTriangle& t, const PhysicObj_Z& body, BoxTriangleWorkspace& work)
{
    // Only the yes or no matters here; the contact is filled for the call's sake and dropped.
    PhysContact unused;
    if (!CollideSphereTriangle(body.shapes.boundingSphere, t.triangle, unused, true))
        return false;
    if (!body.shapes.HasBoxes())
        return true;
    work.box = &body.shapes.boundingBox;
    work.triangle = &t.triangle;
    // The best axis is read without an argument, so it must follow the axis test that has just
    // run; the && keeps that order.
    return TestBoxTriangleAxes(work) && GetBoxTriangleBestAxis().code != 0;
}

bool BodiesMayTouch(PhysicObj_Z& b, PhysicObj_Z& c, BoxBoxWorkspace& work)
{
    // Both radii already include their body's margin. Spheres that just meet do not count: radii 1
    // and 2 at distance 3 compare 9 >= 9 and are rejected.
    const float reach = b.shapes.boundingSphere.radius + c.shapes.boundingSphere.radius;
    if ((b.shapes.boundingSphere.centre - c.shapes.boundingSphere.centre).LengthSq() >= reach * reach)
        return false;
    const bool bBoxes = b.shapes.HasBoxes();
    const bool cBoxes = c.shapes.HasBoxes();
    if (!bBoxes && !cBoxes)
        return true;
    if (!bBoxes)
        return SphereTouchesBoxFrame(c.shapes.boundingBox, b.shapes.boundingSphere);
    if (!cBoxes)
        return SphereTouchesBoxFrame(b.shapes.boundingBox, c.shapes.boundingSphere);
    return BoundingBoxesTouch(b, c, work);
}

/// A body whose probes feel the ground always asks it; another only when its bounding sphere
/// reaches it.
bool TouchesGeneratedGround(const PhysicObj_Z& body, GeneratedGround* ground)
{
    for (const ContactProbe& p : body.probes)
        if (p.active != 0 && p.ground != 0)
            return true;
    if (ground == nullptr)
        return false;
    Vec3f normal;
    float depth = 0.0f;
    return ground->CollideSphere(body.shapes.boundingSphere, normal, depth, GeneratedGround::kGroundVegetation);
}

void ListEnvironment(PhysicObj_Z& body, GroupEnvironment& env)
{
    BodyCandidates& list = body.candidates;
    list.boxes.clear();
    // A body without boxes is listed on the sphere test alone; one with boxes must also pass the
    // frame overlap and the box-box test.
    for (const EnvironmentBox& e : env.boxes) {
        if (!SphereTouchesBoxFrame(e.frame, body.shapes.boundingSphere))
            continue;
        if (body.shapes.HasBoxes()) {
            if (!BoxFramesOverlap(e.frame, body.shapes.boundingBox))
                continue;
            env.boxBox->box1 = &body.shapes.boundingBox;
            env.boxBox->box2 = &e.frame;
            if (CollideBoxBox(*env.boxBox) == 0)
                continue;
        }
        // The lists hold addresses of the environment's own elements, so they are good only while
        // those elements stay where they are.
        list.boxes.push_back(&e);
    }
    list.spheres.clear();
    for (const EnvironmentSphere& e : env.spheres) {
        const float reach = e.sphere.radius + body.radius + body.margin;
        if ((e.sphere.centre - body.state.position.Xyz()).LengthSq() < reach * reach)
            list.spheres.push_back(&e);
    }
    list.triangles.clear();
    for (const EnvironmentTriangle& t : env.triangles)
        if (TriangleNearBody(t, body, *env.boxTriangle))
            list.triangles.push_back(&t);
    list.generatedGround = TouchesGeneratedGround(body, env.generatedGround) ? 1 : 0;
}

} // namespace

void BroadPhaseGroup(PhysicObj_Z* const* bodies, int32_t count, GroupEnvironment& env)
{
    env.boxBox->testOnly = 1;
    env.boxTriangle->skipClipping = 1;
    // This needs a loop of its own: the pair test below reads the volumes of bodies later in the
    // group, which would still be those of an earlier state if each body were refreshed on its own
    // turn.
    for (int32_t i = 0; i < count; ++i)
        RefreshBoundingVolumes(*bodies[i]);
    for (int32_t i = 0; i < count; ++i) {
        PhysicObj_Z& b = *bodies[i];
        ListEnvironment(b, env);
        b.candidates.pairs.clear();
        // Starting at i + 1 lists each pair once: three bodies give (0,1), (0,2) and (1,2). A body
        // left out here still gets its environment, its fields and its link flag, and its pair
        // list stays empty.
        if (b.sharedGroup == 0 && !b.KeptFromBodyContacts())
            for (int32_t j = i + 1; j < count; ++j) {
                PhysicObj_Z& c = *bodies[j];
                if (c.sharedGroup == 0 && !c.KeptFromBodyContacts() && BodiesMayTouch(b, c, *env.boxBox))
                    b.candidates.pairs.push_back(&c);
            }
        b.candidates.fields.clear();
        if (env.fields != nullptr)
            for (size_t f = 0; f < env.fields->size(); ++f)
                if (FieldReaches((*env.fields)[f], b.state.position.Xyz(), b.shapes.boundingSphere.radius))
                    b.candidates.fields.push_back(static_cast<int32_t>(f));
        if (b.links.empty())
            b.shapes.flags &= static_cast<uint8_t>(~BodyShapes::kLinks);
        else
            b.shapes.flags |= BodyShapes::kLinks;
    }
}
