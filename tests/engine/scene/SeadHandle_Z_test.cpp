/*
 * Checks a grid that files nodes under the x/z cells they cover, and the queries that collect them
 * again. A node's place is a chain of pool entries, one per cell, which the caller holds by a head
 * index and a cell rectangle. Queries set a mark bit on the nodes they return, so a node spread
 * over several cells comes back once; the marks stay until ClearSeadQueryMarks. Later tests load a
 * grid from stored bytes, resolve its keys to nodes, and expect damaged bytes to be refused with
 * the live grid unchanged.
 */
#include "engine/scene/SeadHandle_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/scene/Node_Z.h"
#include "tests/engine/scene/SceneFixture.h"
#include "tests/support/TestData.h"

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

namespace {

// The flag bit the queries below set on a node once it is in their results.
constexpr uint32_t kMark = 2;

/// A grid of cols × rows cells of 100 units from the origin, and nodes to put in it.
class GridTest : public ::testing::Test {
protected:
    void SetUpGrid(int32_t cols, int32_t rows)
    {
        ASSERT_TRUE(grid.Init(0.0f, 0.0f, 0, cols * 100.0f, rows * 100.0f, cols, rows, 100.0f, 100.0f));
    }

    // Adds a node with an empty head (-1) and a default rectangle, but does not link it: a test
    // calls Link with the node's index, counted in order of Place calls.
    Node_Z& Place(float x, float z, float radius)
    {
        Node_Z& node = nodes.emplace_back();
        node.bounds = Sphere{{x, 5.0f, z}, radius};
        heads.push_back(-1);
        rects.emplace_back();
        return node;
    }

    void Link(size_t i) { grid.LinkNode(heads[i], nodes[i], rects[i]); }

    // Runs one query over the rectangle and returns the distinct nodes. The marks are cleared
    // before returning, so successive calls in a test do not affect each other.
    std::set<Node_Z*> Query(float minX, float minZ, float maxX, float maxZ, uint32_t required = 0, uint32_t excluded = 0)
    {
        SeadQuery query(results, 64, required, excluded, kMark);
        GrowSeadQueryRect(grid, query, minX, minZ, maxX, maxZ);
        std::set<Node_Z*> found;
        // The set would hide a repeated node, so each insert is checked as it happens.
        for (int32_t i = 0; i < query.count; ++i)
            EXPECT_TRUE(found.insert(results[i].node).second) << "node returned twice";
        ClearSeadQueryMarks(query);
        return found;
    }

    int32_t UsedEntries() const { return grid.CountLinkedEntries(); }

    ScenePools pools;
    SeadHandle_Z grid;
    // A deque, because emplace_back leaves references to earlier elements valid. Grid entries hold
    // Node_Z pointers and tests keep the reference Place returned; a vector would move the nodes
    // as it grew.
    std::deque<Node_Z> nodes;
    std::vector<int32_t> heads;
    std::vector<SeadRect> rects;
    SeadResult results[64] = {};
};

} // namespace

TEST_F(GridTest, NodeRegistersInEveryCellItsCircleCovers)
{
    SetUpGrid(10, 10);
    Place(150.0f, 250.0f, 60.0f);  // x 90..210, z 190..310
    Link(0);
    // The rectangle reads first column, first row, last column, last row. x 90..210 gives columns
    // 0..2 and z 190..310 gives rows 1..3, so 3 × 3 = 9 entries.
    EXPECT_EQ(rects[0], (SeadRect{0, 1, 2, 3}));
    EXPECT_EQ(UsedEntries(), 9);
    std::set<std::pair<int, int>> cells;
    // Follows the node's own chain, which ends at -1. Each entry holds the true column and row as
    // well as the table cell computed from them.
    for (int32_t i = heads[0]; i != -1; i = grid.GetEntry(i).nextOfNode) {
        const SeadHandle_Z::Entry& e = grid.GetEntry(i);
        EXPECT_EQ(e.node, &nodes[0]);
        EXPECT_EQ(e.cell, grid.CellIndex(e.col, e.row));
        cells.emplace(e.col, e.row);
    }
    EXPECT_EQ(cells.size(), 9u);

    // One query over all of it returns the node once.
    EXPECT_EQ(Query(0.0f, 0.0f, 999.0f, 999.0f), std::set<Node_Z*>{&nodes[0]});
    EXPECT_EQ(nodes[0].flags & kMark, 0u);
}

