/*
 * Checks the plants that a vegetation field puts on a lattice of 20 units: where each one stands,
 * which species it gets, and which sites refuse it. Each lattice point yields at most one
 * candidate, and a moving window keeps candidates around the camera, so several tests compare
 * answers given by differently placed windows. The rest cover the thread that may use a field, the
 * trunk queries, the push on a sphere and the shade. The species tables are process-wide and
 * PlantWorld empties them when it is built, so species must be added after the world exists.
 */
#include "tests/support/ThrowingChecks.h"
#include "tests/worldgen/decor/VegetationFixture.h"
#include "worldgen/terrain/ClearedSpotList.h"
#include "worldgen/terrain/GroundPush.h"
#include "worldgen/terrain/GroundQuery.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

Vec3f Lattice(int32_t i, int32_t j) { return {20.0f * float(i), 0.0f, 20.0f * float(j)}; }

// Every plant of the square of lattice points [i0, i1] x [j0, j1], as (i, j, x, z, species).
std::vector<std::tuple<int32_t, int32_t, float, float, int>> PlantsIn(cA_VegetationField& field, int32_t i0,
                                                                        int32_t i1, int32_t j0, int32_t j1)
{
    // Filled row by row in a fixed order, so two results can be compared directly as vectors.
    std::vector<std::tuple<int32_t, int32_t, float, float, int>> plants;
    for (int32_t j = j0; j <= j1; ++j)
        for (int32_t i = i0; i <= i1; ++i) {
            const VegetationCandidate c = field.LookupCandidate(Lattice(i, j));
            if (c.accepted)
                plants.emplace_back(i, j, c.position.x, c.position.z, c.species);
        }
    return plants;
}

} // namespace

// One byte moves both axes by the same amount. As the largest shift, 18, is below the spacing of
// 20, a plant never reaches the next lattice point.
TEST(VegetationField, TheJitterByteMovesAPlantUpToEighteenUnitsInPlusXAndZ)
{
    PlantWorld world;
    PlantWorld::AddSpecies(PlantWorld::Bushes(), 1.0f);
    for (const auto& [byte, shift] : {std::pair<uint8_t, float>{0xFF, 18.0f}, std::pair<uint8_t, float>{0x00, 0.0f}}) {
        SCOPED_TRACE(int(byte));
        Vec3f p;
        ASSERT_TRUE(world.FindJitter(vegetationhash::kBushJitterOffset, byte, p));
        const VegetationCandidate c = world.context.Bushes().LookupCandidate(p);
        ASSERT_TRUE(c.accepted);
        EXPECT_FLOAT_EQ(c.position.x, p.x + shift);
        EXPECT_FLOAT_EQ(c.position.z, p.z + shift);
        // The height is taken under the moved plant, not under its lattice point.
        EXPECT_FLOAT_EQ(c.position.y, world.context.Altitude().HeightAt(c.position.x, c.position.z));
    }
}

TEST(VegetationField, NothingGrowsInsideASpotAPropCleared)
{
    PlantWorld world;
    PlantWorld::AddSpecies(PlantWorld::Bushes(), 1.0f);
    ClearedSpotList spots;
    world.context.clearedSpots = &spots;
    // The plant of jitter byte 0 stands on its lattice point, that of byte 0xFF 18 units on.
    Vec3f p;
    Vec3f q;
    ASSERT_TRUE(world.FindJitter(vegetationhash::kBushJitterOffset, 0x00, p));
    ASSERT_TRUE(world.FindJitter(vegetationhash::kBushJitterOffset, 0xFF, q));
    // The centre is 3 units from the plant and the radius is 2, so the plant stays outside.
    spots.Add({p.x + 3.0f, 0.0f, p.z, 2.0f});
    // The centre is 0.5 from the shifted plant but about 25.8 from its lattice point, so the
    // candidate is refused only if the spot is tested after the jitter.
    spots.Add({q.x + 18.5f, 0.0f, q.z + 18.0f, 1.0f});
    EXPECT_TRUE(world.context.Bushes().LookupCandidate(p).accepted) << "the disc ends short of the plant";
    EXPECT_FALSE(world.context.Bushes().LookupCandidate(q).accepted);
}

