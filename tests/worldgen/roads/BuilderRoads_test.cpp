#include "worldgen/roads/BuilderRoads.h"

#include "engine/maths/ShuffleRandom.h"
#include "tests/worldgen/roads/RoadSearchFixtures.h"
#include "worldgen/roads/RoadEdgeCosts.h"
#include "worldgen/roads/StockData.h"
#include "worldgen/roads/StockLakes.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

namespace {

// From (35, 95) in cell (1, 3) to (335, 95) in cell (11, 3), along grid row 3.
constexpr float kRowX0 = 35.0f;
constexpr float kRowX1 = 335.0f;
constexpr float kRowZ = 95.0f;

bool PathHasPoint(const std::vector<Vec2f>& path, float x, float z)
{
    for (const Vec2f& p : path) {
        if (p.x == x && p.y == z)
            return true;
    }
    return false;
}

/// A step the search asked the cost of.
struct AskedStep {
    RoadSample from;
    RoadSample to;
};

std::vector<AskedStep>& AskedSteps()
{
    static std::vector<AskedStep> steps;
    return steps;
}

float RecordingDistanceCost(const RoadSample& from, const RoadSample& to, float turn)
{
    AskedSteps().push_back({from, to});
    return TestDistanceCost(from, to, turn);
}

class BuilderRoadsSearch : public ::testing::Test {
protected:
    std::unique_ptr<BuilderRoads> builder = QuietBuilder();
    TestRoadTerrain terrain;

    std::vector<Vec2f> RowPath(int32_t startDir = -1, int32_t endDir = -1)
    {
        return SearchTestPath(*builder, terrain, &EdgeCostRoute, kRowX0, kRowZ, kRowX1, kRowZ, startDir, endDir);
    }
};

} // namespace

TEST_F(BuilderRoadsSearch, FindsNothingWithinOneCell)
{
    EXPECT_TRUE(SearchTestPath(*builder, terrain, &EdgeCostRoute, 5.0f, 5.0f, 25.0f, 5.0f).empty());
}

TEST_F(BuilderRoadsSearch, RunsStraightAlongAGridRowFromTheStartCellsCorner)
{
    const std::vector<Vec2f> path = RowPath();
    ASSERT_EQ(path.size(), 11u);
    for (size_t k = 0; k < path.size(); ++k) {
        EXPECT_EQ(path[k].x, 30.0f + 30.0f * float(k));
        EXPECT_EQ(path[k].y, 90.0f);
    }
}

TEST_F(BuilderRoadsSearch, AsksStepsOutOfTheStartPointIntoTheEndPointAndBetweenCellCorners)
{
    terrain.slopeX = 0.01f;
    terrain.slopeZ = -0.02f;
    AskedSteps().clear();
    ASSERT_FALSE(SearchTestPath(*builder, terrain, &RecordingDistanceCost, kRowX0, kRowZ, kRowX1, kRowZ).empty());
    const auto terrainAt = [this](float x, float z) {
        RoadSample s;
        terrain.Function()(x, z, s);
        return s;
    };
    const auto same = [](const RoadSample& a, const RoadSample& b) {
        return a.x == b.x && a.height == b.height && a.z == b.z && a.weight == b.weight;
    };
    const RoadSample start = terrainAt(kRowX0, kRowZ);
    const RoadSample end = terrainAt(kRowX1, kRowZ);
    int32_t fromStart = 0;
    int32_t intoEnd = 0;
    for (const AskedStep& step : AskedSteps()) {
        SCOPED_TRACE(testing::Message() << step.from.x << ", " << step.from.z << " to " << step.to.x << ", "
                                        << step.to.z);
        fromStart += same(step.from, start) ? 1 : 0;
        intoEnd += same(step.to, end) ? 1 : 0;
        if (!same(step.from, start)) {
            EXPECT_TRUE(same(step.from, terrainAt(step.from.x, step.from.z)));
            EXPECT_EQ(std::fmod(step.from.x, 30.0f), 0.0f);
            EXPECT_EQ(std::fmod(step.from.z, 30.0f), 0.0f);
            EXPECT_FALSE(step.from.x == 30.0f && step.from.z == 90.0f);   // the start cell's corner
        }
        if (!same(step.to, end)) {
            EXPECT_TRUE(same(step.to, terrainAt(step.to.x, step.to.z)));
            EXPECT_EQ(std::fmod(step.to.x, 30.0f), 0.0f);
            EXPECT_EQ(std::fmod(step.to.z, 30.0f), 0.0f);
            EXPECT_FALSE(step.to.x == 330.0f && step.to.z == 90.0f);   // the end cell's corner
        }
    }
    EXPECT_GT(fromStart, 0);
    EXPECT_GT(intoEnd, 0);
}

TEST_F(BuilderRoadsSearch, ObeysTheLatestMarkOfABlockedCell)
{
    builder->MarkCell(BuilderRoads::MARK_BLOCKED, 5, 3);
    EXPECT_FALSE(PathHasPoint(RowPath(), 150.0f, 90.0f));
    EXPECT_TRUE(builder->MarkCell(BuilderRoads::MARK_NEUTRAL, 5, 3));
    EXPECT_TRUE(PathHasPoint(RowPath(), 150.0f, 90.0f));
    EXPECT_FALSE(builder->MarkCell(BuilderRoads::MARK_BLOCKED, 5, 3));   // held already: made latest again
    EXPECT_FALSE(PathHasPoint(RowPath(), 150.0f, 90.0f));
    EXPECT_EQ(builder->MarkCount(), 2);
    EXPECT_TRUE(builder->HasMark(BuilderRoads::MARK_NEUTRAL, 5, 3));
    EXPECT_EQ(builder->CellMark(5, 3), BuilderRoads::MARK_BLOCKED);
}

