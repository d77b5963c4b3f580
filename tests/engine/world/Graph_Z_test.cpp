/*
 * Exercises whole graphs: their global linked list, loading from a binary payload, and the
 * building and copying of vertices and edges in a level. Payloads are not stored as bytes but made
 * from a short text, so the reader is tested against the writer of the tools. New graphs join the
 * end of one list shared by the process, and the list tests compare it whole, so they rely on no
 * graph being alive when they start.
 */
#include "engine/world/Graph_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/maths/CRandom.h"
#include "tools/payloads/GraphText.h"

#include <gtest/gtest.h>

#include <memory>
#include <queue>
#include <string>
#include <vector>

namespace {

// Follows the forward links only; the backward links have to be checked separately with
// GetPrevious.
std::vector<Graph_Z*> Walk()
{
    std::vector<Graph_Z*> graphs;
    for (Graph_Z* g = Graph_Z::GetList().first; g != nullptr; g = g->GetNext())
        graphs.push_back(g);
    return graphs;
}

std::vector<uint8_t> PayloadOf(const char* text)
{
    GraphText graph;
    std::string error;
    std::vector<uint8_t> bytes;
    // EXPECT does not leave the function, so after a failure the caller still gets whatever bytes
    // there are, and its own checks fail as well.
    EXPECT_TRUE(GraphText::Parse(text, graph, error)) << error;
    EXPECT_TRUE(WriteGraphPayload(graph, bytes, error)) << error;
    return bytes;
}

bool LoadInto(Graph_Z& graph, const std::vector<uint8_t>& bytes)
{
    ByteReader reader(bytes.data(), bytes.size());
    // Leftover bytes count as failure too, which catches a reader that stops early or skips a
    // field while still reporting success.
    return graph.Load(reader) && reader.Remaining() == 0;
}

// A level of capacity n vertices and e edges with vertices along x.
void Line(GraphLevel_Z& level, uint32_t n, uint32_t e)
{
    level.AllocateArrays(n, e);
    for (uint32_t i = 0; i < n; ++i)
        level.AddVertex({static_cast<float>(i), 0.0f, 0.0f});
}

} // namespace

TEST(GraphList, DestroyingTheMiddleGraphKeepsTheListLinked)
{
    auto a = std::make_unique<Graph_Z>();
    auto b = std::make_unique<Graph_Z>();
    auto c = std::make_unique<Graph_Z>();
    EXPECT_EQ(Walk(), (std::vector<Graph_Z*>{a.get(), b.get(), c.get()}));
    EXPECT_EQ(a->type, 17);
    // The cursor is put on the graph about to die, so that its destructor has to move it on to the
    // next one, c, rather than leave it dangling.
    Graph_Z::GetList().cursor = b.get();
    b.reset();
    EXPECT_EQ(Walk(), (std::vector<Graph_Z*>{a.get(), c.get()}));
    EXPECT_EQ(c->GetPrevious(), a.get());
    EXPECT_EQ(Graph_Z::GetList().cursor, c.get());
    a.reset();
    EXPECT_EQ(Graph_Z::GetList().first, c.get());
    EXPECT_EQ(c->GetPrevious(), nullptr);
    c.reset();
    EXPECT_EQ(Graph_Z::GetList().first, nullptr);
    EXPECT_EQ(Graph_Z::GetList().last, nullptr);
}

TEST(GraphList, MinimizeLeavesOneEmptyLevelAndMovesTheGraphLast)
{
    auto a = std::make_unique<Graph_Z>();
    auto b = std::make_unique<Graph_Z>();
    a->SetLevelCount(3);
    // The vertices sit in the last level, one of those that Minimize has to drop.
    Line(a->GetLevel(2), 5, 0);
    a->Minimize();
    EXPECT_EQ(a->GetLevelCount(), 1);
    EXPECT_TRUE(a->GetLevel(0).IsEmpty());
    EXPECT_EQ(Walk(), (std::vector<Graph_Z*>{b.get(), a.get()}));
    EXPECT_EQ(b->GetNext(), a.get());
}

TEST(GraphList, ResetFlagsRestoresTheInitialFlagsAndForgetsTheLastSearch)
{
    Graph_Z graph;
    graph.SetLevelCount(2);
    for (int32_t l = 0; l < 2; ++l) {
        GraphLevel_Z& level = graph.GetLevel(l);
        Line(level, 3, 0);
        for (uint32_t i = 0; i < 3; ++i) {
            // Each vertex gets a value of its own, so mixed-up vertices or levels would show:
            // vertex 2 of level 1 gets 0x201.
            level.GetVertex(i)->initialFlags = 0x100u * i + static_cast<uint32_t>(l);
            level.GetVertex(i)->flags = 0xDEADBEEF;
        }
        // A reverse search sets both the remembered start and the direction; without it the checks
        // after the reset would hold trivially.
        level.FindShortestDistances({level.GetVertex(0), true});
    }
    graph.ResetFlags();
    for (int32_t l = 0; l < 2; ++l) {
        GraphLevel_Z& level = graph.GetLevel(l);
        EXPECT_EQ(level.GetLastSearchStart(), nullptr);
        EXPECT_FALSE(level.GetLastSearchReverse());
        for (uint32_t i = 0; i < 3; ++i)
            EXPECT_EQ(level.GetVertex(i)->flags, 0x100u * i + static_cast<uint32_t>(l));
    }
}

