/*
 * Moves the mover through the world in short sub-steps. MoveWithCollision picks the kind of move
 * and, for a free one, FreeMove sums the wanted motion, collects the probe spheres and calls
 * StepWithCollision for each sub-step. A sub-step lands on the ground, is pushed out of contacts
 * in rounds and is then snapped down. SharedRayHit ties the steps together: the ground found by
 * one snap is reused by the next landing, and what remains at the end becomes the surface contact.
 */
#include "engine/physics/LodMove_Z.h"

#include "engine/maths/Sphere.h"
#include "engine/collision/ContactList.h"
#include "engine/scene/MoveHit.h"
#include "engine/physics/MoverProbeList.h"
#include "engine/physics/MoverQueries.h"
#include "engine/scene/NodeWorld.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/WorldQueries.h"

namespace {

constexpr float kFreeMoveTiny = 0.000001f;
constexpr uint32_t kFreeMoveWallSurface = 0x900;
constexpr uint32_t kFreeMoveSurfaceWall = 0x800;   // a high surface bit 11 hit is never stood on

/// The part of v across the unit direction.
Vec3f AcrossOf(const Vec3f& v, const Vec3f& direction)
{
    // direction must have unit length. For v = (3, -2, 0) and down (0, -1, 0) the dot product is 2
    // and the result is (3, 0, 0).
    return v - direction * Vec3f::Dot(v, direction);
}

Vec3f UnitOrSame(Vec3f v)
{
    // Vectors no longer than 0.001 are returned unscaled, which avoids dividing by a length near
    // zero; callers must not count on a unit result.
    if (v.LengthSq() > kFreeMoveTiny)
        v.Normalize();
    return v;
}

} // namespace

void LodMove_Z::MoveWithCollision(SeadQuery& query, const Vec3f& start, Vec3f& target, Vec3f& delta, Vec3f& next,
                                  float dt)
{
    const Node_Z* node = GetNode();
    if ((node != nullptr && (node->flags & kNodeBaseMoveMask) == kNodeBaseMove) ||
        (moveFlags & kFlagSnapToGround) != 0) {
        ObjectMove_Z::MoveWithCollision(query, start, target, delta, next, dt);
        return;
    }
    if ((moveFlagsHigh & kHighThrown) != 0) {
        ObjectThrow_Z::MoveWithCollision(query, start, target, delta, next, dt);
        return;
    }
    if (carrier.Get() != nullptr) {
        // A carried mover does not move by itself; its carrier places it through UpdateCarried.
        target = start;
    } else if ((moveFlags & kFlagFreeMove) == 0) {
        // Only next is written here; target goes to MoveStep as the caller gave it.
        next = start + delta;
    } else {
        Vec3f v = target - start;
        if (AcrossOf(v, downDirection).LengthSq() <= kFreeMoveTiny)
            moveFlagsHigh |= kHighNoSideways;
        // StepCarried may change v, and on true its v is the whole move. On false that same v goes
        // on into FreeMove.
        if (StepCarried(query, start, v, delta, next, dt))
            target = start + v;
        else
            FreeMove(query, start, target, delta, next, v, dt);
    }
    MoveStep(query, start, start, target, dt, 0);
}

