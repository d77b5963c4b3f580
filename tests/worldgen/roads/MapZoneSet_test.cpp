/*
 * Tests zones made of shared points and edges: points are added first, edges name points by index,
 * zones name edges by index, and BuildOutlines then chains each zone's edges into a ring with
 * bounds. Queries run on a set built in place or on one passed through Write and Read. Refused
 * input must leave the target set as it was.
 */
#include "worldgen/roads/MapZoneSet.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Two unit squares side by side: zone 0 over x 0..10, zone 1 over x 10..20, z 0..10; the edge
// x = 10 is shared. Zone 1's edges are listed out of ring order.
MapZoneSet TwoSquares()
{
    MapZoneSet set;
    // Each x adds its z = 0 point and then its z = 10 point, so even indices lie on the bottom and
    // odd ones on the top.
    for (float x : {0.0f, 10.0f, 20.0f}) {
        set.AddPoint(x, 0.0f);
        set.AddPoint(x, 10.0f);
    }
    // points: 0 (0,0) 1 (0,10) 2 (10,0) 3 (10,10) 4 (20,0) 5 (20,10)
    set.AddEdge(0, 2);   // 0 bottom of zone 0
    set.AddEdge(2, 3);   // 1 shared
    set.AddEdge(3, 1);   // 2 top of zone 0
    set.AddEdge(1, 0);   // 3 left
    set.AddEdge(2, 4);   // 4 bottom of zone 1
    set.AddEdge(4, 5);   // 5 right
    set.AddEdge(5, 3);   // 6 top of zone 1
    set.AddZone("WEST", {0, 1, 2, 3});
    // Edge 1 joins points 2 and 3 and edge 5 joins 4 and 5, so neighbours in this list need not
    // touch; the ring has to be found by matching end points.
    set.AddZone("EAST", {1, 5, 4, 6});
    set.BuildOutlines();
    return set;
}

MapZoneSet ReadBack(const MapZoneSet& set)
{
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    set.Write(w);
    ByteReader reader(bytes.data(), bytes.size());
    MapZoneSet read;
    // Read leaves the set ready for queries: the caller gets it back without a BuildOutlines call
    // and looks up zones in it at once.
    EXPECT_TRUE(MapZoneSet::Read(reader, "test zones", read));
    EXPECT_EQ(reader.Remaining(), 0u);
    return read;
}

} // namespace

TEST(MapZoneSet, FindsTheZoneOfAPointWithTheHalfOpenCrossingRule)
{
    const MapZoneSet set = ReadBack(TwoSquares());
    struct Case {
        float x, z;
        int32_t zone;
    };
    const Case cases[] = {
        {5.0f, 5.0f, 0}, {15.0f, 5.0f, 1}, {5.0f, 0.0f, 0},    // bottom edge inside
        {5.0f, 10.0f, -1},                                     // top edge outside
        {10.0f, 5.0f, 1},                                      // shared edge: the crossing rule gives east
        {25.0f, 5.0f, -1}, {-1.0f, 5.0f, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.z);
        // Counting bottom and left edges as inside but top and right ones as outside gives a point
        // on a shared edge to one zone only, here (10, 5) to zone 1.
        EXPECT_EQ(set.FindZoneAtPoint(c.x, c.z), c.zone);
    }
}

TEST(MapZoneSet, EdgesOutOfOrderStillChainARingAndBounds)
{
    const MapZoneSet set = TwoSquares();
    const std::vector<MapZoneSet::Point>& outline = set.GetOutline(1);
    ASSERT_EQ(outline.size(), 4u);
    for (size_t i = 0; i < outline.size(); ++i) {
        const MapZoneSet::Point& a = outline[i];
        const MapZoneSet::Point& b = outline[(i + 1) % outline.size()];
        // A side of the square changes either x or z. A skipped corner would change both and a
        // repeated one neither, and both fail this test.
        EXPECT_TRUE((a.x == b.x) != (a.z == b.z)) << i;   // consecutive corners share one side
    }
    const MapZoneSet::Zone& east = set.GetBounds(1);
    EXPECT_EQ(east.minimum.x, 10.0f);
    EXPECT_EQ(east.maximum.x, 20.0f);
    EXPECT_EQ(east.centre.x, 15.0f);
    EXPECT_EQ(east.centre.z, 5.0f);
}

