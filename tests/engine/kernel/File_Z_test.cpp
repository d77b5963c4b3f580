/*
 * Checks a file object that reads from a memory copy or through an open handle, using a fake file
 * system that counts handles and can make reads fail. A plain read open loads the whole file and
 * closes its handle at once, while kFileNoPreload keeps the handle until Close. Buffers are
 * rounded up to multiples of 2,048 bytes, but reads, writes and seeks in memory stop at the real
 * size. The line, word and number readers continue from the position the previous call left.
 */
#include "engine/kernel/File_Z.h"

#include "engine/kernel/DbPath.h"
#include "tests/support/FakeFileSystem.h"
#include "tests/support/ScopedPaths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Pattern(size_t count)
{
    std::vector<uint8_t> bytes(count);
    // The values repeat only after 256 bytes, so data read from a slightly wrong offset does not
    // match.
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + 1);
    return bytes;
}

class FileTest : public ::testing::Test {
protected:
    FakeFileSystem fs;
    ScopedPaths paths;
    void SetUp() override { ScopedPaths::Set(kPathDbRoot, ""); }
};

} // namespace

TEST_F(FileTest, PreloadRoundsTheBufferUpAndReadsStopAtTheSize)
{
    // One byte more than 2,048, so the buffer takes a second 2,048 while the size stays 2,049.
    const std::vector<uint8_t> bytes = Pattern(2049);
    fs.AddFile("/d/f.bin", bytes);
    File_Z file(fs);
    ASSERT_TRUE(file.Open(0, kFileRead, "/d/f.bin"));
    EXPECT_TRUE(file.IsMemoryFile());
    EXPECT_EQ(fs.OpenHandles(), 0);
    EXPECT_EQ(file.GetBufferBytes(), 4096u);
    EXPECT_EQ(file.GetSize(), 2049u);

    ASSERT_TRUE(file.SeekFromStart(2000));
    std::vector<uint8_t> out(100, 0xEE);
    // Only 49 bytes are left after position 2,000. The read reports failure but still delivers
    // them and moves to the end; the 0xEE filler shows that nothing was written beyond them.
    EXPECT_FALSE(file.Read(100, out.data()));
    EXPECT_EQ(file.GetPosition(), 2049u);
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + 49, bytes.begin() + 2000));
    EXPECT_EQ(out[49], 0xEE);
    EXPECT_FALSE(file.SeekFromStart(2050));
}

TEST_F(FileTest, FailedPreloadsLeaveNoHandleOpen)
{
    fs.AddFile("/d/empty.bin", {});
    fs.AddFile("/d/f.bin", Pattern(10));
    File_Z file(fs);
    EXPECT_FALSE(file.Open(0, kFileRead, "/d/empty.bin"));
    EXPECT_FALSE(file.Open(0, kFileRead, "/d/missing.bin"));
    // Makes the read fail after the file was found, so the open has a handle to give back.
    fs.FailReads(1);
    EXPECT_FALSE(file.Open(0, kFileRead, "/d/f.bin"));
    EXPECT_EQ(fs.OpenHandles(), 0);
    EXPECT_FALSE(file.IsOpen());
}

TEST_F(FileTest, WithoutPreloadReadsGoToTheFileAndShortReadsFail)
{
    fs.AddFile("/d/f.bin", Pattern(3000));
    File_Z file(fs);
    ASSERT_TRUE(file.Open(0, kFileRead | kFileNoPreload, "/d/f.bin"));
    EXPECT_FALSE(file.IsMemoryFile());
    EXPECT_EQ(fs.OpenHandles(), 1);
    EXPECT_EQ(file.GetSize(), 3000u);
    std::vector<uint8_t> out(4096);
    EXPECT_TRUE(file.Read(1000, out.data()));
    // 2,000 bytes remain, so the short read fails, sets the error state and leaves the position at
    // the end.
    EXPECT_FALSE(file.Read(4000, out.data()));
    EXPECT_TRUE(file.HasError());
    EXPECT_EQ(file.GetPosition(), 3000u);
    file.Close();
    EXPECT_EQ(fs.OpenHandles(), 0);
}

TEST_F(FileTest, MemoryFilesNeverGrowPastTheirSize)
{
    const char data[] = "0123456789";
    File_Z file(fs);
    ASSERT_TRUE(file.Open(10, kFileMemory, "mem", data));
    EXPECT_EQ(file.GetBufferBytes(), 2048u);
    EXPECT_TRUE(file.SeekFromStart(8));
    // 8 + 3 passes the size of 10, although the buffer has room for 2,048. The write is refused as
    // a whole and the position stays at 8, where the next one puts its two bytes.
    EXPECT_FALSE(file.Write("abc", 3));
    EXPECT_TRUE(file.Write("ab", 2));
    char out[11] = {};
    file.SeekFromStart(0);
    EXPECT_TRUE(file.Read(10, out));
    EXPECT_STREQ(out, "01234567ab");
}

