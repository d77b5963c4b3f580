/*
 * Turns the vehicle's acceleration and yaw rate into a roll, a shift and a pitch of the camera
 * anchor. Each channel is filtered into the sway state, which carries over between calls, and then
 * scaled by view parameters. The shifts are summed first and applied together, and the pitch comes
 * last.
 */
#include "game/player/CameraMove_G.h"

#include "engine/maths/ScalarMath.h"

#include <cmath>

namespace {

constexpr Vec3f kSwayUp{0.0f, 1.0f, 0.0f};

/// One channel of the sway: the rate is the rise parameter while the target pulls away from
/// zero past the state, the fall parameter otherwise, plus 1.
float FilterChannel(float state, float target, float rise, float fall, float dt)
{
    const float rate = (std::fabs(target) > std::fabs(state) ? rise : fall) + 1.0f;
    return DampFloatTowards(state, target, rate, dt);
}

} // namespace

void CameraMove_G::ApplyAccelerationSway(GameCameraContext& c, const Vec3f& offset, float dt, Vec3f& anchor)
{
    const Vec3f& f = c.unflippedForward;
    const Vec3f& s = c.unflippedSide;
    Vec3f a = Vec3f::Cross(offset, kSwayUp);
    // An offset parallel to the up axis has no sideways direction, so the x axis stands in.
    a = a.Length() > 1e-6f ? a / a.Length() : Vec3f(1.0f, 0.0f, 0.0f);

    sway.swayRoll = FilterChannel(sway.swayRoll, -Vec3f::Dot(c.acceleration, s), c.P(419), c.P(420), dt);
    c.roll += c.P(421) * sway.swayRoll;

    sway.swaySurge = FilterChannel(sway.swaySurge, Vec3f::Dot(c.acceleration, f), c.P(422), c.P(423), dt);
    Vec3f shift = f * (sway.swaySurge * (sway.swaySurge > 0.0f ? c.P(424) : c.P(425)));

    sway.swayHeave = FilterChannel(sway.swayHeave, c.acceleration.y, c.P(426), c.P(427), dt);
    shift += kSwayUp * (sway.swayHeave * (sway.swayHeave > 0.0f ? c.P(428) : c.P(429)));

    sway.yawRateSmoothed = DampFloatTowards(sway.yawRateSmoothed, c.angularVelocity.y, 1.1f, dt);
    // Turning shifts the anchor only from 5 m/s, fully from 25 m/s.
    const float y = sway.yawRateSmoothed * ClampF((c.Speed() - 5.0f) * 0.05f, 0.0f, 1.0f) * 500.0f;
    // The signed root tames strong turns: at 15 m/s the speed factor is 0.5, so a yaw rate of 0.1
    // gives y = 25 and turn = 5.
    const float turn = std::copysign(std::sqrt(std::fabs(y)), y);
    sway.swayTurn = FilterChannel(sway.swayTurn, turn, c.P(430) * 0.5f, c.P(431) * 0.5f, dt);
    shift += a * (sway.swayTurn * c.P(432));

    sway.swayPitch = FilterChannel(sway.swayPitch, -Vec3f::Dot(c.acceleration, f), c.P(433), c.P(434), dt);
    const float pitch = sway.swayPitch * (sway.swayPitch > 0.0f ? c.P(435) : c.P(436));

    if (shift.Length() > 0.0001f)
        anchor += shift;
    // Rotating after the shift makes the pitch swing the shifted anchor as well.
    if (pitch != 0.0f)
        anchor = Quat::RotateVector(Quat::FromAxisAngle(a, pitch), anchor);
}
