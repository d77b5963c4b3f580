/*
 * Stateless view calculations: each result depends only on the arguments and fixed constants, so
 * call order matters only in that CameraProjection takes the near plane from EffectiveNearPlane.
 */
#include "platform/device/ViewportSetup.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kMinBasisLengthSq = 0.000001f;

} // namespace

float ViewportSetup::EffectiveNearPlane(float cameraNear)
{
    // A camera near of 0.01 is raised to 0.05 and gives 0.049.
    return std::max(cameraNear, kMinNearPlane) - kNearPlaneMargin;
}

Mat4x4 ViewportSetup::CameraProjection(float horizontalFactor, float verticalFactor, float nearPlane, float farPlane)
{
    const float q = farPlane / (farPlane - nearPlane);
    Mat4x4 m;
    m.m[0][0] = 1.0f / horizontalFactor;
    m.m[1][1] = 1.0f / verticalFactor;
    m.m[2][2] = q;
    // Copies view z into w, so after the divide z = near gives 0 and z = far gives 1.
    m.m[2][3] = 1.0f;
    m.m[3][2] = -q * nearPlane;
    return m;
}

Mat4x4 ViewportSetup::DefaultProjection()
{
    Mat4x4 m = Mat4x4::Identity();
    m.m[2][2] = 1.0004902f;
    m.m[2][3] = 1.0f;
    m.m[3][2] = -0.049024023f;
    m.m[3][3] = 1.0f;
    return m;
}

bool ViewportSetup::CameraBasis(const Mat4x4& world, Vec3f& right, Vec3f& up)
{
    const Vec3f forward{world.m[0][2], world.m[1][2], world.m[2][2]};
    Vec3f r = Vec3f::Cross(forward, Vec3f{0.0f, 1.0f, 0.0f});
    if (r.LengthSq() > kMinBasisLengthSq)
        r.Normalize();
    Vec3f u = Vec3f::Cross(r, forward);
    const float lengthSq = u.LengthSq();
    // The negated test also rejects NaN, and right and up are written only once it passes.
    if (!(lengthSq > 0.0f) || !std::isfinite(lengthSq))
        return false;
    u.Normalize();
    right = r;
    up = u;
    return true;
}

float ViewportSetup::FadeWord(float time)
{
    return std::pow(0.94f, time * 30.0f);
}

void ViewportSetup::MotionBlurSettings(float minRadius, float maxRadius, float fallOff, float weightDecrease,
                                       float value, Float4& settings0, Float4& settings1)
{
    // Radii 2 and 6 give 0.25 and -0.5, a scale and offset that map 2 to 0 and 6 to 1.
    const float span = maxRadius - minRadius;
    if (span == 0.0f)
        settings0 = {0.0f, 0.0f, fallOff, value};
    else
        settings0 = {1.0f / span, -minRadius / span, fallOff, value};
    settings1 = {weightDecrease, 0.0f, 0.0f, 0.0f};
}
