// The terrain grid search on grounds made of functions: what a step costs, the route around deep
// water and steep ground, the frame's shares of expansions and cell computations, the smoothing.

#include "game/ai/PATH_ATV_MANAGER.h"
#include "tests/game/ai/PathTestGround.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

int32_t CellOf(float world)
{
    return static_cast<int32_t>(std::floor(world * 0.1f + 0.5f));
}

class GridSearch : public ::testing::Test {
protected:
    void SetUp() override { grid.SetGround(&ground); }
    PATH_ATV_FINDER& NewSearch(const Vec3f& start, const Vec3f& goal)
    {
        PATH_ATV_FINDER& search = *grid.Search(grid.NewSearch());
        search.SetStart(start);
        search.SetGoal(goal);
        return search;
    }
    /// Runs the search alone to the end of its open list, however many cells that computes.
    void RunToEnd(PATH_ATV_FINDER& search)
    {
        grid.SetCellBudget(1e9f);
        search.Expand(1 << 30);
    }

    PathTestGround ground;
    PATH_ATV_MANAGER grid;
};

} // namespace

TEST_F(GridSearch, TheSlopeFactorRisesToAHundredFromAbout32Degrees)
{
    struct Case { float degrees; float least; float most; };
    const Case cases[] = {{0.0f, 1.0f, 1.0f}, {20.0f, 1.5f, 2.0f}, {30.0f, 8.0f, 11.0f}, {32.0f, 100.0f, 100.0f},
                          {45.0f, 100.0f, 100.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        const float rise = std::tan(c.degrees * std::numbers::pi_v<float> / 180.0f);
        ground.height = [rise](float x, float) { return x * rise; };
        grid.SetGround(nullptr);
        grid.SetGround(&ground);
        const PATH_ATV_Case& cell = grid.Cache().Cell(3, 4);
        EXPECT_GE(cell.slope, c.least * 0.999f);
        EXPECT_LE(cell.slope, c.most * 1.001f);
        EXPECT_EQ(cell.ground, 1.0f);
    }
}

TEST_F(GridSearch, StepsOntoDeepWaterSteepGroundOrDownACliffAreRefusedExceptAlongARoad)
{
    // Cell column 5 lies under 0.3 of lake water; from column 10 on the ground climbs at 33
    // degrees along z (across it the steps stay level); column 20 ends in a 6-unit drop per cell,
    // whose cells are road cells from row 3 on.
    const float steep = std::tan(33.0f * std::numbers::pi_v<float> / 180.0f);
    ground.lake = [](float x, float) { return CellOf(x) == 5 ? 0.3f : 0.0f; };
    ground.height = [steep](float x, float z) {
        const int32_t cx = CellOf(x);
        if (cx >= 20)
            return -6.0f * static_cast<float>(cx - 20);
        return cx >= 10 && cx < 20 ? z * steep : 0.0f;
    };
    ground.road = [](float x, float z) { return CellOf(x) >= 20 && CellOf(z) >= 3; };
    PATH_ATV_FINDER& search = NewSearch({0.0f, 0.0f, 0.0f}, {300.0f, 0.0f, 0.0f});
    const float k = 0.1f;
    EXPECT_GT(search.StepCost({3, 0}, {4, 0}, k, 10.0f), 0.0f) << "open level ground";
    EXPECT_EQ(search.StepCost({4, 0}, {5, 0}, k, 10.0f), -1.0f) << "deeper than 0.2";
    EXPECT_EQ(search.StepCost({12, 0}, {12, 1}, k, 10.0f), -1.0f) << "a 33-degree slope";
    EXPECT_EQ(search.StepCost({22, 1}, {23, 1}, k, 10.0f), -1.0f) << "a 6-unit drop off the road";
    EXPECT_GT(search.StepCost({22, 3}, {23, 3}, k, 10.0f), 0.0f) << "the same drop between road cells";
    // Road cells cost the road value: with the default weights a level step on the road costs
    // about half the same step on open ground.
    ground.height = nullptr;
    grid.SetGround(nullptr);
    grid.SetGround(&ground);
    EXPECT_LT(search.StepCost({22, 3}, {23, 3}, k, 10.0f), 0.6f * search.StepCost({3, 0}, {4, 0}, k, 10.0f));
}

TEST_F(GridSearch, ACellStandsOnTheTopOfAnObjectWithinAHundredUnitsAboveTheTerrain)
{
    // Level terrain at 10; on cell column 2 a block 20 high, on column 3 a deck 120 above the
    // terrain, on column 4 an object buried under it, on column 5 a tower exactly 100 above it.
    ground.height = [](float, float) { return 10.0f; };
    ground.objectTop = [](float x, float) {
        switch (CellOf(x)) {
        case 2: return 30.0f;
        case 3: return 130.0f;
        case 4: return 5.0f;
        case 5: return 110.0f;
        default: return PathAtvGround::kNoObject;
        }
    };
    struct Case { int32_t column; float height; };
    const Case cases[] = {{1, 10.0f}, {2, 30.0f}, {3, 10.0f}, {4, 10.0f}, {5, 110.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(grid.Cache().Height(c.column, 0), c.height);
    }
    // On bare terrain the step is level; the block's 20-unit edge makes it a cliff either way.
    PATH_ATV_FINDER& search = NewSearch({0.0f, 0.0f, 0.0f}, {300.0f, 0.0f, 0.0f});
    EXPECT_EQ(search.StepCost({1, 0}, {2, 0}, 0.1f, 10.0f), -1.0f);
    EXPECT_EQ(search.StepCost({2, 0}, {1, 0}, 0.1f, 10.0f), -1.0f);
}

TEST_F(GridSearch, TheRouteGoesAroundTheLakeAndTheSlopeOverSeveralFramesWithinTheFrameBudgets)
{
    // Between start and goal a lake (cells 4 to 6 across, rows -3 to 3) and beyond it a steep
    // knoll around cell (9, 0).
    ground.lake = [](float x, float z) {
        return CellOf(x) >= 4 && CellOf(x) <= 6 && std::abs(CellOf(z)) <= 3 ? 1.0f : 0.0f;
    };
    ground.height = [](float x, float z) {
        const float dx = x - 90.0f;
        const float dz = z;
        return std::max(0.0f, 25.0f - 0.9f * std::sqrt(dx * dx + dz * dz));
    };
    PATH_ATV_FINDER& search = NewSearch({0.0f, 0.0f, 0.0f}, {150.0f, 0.0f, 0.0f});
    ASSERT_TRUE(search.HasGoal());
    Vec3f route[64];
    int32_t count = 0;
    int32_t frames = 0;
    for (; frames < 200 && count == 0; ++frames) {
        const int32_t expanded = search.expanded;
        const int64_t computed = grid.Cache().computed;
        grid.RunFrame();
        EXPECT_LE(search.expanded - expanded, PATH_ATV_MANAGER::kFrameExpansions);
        // The budget is checked before each node; one node computes at most its own and its 8
        // neighbours' cells with the heights around them.
        EXPECT_LE(grid.Cache().computed - computed, 100 + 9 * 6);
        count = search.GetPath(route, 64);
    }
    EXPECT_GT(frames, 1);
    ASSERT_GE(count, 3);
    EXPECT_EQ(route[0].x, 0.0f);
    EXPECT_EQ(route[count - 1].x, 150.0f);
    for (int32_t i = 1; i + 1 < count; ++i) {
        SCOPED_TRACE(i);
        const int32_t cx = CellOf(route[i].x);
        const int32_t cz = CellOf(route[i].z);
        EXPECT_FALSE(cx >= 4 && cx <= 6 && std::abs(cz) <= 3) << "in the lake";
        EXPECT_LT(grid.Cache().Cell(cx, cz).slope, 99.0f) << "on the knoll's steep side";
    }
}

TEST_F(GridSearch, AStartTheExpansionNeverReachesGivesNoRoute)
{
    // The goal sits in a ring of lake cells.
    ground.lake = [](float x, float z) {
        return std::max(std::abs(CellOf(x) - 20), std::abs(CellOf(z))) == 2 ? 1.0f : 0.0f;
    };
    PATH_ATV_FINDER& search = NewSearch({0.0f, 0.0f, 0.0f}, {200.0f, 0.0f, 0.0f});
    RunToEnd(search);
    EXPECT_TRUE(search.OpenListEmpty());
    EXPECT_EQ(search.reached, 0);
    EXPECT_EQ(search.expanded, 9);
    Vec3f route[8];
    EXPECT_EQ(search.GetPath(route, 8), 0);
}

TEST_F(GridSearch, SearchesShareTheFramesExpansionsAndAFinishedOneHandsOnWhatItLeft)
{
    // A corridor of 50 cells (row 0, columns 0 to 49) walled in by lake; open ground elsewhere.
    // All searches share one window, so the caches warmed once serve them all.
    ground.lake = [](float x, float z) {
        const int32_t cx = CellOf(x);
        const int32_t cz = CellOf(z);
        const bool wall = (std::abs(cz) == 1 && cx >= -1 && cx <= 50) || (cz == 0 && (cx == -1 || cx == 50));
        return wall ? 1.0f : 0.0f;
    };
    const Vec3f openStart{140.0f, 0.0f, -300.0f};
    const Vec3f openGoal{340.0f, 0.0f, 300.0f};
    PATH_ATV_FINDER& warmOpen = NewSearch(openStart, openGoal);
    PATH_ATV_FINDER& warmCorridor = NewSearch({490.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
    RunToEnd(warmOpen);
    RunToEnd(warmCorridor);
    EXPECT_EQ(warmCorridor.expanded, 50);
    grid.ReleaseSearch(1);
    grid.ReleaseSearch(0);

    PATH_ATV_FINDER& a = NewSearch(openStart, openGoal);
    PATH_ATV_FINDER& b = NewSearch(openStart, openGoal);
    grid.RunFrame();
    EXPECT_EQ(a.expanded, 300);
    EXPECT_EQ(b.expanded, 300);
    grid.ReleaseSearch(1);
    grid.ReleaseSearch(0);

    PATH_ATV_FINDER& corridor = NewSearch({490.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
    PATH_ATV_FINDER& open = NewSearch(openStart, openGoal);
    grid.RunFrame();
    EXPECT_EQ(corridor.expanded, 50);
    EXPECT_TRUE(corridor.OpenListEmpty());
    EXPECT_EQ(open.expanded, 550);
}

TEST_F(GridSearch, SmoothingMovesTheInnerPointsOfAFourPointRouteByAtMost15)
{
    struct Case { Vec3f inner1; Vec3f inner2; Vec3f moved1; Vec3f moved2; };
    const Case cases[] = {
        // A gentle bend: each inner point moves to the weighted mean of its neighbours (the
        // second with the first's unmoved position).
        {{10, 0, 4}, {20, 0, 0}, {10, 0, 2}, {20, 0, 1}},
        // A spike 100 off the line: both moves are cut to 15.
        {{10, 0, 100}, {20, 0, 0}, {10, 0, 85}, {20, 0, 15}},
    };
    PATH_ATV_FINDER& search = NewSearch({0, 0, 0}, {30, 0, 0});
    for (const Case& c : cases) {
        Vec3f points[4] = {{0, 0, 0}, c.inner1, c.inner2, {30, 0, 0}};
        search.SmoothResult(4, points);
        EXPECT_EQ(points[0].z, 0.0f);
        EXPECT_EQ(points[3].x, 30.0f);
        EXPECT_NEAR(points[1].z, c.moved1.z, 1e-4f);
        EXPECT_NEAR(points[2].z, c.moved2.z, 1e-4f);
        EXPECT_LE((points[1] - c.inner1).Length(), 15.0001f);
        EXPECT_LE((points[2] - c.inner2).Length(), 15.0001f);
    }
}
