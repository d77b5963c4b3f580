/*
 * Feeds blocks written by WriteTestChannelBlock to MeshChannels::Read and checks the decoded tree,
 * words, channels and name indices. The reader advances a ByteReader and enters names in an
 * AnimNameTable when one is given, so several tests look at the cursor or table as well as at the
 * channels. Refused blocks are read into an object that already holds a good block, which shows
 * that a failed read leaves it and the table as they were.
 */
#include "engine/geometry/MeshChannels.h"

#include "engine/kernel/ByteReader.h"
#include "engine/scene/AnimNameTable.h"
#include "tests/engine/geometry/MeshBlocks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<uint8_t> Block(const std::vector<TestNode>& nodes, const std::vector<TestChannel>& channels)
{
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    WriteTestChannelBlock(w, nodes, channels);
    return bytes;
}

} // namespace

TEST(MeshChannelsTest, ReadsTheBlockAndRegistersTheNames)
{
    // Stored child numbers are 1-based and the decoded ones 0-based: the root's 2 and 3 become
    // nodes 1 and 2.
    const std::vector<uint8_t> bytes =
        Block({{2, 3, 0}, {0, 0, 0x00020001}, {0, 0, 7}},
              {{"Smile", 5, 6, {1, 2, 3}, {10, 20}}, {"", 0, 1, {}, {}}, {"\x01", 0, 2, {}, {}}, {"smile", 0, 3, {}, {}}});
    AnimNameTable names;
    // Blink takes index 0 beforehand, so Smile gets 1 and the shared empty name 2, which makes
    // three names in all.
    names.IndexOf(NameKeyOf("Blink"));
    MeshChannels channels;
    ByteReader cursor(bytes.data(), bytes.size());
    ASSERT_TRUE(channels.Read(cursor, &names));
    EXPECT_EQ(cursor.Remaining(), 0u);

    ASSERT_EQ(channels.nodes.GetCount(), 3u);
    EXPECT_EQ(channels.nodes[0].firstChild, 1);
    EXPECT_EQ(channels.nodes[0].secondChild, 2);
    EXPECT_TRUE(channels.nodes[1].IsLeaf());
    EXPECT_EQ(channels.nodes[1].secondWord, 0x00020001u);
    EXPECT_EQ(channels.words32.GetCount(), 2u);
    EXPECT_EQ(channels.words16[0], 13);

    ASSERT_EQ(channels.channels.size(), 4u);
    const MeshChannel& smile = channels.channels[0];
    EXPECT_EQ(smile.key, NameKeyOf("Smile"));
    EXPECT_EQ(smile.nameIndex, 1);
    EXPECT_EQ(smile.flags, 5u);
    EXPECT_EQ(smile.value, 6);
    EXPECT_EQ(smile.words.GetCount(), 3u);
    ASSERT_EQ(smile.records.GetCount(), 1u);
    EXPECT_EQ(smile.records[0].words[1], 20u);
    // A name of only its zero byte and a name of length 0 are both the empty name.
    EXPECT_EQ(channels.channels[1].key, NameKeyOf(""));
    EXPECT_EQ(channels.channels[2].key, NameKeyOf(""));
    EXPECT_EQ(channels.channels[1].nameIndex, channels.channels[2].nameIndex);
    // Names fold case: the same channel name again finds its entry.
    EXPECT_EQ(channels.channels[3].nameIndex, 1);
    EXPECT_EQ(names.GetCount(), 3u);
}

TEST(MeshChannelsTest, RefusesBadBlocksAndKeepsItsChannels)
{
    const std::vector<uint8_t> good = Block({}, {{"Jaw", 0, 1, {4}, {}}});
    AnimNameTable names;
    MeshChannels channels;
    ByteReader first(good.data(), good.size());
    ASSERT_TRUE(channels.Read(first, &names));

    // Each shorter prefix of a good block, from no bytes to one byte short, must fail, so no count
    // or field may be read without a bounds check.
    for (size_t size = 0; size < good.size(); ++size) {
        ByteReader cursor(good.data(), size);
        EXPECT_FALSE(channels.Read(cursor, &names)) << size;
    }
    std::vector<uint8_t> unended = good;
    // Skips the node count, the 32-bit word count and its two words, the 16-bit word count and its
    // single word, the channel count and the name length: 30 bytes. The zero byte that ends "Jaw"
    // is then at 33.
    const size_t nameAt = 4 + 4 + 8 + 4 + 2 + 4 + 4;
    ASSERT_EQ(unended[nameAt + 3], 0);
    unended[nameAt + 3] = 'x';
    ByteReader noZero(unended.data(), unended.size());
    EXPECT_FALSE(channels.Read(noZero, &names));

    // The length limit includes the zero byte: 255 letters are stored as 256 bytes and pass, 256
    // letters as 257 and fail.
    const std::vector<uint8_t> longest = Block({}, {{std::string(255, 'a'), 0, 0, {}, {}}});
    ByteReader fits(longest.data(), longest.size());
    MeshChannels other;
    // A null name table is allowed; the channel then keeps name index -1.
    EXPECT_TRUE(other.Read(fits, nullptr));
    EXPECT_EQ(other.channels[0].nameIndex, -1);
    const std::vector<uint8_t> tooLong = Block({}, {{std::string(256, 'a'), 0, 0, {}, {}}});
    ByteReader refused(tooLong.data(), tooLong.size());
    EXPECT_FALSE(channels.Read(refused, &names));

    // The only node of each tree names one child without the other, or a child past the end of the
    // table.
    for (const TestNode bad : {TestNode{1, 0, 0}, TestNode{1, 2, 0}, TestNode{0, 5, 0}}) {
        const std::vector<uint8_t> badTree = Block({bad}, {});
        ByteReader cursor(badTree.data(), badTree.size());
        EXPECT_FALSE(channels.Read(cursor, &names));
    }

    ASSERT_EQ(channels.channels.size(), 1u);
    EXPECT_EQ(channels.channels[0].key, NameKeyOf("Jaw"));
    EXPECT_EQ(names.GetCount(), 1u);
}

TEST(MeshChannelsTest, ResizeAddsEmptyChannels)
{
    MeshChannels channels;
    channels.Resize(2);
    channels.channels[0].words.Add(3);
    // Shrinking and growing again must leave channel 0 and its word alone, while the new channels
    // start with key 0 and value 0xFFFF.
    channels.Resize(1);
    channels.Resize(3);
    EXPECT_EQ(channels.channels[0].words.GetCount(), 1u);
    const MeshChannel& added = channels.channels[2];
    EXPECT_EQ(added.key, 0u);
    EXPECT_EQ(added.value, 0xFFFF);
    EXPECT_EQ(added.words.GetCount(), 0u);
    EXPECT_EQ(added.records.GetCount(), 0u);
}
