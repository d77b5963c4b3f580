// Spline courses: a chain whose race carries a spline network of two edge lines and a guide line
// joins its gates by spline blocks that give the cursor the middle of the course and half its
// width, whatever order the lines are stored in.

#include "engine/geometry/SplineGraph_Z.h"
#include "engine/geometry/SplineNetwork.h"
#include "game/ai/IAPathBlockManager.h"
#include "tests/support/TestClassManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

const Vec2f kSplineEast{1.0f, 0.0f};

/// A line along z from x0 to x1 in count equal segments.
std::vector<Vec3f> CourseLinePoints(float z, float x0, float x1, int32_t count)
{
    std::vector<Vec3f> points;
    for (int32_t i = 0; i <= count; ++i)
        points.push_back({x0 + (x1 - x0) * float(i) / float(count), 0.0f, z});
    return points;
}

/// A straight course east with gates at x = 0, 100 and 200 (20 wide), no roads, and a spline
/// network made of the lines a case gives.
class SplineCourse : public ::testing::Test {
protected:
    void SetUp() override
    {
        classes->RegisterClass("BaseObject_Z", "SplineGraph_Z", &Construct<SplineGraph_Z>);
        network = &classes.Make<SplineGraph_Z>("SplineGraph_Z", "Course");
        cursor.options.straightGaps = 1;
        for (float x : {0.0f, 100.0f, 200.0f})
            cursor.gates.Add(PathGate::Make({x, 0.0f}, kSplineEast, 20.0f, x == 0.0f ? 60.0f : 1.0f));
    }
    void TearDown() override
    {
        if (id >= 0)
            manager.RemoveCursor(id);
        classes.DeleteAll();
    }
    void Build(const std::vector<std::vector<Vec3f>>& lines)
    {
        ASSERT_TRUE(SplineNetwork::BuildFromLines(*network, lines));
        cursor.splineNetwork = network->GetHandle();
        id = manager.AddCursor(cursor);
    }
    std::vector<const IAPathBlockSpline*> Splines() const
    {
        std::vector<const IAPathBlockSpline*> found;
        for (const IAPathBlock* b = manager.Chains()[0].head; b != nullptr; b = b->next)
            if (b->kind == IAPathBlock::kSpline)
                found.push_back(static_cast<const IAPathBlockSpline*>(b));
        return found;
    }

    TestClassManager classes;
    SplineGraph_Z* network = nullptr;
    IAPathBlockManager manager;
    PathCursor cursor;
    int32_t id = -1;
};

} // namespace

TEST_F(SplineCourse, TheCursorGetsTheCourseMiddleAndHalfItsWidthWhateverOrderTheLinesAreStoredIn)
{
    // Edge lines at z = 10 and -10, the guide line off the middle at z = 2: crossed from the +90
    // degree side (+z) in the order 16, 32, 8.
    const std::vector<Vec3f> left = CourseLinePoints(10.0f, -100.0f, 300.0f, 8);
    const std::vector<Vec3f> guide = CourseLinePoints(2.0f, -100.0f, 300.0f, 8);
    const std::vector<Vec3f> right = CourseLinePoints(-10.0f, -100.0f, 300.0f, 8);
    const std::vector<std::vector<Vec3f>> orders[] = {{left, guide, right}, {right, guide, left}, {guide, right, left}};
    for (const auto& lines : orders) {
        SCOPED_TRACE(&lines - orders);
        Build(lines);
        ASSERT_EQ(Splines().size(), 2u);
        manager.MoveCursor(id, {150.0f, 4.0f}, 0.0f);
        const PathBlockPosition& at = cursor.position;
        ASSERT_NE(at.block, nullptr);
        EXPECT_EQ(at.block->kind, IAPathBlock::kSpline);
        EXPECT_NEAR(at.position.x, 150.0f, 1e-3f);
        EXPECT_NEAR(at.position.y, 0.0f, 1e-3f);
        EXPECT_NEAR(at.widths[0], 10.0f, 1e-3f);
        EXPECT_NEAR(at.widths[1], 10.0f, 1e-3f);
        EXPECT_EQ(at.lanes[0].direction, 1);
        // Along the guide line from x = 150 to the second spline block's end (x = 199).
        EXPECT_NEAR(at.block->DistanceToEnd(at), 49.0f, 1e-2f);
        Vec2f ahead[20];
        float widths[20][2];
        const int32_t count = manager.GetPathAhead(id, 30.0f, 10.0f, ahead, widths, 20, false);
        ASSERT_GT(count, 2);
        EXPECT_NEAR(ahead[1].y, 0.0f, 1e-2f);
        EXPECT_NEAR(widths[1][0], 10.0f, 1e-2f);
        manager.RemoveCursor(id);
        id = -1;
    }
}