TEST_F(GridTest, MovingWithinTheSameCellsKeepsTheEntries)
{
    SetUpGrid(10, 10);
    Place(150.0f, 150.0f, 10.0f);
    Link(0);
    const int32_t head = heads[0];
    // A stale mark, to show that linking resets seadMark even when it leaves the entries alone.
    nodes[0].seadMark = 1;
    nodes[0].bounds.centre.x = 170.0f;
    // The circle now covers x 160..180, still column 1, so the chain is kept and the head index
    // stays the same.
    Link(0);
    EXPECT_EQ(heads[0], head);
    EXPECT_EQ(nodes[0].seadMark, 0u);

    // x 440..460 lies in column 4, so the old entry has to go and a new one is made; the count of
    // 1 shows that nothing stays behind in column 1.
    nodes[0].bounds.centre.x = 450.0f;
    Link(0);
    EXPECT_EQ(rects[0], (SeadRect{4, 1, 4, 1}));
    EXPECT_EQ(UsedEntries(), 1);
    EXPECT_TRUE(Query(100.0f, 100.0f, 199.0f, 199.0f).empty());
    EXPECT_EQ(Query(400.0f, 100.0f, 499.0f, 199.0f).size(), 1u);

    // Note the argument order: UnlinkNode takes the rectangle first, LinkNode the head first. Both
    // are reset, which leaves the pair ready for another link.
    grid.UnlinkNode(rects[0], heads[0]);
    EXPECT_EQ(heads[0], -1);
    EXPECT_EQ(rects[0], SeadRect{});
    EXPECT_EQ(UsedEntries(), 0);
}

TEST_F(GridTest, CellsWrapThroughPowerOfTwoMasks)
{
    SetUpGrid(100, 4);
    // The table is sized by a power of two not above the number of cells: 100 columns give 64,
    // mask 63, and 4 rows give 4, mask 3.
    EXPECT_EQ(grid.GetColumnMask(), 63);
    EXPECT_EQ(grid.GetRowMask(), 3);
    Place(6450.0f, 50.0f, 10.0f);   // column 64
    Place(50.0f, 50.0f, 10.0f);     // column 0
    Link(0);
    Link(1);
    // Column 64 & 63 is 0, so both nodes share one table cell. The entries still differ in their
    // true column, and that is what keeps the two queries below apart.
    EXPECT_EQ(grid.GetEntry(heads[0]).cell, grid.GetEntry(heads[1]).cell);
    EXPECT_EQ(grid.GetEntry(heads[0]).col, 64);

    EXPECT_EQ(Query(0.0f, 0.0f, 99.0f, 99.0f), std::set<Node_Z*>{&nodes[1]});
    EXPECT_EQ(Query(6400.0f, 0.0f, 6499.0f, 99.0f), std::set<Node_Z*>{&nodes[0]});
    // Far outside the table's span the grid still answers, by the true cell.
    Place(-1000050.0f, 50.0f, 10.0f);
    Link(2);
    EXPECT_EQ(Query(-1000099.0f, 0.0f, -1000001.0f, 99.0f), std::set<Node_Z*>{&nodes[2]});
}

TEST_F(GridTest, AQueryWiderThanTheTableVisitsEachTableCellOnce)
{
    SetUpGrid(100, 4);
    Place(6450.0f, 50.0f, 10.0f);
    Place(50.0f, 350.0f, 10.0f);
    Place(-90000.0f, 90000.0f, 10.0f);
    for (size_t i = 0; i < 3; ++i)
        Link(i);
    // The rectangle spans far more columns and rows than the 64 × 4 table, so walking it by true
    // cell would reach the same table cells again and again.
    EXPECT_EQ(Query(-1e9f, -1e9f, 1e9f, 1e9f).size(), 3u);
    // Node 0 sits in column 64, which wraps to table column 0, but its true column is outside the
    // query. Node 1 is in column 0, row 3, and is the only match.
    EXPECT_EQ(Query(0.0f, 0.0f, 99.0f, 1e9f), std::set<Node_Z*>{&nodes[1]});
}

