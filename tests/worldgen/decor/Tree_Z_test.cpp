/*
 * Checks how Tree_Z comes out of its serialised form and how the leaf and impostor accessors
 * address a branch record. The fixture turns a text manifest into a big file in a fake file
 * system, then steps the loader and the stream manager by hand until the load ends, so one test
 * covers parsing, linking and marking as a single path. Another feeds hand-built payloads straight
 * to Load, a good one first and then damaged ones against the same tree. The accessor test needs
 * neither loader nor fixture, just a record filled with a known pattern.
 */
#include "worldgen/decor/Tree_Z.h"

#include "engine/io/BigFileLoader_Z.h"
#include "engine/io/StreamManager_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/DbPath.h"
#include "tests/support/FakeFileSystem.h"
#include "tests/support/ScopedPaths.h"
#include "tests/support/TestClassManager.h"
#include "tests/support/TestConsole.h"
#include "tools/bigfile/BigFileManifest.h"
#include "tools/bigfile/BigFileWriter.h"
#include "worldgen/decor/Tree_Leaf.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

/// A class manager with the engine's place for "Tree_Z" (no factory) given its factory, and a
/// loader over a fake data root for big files written from manifests.
class TreeResourceTest : public ::testing::Test {
protected:
    TreeResourceTest()
    {
        ScopedPaths::Set(kPathDbRoot, "/DATA");
        classes->RegisterClass(nullptr, "ResourceObject_Z", nullptr);
        classes->RegisterClass("ResourceObject_Z", "Object_Z", &Construct<Object_Z>);
        classes->RegisterClass("Object_Z", "Tree_Z", nullptr);
        RegisterTreeClasses(*classes);
    }
    // Deleting comes before counting, so an object still alive here is one that DeleteAll could
    // not account for, and it fails whichever test made it.
    ~TreeResourceTest() override
    {
        classes.DeleteAll();
        EXPECT_EQ(classes.LiveCount(), 0u);
    }

    // A failed ASSERT_ leaves this function but not the test that called it, so callers must still
    // check what they find for null before using it.
    void LoadManifest(const std::string& text)
    {
        BigFileManifest manifest;
        std::string error;
        ASSERT_TRUE(manifest.Parse(text, error)) << error;
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(BigFileWriter::Write(manifest, bytes, error)) << error;
        fs.AddFile("/data/trees.dpc", bytes);
        console->SetFlags(Console_Z::kFlagEngineHold);
        loader.Start("DB:\\TREES.DPC");
        // The stream passes run on this thread between loader steps, which keeps the load
        // deterministic. The bound turns a load that stalls into a failure instead of a hang.
        for (int frame = 0; frame < 1000; ++frame) {
            const bool more = loader.Update(1.0f);
            streams.ThreadPass();
            streams.Update();
            if (!more)
                return;
        }
        ADD_FAILURE() << "the load does not end";
    }

    template <class T>
    T* Find(const char* name)
    {
        return classes.Get<T>(classes->FindNamedObject(NameKeyOf(name)));
    }

    TestConsole console;
    TestClassManager classes;
    ScopedPaths paths;
    FakeFileSystem fs;
    StreamManager_Z streams{fs, [] { return 0.0; }};
    // Declared after streams and before loader: members are destroyed in reverse order, so the
    // loader goes first, then the slot, and the stream manager outlives both.
    ScopedSlot<StreamManager_Z> streamSlot{gData.streamManager, &streams};
    BigFileLoader_Z loader;
};

// Lays out a count, the references, six words, a branch count and the branch bytes. The branch
// count and the byte length are separate arguments so that a payload can claim more records than
// it carries. With two references the records start at byte 4 + 8 + 24 + 4 = 40.
std::vector<uint8_t> TreePayload(std::vector<uint32_t> references, uint32_t branchCount, size_t branchBytes)
{
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    w.WriteU32(static_cast<uint32_t>(references.size()));
    for (const uint32_t r : references)
        w.WriteU32(r);
    for (uint32_t i = 0; i < 6; ++i)
        w.WriteU32(100 + i);
    w.WriteU32(branchCount);
    bytes.resize(bytes.size() + branchBytes, 0xB7);
    return bytes;
}

} // namespace

TEST_F(TreeResourceTest, TreesLoadLinkAndMarkThroughTheBigFileLoader)
{
    LoadManifest("block\n"
                 "object Object_Z BARK\n"
                 "    key namekey BARK\n    key u32 0\n    key f32 0 0 0 0\n"
                 "    key f32 1 0 0 0  0 1 0 0  0 0 1 0  1 1 1 1\n    key f32 0\n    key u32 0x001FFC30\n    key u16 0\n"
                 "object Tree_Z BARE_TREE\n    tree\n"
                 "object Tree_Z FULL_TREE\n    tree ref BARK ref NOWHERE words 1 2 3 4 5 6 branch TRUNK branch branch LIMB\n");
    auto* bare = Find<Tree_Z>("BARE_TREE");
    auto* full = Find<Tree_Z>("FULL_TREE");
    Object_Z* bark = Find<Object_Z>("BARK");
    ASSERT_NE(bare, nullptr);
    ASSERT_NE(full, nullptr);
    ASSERT_NE(bark, nullptr);
    EXPECT_EQ(bare->type, static_cast<uint16_t>(ObjectType::Tree));
    EXPECT_EQ(bare->references.GetCount(), 0u);
    EXPECT_EQ(bare->branches.GetCount(), 0u);
    EXPECT_TRUE(bare->Mark()) << "marking answers the object's own result";
    // Mark answers true just the first time, which the check on the bark below relies on.
    EXPECT_FALSE(bare->Mark());

    ASSERT_EQ(full->references.GetCount(), 2u);
    EXPECT_EQ(full->references[0], bark->GetHandle().Value());
    EXPECT_EQ(full->references[1], 0u) << "a key that names no loaded object links to no handle";
    // The six words are split: the first goes to word and the other five to words, so words[4]
    // holds the sixth.
    EXPECT_EQ(full->word, 1u);
    EXPECT_EQ(full->words[4], 6u);
    ASSERT_EQ(full->branches.GetCount(), 3u);
    // The manifest's second branch has no name and gets the default "Branch"; the named ones keep
    // theirs.
    const char* names[] = {"TRUNK", "Branch", "LIMB"};
    for (uint32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        const TreeBranchRecord expected = TreeBranchRecord::Fresh(names[i]);
        EXPECT_EQ(std::memcmp(full->branches[i].bytes, expected.bytes, TreeBranchRecord::kBytes), 0);
    }
    // The tree must be marked before the bark is asked: the bark's false then means that the
    // tree's mark had already reached it.
    EXPECT_TRUE(full->Mark());
    EXPECT_FALSE(bark->Mark()) << "marking the tree marked what it refers to";
}

