/*
 * Checks the manifest's graph line, which reads a text file of levels, vertices and edges and
 * writes it as a Graph_Z payload. The first test loads such a payload back and looks at its
 * vertices and grid; the second gives lines and files that must be refused. Both set fileFolder
 * before Parse(), since the graph file is looked up there.
 */
#include "tools/bigfile/BigFileManifest.h"

#include "engine/kernel/ByteReader.h"
#include "engine/world/Graph_Z.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(BigFileGraphLine, WritesTheGraphPayloadWithItsCellGrid)
{
    TempFolder folder;
    folder.Write("roads.graph.txt", "value 4\nlevel\nvertex 0 0 0 1 start;here\nvertex 50 0 0\nvertex 50 0 50 2\n"
                                    "edge 0 1\nedge 1 2 oneway\n");
    BigFileManifest manifest;
    manifest.fileFolder = folder.Path();
    std::string error;
    ASSERT_TRUE(manifest.Parse("block\nobject Graph_Z G\n    graph roads.graph.txt\n", error)) << error;
    const std::vector<uint8_t>& payload = manifest.blocks[0].objects[0].payload;
    Graph_Z graph;
    ByteReader cursor(payload.data(), payload.size());
    ASSERT_TRUE(graph.Load(cursor));
    EXPECT_EQ(cursor.Remaining(), 0u);
    EXPECT_EQ(graph.graphValue, 4u);
    const GraphLevel_Z& level = graph.GetLevel(0);
    EXPECT_EQ(level.GetVertexCount(), 3u);
    // A semicolon in the file's text becomes a line break of \n and then \r.
    EXPECT_EQ(level.GetVertex(0)->text.bytes, "start\n\rhere");
    EXPECT_EQ(level.GetVertex(2)->flags, 2u);
    EXPECT_EQ(level.GetGridSize(), 10u);
    ASSERT_NE(level.GetCell({1.0f, 0.0f, 1.0f}), nullptr);
    // The cell points to the level's own vertex, not to a copy. The point asked for is one unit
    // along x and z from vertex 0 at the origin.
    EXPECT_EQ(level.GetCell({1.0f, 0.0f, 1.0f})->vertices[0], level.GetVertex(0));
}

TEST(BigFileGraphLine, RefusesWrongWordsFilesTextsAndJoinedPairs)
{
    TempFolder folder;
    // In turn, these hold a vertex with two coordinates, a pair of vertices joined twice in
    // opposite order, and a vertex before any level.
    folder.Write("bad.graph.txt", "level\nvertex 0 0\n");
    folder.Write("twice.graph.txt", "level\nvertex 0 0 0\nvertex 1 0 0\nedge 0 1\nedge 1 0\n");
    folder.Write("early.graph.txt", "vertex 0 0 0\n");
    for (const char* line : {"graph", "graph a b", "graph missing.txt", "graph ../x.txt", "graph bad.graph.txt",
                             "graph twice.graph.txt", "graph early.graph.txt"}) {
        SCOPED_TRACE(line);
        BigFileManifest manifest;
        manifest.fileFolder = folder.Path();
        std::string error;
        EXPECT_FALSE(manifest.Parse(std::string("block\nobject Graph_Z A\n") + line + "\n", error));
        EXPECT_EQ(error.rfind("line 3: ", 0), 0u) << error;
    }
}
