/*
 * Writes small AVI files with AviFileWriter and reads them back through AviTestFile, so the checks
 * fall on the bytes on disk and not on the writer's own state. A capture goes through Begin, one
 * AppendFrame per picture, then Finish; until Finish the data sits under the path with ".tmp"
 * added. The other cases leave that path early: a capture with no frames, a refused format, a file
 * at its size limit, and a writer destroyed before Finish.
 */
#include "platform/os/AviFileWriter.h"

#include "tests/support/AviTestReader.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

// Frame i of a 4 x 2 picture at 32 bits: every byte i * 16 + its position.
std::vector<uint8_t> NumberedFrame(int i)
{
    // Neighbouring frames differ in each byte, so a swapped or repeated frame shows up: frame 0
    // holds 0 to 31, frame 1 holds 16 to 47, frame 2 holds 32 to 63.
    std::vector<uint8_t> frame(4 * 2 * 4);
    for (size_t b = 0; b < frame.size(); ++b)
        frame[b] = static_cast<uint8_t>(i * 16 + static_cast<int>(b));
    return frame;
}

} // namespace

TEST(AviFileWriter, WritesEveryFrameAsAnIndexedKeyFrameAndRenamesAtTheEnd)
{
    TempFolder folder;
    const std::string path = folder / "clip.avi";
    AviFileWriter writer;
    ASSERT_TRUE(writer.Begin(path, AviVideoFormat{4, 2, 32, 25}));
    EXPECT_TRUE(std::filesystem::exists(path + ".tmp"));
    EXPECT_FALSE(std::filesystem::exists(path));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(writer.AppendFrame(NumberedFrame(i).data()));
    ASSERT_TRUE(writer.Finish());
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    const AviTestFile file = AviTestFile::Read(path);
    // A file the reader rejects ends the test here, before its fields are compared.
    ASSERT_EQ(file.error, "");
    // 1,000,000 microseconds / 25 frames per second = 40,000.
    EXPECT_EQ(file.microSecondsPerFrame, 40000u);
    EXPECT_EQ(file.mainFlags, 0x10u);
    EXPECT_EQ(file.totalFrames, 3u);
    EXPECT_EQ(file.streams, 1u);
    EXPECT_EQ(file.width, 4u);
    EXPECT_EQ(file.height, 2u);
    EXPECT_EQ(file.streamType, "vids");
    EXPECT_EQ(file.scale, 1u);
    EXPECT_EQ(file.rate, 25u);
    EXPECT_EQ(file.length, 3u);
    EXPECT_EQ(file.formatWidth, 4);
    EXPECT_EQ(file.formatHeight, 2);
    EXPECT_EQ(file.planes, 1);
    EXPECT_EQ(file.bitCount, 32);
    EXPECT_EQ(file.compression, 0u);
    // The loop below indexes by frame number, so a wrong count has to stop the test first.
    ASSERT_EQ(file.frames.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(file.frames[static_cast<size_t>(i)], NumberedFrame(i));
    EXPECT_EQ(file.indexFlags, std::vector<uint32_t>(3, 0x10u));
}

TEST(AviFileWriter, AnEmptyCaptureIsStillAFile)
{
    TempFolder folder;
    AviFileWriter writer;
    ASSERT_TRUE(writer.Begin(folder / "empty.avi", AviVideoFormat{4, 2, 32, 30}));
    ASSERT_TRUE(writer.Finish());
    const AviTestFile file = AviTestFile::Read(folder / "empty.avi");
    EXPECT_EQ(file.error, "");
    EXPECT_EQ(file.totalFrames, 0u);
    EXPECT_TRUE(file.frames.empty());
}

TEST(AviFileWriter, RefusesFormatsWithoutFramesAndLeavesNothing)
{
    struct Case {
        AviVideoFormat format;
        const char* why;
    };
    // Each row spoils one property of a workable format. The 3 x 1 picture at 24 bits takes 9
    // bytes, an odd size. The last row needs 65536 * 65536 * 4 = 2^34 bytes, which would wrap to 0
    // in 32-bit arithmetic and pass for a tiny frame.
    const Case cases[] = {
        {{0, 2, 32, 30}, "no width"},
        {{4, -2, 32, 30}, "negative height"},
        {{4, 2, 12, 30}, "depth not in bytes"},
        {{3, 1, 24, 30}, "odd frame size"},
        {{4, 2, 32, 0}, "no frame rate"},
        {{65536, 65536, 32, 30}, "frame beyond a chunk"},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        AviFileWriter writer;
        EXPECT_FALSE(writer.Begin(folder / "bad.avi", c.format));
        EXPECT_FALSE(writer.IsOpen());
        EXPECT_FALSE(writer.AppendFrame(NumberedFrame(0).data()));
    }
    AviFileWriter writer;
    EXPECT_FALSE(writer.Begin(folder / "missing/folder.avi", AviVideoFormat{4, 2, 32, 30}));
    // Covers the refused formats as well as the missing folder: a ".tmp" left by one of those
    // Begin calls would be found here.
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
    // 1280 * 720 pixels * 4 bytes.
    EXPECT_EQ(AviFileWriter::FrameBytes(1280, 720, 32), 3686400u);
}

TEST(AviFileWriter, AFullFileRefusesTheNextFrameAndStillFinishes)
{
    TempFolder folder;
    const std::string path = folder / "full.avi";
    // Room for two frames of 32 bytes: each takes its chunk (40) and its index entry (16).
    AviFileWriter writer(AviFileWriter::kHeaderBytes + 8 + 2 * 56);
    ASSERT_TRUE(writer.Begin(path, AviVideoFormat{4, 2, 32, 30}));
    EXPECT_TRUE(writer.AppendFrame(NumberedFrame(0).data()));
    EXPECT_TRUE(writer.AppendFrame(NumberedFrame(1).data()));
    EXPECT_FALSE(writer.AppendFrame(NumberedFrame(2).data()));
    EXPECT_TRUE(writer.IsFull());
    ASSERT_TRUE(writer.Finish());
    const AviTestFile file = AviTestFile::Read(path);
    EXPECT_EQ(file.error, "");
    EXPECT_EQ(file.frames.size(), 2u);
    // The refused frame adds no bytes: the size is the header, 8 bytes for the index chunk's own
    // header, and 2 * (40 + 16) for the two frames, exactly the limit given to the constructor.
    EXPECT_EQ(std::filesystem::file_size(path), AviFileWriter::kHeaderBytes + 8 + 2 * 56u);
}

TEST(AviFileWriter, AnAbandonedFileLeavesNothing)
{
    TempFolder folder;
    {
        // The inner scope destroys the writer without Finish, and its destructor has to remove the
        // temporary file before the folder is checked.
        AviFileWriter writer;
        ASSERT_TRUE(writer.Begin(folder / "gone.avi", AviVideoFormat{4, 2, 32, 30}));
        ASSERT_TRUE(writer.AppendFrame(NumberedFrame(0).data()));
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}
