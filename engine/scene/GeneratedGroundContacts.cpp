/*
 * Tests a body's world spheres, then its world boxes, against the generated ground and commits a
 * contact for a shape that hits. The contacts share the body's one scratch record, so each is
 * reset, filled and committed before the next shape is tested.
 */
#include "engine/scene/GeneratedGroundContacts.h"

#include "engine/scene/GeneratedGround.h"
#include "engine/scene/GroupEnvironment.h"
#include "engine/scene/PhysicObj_Z.h"

#include <algorithm>

namespace {

// The body's scratch record made ready for a ground contact.
PhysContact* GroundScratch(PhysicObj_Z& body)
{
    PhysContact* c = body.GetScratchContact();
    if (c == nullptr)
        return nullptr;
    // The loops below set only normal, depth and point; these fields would otherwise carry over
    // from the record's last use.
    c->surfaceVelocity = c->probeSurfaceVelocity = Vec4f();
    c->probe = nullptr;
    c->surfaceCode = 0;
    c->material = body.material;
    c->toOtherBody = 0;
    return c;
}

} // namespace

void CollideBodyWithGeneratedGround(PhysicObj_Z& body, GroupEnvironment& env)
{
    GeneratedGround* ground = env.generatedGround;
    if (ground == nullptr || body.candidates.generatedGround == 0)
        return;
    for (const Sphere& s : body.shapes.worldSpheres) {
        Vec3f n;
        float depth = 0.0f;
        if (!ground->CollideSphere(s, n, depth, GeneratedGround::kGroundVegetation))
            continue;
        PhysContact* c = GroundScratch(body);
        // Without a scratch record the whole pass ends, boxes included.
        if (c == nullptr)
            return;
        c->normal = Vec4f(n, 1.0f);
        c->depth = std::min(depth, s.radius);
        // With centre y 2, radius 0.5 and n (0, 1, 0) the point lies at y 1.5.
        c->point = Vec4f(s.centre - n * s.radius, 1.0f);
        body.CommitContactRecord(*c, nullptr, 0);
    }
    for (const OrientedBoxFrame& x : body.shapes.worldBoxes) {
        // Row (1, 0, 0) with half extent 2 becomes (2, 0, 0), the step from the centre to a face.
        const Vec3f axes[3] = {x.axes.Row(0) * x.halfExtents.x, x.axes.Row(1) * x.halfExtents.y,
                               x.axes.Row(2) * x.halfExtents.z};
        Vec3f n;
        float depth = 0.0f;
        if (!ground->CollideBox(x.centre, axes, n, depth))
            continue;
        PhysContact* c = GroundScratch(body);
        if (c == nullptr)
            return;
        c->normal = Vec4f(n, 0.0f);
        c->depth = depth;
        c->point = Vec4f(x.centre - n * x.radius, x.centreW - 1.0f);
        body.CommitContactRecord(*c, nullptr, 0);
    }
}
