/*
 * Checks a procedural tree generator at three levels: its random sequence, the spine that holds
 * the points of one branch, and the meshes GenerateTree builds in a pool of groups. The mesh tests
 * describe a tree through TreeSketch, fill TreeGenParams, generate, then count or compare vertices
 * and triangles group by group. The spine tests call Build directly, then query, reduce or extend
 * the result. Several expected values are replayed from the same seed, so the order of the random
 * draws is itself under test: an extra draw or two swapped ones would break them.
 */
#include "tests/worldgen/decor/TreeSketch.h"

#include "tests/support/TestConsole.h"
#include "worldgen/decor/GenerateTree.h"
#include "worldgen/decor/TreeKind.h"
#include "worldgen/decor/TreeSpine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace treekind;

namespace {

// Group numbers start at 1 and the pool is indexed from 0, so group 2 is pool[1]. Group 0 is not
// valid: the unsigned subtraction would wrap to a huge index.
const LightBuildMesh& MeshOf(const DecorGroupPool& pool, size_t group)
{
    return pool[group - 1]->mesh;
}

/// Trunk (kind 0) with six branches of kind 1, each with three twigs of kind 2 that carry ribbon
/// leaves into group 2: every draw of the generator has its part.
TreeSketch BranchySketch()
{
    TreeSketch s;
    s.d->SetHeaderFloat(TreeDescription::kVariationOffset, 0.2f);
    s.d->SetHeaderFloat(TreeDescription::kSinkOffset, 0.1f);
    s.Tube(0, 5, 12.0f, 0.05f).Int(0, kFirstChild, 1).Float(0, kPointJitter, 0.3f).Float(0, kLengthVariation, 0.2f)
        .Float(0, kBendB, 0.05f).Float(0, kDeviationB, 0.05f).Float(0, kSwayGrowth, 0.02f).Float(0, kRadiusVariation, 0.1f);
    // The child kinds pass 0 as their tube length and give kChildLength instead. kFirstChild links
    // a kind to the next one, and kGeneration goes up by one at each link.
    s.Tube(1, 4, 0.0f, 0.04f, 5).Int(1, kGeneration, 1).Int(1, kFirstChild, 2).Int(1, kChildrenPerParent, 6)
        .Float(1, kSpanStart, 0.3f).Float(1, kSpanEnd, 0.9f).Float(1, kSpanDivisor, 3.0f).Float(1, kPositionJitter, 0.5f)
        .Float(1, kAngleJitter, 0.4f).Float(1, kAzimuthOffset, 1.0f).Float(1, kChildLength, 0.4f)
        .Float(1, kDeviationA, 0.2f).Float(1, kDeviationB, 0.3f).Float(1, kDroop, 0.05f).Float(1, kSkipProbability, 0.1f)
        .Int(1, kRadiusFromParent, 1).Float(1, kOutwardMin, 0.1f).Float(1, kOutwardMax, 0.3f).Int(1, kTip, 1);
    // The lower threshold of -1 lies below the levels of detail used here and kLeavesUnbounded
    // lifts the upper one, so group 2 receives leaves. The comparison of two trees needs that, as
    // it asserts that both groups hold triangles.
    s.Tube(2, 3, 0.0f, 0.02f, 3).Int(2, kGeneration, 2).Int(2, kChildrenPerParent, 3).Float(2, kSpanStart, 0.2f)
        .Float(2, kSpanEnd, 1.0f).Float(2, kSpanDivisor, 1.0f).Float(2, kChildLength, 0.5f).Float(2, kDeviationA, 0.3f)
        .Float(2, kDeviationB, 0.4f).Int(2, kLeafMaterial, 2).Int(2, kRibbonSteps, 2).Int(2, kRibbonRows, 3)
        .Float(2, kRibbonEnd, 1.0f).Float(2, kLeafHalfWidth, 0.2f).Float(2, kLeafHalfHeight, 0.1f)
        .Int(2, kLeavesUnbounded, 1).Float(2, kLeafLower, -1.0f).Float(2, kTubeThreshold, 0.5f);
    return s;
}

} // namespace

