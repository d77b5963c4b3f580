/*
 * Exercises an occluder zone's visibility query, which floods from the camera's polygon, gathers
 * walls, cuts the view outline at them and gives a far distance, the outline and a bit set of
 * hidden polygons. The fixture owns a zone and a grid of square cells; a test shapes the grid,
 * fills the zone through Build and only then asks for visibility. Outline points are a plan view,
 * their y being world z. The last test loads a zone from bytes instead.
 */
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/world/Occluder_Z.h"
#include "tests/support/OccluderGrid.h"
#include "tests/support/TestClassManager.h"
#include "tools/payloads/ZonePayload.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Tangents of half the opening angles: tan 25° is 0.4663, and the vertical one is three quarters
// of it. At depth 70 the view reaches 70 × 0.4663 = 32.64 units to each side.
constexpr float kTanX = 0.46630766f;   // 50 degrees across
constexpr float kTanY = 0.34973075f;
constexpr float kFarLimit = 200.0f;

// The view of a camera at eye looking at lookAt, its volume out to the far limit.
OcclusionView MakeView(const Vec3f& eye, const Vec3f& lookAt)
{
    OcclusionView view;
    view.eye = eye;
    view.lookAt = lookAt;
    view.farLimit = kFarLimit;
    Vec3f forward = lookAt - eye;
    forward.SetLength(1.0f);
    view.viewDirectionY = forward.y;
    Vec3f side = Vec3f::Cross(Vec3f(0.0f, 1.0f, 0.0f), forward);
    // Looking straight up or down makes the cross product zero, so there is no side to normalise;
    // +x stands in and the corners still span an area.
    if (!side.SetLength(1.0f))
        side = Vec3f(1.0f, 0.0f, 0.0f);
    const Vec3f up = Vec3f::Cross(forward, side);
    const float signs[4][2] = {{-1.0f, 1.0f}, {-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}};
    for (int i = 0; i < 4; ++i) {
        // The forward part of d is one, so multiplying by a depth lands on the plane at that
        // depth: corners[4] of a level view lies 93.26 to the left at depth 200.
        const Vec3f d = side * (signs[i][0] * kTanX) + up * (signs[i][1] * kTanY) + forward;
        view.corners[i] = eye + d * 0.1f;
        view.corners[i + 4] = eye + d * kFarLimit;
    }
    return view;
}

OcclusionView LevelView(float eyeHeight)
{
    return MakeView(Vec3f(0.0f, eyeHeight, 0.0f), Vec3f(0.0f, eyeHeight, 10.0f));
}

bool Hidden(const DynArray_Z<uint32_t, 8>& bits, int32_t polygon)
{
    // Polygon bits start after the reserved ones; without the shift this would read another
    // polygon's bit.
    const auto i = static_cast<uint32_t>(polygon) + Occluder_Z::kReservedBits;
    return (bits[i >> 5] >> (i & 31) & 1u) != 0;
}

} // namespace

/// A class manager for the occluder under test: 10 × 12 cells of 20 units from x = -90, z = -30,
/// so that the level camera at the origin stands in cell (4, 1) looking along +z; the top side of
/// row r lies at z = 20 r - 10.
class OccluderTest : public ::testing::Test {
protected:
    // A test that creates further objects must delete them itself, or the live count does not
    // reach zero here.
    ~OccluderTest() override
    {
        classes->Delete(handle, false);
        classes->CheckHandles();
        EXPECT_EQ(classes.LiveCount(), 0u);
    }

    Occluder_Z& Build(const OccluderGrid& grid)
    {
        grid.Fill(zone);
        return zone;
    }