TEST_F(GridTest, QueriesFilterByFlagsAndStopWhenFull)
{
    SetUpGrid(10, 10);
    for (int i = 0; i < 5; ++i) {
        Place(50.0f + 100.0f * i, 50.0f, 10.0f);
        Link(static_cast<size_t>(i));
    }
    // Node 1 now lacks the required flag and node 2 carries the excluded one, so of five nodes in
    // the row 0, 3 and 4 remain.
    nodes[1].flags &= ~Node_Z::kQueryable;
    nodes[2].flags |= Node_Z::kHidden;
    EXPECT_EQ(Query(0.0f, 0.0f, 999.0f, 99.0f, Node_Z::kQueryable, Node_Z::kHidden),
              (std::set<Node_Z*>{&nodes[0], &nodes[3], &nodes[4]}));

    // Room for two of the five nodes. The query stops at the capacity instead of writing past the
    // buffer.
    SeadResult small[2];
    SeadQuery query(small, 2, 0, 0, kMark);
    GrowSeadQueryRect(grid, query, 0.0f, 0.0f, 999.0f, 99.0f);
    EXPECT_EQ(query.count, 2);
    int marked = 0;
    for (const Node_Z& node : nodes)
        marked += (node.flags & kMark) != 0 ? 1 : 0;
    // Only nodes that got a place in the results may be marked. ClearSeadQueryMarks is given
    // nothing but the query, so a mark on a node left out of the results would never be removed.
    EXPECT_EQ(marked, 2);
    ClearSeadQueryMarks(query);
    for (const Node_Z& node : nodes)
        EXPECT_EQ(node.flags & kMark, 0u);
}

TEST_F(GridTest, GrowingAQueryReturnsEachNodeOnceAndFlagsOverlap)
{
    SetUpGrid(10, 10);
    Place(150.0f, 150.0f, 80.0f);   // straddles four cells
    Place(450.0f, 150.0f, 10.0f);
    Place(850.0f, 850.0f, 10.0f);
    for (size_t i = 0; i < 3; ++i)
        Link(i);

    SeadQuery query(results, 64, 0, 0, kMark);
    // The return value is the running total of the query, not the number of nodes this call added.
    EXPECT_EQ(GrowSeadQueryRect(grid, query, 100.0f, 100.0f, 120.0f, 120.0f), 1);
    EXPECT_EQ(results[0].overlap, 1);
    EXPECT_EQ(GrowSeadQueryRect(grid, query, 110.0f, 110.0f, 115.0f, 115.0f), 1);  // inside: no gather
    // The wider rectangle reaches column 4 and adds node 1. Node 0 is met again, but its mark
    // keeps it from being stored twice.
    EXPECT_EQ(GrowSeadQueryRect(grid, query, 100.0f, 100.0f, 460.0f, 220.0f), 2);

    Segment segment;
    Segment_Init(segment, Vec3f(100.0f, 0.0f, 100.0f), Vec3f(860.0f, 0.0f, 860.0f));
    // The diagonal ends at (860, 860), in the cell of node 2, which brings the total to 3.
    // Rectangles and segments can grow the same query.
    EXPECT_EQ(GrowSeadQueryBySegment(grid, query, segment), 3);
    std::set<Node_Z*> found;
    for (int32_t i = 0; i < query.count; ++i)
        found.insert(results[i].node);
    EXPECT_EQ(found.size(), 3u);
    ClearSeadQueryMarks(query);
    // Clearing also empties the query, so its results must be read before this call.
    EXPECT_EQ(query.count, 0);
}

TEST_F(GridTest, PushedNodesAreMarked)
{
    SetUpGrid(2, 2);
    // The node is never linked: pushing puts it in the results directly, without the grid. The
    // second push of the same node leaves the count at 1.
    Node_Z& node = Place(50.0f, 50.0f, 1.0f);
    SeadQuery query(results, 1, 0, 0, kMark);
    PushSeadQueryNode(query, node);
    PushSeadQueryNode(query, node);
    EXPECT_EQ(query.count, 1);
    EXPECT_EQ(results[0].overlap, 1);
    EXPECT_NE(node.flags & kMark, 0u);
    ClearSeadQueryMarks(query);
    EXPECT_EQ(node.flags & kMark, 0u);
}

