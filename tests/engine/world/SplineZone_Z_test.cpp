/*
 * Zone payloads are built from polygon outlines, loaded into a SplineZone_Z and queried for the
 * polygon under a point. The outline decides in x and z, and where polygons are stacked the height
 * decides. Damaged payloads are then loaded over a good zone, which has to keep answering as
 * before. Loading comes first in each test, since the queries, Minimize and MarkZone work on the
 * arrays it fills.
 */
#include "engine/world/SplineZone_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "tests/support/TestConsole.h"
#include "tools/payloads/ZonePayload.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

ZoneShape Square(float x0, float z0, float size, float height)
{
    return {{{x0, 0.0f, z0}, {x0 + size, 0.0f, z0}, {x0 + size, 0.0f, z0 + size}, {x0, 0.0f, z0 + size}}, height};
}

std::vector<uint8_t> Bytes(const ZoneContent& content)
{
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    WriteZonePayload(w, content);
    return bytes;
}

bool LoadZone(SplineZone_Z& zone, const std::vector<uint8_t>& bytes)
{
    ByteReader reader(bytes.data(), bytes.size());
    return zone.Load(reader) && reader.Remaining() == 0;
}

} // namespace

TEST(SplineZone, LoadsItsPayloadAndFindsThePolygonUnderAPoint)
{
    SplineZone_Z zone;
    ASSERT_TRUE(LoadZone(zone, Bytes(BuildZone({Square(0, 0, 10, 0), Square(10, 0, 10, 0)}, 2, 1))));
    EXPECT_EQ(zone.polygons.GetCount(), 2u);
    EXPECT_EQ(zone.points.GetCount(), 8u);
    int32_t polygon = 7;
    EXPECT_TRUE(zone.FindPolygonAt({15.0f, 0.0f, 5.0f}, polygon));
    EXPECT_EQ(polygon, 1);
    EXPECT_TRUE(zone.FindPolygonAt({2.0f, 0.0f, 5.0f}, polygon));
    EXPECT_EQ(polygon, 0);
    EXPECT_FALSE(zone.FindPolygonAt({-1.0f, 0.0f, 5.0f}, polygon));
    EXPECT_EQ(polygon, -1);
}

TEST(SplineZone, AnEdgeCountsAtItsUpperZAndNotAtItsLowerZ)
{
    SplineZone_Z zone;
    ASSERT_TRUE(LoadZone(zone, Bytes(BuildZone({Square(0, 0, 10, 0)}, 1, 1))));
    // Counting an edge at one end of its z range gives a point on a shared border to one polygon:
    // z 10 belongs to this square and not to one that starts at 10.
    EXPECT_TRUE(zone.PolygonContains(0, 5.0f, 10.0f));
    EXPECT_FALSE(zone.PolygonContains(0, 5.0f, 0.0f));
    EXPECT_TRUE(zone.PolygonContains(0, 5.0f, 0.001f));
    // A triangle's slanted edge: inside to its left, outside to its right.
    SplineZone_Z triangle;
    ASSERT_TRUE(LoadZone(triangle, Bytes(BuildZone({{{{0, 0, 0}, {10, 0, 0}, {0, 0, 10}}, 0.0f}}, 1, 1))));
    // At z 5 the slanted edge from (10, 0) to (0, 10) lies at x 5, so 4 is inside and 6 outside.
    EXPECT_TRUE(triangle.PolygonContains(0, 4.0f, 5.0f));
    EXPECT_FALSE(triangle.PolygonContains(0, 6.0f, 5.0f));
}