TEST(TreeRandomSequence, TheFirstDrawOfASeedIsTheFractionOfItsShiftedProduct)
{
    for (const float s : {0.0f, 0.25f, 0.9f, 3.5f}) {
        SCOPED_TRACE(s);
        TreeRandom random{s};
        // For seed 0 the product is about 5.8137, so the first draw is about 0.8137. Subtracting
        // the floor keeps the result from 0 up to, but not including, 1.
        const float x = (s + 4.1072726f) * 1.4154547f;
        EXPECT_FLOAT_EQ(random.Draw(), x - std::floor(x));
    }
    // A generation's colour factors are the sequence's first six draws.
    TreeSketch sketch;
    sketch.Tube(0, 2, 5.0f, 0.1f);
    // The six variation amounts are consecutive floats in the header, hence the step of 4 between
    // offsets.
    for (int k = 0; k < 6; ++k)
        sketch.d->SetHeaderFloat(TreeDescription::kVariationOffset + 4 * k, 0.5f);
    DecorGroupPool pool = TreeGroups(1);
    TreeGenParams params;
    params.seed = 0.25f;
    params.brightness = 2.0f;
    GenerateTree(*sketch.d, params, pool);
    // A second sequence with the same seed replays what GenerateTree drew. Seed 0.25 first draws
    // about 0.1675, so the first factor is (1 - 0.1675 * 0.5) * 2, about 1.832. This holds only
    // while the colour factors are drawn before anything else.
    TreeRandom random{0.25f};
    for (int k = 0; k < 6; ++k)
        EXPECT_FLOAT_EQ(params.colourFactors[k], (1.0f - random.Draw() * 0.5f) * 2.0f) << k;
}

TEST(TreeGeneration, TubeSidesFollowTheLevelOfDetailUpToTheSideLimit)
{
    struct Case { float u; int32_t limit; int32_t sides; };
    // A requested count of 7 gives 3, 3, 5 and 7 sides as u rises, and the limit is applied after
    // that. The last case therefore has 5 sides from its limit, not from its level of detail.
    const Case cases[] = {{0.3f, 9, 3}, {0.6f, 9, 3}, {0.8f, 9, 5}, {1.0f, 9, 7}, {1.0f, 5, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "u " << c.u << " limit " << c.limit);
        EXPECT_EQ(std::min(TreeTubeSides(c.u, 7), c.limit), c.sides);
        TreeSketch sketch;
        sketch.Tube(0, 2, 10.0f, 0.5f, c.limit);
        DecorGroupPool pool = TreeGroups(1);
        TreeGenParams params;
        params.lod = c.u;
        GenerateTree(*sketch.d, params, pool);
        // Two rings with a seam vertex each, and two triangles a side between them.
        EXPECT_EQ(MeshOf(pool, 1).vertices.GetUsedCount(), 2 * (c.sides + 1));
        // Five sides, for example, give 2 * 6 = 12 vertices but only 10 triangles, because the
        // seam vertex repeats a position and adds no side.
        EXPECT_EQ(MeshOf(pool, 1).triangles.GetUsedCount(), 2 * c.sides);
    }
}

TEST(TreeGeneration, LeavesShowBetweenTheirThresholdsAndNeverUnderAnUpperThresholdOfOneAlone)
{
    struct Case { bool unbounded; float upper; float u; bool shows; };
    // The upper threshold is inclusive, as 0.7 at u 0.7 shows. An upper threshold of 1 is the
    // exception: it hides the leaves even at u 1 unless the unbounded flag is set.
    const Case cases[] = {
        {false, 1.0f, 0.0f, false}, {false, 1.0f, 0.5f, false}, {false, 1.0f, 1.0f, false},
        {true, 1.0f, 0.5f, true},   {false, 0.7f, 0.7f, true},  {false, 0.7f, 0.8f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "unbounded " << c.unbounded << " upper " << c.upper << " u " << c.u);
        TreeSketch sketch;
        // Leaf material 2 sends the card to group 2, apart from the trunk in group 1, so the
        // counts below see only the leaf: one quad of four vertices and two triangles.
        sketch.Tube(0, 2, 10.0f, 0.5f).Int(0, kLeafMaterial, 2).Int(0, kLeafCard, 1).Float(0, kCardPosition, 0.5f)
            .Float(0, kLeafHalfWidth, 0.1f).Float(0, kLeafHalfHeight, 0.1f).Float(0, kLeafLower, -1.0f)
            .Float(0, kLeafUpper, c.upper).Int(0, kLeavesUnbounded, c.unbounded ? 1 : 0);
        DecorGroupPool pool = TreeGroups(2);
        TreeGenParams params;
        params.lod = c.u;
        GenerateTree(*sketch.d, params, pool);
        EXPECT_EQ(MeshOf(pool, 2).vertices.GetUsedCount(), c.shows ? 4 : 0);
        EXPECT_EQ(MeshOf(pool, 2).triangles.GetUsedCount(), c.shows ? 2 : 0);
    }
}

