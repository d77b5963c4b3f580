// The generated world's ground as the grid search reads it: the ray down against the world's
// collision objects.

#include "game/ai/PathAtvGround.h"
#include "tests/support/MoverScene.h"

#include <gtest/gtest.h>

namespace {

using GenWorldPathGroundObjects = MoverSceneTest;

} // namespace

TEST_F(GenWorldPathGroundObjects, TheRayDownFindsTheTopOfTheFirstObjectWithinItsLength)
{
    // The scene's floor has its top at 0 around (100, 100), the platform its top at 5 around
    // (150, 150); nothing stands at (500, 500).
    GenWorldPathGround ground;
    ground.objects = &world0;
    struct Case { float x; float z; float top; float length; float found; };
    const Case cases[] = {
        {100.0f, 100.0f, 50.0f, 100.0f, 0.0f},
        {150.0f, 150.0f, 100.0f, 100.0f, 5.0f},
        {100.0f, 100.0f, 50.0f, 40.0f, PathAtvGround::kNoObject},
        {500.0f, 500.0f, 100.0f, 100.0f, PathAtvGround::kNoObject},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.z << " from " << c.top);
        EXPECT_NEAR(ground.ObjectTopBelow(c.x, c.z, c.top, c.length), c.found, 1e-3f);
    }
    ground.objects = nullptr;
    EXPECT_EQ(ground.ObjectTopBelow(150.0f, 150.0f, 100.0f, 100.0f), PathAtvGround::kNoObject)
        << "without a collision grid nothing is met";
}

TEST_F(GenWorldPathGroundObjects, TheRayPassesThroughWhatTheGeneratedWorldPlaced)
{
    // With the platform as the generated world's root of placed objects the ray goes through it;
    // with the scene's root as that root nothing of the scene is met.
    GenWorldPathGround ground;
    ground.objects = &world0;
    ground.placedRoot = platform->GetHandle();
    EXPECT_LT(ground.ObjectTopBelow(150.0f, 150.0f, 100.0f, 100.0f), 4.0f);
    EXPECT_NEAR(ground.ObjectTopBelow(100.0f, 100.0f, 50.0f, 100.0f), 0.0f, 1e-3f) << "the floor still stands";
    ground.placedRoot = root.GetHandle();
    EXPECT_EQ(ground.ObjectTopBelow(100.0f, 100.0f, 50.0f, 100.0f), PathAtvGround::kNoObject);
    EXPECT_EQ(ground.ObjectTopBelow(150.0f, 150.0f, 100.0f, 100.0f), PathAtvGround::kNoObject);
}