TEST_F(TreeResourceTest, BranchRecordsLoadByteForByteAndCountsPastThePayloadAreRefused)
{
    Tree_Z& tree = classes.Make<Tree_Z>("Tree_Z", "TREE");
    std::vector<uint8_t> good = TreePayload({7, 8}, 2, 2 * TreeBranchRecord::kBytes);
    // Overwrites the uniform filler with a pattern in which neighbouring bytes differ, so records
    // read from a shifted position would not compare equal.
    for (size_t i = 0; i < 2 * TreeBranchRecord::kBytes; ++i)
        good[good.size() - 2 * TreeBranchRecord::kBytes + i] = static_cast<uint8_t>(i * 13);
    ByteReader reader(good.data(), good.size());
    ASSERT_TRUE(tree.Load(reader));
    EXPECT_EQ(reader.Remaining(), 0u);
    ASSERT_EQ(tree.branches.GetCount(), 2u);
    EXPECT_EQ(std::memcmp(tree.branches.GetArray(), good.data() + good.size() - 2 * TreeBranchRecord::kBytes,
                          2 * TreeBranchRecord::kBytes), 0);

    struct Case { const char* what; std::vector<uint8_t> bytes; };
    // Raising the first byte of the count claims at least 255 references, while 28 bytes follow
    // it.
    std::vector<uint8_t> manyReferences = TreePayload({}, 0, 0);
    manyReferences[0] = 0xFF;
    const Case cases[] = {
        {"references past the payload", manyReferences},
        {"branch records past the payload", TreePayload({1}, 3, 2 * TreeBranchRecord::kBytes)},
        {"a payload cut inside the words", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
        {"a huge branch count", TreePayload({}, 0xFFFFFFFFu, 0)},
    };
    // The same tree takes each bad payload in turn, so it must still hold what the good load gave
    // it: a refused load changes nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The search for the message starts at the history's present end, so an earlier case's
        // message cannot satisfy this one.
        const size_t seen = std::strlen(console->History());
        ByteReader bad(c.bytes.data(), c.bytes.size());
        EXPECT_FALSE(tree.Load(bad));
        EXPECT_NE(std::string(console->History()).find(">? ", seen), std::string::npos);
        EXPECT_EQ(tree.references.GetCount(), 2u);
        EXPECT_EQ(tree.references[1], 8u);
        EXPECT_EQ(tree.word, 100u);
        EXPECT_EQ(tree.branches.GetCount(), 2u);
    }
}

TEST(TreeLeafBlocks, AccessorsReadTheirBytesOfEachEntryAndNothingPastTheBlock)
{
    TreeBranchRecord record = TreeBranchRecord::Fresh();
    for (uint32_t i = 0; i < TreeBranchRecord::kBytes; ++i)
        record.bytes[i] = static_cast<uint8_t>(i * 7 + 1);
    const auto at = [&](uint32_t block, uint32_t offset) { return record.bytes[block + offset]; };
    const Tree_Leaf leaf(record);
    const Tree_Impostor impostor(record);
    // Read through the base type, the impostor must still answer from its own block, where each
    // offset lies 3 bytes further in than the leaf's.
    const Tree_Leaf& asLeaf = impostor;
    for (const uint32_t entry : {0u, 3u, 12u}) {
        SCOPED_TRACE(entry);
        EXPECT_EQ(leaf.First(entry), at(TreeBranchRecord::kLeafBlockOffset, 5 * entry + 13));
        EXPECT_EQ(leaf.Second(entry), at(TreeBranchRecord::kLeafBlockOffset, 5 * entry + 12));
        EXPECT_EQ(leaf.Third(entry), at(TreeBranchRecord::kLeafBlockOffset, 5 * entry + 14));
        EXPECT_EQ(asLeaf.First(entry), at(TreeBranchRecord::kImpostorBlockOffset, 5 * entry + 16));
        EXPECT_EQ(asLeaf.Second(entry), at(TreeBranchRecord::kImpostorBlockOffset, 5 * entry + 15));
        EXPECT_EQ(asLeaf.Third(entry), at(TreeBranchRecord::kImpostorBlockOffset, 5 * entry + 17));
    }
    // The offset would be 5 * 13 + 17 = 82, while entry 12, checked above, ends at 77.
    EXPECT_EQ(impostor.Third(13), 0) << "entry 13 would read past the block";
    // In 32 bits 5 * 0xFFFFFFFF + 13 wraps round to 8, which looks like an offset inside the
    // block, so the entry has to be refused and not just the wrapped offset.
    EXPECT_EQ(leaf.First(0xFFFFFFFFu), 0);
}
