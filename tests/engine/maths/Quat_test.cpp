/*
 * Checks the quaternion type against rotations simple enough to work out by hand: packing into 32
 * bits, products, turning vectors, conversions, interpolation, and limits on angle and tilt.
 * Expected values come from turns about the coordinate axes or from a second path through the same
 * class, such as two rotations in turn against one product. A quaternion and its negation stand
 * for the same rotation, so several tests pass both signs and expect one answer.
 */
#include "engine/maths/Quat.h"
#include "tests/support/MathsExpect.h"

#include <gtest/gtest.h>

namespace {

constexpr float kQuatPi = 3.14159265f;
const Vec3f kAxisX(1, 0, 0);
const Vec3f kAxisY(0, 1, 0);
const Vec3f kAxisZ(0, 0, 1);

int32_t SignedField(uint32_t packed, int shift, int bits)
{
    // The left shift drops the bits above the field and puts its top bit at bit 31; the signed
    // right shift then copies that bit downwards. A 10-bit field at shift 22 holding 862 comes
    // back as 862 - 1024 = -162.
    return static_cast<int32_t>(packed << (32 - shift - bits)) >> (32 - bits);
}

Vec3f QuatUnit(Vec3f v)
{
    v.Normalize();
    return v;
}

} // namespace

TEST(QuatCompress, OneRadianAboutXPacksIntoItsThreeFields)
{
    // The packed word holds the rotation vector, angle times axis: x in the top 10 bits, y in the
    // middle 12, z in the low 10. One radian scales to 511 / π = 162.66 and is cut to 162.
    const uint32_t packed = Quat::Compress(Quat::FromAxisAngle(kAxisX, 1.0f));
    EXPECT_EQ(SignedField(packed, 22, 10), 162);
    EXPECT_EQ(SignedField(packed, 10, 12), 0);
    EXPECT_EQ(SignedField(packed, 0, 10), 0);

    const Quat back = Quat::Decompress(packed);
    // The cut fraction is lost for good: 162 × π / 511 = 0.99596 rad, not 1.
    EXPECT_NEAR(Quat::GetAngle(back), 0.99596f, 1e-5f);
    ExpectNear(QuatUnit(back.Axis()), kAxisX);
}

TEST(QuatCompress, RoundTripsWithinOneStepPerComponent)
{
    // Each vector is shorter than π. A longer one would come back as the equivalent turn the other
    // way round, and comparing component by component would fail.
    const Vec3f rotations[] = {{-1.0f, -0.5f, -2.0f}, {0.3f, 2.9f, -0.1f}, {-3.1f, 0.0f, 0.0f}, {0.0f, -3.1f, 0.0f},
                               {1.7f, -1.2f, 0.4f},   {0.0f, 0.0f, 0.0f}};
    for (const Vec3f& r : rotations) {
        SCOPED_TRACE(testing::Message() << r.x << " " << r.y << " " << r.z);
        const Vec3f back = Quat::ToRotationVector(Quat::Decompress(Quat::Compress(Quat::FromRotationVector(r))));
        // The tolerance is one step of the field: about 0.0061 rad for the 10-bit x and z, and
        // 0.0015 rad for the 12-bit y.
        EXPECT_NEAR(back.x, r.x, kQuatPi / 511.0f);
        EXPECT_NEAR(back.y, r.y, kQuatPi / 2047.0f);
        EXPECT_NEAR(back.z, r.z, kQuatPi / 511.0f);
    }
    // Negative fields sign-extend: -1 × 162.66, -0.5 × 651.58 and -2 × 162.66, truncated toward zero.
    const uint32_t packed = Quat::Compress(Quat::FromRotationVector({-1.0f, -0.5f, -2.0f}));
    EXPECT_EQ(SignedField(packed, 22, 10), -162);
    EXPECT_EQ(SignedField(packed, 10, 12), -325);
    EXPECT_EQ(SignedField(packed, 0, 10), -325);
}