void LodMove_Z::FreeMove(SeadQuery& query, const Vec3f& start, Vec3f& target, const Vec3f& delta, Vec3f& next,
                         Vec3f v, float dt)
{
    // With a proxy the body spheres are the proxy's, while flags and hits stay with this mover.
    ObjectMove_Z* sphereOwner = ProxyMover() != nullptr ? ProxyMover() : this;
    Sphere body;
    if (!sphereOwner->QueryContacts(body, kSphereBody, 0) || GetQueryWorld() == nullptr) {
        // Without a body sphere the mover stays where it is.
        target = start;
        return;
    }
    // Kept relative to start, so that the sphere can be placed at any sub-step's end.
    const Vec3f offset = body.centre - start;
    float radius = body.radius;

    Vec3f surfaceMove;
    Vec3f a;
    Vec3f b;
    ApplyHit(surfaceMove, query, start, delta, a, b, 0, true);
    Vec3f extra;
    AddExtraMove(extra, dt);
    // Surface motion and extra motion join v before the sub-steps are counted, so they are cut up
    // and collide like the rest.
    v += surfaceMove + extra;

    MoverProbeList probes;
    Sphere part;
    if ((moveFlags & kFlagBodyPartProbe) != 0 && sphereOwner->QueryContacts(part, kSphereBodyPart, 0)) {
        probes.Add(part.centre - start, part.radius);
        // A larger body part lengthens the sub-steps; the carried object's sphere below is probed
        // but does not change their length.
        radius = radius > part.radius ? radius : part.radius;
    }
    auto* held = dynamic_cast<ObjectMove_Z*>(carried.Get());
    if (held != nullptr && (held->moveFlagsHigh & kHighHeldLong) != 0 && (moveFlags & kFlagCarriedProbe) != 0 &&
        held->QueryContacts(part, kSphereBody, 0))
        probes.Add(part.centre - start, part.radius);
    probes.Add(offset, body.radius);

    v += corrections[0];
    // Rounds up to steps of at most half a radius: a length of 1.1 with radius 0.4 gives 5.5 +
    // 0.999999, so 6 steps. No motion still gives one step, so push-out and snap run for a resting
    // mover. Above 20 the count is capped and the steps grow longer instead.
    int32_t steps = static_cast<int32_t>(v.Length() / (0.5f * radius) + 0.999999f);
    steps = steps < 1 ? 1 : (steps > kMaxSubSteps ? kMaxSubSteps : steps);
    // Must be reset before the loop, since LandStep takes a valid hit as the current ground and
    // casts no ray of its own.
    SharedRayHit.Reset();
    Vec3f from = start;
    const Vec3f step = v / static_cast<float>(steps);
    for (int32_t i = 0; i < steps; ++i) {
        StepWithCollision(query, from, step, radius, probes, offset, body.radius, target);
        from = target;
    }

    // The old contact is released before the ground left by the last sub-step is taken, so a mover
    // that ends in the air keeps none.
    ClearSurfaceContact(true);
    if ((moveFlagsHigh & kHighKeepGroundHit) == 0 && SharedRayHit.valid != 0 && SharedRayHit.object != nullptr &&
        (SharedRayHit.surfaceHigh & kFreeMoveSurfaceWall) == 0)
        SetSurfaceContact(SharedRayHit, delta);
    if ((moveFlags & kFlagSurfaceMoved) == 0) {
        if (AcrossOf(v, downDirection).LengthSq() <= kFreeMoveTiny)
            v = delta;
        next = target + v;
    }
}

void LodMove_Z::StepValues(uint32_t (&spheres)[4], uint32_t (&rays)[4]) const
{
    // The solid case moves the bits 0xe00 from word 3 into word 1, for spheres and rays alike. The
    // mover's own categories go into words 2 and 3 of both sets, so changes here should keep the
    // two in step.
    const bool solid = (moveFlags & kFlagSolidSteps) != 0;
    spheres[0] = (moveFlags & kFlagWideSphereTests) != 0 ? 0x202 : 2;
    spheres[1] = solid ? 0x10fc0 : 0x101c0;
    spheres[2] = 8 | ownCategories[0];
    spheres[3] = (solid ? 0 : 0xe00) | ownCategories[1];
    rays[0] = 2;
    rays[1] = solid ? 0xfc0 : 0x1c0;
    rays[2] = 0x208 | ownCategories[0];
    rays[3] = (solid ? 0 : 0xe00) | ownCategories[1];
}