TEST(TreeSpineBuild, InnerPointsAreJitteredThirdsOnAStraightLineWithoutDroopOrBend)
{
    TreeKind kind;
    kind.points = 4;
    kind.pointJitter = 0.6f;
    kind.startRadius = kind.endRadius = 0.1f;
    const Vec3f start(1.0f, 2.0f, 3.0f);
    const Vec3f d = TreeNormalised({1.0f, 2.0f, 0.5f});
    TreeRandom random{0.37f};
    // The copy has to be taken before Build uses the sequence, so that it yields the same draws
    // again.
    TreeRandom draws = random;
    TreeSpine spine;
    spine.Build(kind, start, d, 9.0f, 0.0f, 1.0f, {0.0f, 0.0f, 1.0f}, random);
    ASSERT_EQ(spine.count, 4);
    const float r1 = draws.Draw();
    const float r2 = draws.Draw();
    // The ends stay at 0 and 9 and take no draw; each inner point takes one, in order. Seed 0.37
    // first draws about 0.337, which puts point 1 at (1 + 0.337 * 0.6) / 3 * 9, about 3.61 instead
    // of 3. With a jitter below 1 a point cannot reach the next third, so distances keep rising.
    const float expected[4] = {0.0f, (1.0f + r1 * 0.6f) / 3.0f * 9.0f, (2.0f + r2 * 0.6f) / 3.0f * 9.0f, 9.0f};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(spine.distance[i], expected[i], 1e-5f);
        const Vec3f onLine = start + d * expected[i];
        EXPECT_NEAR(spine.position[i].x, onLine.x, 1e-4f);
        EXPECT_NEAR(spine.position[i].y, onLine.y, 1e-4f);
        EXPECT_NEAR(spine.position[i].z, onLine.z, 1e-4f);
    }
}

TEST(TreeSpineBuild, DroopedSegmentsStoreTheirOwnDirectionAndTheTipFollowsIt)
{
    // The direction at a fraction is the drooped segment's, so a tip continues the bent end.
    TreeKind kind;
    kind.points = 4;
    kind.droop = 0.2f;
    kind.tip = true;
    kind.startRadius = 0.1f;
    kind.endRadius = 0.05f;
    TreeRandom random{0.5f};
    TreeSpine spine;
    spine.Build(kind, {}, {1.0f, 0.0f, 0.0f}, 6.0f, 0.0f, 1.0f, {0.0f, 0.0f, 1.0f}, random);
    for (const float f : {0.1f, 0.5f, 0.9f}) {
        SCOPED_TRACE(f);
        Vec3f direction;
        ASSERT_TRUE(spine.DirectionAt(f, direction));
        // Finds the segment that contains the fraction. The loop ends because the last distance is
        // 6 and the fractions tried are below 1.
        int i = 0;
        while (spine.distance[i + 1] < f * 6.0f)
            ++i;
        const Vec3f segment = TreeNormalised(spine.position[i + 1] - spine.position[i]);
        EXPECT_NEAR(direction.x, segment.x, 1e-5f);
        EXPECT_NEAR(direction.y, segment.y, 1e-5f);
        EXPECT_LT(direction.y, 0.0f) << "the branch droops";
    }
    // AddTip changes the old end point as well as adding one, so the state before it is kept for
    // comparison and for the restart below.
    const TreeSpine before = spine;
    spine.AddTip(kind);
    ASSERT_EQ(spine.count, 5);
    // The tip lies 0.01 beyond the old end, in the direction stored there.
    const Vec3f tip = before.position[3] + before.pointDirection[3] * 0.01f;
    EXPECT_NEAR(spine.position[4].x, tip.x, 1e-6f);
    EXPECT_NEAR(spine.position[4].y, tip.y, 1e-6f);
    EXPECT_FLOAT_EQ(spine.distance[4], 6.0f);
    // The tip takes over distance 6 and the old end moves back to 5.99. The total length stays the
    // same, so fractions of the branch keep their meaning after a tip is added.
    EXPECT_FLOAT_EQ(spine.distance[3], 6.0f - 0.01f);
    EXPECT_FLOAT_EQ(spine.radius[4], 0.001f);
    // No tip with a profile, and none on a spine that is full.
    kind.profile = true;
    spine = before;
    spine.AddTip(kind);
    EXPECT_EQ(spine.count, 4);
    kind.profile = false;
    // Twelve points fill a spine, so AddTip has no room and must leave the count alone.
    kind.points = 12;
    spine.Build(kind, {}, {1.0f, 0.0f, 0.0f}, 6.0f, 0.0f, 1.0f, {0.0f, 0.0f, 1.0f}, random);
    spine.AddTip(kind);
    EXPECT_EQ(spine.count, 12);
}