TEST(GraphRead, ReadsVerticesEdgesTextsAndTheGrid)
{
    Graph_Z graph;
    // The vertex text "a;b[c]" must come out as "a\n\rbc": the semicolon becomes a line break of
    // two characters and the brackets vanish.
    ASSERT_TRUE(LoadInto(graph, PayloadOf("value 7\nlevel\n"
                                          "vertex 0 0 0 0x10 a;b[c]\nvertex 10 1 0\nvertex 10 2 10 3\n"
                                          "edge 0 1\nedge 1 2 oneway\n")));
    EXPECT_EQ(graph.graphValue, 7u);
    GraphLevel_Z& level = graph.GetLevel(0);
    ASSERT_EQ(level.GetVertexCount(), 3u);
    ASSERT_EQ(level.GetEdgeCount(), 2u);
    EXPECT_EQ(level.GetVertexRoom(), 3u);
    const GraphVertex_Z& v0 = *level.GetVertex(0);
    EXPECT_EQ(v0.flags, 0x10u);
    EXPECT_EQ(v0.initialFlags, 0x10u);
    EXPECT_EQ(v0.text.bytes, std::string("a\n\rbc"));
    EXPECT_EQ(v0.neighbours, (std::vector<GraphVertex_Z*>{level.GetVertex(1)}));
    // The two-way edge 0 is listed at both its ends, the one-way edge 1 only at vertex 1. That is
    // why vertex 2 has no links although an edge leads to it.
    EXPECT_EQ(level.GetVertex(1)->edges, (std::vector<GraphEdge*>{level.GetEdge(0), level.GetEdge(1)}));
    EXPECT_EQ(level.GetVertex(2)->LinkCount(), 0u);
    EXPECT_EQ(level.GetVertex(2)->number, 2u);
    EXPECT_FLOAT_EQ(level.GetVertex(2)->position.z, 10.0f);
    EXPECT_EQ(level.GetEdge(1)->flags, 0u);
    EXPECT_EQ(level.GetEdge(0)->flags, GraphEdge::kTwoWay);
    EXPECT_FLOAT_EQ(level.boxMax.x, 10.0f);
    EXPECT_EQ(level.GetGridSize(), 10u);
    EXPECT_EQ(level.FindNearestVertex({10.0f, 2.0f, 9.0f}, 0), level.GetVertex(2));
    EXPECT_FALSE(level.IsShared());
}

TEST(GraphRead, AnEmptyLevelReadsNoVertexBlockButEverythingAfterIt)
{
    // Level 0 has no vertices: its grid words, box and skipped words are read, and level 1 follows.
    Graph_Z graph;
    // The box line gives the minimum and then the maximum, so boxMax.z is 6. Level 1 reads
    // correctly only if level 0 consumed exactly its own words.
    ASSERT_TRUE(LoadInto(graph, PayloadOf("level\nbox 1 2 3 4 5 6\nlevel\nvertex 1 1 1\n")));
    ASSERT_EQ(graph.GetLevelCount(), 2);
    EXPECT_TRUE(graph.GetLevel(0).IsEmpty());
    EXPECT_EQ(graph.GetLevel(0).GetGrid(), nullptr);
    EXPECT_FLOAT_EQ(graph.GetLevel(0).boxMax.z, 6.0f);
    EXPECT_EQ(graph.GetLevel(1).GetVertexCount(), 1u);
}

TEST(GraphRead, AGraphLoadedWithItsLevelCountKeepsItsLevelArray)
{
    Graph_Z graph;
    // A new graph already has one level and the payload holds one, so the array must not be
    // reallocated: pointers to the level stay valid across the load.
    const GraphLevel_Z* before = &graph.GetLevel(0);
    ASSERT_TRUE(LoadInto(graph, PayloadOf("level\nvertex 0 0 0\nvertex 1 0 0\nedge 0 1\n")));
    EXPECT_EQ(&graph.GetLevel(0), before);
    EXPECT_EQ(graph.GetLevel(0).GetVertexCount(), 2u);
    // Loading again into a filled graph replaces its content, here with a different level count.
    ASSERT_TRUE(LoadInto(graph, PayloadOf("level\nlevel\nvertex 0 0 0\n")));
    EXPECT_EQ(graph.GetLevelCount(), 2);
}