TEST_F(FileTest, WritesCreateAndTruncate)
{
    fs.AddFile("/d/old.txt", Pattern(50));
    File_Z file(fs);
    ASSERT_TRUE(file.Open(0, kFileWrite | kFileCreate | kFileTruncate, "/d/old.txt"));
    EXPECT_TRUE(file.Write("hi", 2));
    file.Close();
    EXPECT_EQ(fs.Find("/d/old.txt")->bytes.size(), 2u);
    // Write access alone does not create a missing file; that takes kFileCreate.
    EXPECT_FALSE(file.Open(0, kFileWrite, "/d/new.txt"));
    EXPECT_TRUE(file.Open(0, kFileWrite | kFileCreate, "/d/new.txt"));
}

TEST_F(FileTest, ReadLineSkipsEmptyLinesAndNeverOverrunsTheBuffer)
{
    struct Case {
        std::string text;
        size_t capacity;
        std::vector<std::string> lines;
    };
    // Line feeds, carriage returns and zero bytes each end a line, and blanks before its text are
    // skipped. A capacity of 4 holds three characters and the terminator, so "abcdefgh" gives
    // "abc" and its rest is dropped. The text with zero bytes needs an explicit length, or the
    // string would end at the first one.
    const Case cases[] = {
        {"first\r\nsecond\n", 64, {"first", "second"}},
        {"\r\n\r\n  first line\r\n\r\n \t\n\tsecond", 64, {"first line", "second"}},
        {"", 64, {}},
        {"\n\n \t\r\n", 64, {}},
        {"abcdefgh\nxy\n", 4, {"abc", "xy"}},
        {"a\rb\n\rc", 2, {"a", "b", "c"}},
        {std::string("\0one\0\0two", 10), 64, {"one", "two"}},
    };
    for (uint32_t flags : {kFileRead, kFileRead | kFileNoPreload}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << '"' << c.text << "\" flags " << flags);
            fs.AddTextFile("/d/lines.txt", c.text);
            File_Z file(fs);
            const bool opened = file.Open(0, flags, "/d/lines.txt");
            // An empty file cannot be preloaded, so a refused open is right only where no lines
            // are expected.
            if (!opened) {
                EXPECT_TRUE(c.lines.empty());
                continue;
            }
            std::vector<std::string> lines;
            // Eight extra characters behind the stated capacity reveal a write past it.
            std::vector<char> out(c.capacity + 8, '#');
            while (file.ReadLine(out.data(), c.capacity)) {
                EXPECT_EQ(std::string(out.begin() + static_cast<long>(c.capacity), out.end()), "########");
                lines.emplace_back(out.data());
            }
            EXPECT_EQ(lines, c.lines);
        }
    }
}

TEST_F(FileTest, ReadsWordsAndNumbersWhateverTheLocale)
{
    fs.AddTextFile("/d/words.txt", "  12.5E+2 next\r\n-3 +4 word 1.5e3");
    File_Z file(fs);
    ASSERT_TRUE(file.Open(0, kFileRead, "/d/words.txt"));
    double value = 0.0;
    char word[8];
    EXPECT_TRUE(file.ReadFloat(value));
    // The exponent with a capital E is applied: 12.5 * 100 = 1250.
    EXPECT_DOUBLE_EQ(value, 1250.0);
    EXPECT_TRUE(file.ReadWord(word, sizeof(word)));
    EXPECT_STREQ(word, "next");
    EXPECT_TRUE(file.ReadFloat(value));
    EXPECT_DOUBLE_EQ(value, -3.0);
    EXPECT_TRUE(file.ReadFloat(value));
    EXPECT_DOUBLE_EQ(value, 4.0);
    // A failed number read must not use up the word, which the next call still returns whole.
    EXPECT_FALSE(file.ReadFloat(value));
    EXPECT_TRUE(file.ReadWord(word, sizeof(word)));
    EXPECT_STREQ(word, "word");
    // "e" is not part of a number: the text stops at it.
    EXPECT_TRUE(file.ReadFloat(value));
    EXPECT_DOUBLE_EQ(value, 1.5);
    EXPECT_TRUE(file.ReadWord(word, sizeof(word)));
    EXPECT_STREQ(word, "e3");
    EXPECT_FALSE(file.ReadWord(word, sizeof(word)));
}

TEST_F(FileTest, OpensDataNamesWhateverTheCaseOnDisk)
{
    ScopedPaths::Set(kPathDbRoot, "/GAME/DATA");
    fs.AddTextFile("/game/Data/world/x.dpc", "level");
    File_Z file(fs);
    // The prefix stands for the root set above, and both the backslash and ">" separate folders.
    // Root and name differ in case from the stored path.
    ASSERT_TRUE(file.Open(0, kFileRead, "DB:\\WORLD>X.DPC"));
    EXPECT_EQ(file.GetSize(), 5u);
}