TEST_F(GridTest, ExactLinkUsesOnlyTheCellsTheBoxOverlaps)
{
    SetUpGrid(10, 10);
    Node_Z& node = Place(500.0f, 500.0f, 300.0f);
    SeadBox box;
    box.centre = Vec3f(500.0f, 0.0f, 500.0f);
    // 1/√2, so that the two slanted axes have unit length.
    const float s = 0.70710677f;
    box.axes[0] = Vec3f(s, 0.0f, s);
    box.axes[1] = Vec3f(0.0f, 1.0f, 0.0f);
    box.axes[2] = Vec3f(-s, 0.0f, s);
    box.halfSizes = Vec3f(280.0f, 10.0f, 10.0f);  // a thin diagonal plank
    int32_t head = -1;
    SeadRect rect;
    grid.LinkNodeExact(head, node, box, rect);
    const int32_t used = UsedEntries();
    EXPECT_GT(used, 0);
    EXPECT_LT(used, 20);  // its square of cells is 6 × 6; the plank crosses the diagonal band
    // The rectangle comes from the box, not from the node's bounds. Along x the plank reaches 280
    // · 0.7071 + 10 · 0.7071 ≈ 205 from its centre, so 295..705, columns 2..7; z is the same.
    // Fewer cells are linked than the rectangle encloses.
    EXPECT_EQ(rect, (SeadRect{2, 2, 7, 7}));
    grid.UnlinkNode(rect, head);

    // A box well outside the 0..1000 extent still gets entries. The first link was undone above,
    // so the count belongs to this one alone.
    box.centre = Vec3f(-5000.0f, 0.0f, -5000.0f);
    grid.LinkNodeExact(head, node, box, rect);
    EXPECT_GT(UsedEntries(), 0);
}

// Without Init, linking leaves the head at -1 and queries find nothing, so callers need no check
// of their own. Init itself refuses zero columns.
TEST_F(GridTest, GridNotSetUpCollectsNothing)
{
    Node_Z& node = Place(50.0f, 50.0f, 10.0f);
    int32_t head = -1;
    SeadRect rect;
    grid.LinkNode(head, node, rect);
    EXPECT_EQ(head, -1);
    EXPECT_TRUE(Query(0.0f, 0.0f, 100.0f, 100.0f).empty());
    EXPECT_FALSE(grid.Init(0.0f, 0.0f, 0, 100.0f, 100.0f, 0, 1, 100.0f, 100.0f));
}

TEST_F(GridTest, CompactRebuildsTheFreeList)
{
    SetUpGrid(10, 10);
    for (int i = 0; i < 20; ++i) {
        Place(50.0f + 10.0f * i, 50.0f, 1.0f);
        Link(static_cast<size_t>(i));
    }
    // Only node 19 stays linked. Its circle covers x 239..241, a single cell, so exactly one entry
    // is in use.
    for (size_t i = 0; i < 19; ++i)
        grid.UnlinkNode(rects[i], heads[i]);
    grid.Compact(4);
    // Compact does not renumber entries, since heads[19] must go on naming its entry. The pool can
    // therefore only shrink to the last used entry plus the 4 spares asked for: with a head of 21
    // it would hold 21 + 1 + 4 = 26 entries, 25 of them free.
    EXPECT_EQ(grid.GetEntryCount(), static_cast<uint32_t>(grid.GetEntry(heads[19]).cell != -1 ? heads[19] + 1 + 4 : 0));
    EXPECT_EQ(grid.GetFreeCount(), static_cast<int32_t>(grid.GetEntryCount()) - 1);
    EXPECT_EQ(Query(0.0f, 0.0f, 999.0f, 999.0f).size(), 1u);
    grid.checkFlag = 1;
    grid.CheckFreeList();
}

