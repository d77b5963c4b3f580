/*
 * Exercises the 16 by 16 window of terrain tiles that follows a focus point. Moving the window
 * releases the surfaces of tiles that leave and queues a job for each tile that enters; stepping
 * moves it and then runs some of the jobs, newest first. Up to 48 pending jobs are worked off two
 * per step, while the larger backlogs here are finished in one step. The test form records what
 * was built and released, and the last test covers the id list kept by each tile.
 */
#include "tests/support/TestTerraForm.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>

namespace {

// The bump form's machinery: tiles of 400 units, one job per tile.
class TileWindowTest : public ::testing::Test {
protected:
    std::unique_ptr<GenWorldContext> context = std::make_unique<GenWorldContext>();
    TestTerraForm form;
    TerraTileWindow& window = form.TileWindow();

    void SetUp() override { form.Init(*context); }

    std::set<std::pair<int32_t, int32_t>> Keys() const
    {
        std::set<std::pair<int32_t, int32_t>> keys;
        // Gathering into a set drops repeats, so a size of 256 shows that no tile is held twice.
        for (int32_t slot = 0; slot < TerraTileWindow::kTileCount; ++slot)
            keys.insert({window.TileAt(slot).x, window.TileAt(slot).z});
        return keys;
    }
};

} // namespace

TEST_F(TileWindowTest, TheWindowCoversSixteenBySixteenTilesAroundTheFocus)
{
    // Tile coordinates are floored: -1 / 400 gives -1, not 0, and 799 / 400 gives 1.
    window.MoveTo({-1.0f, 0.0f, 799.0f});
    EXPECT_EQ(window.WindowX(), -1);
    EXPECT_EQ(window.WindowZ(), 1);
    const auto keys = Keys();
    ASSERT_EQ(keys.size(), 256u);
    // The window runs from 8 tiles before the focus to 7 after it: x from -1 - 8 to -1 + 7 and z
    // from 1 - 8 to 1 + 7. Pairs sort by x and then z, so the first and last keys are opposite
    // corners.
    EXPECT_EQ(*keys.begin(), std::make_pair(-9, -7));
    EXPECT_EQ(*keys.rbegin(), std::make_pair(6, 8));
    for (int32_t slot = 0; slot < TerraTileWindow::kTileCount; ++slot)
        EXPECT_EQ(TerraTileWindow::SlotOf(window.TileAt(slot).x, window.TileAt(slot).z), slot);
    // Moving only queues the work; nothing has been built yet.
    EXPECT_EQ(window.PendingJobs(), 256);
}