TEST(TreeSpineQueries, FractionsInterpolateHoldAtTheEndAndExtrapolatePastIt)
{
    TreeKind kind;
    kind.points = 3;
    kind.startRadius = 0.2f;
    kind.endRadius = 0.1f;
    kind.swayGrowth = 0.5f;
    TreeRandom random{0.1f};
    TreeSpine spine;
    spine.Build(kind, {}, {0.0f, 1.0f, 0.0f}, 4.0f, 0.25f, 1.0f, {0.0f, 0.0f, 1.0f}, random);
    struct Case { float f; bool found; float y; };
    // On a spine of length 4, fraction 0.25 lies at y 1, and 1.5 runs on past the end to y 6. A
    // negative fraction is not found and leaves the position at its starting value of 7.
    const Case cases[] = {{-0.1f, false, 7.0f}, {0.25f, true, 1.0f}, {1.0f, true, 4.0f}, {1.5f, true, 6.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.f);
        Vec3f where(0.0f, 7.0f, 0.0f);
        float r = -1.0f;
        float s = -1.0f;
        EXPECT_EQ(spine.At(c.f, where, r, s), c.found);
        EXPECT_NEAR(where.y, c.y, 1e-5f);
        // Only the position is extrapolated: from fraction 1 onwards, radius and sway keep the
        // values of the last point.
        if (c.f >= 1.0f) {
            EXPECT_FLOAT_EQ(r, spine.radius[2]);
            EXPECT_FLOAT_EQ(s, spine.sway[2]);
        }
    }
    EXPECT_FLOAT_EQ(spine.sway[0], 0.25f);
    // Sway at the end is the starting sway plus growth times the squared length: 0.25 + 0.5 * 4 *
    // 4 = 8.25.
    EXPECT_FLOAT_EQ(spine.sway[2], 0.25f + 0.5f * 16.0f);
}

TEST(TreeSpineReduction, DroppedPointsLeaveTheKeptOnesWithEverythingTheyCarry)
{
    TreeKind kind;
    kind.points = 5;
    kind.pointJitter = 0.2f;
    kind.bendA = 0.1f;
    kind.bendB = 0.3f;
    kind.swayGrowth = 0.1f;
    kind.startRadius = 0.3f;
    kind.endRadius = 0.1f;
    TreeKind record;
    // Points are dropped in the order listed: point 1 is already gone at 0.35, point 3 only at
    // 0.1. The ends and point 2 are not listed and so remain.
    record.droppableCount = 2;
    record.droppable[0] = 1;
    record.droppable[1] = 3;
    TreeRandom random{0.6f};
    TreeSpine full;
    full.Build(kind, {}, {0.0f, 1.0f, 0.0f}, 5.0f, 0.0f, 1.0f, {0.0f, 0.0f, 1.0f}, random);
    struct Case { float u; std::vector<int> kept; };
    const Case cases[] = {{1.0f, {0, 1, 2, 3, 4}}, {0.6f, {0, 1, 2, 3, 4}}, {0.35f, {0, 2, 3, 4}}, {0.1f, {0, 2, 4}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.u);
        // Reduce closes the gaps in place, so each case starts from a fresh copy of the full
        // spine.
        TreeSpine spine = full;
        spine.Reduce(record, c.u);
        ASSERT_EQ(spine.count, static_cast<int32_t>(c.kept.size()));
        for (size_t i = 0; i < c.kept.size(); ++i) {
            const int k = c.kept[i];
            // Exact equality is intended: kept points are moved to lower indices, not recomputed.
            // An array left out of the move would pair a point with another one's radius, sway or
            // direction.
            EXPECT_EQ(spine.distance[i], full.distance[k]);
            EXPECT_EQ(spine.radius[i], full.radius[k]);
            EXPECT_EQ(spine.sway[i], full.sway[k]);
            EXPECT_EQ(spine.position[i].y, full.position[k].y);
            EXPECT_EQ(spine.pointDirection[i].x, full.pointDirection[k].x);
        }
    }
    // A generation record with a positive tube threshold t reduces over [t, 1].
    record.tubeThreshold = 0.5f;
    TreeSpine spine = full;
    // With t = 0.5, u 0.75 becomes (0.75 - 0.5) / (1 - 0.5) = 0.5, where one of the two droppable
    // points goes and four remain.
    spine.Reduce(record, 0.75f);
    EXPECT_EQ(spine.count, 4);
}

