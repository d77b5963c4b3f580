/*
 * Checks that ReplaceWholeFile puts the joined parts in place of an earlier file, and that a
 * replace that can't finish returns false and leaves the old content and no extra entry. Each test
 * works in its own TempFolder, reads results back from disk and counts entries to catch leftovers.
 * CannotWriteText is called after each failed replace, and its expected text ends with the
 * system's reason.
 */
#include "engine/io/ReplaceWholeFile.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string ReadBackFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::span<const uint8_t> BytesOfText(const std::string& text)
{
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

size_t EntriesInFolder(const std::string& folder)
{
    // Counts direct entries, files and folders alike, without going into subfolders.
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

} // namespace

TEST(ReplaceWholeFile, WritesThePartsInOrderOverAnEarlierFile)
{
    TempFolder folder;
    const std::string path = folder / "out.bin";
    ASSERT_TRUE(ReplaceWholeFile(path, BytesOfText("an earlier, longer file")));
    const std::string head = "head:";
    const std::string body = "body";
    // The new content is 9 bytes against 23 before, so a write without truncation would leave a
    // tail. The empty last part must add nothing.
    ASSERT_TRUE(ReplaceWholeFile(path, {BytesOfText(head), BytesOfText(body), BytesOfText("")}));
    EXPECT_EQ(ReadBackFile(path), "head:body");
    EXPECT_EQ(EntriesInFolder(folder.Path()), 1u) << "a temporary file was left behind";
}

TEST(ReplaceWholeFile, AFailedReplaceKeepsWhatWasThereAndLeavesNoTemporary)
{
    TempFolder folder;
    // A folder in the target's place: the rename fails after the temporary was written.
    const std::string occupied = folder / "taken";
    std::filesystem::create_directory(occupied);
    std::ofstream(occupied + "/inside") << "kept";
    EXPECT_FALSE(ReplaceWholeFile(occupied, BytesOfText("new")));
    EXPECT_EQ(ReadBackFile(occupied + "/inside"), "kept");
    // The one entry is the folder itself; the file inside it isn't counted.
    EXPECT_EQ(EntriesInFolder(folder.Path()), 1u);
    EXPECT_EQ(CannotWriteText(occupied), "cannot write " + occupied + " (Is a directory)");
    // No folder to write in at all: the message names that reason.
    const std::string homeless = folder / "missing/out.bin";
    EXPECT_FALSE(ReplaceWholeFile(homeless, BytesOfText("new")));
    EXPECT_EQ(CannotWriteText(homeless), "cannot write " + homeless + " (No such file or directory)");
}