TEST(VegetationField, TheSiteTestTakesThirtyDegreeSlopesAndHeightsUpToThreeThousand)
{
    struct Case {
        const char* what;
        float height;
        float normalY;
        bool accepted;
    };
    // The cosine of 30 degrees is 0.86603, so the slope limit is bracketed between 0.865 and
    // 0.866.
    const Case cases[] = {
        {"a thirty-degree slope", 100.0f, 0.866f, true},
        {"steeper", 100.0f, 0.865f, false},
        {"just below 3000", 2995.0f, 1.0f, true},
        {"just above 3000", 3005.0f, 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlantWorld world;
        world.terrain.BindConstant(0, c.height);
        Vec3f q(35.0f, 0.0f, 47.0f);
        // Gives the normal unit length: for 0.866 the sideways part is about 0.5.
        const float side = std::sqrt(1.0f - c.normalY * c.normalY);
        EXPECT_EQ(world.context.Trees().SiteAccepts(q, {side, c.normalY, 0.0f}), c.accepted) << q.y;
        // SiteAccepts writes the ground height into q.y, and does so for refused sites too.
        EXPECT_NEAR(q.y, c.height, 1.0f);
    }
}

TEST(VegetationField, WeightsBelowOneLeaveTheRestOfTheCellsEmpty)
{
    PlantWorld world;
    // Two species summing to 0.4: about 60 % of the cells get none.
    PlantWorld::AddSpecies(PlantWorld::Trees(), 0.1f);
    PlantWorld::AddSpecies(PlantWorld::Trees(), 0.3f);
    int empty = 0, total = 0;
    for (int j = 0; j < 40; ++j)
        for (int i = 0; i < 40; ++i, ++total)
            empty += world.context.Trees().ChooseSpecies({20.0f * float(i) + 3.0f, 0.0f, 20.0f * float(j) + 5.0f}) == 0;
    // Of 1600 cells, between 864 and 1056 may stay empty.
    EXPECT_NEAR(double(empty) / total, 0.6, 0.06);

    // Summing to 2 every cell gets one, in proportion to the weights.
    PlantWorld heavy;
    // Building the second world emptied the tables, so these two species are numbers 1 and 2
    // again.
    PlantWorld::AddSpecies(PlantWorld::Trees(), 0.5f);
    PlantWorld::AddSpecies(PlantWorld::Trees(), 1.5f);
    int first = 0;
    total = 0;
    for (int j = 0; j < 40; ++j)
        for (int i = 0; i < 40; ++i, ++total) {
            const uint16_t s = heavy.context.Trees().ChooseSpecies({20.0f * float(i), 0.0f, 20.0f * float(j)});
            // Species are numbered from 1, and 0 means that none was chosen.
            ASSERT_NE(s, 0);
            first += s == 1;
        }
    // The first species has 0.5 of a total of 2, a quarter, or about 400 of the 1600 cells.
    EXPECT_NEAR(double(first) / total, 0.25, 0.05);
}

TEST(VegetationField, BushesIgnoreTheForestDensityThatTreesNeed)
{
    PlantWorld world(0.0f);
    PlantWorld::AddSpecies(PlantWorld::Trees(), 1.0f);
    PlantWorld::AddSpecies(PlantWorld::Bushes(), 1.0f);
    EXPECT_TRUE(PlantsIn(world.context.Trees(), -10, 10, -10, 10).empty());
    // The square has 21 x 21 = 441 lattice points, and with weight 1 most of them should carry a
    // bush.
    EXPECT_GT(PlantsIn(world.context.Bushes(), -10, 10, -10, 10).size(), 300u);
}

TEST(VegetationField, ThePlantsComeOutTheSameWhateverOrderTheCameraVisitedIn)
{
    const auto visit = [](const std::vector<std::pair<float, float>>& path) {
        PlantWorld world;
        PlantWorld::AddSpecies(PlantWorld::Bushes(), 0.3f);
        PlantWorld::AddSpecies(PlantWorld::Bushes(), 0.4f);
        cA_VegetationField& bushes = world.context.Bushes();
        for (const auto& [x, z] : path)
            bushes.UpdateWindow(x, z, true);
        return PlantsIn(bushes, -40, 40, -3, 3);
    };
    // The paths end 1000 units apart, so a point inside one field's window can lie outside the
    // other's. Both ways of answering must agree.
    const auto forth = visit({{-500.0f, 0.0f}, {0.0f, 0.0f}, {500.0f, 0.0f}});
    const auto back = visit({{500.0f, 0.0f}, {130.0f, 40.0f}, {-500.0f, 0.0f}});
    EXPECT_GT(forth.size(), 100u);
    EXPECT_EQ(forth, back);
}

TEST(VegetationField, ALookupOnTheWindowsBorderAnswersAsInside)
{
    const auto rowAt = [](float cameraZ, int32_t row) {
        PlantWorld world;
        PlantWorld::AddSpecies(PlantWorld::Bushes(), 0.7f);
        cA_VegetationField& bushes = world.context.Bushes();
        bushes.UpdateWindow(0.0f, cameraZ, false);
        // With the camera at z = 0 the row is the window's edge; at z = -400 the window has moved
        // 20 rows and the row lies well inside. This confirms that the two calls really compare
        // the two situations.
        EXPECT_EQ(bushes.Window().StrictlyInside(0, row), cameraZ != 0.0f);
        return PlantsIn(bushes, -20, 20, row, row);
    };
    const int32_t border = -25;   // the bush window's first row around the origin
    const auto onBorder = rowAt(0.0f, border);
    EXPECT_GT(onBorder.size(), 10u);
    EXPECT_EQ(onBorder, rowAt(-400.0f, border));
}

TEST(VegetationField, ATeleportRefillsTheWholeTreeWindowInOneEagerUpdate)
{
    PlantWorld world(0.0f);   // no forest: each refill stops at the density
    cA_VegetationField& trees = world.context.Trees();
    trees.UpdateWindow(0.0f, 0.0f, true);
    // A first update fills the whole window, 100 by 100 cells.
    EXPECT_EQ(trees.WindowRefills(), 10000u);
    trees.UpdateWindow(30.0f, 0.0f, true);
    const uint64_t before = trees.WindowRefills();
    EXPECT_LT(before, 10200u) << "a step of one cell refills about one column";
    // From x = 30 to 2050 is 101 cells, more than the window's width, so no kept cell can be
    // reused.
    trees.UpdateWindow(2030.0f + 20.0f, 0.0f, true);
    EXPECT_EQ(trees.WindowRefills() - before, 10000u);
}

TEST(VegetationField, AFieldUsedFromTheOtherThreadStops)
{
    PlantWorld world;
    ThrowingChecks checks;
    // This first use ties the field to the test's thread.
    world.context.Trees().UpdateWindow(0.0f, 0.0f, false);
    std::string stopped;
    std::thread other([&] {
        // The failure is caught inside the thread, since an exception that leaves a std::thread's
        // function ends the process.
        try {
            world.context.Trees().LookupCandidate({0.0f, 0.0f, 0.0f});
        } catch (const CheckFailed& failure) {
            stopped = failure.what();
        }
    });
    // Joining first makes it sound to read the string the other thread wrote.
    other.join();
    EXPECT_NE(stopped.find("thread"), std::string::npos);
    // Once given up, the field follows whoever drives it next.
    world.context.Trees().ReleaseThread();
    std::thread next([&] { world.context.Trees().LookupCandidate({0.0f, 0.0f, 0.0f}); });
    next.join();
}

TEST(VegetationField, TheTrunkQueryMeasuresToTheTrunkTopOrAcrossBelowItAndKeepsTheNearest)
{
    PlantWorld world(1.0f, 40.0f);   // plants only in the lattice cells (0, 0) and (1, 0)
    cA_DecorPreLoadTree& species = PlantWorld::AddSpecies(PlantWorld::Trees(), 1.0f);
    // A factor this large drives the trunk radius to its cap of 2, which the distances below count
    // on.
    species.properties.trunkRadiusFactor = 10.0f;
    cA_VegetationField& trees = world.context.Trees();
    const VegetationCandidate a = trees.LookupCandidate(Lattice(0, 0));
    const VegetationCandidate b = trees.LookupCandidate(Lattice(1, 0));
    ASSERT_TRUE(a.accepted && b.accepted);
    const Vec3f p = a.position;
    const float top = p.y + 5.0f;
    Vec3f contact;
    float radius = 0.0f;
    // Above the top: the top point.
    ASSERT_TRUE(trees.FindNearestTrunk({p.x - 0.5f, top + 1.0f, p.z}, 1.0f, contact, radius));
    // The trunk top is 5 units above the plant's ground, and the sphere's centre is about 1.1 from
    // it, within 1 + 2 = 3.
    EXPECT_FLOAT_EQ(contact.y, top);
    EXPECT_FLOAT_EQ(contact.x, p.x);
    EXPECT_FLOAT_EQ(radius, 2.0f) << "the radius never exceeds 2";
    // Below it: across at the sphere's height.
    ASSERT_TRUE(trees.FindNearestTrunk({p.x - 0.5f, top - 3.0f, p.z}, 1.0f, contact, radius));
    EXPECT_FLOAT_EQ(contact.y, top - 3.0f);
    // Here the centre is 4 units away, past the reach of 3.
    EXPECT_FALSE(trees.FindNearestTrunk({p.x - 4.0f, top - 3.0f, p.z}, 1.0f, contact, radius)) << "beyond r + 2";
    // Of two plants within reach the nearer wins, whichever is visited first.
    for (const auto& [nearer, other] : {std::pair{a, b}, std::pair{b, a}}) {
        // The centre lies 30 % of the way from one plant to the other and the radius takes in
        // both. Swapping the roles means that the order of the visit cannot produce both answers.
        const Vec3f centre = nearer.position + (other.position - nearer.position) * 0.3f;
        ASSERT_TRUE(trees.FindNearestTrunk({centre.x, top - 3.0f, centre.z}, 60.0f, contact, radius));
        EXPECT_FLOAT_EQ(contact.x, nearer.position.x);
        EXPECT_FLOAT_EQ(contact.z, nearer.position.z);
    }
    // A species that does not block, or is unusable, is passed over.
    species.properties.flags = cA_DecorPreLoadTree::kFlagNoTrunk;
    // The species changes after its plants were looked up, so the query has to consult it each
    // time.
    EXPECT_FALSE(trees.FindNearestTrunk({p.x - 0.5f, top - 3.0f, p.z}, 1.0f, contact, radius));
    // Clearing the flag leaves the incomplete state as the sole reason for the next refusal.
    species.properties.flags = 0;
    species.SetIncomplete();
    EXPECT_FALSE(trees.FindNearestTrunk({p.x - 0.5f, top - 3.0f, p.z}, 1.0f, contact, radius));
}

TEST(VegetationField, APlantedTrunkPushesASphereOutAndShadesTheGroundNearIt)
{
    PlantWorld world(1.0f, 20.0f);   // one plant, in the lattice cell (0, 0)
    PlantWorld::AddSpecies(PlantWorld::Trees(), 1.0f, 2.0f);
    cA_VegetationField& trees = world.context.Trees();
    const VegetationCandidate plant = trees.LookupCandidate(Lattice(0, 0));
    ASSERT_TRUE(plant.accepted);
    const Vec3f p = plant.position;
    ContextGroundSource ground(world.context);
    Float4 push;
    float length = 0.0f;
    // The sphere is off the trunk's axis by 0.5 along x, which gives the push a definite
    // direction.
    ASSERT_TRUE(PushSphereOutOfGround(ground, {p.x + 0.5f, p.y + 2.0f, p.z, 1.0f}, push, length, groundpush::kVegetation));
    EXPECT_GT(push.x, 0.9f) << "pushed away from the trunk along +x";
    EXPECT_GT(length, 0.0f);

    // Shade: full at the trunk, a quarter left halfway, none beyond min(30, 5 x 1 x crown 2) = 10.
    struct Case {
        float distance;
        float factor;
    };
    // The first argument after the point is the unshaded value: halfway out it becomes 0.8 x (5 /
    // 10)^2 = 0.2, and past 10 it comes back as 0.8.
    for (const Case& c : {Case{0.0f, 0.0f}, Case{5.0f, 0.2f}, Case{10.5f, 0.8f}, Case{25.0f, 0.8f}}) {
        SCOPED_TRACE(c.distance);
        // The point's y stays 0 whatever the plant's height, as the expected values depend on
        // horizontal distance alone.
        EXPECT_NEAR(trees.OcclusionAt({p.x + c.distance, 0.0f, p.z}, 0.8f, 30.0f, 1.0f, 1.0f), c.factor, 1e-5f);
    }
    // The memo bit declares the base value already known, so the result is compared with the 8 set
    // here.
    GroundQuery record;
    record.memo = GroundQuery::kOcclusionBase;
    record.occlusionBase = 8.0f;
    EXPECT_LT(world.context.Occlusion().GetOccludedGroundValue(record, p), 8.0f);
}