TEST_F(BuilderRoadsSearch, RestartsThePathInASourceCell)
{
    builder->MarkCell(BuilderRoads::MARK_SOURCE, 6, 3);
    const std::vector<Vec2f> path = RowPath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front().x, 180.0f);
    EXPECT_EQ(path.front().y, 90.0f);
    EXPECT_EQ(path.back().x, 330.0f);
}

TEST_F(BuilderRoadsSearch, EntersGoalsOnlyInTheEndDirection)
{
    // Direction code 6 is the step (0, +1): a goal may only be entered from the cell below it.
    builder->MarkCell(BuilderRoads::MARK_TARGET, 6, 3);
    const std::vector<Vec2f> toTarget = RowPath(-1, 6);
    ASSERT_GE(toTarget.size(), 2u);
    EXPECT_EQ(toTarget.back().x, 180.0f);
    EXPECT_EQ(toTarget.back().y, 90.0f);
    EXPECT_EQ(toTarget[toTarget.size() - 2].x, 180.0f);
    EXPECT_EQ(toTarget[toTarget.size() - 2].y, 60.0f);

    builder->ClearMarks();
    const std::vector<Vec2f> fromEast = RowPath(-1, 10);   // (-1, 0): entered from the east
    ASSERT_GE(fromEast.size(), 2u);
    EXPECT_EQ(fromEast.back().x, 330.0f);
    EXPECT_EQ(fromEast[fromEast.size() - 2].x, 360.0f);
    EXPECT_EQ(fromEast[fromEast.size() - 2].y, 90.0f);

    // Wall the end cell in but for its west side: only a step east enters it. The search is
    // closed in a box so that it ends once it has tried every way.
    builder->BlockCorridor(150.0f, 150.0f, 150.0f, kRowX0, kRowZ, kRowX1, kRowZ);
    for (int32_t dz = -1; dz <= 1; ++dz) {
        for (int32_t dx = -1; dx <= 1; ++dx) {
            if ((dx != 0 || dz != 0) && !(dx == -1 && dz == 0))
                builder->MarkCell(BuilderRoads::MARK_BLOCKED, 11 + dx, 3 + dz);
        }
    }
    EXPECT_TRUE(RowPath(-1, 10).empty());
    EXPECT_EQ(RowPath(-1, 2).size(), 11u);
}

TEST_F(BuilderRoadsSearch, FixesTheFirstStepWithAStartDirection)
{
    const std::vector<Vec2f> path = RowPath(6);   // first step (0, +1)
    ASSERT_GE(path.size(), 2u);
    EXPECT_EQ(path[1].x, path[0].x);
    EXPECT_EQ(path[1].y, path[0].y + 30.0f);
}

TEST_F(BuilderRoadsSearch, ACheaperLaterGoalReplacesAnEarlierOne)
{
    // The goal next to the start is dear to enter; one farther on is reached around it, cheaper.
    terrain.heavyX = 90.0f;
    terrain.heavyZ = 90.0f;
    terrain.heavyWeight = 1000.0f;
    builder->MarkCell(BuilderRoads::MARK_TARGET, 3, 3);
    builder->MarkCell(BuilderRoads::MARK_TARGET, 6, 3);
    const std::vector<Vec2f> path =
        SearchTestPath(*builder, terrain, &TestDistanceCost, kRowX0, kRowZ, 1235.0f, kRowZ);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.back().x, 180.0f);
    EXPECT_EQ(path.back().y, 90.0f);
    EXPECT_FALSE(PathHasPoint(path, 90.0f, 90.0f));
}

TEST_F(BuilderRoadsSearch, RefusesAPathLongerThanItsBuffer)
{
    std::vector<Vec2f> out(4);
    EXPECT_EQ(builder->FindPath(out.data(), 4, terrain.Function(), &EdgeCostRoute, -1, -1, kRowX0, kRowZ, kRowX1, kRowZ), 0);
    EXPECT_EQ(builder->FindPath(out.data(), 4, terrain.Function(), &EdgeCostRoute, -1, -1, kRowX0, kRowZ, 125.0f, kRowZ), 4);
}

TEST_F(BuilderRoadsSearch, FindsNoWayOutOfABlockedRing)
{
    builder->MarkLine(BuilderRoads::MARK_BLOCKED, -3, -3, 3, -3, 0);
    builder->MarkLine(BuilderRoads::MARK_BLOCKED, 3, -3, 3, 3, 0);
    builder->MarkLine(BuilderRoads::MARK_BLOCKED, 3, 3, -3, 3, 0);
    builder->MarkLine(BuilderRoads::MARK_BLOCKED, -3, 3, -3, -3, 0);
    EXPECT_TRUE(SearchTestPath(*builder, terrain, &EdgeCostRoute, 5.0f, 5.0f, 500.0f, 5.0f).empty());
}

TEST_F(BuilderRoadsSearch, StaysInsideABlockedCorridor)
{
    builder->BlockCorridor(60.0f, 60.0f, 60.0f, 0.0f, 0.0f, 600.0f, 0.0f);
    // A wall across the corridor, open only beyond it, leaves no way through inside.
    builder->MarkLine(BuilderRoads::MARK_BLOCKED, 10, -6, 10, 6, 0);
    EXPECT_TRUE(SearchTestPath(*builder, terrain, &EdgeCostRoute, 5.0f, 5.0f, 500.0f, 5.0f).empty());
}