TEST(SpheresIntersect, TouchingIsNotIntersecting)
{
    const float a[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const float touching[4] = {2.0f, 0.0f, 0.0f, 1.0f};
    const float overlapping[4] = {1.9f, 0.0f, 0.0f, 1.0f};
    EXPECT_FALSE(SpheresIntersect(a, touching));
    EXPECT_TRUE(SpheresIntersect(a, overlapping));
}

namespace {

/// The stored form of a grid, written as the world's big file carries it.
struct StoredGridBytes {
    // Minimum x and z, maximum x and z, then the reciprocals of the two spans.
    std::array<float, 6> header{0.0f, 0.0f, 200.0f, 200.0f, 1.0f / 200.0f, 1.0f / 200.0f};
    // Cell width and depth, followed by their reciprocals.
    std::array<float, 4> cell{100.0f, 100.0f, 0.01f, 0.01f};
    int32_t cols = 2;
    int32_t rows = 2;
    int32_t colMask = 1;
    int32_t rowMask = 1;
    int32_t freeHead = 1;
    int32_t freeCount = 1;
    // The first entry of each cell, or -1. Cell 3 is column 1, row 1 of the 2 × 2 table, and its
    // list starts at entry 0.
    std::vector<int32_t> cellHeads{-1, -1, -1, 0};
    // Word 0 links to the next entry of the same cell, word 3 is the table cell, word 4 packs
    // column and row as 16-bit halves, and word 5 is the node key. Entry 1 is free, so its cell is
    // -1.
    std::vector<std::vector<int32_t>> entries{{-1, -1, -1, 3, 1 | 1 << 16, 0x1234}, {-1, -1, -1, -1, 0, 0}};

    // Field order is the format: header, cell counts, cell sizes, masks and free list, then two
    // arrays, each preceded by its length. The default comes to 24 + 8 + 16 + 16 + 20 + 52 = 136
    // bytes.
    std::vector<uint8_t> Write() const
    {
        std::vector<uint8_t> bytes;
        ByteWriter w(bytes);
        for (float f : header)
            w.WriteF32(f);
        w.WriteU32(static_cast<uint32_t>(cols));
        w.WriteU32(static_cast<uint32_t>(rows));
        for (float f : cell)
            w.WriteF32(f);
        for (int32_t v : {colMask, rowMask, freeHead, freeCount})
            w.WriteU32(static_cast<uint32_t>(v));
        w.WriteU32(static_cast<uint32_t>(cellHeads.size()));
        for (int32_t head : cellHeads)
            w.WriteU32(static_cast<uint32_t>(head));
        w.WriteU32(static_cast<uint32_t>(entries.size()));
        for (const auto& entry : entries)
            for (int32_t word : entry)
                w.WriteU32(static_cast<uint32_t>(word));
        return bytes;
    }
};

} // namespace

TEST_F(GridTest, StoredGridLoadsAndResolvesNodeKeys)
{
    StoredGridBytes stored;
    // Cell 0 starts at entry 2, which is the one appended on the next line.
    stored.cellHeads[0] = 2;
    stored.entries.push_back({-1, -1, -1, 0, 0, 0x9999});  // a node the world does not hold
    const std::vector<uint8_t> bytes = stored.Write();
    ByteReader reader(bytes.data(), bytes.size());
    ASSERT_TRUE(grid.Load(reader));
    EXPECT_EQ(reader.Remaining(), 0u);
    EXPECT_EQ(grid.GetColumns(), 2);
    EXPECT_EQ(grid.GetEntry(0).nodeKey, 0x1234u);

    Node_Z& node = Place(150.0f, 150.0f, 10.0f);
    node.displaySeadEntry = 77;  // whatever the stored node said, the grid's entries decide
    // Key 0x1234 becomes the node; 0x9999 yields null, so entry 2 is taken out of its cell and
    // joins the free list, raising the free count from 1 to 2.
    grid.ResolveWith([&node](uint32_t key) { return key == 0x1234u ? &node : nullptr; });
    EXPECT_EQ(node.displaySeadEntry, 0);
    EXPECT_EQ(node.displaySeadRect, (SeadRect{1, 1, 1, 1}));
    EXPECT_EQ(grid.GetEntry(2).cell, -1);
    EXPECT_EQ(grid.GetFreeCount(), 2);
    EXPECT_EQ(Query(100.0f, 100.0f, 199.0f, 199.0f), std::set<Node_Z*>{&node});
    EXPECT_TRUE(Query(0.0f, 0.0f, 99.0f, 99.0f).empty());

    // The loaded free list serves new links, and the resolved node unlinks cleanly.
    Node_Z& other = Place(50.0f, 50.0f, 10.0f);
    // Index 1, because this is the second node placed; the resolved node keeps its head and
    // rectangle in its own display fields instead of heads[0] and rects[0].
    Link(1);
    EXPECT_EQ(Query(0.0f, 0.0f, 99.0f, 99.0f), std::set<Node_Z*>{&other});
    grid.UnlinkNode(node.displaySeadRect, node.displaySeadEntry);
    EXPECT_EQ(UsedEntries(), 1);
}

TEST_F(GridTest, BadStoredGridLeavesTheGridAsItWas)
{
    SetUpGrid(10, 10);
    Node_Z& node = Place(150.0f, 150.0f, 10.0f);
    Link(0);

    // A cut of 0 means the bytes are used whole; otherwise they are shortened to that length.
    struct Case { const char* what; StoredGridBytes stored; size_t cut; };
    std::vector<Case> cases;
    // 20 bytes end inside the six header floats, which take 24.
    cases.push_back({"cut short", StoredGridBytes{}, 20});
    StoredGridBytes loop;
    loop.entries[0][0] = 0;  // the cell list runs back into itself
    cases.push_back({"cell list loop", loop, 0});
    StoredGridBytes badMask;
    badMask.colMask = 7;
    cases.push_back({"mask wider than the table", badMask, 0});
    StoredGridBytes badCell;
    badCell.entries[0][3] = 9;
    cases.push_back({"cell index out of range", badCell, 0});
    StoredGridBytes badFree;
    badFree.freeCount = 5;
    cases.push_back({"free count", badFree, 0});
    StoredGridBytes hugeCount;
    // No cell heads are stored, although 2 × 2 cells call for four.
    hugeCount.cellHeads.clear();
    cases.push_back({"cell count disagrees", hugeCount, 0});
    StoredGridBytes stray;
    stray.cellHeads[3] = -1;  // entry 0 claims a cell that does not list it
    cases.push_back({"entry outside its cell list", stray, 0});
    StoredGridBytes inverse;
    inverse.cell[2] = -443.68f;  // no longer the reciprocal of the width
    cases.push_back({"inverse cell width disagrees", inverse, 0});
    StoredGridBytes tiny;
    tiny.cell = {0.5f, 0.5f, 2.0f, 2.0f};
    tiny.header[2] = 1.0f;
    tiny.header[3] = 1.0f;
    cases.push_back({"cells under one unit", tiny, 0});
    StoredGridBytes extent;
    extent.header[2] = 900.0f;  // not min + cols * width
    cases.push_back({"extent disagrees with the cells", extent, 0});
    StoredGridBytes far;
    far.header = {3.0e7f, 0.0f, 3.0e7f + 200.0f, 200.0f, 1.0f / 200.0f, 1.0f / 200.0f};
    cases.push_back({"origin past the world", far, 0});
    StoredGridBytes span;
    span.header[4] = 0.0f;
    cases.push_back({"empty span", span, 0});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = c.stored.Write();
        if (c.cut != 0)
            bytes.resize(c.cut);
        ByteReader reader(bytes.data(), bytes.size());
        EXPECT_FALSE(grid.Load(reader));
        // The stored grid has 2 columns and the live one 10, so this shows whether a refused load
        // replaced anything. The query then checks that the old cell lists still work.
        EXPECT_EQ(grid.GetColumns(), 10);
        EXPECT_EQ(Query(100.0f, 100.0f, 199.0f, 199.0f), std::set<Node_Z*>{&node});
    }
}