TEST(Quat, MulAppliesTheRightOperandFirst)
{
    const Quat aboutZ = Quat::FromAxisAngle(kAxisZ, kQuatPi / 2);
    const Quat aboutX = Quat::FromAxisAngle(kAxisX, kQuatPi / 2);
    // x first carries y onto z, which z leaves; z first carries y onto -x, which x leaves.
    ExpectNear(Quat::RotateVector(Quat::Mul(aboutZ, aboutX), kAxisY), kAxisZ);
    ExpectNear(Quat::RotateVector(Quat::Mul(aboutX, aboutZ), kAxisY), -kAxisX);

    const Quat a = Quat::FromAxisAngle(QuatUnit({1, 2, 3}), 0.7f);
    const Quat b = Quat::FromAxisAngle(QuatUnit({-2, 1, 0.5f}), 1.9f);
    const Vec3f v(0.3f, -1.2f, 2.0f);
    // Checks the order again on rotations about slanted axes, where a swapped product cannot agree
    // by symmetry.
    ExpectNear(Quat::RotateVector(Quat::Mul(a, b), v), Quat::RotateVector(a, Quat::RotateVector(b, v)));
    ExpectNear(Quat::InvRotateVector(a, Quat::RotateVector(a, v)), v);
    // The rotation from b to a, applied after b, gives a.
    ExpectSameRotation(Quat::Mul(Quat::MulConjugate(b, a), b), a);
}

TEST(Quat, RotatesCounterClockwiseAboutItsAxis)
{
    ExpectNear(Quat::RotateVector(Quat::FromAxisAngle(kAxisZ, kQuatPi / 2), kAxisX), kAxisY);
    ExpectNear(Quat::RotateVector(Quat::FromAxisAngle(kAxisY, kQuatPi / 2), kAxisZ), kAxisX);
    ExpectNear(Quat::RotateVector(Quat::FromRotationVector({kQuatPi / 2, 0, 0}), kAxisY), kAxisZ);
    // An angle this small leaves almost no axis to divide out, and the result must still be the
    // identity, not NaN.
    ExpectNear(Quat::FromRotationVector({1e-7f, 0, 0}), Quat());
}

TEST(QuatFromTwoVectors, TurnsTheFirstDirectionOntoTheSecond)
{
    struct Case { Vec3f from, to; };
    // The inputs need not have unit length. The exactly opposite pairs have a zero cross product,
    // so they give no axis by themselves; they are tried along axes and diagonals. The last pair
    // is almost parallel.
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}},    {{2, 0, 0}, {0, 0, 5}},     {{1, 0, 0}, {-1, 1, 0}},   {{1, 2, 3}, {-3, -1, 0.5f}},
        {{1, 0, 0}, {-1, 0, 0}},   {{0, 1, 0}, {0, -3, 0}},    {{0, 0, 1}, {0, 0, -1}},   {{1, 0, 1}, {-1, 0, -1}},
        {{1, 1, 1}, {-1, -1, -1}}, {{0.2f, 0.9f, 0.2f}, {-0.2f, -0.9f, -0.2f}}, {{1, 2, 3}, {1, 2, 3.0001f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.x << " " << c.from.y << " " << c.from.z << " -> " << c.to.x << " "
                                        << c.to.y << " " << c.to.z);
        const Quat q = Quat::FromTwoVectors(c.from, c.to);
        EXPECT_NEAR(Quat::Dot(q, q), 1.0f, 1e-5f);
        ExpectNear(Quat::RotateVector(q, QuatUnit(c.from)), QuatUnit(c.to), 1e-4f);
        // Shortest: the rotation angle is the angle between the directions.
        const float between = std::acos(ClampF(Vec3f::Dot(QuatUnit(c.from), QuatUnit(c.to)), -1.0f, 1.0f));
        // The tolerance is wide because acos is steep near 1 and -1: an error of 6e-8 in the
        // cosine is already about 3.5e-4 rad.
        EXPECT_NEAR(Quat::GetAngle(q), between, 2e-3f);
    }
}

TEST(QuatFromTwoVectors, OppositeIsAHalfTurnAndEqualIsTheIdentity)
{
    // A half turn has w = cos(π / 2) = 0. Its axis may be any unit vector perpendicular to x, so
    // the test asks for x = 0 and unit length, not for one particular axis.
    const Quat half = Quat::FromTwoVectors(kAxisX, -kAxisX);
    EXPECT_NEAR(half.w, 0.0f, 1e-6f);
    EXPECT_NEAR(half.x, 0.0f, 1e-6f);
    EXPECT_NEAR(half.Axis().Length(), 1.0f, 1e-6f);

    ExpectNear(Quat::FromTwoVectors({0.3f, -2, 1}, {0.3f, -2, 1}), Quat());
    // A zero or nearly zero vector has no direction to turn from or to, so the answer is the
    // identity.
    ExpectNear(Quat::FromTwoVectors({0, 0, 0}, kAxisX), Quat());
    ExpectNear(Quat::FromTwoVectors(kAxisY, {0, 0, 1e-7f}), Quat());
}

