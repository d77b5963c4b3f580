#include "engine/collision/BoxTriangleAxes.h"
#include "tests/support/MathsExpect.h"

#include <gtest/gtest.h>

namespace {

// Each test starts a box-against-triangle test afresh and leaves no best axis behind.
class BoxTriangleAxesTest : public ::testing::Test {
protected:
    void SetUp() override { ResetBoxTriangleBestAxis(); }
    void TearDown() override { ResetBoxTriangleBestAxis(); }

    // A face axis found first, at depth 3, as a box-against-triangle test would record it.
    static void RecordFaceAtDepth3()
    {
        Vec3f face(0, 1, 0);
        ASSERT_TRUE(TestFaceAxis(face, -2, 0, 3, 1, 3));
        ASSERT_FLOAT_EQ(GetBoxTriangleBestAxis().depth, 3.0f);
    }
};

} // namespace

TEST_F(BoxTriangleAxesTest, FaceAxisTurnsTowardsTheShallowerSide)
{
    Vec3f face(0, 1, 0);
    // Projections -4 to -0.5 against the box's [-1, 1]: 5 deep one way, 0.5 the other.
    ASSERT_TRUE(TestFaceAxis(face, -4, -0.5f, -2, 1, 3));
    ExpectNear(face, {0, -1, 0});
    const BoxTriangleBestAxis& best = GetBoxTriangleBestAxis();
    EXPECT_EQ(best.code, 3);
    EXPECT_FLOAT_EQ(best.depth, 0.5f);
    ExpectNear(best.direction, {0, -1, 0});

    Vec3f apart(1, 0, 0);
    EXPECT_FALSE(TestFaceAxis(apart, 1.5f, 2, 3, 1, 2));      // the triangle lies past the box
    ExpectNear(apart, {1, 0, 0});
    EXPECT_EQ(best.code, 3);
}

TEST_F(BoxTriangleAxesTest, EdgeAxisReplacesAFaceOnlyBelowTwoThirdsOfItsDepth)
{
    RecordFaceAtDepth3();
    // An axis of length 2: the normalised depth is half the raw one.
    Vec3f edge(2, 0, 0);
    ASSERT_TRUE(TestEdgeAxis(edge, -1, 3, 3, 7));               // depthMin 4, depthMax 6: 2 when normalised
    EXPECT_EQ(GetBoxTriangleBestAxis().code, 3);                 // 1.5 · 2 = 3 does not beat 3

    Vec3f closer(2, 0, 0);
    ASSERT_TRUE(TestEdgeAxis(closer, -0.98f, 3, 3, 8));         // 3.98 / 2 = 1.99; 1.5 · 1.99 < 3
    const BoxTriangleBestAxis& best = GetBoxTriangleBestAxis();
    EXPECT_EQ(best.code, 8);
    EXPECT_FLOAT_EQ(best.depth, 1.99f);
    ExpectNear(best.direction, {1, 0, 0});
}

TEST_F(BoxTriangleAxesTest, EdgeAxisFlipsInPlaceAndSeparates)
{
    Vec3f apart(0, 0, 3);
    EXPECT_FALSE(TestEdgeAxis(apart, -4, -2, 1, 5));            // depthMax -1: apart
    ExpectNear(apart, {0, 0, 3});
    Vec3f kept(0, 0, 3);
    ASSERT_TRUE(TestEdgeAxis(kept, -0.5f, 2, 1, 6));            // depthMin 1.5, depthMax 3: keeps its sign
    ExpectNear(kept, {0, 0, 3});
    Vec3f turned(0, 0, 3);
    ASSERT_TRUE(TestEdgeAxis(turned, -2, 0.5f, 1, 9));          // depthMin 3, depthMax 1.5: turned
    ExpectNear(turned, {0, 0, -3});
}

TEST_F(BoxTriangleAxesTest, TriangleNormalPointsAgainstTheNormal)
{
    EXPECT_TRUE(TestTriangleNormalAxis({0, 0, 0}, 1.0f));
    EXPECT_EQ(GetBoxTriangleBestAxis().code, 0);
    EXPECT_TRUE(TestTriangleNormalAxis({0, 4, 0}, 2.0f));
    const BoxTriangleBestAxis& best = GetBoxTriangleBestAxis();
    EXPECT_EQ(best.code, 1);
    EXPECT_FLOAT_EQ(best.depth, 0.5f);
    ExpectNear(best.direction, {0, -1, 0});
    EXPECT_TRUE(TestTriangleNormalAxis({0, 1, 0}, 0.5f));        // not strictly shallower
    EXPECT_EQ(best.code, 1);
    ExpectNear(best.direction, {0, -1, 0});
}
