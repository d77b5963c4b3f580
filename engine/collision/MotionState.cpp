/*
 * Steps a body's motion forward and averages or copies states for an integrator. AdvancePositions
 * uses the velocities and rates as they stand, and AdvanceVelocities changes those from the
 * accelerations, so the order in which a caller runs them changes the result. Lengths are taken
 * from x, y and z alone, while the vector arithmetic covers w too.
 */
#include "engine/collision/MotionState.h"

#include "engine/maths/ScalarMath.h"

namespace {

float MotionLengthSq(const Vec4f& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

Vec4f MotionAverage(const Vec4f& a, const Vec4f& b) { return (a + b) * 0.5f; }

void ClampMotionVector(Vec4f& v, float limit)
{
    // Well within the limit the root is not needed: it runs after every contact of every pass.
    const float lengthSq = MotionLengthSq(v);
    // The factor is on the square: for a limit of 10, anything under 98, a speed of about 9.9,
    // returns early.
    if (lengthSq < 0.98f * limit * limit)
        return;
    const float length = SqrtF(lengthSq);
    if (length > limit)
        v = v * (limit / length);
}

} // namespace

void MotionState::AdvancePositions(float h, float speedThreshold, float angularThreshold)
{
    if (MotionLengthSq(velocity) > speedThreshold) {
        // Compensated summation: a long run of small steps far from the origin keeps its sum.
        float* p = &position.x;
        float* c = &compensation.x;
        const float* v = &velocity.x;
        for (int i = 0; i < 4; ++i) {
            // y is the step plus what earlier steps lost, t - p[i] is what the sum really took in,
            // and c[i] keeps the rest. At 16777216, where floats are 2 apart, three steps of 0.5
            // leave c at 0.5, 1 and then -0.5, as the third moves p by 2. Compiler options that
            // reorder float arithmetic would reduce c to zero.
            const float y = c[i] + v[i] * h;
            const float t = p[i] + y;
            c[i] = y - (t - p[i]);
            p[i] = t;
        }
    }
    const float spinSq = MotionLengthSq(angularVelocity);
    // The second test guards the division by spin when the threshold is negative.
    if (spinSq > angularThreshold && spinSq > 0.0f) {
        const float spin = SqrtF(spinSq);
        const float half = spin * h * 0.5f;
        const Vec3f axis = angularVelocity.Xyz() * (SinF(half) / spin);
        // Half the angle goes into the quaternion: spin 2 over h = 0.5 turns by 1 radian, so half
        // is 0.5. Normalising afterwards stops rounding errors from building up.
        orientation = Quat::Mul(Quat{axis.x, axis.y, axis.z, CosF(half)}, orientation);
        orientation.Normalize();
    }
    for (int32_t i = 0; i < extraCount && i < kMaxExtras; ++i)
        if (AbsF(extraRates[i]) > extraThresholds[i])
            extras[i] += extraRates[i] * h;
}

void MotionState::AdvanceVelocities(float h)
{
    velocity = velocity + acceleration * h;
    angularVelocity = angularVelocity + angularAcceleration * h;
    for (int32_t i = 0; i < extraCount && i < kMaxExtras; ++i)
        extraRates[i] += extraAccelerations[i] * h;
}

Vec3f MotionState::PointVelocity(const Vec3f& point) const
{
    return velocity.Xyz() + Vec3f::Cross(angularVelocity.Xyz(), point - position.Xyz());
}

// This state's extraCount decides how many extra rates are averaged, not the other's.
void MotionState::AverageVelocities(const MotionState& other)
{
    velocity = MotionAverage(velocity, other.velocity);
    angularVelocity = MotionAverage(angularVelocity, other.angularVelocity);
    for (int32_t i = 0; i < extraCount && i < kMaxExtras; ++i)
        extraRates[i] = (extraRates[i] + other.extraRates[i]) * 0.5f;
}

void MotionState::AverageAccelerations(const MotionState& other)
{
    acceleration = MotionAverage(acceleration, other.acceleration);
    angularAcceleration = MotionAverage(angularAcceleration, other.angularAcceleration);
    for (int32_t i = 0; i < extraCount && i < kMaxExtras; ++i)
        extraAccelerations[i] = (extraAccelerations[i] + other.extraAccelerations[i]) * 0.5f;
}

void MotionState::CopyVelocities(const MotionState& other)
{
    velocity = other.velocity;
    angularVelocity = other.angularVelocity;
    // All seven are copied whatever extraCount says, and extraCount itself is not taken over.
    for (int32_t i = 0; i < kMaxExtras; ++i)
        extraRates[i] = other.extraRates[i];
}

void MotionState::CopyPositions(const MotionState& other)
{
    orientation = other.orientation;
    position = other.position;
    // The compensation belongs to this position's sum; restoring one without the other would add a
    // stale remainder at the next step.
    compensation = other.compensation;
    for (int32_t i = 0; i < kMaxExtras; ++i)
        extras[i] = other.extras[i];
}

void ClampMotionSpeeds(MotionState& state, float limit)
{
    if (limit <= 0.0f)
        return;
    ClampMotionVector(state.velocity, limit);
    ClampMotionVector(state.angularVelocity, limit);
}
