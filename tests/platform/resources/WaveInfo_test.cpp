/*
 * Checks how wave files and raw compressed sound headers are read into a WaveInfo. Most tests
 * build a file in memory with WavCueFile, some then alter single bytes, and ReadBytes opens the
 * result as a File_Z and parses it. Marker positions are byte offsets in the file: the start of
 * the sound data plus the cue's sample number times 4, the size of a 16-bit stereo sample.
 */
#include "platform/resources/WaveInfo.h"

#include "engine/kernel/File_Z.h"
#include "engine/kernel/NameKey_Z.h"
#include "platform/resources/AdpcmDecoder.h"
#include "tools/sound/WavCueWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

bool ReadBytes(const std::vector<uint8_t>& bytes, WaveInfo& info, bool raw = false)
{
    File_Z file;
    file.Open(static_cast<uint32_t>(bytes.size()), 0, "memory", bytes.data());
    return raw ? ReadRawAdpcmInfo(file, info) : ReadWaveInfo(file, info);
}

WavCueFile StereoMusic()
{
    WavCueFile wav;
    wav.channels = 2;
    // 8000 bytes are 2000 stereo samples, so the cues used below, up to sample 1000, lie inside
    // the data.
    wav.data.assign(8000, 0);
    return wav;
}

} // namespace

TEST(WaveInfo, TurnsLabelledCuePointsIntoMarkers)
{
    WavCueFile wav = StereoMusic();
    wav.cues = {{7, 1000}, {3, 10}};
    // Labels in another order than their cue identifiers still find their points.
    wav.labels = {{7, "BAR"}, {9, "LOST"}, {3, "START"}};
    const std::vector<uint8_t> bytes = wav.Write();
    WaveInfo info;
    ASSERT_TRUE(ReadBytes(bytes, info));
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.bitsPerSample, 16);
    EXPECT_EQ(info.dataSize, 8000u);
    ASSERT_EQ(info.markers.GetCount(), 3u);
    // Sorted by position; the label without a cue point keeps -1 and comes last.
    EXPECT_EQ(info.markers[0].labelKey, NameKeyOf("START"));
    // Sample 10 is 10 x 4 = 40 bytes into the data, and sample 1000 is 4000 bytes in.
    EXPECT_EQ(info.markers[0].position, static_cast<int32_t>(40 + info.dataOffset));
    EXPECT_EQ(info.markers[1].labelKey, NameKeyOf("BAR"));
    EXPECT_EQ(info.markers[1].position, static_cast<int32_t>(4000 + info.dataOffset));
    EXPECT_EQ(info.markers[2].labelKey, NameKeyOf("LOST"));
    // Plain signed order would put -1 in front, so the sort has to treat it as a special case.
    EXPECT_EQ(info.markers[2].position, -1);
}

TEST(WaveInfo, PlacesACueAtSampleThousandOfStereoDataAtFortyFour)
{
    WavCueFile wav = StereoMusic();
    wav.cues = {{1, 1000}};
    wav.labels = {{1, "M"}};
    WaveInfo info;
    ASSERT_TRUE(ReadBytes(wav.Write(), info));
    // 12 bytes of RIFF header, 8 + 16 of "fmt " chunk and 8 of data chunk header make 44. The two
    // extra format bytes in the next test make it 46.
    EXPECT_EQ(info.dataOffset, 44u);
    ASSERT_EQ(info.markers.GetCount(), 1u);
    EXPECT_EQ(info.markers[0].position, 4044);
}

TEST(WaveInfo, ReadsFilesWithoutMarkersAndLongFormatChunks)
{
    WaveInfo info;
    ASSERT_TRUE(ReadBytes(StereoMusic().Write(), info));
    EXPECT_EQ(info.markers.GetCount(), 0u);

    // An 18-byte "fmt " chunk (the extension size word) must not throw the walk off.
    WavCueFile extended = StereoMusic();
    extended.formatExtra = {0, 0};
    extended.cues = {{1, 100}};
    extended.labels = {{1, "ODD"}}; // an odd label chunk: padded
    ASSERT_TRUE(ReadBytes(extended.Write(), info));
    EXPECT_EQ(info.dataSize, 8000u);
    EXPECT_EQ(info.dataOffset, 46u);
    ASSERT_EQ(info.markers.GetCount(), 1u);
    EXPECT_EQ(info.markers[0].position, static_cast<int32_t>(400 + info.dataOffset));
}

TEST(WaveInfo, RefusesWhatIsNotAWaveFileAndBoundsHostileCounts)
{
    WaveInfo info;
    std::vector<uint8_t> bytes = StereoMusic().Write();
    bytes[8] = 'X';
    EXPECT_FALSE(ReadBytes(bytes, info));
    // The input ends inside the RIFF header, so reading must stop without relying on the bytes
    // after it.
    EXPECT_FALSE(ReadBytes({'R', 'I', 'F', 'F'}, info));

    WavCueFile hostile = StereoMusic();
    hostile.cues = {{1, 5}};
    hostile.labels = {{1, "A"}};
    bytes = hostile.Write();
    // The cue count claims a million points; the chunk holds one.
    const char* const cueTag = "cue ";
    // The sound data is all zeros, so the first match is the chunk's own tag.
    const size_t cue = static_cast<size_t>(std::search(bytes.begin(), bytes.end(), cueTag, cueTag + 4) - bytes.begin());
    // The count starts 8 bytes after the tag. Setting its third byte turns 1 into 0x0F0001, or
    // 983041, so the reader has to stop at the chunk's end and still keep the one real point.
    bytes[cue + 8 + 2] = 0x0F;
    ASSERT_TRUE(ReadBytes(bytes, info));
    EXPECT_EQ(info.dataSize, 8000u);
    ASSERT_EQ(info.markers.GetCount(), 1u);
    EXPECT_NE(info.markers[0].position, -1);
}

TEST(WaveInfo, ReadsTheRawCompressedHeader)
{
    // A 20-byte header and then 360 bytes of data, five blocks of 72. The data size is not written
    // in the header, so it has to come from the file's length.
    std::vector<uint8_t> bytes(20 + 360, 0);
    const AdpcmWaveFormat format = AdpcmWaveFormat::Make(2, 32000);
    bytes[0] = 0x69;
    bytes[2] = 2;
    bytes[4] = 32000 & 0xFF;
    bytes[5] = 32000 >> 8;
    bytes[12] = static_cast<uint8_t>(format.blockAlign);
    bytes[14] = 4;
    WaveInfo info;
    ASSERT_TRUE(ReadBytes(bytes, info, true));
    EXPECT_EQ(info.samplesPerSec, 32000u);
    EXPECT_EQ(info.blockAlign, 72);
    EXPECT_EQ(info.dataOffset, 20u);
    EXPECT_EQ(info.dataSize, 360u);
    // With the rest of the header unchanged, the format tag alone decides that the data is
    // refused.
    bytes[0] = 1;
    EXPECT_FALSE(ReadBytes(bytes, info, true));
}
