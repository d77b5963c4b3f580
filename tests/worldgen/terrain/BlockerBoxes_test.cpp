/*
 * Checks the sphere test against blocker boxes, which are set on a shared instance and found only
 * once its grid has been built.
 */
#include "worldgen/terrain/BlockerBoxes.h"

#include <gtest/gtest.h>

namespace {

// An axis-aligned box at (100, 0, 200) with half-extents 10, 5, 20.
BlockerBox AxisBox()
{
    BlockerBox box;
    box.rows[0][0] = 1.0f;
    box.rows[1][1] = 1.0f;
    box.rows[2][2] = 1.0f;
    box.rows[0][3] = 100.0f;
    box.rows[2][3] = 200.0f;
    box.halfExtents[0] = 10.0f;
    box.halfExtents[1] = 5.0f;
    box.halfExtents[2] = 20.0f;
    // The half-diagonal is sqrt(100 + 25 + 400), about 22.9, so 23 encloses the corners.
    box.radius = 23.0f;
    return box;
}

class BlockerBoxesTest : public ::testing::Test {
protected:
    // The instance outlives each test; without clearing it, a grid built by one test could answer
    // in NoGridNoTouch.
    ~BlockerBoxesTest() override { BlockerBoxes::Instance().Clear(); }
};

} // namespace

TEST_F(BlockerBoxesTest, ASphereTouchingAFaceCounts)
{
    BlockerBoxes::Instance().SetBoxes({AxisBox()});
    BlockerBoxes::Instance().BuildGrid();
    struct Case {
        Sphere sphere;
        bool touches;
    };
    // The faces lie at x = 110 and z = 220: 113 - 3 just reaches the first, 113.5 - 3 stops half a
    // unit short.
    const Case cases[] = {
        {{{113.0f, 0.0f, 200.0f}, 3.0f}, true},     // exactly on the x face
        {{{113.5f, 0.0f, 200.0f}, 3.0f}, false},
        {{{100.0f, 0.0f, 222.0f}, 2.0f}, true},     // exactly on the z face
        {{{100.0f, 0.0f, 200.0f}, 0.5f}, true},     // inside
        {{{-300.0f, 0.0f, 200.0f}, 3.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sphere.centre.x);
        EXPECT_EQ(TouchesBlockerBox(c.sphere), c.touches);
    }
}

TEST_F(BlockerBoxesTest, NoGridNoTouch)
{
    BlockerBoxes::Instance().SetBoxes({AxisBox()});
    // The sphere's centre is inside the box, so only the missing BuildGrid call explains the
    // answer.
    EXPECT_FALSE(TouchesBlockerBox({{100.0f, 0.0f, 200.0f}, 1.0f}));
}
