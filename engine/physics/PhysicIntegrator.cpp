/*
 * Advances a group of bodies through a time step in substeps, using one integration scheme for the
 * whole group. Each scheme evaluates forces, moves the states and then lets CorrectBodies adjust
 * the velocities by impulses; the predicting schemes do this twice per substep. Work goes phase by
 * phase over all bodies, because a contact can act on two of them. The scratch0 state holds the
 * start of the substep, so Predict must run before either corrector reads it.
 */
#include "engine/physics/PhysicIntegrator.h"

#include "engine/maths/ScalarMath.h"
#include "engine/physics/ContactSolver.h"
#include "engine/physics/GroupContactGenerator.h"
#include "engine/physics/PhysicObj_Z.h"

namespace {

// Repeated subtraction can leave a rounding residue; a remainder this small is dropped instead of
// becoming a substep of its own.
constexpr float kLeastRemainder = 0.0001f;

// A view that owns nothing; the generator may be null. Each finishes its action on all bodies
// before returning, so consecutive calls keep phases apart.
struct BodySpan {
    PhysicObj_Z* const* bodies;
    int32_t count;
    GroupContactGenerator* generator;

    template <class Act>
    void Each(Act&& act) const
    {
        for (int32_t i = 0; i < count; ++i)
            act(*bodies[i]);
    }
};

void AdvanceBodyPositions(PhysicObj_Z& b, float h)
{
    if (!b.IsFree())
        return;
    b.state.AdvancePositions(h * b.velocityTimeFactor, b.speedThreshold, b.angularThreshold);
}

// The speed limits apply even to a body that is not free, whose velocities are otherwise not
// advanced here.
void AdvanceBodyVelocities(PhysicObj_Z& b, float h)
{
    if (b.IsFree())
        b.state.AdvanceVelocities(h);
    ClampMotionSpeeds(b.state, b.speedLimit);
    b.ClampRotorSpeeds();
}

// Compares squares to avoid a root. With radius 0.5, a linear change of 0.2 and no angular change,
// the sum is 0.1; its square 0.01 exceeds 0.0025, the square of a tolerance of 0.05, so the body
// counts as changed.
bool BodyChangedInPass(const PhysicObj_Z& b)
{
    const Vec3f dv = b.state.velocity.Xyz() - b.iteration.velocity.Xyz();
    const Vec3f dw = b.state.angularVelocity.Xyz() - b.iteration.angularVelocity.Xyz();
    return (dv * b.radius + dw).LengthSq() > b.correctionTolerance * b.correctionTolerance;
}

void SolveContactImpulses(PhysicObj_Z& b)
{
    PhysContact* contacts = b.GetContacts();
    const int32_t count = b.GetContactCount();
    for (int32_t i = 0; i < count; ++i) {
        PhysContact& c = contacts[i];
        if (c.frictionImpulse == 0 && c.normalImpulse == 0)
            continue;
        if (c.frictionImpulse != 0)
            SolveFrictionImpulse(c);
        if (c.normalImpulse != 0)
            SolveNormalImpulse(c);
        // Both bodies are limited after each contact, so the next contact starts from clamped
        // speeds.
        b.ClampSpeeds();
        if (c.other != nullptr)
            c.other->ClampSpeeds();
    }
}

// The impulse loop: rigid contacts and the depth of soft contacts past their limit, until no
// body's velocities change by more than its tolerance, at most its pass limit.
void CorrectBodies(const BodySpan& span)
{
    bool any = false;
    // The preparation stands first in the condition so that it runs for every body; behind the
    // links test, short-circuiting would skip it for linked bodies.
    span.Each([&any](PhysicObj_Z& b) {
        if (PrepareContactImpulses(b) || !b.links.empty())
            any = true;
    });
    // Runs before the first velocity snapshot, so the warm start does not count as a change made
    // by a pass.
    span.Each([](PhysicObj_Z& b) { WarmStartContactImpulses(b); });
    for (int32_t pass = 0; any; ++pass) {
        // Only the velocities are compared after the pass.
        span.Each([](PhysicObj_Z& b) {
            b.iteration.velocity = b.state.velocity;
            b.iteration.angularVelocity = b.state.angularVelocity;
        });
        span.Each([](PhysicObj_Z& b) {
            if (!b.links.empty())
                SolveBodyLinks(b);
        });
        span.Each([](PhysicObj_Z& b) { SolveContactImpulses(b); });
        any = false;
        // One unsettled body sends the whole group through another pass. A body with
        // correctionPasses of 4 can ask for more after passes 0, 1 and 2, so it causes at most
        // four; once the loop is entered, one pass runs whatever the limit.
        span.Each([&any, pass](PhysicObj_Z& b) {
            if (pass + 1 < b.correctionPasses && BodyChangedInPass(b))
                any = true;
        });
    }
    // Reached even when no pass was needed, and once per CorrectBodies call, so twice per substep
    // in modes 4 to 6.
    span.Each([](PhysicObj_Z& b) {
        RememberContactImpulses(b);
        b.AfterSubstep();
    });
}

void Predict(const BodySpan& span, float h)
{
    span.Each([](PhysicObj_Z& b) { b.scratch0 = b.state; });
    ComputeBodyDerivatives(span.bodies, span.count, span.generator);
    // The snapshot was taken before the forces were evaluated, so the new accelerations are added
    // to it for CorrectByAverage. Positions move first and thus use the starting velocities.
    span.Each([h](PhysicObj_Z& b) {
        b.scratch0.acceleration = b.state.acceleration;
        b.scratch0.angularAcceleration = b.state.angularAcceleration;
        AdvanceBodyPositions(b, h);
        AdvanceBodyVelocities(b, h);
    });
    CorrectBodies(span);
}

void CorrectAtEnd(const BodySpan& span, float h)
{
    ComputeBodyDerivatives(span.bodies, span.count, span.generator);
    // Restarts from the snapshot with the derivatives of the predicted state. Positions must
    // advance before the velocities are restored, as they use the predicted ones. From rest with
    // acceleration 10, h 0.1 and a time factor of 1, the predicted velocity 1 moves the body 0.1.
    span.Each([h](PhysicObj_Z& b) {
        b.state.CopyPositions(b.scratch0);
        AdvanceBodyPositions(b, h);
        b.state.CopyVelocities(b.scratch0);
        AdvanceBodyVelocities(b, h);
    });
    CorrectBodies(span);
}

void CorrectByAverage(const BodySpan& span, float h)
{
    ComputeBodyDerivatives(span.bodies, span.count, span.generator);
    // Like CorrectAtEnd, but with the mean of the snapshot and the predicted state: in the same
    // example under mode 5, the mean velocity 0.5 moves the body 0.05.
    span.Each([h](PhysicObj_Z& b) {
        b.state.AverageVelocities(b.scratch0);
        b.state.CopyPositions(b.scratch0);
        AdvanceBodyPositions(b, h);
        b.state.AverageAccelerations(b.scratch0);
        b.state.CopyVelocities(b.scratch0);
        AdvanceBodyVelocities(b, h);
    });
    CorrectBodies(span);
}

void AveragedStep(const BodySpan& span, float h, bool averageAccelerations)
{
    span.Each([](PhysicObj_Z& b) { b.scratch0 = b.state; });
    ComputeBodyDerivatives(span.bodies, span.count, span.generator);
    // Velocities advance first and are saved in scratch1, because averaging overwrites them;
    // positions then use the mean of old and new. From rest with acceleration 10 and h 0.1, the
    // body moves 0.05 and ends at velocity 1. When accelerations are averaged, the older ones are
    // those the state held before this evaluation.
    span.Each([h, averageAccelerations](PhysicObj_Z& b) {
        if (averageAccelerations)
            b.state.AverageAccelerations(b.scratch0);
        AdvanceBodyVelocities(b, h);
        b.scratch1 = b.state;
        b.state.AverageVelocities(b.scratch0);
        AdvanceBodyPositions(b, h);
        b.state.CopyVelocities(b.scratch1);
    });
    CorrectBodies(span);
}

void RunScheme(const BodySpan& span, int32_t mode, float h)
{
    switch (mode) {
    case 0:
        ComputeBodyDerivatives(span.bodies, span.count, span.generator);
        span.Each([h](PhysicObj_Z& b) {
            AdvanceBodyPositions(b, h);
            AdvanceBodyVelocities(b, h);
        });
        CorrectBodies(span);
        break;
    // Differs from mode 0 only in order: positions use the new velocities, so a body starting from
    // rest already moves in the first substep.
    case 1:
        ComputeBodyDerivatives(span.bodies, span.count, span.generator);
        span.Each([h](PhysicObj_Z& b) {
            AdvanceBodyVelocities(b, h);
            AdvanceBodyPositions(b, h);
        });
        CorrectBodies(span);
        break;
    case 2:
    case 3:
        AveragedStep(span, h, mode == 3);
        break;
    case 4:
        Predict(span, h);
        CorrectAtEnd(span, h);
        break;
    case 5:
        Predict(span, h);
        CorrectByAverage(span, h);
        break;
    // Predicts to the middle of the substep, then corrects over its full length from the start.
    case 6:
        Predict(span, h * 0.5f);
        CorrectByAverage(span, h);
        break;
    default:
        break;
    }
}

} // namespace

