/*
 * Builds a big file holding one small graph, then checks what the tool's graph queries print for
 * it. SetUp writes the graph text, has the manifest parsed and written out, and keeps the
 * resulting path in `file`. Run puts the fixed words in front of a query and hands back the
 * printed text, so the expected strings can be worked out by hand from kPath.
 */
#include "tools/restool/ResTool.h"

#include "tests/support/TempFolder.h"
#include "tools/bigfile/BigFileManifest.h"
#include "tools/bigfile/BigFileWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A path 0 - 1 - 2 along x, with 3 joined to 2 one way (listed at 2 only) and 4 flagged 2.
constexpr char kPath[] = "level\nvertex 0 0 0\nvertex 10 0 0\nvertex 20 0 0\nvertex 20 0 10\nvertex 0 0 10 2\n"
                         "edge 0 1\nedge 1 2\nedge 2 3 oneway\nedge 0 4\n";

class ResToolGraph : public testing::Test {
protected:
    void SetUp() override
    {
        folder.Write("path.graph.txt", kPath);
        BigFileManifest manifest;
        manifest.fileFolder = folder.Path();
        std::string error;
        std::vector<uint8_t> bytes;
        // Write runs only when Parse succeeded, and a failed ASSERT in SetUp keeps the test body
        // from running without a big file.
        ASSERT_TRUE(manifest.Parse("block\nobject Graph_Z PATH\n    graph path.graph.txt\n", error) &&
                    BigFileWriter::Write(manifest, bytes, error))
            << error;
        file = folder.Write("graph.DPC", std::string(bytes.begin(), bytes.end()));
    }
    std::string Run(std::vector<std::string> query, int expected = 0)
    {
        std::vector<std::string> words = {"graph", file, "PATH", "0"};
        words.insert(words.end(), query.begin(), query.end());
        std::string out;
        std::string error;
        // EXPECT rather than ASSERT, since a function that returns a value cannot use a fatal
        // assertion; the output comes back even when the code is wrong.
        EXPECT_EQ(RunResTool(words, out, error), expected) << error;
        return out;
    }

    TempFolder folder;
    std::string file;
};

} // namespace

TEST_F(ResToolGraph, SearchesGiveEveryVertexsDistance)
{
    EXPECT_EQ(Run({"search", "0"}),
              "vertex 0 distance 0\nvertex 1 distance 1\nvertex 2 distance 2\nvertex 3 distance 3\n"
              "vertex 4 distance 1\n");
    // The edge 2 to 3 is listed at 2 only, so nothing is reached from 3 and the others print
    // 1e+10.
    EXPECT_EQ(Run({"search", "3", "--reverse", "--recompute"}),
              "vertex 0 distance 1e+10\nvertex 1 distance 1e+10\nvertex 2 distance 1e+10\nvertex 3 distance 0\n"
              "vertex 4 distance 1e+10\n");
    // Vertex 4 carries flag 2, so mask 2 shuts it out; unmasked it would be two edges from vertex
    // 1, by way of 0.
    EXPECT_EQ(Run({"search", "1", "--mask", "2"}),
              "vertex 0 distance 1\nvertex 1 distance 0\nvertex 2 distance 1\nvertex 3 distance 2\n"
              "vertex 4 distance 1e+10\n");
}

TEST_F(ResToolGraph, NearestAndCellsShowTheGrid)
{
    EXPECT_EQ(Run({"nearest", "19", "0", "9", "0"}), "nearest 3\n");
    EXPECT_EQ(Run({"nearest", "1", "0", "9", "2"}), "nearest 4\n") << "a cell of one vertex answers it, mask or not";
    // Vertex 4 is nearer (squared distance 2501 against 2581 for vertex 0), but the mask rules it
    // out.
    EXPECT_EQ(Run({"nearest", "-50", "0", "9", "2"}), "nearest 0\n") << "outside the grid the mask holds";
    const std::string cells = Run({"cells"});
    EXPECT_EQ(cells.rfind("grid 10 bytes ", 0), 0u) << cells;
    EXPECT_NE(cells.find("cell 0 0: 0\n"), std::string::npos) << cells;
}

TEST_F(ResToolGraph, WrongQueriesAndNamesAreRefused)
{
    Run({"search"}, 2);
    // Vertices run from 0 to 4, so 9 counts as a wrong query (code 2), while a name or graph
    // number absent from the file gives code 1.
    Run({"search", "9"}, 2);
    Run({"search", "0", "--mask"}, 2);
    Run({"nearest", "1", "2", "3"}, 2);
    Run({"walk"}, 2);
    std::string out;
    std::string error;
    EXPECT_EQ(RunResTool({"graph", file, "NOBODY", "0", "cells"}, out, error), 1);
    EXPECT_EQ(RunResTool({"graph", file, "PATH", "3", "cells"}, out, error), 1);
}