TEST(TreeGeneration, VerticesTwentyUnitsAboveTheBaseKeepTheFullShade)
{
    TreeSketch sketch;
    // Five points over 40 units put rings at 0, 10, 20, 30 and 40. The ring at 10 lies in the
    // transition, and its shade is not checked.
    sketch.Tube(0, 5, 40.0f, 0.5f);
    DecorGroupPool pool = TreeGroups(1);
    TreeGenParams params;
    params.position = {3.0f, 100.0f, -2.0f};
    params.shade = 0.6f;
    params.baseDarkening = 0.8f;
    GenerateTree(*sketch.d, params, pool);
    const SlotPool<LightVertex>& vertices = MeshOf(pool, 1).vertices;
    int high = 0;
    // Slot 0 marks the end of the list; used slots are numbered from 1.
    for (uint16_t v = vertices.GetHead(); v != 0; v = vertices.Next(v)) {
        const float rise = vertices[v].position[1] - 100.0f;
        const uint32_t alpha = vertices[v].colour >> 24;
        SCOPED_TRACE(rise);
        if (rise >= 20.0f) {
            EXPECT_EQ(alpha, static_cast<uint32_t>(std::trunc(255.0f * 0.6f)));
            ++high;
        } else if (rise <= 0.0f) {
            // Darkening of 0.8 leaves a fifth of the shade at the base: 255 * 0.6 * 0.2 = 30.6,
            // truncated to 30, against 153 from 20 units up.
            EXPECT_EQ(alpha, static_cast<uint32_t>(std::trunc(255.0f * 0.6f * 0.2f)));
        }
    }
    // Seven sides and the seam make 8 vertices a ring. The count also proves that the shade check
    // above really ran.
    EXPECT_EQ(high, 3 * 8) << "the rings at 20, 30 and 40 units";
}

TEST(TreeGeneration, TheSameInputsGiveTheSameTreeAndAnotherSeedAnother)
{
    const TreeSketch sketch = BranchySketch();
    const auto grow = [&](float seed, DecorGroupPool& pool) {
        // Each call gets new parameters because GenerateTree writes the colour factors back into
        // them.
        TreeGenParams params;
        params.seed = seed;
        params.position = {10.0f, 5.0f, -4.0f};
        return GenerateTree(*sketch.d, params, pool);
    };
    DecorGroupPool first = TreeGroups(2);
    DecorGroupPool second = TreeGroups(2);
    DecorGroupPool other = TreeGroups(2);
    const TreeGenReport report = grow(0.3f, first);
    grow(0.3f, second);
    grow(0.7f, other);
    // A complete tree has 1 + 6 + 6 * 3 = 25 branches. The bound is lower because kind 1 has a
    // skip probability.
    EXPECT_GT(report.branches, 10u);
    EXPECT_FALSE(report.stopped);
    for (size_t g = 1; g <= 2; ++g) {
        SCOPED_TRACE(g);
        const LightBuildMesh& a = MeshOf(first, g);
        const LightBuildMesh& b = MeshOf(second, g);
        ASSERT_GT(a.triangles.GetUsedCount(), 0);
        ASSERT_EQ(a.vertices.GetUsedCount(), b.vertices.GetUsedCount());
        ASSERT_EQ(a.triangles.GetUsedCount(), b.triangles.GetUsedCount());
        // The counts are asserted equal first, so every index is valid in both meshes. Comparing
        // bytes allows no rounding difference between the two runs.
        for (uint16_t v = 1; v <= a.vertices.GetUsedCount(); ++v)
            ASSERT_EQ(std::memcmp(&a.vertices[v], &b.vertices[v], sizeof(LightVertex)), 0) << v;
        for (uint16_t t = 1; t <= a.triangles.GetUsedCount(); ++t)
            ASSERT_EQ(std::memcmp(&a.triangles[t], &b.triangles[t], sizeof(BuildTriangle)), 0) << t;
    }
    EXPECT_NE(std::memcmp(&MeshOf(first, 1).vertices[20], &MeshOf(other, 1).vertices[20], sizeof(LightVertex)), 0);
}

