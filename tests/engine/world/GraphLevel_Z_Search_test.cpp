/*
 * Checks the shortest-distance search and the nearest-vertex lookup of a level. Random weighted
 * graphs are searched and compared, vertex by vertex, with a slow reference that reads the same
 * link and weight arrays. Small hand-built graphs then pin down when a repeated search is skipped,
 * how masks and filters shut out vertices or links, and what the lookup answers with and without a
 * cell grid. Results are read back from the vertices themselves, so each search overwrites what
 * the one before it left there.
 */
#include "engine/world/GraphLevel_Z.h"

#include "engine/maths/CRandom.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A plain reference: Bellman-Ford over every link, forward or reverse weights.
std::vector<float> ReferenceDistances(const GraphLevel_Z& level, uint32_t start, bool reverse, uint32_t mask)
{
    const uint32_t n = level.GetVertexCount();
    std::vector<float> d(n, GraphVertex_Z::kFar);
    d[start] = 0.0f;
    // A shortest path visits no vertex twice and so has at most n - 1 links; n passes are enough
    // for every distance to settle.
    for (uint32_t pass = 0; pass < n; ++pass) {
        for (uint32_t i = 0; i < n; ++i) {
            const GraphVertex_Z& v = *level.GetVertex(i);
            // Unreached vertices have nothing to pass on, and masked ones are not left again. The
            // start is exempt: its own flags do not stop the search.
            if (d[i] >= GraphVertex_Z::kFar || (i != start && (v.flags & mask) != 0))
                continue;
            for (uint32_t k = 0; k < v.LinkCount(); ++k) {
                const uint32_t j = static_cast<uint32_t>(level.GetVertexIndex(v.neighbours[k]));
                if ((level.GetVertex(j)->flags & mask) != 0)
                    continue;
                // The weights array holds the forward weights of all links first, then the reverse
                // ones. With 2 links, link 1 reads weights[1] forward and weights[3] in reverse.
                const float w = v.weights[reverse ? v.LinkCount() + k : k];
                if (d[i] + w < d[j])
                    d[j] = d[i] + w;
            }
        }
    }
    return d;
}

void RandomGraph(GraphLevel_Z& level, CRandom& random, uint32_t n, uint32_t e)
{
    level.AllocateArrays(n, e);
    for (uint32_t i = 0; i < n; ++i)
        level.AddVertex({static_cast<float>(random.Next() % 100), 0.0f, static_cast<float>(random.Next() % 100)});
    // Both ends are drawn freely, so an edge may join a vertex to itself or repeat a pair. Results
    // are not checked: a refused edge only makes the graph sparser.
    for (uint32_t i = 0; i < e; ++i)
        level.AddEdgeByIndex(static_cast<uint32_t>(random.Next()) % n, static_cast<uint32_t>(random.Next()) % n,
                             random.Next() % 3 != 0);
    // The loop below overwrites only entries that exist, so the weights must be laid out first.
    level.ResetLinkWeights();
    for (uint32_t i = 0; i < n; ++i)
        for (float& w : level.GetVertex(i)->weights)
            w = 0.5f + static_cast<float>(random.Next() % 40);
}

} // namespace

TEST(GraphSearch, DistancesMatchAReferenceOnRandomWeightedGraphs)
{
    // One generator serves all rounds, so that each round goes on in the sequence instead of
    // repeating the first graph.
    CRandom random;
    for (uint32_t round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        GraphLevel_Z level;
        RandomGraph(level, random, 40, 90);
        const bool reverse = round % 2 == 1;
        // Direction alternates by 2 and the mask by 3, so all four combinations occur: round 0 is
        // forward and masked, 1 reverse, 2 forward, 3 reverse and masked.
        const uint32_t mask = round % 3 == 0 ? 0x4u : 0u;
        // Vertices 5, 12, 19, 26 and 33 are flagged even in rounds with mask 0, where the flags
        // must have no effect.
        for (uint32_t i = 5; i < 40; i += 7)
            level.GetVertex(i)->flags = 0x4;
        GraphSearchRequest request{level.GetVertex(0), reverse, true, mask};
        level.FindShortestDistances(request);
        const std::vector<float> expected = ReferenceDistances(level, 0, reverse, mask);
        for (uint32_t i = 0; i < 40; ++i)
            EXPECT_FLOAT_EQ(level.GetVertex(i)->searchDistance, expected[i]) << i;
    }
}

