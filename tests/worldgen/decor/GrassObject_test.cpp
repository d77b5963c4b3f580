/*
 * Checks how landscape cells grow grass: which cell sizes get a grass object, how many points it
 * tests, and how the tuft cache answers repeated points. The object tests bind a landscape object
 * to a world's context and call its grass update, while the cache test looks up single points and
 * follows a running count of ground evaluations. That count is compared with an earlier reading,
 * so the expected steps depend on the order of the calls.
 */
#include "tests/worldgen/decor/DecorFixture.h"
#include "worldgen/decor/DecorKinds.h"
#include "worldgen/decor/GrassAt.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

/// A landscape object of size at (x, z) bound to the context, as its cell would make it.
struct LandscapeCell {
    cA_PaysageObject object;
    LandscapeCell(GenWorldContext& context, float x, float z, float size)
    {
        object.SetContext(context);
        object.size = size;
        object.position[0] = x;
        object.position[2] = z;
        object.position[3] = 1.0f;
    }
};

// Compares place, size and kind with room for rounding, since a tuft read back from the cache need
// not match a direct evaluation bit for bit. Height, normal and colours are left out.
bool SameTuft(const GrassTuft& a, const GrassTuft& b)
{
    return std::fabs(a.position[0] - b.position[0]) < 1e-4f && std::fabs(a.position[2] - b.position[2]) < 1e-4f &&
           std::fabs(a.size - b.size) <= 1.0f / 64.0f && std::fabs(a.kind - b.kind) <= 1.0f / 128.0f;
}

} // namespace

TEST(GrassObject, OnlyCellsBelowTheGrassLimitGrowGrassTestingEveryWholeUnit)
{
    DecorWorld world;
    for (const float size : {24.0f, 48.0f}) {
        LandscapeCell cell(*world.context, 12.0f, 12.0f, size);
        cell.object.UpdateGrass({});
        auto* grass = dynamic_cast<cA_GrassObject*>(cell.object.Grass());
        if (size > 30.0f) {
            EXPECT_EQ(grass, nullptr);
            continue;
        }
        ASSERT_NE(grass, nullptr);
        // A cell of 24 has 24 x 24 = 576 whole-unit points.
        EXPECT_EQ(grass->TestedPoints(), 576);
        EXPECT_LE(grass->PrimitiveIdCount(), 1u);
    }
}

TEST(GrassObject, WithTheGrassSwitchClearNothingIsTestedOrPosted)
{
    DecorWorld world;
    world.context->Params().grassSwitch = 0;
    LandscapeCell cell(*world.context, 12.0f, 12.0f, 24.0f);
    cell.object.UpdateGrass({});
    auto* grass = dynamic_cast<cA_GrassObject*>(cell.object.Grass());
    // The cleared switch still lets the grass object be made; what it stops is the testing and
    // posting.
    ASSERT_NE(grass, nullptr);
    EXPECT_EQ(grass->TestedPoints(), 0);
    EXPECT_EQ(grass->PrimitiveIdCount(), 0u);
    EXPECT_EQ(world.context->DrawQueue().CountByKind()[kCreateCommand], 0u);
}

TEST(GrassObject, TheCacheAnswersARevisitedPointWithoutTheGroundAndSharedIndicesStayCorrect)
{
    DecorWorld world;
    GenWorldContext& context = *world.context;
    context.JumpTo({0.0f, 0.0f, 0.0f});
    ASSERT_NE(context.Grass().Cache(), nullptr);
    // (0, 0) and (128, -1) share the entry (x + 128 z) mod 16384.
    GrassTuft a, b, again, direct;
    const bool growsA = GrassAt(context, 0.0f, 0.0f, a);
    const int afterA = GrassGroundEvaluations();
    EXPECT_EQ(GrassAt(context, 0.0f, 0.0f, again), growsA);
    EXPECT_EQ(GrassGroundEvaluations(), afterA) << "a point of any density is remembered";
    const bool growsB = GrassAt(context, 128.0f, -1.0f, b);
    EXPECT_EQ(GrassGroundEvaluations(), afterA + 1);
    // The direct evaluation raises the count as well, which is why the next miss on A brings it to
    // three above the first reading.
    EXPECT_EQ(growsB, EvalGrassTuft(context, 128.0f, -1.0f, direct));
    if (growsB) {
        EXPECT_TRUE(SameTuft(b, direct));
    }
    EXPECT_EQ(GrassAt(context, 0.0f, 0.0f, again), growsA);
    EXPECT_EQ(GrassGroundEvaluations(), afterA + 3) << "B replaced A's entry";
    if (growsA) {
        EXPECT_TRUE(SameTuft(a, again));
    }
    context.Grass().ResetGrassCache();
    GrassAt(context, 0.0f, 0.0f, again);
    EXPECT_EQ(GrassGroundEvaluations(), afterA + 4) << "the reset empties every entry";
}