    // The next three members initialise in declaration order and depend on it: the lambda needs a
    // constructed manager, the class must be registered before an object of it is made, and the
    // reference is taken from the finished handle.
    TestClassManager classes;
    Handle_Z handle = [this] {
        classes->RegisterClass(nullptr, "Occluder_Z", &Construct<Occluder_Z>);
        return classes->NewNamedObject(NameKeyOf("Occluder_Z"), NameKeyOf("OCCLUDER"));
    }();
    Occluder_Z& zone = *classes.Get<Occluder_Z>(handle);
    OccluderGrid grid{-90.0f, -30.0f, 20.0f, 10, 12};
    ViewOutline outline;
    DynArray_Z<uint32_t, 8> hidden;
};

// The fourth point repeats the first and closes the outline. The negative cross product fixes the
// winding as camera, far left, far right: for the level view, (-93.26, 200) × (93.26, 200) is
// about -37300.
TEST_F(OccluderTest, OutlineOfALevelOrTiltedViewIsTheCameraAndTwoFarCorners)
{
    for (const float lookY : {1.7f, 0.0f, 30.0f}) {
        SCOPED_TRACE(lookY);
        ViewOutline built;
        Occluder_Z::BuildOutline(MakeView(Vec3f(0.0f, 1.7f, 0.0f), Vec3f(0.0f, lookY, 10.0f)), built);
        ASSERT_EQ(built.count, 3);
        EXPECT_EQ(built.points[0].x, 0.0f);
        EXPECT_LT(built.points[1].x, 0.0f);
        EXPECT_GT(built.points[2].x, 0.0f);
        EXPECT_EQ(built.points[3].x, built.points[0].x);
        EXPECT_LT(Vec2f::Cross(built.points[1] - built.points[0], built.points[2] - built.points[0]), 0.0f);
    }
}

// Nothing shortens the view, so the far limit returns exactly. Cell (0, 2) ends at x = -70, while
// at z = 30 the view reaches only 14 units to the side.
TEST_F(OccluderTest, WithoutWallsTheOutlineStaysAndTheFloodDecidesWhatIsSeen)
{
    Build(grid);
    const float far = zone.ComputeVisibility(LevelView(1.7f), outline, hidden);
    EXPECT_EQ(far, kFarLimit);
    EXPECT_EQ(outline.complete, 1);
    ViewOutline built;
    Occluder_Z::BuildOutline(LevelView(1.7f), built);
    ASSERT_EQ(outline.count, built.count);
    for (int32_t k = 0; k < built.count; ++k) {
        EXPECT_EQ(outline.points[k].x, built.points[k].x);
        EXPECT_EQ(outline.points[k].y, built.points[k].y);
    }
    EXPECT_FALSE(Hidden(hidden, grid.Polygon(4, 1)));
    EXPECT_FALSE(Hidden(hidden, grid.Polygon(4, 10)));
    EXPECT_TRUE(Hidden(hidden, grid.Polygon(4, 0)));    // behind the camera
    EXPECT_TRUE(Hidden(hidden, grid.Polygon(0, 2)));    // off to the side, near
    EXPECT_EQ(hidden[0] & 1u, 0u);
}

// At 60 units a wall with its top at floor level occludes, at 30 it does not. At 10 units a rise
// of 1.1 over the eye (2.8 - 1.7) is enough and 0.9 (2.6 - 1.7) is not. The wall stays put and the
// camera moves, so distance 10 means z = 80.
TEST_F(OccluderTest, WallOccludesByDistanceAndHeight)
{
    struct Case { float distance; float top; bool occludes; };
    // The camera's eye is at 1.7; the wall is the top side of row 5 (z = 90).
    const Case cases[] = {{60.0f, 0.0f, true}, {10.0f, 2.8f, true}, {10.0f, 2.6f, false}, {30.0f, 0.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance * 10.0f + c.top);
        OccluderGrid walled{-90.0f, -30.0f, 20.0f, 10, 12};
        for (int32_t cx = 0; cx < 10; ++cx)
            walled.SetEdge(cx, 5, OccluderGrid::kTop, OccluderGrid::kWall);
        for (int32_t ix = 0; ix <= 10; ++ix)
            walled.SetHeight(ix, 6, c.top);
        Occluder_Z& fresh = *classes.Get<Occluder_Z>(classes->NewObject(NameKeyOf("Occluder_Z"), 0));
        walled.Fill(fresh);
        const float z = 90.0f - c.distance;
        const float far = fresh.ComputeVisibility(MakeView(Vec3f(0.0f, 1.7f, z), Vec3f(0.0f, 1.7f, z + 10.0f)), outline, hidden);
        EXPECT_EQ(far < kFarLimit, c.occludes);
        EXPECT_GT(far, 0.0f);
        classes->Delete(fresh.GetHandle(), false);
    }
}