TEST(QuatRotationVector, QuaternionAndItsNegationGiveTheSameVector)
{
    const Vec3f rotations[] = {{0.5f, 0, 0}, {0, -2.5f, 0}, {1, 1, -1}, {0.01f, 0.02f, 0.0f}, {-3.0f, 0.0f, 0.1f}};
    for (const Vec3f& r : rotations) {
        SCOPED_TRACE(testing::Message() << r.x << " " << r.y << " " << r.z);
        const Quat q = Quat::FromRotationVector(r);
        ExpectNear(Quat::ToRotationVector(q), r, 1e-4f);
        // Negating q flips both the axis part and w. The conversion has to undo that, or the same
        // rotation would read as its long way round, with an angle of 2π minus the wanted one.
        ExpectNear(Quat::ToRotationVector(-q), r, 1e-4f);
    }
    // 3π/2 the long way round is π/2 the other way.
    ExpectNear(Quat::ToRotationVector(Quat::FromAxisAngle(kAxisY, 1.5f * kQuatPi)), {0, -kQuatPi / 2, 0}, 1e-4f);
    // The identity has no axis; the result must be the zero vector, not 0 / 0.
    ExpectNear(Quat::ToRotationVector(Quat()), {0, 0, 0});
}

TEST(Quat, PowScalesAndClampAngleLimitsTheAngle)
{
    const Vec3f axis = QuatUnit({1, -1, 2});
    // The power multiplies the angle and keeps the axis: 1.2 × 0.25 = 0.3 rad.
    ExpectSameRotation(Quat::Pow(Quat::FromAxisAngle(axis, 1.2f), 0.25f), Quat::FromAxisAngle(axis, 0.3f));
    ExpectNear(Quat::Pow(Quat(), 0.5f), Quat());

    Quat q = Quat::FromAxisAngle(axis, 1.5f);
    // The return value tells whether the rotation was changed. 1.5 rad is cut to 0.5; the later
    // limit of 0.6 is not exceeded, so the call reports false and leaves q as it was.
    EXPECT_TRUE(q.ClampAngle(0.5f));
    ExpectNear(q, Quat::FromAxisAngle(axis, 0.5f));
    EXPECT_FALSE(q.ClampAngle(0.6f));
    ExpectNear(q, Quat::FromAxisAngle(axis, 0.5f));
    Quat identity;
    EXPECT_FALSE(identity.ClampAngle(0.1f));
}

TEST(Quat, NormalizeGivesTheIdentityBelowTheBound)
{
    Quat q(0, 3, 0, 4);
    q.Normalize();
    ExpectNear(q, {0, 0.6f, 0, 0.8f});
    // The length is about 1.4e-7. Dividing by it would make a half-strength mix of x and w into a
    // real quarter turn, so such input becomes the identity.
    Quat tiny(1e-7f, 0, 0, 1e-7f);
    tiny.Normalize();
    ExpectNear(tiny, Quat());
}

TEST(Quat, FromEulerAppliesZThenYThenX)
{
    const Vec3f angles(0.4f, -1.1f, 2.0f);
    const Quat q = Quat::FromEuler(angles);
    const Vec3f v(1, 2, 3);
    // The innermost call runs first, so the vector turns about z, then y, then x, each time about
    // the fixed axes. As a product this is X · Y · Z.
    const Vec3f expected = Quat::RotateVector(Quat::FromAxisAngle(kAxisX, angles.x),
                                              Quat::RotateVector(Quat::FromAxisAngle(kAxisY, angles.y),
                                                                 Quat::RotateVector(Quat::FromAxisAngle(kAxisZ, angles.z), v)));
    ExpectNear(Quat::RotateVector(q, v), expected);
    ExpectNear(Quat::FromEuler({0, 0, 0.7f}), Quat::FromAxisAngle(kAxisZ, 0.7f));
}

TEST(QuatSlerp, EndsAreExactCopies)
{
    // Neither input has unit length, so any normalising or trigonometry at the ends would show up
    // as a difference. The comparisons are exact for that reason.
    const Quat a(0.1f, 0.2f, 0.3f, 2.0f);
    const Quat b(-0.5f, 0.4f, 0.0f, 0.3f);
    const Quat start = Quat::Slerp(a, b, 0.0f);
    const Quat end = Quat::Slerp(a, b, 1.0f);
    EXPECT_EQ(start.x, a.x);
    EXPECT_EQ(start.w, a.w);
    EXPECT_EQ(end.y, b.y);
    EXPECT_EQ(end.w, b.w);
}

