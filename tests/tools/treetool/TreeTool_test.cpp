/*
 * Runs the tree tool's write, stats and gen commands in-process and checks their exit codes,
 * printed text and files. The fixture holds a temporary folder and the two text buffers that the
 * latest run filled. Tests of stats and gen first turn the sample text into a binary description
 * with WriteSample, then work on that file. Refused input must give an error text, and for wrong
 * arguments or missing files no output.
 */
#include "tools/treetool/TreeTool.h"

#include "tests/support/TempFolder.h"
#include "tests/support/TestData.h"
#include "worldgen/decor/TreeDescription.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

class TreeToolTest : public ::testing::Test {
protected:
    // Clears both buffers first, so a check sees the text of the latest command alone. A test that
    // needs earlier output must copy it before the next run.
    int Run(std::vector<std::string> words)
    {
        out.clear();
        error.clear();
        return RunTreeTool(words, out, error);
    }
    /// The five-kind sample written as a description file; answers its path.
    std::string WriteSample(const std::string& name = "five.tree")
    {
        const std::string path = folder.Path() + name;
        // This goes through Run as well, so calling WriteSample replaces whatever out and error
        // held.
        EXPECT_EQ(Run({"write", TestDataPath("trees/FiveKinds.tree.txt"), path}), kTreeToolOk) << error;
        return path;
    }

    TempFolder folder;
    std::string out;
    std::string error;
};

} // namespace

TEST_F(TreeToolTest, WriteMakesBothLayoutsFromText)
{
    struct Case { const char* text; size_t bytes; };
    // The sizes are header plus records: 4 + 9 * 552 = 4972 for version 101, 132 + 9 * 552 = 5100
    // for version 102, and 132 + 2 * 200 = 532 when the text sets its own record count and size.
    const Case cases[] = {
        {"version 101\nkind 0\nlength 3\n", 4 + 9 * 552},
        {"version 102\nkind 0\nlength 3\n", 132 + 9 * 552},
        {"records 2\nrecordsize 200\nkind 0\nlength 3\n", 132 + 2 * 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = folder.Write("t.txt", c.text);
        ASSERT_EQ(Run({"write", text, folder.Path() + "t.tree"}), kTreeToolOk) << error;
        const std::string bytes = TempFolder::Read(folder.Path() + "t.tree");
        ASSERT_EQ(bytes.size(), c.bytes);
        // Of the three sizes just 4972 has the short header, so the size alone tells where the
        // first record starts.
        const size_t record = bytes.size() == 4 + 9 * 552 ? 4 : 132;
        float length = 0.0f;
        // The length lies 132 bytes into the record. memcpy reads it without needing the string's
        // bytes to be aligned for a float.
        std::memcpy(&length, bytes.data() + record + 132, 4);
        EXPECT_FLOAT_EQ(length, 3.0f);
    }
    // These cover a kind out of range, a value before any kind, a misspelt key, a key that is
    // refused after kind 0, a texture name of 33 characters and a profile with three numbers.
    for (const char* bad : {"kind 9\n", "length 3\n", "kind 0\nlenght 3\n", "kind 0\nspan 1\n",
                            "kind 0\ntubetexture abcdefghijklmnopqrstuvwxyz0123456\n", "kind 0\nprofile 1 2 3\n"}) {
        SCOPED_TRACE(bad);
        const std::string text = folder.Write("bad.txt", std::string("// a line\n") + bad);
        EXPECT_EQ(Run({"write", text, folder.Path() + "bad.tree"}), kTreeToolFailed);
        EXPECT_NE(error.find(": line "), std::string::npos) << error;
    }
}

TEST_F(TreeToolTest, StatsPrintTheFiguresThatLoadingComputes)
{
    const std::string path = WriteSample();
    ASSERT_EQ(Run({"stats", path}), kTreeToolOk) << error;
    float triangles[11] = {};
    for (int i = 0; i < 11; ++i) {
        char line[32];
        // Formatting to one decimal hides the rounding of 0.1 * i, so i = 3 searches for "u 0.3".
        std::snprintf(line, sizeof line, "u %.1f triangles ", 0.1 * i);
        const size_t at = out.find(line);
        // Must stop the test here: npos plus the label length would wrap round and parse some
        // unrelated text.
        ASSERT_NE(at, std::string::npos) << out;
        triangles[i] = std::stof(out.substr(at + std::strlen(line)));
    }
    EXPECT_GT(triangles[0], 0.0f);
    EXPECT_GT(triangles[10], 4.0f * triangles[0]) << out;
    EXPECT_NE(out.find("height "), std::string::npos);
    EXPECT_NE(out.find("width "), std::string::npos);
    EXPECT_EQ(out.rfind("tree five.tree version 102\n", 0), 0u) << out;
}

TEST_F(TreeToolTest, GenPrintsTheGroupsAndWritesTheSameObjEveryTime)
{
    const std::string path = WriteSample();
    ASSERT_EQ(Run({"gen", path, "0.3", "1", "7", folder.Path() + "a.obj"}), kTreeToolOk) << error;
    const std::string printed = out;
    for (const char* group : {"group 1 triangles ", "group 2 triangles ", "group 3 triangles "})
        EXPECT_NE(printed.find(group), std::string::npos) << printed;
    EXPECT_NE(printed.find("height "), std::string::npos);
    // Another file name with the same arguments must print the same text, so the name of the OBJ
    // file cannot be part of what gen prints.
    ASSERT_EQ(Run({"gen", path, "0.3", "1", "7", folder.Path() + "b.obj"}), kTreeToolOk) << error;
    EXPECT_EQ(out, printed);
    const std::string obj = TempFolder::Read(folder.Path() + "a.obj");
    EXPECT_EQ(obj, TempFolder::Read(folder.Path() + "b.obj"));
    EXPECT_NE(obj.find("\nf "), std::string::npos);
    EXPECT_NE(obj.find("g group3\n"), std::string::npos);
    // The same file written twice is the same bytes.
    EXPECT_EQ(TempFolder::Read(path), TempFolder::Read(WriteSample("again.tree")));
    // Fewer sides and a lower detail make fewer triangles.
    ASSERT_EQ(Run({"gen", path, "0.3", "0.3"}), kTreeToolOk) << error;
    EXPECT_NE(out, printed);
}

TEST_F(TreeToolTest, WrongArgumentsAndFilesAreRefused)
{
    // A known command with bad arguments or files answers Failed, while an unknown or absent
    // command answers Usage.
    struct Case { std::vector<std::string> words; int code; };
    const Case cases[] = {
        {{"stats", folder.Path() + "missing.tree"}, kTreeToolFailed},
        {{"gen", folder.Path() + "missing.tree", "0", "1"}, kTreeToolFailed},
        {{"gen", "x.tree", "seed", "1"}, kTreeToolFailed},
        {{"gen", "x.tree", "0", "1", "2"}, kTreeToolFailed},
        {{"write", folder.Path() + "missing.txt", folder.Path() + "o.tree"}, kTreeToolFailed},
        {{"grow"}, kTreeToolUsage},
        {{}, kTreeToolUsage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.empty() ? "" : c.words[0]);
        EXPECT_EQ(Run(c.words), c.code);
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(out.empty());
    }
}