// The wall lies at z = 70, so the far corners slide back along the sides of the view to x =
// ±32.64. The returned far is one unit more than the depth of the cut.
TEST_F(OccluderTest, SingleFacingWallAcrossTheViewCutsTheOutline)
{
    // Walls that are portals too: the flood goes on past them, the sweep stops at them. The row
    // behind keeps its edges open, so that the walls are also examined from their front when the
    // flood reaches that row first.
    for (int32_t cx = 0; cx < 10; ++cx) {
        grid.SetEdge(cx, 4, OccluderGrid::kTop, OccluderGrid::kPortal | OccluderGrid::kWall);
        grid.SetFlags(cx, 5, ZonePolygon::kFlagMarked);
    }
    Build(grid);
    const float far = zone.ComputeVisibility(LevelView(1.7f), outline, hidden);
    ASSERT_EQ(outline.count, 3);
    EXPECT_NEAR(outline.points[1].x, -70.0f * kTanX, 1e-3f);
    EXPECT_NEAR(outline.points[1].y, 70.0f, 1e-3f);
    EXPECT_NEAR(outline.points[2].x, 70.0f * kTanX, 1e-3f);
    EXPECT_NEAR(outline.points[2].y, 70.0f, 1e-3f);
    EXPECT_NEAR(far, 71.0f, 1e-3f);
    EXPECT_FALSE(Hidden(hidden, grid.Polygon(4, 1)));
    EXPECT_FALSE(Hidden(hidden, grid.Polygon(4, 4)));
    // The flood did get past the wall, so it is the cut outline that hides this row, not a flood
    // that stopped.
    EXPECT_TRUE(zone.visited.Test(static_cast<uint32_t>(grid.Polygon(4, 5))));
    EXPECT_TRUE(Hidden(hidden, grid.Polygon(4, 5)));
    EXPECT_TRUE(Hidden(hidden, grid.Polygon(4, 9)));
}

// The outline measures depth on the level, but the far distance runs along the view axis. Here the
// axis is (0, -5, 10) / 11.18, its level part is 0.894, and 71 becomes about 79.4.
TEST_F(OccluderTest, TiltedViewDividesTheDepthByTheLevelPartOfTheViewAxis)
{
    for (int32_t cx = 0; cx < 10; ++cx)
        grid.SetEdge(cx, 4, OccluderGrid::kTop, OccluderGrid::kWall);
    Build(grid);
    const OcclusionView view = MakeView(Vec3f(0.0f, 5.0f, 0.0f), Vec3f(0.0f, 0.0f, 10.0f));
    const float far = zone.ComputeVisibility(view, outline, hidden);
    EXPECT_NEAR(far, 71.0f / std::sqrt(1.0f - view.viewDirectionY * view.viewDirectionY), 1e-2f);
}

// At 10 units a top of 2.8 already occludes in the height test, so with a top of 30 only the
// facing can rule this wall out. It is not even collected: the list stays empty.
TEST_F(OccluderTest, WallSeenFromBehindNeverOccludes)
{
    // The camera's row keeps its edges open, so the row behind examines the shared edge again,
    // walking it the other way: from there the wall shows its back.
    for (int32_t cx = 0; cx < 10; ++cx) {
        grid.SetFlags(cx, 3, ZonePolygon::kFlagMarked);
        grid.SetOwnEdge(cx, 4, OccluderGrid::kBottom, OccluderGrid::kWall);
    }
    for (int32_t ix = 0; ix <= 10; ++ix)
        grid.SetHeight(ix, 4, 30.0f);
    // Row 3 spans z = 30 to 50; the shared edge lies at z = 50, 10 units ahead.
    Build(grid);
    const OcclusionView view = MakeView(Vec3f(0.0f, 1.7f, 40.0f), Vec3f(0.0f, 1.7f, 50.0f));
    EXPECT_EQ(zone.ComputeVisibility(view, outline, hidden), kFarLimit);
    EXPECT_TRUE(zone.walls.empty());
}

