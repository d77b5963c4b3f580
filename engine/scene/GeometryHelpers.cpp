/*
 * Builds camera frames, angles and aiming rotations, with fixed results for degenerate vectors.
 * Cosines are held within -1 to 1 before the arc cosine, since rounding can push them just past
 * it.
 */
#include "engine/scene/GeometryHelpers.h"

#include "engine/maths/ColorPack.h"
#include "engine/maths/ScalarMath.h"

namespace {

constexpr float kPi = 3.1415927f;

float ClampedACos(float c) { return ACosF(ClampF(c, -1.0f, 1.0f)); }

} // namespace

void BuildLookAtMatrix(const Vec3f& up, const Vec3f& forward, Mat4x4& out)
{
    // Forward (0, 0, 1) with up (0, 1, 0) gives side (-1, 0, 0) and row 1 (0, 1, 0).
    Vec3f side = Vec3f::Cross(forward, up);
    if (side.NearlyEquals(Vec3f()))
        side = Vec3f(1.0f, 0.0f, 0.0f);
    else
        side.Normalize();
    out = Mat4x4::Identity();
    out.SetRow(0, side);
    out.SetRow(1, Vec3f::Cross(side, forward));
    out.SetRow(2, forward);
}

float AngleBetween(const Vec3f& a, const Vec3f& b)
{
    const float lengthA = a.Length();
    const float lengthB = b.Length();
    if (lengthA < kNearZero || lengthB < kNearZero)
        return 0.0f;
    const float c = Vec3f::Dot(a, b) / (lengthA * lengthB);
    if (c > 1.0f)
        return 0.0f;
    if (c < -1.0f)
        return kPi;
    return ACosF(c);
}

void RotationTowards(const Vec3f& up, const Vec3f& direction, Quat& out)
{
    Vec3f h(direction.x, 0.0f, direction.z);
    // The limit is on the squared length, so a horizontal part shorter than about 0.001 counts as
    // vertical.
    if (h.LengthSq() < kNearZero) {
        out = Quat();
        return;
    }
    h.Normalize();
    // The arc cosine gives only the size of the turn; h.x supplies the sign. With up (0, 1, 0),
    // direction (-1, 0, 0) yields -π/2.
    float yaw = ClampedACos(h.z);
    if (h.x * up.y < 0.0f)
        yaw = -yaw;
    const Quat yawRotation = Quat::FromAxisAngle(up, yaw);

    Vec3f axis = Vec3f::Cross(h, up);
    if (axis.LengthSq() == 0.0f)
        axis = up;
    else
        axis.Normalize();
    float pitch = ClampedACos(Vec3f::Dot(h, direction));
    if (Vec3f::Dot(Vec3f::Cross(h, direction), axis) < 0.0f)
        pitch = -pitch;
    // The pitch axis is square to the heading already reached, so the yaw has to act first.
    out = Quat::Mul(Quat::FromAxisAngle(axis, pitch), yawRotation);
}

uint32_t* PackColorFromFloats(uint32_t* out, float r, float g, float b, float a)
{
    *out = PackColorARGB(r, g, b, a);
    return out;
}