TEST(SplineZone, TheLowestStackedPolygonAboveThePointWins)
{
    SplineZone_Z zone;
    ASSERT_TRUE(LoadZone(zone, Bytes(BuildZone({Square(0, 0, 10, 20), Square(0, 0, 10, 5), Square(0, 0, 10, 3)}, 1, 1))));
    struct Case {
        float y;
        int32_t polygon;
    };
    // The heights are 20, 5 and 3. At y 0 all three are above and 3 is the lowest, giving polygon
    // 2; at y 4 the 5 is next, giving 1; at y 10 just the 20 is left. Above them all, at y 30,
    // polygon 0 still answers instead of a miss.
    const Case cases[] = {{0.0f, 2}, {4.0f, 1}, {10.0f, 0}, {30.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        int32_t polygon = -1;
        EXPECT_TRUE(zone.FindPolygonAt({5.0f, c.y, 5.0f}, polygon));
        EXPECT_EQ(polygon, c.polygon);
    }
}

TEST(SplineZone, RefusesPayloadsThatRunPastTheirBytesAndKeepsItsArrays)
{
    TestConsole console;
    SplineZone_Z zone;
    const std::vector<uint8_t> good = Bytes(BuildZone({Square(0, 0, 10, 0)}, 1, 1));
    ASSERT_TRUE(LoadZone(zone, good));

    for (size_t cut = 0; cut < good.size(); ++cut) {
        const std::vector<uint8_t> shorter(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
        ByteReader reader(shorter.data(), shorter.size());
        ASSERT_FALSE(zone.Load(reader)) << cut;
    }
    EXPECT_NE(std::strstr(console->History(), ">? SplineZone_Z"), nullptr);

    struct Damage {
        const char* what;
        void (*apply)(ZoneContent&);
    };
    const Damage damages[] = {
        {"edge past the points", [](ZoneContent& z) { z.edges[0].pointB = 99; }},
        {"edge index past the edges", [](ZoneContent& z) { z.edgeIndices[1] = 50; }},
        {"polygon edges past the list", [](ZoneContent& z) { z.polygons[0].edgeCount = 9; }},
        {"negative edge count", [](ZoneContent& z) { z.polygons[0].edgeCount = -2; }},
        {"portal edge without record", [](ZoneContent& z) { z.polygons[0].edgeKinds = 1; }},
        {"cell slice past the list", [](ZoneContent& z) { z.cells[0].count = 3; }},
        {"cell names no polygon", [](ZoneContent& z) { z.cellList[0] = 4; }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        // A fresh zone for each case keeps the damages from adding up, so each refusal comes from
        // one changed value.
        ZoneContent content = BuildZone({Square(0, 0, 10, 0)}, 1, 1);
        d.apply(content);
        EXPECT_FALSE(LoadZone(zone, Bytes(content)));
    }
    // A huge count is refused before anything is allocated.
    std::vector<uint8_t> huge = good;
    // Read low byte first, the four bytes make 0x0FFFFFFF, or 268,435,455, which stays positive as
    // a signed number, so a test for negative counts would let it through.
    huge[16] = 0xFF;
    huge[17] = 0xFF;
    huge[18] = 0xFF;
    huge[19] = 0x0F;
    EXPECT_FALSE(LoadZone(zone, huge));

    // The zone still holds the polygon of the first load and can find it, so none of the refused
    // payloads replaced its arrays.
    EXPECT_EQ(zone.polygons.GetCount(), 1u);
    int32_t polygon = -1;
    EXPECT_TRUE(zone.FindPolygonAt({5.0f, 0.0f, 5.0f}, polygon));
}

TEST(SplineZone, MinimizeFreesTheGridSoNothingIsFound)
{
    SplineZone_Z zone;
    ASSERT_TRUE(LoadZone(zone, Bytes(BuildZone({Square(0, 0, 10, 0)}, 2, 2))));
    zone.Minimize();
    int32_t polygon = 0;
    EXPECT_FALSE(zone.FindPolygonAt({5.0f, 0.0f, 5.0f}, polygon));
    EXPECT_EQ(zone.grid.width, 0);
    EXPECT_EQ(zone.grid.cells.GetArray(), nullptr);
    EXPECT_EQ(zone.polygons.GetCount(), 0u);
}

TEST(SplineZone, MarkZoneSetsTheWallBitOfMarkedPolygons)
{
    ZoneContent content = BuildZone({Square(0, 0, 10, 0), Square(10, 0, 10, 0)}, 1, 1);
    content.polygons[1].flags = ZonePolygon::kFlagMarked;
    SplineZone_Z zone;
    ASSERT_TRUE(LoadZone(zone, Bytes(content)));
    zone.MarkZone();
    // Polygon 0 has no mark and keeps flags of 0; polygon 1 gains the wall bit beside the mark,
    // which stays set.
    EXPECT_EQ(zone.polygons[0].flags, 0);
    EXPECT_EQ(zone.polygons[1].flags, ZonePolygon::kFlagMarked | ZonePolygon::kFlagMarkedWall);
}