// Two damaged grids that once cost seconds and hundreds of megabytes: their stored inverse cell
// widths map every position to the far ends of the 16-bit cell range, so one node asked for the
// whole entry pool, 16 entries at a time.
TEST_F(GridTest, DamagedGridFixturesAreRefusedWithoutAllocating)
{
    SetUpGrid(4, 4);
    Node_Z& node = Place(150.0f, 150.0f, 10.0f);
    Link(0);
    const uint32_t poolBefore = grid.GetEntryCount();
    for (const char* name : {"scene/sead-stray-inverse-width.bin", "scene/sead-huge-inverse-width.bin"}) {
        SCOPED_TRACE(name);
        std::ifstream file(TestDataPath(name), std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        // A file that could not be opened would read as empty and be refused for the wrong reason,
        // so the size is checked first. 136 bytes is the size of a default StoredGridBytes.
        ASSERT_EQ(bytes.size(), 136u);
        ByteReader reader(bytes.data(), bytes.size());
        EXPECT_FALSE(grid.Load(reader));
        EXPECT_EQ(grid.GetColumns(), 4);
        EXPECT_EQ(grid.GetEntryCount(), poolBefore);
        EXPECT_EQ(Query(100.0f, 100.0f, 199.0f, 199.0f), std::set<Node_Z*>{&node});
    }
}

TEST_F(GridTest, NodeOverMoreCellsThanThePoolHoldsStopsAtTheCap)
{
    SetUpGrid(4, 4);
    // A radius from a damaged node: its square covers the whole 16-bit cell range.
    Place(0.0f, 0.0f, 1.0e9f);
    Link(0);
    EXPECT_EQ(grid.GetEntryCount(), static_cast<uint32_t>(SeadHandle_Z::kMaxEntries));
    // A plain link that runs out of pool keeps the entries it already has, and they still unlink
    // as a whole. Unlinking frees them without shrinking the pool.
    EXPECT_EQ(UsedEntries(), SeadHandle_Z::kMaxEntries);
    EXPECT_EQ(grid.GetFreeCount(), 0);
    grid.UnlinkNode(rects[0], heads[0]);
    EXPECT_EQ(UsedEntries(), 0);
    EXPECT_EQ(grid.GetFreeCount(), SeadHandle_Z::kMaxEntries);
}

TEST_F(GridTest, LinkingGrowsThePoolInStepsOfSixteen)
{
    SetUpGrid(8, 8);
    Place(400.0f, 400.0f, 250.0f);  // 6 x 6 cells
    Link(0);
    // x and z both cover 150..650, cells 1..6, so 36 entries are needed. Three steps of 16 make
    // 48, which leaves 12 free.
    EXPECT_EQ(UsedEntries(), 36);
    EXPECT_EQ(grid.GetEntryCount(), 48u);
    EXPECT_EQ(grid.GetFreeCount(), 12);
}

TEST_F(GridTest, ExactBoxOverMoreCellsThanThePoolHoldsIsLeftUnlinked)
{
    SetUpGrid(4, 4);
    Node_Z& node = Place(0.0f, 0.0f, 1.0f);
    const SeadBox box{{0.0f, 0.0f, 0.0f}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {1.0e7f, 1.0f, 1.0e7f}};
    // The box spans 2e7 / 100 = 200000 cells each way. Unlike LinkNode, which links up to the cap,
    // the exact link is all or nothing: no entry is allocated and head and rectangle stay empty.
    grid.LinkNodeExact(heads[0], node, box, rects[0]);
    EXPECT_EQ(heads[0], -1);
    EXPECT_EQ(rects[0], SeadRect{});
    EXPECT_EQ(grid.GetEntryCount(), 0u);
}

TEST_F(GridTest, StoredGridFarFromTheOriginLoadsDespiteRoundedEdges)
{
    // Out there a float holds whole units only: the stored far edge is the rounded sum.
    StoredGridBytes stored;
    const float minX = 9000001.0f;
    const float width = 33.3f;
    // 9000001 + 66.6 is rounded to 9000068, so the stored edges are 67 apart while two cells
    // measure 66.6. The extent check has to tolerate that difference and still refuse one like the
    // 900 above.
    stored.header = {minX, 0.0f, minX + width * 2.0f, 200.0f, 1.0f / (width * 2.0f), 1.0f / 200.0f};
    stored.cell = {width, 100.0f, 1.0f / width, 0.01f};
    const std::vector<uint8_t> bytes = stored.Write();
    ByteReader reader(bytes.data(), bytes.size());
    EXPECT_TRUE(grid.Load(reader));
    EXPECT_EQ(grid.GetColumns(), 2);
}