TEST_F(SplineCourse, AGuideLineAgainstTheRaceRunsItsSegmentsBackwardAndAMissingLineMakesARoadRace)
{
    std::vector<Vec3f> guide = CourseLinePoints(2.0f, -100.0f, 300.0f, 8);
    std::reverse(guide.begin(), guide.end());
    Build({CourseLinePoints(10.0f, -100.0f, 300.0f, 8), guide, CourseLinePoints(-10.0f, -100.0f, 300.0f, 8)});
    const std::vector<const IAPathBlockSpline*> splines = Splines();
    ASSERT_EQ(splines.size(), 2u);
    EXPECT_EQ(splines[0]->startPlaces[0].direction, 0);
    EXPECT_EQ(splines[0]->startPlaces[1].direction, 1);
    ASSERT_GT(splines[0]->counts[0], 0);
    for (int32_t i = 0; i < splines[0]->counts[0]; ++i)
        EXPECT_NE(splines[0]->lists[0][i] & IAPathBlockSpline::kBackward, 0);
    manager.MoveCursor(id, {50.0f, 0.0f}, 0.0f);
    EXPECT_NEAR(cursor.position.position.y, 0.0f, 1e-3f);
    manager.RemoveCursor(id);
    id = -1;

    // Two lines: the probe finds no third, the gates are joined as without a network.
    Build({CourseLinePoints(10.0f, -100.0f, 300.0f, 8), CourseLinePoints(-10.0f, -100.0f, 300.0f, 8)});
    EXPECT_TRUE(Splines().empty());
    EXPECT_FALSE(manager.Chains()[0].splineNetwork);
}

TEST_F(SplineCourse, ALaneOfMoreThan32SegmentsIsCutAndTheCursorClampsAtItsLastSegment)
{
    // The right edge of the second stretch is drawn in 2-long pieces: 32 of them reach x = 164.
    std::vector<Vec3f> right = CourseLinePoints(-10.0f, -100.0f, 100.0f, 4);
    const std::vector<Vec3f> fine = CourseLinePoints(-10.0f, 100.0f, 300.0f, 100);
    right.insert(right.end(), fine.begin() + 1, fine.end());
    Build({CourseLinePoints(10.0f, -100.0f, 300.0f, 8), CourseLinePoints(0.0f, -100.0f, 300.0f, 8), right});
    const std::vector<const IAPathBlockSpline*> splines = Splines();
    ASSERT_EQ(splines.size(), 2u);
    EXPECT_EQ(splines[1]->counts[2], IAPathBlockSpline::kMaxListSegments);
    EXPECT_LT(splines[1]->counts[1], IAPathBlockSpline::kMaxListSegments);
    manager.MoveCursor(id, {150.0f, 0.0f}, 0.0f);
    manager.MoveCursor(id, {190.0f, 0.0f}, 0.0f);
    const PathBlockPosition& at = cursor.position;
    ASSERT_EQ(at.block, splines[1]);
    const int32_t last = splines[1]->lists[2][IAPathBlockSpline::kMaxListSegments - 1];
    EXPECT_EQ(at.lanes[2].segment, last);
    EXPECT_LE(at.lanes[2].point.x, 164.0f + 1e-3f);
}

TEST_F(SplineCourse, ThePolylineTakesAPointEvery10AndStopsWhereAClosedCourseMeetsItself)
{
    Build({CourseLinePoints(10.0f, -100.0f, 300.0f, 8), CourseLinePoints(0.0f, -100.0f, 300.0f, 8), CourseLinePoints(-10.0f, -100.0f, 300.0f, 8)});
    std::vector<Vec2f> points(IAPathBlockManager::kMostSplinePolyline);
    const int32_t count = manager.GetSplinePolyline(id, points.data());
    // Entry point of the first guide segment, then each sub-span end (6.25 long) once 10 is summed.
    ASSERT_GT(count, 10);
    EXPECT_FLOAT_EQ(points[0].x, 0.0f);
    for (int32_t i = 1; i < count; ++i)
        EXPECT_NEAR(points[size_t(i)].x - points[size_t(i - 1)].x, 12.5f, 1e-3f) << i;
    manager.RemoveCursor(id);
    id = -1;

    // Round a ring course and on to its first quarter again: the fifth block's lane comes back
    // to the first segment, where the polyline ends.
    cursor.ResetGates();
    for (const Vec2f& at : {Vec2f{100.0f, 0.0f}, Vec2f{0.0f, 100.0f}, Vec2f{-100.0f, 0.0f}, Vec2f{0.0f, -100.0f},
                            Vec2f{100.0f, 0.0f}, Vec2f{0.0f, 100.0f}})
        cursor.gates.Add(PathGate::Make(at, Vec2f{-at.y, at.x} / 100.0f, 20.0f, 1.0f));
    std::vector<std::vector<Vec3f>> rings(3);
    const float radii[3] = {110.0f, 100.0f, 90.0f};
    for (int32_t r = 0; r < 3; ++r)
        for (int32_t k = 0; k <= 16; ++k) {
            const float a = float(k) * 6.2831853f / 16.0f;
            rings[size_t(r)].push_back({radii[r] * std::cos(a), 0.0f, radii[r] * std::sin(a)});
        }
    Build(rings);
    EXPECT_EQ(Splines().size(), 5u);
    const int32_t ring = manager.GetSplinePolyline(id, points.data());
    // About 14.7 of guide line a point: some 43 round the ring, the last near the first.
    EXPECT_GT(ring, 35);
    EXPECT_LT(ring, 50);
    EXPECT_LT((points[size_t(ring - 1)] - points[0]).Length(), 20.0f);
}