TEST(GraphRead, DamagedPayloadsAreRefusedAndLeaveTheGraphAsItWas)
{
    const std::vector<uint8_t> good = PayloadOf("value 3\nlevel\nvertex 0 0 0 0 x\nvertex 4 0 4\nedge 0 1\n");
    // Offsets: header 12, level counts 16, skipped word 4, then vertex 0: flags 4, links 1, length 4.
    const size_t vertexCount = 12, linkCount = 12 + 16 + 4 + 4, textLength = linkCount + 1;
    // The text of vertex 0 is the single byte "x", hence the + 1. This gives 36 for the link
    // count, 37 for the text length and 42 for the first edge index, with the neighbour index 4
    // bytes later. A change to the payload text or layout moves these offsets.
    const size_t edgeIndex = textLength + 4 + 1;
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
        bool byte;
    };
    const Case cases[] = {
        {"vertex count past the bytes", vertexCount, 0x10000000u, false},
        {"text length past the bytes", textLength, 0xFFFFFFF0u, false},
        {"edge index past the edges", edgeIndex, 5, false},
        {"neighbour index past the vertices", edgeIndex + 4, 9, false},
        {"more links than stored", linkCount, 200, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bad = good;
        // The link count is one byte; the other fields are 32-bit words, lowest byte first, so 5
        // is written as 05 00 00 00.
        if (c.byte)
            bad[c.at] = static_cast<uint8_t>(c.value);
        else
            for (int i = 0; i < 4; ++i)
                bad[c.at + static_cast<size_t>(i)] = static_cast<uint8_t>(c.value >> (8 * i));
        Graph_Z graph;
        // Differs from the 3 in the payload, so a value stored before the damage is noticed would
        // show.
        graph.graphValue = 1;
        ByteReader reader(bad.data(), bad.size());
        EXPECT_FALSE(graph.Load(reader));
        EXPECT_EQ(graph.graphValue, 1u);
        EXPECT_EQ(graph.GetLevelCount(), 1);
        EXPECT_TRUE(graph.GetLevel(0).IsEmpty());
    }
    // Every proper prefix has to fail, from no bytes at all to one byte short: nothing at the end
    // of a payload is optional.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        Graph_Z graph;
        ByteReader reader(good.data(), cut);
        EXPECT_FALSE(graph.Load(reader)) << cut;
    }
}

TEST(GraphBuild, EdgesAreListedWhereEachBuilderListsThem)
{
    GraphLevel_Z level;
    Line(level, 4, 5);
    GraphVertex_Z* v[4] = {level.GetVertex(0), level.GetVertex(1), level.GetVertex(2), level.GetVertex(3)};
    // A one-way edge from AddEdge is listed at its first vertex only.
    EXPECT_TRUE(level.AddEdge(v[0], v[1], false));
    // The pair is already joined; neither the swapped order nor the other direction setting makes
    // it a new edge.
    EXPECT_FALSE(level.AddEdge(v[1], v[0], true));
    EXPECT_EQ(v[0]->edges.size(), 1u);
    EXPECT_TRUE(v[1]->edges.empty());
    // AddEdgeByIndex lists a one-way edge at its second vertex, the opposite of AddEdge. Swapping
    // one builder for the other would turn such edges round.
    EXPECT_TRUE(level.AddEdgeByIndex(1, 2, false));
    EXPECT_TRUE(v[1]->edges.empty());
    EXPECT_EQ(v[2]->neighbours, (std::vector<GraphVertex_Z*>{v[1]}));
    EXPECT_TRUE(level.AddEdge(v[2], v[3], true));
    EXPECT_EQ(v[3]->neighbours, (std::vector<GraphVertex_Z*>{v[2]}));
    EXPECT_TRUE(level.AddEdge(v[3], v[3], false));
    EXPECT_EQ(v[3]->neighbours.back(), v[3]);
    // Takes the fifth and last edge slot, so the unused pair 1 - 3 below fails for want of room,
    // not as a duplicate.
    EXPECT_TRUE(level.AddEdge(v[0], v[2], true));
    EXPECT_FALSE(level.AddEdge(v[1], v[3], true));   // no free edge slot
    EXPECT_EQ(level.GetEdgeCount(), 5u);
    EXPECT_FALSE(level.AddEdgeByIndex(0, 4, true));
    // Vertex 2 has the most links: to 1, 3 and 0.
    EXPECT_EQ(level.GetMaxLinkCount(), 3u);
    // Stored as 0 - 2 but asked for as 2 - 0: the order of the ends does not matter.
    EXPECT_EQ(level.FindEdge(v[2], v[0]), level.GetEdge(4));
    EXPECT_EQ(level.GetEdgeIndex(level.GetEdge(4)), 4);
    // One past the last of the four vertices, the first address that must not yield an index.
    EXPECT_EQ(level.GetVertexIndex(v[0] + 4), -1);
    EXPECT_EQ(level.AddVertex({}), nullptr);

    // Vertex 0 already lists edges 0 and 4, so the count stays at 2.
    GraphVertex_AddLink(level.GetEdge(0), *v[0]);
    EXPECT_EQ(v[0]->edges.size(), 2u);   // linked twice, listed once
}

