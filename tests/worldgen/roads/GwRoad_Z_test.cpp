/*
 * Loads road chunks built in memory and checks what GwRoad_Z makes of them. A TestRoadChunk
 * describes roads in quarter units, Bytes() turns it into a payload, LoadChunk reads that through
 * a ByteReader, and the tests then query roads, lakes and graph in world units. The failure tests
 * start from the junction chunk and either cut its bytes short or damage one field. IsEmpty then
 * checks that a refused load left nothing in the three stores.
 */
#include "worldgen/roads/GwRoad_Z.h"

#include "engine/kernel/ByteReader.h"
#include "tests/worldgen/roads/RoadChunkFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The reader is built from a pointer and a size, so the bytes must outlive the call. A temporary
// from chunk.Bytes() does, as it lives to the end of the full expression.
bool LoadChunk(GwRoad_Z& resource, const std::vector<uint8_t>& bytes)
{
    ByteReader cursor(bytes.data(), bytes.size());
    return resource.Load(cursor);
}

/// Two roads meeting at (100, 0) and one 10 x 10 lake of 1-unit cells around (50, 50).
TestRoadChunk JunctionChunk()
{
    TestRoadChunk chunk;
    // Fixture points are in quarter units: 400 / 4 = 100, so this road runs from (0, 0) to (100,
    // 0).
    chunk.roads.push_back({11, {{0, 0}, {400, 0}}});
    chunk.roads.push_back({11, {{400, 0}, {400, 400}}});
    TestRoadChunk::Lake lake;
    lake.cellSize = 1.0f;
    lake.minX = 45.0f;
    lake.minZ = 45.0f;
    lake.maxX = 55.0f;
    lake.maxZ = 55.0f;
    lake.level = 3.0f;
    // 10 x 10 cells at one bit each take four 32-bit words; three words hold only 96 bits, which
    // the damage test expects to be refused.
    lake.words.assign(4, 0xFFFFFFFFu);
    chunk.lakes.push_back(lake);
    chunk.linked = 0x1234u;
    return chunk;
}

bool IsEmpty(const GwRoad_Z& resource)
{
    return resource.roads.GetNbItems() == 0 && resource.lakes.GetNbItems() == 0 && !resource.graph.IsBound();
}

} // namespace

TEST(GwRoadLoad, RepeatedLastPointsLeaveOneAndTheMarkBecomesTheNoLoopFlag)
{
    TestRoadChunk chunk;
    // 0x8C is 0x80 + 12: the low bits give type 12 and the top bit is the mark that loads as
    // kNoLoop.
    chunk.roads.push_back({0x8C, {{0, 0}, {40, 8}, {40, 8}}});
    auto resource = std::make_unique<GwRoad_Z>();
    ASSERT_TRUE(LoadChunk(*resource, chunk.Bytes()));
    const RoadRecord& r = resource->roads.Road(0);
    EXPECT_EQ(r.Count(), 2);
    EXPECT_EQ(r.Type(), 12);
    EXPECT_TRUE(r.HasFlags(roadflags::kNoLoop));
    EXPECT_EQ(r.LoadC() & roadflags::kFlagByte, roadflags::kNoLoop);
}

TEST(GwRoadLoad, PointFieldsAreSigned20BitQuarterUnits)
{
    // x is the first 20 bits, 0xFFFFF, which sign-extends to -1; z is the last 20 bits, 0x00001.
    const uint8_t allOnesXAndZOne[5] = {0xFF, 0xFF, 0xF0, 0x00, 0x01};
    EXPECT_EQ(GwRoad_Z::DecodePoint(allOnesXAndZOne), (QuarterPoint{-1, 1}));
    TestRoadChunk chunk;
    chunk.roads.push_back({5, {{-1, 1}, {8, 1}}});
    auto resource = std::make_unique<GwRoad_Z>();
    ASSERT_TRUE(LoadChunk(*resource, chunk.Bytes()));
    EXPECT_FLOAT_EQ(resource->roads.GetPoint(0, 0).x, -0.25f);
    EXPECT_FLOAT_EQ(resource->roads.GetPoint(0, 0).y, 0.25f);
}