void ComputeBodyDerivatives(PhysicObj_Z* const* bodies, int32_t count, GroupContactGenerator* generator)
{
    const BodySpan span{bodies, count, generator};
    // Runs for every body before contacts are generated. Without a generator, the contacts the
    // bodies already hold are used.
    span.Each([](PhysicObj_Z& b) { b.BeforeForces(); });
    if (generator != nullptr)
        generator->GenerateGroupContacts(bodies, count, true);
    span.Each([](PhysicObj_Z& b) {
        b.forceSum = Vec3f();
        b.torqueSum = Vec3f();
    });
    // A contact pushes both its bodies, so every accumulator is cleared before any force.
    span.Each([](PhysicObj_Z& b) {
        b.slidingContacts = 0;
        for (ContactProbe& probe : b.probes)
            if (probe.active != 0)
                probe.ClearFrictionSums();
        PhysContact* contacts = b.GetContacts();
        for (int32_t i = 0; i < b.GetContactCount(); ++i)
            ComputeSoftContactForce(contacts[i]);
        b.ApplyExternalForces();
    });
    // Waits until all forces are summed, since a later body's contact may still add to an earlier
    // body.
    span.Each([](PhysicObj_Z& b) { b.ComputeAccelerations(); });
    span.Each([](PhysicObj_Z& b) { b.AfterAccelerations(); });
}

int32_t IntegrateBodies(PhysicObj_Z* const* bodies, int32_t count, float dt, float substep,
                        GroupContactGenerator* generator)
{
    const BodySpan span{bodies, count, generator};
    int32_t mode = 3;
    if (count > 0) {
        // The highest mode in the group wins. Starting from the first body instead of 3 lets a
        // group of mode 1 bodies run mode 1.
        mode = bodies[0]->integrationMode;
        span.Each([&mode](PhysicObj_Z& b) { mode = b.integrationMode > mode ? b.integrationMode : mode; });
    }
    int32_t substeps = 0;
    float remaining = dt;
    while (remaining > kLeastRemainder && substep > 0.0f) {
        // The last substep is shortened to fit: dt 0.05 with substep 0.02 runs 0.02, 0.02 and 0.01
        // and returns 3. A substep of zero or less runs nothing and returns 0.
        const float h = MinF(substep, remaining);
        ++substeps;
        span.Each([h](PhysicObj_Z& b) { b.OnSubstep(b.state, h); });
        RunScheme(span, mode, h);
        remaining -= h;
    }
    return substeps;
}