TEST(GraphBuild, AVertexTakesAtMost255Links)
{
    GraphLevel_Z level;
    Line(level, 1, 256);
    GraphVertex_Z& v = *level.GetVertex(0);
    // Edges outside the level let the limit be tested on the vertex alone. Each joins v to itself,
    // yet they count separately because they are different objects.
    GraphEdge edges[256];
    for (GraphEdge& e : edges)
        e.first = e.second = &v;
    for (uint32_t i = 0; i < 255; ++i)
        EXPECT_TRUE(GraphVertex_AddLink(&edges[i], v));
    EXPECT_FALSE(GraphVertex_AddLink(&edges[255], v));
    EXPECT_EQ(v.LinkCount(), 255u);

    GraphLevel_Z wide;
    // Room for 257 edges, so that a refusal below can only come from the link limit.
    Line(wide, 257, 257);
    for (uint32_t i = 1; i <= 255; ++i)
        ASSERT_TRUE(wide.AddEdgeByIndex(i, 0, false));   // listed at 0
    EXPECT_FALSE(wide.AddEdgeByIndex(256, 0, false));
    // A two-way edge needs a place at both ends; vertex 0 is full, so the whole edge is refused.
    EXPECT_FALSE(wide.AddEdge(wide.GetVertex(256), wide.GetVertex(0), true));
    // Accepting this pair also shows that the two refused calls left no edge behind; the total is
    // 255 + 1.
    EXPECT_TRUE(wide.AddEdge(wide.GetVertex(256), wide.GetVertex(0), false));   // listed at 256 only
    EXPECT_EQ(wide.GetEdgeCount(), 256u);
}

TEST(GraphBuild, CopiesShareLinksButOwnTheirArraysAndTakeOverFreesOnce)
{
    GraphLevel_Z source;
    Line(source, 3, 2);
    source.AddEdge(source.GetVertex(0), source.GetVertex(1), true);
    source.AddEdge(source.GetVertex(1), source.GetVertex(2), true);
    source.ResetLinkWeights();
    GraphVertex_Z copy;
    // The copy points to the same edges from an array of its own, and the weights are left out.
    GraphVertex_Copy(copy, *source.GetVertex(1));
    EXPECT_EQ(copy.edges, source.GetVertex(1)->edges);
    EXPECT_NE(copy.edges.data(), source.GetVertex(1)->edges.data());
    EXPECT_TRUE(copy.weights.empty());

    GraphLevel_Z level;
    level.CopyFrom(source);
    ASSERT_EQ(level.GetVertexCount(), 3u);
    // Links in the copied level must lead to its own vertices, not back into the source.
    EXPECT_EQ(level.GetVertex(1)->neighbours,
              (std::vector<GraphVertex_Z*>{level.GetVertex(0), level.GetVertex(2)}));
    EXPECT_EQ(level.GetVertex(1)->edges[1], level.GetEdge(1));
    EXPECT_EQ(level.GetEdge(1)->second, level.GetVertex(2));
    EXPECT_NE(level.GetGrid(), nullptr);

    GraphLevel_Z owner;
    // Locals are destroyed in reverse order, so owner frees the arrays before level is destroyed.
    // Level is marked shared so that it does not free them again.
    owner.TakeOver(level);
    EXPECT_TRUE(level.IsShared());
    EXPECT_FALSE(owner.IsShared());
    EXPECT_EQ(owner.GetVertex(1)->neighbours[0], owner.GetVertex(0));
    EXPECT_EQ(level.GetVertex(0), owner.GetVertex(0));   // the source still looks at them
}

TEST(GraphBuild, RandomVerticesComeFromTheSharedRuleAndNoneOnAnEmptyLevel)
{
    GraphLevel_Z level;
    CRandom random;
    EXPECT_EQ(level.GetRandomVertex(random), nullptr);
    Line(level, 7, 0);
    // A fresh generator starts the same sequence as random did. The comparison therefore also
    // proves that the call on the empty level drew no number.
    CRandom reference;
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(level.GetRandomVertex(random), level.GetVertex(static_cast<uint32_t>(reference.Next()) % 7));
}