void LodMove_Z::StepWithCollision(SeadQuery&, const Vec3f& start, const Vec3f& step, float, const MoverProbeList& probes,
                                  const Vec3f& offset, float sphereRadius, Vec3f& end)
{
    // Set before the world is checked, so that without a world the step is simply taken in full.
    end = start + step;
    NodeWorld* world = GetQueryWorld();
    if (world == nullptr)
        return;
    uint32_t spheres[4];
    uint32_t rays[4];
    StepValues(spheres, rays);
    const float reach = (moveFlagsHigh & kHighRidden) != 0 ? timeConstant : 0.0f;
    const Quat turn = DownRotation();
    const Vec3f turned = Quat::RotateVector(turn, offset);
    // The ray must reach from the sphere's centre to the mover's position: with the centre 0.9
    // above it and a radius of 0.4, h is 0.9. A centre lower than one radius uses the radius.
    const float h = offset.y > sphereRadius ? offset.y : sphereRadius;
    const Vec3f across = AcrossOf(turned, downDirection);

    LandStep(*world, start, step, across, h + reach, rays, end);

    bool touched = false;
    for (int32_t round = 1;; ++round) {
        const bool settled = PushOutRound(*world, probes, turn, step, spheres, end, touched);
        // Tested after the push, so a 21st round still moves end, and reaching it sets
        // kHighRoundsOut even if that round settled.
        if (round > kMaxPushRounds) {
            moveFlagsHigh |= kHighRoundsOut;
            break;
        }
        if (settled)
            break;
    }
    // This correction was already added to v in FreeMove; clearing it keeps the next move from
    // adding it again.
    corrections[0] = Vec3f();

    if (touched && (moveFlagsHigh & kHighTooSteep) != 0) {
        const Vec3f motion = end - start;
        lastPushDirection = UnitOrSame(motion);
        const Vec3f moved = AcrossOf(motion, downDirection);
        const Vec3f asked = AcrossOf(step, downDirection);
        // The quotient is the cosine between the sideways motion made and the one asked for, -1
        // when pushed straight back. The length tests before it rule out a division by zero.
        if (moved.LengthSq() > kFreeMoveTiny && asked.LengthSq() > kFreeMoveTiny &&
            Vec3f::Dot(moved, asked) / (moved.Length() * asked.Length()) <= -GetBounceSide())
            moveFlagsHigh |= kHighWall;
    }
    // The snap runs after the push-out because that may lift the mover; the extra 0.0001 lets the
    // ray pass just beyond the standing height.
    SnapToGround(*world, start, turned, across, h + reach + 0.0001f, rays, end);
}

void LodMove_Z::LandStep(NodeWorld& world, const Vec3f& start, const Vec3f& step, const Vec3f& across, float reach,
                         const uint32_t (&rays)[4], Vec3f& end)
{
    const float a = Vec3f::Dot(step, downDirection);
    // A step that is level or rising does not land; only the snap can find ground for it.
    if (a <= 0.0f)
        return;
    const Vec3f from = start + across;
    if (SharedRayHit.valid == 0 && !CastMoverRay(world, from, from + downDirection * (a + reach), SharedRayHit, rays))
        return;
    if (!CanCollide(SharedRayHit, start)) {
        // A refused hit is dropped, so that neither the next sub-step nor the final surface
        // contact uses it.
        SharedRayHit.Reset();
        return;
    }
    const Vec3f foot = SharedRayHit.ray.point - across;
    const Vec3f p = AcrossOf(step, downDirection);
    // The sideways step is carried down onto the hit plane and keeps its length along it.
    const Vec3f above = start + p;
    Vec3f normal = UnitOrSame(SharedRayHit.ray.normal);
    const float facing = Vec3f::Dot(downDirection, normal);
    Vec3f onPlane = above;
    // Slides the point along the down direction onto the hit plane; a plane nearly parallel to
    // that direction has no usable crossing and is skipped. With the hit at the origin, normal
    // (0.6, 0.8, 0) and above (1, 0, 0), the shift is -0.6 / -0.8 = 0.75 and the point (1, -0.75,
    // 0).
    if (facing * facing > kFreeMoveTiny)
        onPlane = above + downDirection * (Vec3f::Dot(SharedRayHit.ray.point - above, normal) / facing);
    // In that example, with foot at the origin, w has length 1.25 and is cut back to the sideways
    // length 1, giving (0.8, -0.6, 0): slopes do not speed the mover up.
    Vec3f w = onPlane - foot;
    if (w.Length() < 0.0001f)
        w = Vec3f();
    else
        w.SetLength(p.Length());
    end = foot + w;
    if ((moveFlagsHigh & kHighRidden) != 0)
        moveFlagsHigh |= kHighRiddenLanded;
    if (OnImpact(SharedRayHit, end, 0))
        moveFlagsHigh |= kHighFloor;
}