TEST(MapZoneSet, FarCornersActAsTheWorldEdgeWithoutBeingRewritten)
{
    MapZoneSet set;
    set.AddPoint(0.0f, 0.0f);
    set.AddPoint(65100.0f, 0.0f);
    set.AddPoint(65100.0f, 100.0f);
    set.AddPoint(0.0f, 100.0f);
    set.AddEdge(0, 1);
    set.AddEdge(1, 2);
    set.AddEdge(2, 3);
    set.AddEdge(3, 0);
    set.AddZone("FAR", {0, 1, 2, 3});
    set.BuildOutlines();
    EXPECT_EQ(set.GetBounds(0).maximum.x, 65536.0f);
    // 65300 lies past the stored corner at 65100 but short of 65536, so it is inside only if the
    // outline uses the moved corner.
    EXPECT_TRUE(set.IsPointInZone(0, 65300.0f, 50.0f));
    EXPECT_EQ(set.Points()[1].x, 65100.0f);
}

TEST(MapZoneSet, NearestEdgeSkipsEdgesThePointDoesNotProjectOnto)
{
    const MapZoneSet set = TwoSquares();
    MapZoneSet::Point foot{-1.0f, -1.0f};
    // Beside the square: only the bottom and top edges take the point's projection.
    const float d = set.NearestEdge(0, 3.0f, 2.0f, foot);
    // The bottom edge is 2 away and the left edge 3, so the foot is (3, 0). The sign of the result
    // is left out of the check.
    EXPECT_FLOAT_EQ(std::fabs(d), 2.0f);
    EXPECT_FLOAT_EQ(foot.x, 3.0f);
    EXPECT_FLOAT_EQ(foot.z, 0.0f);
    MapZoneSet::Point untouched{-1.0f, -1.0f};
    MapZoneSet diagonal;
    diagonal.AddPoint(0.0f, 0.0f);
    diagonal.AddPoint(10.0f, 0.0f);
    diagonal.AddEdge(0, 1);
    diagonal.AddZone("LINE", {0});
    // The point at x = 20 projects past the edge's end at x = 10. With no edge to take it, the
    // result is 0 and the foot is not written.
    EXPECT_EQ(diagonal.NearestEdge(0, 20.0f, 3.0f, untouched), 0.0f);
    EXPECT_EQ(untouched.x, -1.0f);
}

TEST(MapZoneSet, RefusesIndicesAndCountsThatAreNotThere)
{
    MapZoneSet good = TwoSquares();
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    good.Write(w);
    // The target starts with two good zones, so the checks at the end can tell whether a failed
    // Read changed it.
    MapZoneSet target = TwoSquares();
    for (size_t cut = 0; cut < bytes.size(); cut += 7) {
        ByteReader reader(bytes.data(), cut);
        EXPECT_FALSE(MapZoneSet::Read(reader, "cut zones", target)) << cut;
    }
    MapZoneSet badEdge;
    badEdge.AddPoint(0.0f, 0.0f);
    // Adding and writing accept an index that names nothing, here point 3 of a set with one point;
    // it is Read that refuses it.
    badEdge.AddEdge(0, 3);
    MapZoneSet badZone;
    badZone.AddZone("NONE", {2});
    for (const MapZoneSet* bad : {&badEdge, &badZone}) {
        std::vector<uint8_t> badBytes;
        ByteWriter bw(badBytes);
        bad->Write(bw);
        ByteReader reader(badBytes.data(), badBytes.size());
        EXPECT_FALSE(MapZoneSet::Read(reader, "bad zones", target));
    }
    EXPECT_EQ(target.ZoneCount(), 2);
    EXPECT_EQ(target.FindZoneAtPoint(15.0f, 5.0f), 1);
}
