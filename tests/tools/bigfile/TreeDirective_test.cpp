/*
 * A `tree` line is parsed and its key and payload are read back word by word, with branch records
 * compared to `TreeBranchRecord::Fresh`. The last test writes a whole big file and finds the
 * trees' sizes in its listing.
 */
#include "tools/bigfile/TreeDirective.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/NameKey_Z.h"
#include "tools/bigfile/BigFileLister.h"
#include "tools/bigfile/BigFileManifest.h"
#include "tools/bigfile/BigFileWriter.h"
#include "worldgen/decor/TreeBranchRecord.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(TreeDirective, WritesTheKeyPartReferencesWordsAndNewBranchRecords)
{
    BigFileManifest manifest;
    std::string error;
    ASSERT_TRUE(manifest.Parse("block\nobject Tree_Z OAK\n  tree ref BARK words 1 2 3 4 5 0x10 branch branch LIMB ref LEAF\n",
                               error)) << error;
    const BigFileManifest::Object& object = manifest.blocks[0].objects[0];
    ASSERT_EQ(object.key.size(), 98u);
    ByteReader key(object.key.data(), object.key.size());
    EXPECT_EQ(key.ReadU32(), NameKeyOf("OAK"));
    // The name key is the first four bytes and the object type the last two, so the 92 between
    // them are passed over.
    key.Skip(98 - 4 - 2);
    EXPECT_EQ(key.ReadU16(), 21) << "the tree's object type";

    ByteReader payload(object.payload.data(), object.payload.size());
    // References are gathered from the whole line and written first, after their count: LEAF
    // stands behind the branches in the text but follows BARK here.
    EXPECT_EQ(payload.ReadU32(), 2u);
    EXPECT_EQ(payload.ReadU32(), NameKeyOf("BARK"));
    EXPECT_EQ(payload.ReadU32(), NameKeyOf("LEAF"));
    // The six words have no count before them, and 0x10 is read as hexadecimal, 16.
    for (uint32_t w : {1u, 2u, 3u, 4u, 5u, 16u})
        EXPECT_EQ(payload.ReadU32(), w);
    ASSERT_EQ(payload.ReadU32(), 2u);
    // A `branch` without a name is called "Branch".
    for (const char* name : {"Branch", "LIMB"}) {
        SCOPED_TRACE(name);
        const uint8_t* record = payload.ReadSpan(TreeBranchRecord::kBytes);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(std::memcmp(record, TreeBranchRecord::Fresh(name).bytes, TreeBranchRecord::kBytes), 0);
        EXPECT_EQ(record[0], 0xFF) << "a new record's indices are -1";
    }
    EXPECT_EQ(payload.Remaining(), 0u);

    // A long branch name is cut to its field and still ends with a zero.
    const TreeBranchRecord cut = TreeBranchRecord::Fresh(std::string(40, 'x').c_str());
    // Of the 40 letters 31 are kept, which with the closing zero fill 32 bytes.
    EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(cut.bytes + TreeBranchRecord::kNameOffset)), 31u);
}

TEST(TreeDirective, WrongLinesAreRefusedWithTheirLine)
{
    // `words` needs all six numbers and `ref` needs a name; `leaf` is not a word the line knows.
    for (const char* line : {"tree words 1 2 3", "tree ref", "tree leaf", "tree words 1 2 3 4 5 x"}) {
        SCOPED_TRACE(line);
        BigFileManifest manifest;
        std::string error;
        EXPECT_FALSE(manifest.Parse(std::string("block\nobject Tree_Z OAK\n") + line + "\n", error));
        EXPECT_EQ(error.rfind("line 3: tree", 0), 0u) << error;
    }
    BigFileManifest manifest;
    std::string error;
    EXPECT_FALSE(manifest.Parse("block\ntree\n", error));
}

TEST(TreeDirective, TheListingNamesTheTrees)
{
    BigFileManifest manifest;
    std::string error;
    // A bare `tree` is valid and gives a tree without references or branches.
    ASSERT_TRUE(manifest.Parse("block\nobject Tree_Z OAK\n  tree branch\nobject Tree_Z BIRCH\n  tree\n", error)) << error;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(BigFileWriter::Write(manifest, bytes, error)) << error;
    std::string listing;
    ASSERT_TRUE(BigFileLister::List(bytes.data(), bytes.size(), listing, error)) << error;
    EXPECT_NE(listing.find("  Tree_Z OAK  key 98 bytes, payload 828 bytes"), std::string::npos) << listing;
    // The smallest payload is the reference count, six words and the branch count: 4 + 24 + 4 = 32
    // bytes. The oak's 828 bytes are 796 more, the size of its one branch record.
    EXPECT_NE(listing.find("  Tree_Z BIRCH  key 98 bytes, payload 32 bytes"), std::string::npos) << listing;
}