TEST(QuatSlerp, TakesTheShorterArc)
{
    const Quat a = Quat::FromAxisAngle(kAxisY, 0.2f);
    const Quat b = Quat::FromAxisAngle(kAxisY, 1.0f);
    // A quarter of the way from 0.2 to 1.0 rad is 0.2 + 0.25 × 0.8 = 0.4.
    ExpectNear(Quat::Slerp(a, b, 0.25f), Quat::FromAxisAngle(kAxisY, 0.4f));
    // -b is the same rotation: the midpoint is still 0.6 rad, not the long way round.
    ExpectNear(Quat::Slerp(a, -b, 0.5f), Quat::FromAxisAngle(kAxisY, 0.6f));
    // a and -a: the linear branch gives a for every t.
    ExpectNear(Quat::Slerp(a, -a, 0.3f), a);
}

TEST(QuatSlerp, ClampedStepMovesHalfwayWithFactorTwo)
{
    const Quat q = Quat::FromAxisAngle(kAxisZ, 0.2f);
    const Quat target = Quat::FromAxisAngle(kAxisZ, 1.2f);
    // The target comes first and the current rotation second. Factor 2 over a 0.033 s frame halves
    // what is left: from 0.2 towards 1.2 the step ends at 0.7.
    ExpectNear(Quat::SlerpClamped(target, q, 2.0f, 0.033f), Quat::FromAxisAngle(kAxisZ, 0.7f), 1e-4f);
    ExpectNear(Quat::SlerpClamped(-target, q, 2.0f, 0.033f), Quat::FromAxisAngle(kAxisZ, 0.7f), 1e-4f);
}

TEST(QuatSlerp, BlendTowardsCoversThreeEighthsAtThirtyHertzAndSnapsOnLongFrames)
{
    const Quat q = Quat::FromAxisAngle(kAxisZ, 0.0f);
    const Quat target = Quat::FromAxisAngle(kAxisZ, 1.6f);
    // t = 15.151515 x 0.033 x (1 - 7.5757575 x 0.033) = 0.375.
    ExpectNear(Quat::BlendTowards(target, q, 0.033f), Quat::FromAxisAngle(kAxisZ, 0.6f), 1e-3f);
    ExpectNear(Quat::BlendTowards(-target, q, 0.033f), Quat::FromAxisAngle(kAxisZ, 0.6f), 1e-3f);
    // At 0.2 s the formula above would give 3.03 × (1 - 1.515) = -1.56, a move away from the
    // target, so long frames go straight to it.
    ExpectNear(Quat::BlendTowards(target, q, 0.2f), target, 1e-5f);
}

TEST(Quat, LimitTiltBringsTheUpAxisBackWithinTheAngle)
{
    // The heading of 0.8 about y is applied first and leaves the up axis alone; the turn of 1 rad
    // about z then leans it towards -x. The tilt is therefore exactly 1 rad, over the limit of
    // 0.3.
    Quat q = Quat::Mul(Quat::FromAxisAngle(kAxisZ, 1.0f), Quat::FromAxisAngle(kAxisY, 0.8f));
    EXPECT_TRUE(q.LimitTilt(kAxisY, 0.3f));
    const Vec3f up = Quat::RotateVector(q, kAxisY);
    EXPECT_NEAR(std::acos(up.y), 0.3f, 1e-4f);
    EXPECT_NEAR(up.z, 0.0f, 1e-5f);   // tilted back within the plane it leaned in
    EXPECT_LT(up.x, 0.0f);
    // The heading about the up axis is kept: the limited rotation differs only by a tilt about z.
    ExpectSameRotation(q, Quat::Mul(Quat::FromAxisAngle(kAxisZ, 0.3f), Quat::FromAxisAngle(kAxisY, 0.8f)), 1e-4f);

    Quat upright = Quat::FromAxisAngle(kAxisX, 0.2f);
    // LimitTilt works in place, so the comparison needs a copy taken beforehand.
    const Quat before = upright;
    EXPECT_FALSE(upright.LimitTilt(kAxisY, 0.3f));
    ExpectNear(upright, before);
}