TEST_F(TileWindowTest, AMoveInsideOneTileDoesNothing)
{
    window.RunAll({10.0f, 0.0f, 10.0f});
    form.built.clear();
    window.MoveTo({399.0f, 0.0f, 399.0f});
    window.Step({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(window.PendingJobs(), 0);
    EXPECT_TRUE(form.built.empty());
    EXPECT_TRUE(form.released.empty());
}

TEST_F(TileWindowTest, AMoveOfOneTileAlongXEvictsOneColumn)
{
    window.RunAll({0.0f, 0.0f, 0.0f});
    ASSERT_EQ(form.SurfaceCount(), 256u);
    // The x range goes from -8..7 to -7..8, so the 16 tiles at x = -8 leave and 16 at x = 8 enter.
    // With one surface per tile, 256 - 16 = 240 remain.
    window.MoveTo({400.0f, 0.0f, 0.0f});
    EXPECT_EQ(form.released.size(), 16u);
    EXPECT_EQ(form.SurfaceCount(), 240u);
    EXPECT_EQ(window.PendingJobs(), 16);
    for (int32_t slot = 0; slot < TerraTileWindow::kTileCount; ++slot)
        EXPECT_NE(window.TileAt(slot).x, -8);
    // Few pending: two per step.
    form.built.clear();
    window.Step({400.0f, 0.0f, 0.0f});
    EXPECT_EQ(form.built.size(), 2u);
    EXPECT_EQ(window.PendingJobs(), 14);
    for (const TestTerraForm::BuiltTile& tile : form.built)
        EXPECT_EQ(tile.x, 8);
}

TEST_F(TileWindowTest, AJumpReplacesEveryTileAndTheNextStepBuildsThemAll)
{
    window.RunAll({0.0f, 0.0f, 0.0f});
    form.built.clear();
    // A shift of 16 tiles is the full width of the window, x from 8 to 23, so no old tile can be
    // kept.
    window.MoveTo({16.0f * 400.0f, 0.0f, 0.0f});
    EXPECT_EQ(form.released.size(), 256u);
    EXPECT_EQ(window.PendingJobs(), 256);
    window.Step({16.0f * 400.0f, 0.0f, 0.0f});
    EXPECT_EQ(form.built.size(), 256u);
    EXPECT_EQ(window.PendingJobs(), 0);
    // The last tile queued (row 15, column 15 of the new window) is built first.
    EXPECT_EQ(form.built.front().x, 16 + 7);
    EXPECT_EQ(form.built.front().z, 7);
    // Jobs run from the newest back, so the first tile queued, the lowest corner of the window,
    // comes last.
    EXPECT_EQ(form.built.back().x, 16 - 8);
    EXPECT_EQ(form.built.back().z, -8);
}

TEST_F(TileWindowTest, StepsRunTwoJobsWhileAtMostFortyEightArePending)
{
    window.RunAll({0.0f, 0.0f, 0.0f});
    window.MoveTo({3.0f * 400.0f, 0.0f, 0.0f});    // three columns: 48 jobs
    // 48 is the largest backlog still worked off slowly, so this tests the edge of that rule.
    ASSERT_EQ(window.PendingJobs(), 48);
    form.built.clear();
    for (int32_t step = 0; step < 24; ++step) {
        window.Step({3.0f * 400.0f, 0.0f, 0.0f});
        EXPECT_EQ(form.built.size(), size_t(2 * (step + 1)));
    }
    EXPECT_EQ(window.PendingJobs(), 0);
    // One tile diagonally: a column and a row, 31 new tiles; the last step runs the one left.
    const Vec3f diagonal(4.0f * 400.0f, 0.0f, 400.0f);
    window.MoveTo(diagonal);
    // A column of 16 and a row of 16 share one corner tile: 16 + 16 - 1 = 31.
    ASSERT_EQ(window.PendingJobs(), 31);
    // Steps of two take 31 down to 1, leaving an odd job for the step below.
    while (window.PendingJobs() > 1)
        window.Step(diagonal);
    form.built.clear();
    window.Step(diagonal);
    EXPECT_EQ(form.built.size(), 1u);
}

TEST_F(TileWindowTest, AfterResetEveryTileIsBuiltExactlyOnce)
{
    form.segmentsPerTile = 2;
    window.MoveTo({0.0f, 0.0f, 0.0f});
    window.Step({0.0f, 0.0f, 0.0f});
    ASSERT_EQ(form.SurfaceCount(), 512u);
    window.MoveTo({400.0f, 0.0f, 0.0f});      // 16 jobs pending
    // Reset must also drop the 16 queued jobs; if they survived, those tiles would be built twice
    // after the next move.
    form.Reset();
    EXPECT_EQ(form.SurfaceCount(), 0u);
    // 16 evicted tiles with 2 surfaces each make 32.
    EXPECT_EQ(form.released.size(), 32u);     // only the evicted column; Reset releases nothing
    EXPECT_EQ(window.PendingJobs(), 0);
    EXPECT_EQ(form.CellGrid().NodesInUse(), 0u);
    form.built.clear();
    window.MoveTo({400.0f, 0.0f, 0.0f});
    // The focus has not changed since the move above, so this queues nothing more and only runs
    // the 256 jobs.
    window.RunAll({400.0f, 0.0f, 0.0f});
    std::set<std::pair<int32_t, int32_t>> built;
    for (const TestTerraForm::BuiltTile& tile : form.built)
        built.insert({tile.x, tile.z});
    // The list counts builds and the set counts different tiles; both being 256 means one build
    // per tile.
    EXPECT_EQ(form.built.size(), 256u);
    EXPECT_EQ(built.size(), 256u);
}

TEST_F(TileWindowTest, ReleaseAllReleasesEveryTilesSurfaces)
{
    form.segmentsPerTile = 10;     // past the eight ids a tile record holds inline
    window.RunAll({0.0f, 0.0f, 0.0f});
    ASSERT_EQ(form.SurfaceCount(), 2560u);
    form.ReleaseAll();
    EXPECT_EQ(form.SurfaceCount(), 0u);
    EXPECT_EQ(form.released.size(), 2560u);
    EXPECT_EQ(form.CellGrid().NodesInUse(), 0u);
    EXPECT_EQ(window.WindowX(), TerraTileWindow::kNoTile);
    EXPECT_EQ(window.TileAt(0).x, TerraTileWindow::kNoTile);
    // Releasing everything also gives back the overflow storage that the ids past the eighth
    // needed.
    EXPECT_EQ(window.TileAt(0).ids.OverflowCapacity(), 0u);
}

TEST(TileSurfaceIds, KeepsIdsNewestFirstPastTheInlineNodes)
{
    TileSurfaceIds ids;
    for (uint16_t id = 1; id <= 12; ++id)
        ASSERT_TRUE(ids.Add(id));
    EXPECT_TRUE(ids.Remove(5));
    // The id is already gone, so a second removal must report false.
    EXPECT_FALSE(ids.Remove(5));
    ids.Add(40);
    std::vector<uint16_t> seen;
    ids.ForEach([&](uint16_t id) { seen.push_back(id); });
    EXPECT_EQ(seen, (std::vector<uint16_t>{40, 12, 11, 10, 9, 8, 7, 6, 4, 3, 2, 1}));
    // With false the list is emptied but keeps its overflow storage, as the capacity check below
    // shows.
    ids.Clear(false);
    EXPECT_EQ(ids.Count(), 0);
    EXPECT_GT(ids.OverflowCapacity(), 0u);
}