// Once the list is full the whole view stands, although the first wall is 2.5 units ahead and 20
// high. The origin lies 20.5 and 4.5 cells from the grid's corner, the middle of cell (20, 4).
TEST_F(OccluderTest, FiveHundredAndTwelveWallsTurnTheShorteningOff)
{
    OccluderGrid dense{-102.5f, -22.5f, 5.0f, 40, 48};
    // Every polygon keeps its edges open, so that each wall is examined from its front whatever
    // order the flood takes.
    for (int32_t cz = 0; cz < 48; ++cz)
        for (int32_t cx = 0; cx < 40; ++cx) {
            dense.SetFlags(cx, cz, ZonePolygon::kFlagMarked);
            if (cz < 47)
                dense.SetEdge(cx, cz, OccluderGrid::kTop, OccluderGrid::kPortal | OccluderGrid::kWall);
        }
    dense.SetAllHeights(20.0f);
    Build(dense);
    const float far = zone.ComputeVisibility(LevelView(1.7f), outline, hidden);
    EXPECT_EQ(zone.walls.size(), Occluder_Z::kMaxWalls);
    EXPECT_EQ(far, kFarLimit);
    ViewOutline built;
    Occluder_Z::BuildOutline(LevelView(1.7f), built);
    EXPECT_EQ(outline.count, built.count);
    EXPECT_FALSE(Hidden(hidden, dense.Polygon(20, 4)));
}

// The level part of the view axis is zero here, as viewDirectionY is -1. The second direction
// leans by only 1e-5, whose square is lost in float precision. The wall at z = 30 is needed
// because an uncut view would return the plain limit of 200.
TEST_F(OccluderTest, LookingStraightDownGivesAHugeButFiniteFar)
{
    for (int32_t cx = 0; cx < 10; ++cx)
        grid.SetEdge(cx, 2, OccluderGrid::kTop, OccluderGrid::kWall);
    grid.SetAllHeights(40.0f);
    Build(grid);
    for (const Vec3f& look : {Vec3f(0.0f, 0.0f, 0.0f), Vec3f(0.0f, 0.0f, 1e-4f)}) {
        const float far = zone.ComputeVisibility(MakeView(Vec3f(0.0f, 10.0f, 0.0f), look), outline, hidden);
        EXPECT_TRUE(std::isfinite(far));
        EXPECT_GT(far, 1e5f);
    }
}

// The grid ends at x = 110, so no polygon holds the camera and the answer is -1. The count of 7
// and the word 0xABCD are markers that must survive; only complete is cleared.
TEST_F(OccluderTest, CameraOutsideEveryPolygonLeavesOutlineAndSetAlone)
{
    Build(grid);
    outline.count = 7;
    outline.complete = 1;
    hidden.Add(0xABCDu);
    const float far = zone.ComputeVisibility(MakeView(Vec3f(500.0f, 1.7f, 0.0f), Vec3f(500.0f, 1.7f, 10.0f)), outline, hidden);
    EXPECT_EQ(far, -1.0f);
    EXPECT_EQ(outline.count, 7);
    EXPECT_EQ(outline.complete, 0);
    EXPECT_EQ(hidden.GetCount(), 1u);
    EXPECT_EQ(hidden[0], 0xABCDu);
}