TEST(BuilderRoadsMarks, DrawsLinesWithoutDiagonalGaps)
{
    auto builder = QuietBuilder();
    builder->MarkLine(BuilderRoads::MARK_BLOCKED, 0, 0, 7, 3, 0);
    // Every marked cell is reached from the start through marked cells sharing an edge.
    std::set<std::pair<int32_t, int32_t>> reached{{0, 0}};
    std::vector<std::pair<int32_t, int32_t>> pending{{0, 0}};
    while (!pending.empty()) {
        const auto [x, z] = pending.back();
        pending.pop_back();
        const int32_t steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& s : steps) {
            if (builder->HasMark(BuilderRoads::MARK_BLOCKED, x + s[0], z + s[1]) && reached.insert({x + s[0], z + s[1]}).second)
                pending.push_back({x + s[0], z + s[1]});
        }
    }
    EXPECT_TRUE(reached.count({7, 3}) == 1);
    EXPECT_EQ(static_cast<int32_t>(reached.size()), builder->MarkCount());
}

namespace {

/// MarkLine's cells the long way: every square whole, cell by cell, as the line visits its centres.
void MarkLineCellByCell(BuilderRoads& builder, uint8_t kind, int32_t x0, int32_t z0, int32_t x1, int32_t z1, int32_t r)
{
    const auto square = [&](int32_t x, int32_t z) {
        for (int32_t dz = -r; dz <= r; ++dz) {
            for (int32_t dx = -r; dx <= r; ++dx)
                builder.MarkCell(kind, x + dx, z + dz);
        }
    };
    const int32_t dx = std::abs(x1 - x0);
    const int32_t dz = std::abs(z1 - z0);
    const bool alongX = dx >= dz;
    const int32_t major = alongX ? dx : dz;
    const int32_t minor = alongX ? dz : dx;
    const int32_t majorStep = alongX ? (x1 >= x0 ? 1 : -1) : (z1 >= z0 ? 1 : -1);
    const int32_t minorStep = alongX ? (z1 >= z0 ? 1 : -1) : (x1 >= x0 ? 1 : -1);
    int32_t x = x0;
    int32_t z = z0;
    int32_t error = -(major / 2);
    for (int32_t k = 0; k < major; ++k) {
        square(x, z);
        error += minor;
        if (error > 0) {
            error -= major;
            (alongX ? z : x) += minorStep;
            square(x, z);
        }
        (alongX ? x : z) += majorStep;
    }
    square(x1, z1);
}

/// Both builders give every cell of the box the same kinds and the same latest kind.
void ExpectSameMarks(const BuilderRoads& a, const BuilderRoads& b, int32_t x0, int32_t x1, int32_t z0, int32_t z1)
{
    EXPECT_EQ(a.MarkCount(), b.MarkCount());
    for (int32_t cz = z0; cz <= z1; ++cz) {
        for (int32_t cx = x0; cx <= x1; ++cx) {
            ASSERT_EQ(a.CellMark(cx, cz), b.CellMark(cx, cz)) << cx << " " << cz;
            for (uint8_t kind = BuilderRoads::MARK_BLOCKED; kind <= BuilderRoads::MARK_NEUTRAL; ++kind)
                ASSERT_EQ(a.HasMark(kind, cx, cz), b.HasMark(kind, cx, cz)) << cx << " " << cz;
        }
    }
}

} // namespace

TEST(BuilderRoadsMarks, ThickLinesLeaveEachCellTheKindsOfTheirWholeSquares)
{
    // Lines of every slope, width and direction, over cells that carry other kinds already (the
    // line's kind must become their latest), and one line crossing another of the same kind laid
    // between them.
    struct Line {
        int32_t x0, z0, x1, z1, r;
        uint8_t kind;
    };
    const Line lines[] = {{0, 0, 40, 13, 3, BuilderRoads::MARK_NEUTRAL}, {5, -20, -9, 25, 2, BuilderRoads::MARK_BLOCKED},
                          {30, 30, 2, 1, 3, BuilderRoads::MARK_BLOCKED}, {-12, 4, -12, 4, 1, BuilderRoads::MARK_SOURCE},
                          {20, -6, -20, -6, 4, BuilderRoads::MARK_NEUTRAL}, {-3, 17, 12, 32, 1, BuilderRoads::MARK_TARGET},
                          {8, 10, 9, -30, 3, BuilderRoads::MARK_BLOCKED}, {-25, -25, 25, 25, 0, BuilderRoads::MARK_NEUTRAL},
                          // Squares reaching past the grid's edge mark its edge cells.
                          {32764, -32766, 32767, -32700, 3, BuilderRoads::MARK_BLOCKED},
                          {32740, -32768, 32767, -32750, 2, BuilderRoads::MARK_NEUTRAL}};
    auto drawn = QuietBuilder();
    auto cellByCell = QuietBuilder();
    for (const Line& l : lines) {
        drawn->MarkLine(l.kind, l.x0, l.z0, l.x1, l.z1, l.r);
        MarkLineCellByCell(*cellByCell, l.kind, l.x0, l.z0, l.x1, l.z1, l.r);
        if (l.x0 > 30000)
            ExpectSameMarks(*drawn, *cellByCell, 32730, 32767, -32768, -32690);
        else
            ExpectSameMarks(*drawn, *cellByCell, -40, 50, -40, 40);
    }
}