TEST(GwRoadLoad, BuildsGridsRingsLakesAndGraph)
{
    auto resource = std::make_unique<GwRoad_Z>();
    ASSERT_TRUE(LoadChunk(*resource, JunctionChunk().Bytes()));
    EXPECT_TRUE(resource->roads.IsJoinedAtEnd(1, 0));
    RoadPosition at;
    // The point lies on road 1, which runs from (100, 0) to (100, 100); road 0 is 50 units away,
    // beyond the 10 passed here.
    EXPECT_GE(resource->roads.FindNearestRoad({100.0f, 50.0f}, at, 10.0f), 0.0f);
    EXPECT_EQ(at.road, 1);
    EXPECT_TRUE(resource->lakes.IsPointInLake(50.0f, 3.0f, 50.0f));
    EXPECT_FALSE(resource->lakes.IsPointInLake(50.0f, 3.5f, 50.0f));
    EXPECT_TRUE(resource->graph.IsBound());
    EXPECT_EQ(resource->linkedKey, 0x1234u);

    RoadRoute route;
    ASSERT_TRUE(resource->graph.FindRoute(route, resource->graph.DefaultCostFunction(), {10.0f, 0.0f}, {100.0f, 90.0f}));
    // Start and goal lie on two roads that meet directly, so no road in between is listed.
    EXPECT_TRUE(route.roads.empty());
    EXPECT_EQ(route.destinationRoad, 1);
}

TEST(GwRoadLoad, EveryTruncationIsRefusedAndLeavesTheNetworkEmpty)
{
    const std::vector<uint8_t> whole = JunctionChunk().Bytes();
    for (size_t n = 0; n < whole.size(); ++n) {
        auto resource = std::make_unique<GwRoad_Z>();
        // The full load fills the stores first, so the refused load has to clear old content as
        // well as add none.
        ASSERT_TRUE(LoadChunk(*resource, whole));
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_FALSE(LoadChunk(*resource, cut)) << n;
        EXPECT_TRUE(IsEmpty(*resource)) << n;
    }
}

TEST(GwRoadLoad, DamagedCountsTypesPointsAndLakesAreRefusedWhole)
{
    struct Case {
        const char* what;
        void (*damage)(TestRoadChunk&);
    };
    // In the spread case the road's second point goes to 5000 / 4 = 1250 while its first stays at
    // 100, a span of 1150 units.
    const Case cases[] = {
        {"a road of no points", [](TestRoadChunk& c) { c.roads[1].quarterPoints.clear(); }},
        {"type 21", [](TestRoadChunk& c) { c.roads[1].typeByte = 21; }},
        {"a road count beyond the payload", [](TestRoadChunk& c) { c.storedRoadCount = 0x10000000; }},
        {"points spread past a record's packing", [](TestRoadChunk& c) { c.roads[1].quarterPoints[1] = {5000, 0}; }},
        {"lake words that do not match its cells", [](TestRoadChunk& c) { c.lakes[0].words.resize(3); }},
        {"a lake word count beyond the payload", [](TestRoadChunk& c) { c.lakes[0].storedWordCount = 0x40000000; }},
        {"a lake of no cell size", [](TestRoadChunk& c) { c.lakes[0].cellSize = 0.0f; }},
    };
    for (const Case& c : cases) {
        TestRoadChunk chunk = JunctionChunk();
        c.damage(chunk);
        auto resource = std::make_unique<GwRoad_Z>();
        EXPECT_FALSE(LoadChunk(*resource, chunk.Bytes())) << c.what;
        EXPECT_TRUE(IsEmpty(*resource)) << c.what;
    }
}

TEST(GwRoadLoad, MinimizeEmptiesTheStores)
{
    auto resource = std::make_unique<GwRoad_Z>();
    ASSERT_TRUE(LoadChunk(*resource, JunctionChunk().Bytes()));
    resource->Minimize();
    EXPECT_TRUE(IsEmpty(*resource));
    EXPECT_FALSE(resource->lakes.IsPointInLakeShape(50.0f, 50.0f));
}