// Swapping the left and right top corners at both depths reverses the turn at the camera. The
// answer is 0, distinct from the -1 of a camera outside the zone.
TEST_F(OccluderTest, WrongTurnAtTheCameraHidesNothing)
{
    Build(grid);
    OcclusionView view = LevelView(1.7f);
    std::swap(view.corners[4], view.corners[7]);
    std::swap(view.corners[0], view.corners[3]);
    EXPECT_EQ(zone.ComputeVisibility(view, outline, hidden), 0.0f);
    EXPECT_EQ(outline.count, 0);
    EXPECT_EQ(outline.complete, 0);
    for (uint32_t word : hidden)
        EXPECT_EQ(word, 0u);
}

// The pieces meet at (0, 60). Bent by 5 in 100, about 3 degrees, that joint is dropped and the
// camera and two far points remain; bent by 30, about 17 degrees, it stays as a fourth point.
TEST_F(OccluderTest, SweepMergesNearlyCollinearPoints)
{
    ViewOutline built;
    Occluder_Z::BuildOutline(LevelView(1.7f), built);
    struct Case { float bend; int32_t count; };
    // A wall across the view in two pieces, its right piece bent back by bend units over 100.
    const Case cases[] = {{0.0f, 3}, {5.0f, 3}, {30.0f, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bend);
        std::vector<OccludingSegment> walls = {{Vec2f(-100.0f, 60.0f), Vec2f(0.0f, 60.0f), 0.0f, 0.0f},
                                               {Vec2f(0.0f, 60.0f), Vec2f(100.0f, 60.0f + c.bend), 0.0f, 0.0f}};
        ViewOutline out;
        zone.SweepVisibleOutline(out, built, walls);
        EXPECT_EQ(out.count, c.count);
    }
}

// After the zone come a count with that many words, then a size with that many bytes to step over.
// One square polygon must also size the working sets: one visited bit, and four each for edges and
// corners.
TEST(OccluderLoad, ReadsTheZoneThenItsValuesAndSkipsTheBlock)
{
    TestClassManager classes;
    classes->RegisterClass(nullptr, "Occluder_Z", &Construct<Occluder_Z>);
    const Handle_Z handle = classes->NewNamedObject(NameKeyOf("Occluder_Z"), NameKeyOf("LOADED"));
    Occluder_Z& zone = *classes.Get<Occluder_Z>(handle);
    EXPECT_EQ(zone.type, static_cast<uint16_t>(ObjectType::Occluder));

    const ZoneContent content = BuildZone({{{Vec3f(0, 0, 0), Vec3f(0, 0, 10), Vec3f(10, 0, 10), Vec3f(10, 0, 0)}, 0.0f}}, 1, 1);
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    WriteZonePayload(w, content);
    w.WriteU32(2);
    w.WriteU32(7);
    w.WriteU32(9);
    w.WriteU32(3);
    w.WriteU8(1);
    w.WriteU8(2);
    w.WriteU8(3);
    // The tail after the zone is 19 bytes: count 4, values 8, block size 4, block 3. Cutting 1
    // breaks the block, 4 also takes a byte of its size, and 12 leaves 7, ending inside the first
    // value. The same object must still load the full bytes afterwards.
    for (size_t cut : {bytes.size() - 1, bytes.size() - 4, bytes.size() - 12}) {
        ByteReader shortReader(bytes.data(), cut);
        EXPECT_FALSE(zone.Load(shortReader));
        EXPECT_EQ(zone.polygons.GetCount(), 0u);
    }
    ByteReader r(bytes.data(), bytes.size());
    ASSERT_TRUE(zone.Load(r));
    EXPECT_EQ(r.Remaining(), 0u);
    EXPECT_EQ(zone.values.GetCount(), 2u);
    EXPECT_EQ(zone.values[1], 9u);
    EXPECT_EQ(zone.visited.Size(), 1u);
    EXPECT_EQ(zone.doneEdges.Size(), 4u);
    EXPECT_EQ(zone.cornersTested.Size(), 4u);
    classes->Delete(handle, false);
    classes->CheckHandles();
    EXPECT_EQ(classes.LiveCount(), 0u);
}