bool LodMove_Z::PushOutRound(NodeWorld& world, const MoverProbeList& probes, const Quat& turn, const Vec3f& step,
                             const uint32_t (&spheres)[4], Vec3f& end, bool& touched)
{
    const Vec3f up = -downDirection;
    Vec3f push;
    ContactList contacts;
    for (int32_t i = 0; i < probes.count; ++i) {
        const Sphere probe{end + Quat::RotateVector(turn, probes.probes[i].centre), probes.probes[i].radius};
        contacts.ClearContacts();
        SeadHitReport report;
        report.contacts = &contacts;
        Sead_QueryBox(world, probe, report, spheres);
        for (int32_t k = 0; k < contacts.count; ++k) {
            const Contact& touch = contacts.contacts[k];
            if (!OnTouch(touch, end))
                continue;
            touched = true;
            const Vec3f d = UnitOrSame(probe.centre - touch.position);
            Vec3f n = UnitOrSame(touch.normal);
            const float facing = Vec3f::Dot(n, d);
            // The centre lies behind the contact's surface, so pushing along the normal would go
            // the wrong way; the contact still counts as touched.
            if (facing < 0.0f)
                continue;
            // The depth counts only as far as the normal points at the probe's centre.
            float pen = touch.depth * facing;
            const float u = Vec3f::Dot(n, up);
            // The range of u takes surfaces within about 20 degrees of upright. Contacts handled
            // as walls set neither the ceiling nor the steepness bit.
            if ((touch.material[1] & kFreeMoveWallSurface) != 0 && u >= -0.34f && u <= 0.342f) {
                // A wall pushes only sideways, by the full depth.
                n = AcrossOf(n, downDirection);
                const float rest = n.Length();
                if (rest <= kFreeMoveTiny)
                    continue;
                n /= rest;
                // The levelled push is lengthened to make up for the slant: with u = 0.28, rest is
                // 0.96 and a pen of 0.096 becomes 0.1.
                pen /= rest;
            } else if (u <= -0.707f) {
                moveFlagsHigh |= kHighCeiling;
            } else if (GetSlopeLimit() > u) {
                moveFlagsHigh |= kHighTooSteep;
            }
            // Pushes of all probes are summed before end moves, so the probes of one round are
            // tested from the same position.
            push += n * pen;
        }
    }
    // Push-out never presses the mover down: the ground snap decides where it stands.
    const float down = Vec3f::Dot(push, downDirection);
    if (down > 0.0f)
        push -= downDirection * down;
    const float half = 0.5f * step.Length();
    // Limits one round to half the step but at least 0.1: a step of 0.5 allows 0.25, one of 0.1
    // allows 0.1. Deeper overlaps are worked off over several rounds.
    push.ClampLength(half > 0.1f ? half : 0.1f);
    end += push;
    return push.Length() <= 0.002f;
}

void LodMove_Z::SnapToGround(NodeWorld& world, const Vec3f& start, const Vec3f& offset, const Vec3f& across,
                             float reach, const uint32_t (&rays)[4], Vec3f& end)
{
    const Vec3f from = end + offset;
    if (!CastMoverRay(world, from, from + downDirection * reach, SharedRayHit, rays))
        return;
    if (!CanCollide(SharedRayHit, start)) {
        SharedRayHit.Reset();
        return;
    }
    // The ray ran through the sphere's centre, so its sideways offset is taken off to get the
    // mover's own position.
    const Vec3f foot = SharedRayHit.ray.point - across;
    // Differences of up to 0.001 are left alone, so a resting mover is not shifted by tiny changes
    // in the hit point.
    if ((end - foot).Length() > 0.001f)
        end = foot;
    if ((moveFlagsHigh & kHighRidden) != 0)
        moveFlagsHigh |= kHighRiddenLanded;
    if (OnImpact(SharedRayHit, end, 0))
        moveFlagsHigh |= kHighFloor;
}