TEST(BuilderRoadsMarks, ThickPolylinesLeaveEachCellTheKindsOfTheirWholeSquares)
{
    // A road's points lie a cell or two apart, some on one cell, the path doubling back: each
    // stretch is a line of its own.
    std::vector<Vec2f> points;
    const int32_t cells[][2] = {{0, 0}, {1, 0}, {2, 1}, {2, 1}, {4, 2}, {5, 5}, {5, 6}, {3, 7}, {2, 7}, {2, 3}, {-3, 0}, {-4, -2}, {0, -3}};
    for (const auto& c : cells)
        points.push_back({c[0] * BuilderRoads::kCellSize + 15.0f, c[1] * BuilderRoads::kCellSize + 15.0f});
    const auto n = static_cast<int32_t>(points.size());
    auto drawn = QuietBuilder();
    auto cellByCell = QuietBuilder();
    for (const int32_t r : {3, 1}) {
        const uint8_t kind = r == 3 ? BuilderRoads::MARK_NEUTRAL : BuilderRoads::MARK_BLOCKED;
        drawn->MarkPolyline(points.data(), n, kind, false, r);
        for (int32_t k = 1; k < n; ++k)
            MarkLineCellByCell(*cellByCell, kind, cells[k - 1][0], cells[k - 1][1], cells[k][0], cells[k][1], r);
        ExpectSameMarks(*drawn, *cellByCell, -12, 12, -12, 14);
    }
}

TEST(BuilderRoadsMarks, AClipKeepsTheMarksWithinItAndLaysNoneBeyond)
{
    // Lines that leave the clip and come back into it, and one that never meets it.
    const Vec2f points[] = {{15.0f, 15.0f}, {915.0f, 315.0f}, {915.0f, 1215.0f}, {-285.0f, 615.0f}, {-1815.0f, -1815.0f}, {-1815.0f, -2415.0f}};
    const CellRect clip{-2, 20, -1, 12};
    auto whole = QuietBuilder();
    auto clipped = QuietBuilder();
    clipped->SetMarkClip(clip);
    for (const auto& [kind, r] : {std::pair{BuilderRoads::MARK_NEUTRAL, 3}, std::pair{BuilderRoads::MARK_BLOCKED, 1}}) {
        whole->MarkPolyline(points, 6, kind, false, r);
        clipped->MarkPolyline(points, 6, kind, false, r);
    }
    for (int32_t z = -90; z <= 50; ++z) {
        for (int32_t x = -70; x <= 40; ++x) {
            const bool inside = x >= clip.x0 && x <= clip.x1 && z >= clip.z0 && z <= clip.z1;
            ASSERT_EQ(clipped->CellMark(x, z), inside ? whole->CellMark(x, z) : 0) << x << " " << z;
        }
    }
    clipped->ClearMarkClip();
    clipped->MarkLine(BuilderRoads::MARK_TARGET, -60, -80, -60, -80, 0);
    EXPECT_EQ(clipped->CellMark(-60, -80), BuilderRoads::MARK_TARGET);
}

TEST(BuilderRoadsMarks, DeferredMarksReadAsMarksLaidAtOnce)
{
    // Lines of every kind over several pages, crossing each other, some under a clip; a goal line
    // partly covered by later blocks; a road whose points lie on one cell several times over,
    // from its first two on; and thick lines whose squares reach past the grid's edge.
    const Vec2f road[] = {{15.0f, 15.0f}, {2415.0f, 915.0f}, {3015.0f, 4215.0f}, {-1185.0f, 2715.0f}, {-2985.0f, -1785.0f}};
    const Vec2f goal[] = {{-585.0f, 15.0f}, {1815.0f, 615.0f}, {2715.0f, 2415.0f}};
    const Vec2f repeated[] = {{-905.0f, 1205.0f}, {-895.0f, 1195.0f}, {-415.0f, 1505.0f}, {-405.0f, 1515.0f},
                              {-405.0f, 1515.0f}, {-1015.0f, 2515.0f}, {-1015.0f, 2515.0f}};
    auto mark = [&](BuilderRoads& b) {
        b.MarkPolyline(road, 5, BuilderRoads::MARK_NEUTRAL, false, 3);
        b.MarkPolyline(goal, 3, BuilderRoads::MARK_TARGET, false, 0);
        b.SetMarkClip({-40, 60, -30, 90});
        b.MarkPolyline(road, 3, BuilderRoads::MARK_BLOCKED, false, 3);
        b.ClearMarkClip();
        b.BlockCorridor(1500.0f, 1500.0f, 2000.0f, 15.0f, 15.0f, 2415.0f, 915.0f);
        b.MarkLine(BuilderRoads::MARK_SOURCE, -20, -20, 70, 35, 1);
        b.MarkPolyline(repeated, 7, BuilderRoads::MARK_BLOCKED, false, 2);
        b.MarkLine(BuilderRoads::MARK_NEUTRAL, 32740, -32768, 32767, -32750, 3);
        b.MarkLine(BuilderRoads::MARK_BLOCKED, 32764, -32766, 32767, -32700, 2);
    };
    auto now = QuietBuilder();
    auto later = QuietBuilder();
    mark(*now);
    later->DeferMarks();
    mark(*later);
    std::set<std::pair<int32_t, int32_t>> goals;
    for (const BuilderRoads::MarkedCell& c : later->GoalMarkedCells())
        goals.insert({c.x, c.z});
    for (const BuilderRoads::MarkedCell& c : now->GoalMarkedCells())
        EXPECT_EQ(goals.count({c.x, c.z}), 1u) << c.x << " " << c.z;
    // Read in an order that lays the squares one by one, then everything. The marks about a cell
    // read alike whether its squares are laid, partly laid or not yet, and on the grid's edge.
    const auto expectSameNeighbours = [&](int32_t x, int32_t z) {
        uint8_t marks[8];
        later->NeighbourMarks(x, z, marks);
        for (int32_t d = 0; d < 8; ++d) {
            const int32_t cx = x + BuilderRoads::kGridSteps[d][0];
            const int32_t cz = z + BuilderRoads::kGridSteps[d][1];
            ASSERT_EQ(marks[d], now->CellMark(cx, cz)) << x << " " << z << " " << d;
        }
    };
    for (int32_t z = 160; z >= -140; --z) {
        for (int32_t x = -120; x <= 130; ++x) {
            expectSameNeighbours(x, z);
            ASSERT_EQ(later->CellMark(x, z), now->CellMark(x, z)) << x << " " << z;
        }
    }
    for (int32_t z = -32690; z >= -32768; --z) {
        for (int32_t x = 32700; x <= 32767; ++x) {
            expectSameNeighbours(x, z);
            ASSERT_EQ(later->CellMark(x, z), now->CellMark(x, z)) << x << " " << z;
        }
    }
    EXPECT_EQ(later->MarkCount(), now->MarkCount());
    // A mark after a read lays every kept line first.
    auto again = QuietBuilder();
    again->DeferMarks();
    mark(*again);
    EXPECT_EQ(again->CellMark(0, 0), now->CellMark(0, 0));
    again->MarkLine(BuilderRoads::MARK_BLOCKED, 0, 0, 100, 0, 0);
    now->MarkLine(BuilderRoads::MARK_BLOCKED, 0, 0, 100, 0, 0);
    ExpectSameMarks(*again, *now, -120, 130, -140, 160);
}

