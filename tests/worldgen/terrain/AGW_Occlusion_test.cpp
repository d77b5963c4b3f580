/*
 * Checks the lattice cache behind the occluded ground value and the base value kept in the
 * caller's record. The cache lives in the context and outlasts a call, while a record serves one
 * point.
 */
#include "tests/worldgen/terrain/TerrainContexts.h"
#include "worldgen/terrain/GroundQuery.h"

namespace {

// A started context with its focus at the origin and a record that already holds base value 8.
struct OcclusionScene {
    TerrainWorld world;
    // Bound from world, so world must stay declared first.
    GenWorldContext& context = *world.context;

    float At(float x, float z)
    {
        GroundQuery record;
        // The set bit makes the stored 8 stand, so calls differ only in their lattice lookups.
        record.memo = GroundQuery::kOcclusionBase;
        record.occlusionBase = 8.0f;
        return context.Occlusion().GetOccludedGroundValue(record, {x, 0.0f, z});
    }
};

} // namespace

TEST(AGW_Occlusion, LatticeCornersShareEntriesAndAreComputedOnce)
{
    for (const auto& [a, b] : {std::pair{0, 0}, std::pair{17, -3}, std::pair{-400, 91}}) {
        // Both equalities hold for an index of a + 128b wrapped at 4096: (17, -3) and (-111, -2)
        // both give -367.
        EXPECT_EQ(AGW_Occlusion::EntryOf(a, b), AGW_Occlusion::EntryOf(a + 4096, b));
        EXPECT_EQ(AGW_Occlusion::EntryOf(a, b), AGW_Occlusion::EntryOf(a - 128, b + 1));
    }
    OcclusionScene scene;
    scene.At(10.0f, 10.0f);
    const uint32_t misses = scene.context.Occlusion().Misses();
    EXPECT_EQ(misses, 4u);
    scene.At(11.0f, 11.0f);     // the same lattice cell
    EXPECT_EQ(scene.context.Occlusion().Misses(), misses);
    scene.context.Occlusion().Clear();
    scene.At(11.0f, 11.0f);
    // Clear empties the entries but keeps the counter, so the four corners add to the old total.
    EXPECT_EQ(scene.context.Occlusion().Misses(), misses + 4u);
}

TEST(AGW_Occlusion, TheBaseValueIsEvaluatedOnceAndKeptInTheRecord)
{
    OcclusionScene scene;
    GroundQuery record;
    const float first = scene.context.Occlusion().GetOccludedGroundValue(record, {3.0f, 0.0f, 4.0f});
    EXPECT_NE(record.memo & GroundQuery::kOcclusionBase, 0u);
    EXPECT_FLOAT_EQ(record.occlusionBase, EvaluateDecorField9({3.0f, 0.0f, 4.0f}, scene.context));
    EXPECT_FLOAT_EQ(first, record.occlusionBase);
    // A record that holds its base is not evaluated again.
    record.occlusionBase = 5.0f;
    EXPECT_FLOAT_EQ(scene.context.Occlusion().GetOccludedGroundValue(record, {3.0f, 0.0f, 4.0f}), 5.0f);
}
