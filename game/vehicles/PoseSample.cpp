/*
 * Blends two recorded vehicle poses into one at a time between them and prints a pose as a line of
 * text. Rotations are blended as quaternions, and the angles are derived from the result
 * afterwards, so ComputeAngles has to follow a change of rotation before FormatLine prints it.
 */
#include "game/vehicles/PoseSample.h"

#include "engine/maths/EulerAngles.h"

#include <cstdio>

namespace {

constexpr uint32_t kCarAngleOrder = EulerOrder(2, 0, 0, 1);
constexpr uint32_t kWheelAngleOrder = EulerOrder(2, 1, 0, 1);
// Pins the packed orders, so that a change in EulerOrder's encoding stops the build instead of
// quietly changing the written angles.
static_assert(kCarAngleOrder == 17 && kWheelAngleOrder == 21);
constexpr float kDegreesPerRadian = 57.295776f;

Vec3f Blend(const Vec3f& a, const Vec3f& b, float t)
{
    return a * (1.0f - t) + b * t;
}

float Blend(float a, float b, float t)
{
    return (1.0f - t) * a + t * b;
}

// The relative rotation from a to b taken to the power t, then applied to a.
Quat Turn(const Quat& a, const Quat& b, float t)
{
    // The conjugate stands in for the inverse, which holds for unit quaternions only. With t 0 the
    // result is a, with t 1 it is b.
    return Quat::Mul(Quat::Pow(Quat::Mul(b, a.Conjugate()), t), a);
}

Vec3f DegreesOf(const Quat& rotation, uint32_t order)
{
    const EulerAngles angles = EulerFromQuat(rotation, order);
    return Vec3f(angles.x * kDegreesPerRadian, angles.y * kDegreesPerRadian, angles.z * kDegreesPerRadian);
}

} // namespace

void PoseSample::Interpolate(PoseSample& out, const PoseSample& previous, const PoseSample& current, float t)
{
    out.carPosition = Blend(previous.carPosition, current.carPosition, t);
    out.carRotation = Turn(previous.carRotation, current.carRotation, t);
    for (int32_t w = 0; w < kWheels; ++w) {
        out.wheelPosition[w] = Blend(previous.wheelPosition[w], current.wheelPosition[w], t);
        out.wheelRotation[w] = Turn(previous.wheelRotation[w], current.wheelRotation[w], t);
    }
    out.revs = Blend(previous.revs, current.revs, t);
    out.speed = Blend(previous.speed, current.speed, t);
    // A gear is a whole number and cannot be blended, so even a sample close to previous shows the
    // newer gear.
    out.gear = current.gear;
    out.time = previous.time + t * (current.time - previous.time);
    // Blending the angles themselves would fail where they wrap: halfway from 179 to -179 degrees
    // would come out as 0 instead of 180.
    out.ComputeAngles();
}

void PoseSample::ComputeAngles()
{
    carAngles = DegreesOf(carRotation, kCarAngleOrder);
    for (int32_t w = 0; w < kWheels; ++w)
        wheelAngles[w] = DegreesOf(wheelRotation[w], kWheelAngleOrder);
}

std::string PoseSample::FormatLine(int32_t frame) const
{
    // The program never leaves the C locale, so "%.4f" writes a point and no grouping.
    char line[1024];
    // The returned length is used unchecked, so the buffer must hold the longest text: a float
    // takes at most 45 characters with "%.4f", which keeps these eight values far below 1024.
    int length = std::snprintf(line, sizeof(line), "%d %.4f %.4f %.4f %.4f %.4f %.4f %.4f", frame,
                               static_cast<double>(time), static_cast<double>(carPosition.x),
                               static_cast<double>(carPosition.y), static_cast<double>(carPosition.z),
                               static_cast<double>(carAngles.x), static_cast<double>(carAngles.y),
                               static_cast<double>(carAngles.z));
    std::string text(line, static_cast<size_t>(length));
    for (int32_t w = 0; w < kWheels; ++w) {
        const Vec3f& p = wheelPosition[w];
        const Vec3f& a = wheelAngles[w];
        // The column order has to match kPoseCaptureHeader, where a wheel's angles stand as roll,
        // yaw, pitch while the body's stand as yaw, pitch, roll.
        length = std::snprintf(line, sizeof(line), " %.4f %.4f %.4f %.4f %.4f %.4f", static_cast<double>(p.x),
                               static_cast<double>(p.y), static_cast<double>(p.z), static_cast<double>(a.z),
                               static_cast<double>(a.y), static_cast<double>(a.x));
        text.append(line, static_cast<size_t>(length));
    }
    length = std::snprintf(line, sizeof(line), " %.4f %d %.4f\r\n", static_cast<double>(revs), gear,
                           static_cast<double>(speed));
    text.append(line, static_cast<size_t>(length));
    return text;
}