TEST(BuilderRoadsMarks, TheCorridorsCellsHoldItsWholeOutline)
{
    auto builder = QuietBuilder();
    builder->BlockCorridor(1500.0f, 2500.0f, 2000.0f, 100.0f, 200.0f, 7000.0f, 5200.0f);
    const CellRect cells = BuilderRoads::CorridorCells(1500.0f, 2500.0f, 2000.0f, 100.0f, 200.0f, 7000.0f, 5200.0f);
    int32_t outside = 0;
    bool edges[4] = {};
    for (int32_t z = cells.z0 - 5; z <= cells.z1 + 5; ++z) {
        for (int32_t x = cells.x0 - 5; x <= cells.x1 + 5; ++x) {
            if (builder->CellMark(x, z) == 0)
                continue;
            outside += x < cells.x0 || x > cells.x1 || z < cells.z0 || z > cells.z1 ? 1 : 0;
            edges[0] = edges[0] || x == cells.x0;
            edges[1] = edges[1] || x == cells.x1;
            edges[2] = edges[2] || z == cells.z0;
            edges[3] = edges[3] || z == cells.z1;
        }
    }
    EXPECT_EQ(outside, 0);
    EXPECT_TRUE(edges[0] && edges[1] && edges[2] && edges[3]);
}

TEST(BuilderRoadsMarks, FillsTheBorderOfARegion)
{
    auto builder = QuietBuilder();
    builder->MarkSquare(BuilderRoads::MARK_REGION, 0, 0, 1);
    builder->FloodMarkRegion(2, 0);
    int32_t border = 0;
    for (int32_t z = -4; z <= 4; ++z) {
        for (int32_t x = -4; x <= 4; ++x) {
            const int32_t ring = std::max(std::abs(x), std::abs(z));
            const bool marked = builder->HasMark(BuilderRoads::MARK_REGION_BORDER, x, z);
            EXPECT_EQ(marked, ring == 2 || ring == 3) << x << " " << z;
            border += marked ? 1 : 0;
        }
    }
    EXPECT_EQ(border, 40);

    // A long region is filled without running out of stack.
    builder->ClearMarks();
    builder->MarkLine(BuilderRoads::MARK_REGION, 0, 0, 3000, 0, 0);
    builder->FloodMarkRegion(0, 1);
    EXPECT_TRUE(builder->HasMark(BuilderRoads::MARK_REGION_BORDER, 3000, 2));
}

TEST(BuilderRoadsWeights, IgnoresWeakInfluenceAndASeventeenthSegment)
{
    auto builder = QuietBuilder();
    EXPECT_FALSE(builder->AddInfluence(0.0f, 0.0f, 100.0f, 0.0f, 0.00005f, 100.0f));
    EXPECT_EQ(builder->influenceCount, 0);
    for (int k = 0; k < BuilderRoads::kMaxInfluence; ++k)
        EXPECT_TRUE(builder->AddInfluence(0.0f, 0.0f, 100.0f, 0.0f, 1.0f, 100.0f));
    EXPECT_FALSE(builder->AddInfluence(0.0f, 0.0f, 100.0f, 0.0f, 1.0f, 100.0f));
    EXPECT_EQ(builder->influenceCount, BuilderRoads::kMaxInfluence);
}

TEST(BuilderRoadsWeights, InfluenceDrawsOrPushesWithDistance)
{
    struct Case { float strength; float z; float weight; };
    const Case cases[] = {
        {2.0f, 0.0f, 1.0f}, {2.0f, 50.0f, 2.0f}, {2.0f, 150.0f, 1.0f},
        {-2.0f, 0.0f, 3.0f}, {-2.0f, 50.0f, 2.0f}, {-2.0f, 100.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strength);
        SCOPED_TRACE(c.z);
        auto builder = QuietBuilder();
        builder->AddInfluence(0.0f, 0.0f, 100.0f, 0.0f, c.strength, 100.0f);
        RoadSample s{50.0f, 0.0f, c.z, 1.0f};
        builder->ApplyInfluence(s);
        EXPECT_NEAR(s.weight, c.weight, 1e-5f);
    }
}

