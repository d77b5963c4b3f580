/*
 * Checks the segment as a capsule in the xz plane: a line from start to end, widened by a
 * half-width and closed by a round cap at each end. Most tests use SegmentAlongX, ten long with
 * half-width 2, so distances can be read off the coordinates. The rest cover a slanted segment's
 * rectangle, cloning, and a segment whose two ends coincide.
 */
#include "tests/support/TestTerraForm.h"

#include <gtest/gtest.h>

namespace {

TestSegment SegmentAlongX()
{
    TestSegment segment;
    segment.Set({0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, 2.0f);
    return segment;
}

} // namespace

TEST(TerrainSegment, AnswersInsideDistanceAndClosestPoint)
{
    const TestSegment segment = SegmentAlongX();
    EXPECT_FLOAT_EQ(segment.length, 10.0f);
    struct Case { float x, z; bool inside; };
    // The caps decide the points past the ends: (11, 0) is 1 from the end and inside, (12.5, 0) is
    // 2.5 from it and outside. At the start (-1.5, 1.5) is sqrt(4.5) = 2.12 away and outside,
    // while (-1, 1) is 1.41 away and inside.
    const Case cases[] = {
        {5.0f, 1.0f, true}, {11.0f, 0.0f, true}, {12.5f, 0.0f, false}, {5.0f, 2.5f, false},
        {-1.5f, 1.5f, false},    // beyond the start cap's circle though within the line's half-width
        {-1.0f, 1.0f, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(segment.IsInside({c.x, 0.0f, c.z}), c.inside) << c.x << " " << c.z;
    EXPECT_FLOAT_EQ(segment.Distance({5.0f, 0.0f, -3.0f}), 3.0f);
    // Past an end the distance runs to the end point: 3 along and 4 across give 5.
    EXPECT_FLOAT_EQ(segment.Distance({13.0f, 0.0f, 4.0f}), 5.0f);
    EXPECT_FLOAT_EQ(segment.Distance({-3.0f, 0.0f, 4.0f}), 5.0f);
    EXPECT_FLOAT_EQ(segment.Param({2.5f, 7.0f, 9.0f}), 0.25f);
    Vec3f p(20.0f, 3.0f, 4.0f);
    // ClosestPoint overwrites p, and a point past the end is held at the end.
    segment.ClosestPoint(p);
    EXPECT_FLOAT_EQ(p.x, 10.0f);
    EXPECT_FLOAT_EQ(p.y, 0.0f);
    EXPECT_FLOAT_EQ(p.z, 0.0f);
    p = Vec3f(4.0f, 1.0f, -6.0f);
    segment.ClosestPoint(p);
    EXPECT_FLOAT_EQ(p.x, 4.0f);
}

TEST(TerrainSegment, RectangleHoldsTheCapsule)
{
    const TestSegment segment = SegmentAlongX();
    EXPECT_EQ(segment.rect.minX, QuantizeFormCoord(-2.0f));
    // The maximum sides lie one quantized step past the converted value; the minimum sides do not.
    EXPECT_EQ(segment.rect.maxX, QuantizeFormCoord(12.0f) + 1);
    EXPECT_EQ(segment.rect.minZ, QuantizeFormCoord(-2.0f));
    EXPECT_EQ(segment.rect.maxZ, QuantizeFormCoord(2.0f) + 1);
    // A slanted segment's rectangle holds its corners too.
    TestSegment slanted;
    slanted.Set({100.0f, 0.0f, 100.0f}, {200.0f, 0.0f, 300.0f}, 10.0f);
    EXPECT_LE(DequantizeFormCoord(slanted.rect.minX), 100.0f - 10.0f);
    EXPECT_GE(DequantizeFormCoord(slanted.rect.maxZ), 300.0f);
}

TEST(TerrainSegment, ACopyAndACloneKeepEveryField)
{
    TestSegment segment = SegmentAlongX();
    // The handle does not follow from the geometry, so a clone rebuilt from the two ends alone
    // would lose it.
    segment.mirrorHandle = 77;
    const std::unique_ptr<cA_BaseSurface> clone = segment.Clone();
    const auto* copy = dynamic_cast<const TestSegment*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->mirrorHandle, 77);
    EXPECT_EQ(copy->rect.maxX, segment.rect.maxX);
    EXPECT_EQ(copy->lineOffset, segment.lineOffset);
    EXPECT_EQ(copy->halfWidth, 2.0f);
    EXPECT_EQ(copy->tStart, segment.tStart);
}

TEST(TerrainSegment, ASegmentOfOnePointHasNoDirection)
{
    TestSegment dot;
    dot.Set({5.0f, 0.0f, 5.0f}, {5.0f, 0.0f, 5.0f}, 1.0f);
    // With no length there is nothing to divide by, so the direction stays zero and the segment
    // acts as a circle of radius 1: 0.5 away is inside, 1.5 away is outside.
    EXPECT_EQ(dot.length, 0.0f);
    EXPECT_EQ(dot.dirX, 0.0f);
    EXPECT_EQ(dot.dirZ, 0.0f);
    EXPECT_TRUE(dot.IsInside({5.5f, 0.0f, 5.0f}));
    EXPECT_FALSE(dot.IsInside({6.5f, 0.0f, 5.0f}));
}