TEST(TreeGeneration, GenerationsPastTheLimitAreReportedWithTheTreesName)
{
    TestConsole console;
    {
        // A trunk kind past the limit is reported and the generation goes on, to stop at its branch.
        TreeSketch sketch;
        sketch.Tube(0, 2, 10.0f, 0.5f).Int(0, kGeneration, 9);
        DecorGroupPool pool = TreeGroups(1);
        TreeGenParams params;
        GenerateTree(*sketch.d, params, pool);
        const std::string log = console->History();
        const size_t trunk = log.find("GenerateTree:InfoBranches[0].Generation>TREE_MAX_GENERATION: SKETCH");
        ASSERT_NE(trunk, std::string::npos) << log;
        // Searching from the first message onwards also checks the order: the report on the trunk
        // comes before the one that stops the generation.
        EXPECT_NE(log.find("CurrentNoBranche>=TREE_MAX_GENERATION: SKETCH", trunk), std::string::npos) << log;
    }
    {
        // A branch kind past the limit ends the generation: the trunk was drawn, no branch is.
        TreeSketch sketch;
        sketch.Tube(0, 2, 10.0f, 0.5f).Int(0, kFirstChild, 1);
        sketch.Tube(1, 2, 0.0f, 0.5f).Int(1, kGeneration, 9).Int(1, kChildrenPerParent, 3).Float(1, kChildLength, 0.5f)
            .Float(1, kSpanEnd, 1.0f).Float(1, kSpanDivisor, 1.0f);
        DecorGroupPool pool = TreeGroups(1);
        TreeGenParams params;
        params.lod = 0.5f;
        const TreeGenReport report = GenerateTree(*sketch.d, params, pool);
        EXPECT_TRUE(report.stopped);
        EXPECT_EQ(report.message, "CurrentNoBranche>=TREE_MAX_GENERATION: SKETCH");
        // At u 0.5 the trunk has three sides, so its single segment gives 6 triangles; any more
        // would mean that a branch was drawn.
        EXPECT_EQ(MeshOf(pool, 1).triangles.GetUsedCount(), 2 * 3);
    }
}

TEST(TreeGeneration, TheStackAndTheSpinesKeepTheirLimits)
{
    TreeSketch sketch;
    sketch.Tube(0, 40, 10.0f, 0.5f).Int(0, kFirstChild, 1);
    sketch.Tube(1, 2, 0.0f, 0.1f).Int(1, kGeneration, 1).Int(1, kChildrenPerParent, 300).Float(1, kChildLength, 0.2f)
        .Float(1, kSpanEnd, 1.0f).Float(1, kSpanDivisor, 1.0f);
    // The 40 points asked for are cut to the spine's capacity when the kind is decoded, before any
    // spine is built.
    EXPECT_EQ(TreeKind::Decode(*sketch.d, 0).points, 12);
    DecorGroupPool pool = TreeGroups(1);
    TreeGenParams params;
    TreeGenReport report = GenerateTree(*sketch.d, params, pool);
    // Of the 300 children asked for, only as many as the stack holds are made. The trunk comes on
    // top of these, as it takes none of their places.
    EXPECT_EQ(report.branches, 1u + kTreeStackBranches);
    // Children that find the stack full are not made, however deep the kinds go.
    sketch.Int(1, kFirstChild, 2);
    sketch.Tube(2, 2, 0.0f, 0.05f).Int(2, kGeneration, 2).Int(2, kChildrenPerParent, 128).Float(2, kChildLength, 0.5f)
        .Float(2, kSpanEnd, 1.0f).Float(2, kSpanDivisor, 1.0f);
    // The pool is replaced so that the second tree starts with empty groups.
    pool = TreeGroups(1);
    report = GenerateTree(*sketch.d, params, pool);
    EXPECT_LE(report.branches, kTreeMostBranches);
    // Exceeding the first total shows that twigs were made too, in places freed as branches leave
    // the stack.
    EXPECT_GT(report.branches, 1u + kTreeStackBranches);
}