TEST(BuilderRoadsWeights, CostNoiseRaisesTheWeightOnlyWithAnAmplitude)
{
    auto builder = QuietBuilder();
    RoadSample s{123.0f, 0.0f, -77.0f, 1.0f};
    builder->AddCostNoise(s);
    EXPECT_EQ(s.weight, 1.0f);
    builder->noiseAmplitude = 5.0f;
    // At a table point the noise is that entry: x 0.25 = 100, z 0.25 = 40.
    RoadSample onEntry{400.0f, 0.0f, 160.0f, 1.0f};
    builder->AddCostNoise(onEntry);
    EXPECT_FLOAT_EQ(onEntry.weight, 1.0f + 5.0f * builder->NoiseAt(40, 100));
}

TEST(BuilderRoadsWeights, ABuilderGivenAnothersCostNoiseHasTheTableItWouldHaveBuiltAfterTheOtherIsGone)
{
    auto first = std::make_unique<BuilderRoads>();
    const BuilderRoads sharing(first.get());
    first.reset();
    const BuilderRoads built;
    int32_t differing = 0;
    for (int32_t row = 0; row < BuilderRoads::kNoiseSide; ++row) {
        for (int32_t column = 0; column < BuilderRoads::kNoiseSide; ++column)
            differing += built.NoiseAt(row, column) != sharing.NoiseAt(row, column) ? 1 : 0;
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(built.NoiseAt(40, 100) + built.NoiseAt(300, 7), 0.0f);
}

TEST(BuilderRoadsWeights, CostNoiseBlendsTheFourTableEntriesAroundTheSampleWrappingAtTheTableEdges)
{
    // Points between entries, on the table's last column and row (whose next entries are its
    // first), and below the origin, where a fraction is negative.
    struct Case {
        float x;
        float z;
        int32_t row;
        int32_t column;
        float fu;
        float fv;
    };
    const Case cases[] = {
        {401.0f, 163.0f, 40, 100, 0.25f, 0.75f},
        {2046.0f, 163.0f, 40, 511, 0.5f, 0.75f},
        {2046.0f, 2046.0f, 511, 511, 0.5f, 0.5f},
        {-10.0f, 5.0f, 1, 510, -0.5f, 0.25f},
    };
    auto builder = QuietBuilder();
    builder->noiseAmplitude = 1.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        SCOPED_TRACE(c.z);
        const int32_t row1 = (c.row + 1) % BuilderRoads::kNoiseSide;
        const int32_t column1 = (c.column + 1) % BuilderRoads::kNoiseSide;
        const float near = (1.0f - c.fu) * builder->NoiseAt(c.row, c.column) + c.fu * builder->NoiseAt(c.row, column1);
        const float far = (1.0f - c.fu) * builder->NoiseAt(row1, c.column) + c.fu * builder->NoiseAt(row1, column1);
        const float expected = near * (1.0f - c.fv) + c.fv * far;
        RoadSample s{c.x, 0.0f, c.z, 0.0f};
        builder->AddCostNoise(s);
        EXPECT_FLOAT_EQ(s.weight, expected);
    }
}

TEST(BuilderRoadsWeights, BuildsTheSameNoiseTableWithoutTouchingTheSharedGenerator)
{
    InitRandomSeed(77);
    const float expected = RandomF();
    InitRandomSeed(77);
    auto builder = std::make_unique<BuilderRoads>();
    EXPECT_EQ(RandomF(), expected);

    uint64_t hash = 1469598103934665603ull;
    double sum = 0.0;
    float highest = 0.0f;
    for (int32_t row = 0; row < BuilderRoads::kNoiseSide; ++row) {
        for (int32_t column = 0; column < BuilderRoads::kNoiseSide; ++column) {
            const float v = builder->NoiseAt(row, column);
            uint32_t bits = 0;
            std::memcpy(&bits, &v, sizeof bits);
            hash = (hash ^ bits) * 1099511628211ull;
            sum += v;
            highest = std::max(highest, v);
        }
    }
    EXPECT_LE(highest, 1.0f);
    EXPECT_EQ(hash, 15385211254275278817ull);
    EXPECT_NEAR(sum, 140295.4885, 0.01);
}

namespace {

/// A store of boxes for the keep-out test.
class TestBoxStore : public StockData {
public:
    explicit TestBoxStore(std::vector<std::array<int16_t, 4>> items) : StockData(2), boxes(std::move(items))
    {
        BuildGrid(true);
    }
    int32_t GetNbItems() const override { return static_cast<int32_t>(boxes.size()); }
    const int16_t* GetItemBox(int32_t i) const override { return boxes[static_cast<size_t>(i)].data(); }

private:
    std::vector<std::array<int16_t, 4>> boxes;
};

} // namespace

