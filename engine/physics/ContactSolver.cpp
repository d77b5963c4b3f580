/*
 * Turns the contacts a body holds into motion along two paths. Soft contacts become spring,
 * damping and friction forces added to the force and torque accumulators, while rigid contacts and
 * soft ones past their depth limit become impulses written straight into the velocities. The
 * impulse path has a fixed order: PrepareContactImpulses clears the sums and fills levers and
 * masses, WarmStartContactImpulses seeds the sums, SolveNormalImpulse and SolveFrictionImpulse
 * correct them, and RememberContactImpulses keeps them before the next preparation. The depth
 * reductions work through pointers into the body's own contacts, so they change what later steps
 * read.
 */
#include "engine/physics/ContactSolver.h"

#include "engine/maths/ScalarMath.h"
#include "engine/physics/PhysicObj_Z.h"

#include <cmath>
#include <vector>

namespace {

// Sizes the stack arrays of soft contacts and is also the row stride of the sharing matrix, so the
// caller's buffer has to grow with it.
constexpr int32_t kSolverMaxContacts = 256;
constexpr float kNormaliseFloor = 0.001f;
constexpr float kLeastLoad = 0.00001f;
// Closing speed asked of a ball link per unit of anchor gap: a gap of 0.01 asks for 0.5.
constexpr float kLinkStiffness = 50.0f;
constexpr float kLargestLift = 0.05f;
// A contact found this near a remembered one continues it.
constexpr float kWarmStartReach = 0.02f;

float Dot3(const Vec4f& a, const Vec4f& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float Length3(const Vec4f& v) { return std::sqrt(Dot3(v, v)); }

/// Divided by its length when that exceeds 0.001; shorter vectors are used as they are.
Vec4f UnitOrSelf(const Vec4f& v)
{
    const float length = Length3(v);
    // For a vector kept as it is, the dot product with this result is the squared length, not the
    // length: 0.0005 gives 0.00000025, so tiny sliding counts as almost none.
    return length > kNormaliseFloor ? v * (1.0f / length) : v;
}

Vec3f ApplyInverseInertia(const PhysicObj_Z& body, const Vec3f& v)
{
    return Mat4x4::RotateVector(v, body.worldInverseInertia);
}

FrictionBlock BlendBlocks(const FrictionBlock& a, const FrictionBlock& b, float w)
{
    FrictionBlock f;
    for (int i = 0; i < 8; ++i)
        f.c[i] = w * a.c[i] + (1.0f - w) * b.c[i];
    return f;
}

void AddBodyForceAt(PhysicObj_Z& body, const Vec3f& force, const Vec3f& point)
{
    body.AddForce(force);
    body.AddTorque(Vec3f::Cross(point - body.state.position.Xyz(), force));
}

void RecordProbeSliding(ContactProbe& probe, const PhysContact& contact, const Vec4f& sliding)
{
    // A limit of 0 has no ratio to record and would divide by zero; the sliding is summed either
    // way.
    const float limit = probe.material.softDepthLimit;
    if (limit != 0.0f)
        probe.largestDepthRatio = MaxF(probe.largestDepthRatio, contact.depth / limit);
    probe.slidingSum = probe.slidingSum + sliding;
}

/// Damping coefficient 1/max(value, 0.01) − 1.
float DampingOf(float value) { return 1.0f / MaxF(value, 0.01f) - 1.0f; }

// h is the speed along the normal, positive when the bodies part; for values up to 1 the result
// has the opposite sign and resists the motion. A separation value of 1 or more leaves the
// approach value in use for parting too. The squared term is capped at the speed itself: with
// values of 0.5 both coefficients are 1, and h = -2 gives 2 + min(4, 2) = 4.
float SoftDamping(const ContactMaterial& m, float h)
{
    float k1 = DampingOf(m.approachDamping);
    if (m.separationDamping < 1.0f && h > 0.0f)
        k1 = DampingOf(m.separationDamping);
    float k2 = DampingOf(m.approachDamping2);
    if (m.separationDamping2 < 1.0f && h > 0.0f)
        k2 = DampingOf(m.separationDamping2);
    if (h > 0.0f)
        return -k1 * h - k2 * MinF(h * h, h);
    return -k1 * h + k2 * MinF(h * h, -h);
}

/// Bodies barely moving on near-level ground feel a level normal, blended in between speeds
/// 0.5 and 1, so that resting bodies do not creep down the facets of the ground.
void SnapNormalAtLowSpeed(PhysContact& contact, const PhysicObj_Z& body, Vec4f& normal, Vec4f& point, float depth)
{
    float speed = Length3(body.state.velocity);
    if (contact.other != nullptr)
        speed += Length3(contact.other->state.velocity);
    // Only unit normals within about 37 degrees of the vertical, up or down, are levelled.
    if (speed >= 1.0f || (normal.y <= 0.8f && normal.y >= -0.8f))
        return;
    const Vec4f target(0.0f, normal.y > 0.8f ? 1.0f : -1.0f, 0.0f, 0.0f);
    // The share of the real normal that stays: 0 up to speed 0.5, then 0.5 at 0.75 and 1 at speed
    // 1, so there is no jump where the levelling ends.
    const float w = MaxF(2.0f * speed - 1.0f, 0.0f);
    normal = target + (normal - target) * w;
    const float length = Length3(normal);
    if (length > 0.0f)
        normal = normal * (1.0f / length);
    normal.w = 0.0f;
    if (contact.probe != nullptr) {
        const Vec4f& sphere = contact.probe->worldSphere;
        // The point where the probe's sphere would touch with the new normal. The contact point
        // moves towards it by the same share, or the force would act at a place that belongs to
        // the old normal.
        const Vec3f p0 = sphere.Xyz() - normal.Xyz() * (sphere.w - depth);
        const Vec3f blended = p0 + (point.Xyz() - p0) * w;
        point = Vec4f(blended, 1.0f + (point.w - 1.0f) * w);
    }
}

float FrictionLoad(const ContactMaterial& m, float spring)
{
    float load = spring;
    if (m.loadBase != 0.0f)
        load = m.loadBlend * spring + (1.0f - m.loadBlend) * m.loadBase;
    // The exponent can only lower the load: spring 4 with exponent 0.5 gives the factor 2 / 4 =
    // 0.5, while spring 0.25 would give 2 and is held at 1. The division needs a spring above
    // zero; the caller has already left at 0.001 or less.
    if (load > 0.001f && m.loadExponent != 1.0f)
        load *= MinF(std::pow(spring, m.loadExponent) / spring, 1.0f);
    return load;
}

/// Velocity of the body's point (the body's own PointVelocity, kept within this unit).
Vec3f BodyPointVelocity(const PhysicObj_Z& body, const Vec3f& point)
{
    return body.state.velocity.Xyz() + Vec3f::Cross(body.state.angularVelocity.Xyz(), point - body.state.position.Xyz());
}

float NormalVelocityOf(const PhysContact& c)
{
    const PhysicObj_Z& body = *c.body;
    // The turning part uses n · (ω × r) = ω · (r × n), with r × n taken from the stored lever
    // terms, so the result is valid only after PrepareContactImpulses. Negative means the bodies
    // approach.
    float v = Dot3(c.normal, body.state.velocity + c.surfaceVelocity) + Dot3(c.leverNormalA, body.state.angularVelocity);
    if (c.other != nullptr)
        v -= Dot3(c.normal, c.other->state.velocity) + Dot3(c.leverNormalB, c.other->state.angularVelocity);
    return v;
}

// Inlined: the friction step calls it twice on every pass over a loaded contact.
[[gnu::always_inline]] inline void ApplyImpulseAt(PhysicObj_Z& body, const Vec3f& lever, const Vec3f& impulse)
{
    body.state.velocity = body.state.velocity + Vec4f(impulse * body.inverseMass, 0.0f);
    body.state.angularVelocity =
        body.state.angularVelocity + Vec4f(ApplyInverseInertia(body, Vec3f::Cross(lever, impulse)), 0.0f);
}

} // namespace

float ApplyContactFriction(const Vec4f& axis, const FrictionBlock& blockA, PhysContact& contact,
                           const FrictionBlock& blockB, float load, const Vec4f& sliding, Vec4f& friction)
{
    Vec4f a = UnitOrSelf(axis);
    float w = Dot3(a, UnitOrSelf(sliding));
    // The axis has no forward end: turning it round keeps the weight between 0 and 1. Sliding (3,
    // 0, 4) on the x axis gives 0.6, so the blend is 0.6 of blockA and 0.4 of blockB.
    if (w < 0.0f) {
        w = -w;
        a = a * -1.0f;
    }
    Vec4f v = sliding;
    ContactProbe* probe = contact.probe;
    // A probe without its own sliding keeps only the crosswise part of the contact's sliding; the
    // part along the axis is replaced by SlidingVelocity().
    if (probe != nullptr && probe->ownSliding == 0)
        v = sliding - a * Dot3(a, sliding) + probe->SlidingVelocity();
    const Vec4f d = UnitOrSelf(v);
    const float s = Dot3(v, d);
    const FrictionBlock f = BlendBlocks(blockA, blockB, w);
    // Leaves before the probe's sums are touched, so a contact without grip or load has no part in
    // them.
    if (f.c[0] == 0.0f || load <= kLeastLoad)
        return 0.0f;
    FrictionAnswer answer;
    if (s > 0.0f) {
        answer = RunFrictionLaw(f, s, load, probe != nullptr);
        friction = friction - Vec4f(d.Xyz() * answer.force, 0.0f);
    }
    if (probe != nullptr) {
        probe->ratioNumeratorSum += answer.required;
        probe->ratioDenominatorSum += answer.denominator;
        probe->frictionForceSum = probe->frictionForceSum - Vec4f(d.Xyz() * answer.force, 0.0f);
        RecordProbeSliding(*probe, contact, sliding);
    }
    return answer.ratio;
}

float ApplyProbeFriction(float load, const Vec4f& axis, const FrictionBlock& blockA, PhysContact& contact,
                         const FrictionBlock& blockB, const Vec4f& sliding, Vec4f& friction)
{
    if (load <= kLeastLoad)
        return 0.0f;
    const Vec4f a = UnitOrSelf(axis);
    Vec4f v = sliding;
    ContactProbe* probe = contact.probe;
    if (probe != nullptr && probe->ownSliding == 0)
        v = sliding - a * Dot3(a, sliding) + probe->SlidingVelocity();
    // The velocity is split into the part along the axis and the rest, and the friction law runs
    // on each with its own block and the full load.
    const Vec4f vL = a * Dot3(v, a);
    const Vec4f dL = UnitOrSelf(vL);
    const float sL = Dot3(vL, dL);
    FrictionAnswer along;
    if (sL > 0.000001f) {
        along = RunFrictionLaw(blockA, sL, load, probe != nullptr);
        if (along.denominator < 0.000001f)
            return 0.0f;
        friction = friction - Vec4f(dL.Xyz() * along.force, 0.0f);
        if (probe != nullptr)
            probe->frictionForceSum = probe->frictionForceSum - Vec4f(dL.Xyz() * along.force, 0.0f);
    }
    if (blockA.c[0] == 0.0f)
        return 0.0f;
    const Vec4f vT = v - vL;
    const Vec4f dT = UnitOrSelf(vT);
    const float sT = Dot3(vT, dT);
    FrictionAnswer across;
    if (sT > 0.0f) {
        across = RunFrictionLaw(blockB, sT, load, probe != nullptr);
        // The force along the axis has already been subtracted and stays; only the ratio sums are
        // skipped.
        if (across.denominator < 0.000001f)
            return 0.0f;
        friction = friction - Vec4f(dT.Xyz() * across.force, 0.0f);
        if (probe != nullptr)
            probe->frictionForceSum = probe->frictionForceSum - Vec4f(dT.Xyz() * across.force, 0.0f);
    }
    // Only the direction with the larger ratio enters the sums, so a contact is counted once, as
    // in ApplyContactFriction. Equal ratios take the crosswise answer.
    const FrictionAnswer& larger = along.ratio > across.ratio ? along : across;
    if (probe != nullptr) {
        probe->ratioNumeratorSum += larger.required;
        probe->ratioDenominatorSum += larger.denominator;
        RecordProbeSliding(*probe, contact, sliding);
    }
    return larger.ratio;
}

// Normal, point and depth are worked on as copies, so the contact keeps its own; what changes is
// the bodies' accumulators, the count of sliding contacts and the probe's sums.
void ComputeSoftContactForce(PhysContact& contact)
{
    const ContactMaterial& m = contact.material;
    // Spring 0 marks a rigid contact, which belongs to the impulses, and depth 0 is how
    // DedupeSoftContacts switches a contact off.
    if (m.spring == 0.0f || contact.depth <= 0.0f || contact.body == nullptr)
        return;
    PhysicObj_Z& body = *contact.body;
    PhysicObj_Z* other = contact.other;
    ContactProbe* probe = contact.probe;
    Vec4f normal = contact.normal;
    Vec4f point = contact.point;
    float depth = contact.depth;
    float loadFactor = 1.0f;
    const Vec4f offset = probe != nullptr ? contact.probeSurfaceVelocity : contact.surfaceVelocity;
    if (probe != nullptr) {
        const float a = Dot3(normal, probe->supportDirection);
        const Vec3f local = Quat::RotateVector(body.state.orientation.Conjugate(), normal.Xyz());
        const float length = local.Length();
        const float c = length > 0.0f ? std::fabs(local.x) / length : 0.0f;
        // c tells how far the normal lies along the body's local x axis, a how well it agrees with
        // the support direction. With c = 0 and a = 0.5, k is 0.5 and the friction load falls to a
        // quarter; with c = 1 it stays whole. The push itself is not scaled.
        float k = c + (1.0f - c) * a;
        // Only a normal against the support direction gets here. The push then follows the support
        // direction instead, with at least the soft limit as its depth.
        if (k < 0.0f) {
            normal = probe->supportDirection;
            depth = MaxF(m.softDepthLimit, depth);
            k = -k;
        }
        loadFactor = k * k;
    }
    Vec3f relative = body.PointVelocity(point.Xyz());
    if (other != nullptr)
        relative -= other->PointVelocity(point.Xyz());
    const float vn = Vec3f::Dot(relative, normal.Xyz());
    const Vec4f vs = offset + Vec4f(relative, 0.0f);
    // Comes after vn, so damping uses the normal before levelling, while the push, the sliding and
    // the point of action below use the levelled one.
    SnapNormalAtLowSpeed(contact, body, normal, point, depth);

    float spring = 0.0f;
    float damping = 0.0f;
    if (m.spring != 1.0f) {
        // The parameter runs backwards: 0.5 gives a stiffness of 1 and 0.01 gives 99. A value of 1
        // would give none, so it is skipped above and the contact leaves below without any force.
        spring = (1.0f / m.spring - 1.0f) * (m.depthOffset + depth);
        // From the soft limit on, only parting is damped; stopping the approach of deeper contacts
        // is the work of the impulses.
        const float h = m.softDepthLimit <= depth ? MaxF(vn, 0.0f) : vn;
        if (depth > 0.0001f)
            damping = SoftDamping(m, h);
    }
    // The floor of zero keeps strong damping of parting bodies from pulling them together.
    const float force = MinF(MaxF(spring + damping, 0.0f), m.maxForce);
    const Vec4f pushed = normal * force;
    // Tests the spring alone: without it, even a push from damping is dropped.
    if (spring <= 0.001f)
        return;
    const float load = FrictionLoad(m, spring) * loadFactor;
    const Vec4f sliding = vs - normal * Dot3(vs, normal);
    Vec4f friction;
    const bool useAxis = probe != nullptr && probe->useAxis != 0;
    const Vec4f axis = useAxis ? probe->FrictionAxis() : sliding;
    const float ratio = probe != nullptr && probe->twoAxis != 0
                            ? ApplyProbeFriction(load, axis, m.frictionA, contact, m.frictionB, sliding, friction)
                            : ApplyContactFriction(axis, m.frictionA, contact, m.frictionB, load, sliding, friction);
    if (ratio > 1.0f)
        ++body.slidingContacts;
    // The velocity a probe adds may point out of the contact plane; without this step friction
    // could change the push.
    friction = friction - normal * Dot3(friction, normal);
    // The pair shares the smaller scale, so both bodies receive equal and opposite forces.
    float scale = body.contactForceScale;
    if (other != nullptr)
        scale = MinF(scale, other->contactForceScale);
    const Vec3f total = (pushed + friction).Xyz() * scale;
    AddBodyForceAt(body, total, point.Xyz());
    if (other != nullptr)
        AddBodyForceAt(*other, -total, point.Xyz());
}

float ContactNormalVelocity(const PhysContact& c) { return NormalVelocityOf(c); }

bool ComputeRestitutionImpulse(const PhysContact& c, float normalSpeed, float& magnitude)
{
    if (normalSpeed >= c.biasVelocity)
        return false;
    // An approach at -2 with approachDamping 0.5 and a bias of 0.1 aims at a parting speed of 1, a
    // change of 3. On a false answer magnitude is left unwritten.
    const float target = MaxF(c.biasVelocity, -c.material.approachDamping * normalSpeed);
    const float change = target - normalSpeed;
    if (change <= c.minVelocityChange)
        return false;
    magnitude = change * c.normalMass;
    return true;
}

void SolveNormalImpulse(PhysContact& c)
{
    const float vn = NormalVelocityOf(c);
    float j = 0.0f;
    // A sum of zero stands for the first push; a warm-started contact already has a sum and goes
    // straight to the correcting branch.
    if (c.normalImpulseSum <= 0.0f) {
        if (!ComputeRestitutionImpulse(c, vn, j))
            return;
        // Fixed from the speed before the push. Taken again from the speed after it, the bounce
        // would be lost.
        c.targetVelocity = MaxF(c.biasVelocity, -c.material.approachDamping * vn);
    } else {
        // A later pass: towards the first push's target, giving back what others made needless,
        // never pulling.
        const float change = c.targetVelocity - vn;
        if (std::fabs(change) <= c.minVelocityChange)
            return;
        // The floor is what has been given so far: with a sum of 5, a wish for -8 becomes -5 and
        // the total ends at 0.
        j = MaxF(change * c.normalMass, -c.normalImpulseSum);
    }
    c.normalImpulseSum += j;
    PhysicObj_Z& body = *c.body;
    body.state.velocity = body.state.velocity + c.normal * (j * body.inverseMass);
    body.state.angularVelocity = body.state.angularVelocity + c.inertiaLeverA * j;
    if (PhysicObj_Z* other = c.other) {
        other->state.velocity = other->state.velocity - c.normal * (j * other->inverseMass);
        other->state.angularVelocity = other->state.angularVelocity - c.inertiaLeverB * j;
    }
    body.state.velocity.w = 0.0f;
    body.state.angularVelocity.w = 0.0f;
}

void SolveFrictionImpulse(PhysContact& c)
{
    PhysicObj_Z& body = *c.body;
    PhysicObj_Z* other = c.other;
    const Vec3f point = c.point.Xyz();
    const Vec3f n = c.normal.Xyz();
    Vec3f vt = BodyPointVelocity(body, point) + c.surfaceVelocity.Xyz();
    if (other != nullptr)
        vt -= BodyPointVelocity(*other, point);
    const float vn = Vec3f::Dot(vt, n);
    // The normal impulse the contact carries: what it has been given plus the estimate of the
    // push its approach still asks for.
    float load = MaxF(c.normalImpulseSum, 0.0f);
    // With a sum of 4, vn = -0.5, approachDamping 0 and normalMass 2, the load becomes 4 + 0.5 × 2
    // = 5. Friction thus finds a load even before the first normal push.
    if (vn < 0.0f) {
        const float approach = -(1.0f + c.material.approachDamping) * vn;
        if (approach > c.minVelocityChange)
            load += approach * c.normalMass;
    }
    const Vec3f given = c.frictionImpulseSum.Xyz();
    // Friction given earlier has to be taken back when the load is gone, so a zero load alone does
    // not end the step.
    if (load <= 0.0f && given.LengthSq() == 0.0f)
        return;
    vt -= n * vn;
    const float t = vt.Length();
    if (t <= c.minVelocityChange)
        return;
    const Vec3f d = vt / t;
    const Vec3f ra = c.leverA.Xyz();
    const Vec3f rb = c.leverB.Xyz();
    const Vec3f raD = Vec3f::Cross(ra, d);
    // kt is the change of speed along d per unit of impulse at the contact, so t / kt is the
    // impulse that stops the sliding.
    float kt = body.inverseMass + Vec3f::Dot(raD, ApplyInverseInertia(body, raD));
    if (other != nullptr) {
        const Vec3f rbD = Vec3f::Cross(rb, d);
        kt += other->inverseMass + Vec3f::Dot(rbD, ApplyInverseInertia(*other, rbD));
    }
    if (kt <= 0.0f)
        return;
    // The total friction impulse that stops the sliding, held to the static grip of the load and
    // cut to the sliding grip past it.
    Vec3f total = given - d * (t / kt);
    const float grip = c.material.frictionA.c[0] * load;
    const float m2 = total.LengthSq();
    // Squares are compared so that the root is taken only when cutting; a negative grip needs its
    // own test because squaring hides the sign. With c[0] = 0.6, c[2] = 0.4 and a load of 10, a
    // total of 5 stands and one of 8 is cut to 4.
    if (grip < 0.0f || grip * grip < m2) {
        const float m = std::sqrt(m2);
        total = m > 0.0f ? total * (c.material.frictionA.c[2] * load / m) : Vec3f();
    }
    const Vec3f impulse = total - given;
    if (impulse.LengthSq() < c.minVelocityChange * c.minVelocityChange)
        return;
    // Written only when the difference is applied, so the sum stays equal to what the bodies
    // received.
    c.frictionImpulseSum = Vec4f(total, 0.0f);
    ApplyImpulseAt(body, ra, impulse);
    if (other != nullptr)
        ApplyImpulseAt(*other, rb, -impulse);
}

bool PrepareContactImpulses(PhysicObj_Z& body)
{
    bool any = false;
    // ApplyInverseInertia reads the world inertia, so it must be current before the lever terms
    // are made.
    body.UpdateWorldInertia();
    // The contacts with one body come together: its world inertia is brought up once per run.
    const PhysicObj_Z* updated = &body;
    PhysContact* contacts = body.GetContacts();
    for (int32_t i = 0; i < body.GetContactCount(); ++i) {
        PhysContact& c = contacts[i];
        ContactMaterial& m = c.material;
        c.normalImpulse = 0;
        c.frictionImpulse = 0;
        // Clears what the last loop gave: RememberContactImpulses has to run before this and
        // WarmStartContactImpulses after it.
        c.normalImpulseSum = c.targetVelocity = 0.0f;
        c.frictionImpulseSum = Vec4f();
        if (m.spring == 0.0f) {
            c.normalImpulse = 1;
            c.frictionImpulse = m.frictionA.c[0] > 0.0f ? 1 : 0;
        } else if (c.depth > m.softDepthLimit) {
            c.normalImpulse = 1;
            // From here on depth is the excess over the limit, and biasVelocity is made from it. A
            // second call on the same contacts could take the limit off again.
            c.depth -= m.softDepthLimit;
            // Without this term the target is the bias velocity alone, so the impulse adds no
            // bounce to a soft contact. Its friction flag stays 0 as well.
            m.approachDamping = 0.0f;
            if (c.probe != nullptr && Dot3(c.probe->supportDirection, c.normal) < 0.0f)
                c.normal = c.probe->supportDirection;
        }
        if (c.normalImpulse == 0)
            continue;
        any = true;
        const Vec3f n = c.normal.Xyz();
        const Vec3f ra = c.point.Xyz() - body.worldReference;
        const Vec3f ln = Vec3f::Cross(ra, n);
        c.leverA = Vec4f(ra, 0.0f);
        c.leverNormalA = Vec4f(ln, 0.0f);
        c.inertiaLeverA = Vec4f(ApplyInverseInertia(body, ln), 0.0f);
        float inverse = body.inverseMass + Vec3f::Dot(ln, c.inertiaLeverA.Xyz());
        c.minVelocityChange = body.minVelocityChange;
        if (PhysicObj_Z* other = c.other) {
            if (other != updated) {
                other->UpdateWorldInertia();
                updated = other;
            }
            const Vec3f rb = c.point.Xyz() - other->worldReference;
            const Vec3f lb = Vec3f::Cross(rb, n);
            c.leverB = Vec4f(rb, 0.0f);
            c.leverNormalB = Vec4f(lb, 0.0f);
            c.inertiaLeverB = Vec4f(ApplyInverseInertia(*other, lb), 0.0f);
            inverse += other->inverseMass + Vec3f::Dot(lb, c.inertiaLeverB.Xyz());
            c.minVelocityChange = 0.5f * (c.minVelocityChange + other->minVelocityChange);
        }
        // Inverse of the speed change that a unit impulse causes along the normal, from the mass
        // and turning of both bodies. It is zero when neither can be moved, which makes the
        // impulses computed from it zero too.
        c.normalMass = inverse > 0.0f ? 1.0f / inverse : 0.0f;
        // Deeper contacts are asked to part faster: a rate of 5 and a depth of 0.02 give 0.1.
        c.biasVelocity = m.biasRate * c.depth;
    }
    return any;
}

void WarmStartContactImpulses(PhysicObj_Z& body)
{
    std::vector<ContactImpulseMemory>& memory = body.impulseMemory;
    if (memory.empty())
        return;
    PhysContact* contacts = body.GetContacts();
    const int32_t count = body.GetContactCount();
    for (int32_t i = 0; i < count; ++i) {
        PhysContact& c = contacts[i];
        if (c.normalImpulse == 0)
            continue;
        const Vec3f point = c.point.Xyz();
        // Contacts mostly come in the order of the last substep: the remembered contact of the
        // same index is tried first, then the nearest one.
        const auto fits = [&c, &point](const ContactImpulseMemory& m, float reachSq) {
            // The test for a positive impulse rules out contacts remembered empty as well as those
            // already used in this call.
            return m.other == c.other && m.normalImpulse > 0.0f && (m.point - point).LengthSq() < reachSq;
        };
        constexpr float kReachSq = kWarmStartReach * kWarmStartReach;
        ContactImpulseMemory* match = nullptr;
        if (static_cast<size_t>(i) < memory.size() && fits(memory[static_cast<size_t>(i)], kReachSq)) {
            match = &memory[static_cast<size_t>(i)];
        } else {
            float nearest = kReachSq;
            for (ContactImpulseMemory& m : memory)
                if (fits(m, nearest)) {
                    // Each hit narrows the reach, so the last match is the nearest one.
                    nearest = (m.point - point).LengthSq();
                    match = &m;
                }
        }
        if (match == nullptr)
            continue;
        // Taken before the impulse below changes the velocities. SolveNormalImpulse will not set
        // the target itself, since the sum is no longer zero.
        c.targetVelocity = c.biasVelocity;
        if (c.material.approachDamping != 0.0f)
            c.targetVelocity = MaxF(c.biasVelocity, -c.material.approachDamping * NormalVelocityOf(c));
        c.normalImpulseSum = match->normalImpulse;
        Vec3f friction = match->frictionImpulse;
        // The normal may have turned since the last loop; the part of the old friction along it
        // would act as a normal impulse that the sum does not know.
        friction -= c.normal.Xyz() * Vec3f::Dot(friction, c.normal.Xyz());
        c.frictionImpulseSum = c.frictionImpulse != 0 ? Vec4f(friction, 0.0f) : Vec4f();
        match->normalImpulse = 0.0f;
        const Vec3f impulse = c.normal.Xyz() * c.normalImpulseSum + c.frictionImpulseSum.Xyz();
        ApplyImpulseAt(body, c.leverA.Xyz(), impulse);
        if (c.other != nullptr)
            ApplyImpulseAt(*c.other, c.leverB.Xyz(), -impulse);
    }
}

void RememberContactImpulses(PhysicObj_Z& body)
{
    body.impulseMemory.clear();
    const PhysContact* contacts = body.GetContacts();
    const int32_t count = body.GetContactCount();
    for (int32_t i = 0; i < count; ++i) {
        // Every contact keeps its index; one that took no normal impulse is remembered empty.
        const PhysContact& c = contacts[i];
        const float normal = c.normalImpulse != 0 ? c.normalImpulseSum : 0.0f;
        // The other body is kept only to be compared as a pointer in WarmStartContactImpulses;
        // nothing here reads through it.
        body.impulseMemory.push_back({c.point.Xyz(), c.other, normal, c.frictionImpulseSum.Xyz()});
    }
}

void SolveBodyLinks(PhysicObj_Z& body)
{
    for (int32_t i = 0; i < static_cast<int32_t>(body.links.size()); ++i) {
        PhysicObj_Z* linked = body.links[static_cast<size_t>(i)].linked;
        if (linked != nullptr && linked->group != body.group)
            continue;
        SolveBallLink(i, body);
        // Done after each link, so the next link already reads the clamped speeds.
        body.ClampSpeeds();
        if (linked != nullptr)
            linked->ClampSpeeds();
    }
}

void SolveBallLink(int32_t linkIndex, PhysicObj_Z& a)
{
    const BodyLink& link = a.links[static_cast<size_t>(linkIndex)];
    PhysicObj_Z* b = link.linked;
    const Vec3f pa = Quat::RotateVector(a.state.orientation, link.anchorA) + a.state.position.Xyz();
    // Without a second body, anchorB is itself a world point.
    const Vec3f pb = b != nullptr ? Quat::RotateVector(b->state.orientation, link.anchorB) + b->state.position.Xyz()
                                  : link.anchorB;
    const Vec3f error = pa - pb;
    // Both impulses act at the middle of the gap. Applied at the two separate anchors, the
    // opposite pair could add a net turn while the gap is open.
    const Vec3f mid = pa - error * 0.5f;
    const Vec3f ra = mid - a.state.position.Xyz();
    const Vec3f rb = b != nullptr ? mid - b->state.position.Xyz() : Vec3f();
    const Vec3f wa = a.state.angularVelocity.Xyz();
    const Vec3f wb = b != nullptr ? b->state.angularVelocity.Xyz() : Vec3f();
    const Vec3f ve = a.state.velocity.Xyz() - (b != nullptr ? b->state.velocity.Xyz() : Vec3f()) + error * kLinkStiffness;
    // The minus sign cancels out, as lambda changes sign with its axis.
    const Vec3f axes[3] = {Vec3f(0, 1, 0), Vec3f(-1, 0, 0), Vec3f(0, 0, 1)};
    float lambda[3] = {};
    // The three impulses are computed from the same velocities and applied afterwards. Each axis
    // is solved as if it were alone, so one call does not settle the coupling between them.
    for (int i = 0; i < 3; ++i) {
        const Vec3f raA = Vec3f::Cross(ra, axes[i]);
        float k = Vec3f::Dot(raA, ApplyInverseInertia(a, raA)) + a.inverseMass;
        Vec3f rbA;
        if (b != nullptr) {
            rbA = Vec3f::Cross(rb, axes[i]);
            k += Vec3f::Dot(rbA, ApplyInverseInertia(*b, rbA)) + b->inverseMass;
        }
        if (k > 0.0f)
            lambda[i] = -(Vec3f::Dot(ve, axes[i]) + Vec3f::Dot(wa, raA) - Vec3f::Dot(wb, rbA)) / k;
    }
    for (int i = 0; i < 3; ++i) {
        const Vec3f impulse = axes[i] * lambda[i];
        ApplyImpulseAt(a, ra, impulse);
        if (b != nullptr)
            ApplyImpulseAt(*b, rb, -impulse);
    }
}

namespace {

/// The soft contacts of the body (spring neither 0 nor 1), in list order, at most 256.
int32_t GatherSoftContacts(PhysicObj_Z& body, PhysContact** out)
{
    int32_t n = 0;
    PhysContact* contacts = body.GetContacts();
    // Soft contacts beyond the 256th are left out and keep their depth.
    for (int32_t i = 0; i < body.GetContactCount() && n < kSolverMaxContacts; ++i)
        if (contacts[i].material.spring != 0.0f && contacts[i].material.spring != 1.0f)
            out[n++] = &contacts[i];
    return n;
}

} // namespace

void DedupeSoftContacts(PhysicObj_Z& body)
{
    PhysContact* soft[kSolverMaxContacts];
    const int32_t n = GatherSoftContacts(body, soft);
    if (n < 2)
        return;
    // Deepest first, so in each pair below k is the shallower or equal one, and it loses its
    // depth. Contacts are not removed, so their indexes stay valid.
    SortContactsByDepth(n, soft);
    for (int32_t j = 0; j < n; ++j)
        for (int32_t k = j + 1; k < n; ++k)
            if (soft[j]->probe == soft[k]->probe && Dot3(soft[j]->normal, soft[k]->normal) > 0.0f)
                soft[k]->depth = 0.0f;
}

void ShareSoftContactDepth(PhysicObj_Z& body, float* matrix)
{
    PhysContact* soft[kSolverMaxContacts];
    const int32_t n = GatherSoftContacts(body, soft);
    if (n < 2)
        return;
    const float diameter = 2.0f * body.radius;
    for (int32_t j = 0; j < n; ++j)
        for (int32_t k = 0; k < n; ++k) {
            float weight = 0.0f;
            if (j == k) {
                weight = 1.0f;
            } else {
                const float d2 = (soft[j]->point.Xyz() - soft[k]->point.Xyz()).LengthSq();
                const float c = Dot3(soft[j]->normal, soft[k]->normal);
                // At an eighth of the diameter the distance term is 0.5, at a quarter it is 0;
                // normals 60 degrees apart halve the weight again. The strict test also keeps a
                // radius of 0 from reaching the division.
                if (d2 < diameter * diameter && c > 0.0f)
                    weight = MinF(MaxF(1.0f - 4.0f * std::sqrt(d2) / diameter, 0.0f), 1.0f) * c;
            }
            matrix[j * kSolverMaxContacts + k] = weight;
        }
    float factors[kSolverMaxContacts];
    for (int32_t j = 0; j < n; ++j) {
        factors[j] = 0.0f;
        if (soft[j]->depth <= 0.0f)
            continue;
        float largest = 0.0f;
        float sum = 0.0f;
        for (int32_t k = 0; k < n; ++k) {
            const float weighted = soft[k]->depth * matrix[j * kSolverMaxContacts + k];
            largest = MaxF(largest, weighted);
            sum += weighted;
        }
        // Two contacts of depth 0.02 with weight 1 between them get 0.02 / 0.04 = 0.5 each, so
        // together they count as one; a contact without neighbours gets 1.
        factors[j] = sum > 0.0f ? largest / sum : 0.0f;
    }
    // Applied only once all factors are known, because each is made from the neighbours' unshared
    // depths.
    for (int32_t j = 0; j < n; ++j)
        soft[j]->depth *= factors[j];
}

void SortContactsByDepth(int32_t count, PhysContact** contacts)
{
    if (count < 2)
        return;
    if (count <= 7) {
        for (int32_t i = 1; i < count; ++i)
            for (int32_t j = i; j > 0 && contacts[j - 1]->depth < contacts[j]->depth; --j) {
                PhysContact* t = contacts[j];
                contacts[j] = contacts[j - 1];
                contacts[j - 1] = t;
            }
        return;
    }
    const float pivot = contacts[count / 2]->depth;
    int32_t i = 0;
    int32_t j = count - 1;
    while (i <= j) {
        // Strict comparisons stop both scans at an entry equal to the pivot, which keeps them
        // inside the list. Equal entries may be swapped, so their order is not kept.
        while (contacts[i]->depth > pivot)
            ++i;
        while (contacts[j]->depth < pivot)
            --j;
        if (i <= j) {
            PhysContact* t = contacts[i];
            contacts[i] = contacts[j];
            contacts[j] = t;
            ++i;
            --j;
        }
    }
    // The indexes have crossed: entries up to j are at least as deep as the pivot, those from i on
    // at most as deep. One left between them equals the pivot and is in place.
    SortContactsByDepth(j + 1, contacts);
    SortContactsByDepth(count - i, contacts + i);
}

void LiftOutOfContacts(PhysicObj_Z& body)
{
    // Starting at 0 leaves out normals that point down. The largest single value counts, not the
    // sum: depth 0.04 with normal.y 0.5 asks for 0.02.
    float lift = 0.0f;
    const PhysContact* contacts = body.GetContacts();
    for (int32_t i = 0; i < body.GetContactCount(); ++i)
        lift = MaxF(lift, contacts[i].depth * contacts[i].normal.y);
    // The contacts keep their depths, so a second call without fresh contacts would lift the body
    // again.
    body.state.position.y += MinF(lift, kLargestLift);
}