TEST(GraphSearch, ASecondSearchFromTheSameStartDoesNothingUnlessAsked)
{
    GraphLevel_Z level;
    level.AllocateArrays(3, 2);
    for (int i = 0; i < 3; ++i)
        level.AddVertex({});
    level.AddEdgeByIndex(0, 1, true);
    level.AddEdgeByIndex(1, 2, true);
    level.ResetLinkWeights();
    // Vertex 1 links to 0 and then to 2: leaving it costs 2 forward and 5 in reverse. With 1 for
    // the link from 0, vertex 2 is at 3 or at 6.
    level.GetVertex(1)->weights = {2.0f, 2.0f, 5.0f, 5.0f};
    GraphSearchRequest request{level.GetVertex(0)};
    level.FindShortestDistances(request);
    EXPECT_FLOAT_EQ(level.GetVertex(2)->searchDistance, 3.0f);
    // A value no search would produce here shows whether the next call wrote to the vertex.
    level.GetVertex(2)->searchDistance = 99.0f;
    level.FindShortestDistances(request);
    EXPECT_FLOAT_EQ(level.GetVertex(2)->searchDistance, 99.0f);
    request.recompute = true;
    level.FindShortestDistances(request);
    EXPECT_FLOAT_EQ(level.GetVertex(2)->searchDistance, 3.0f);
    // Same start, but the other direction: that alone brings a new search, without the recompute
    // flag.
    request = {level.GetVertex(0), true};
    level.FindShortestDistances(request);
    EXPECT_FLOAT_EQ(level.GetVertex(2)->searchDistance, 6.0f);
    EXPECT_FLOAT_EQ(level.GetSearchDistance({}), GraphVertex_Z::kFar);
}

TEST(GraphSearch, ExcludedVerticesAndFilteredLinksAreNeverPassedThrough)
{
    // 0 - 1 - 2 and 0 - 3 - 2, the way through 1 shorter.
    GraphLevel_Z level;
    level.AllocateArrays(4, 4);
    for (int i = 0; i < 4; ++i)
        level.AddVertex({});
    level.AddEdgeByIndex(0, 1, true);
    level.AddEdgeByIndex(1, 2, true);
    level.AddEdgeByIndex(0, 3, true);
    level.AddEdgeByIndex(3, 2, true);
    level.ResetLinkWeights();
    // Leaving vertex 3 now costs 4, so the way through it to 2 is 1 + 4 = 5, against 1 + 1 = 2
    // through vertex 1.
    level.GetVertex(3)->weights.assign(4, 4.0f);
    level.GetVertex(1)->flags = 0x2;
    level.FindShortestDistances({level.GetVertex(0), false, true, 0x2});
    EXPECT_FLOAT_EQ(level.GetVertex(1)->searchDistance, GraphVertex_Z::kFar);
    EXPECT_FLOAT_EQ(level.GetVertex(2)->searchDistance, 5.0f);

    GraphSearchRequest byFilter{level.GetVertex(0), false, true};
    byFilter.vertexFilter = [](const GraphVertex_Z& v) { return v.flags == 0; };
    level.FindShortestDistances(byFilter);
    EXPECT_FLOAT_EQ(level.GetVertex(2)->searchDistance, 5.0f);

    level.GetVertex(1)->flags = 0;
    GraphSearchRequest byLink{level.GetVertex(0), false, true};
    // Only edge 0 - 3 has vertex 3 as its second end. Edge 3 - 2 passes the filter and can still
    // be walked from 2 to 3, giving 1 + 1 + 1 = 3.
    byLink.linkFilter = [](const GraphEdge& e) { return e.second->number != 3; };
    level.FindShortestDistances(byLink);
    EXPECT_FLOAT_EQ(level.GetVertex(3)->searchDistance, 3.0f);   // reached the long way, through 2
}

TEST(GraphNearest, ACellOfOneVertexAnswersItWhateverTheMask)
{
    GraphLevel_Z level;
    level.AllocateArrays(3, 0);
    level.AddVertex({0.0f, 0.0f, 0.0f})->flags = 1;
    level.AddVertex({100.0f, 0.0f, 100.0f})->flags = 1;
    level.AddVertex({100.0f, 0.0f, 90.0f});
    level.boxMin = {0.0f, 0.0f, 0.0f};
    level.boxMax = {100.0f, 0.0f, 100.0f};
    level.BuildCellGrid();
    EXPECT_EQ(level.GetGridBytes() > 0, true);
    EXPECT_EQ(level.FindNearestVertex({1.0f, 0.0f, 1.0f}, 1), level.GetVertex(0));
    // The corner cell lists 1 and 2: the mask keeps 1 out.
    EXPECT_EQ(level.FindNearestVertex({99.0f, 0.0f, 99.0f}, 1), level.GetVertex(2));
    EXPECT_EQ(level.GetCell({-20.0f, 0.0f, 5.0f}), nullptr);
}

TEST(GraphNearest, WithoutACellEveryVertexIsTestedAndTheFirstWinsATie)
{
    GraphLevel_Z level;
    level.AllocateArrays(3, 0);
    level.AddVertex({-1.0f, 0.0f, 0.0f})->flags = 4;
    level.AddVertex({1.0f, 0.0f, 0.0f});
    level.AddVertex({-1.0f, 0.0f, 0.0f});
    EXPECT_EQ(level.FindNearestVertex({0.0f, 0.0f, 0.0f}, 0), level.GetVertex(0));
    // All three vertices are at distance 1. The mask drops vertex 0, and 1 comes before 2.
    EXPECT_EQ(level.FindNearestVertex({0.0f, 0.0f, 0.0f}, 4), level.GetVertex(1));
    level.SetVertexFlags(4);
    EXPECT_EQ(level.FindNearestVertex({0.0f, 0.0f, 0.0f}, 4), level.GetVertex(0));   // none passes
    GraphLevel_Z empty;
    EXPECT_EQ(empty.FindNearestVertex({}, 0), nullptr);
}