TEST(BuilderRoadsKeepOut, KeepsSamplesOutOfLakesAndBoxes)
{
    auto lakes = std::make_unique<StockLakes>();
    DataLake& lake = lakes->Lake(lakes->AddLake());
    lake.SetUp(-100.0f, -100.0f, 100.0f, 100.0f, 10.0f);
    lake.level = 5.0f;
    lake.FillAll();
    lakes->BuildGrid(true);
    const TestBoxStore boxes(std::vector<std::array<int16_t, 4>>{{100, 100, 110, 120}});

    auto builder = QuietBuilder();
    builder->Bind(nullptr, lakes.get());
    builder->boxStoreB = &boxes;
    struct Case { float x; float height; float z; bool keptOut; };
    const Case cases[] = {
        {0.0f, 4.0f, 0.0f, true}, {0.0f, 5.0f, 0.0f, true}, {0.0f, 6.0f, 0.0f, false}, {300.0f, 0.0f, 0.0f, false},
        {200.0f, 50.0f, 200.0f, true}, {220.0f, 0.0f, 240.0f, true}, {221.0f, 0.0f, 230.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(builder->IsKeptOut({c.x, c.height, c.z, 1.0f}), c.keptOut);
    }
    builder->useLakes = false;
    EXPECT_FALSE(builder->IsKeptOut({0.0f, 4.0f, 0.0f, 1.0f}));
}

TEST(BuilderRoadsEscape, FindsAWayOutOrGivesUpAfterItsTries)
{
    auto builder = QuietBuilder();
    TestRoadTerrain terrain;
    Vec2f point(100.0f, 100.0f);
    EXPECT_TRUE(builder->FindEscapePoint(point, 200.0f, terrain.Function(), &EdgeCostRoute));
    EXPECT_EQ(point.x, 100.0f);
    EXPECT_EQ(point.y, 100.0f);

    const RoadCostFunction refuseAll = [](const RoadSample&, const RoadSample&, float) { return -1.0f; };
    EXPECT_FALSE(builder->ProbeEscape(100.0f, 100.0f, 200.0f, terrain.Function(), refuseAll));
    EXPECT_FALSE(builder->FindEscapePoint(point, 200.0f, terrain.Function(), refuseAll));
    EXPECT_EQ(point.x, 100.0f);
}

TEST(BuilderRoadsCells, FindsTheCellOfAWorldCoordinate)
{
    struct Case { float v; int32_t cell; };
    const Case cases[] = {{0.0f, 0}, {29.99f, 0}, {30.0f, 1}, {-0.01f, -1}, {-30.0f, -1}, {90.0f, 3},
                          {1e9f, 32767}, {-1e9f, -32768}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(BuilderRoads::CellIndex(c.v), c.cell);
    }
}

TEST(BuilderRoadsCells, GivesTheCellOfTheScaledValuesFloorNearEveryBoundAndEdge)
{
    // The cell as the floor of the scaled value gives it, clamped to the grid, NaN in cell 0.
    const auto floorCell = [](float v) {
        const float scaled = std::floor(v * BuilderRoads::kInverseCellSize);
        if (!(scaled >= -32768.0f))
            return std::isnan(scaled) ? 0 : -32768;
        if (!(scaled <= 32767.0f))
            return 32767;
        int32_t cell = static_cast<int32_t>(scaled);
        if (static_cast<float>(cell + 1) * BuilderRoads::kCellSize <= v && cell < 32767)
            ++cell;
        return cell;
    };
    std::vector<float> values = {0.0f, -0.0f, INFINITY, -INFINITY, NAN, 1e-30f, -1e-30f, 3e38f, -3e38f};
    // The grid's two ends, cell edges on both sides of 0 and a few far apart, with their neighbours.
    for (const float edge : {-32768.0f * 30.0f, 32767.0f * 30.0f, 32768.0f * 30.0f, 0.0f, 30.0f, -30.0f, -60.0f,
                             -29.0f * 30.0f, 12345.0f * 30.0f, -23456.0f * 30.0f}) {
        float below = edge;
        float above = edge;
        for (int32_t k = 0; k < 40; ++k) {
            below = std::nextafter(below, -INFINITY);
            above = std::nextafter(above, INFINITY);
            values.push_back(below);
            values.push_back(above);
        }
        values.push_back(edge);
    }
    for (int32_t k = -70000; k <= 70000; k += 7)
        values.push_back(static_cast<float>(k) * 14.3f);
    for (const float v : values) {
        SCOPED_TRACE(v);
        EXPECT_EQ(BuilderRoads::CellIndex(v), floorCell(v));
    }
}

namespace {

/// A terrain whose answers the kept-sample tests choose point by point, and which counts the
/// questions it is asked.
struct CountingTerrain {
    TestRoadTerrain plane;
    /// Answered at (oddX, oddZ) instead of the plane's sample.
    float oddX = 1e9f;
    float oddZ = 1e9f;
    RoadSample odd;
    int32_t calls = 0;

    static void Sample(void* data, float x, float z, RoadSample& out)
    {
        auto& t = *static_cast<CountingTerrain*>(data);
        ++t.calls;
        TestRoadTerrain::Sample(&t.plane, x, z, out);
        if (x == t.oddX && z == t.oddZ)
            out = t.odd;
    }
    RoadSampleFunction Function() { return {&Sample, this}; }
};

bool SameSample(const RoadSample& a, const RoadSample& b)
{
    return std::memcmp(&a, &b, sizeof(RoadSample)) == 0;
}

} // namespace

TEST(BuilderRoadsKeptSamples, AKeptSampleAnswersAsTheFunctionWouldAndOnlyAnswersThatFunction)
{
    // A kept corner is read back bit for bit, and the function is not asked again; an answer that
    // cannot be read back so (another weight, another point, the NaN that marks no sample) is
    // asked for each time, and so is any other function or data.
    struct Case {
        const char* what;
        RoadSample odd;
        bool kept;
    };
    const float nanOfNoSample = std::bit_cast<float>(-1);
    const Case cases[] = {
        {"the plane's own sample", {60.0f, 1.5f, 90.0f, 1.0f}, true},
        {"a negative zero height", {60.0f, -0.0f, 90.0f, 1.0f}, true},
        {"a quiet NaN height", {60.0f, std::nanf(""), 90.0f, 1.0f}, true},
        {"a heavier weight", {60.0f, 1.5f, 90.0f, 4.0f}, false},
        {"another point", {61.0f, 1.5f, 90.0f, 1.0f}, false},
        {"the NaN of no sample", {60.0f, nanOfNoSample, 90.0f, 1.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto builder = QuietBuilder();
        CountingTerrain terrain;
        terrain.plane.slopeX = 0.025f;
        terrain.oddX = 60.0f;
        terrain.oddZ = 90.0f;
        terrain.odd = c.odd;
        builder->KeepSamplesOf(terrain.Function());
        for (int32_t pass = 0; pass < 3; ++pass) {
            RoadSample read;
            builder->SampleCorner(terrain.Function(), 2, 3, read);
            EXPECT_TRUE(SameSample(read, c.odd));
        }
        EXPECT_EQ(terrain.calls, c.kept ? 1 : 3);

        CountingTerrain other = terrain;
        RoadSample read;
        builder->SampleCorner(other.Function(), 2, 3, read);
        EXPECT_EQ(other.calls, terrain.calls + 1);
        builder->KeepSamplesOf({});
        builder->SampleCorner(terrain.Function(), 2, 3, read);
        EXPECT_TRUE(SameSample(read, c.odd));
        EXPECT_EQ(terrain.calls, (c.kept ? 1 : 3) + 1);
    }
}

TEST(BuilderRoadsKeptSamples, ABuilderThatKeepsSamplesFindsTheRoutesOfAFreshOne)
{
    // Searches that cross each other's cells on a slope with a heavy corner, one builder keeping
    // its samples across all of them, a fresh builder for each: the same paths, point for point,
    // and the keeping one asks the terrain for far fewer samples.
    CountingTerrain terrain;
    terrain.plane = {0.02f, -0.01f, 300.0f, 150.0f, 6.0f};
    auto keeping = QuietBuilder();
    const auto memo = std::make_shared<RoadSampleMemo>();
    keeping->KeepSamplesOf(terrain.Function(), memo);
    const float ends[][4] = {{35.0f, 95.0f, 1235.0f, 95.0f},   {1235.0f, 95.0f, 35.0f, 95.0f},
                             {35.0f, -400.0f, 700.0f, 700.0f}, {700.0f, 700.0f, 35.0f, -400.0f},
                             {65.0f, 400.0f, 900.0f, -300.0f}, {35.0f, 95.0f, 1235.0f, 95.0f}};
    int32_t keepingCalls = 0;
    int32_t freshCalls = 0;
    for (const auto& e : ends) {
        SCOPED_TRACE(e[0] + e[2]);
        std::vector<Vec2f> fromKeeping(BuilderRoads::kPathCapacity);
        terrain.calls = 0;
        const int32_t n = keeping->FindPath(fromKeeping.data(), BuilderRoads::kPathCapacity, terrain.Function(),
                                            &TestDistanceCost, -1, -1, e[0], e[1], e[2], e[3]);
        keepingCalls += terrain.calls;
        auto fresh = QuietBuilder();
        std::vector<Vec2f> fromFresh(BuilderRoads::kPathCapacity);
        terrain.calls = 0;
        const int32_t m = fresh->FindPath(fromFresh.data(), BuilderRoads::kPathCapacity, terrain.Function(),
                                          &TestDistanceCost, -1, -1, e[0], e[1], e[2], e[3]);
        freshCalls += terrain.calls;
        ASSERT_GT(n, 2);
        ASSERT_EQ(n, m);
        EXPECT_EQ(std::memcmp(fromKeeping.data(), fromFresh.data(), static_cast<size_t>(n) * sizeof(Vec2f)), 0);
    }
    EXPECT_LT(keepingCalls * 2, freshCalls);

    // A builder handed the same memo with a twin of the terrain (other data, the same answers)
    // finds the same routes without asking its twin about a corner the first builder sampled.
    CountingTerrain twin = terrain;
    auto sharing = QuietBuilder();
    sharing->KeepSamplesOf(twin.Function(), memo);
    for (const auto& e : ends) {
        SCOPED_TRACE(e[0] + e[2]);
        std::vector<Vec2f> fromSharing(BuilderRoads::kPathCapacity);
        std::vector<Vec2f> fromFresh(BuilderRoads::kPathCapacity);
        twin.calls = 0;
        const int32_t n = sharing->FindPath(fromSharing.data(), BuilderRoads::kPathCapacity, twin.Function(),
                                            &TestDistanceCost, -1, -1, e[0], e[1], e[2], e[3]);
        // Only the start and end points are sampled (they lie off their cells' corners, or are
        // sampled as points), and the heavy corner, whose weight is not kept, when a search reaches it.
        EXPECT_LE(twin.calls, 3);
        const int32_t m = QuietBuilder()->FindPath(fromFresh.data(), BuilderRoads::kPathCapacity, terrain.Function(),
                                                   &TestDistanceCost, -1, -1, e[0], e[1], e[2], e[3]);
        ASSERT_EQ(n, m);
        EXPECT_EQ(std::memcmp(fromSharing.data(), fromFresh.data(), static_cast<size_t>(n) * sizeof(Vec2f)), 0);
    }
}
