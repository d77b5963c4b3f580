/*
 * Checks the four-component helpers: normalising in robust, plane and horizontal forms, unpacking
 * 16-bit vectors and triangles, and a few products and conversions. What happens to w differs
 * between them, being scaled, cleared or set to one, so the tests check it along with x, y and z.
 */
#include "engine/collision/ShortTriangle.h"
#include "engine/maths/Vec4f.h"

#include <gtest/gtest.h>

TEST(Vec4Normalize, RobustFormScalesByTheDominantComponentAndCarriesW)
{
    struct Case {
        Vec4f in;
        bool done;
        Vec4f out;
    };
    const float h = 0.70710677f;
    // The vector is first divided by its largest component, and w is then divided by the length
    // that remains, not by the full length. For (3, 4, 0, 1) the scaled vector is (0.75, 1, 0)
    // with length 1.25, so w = 1 / 1.25 = 0.8. The two cases near 1e30 and 1e-30 would overflow or
    // vanish if squared directly.
    const Case cases[] = {
        {{0, 0, 0, 5}, false, {0, 0, 0, 5}},
        {{3, 4, 0, 1}, true, {0.6f, 0.8f, 0, 0.8f}},
        {{2, 2, 0, 1}, true, {h, h, 0, h}},         // a tie goes to y
        {{-5, 0, 0, 2}, true, {-1, 0, 0, 2}},
        {{3e30f, 4e30f, 0, 5}, true, {0.6f, 0.8f, 0, 4}},
        {{0, 3e-30f, -4e-30f, 1}, true, {0, 0.6f, -0.8f, 0.8f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.x);
        Vec4f v = c.in;
        EXPECT_EQ(NormalizeRobust(v), c.done);
        EXPECT_FLOAT_EQ(v.x, c.out.x);
        EXPECT_FLOAT_EQ(v.y, c.out.y);
        EXPECT_FLOAT_EQ(v.z, c.out.z);
        EXPECT_FLOAT_EQ(v.w, c.out.w);
    }
}

TEST(Vec4Normalize, PlaneFormDividesAllFourAndLeavesTinyNormals)
{
    Vec4f plane(0, 3, 4, 10);
    ASSERT_TRUE(NormalizePlane(plane));
    EXPECT_FLOAT_EQ(plane.y, 0.6f);
    EXPECT_FLOAT_EQ(plane.z, 0.8f);
    EXPECT_FLOAT_EQ(plane.w, 2.0f);

    // Below the bound nothing is divided, and w keeps its value as well.
    Vec4f tiny(1e-4f, 0, 0, 1);
    EXPECT_FALSE(NormalizePlane(tiny));
    EXPECT_FLOAT_EQ(tiny.x, 1e-4f);
    EXPECT_FLOAT_EQ(tiny.w, 1.0f);
}

TEST(ShortTriangle, UnpacksVectorsInUnitsOf1024WithWZero)
{
    const int16_t first[3] = {1024, -2048, 0};
    const int16_t second[3] = {32767, -32768, 1};
    // The nines make sure that w = 0 is written by the call and not left over.
    Vec4f a(9, 9, 9, 9), b;
    UnpackShortVector(a, first);
    UnpackShortVector(b, second);
    EXPECT_FLOAT_EQ(a.x, 1.0f);
    EXPECT_FLOAT_EQ(a.y, -2.0f);
    EXPECT_FLOAT_EQ(a.z, 0.0f);
    EXPECT_FLOAT_EQ(a.w, 0.0f);
    // 32767 / 1024: the format reaches from -32 to just under 32.
    EXPECT_FLOAT_EQ(b.x, 31.999023f);
    EXPECT_FLOAT_EQ(b.y, -32.0f);
    EXPECT_FLOAT_EQ(b.z, 0.0009765625f);
    EXPECT_FLOAT_EQ(b.w, 0.0f);
}

TEST(ShortTriangle, UnpacksInUnitsOf1024WithWZero)
{
    const ShortTriangle packed{{{1024, -512, 0}, {32767, -32768, 1}, {0, 2048, -1024}}};
    Vec4f v[3];
    UnpackShortTriangle(packed, v);
    EXPECT_FLOAT_EQ(v[0].x, 1.0f);
    EXPECT_FLOAT_EQ(v[0].y, -0.5f);
    EXPECT_FLOAT_EQ(v[1].x, 32767.0f / 1024.0f);
    EXPECT_FLOAT_EQ(v[1].y, -32.0f);
    EXPECT_FLOAT_EQ(v[2].y, 2.0f);
    EXPECT_FLOAT_EQ(v[2].z, -1.0f);
    EXPECT_FLOAT_EQ(v[1].w, 0.0f);
}

TEST(Vec4Helpers, MidpointSymmetricProductTransformAndFixedPoint)
{
    const Vec4f a(1, 2, 3, 4);
    const Vec4f b(5, 6, 7, 8);
    const Vec4f middle = MidpointVec4(a, b);
    EXPECT_FLOAT_EQ(middle.x, 3.0f);
    EXPECT_FLOAT_EQ(middle.w, 6.0f);

    const Vec4f sum = SymmetricProductVec4(a, b);
    // Like a cross product with plus signs: x = a.z·b.y + a.y·b.z = 18 + 14 = 32. Swapping a and b
    // gives the same result.
    EXPECT_FLOAT_EQ(sum.x, 3 * 6 + 2 * 7);
    EXPECT_FLOAT_EQ(sum.y, 3 * 5 + 1 * 7);
    EXPECT_FLOAT_EQ(sum.z, 2 * 5 + 1 * 6);
    EXPECT_FLOAT_EQ(sum.w, 1.0f);

    Mat4x4 m = Mat4x4::Identity();
    m.m[0][0] = 2.0f;
    m.m[3][0] = 10.0f;
    m.m[3][3] = 5.0f;                   // a projective w, not kept
    // The input w of 0 is ignored and the translation in row 3 still applies: 1·2 + 10 = 12. There
    // is no division by the 5 either.
    const Vec4f moved = TransformPointProjective({1, 2, 3, 0}, m);
    EXPECT_FLOAT_EQ(moved.x, 12.0f);
    EXPECT_FLOAT_EQ(moved.y, 2.0f);
    EXPECT_FLOAT_EQ(moved.w, 1.0f);

    int16_t packed[4];
    // One unit is 4096 steps: 1.5 × 4096 = 6144, and 0.00012 × 4096 = 0.49 becomes 0.
    PackVec4Fixed4096({1.5f, -0.25f, 0.00012f, -100.0f}, packed);
    EXPECT_EQ(packed[0], 6144);
    EXPECT_EQ(packed[1], -1024);
    EXPECT_EQ(packed[2], 0) << "truncated";
    EXPECT_EQ(packed[3], -32768) << "stops at the i16 range";
}

TEST(Vec4Helpers, HorizontalNormalisationDropsYAndW)
{
    Vec4f v(3, 7, -4, 2);
    ASSERT_TRUE(NormalizeHorizontal(v));
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.y, 0.0f);
    EXPECT_FLOAT_EQ(v.z, -0.8f);
    EXPECT_FLOAT_EQ(v.w, 0.0f);
    Vec4f up(0, 1, 0, 1);
    EXPECT_FALSE(NormalizeHorizontal(up));
    EXPECT_FLOAT_EQ(up.y, 1.0f);
}
