/*
 * Loads tree descriptions from bytes built in memory and compares the result with the sketch they
 * came from. TreeFileBytes turns a description into either file layout, the fixture puts those
 * bytes into a fake file system under one fixed path, and LoadTreeDescription reads them back by a
 * database name. The tests then look at the filled description: header words, records, completed
 * texture paths and triangle statistics. Refused input must leave the target untouched, so that
 * test compares it whole with a copy taken before.
 */
#include "tests/worldgen/decor/TreeSketch.h"

#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/DbPath.h"
#include "tests/support/FakeFileSystem.h"
#include "tests/support/ScopedPaths.h"
#include "tests/support/TestConsole.h"
#include "worldgen/decor/LoadTreeDescription.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace treekind;

namespace {

/// The bytes of a description file: version 101 or lower without a header, later with the
/// sketch's header carrying version, count and size, each record cut or padded to size.
std::vector<uint8_t> TreeFileBytes(const TreeDescription& d, int32_t version, int32_t count = 9, int32_t size = 552)
{
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    // The old layout is the version word followed straight by the full records, so count and size
    // have no effect here.
    if (version <= 101) {
        w.WriteI32(version);
        for (const auto& kind : d.kinds)
            w.WriteBytes(kind, sizeof kind);
        return bytes;
    }
    uint8_t header[TreeDescription::kHeaderBytes];
    std::memcpy(header, d.header, sizeof header);
    // The three words go in after the copy, which would otherwise overwrite them with the sketch's
    // own.
    TreeDescription::WriteWord(header, static_cast<uint32_t>(version));
    TreeDescription::WriteWord(header + 4, static_cast<uint32_t>(count));
    TreeDescription::WriteWord(header + 8, static_cast<uint32_t>(size));
    w.WriteBytes(header, sizeof header);
    // A count of 10 stays in the header, but nine records follow, since d.kinds is not read past
    // slot 8; a count of -1 writes none.
    for (int32_t k = 0; k < count && k < 9; ++k) {
        // With size 100 the first 100 bytes of the slot are stored; with 553 all 552 bytes go in
        // and the last one stays zero.
        std::vector<uint8_t> record(static_cast<size_t>(std::max(size, 0)), 0);
        std::memcpy(record.data(), d.kinds[k], std::min<size_t>(record.size(), 552));
        w.WriteBytes(record.data(), record.size());
    }
    return bytes;
}

class TreeLoaderTest : public ::testing::Test {
protected:
    TreeLoaderTest()
    {
        // Root and file name are upper case with a backslash, while the file is added in lower
        // case with slashes, so loading also depends on the path being normalised.
        ScopedPaths::Set(kPathDbRoot, "/DATA");
        sketch.Tube(0, 2, 10.0f, 0.5f).Int(0, kFirstChild, 1);
        sketch.Tube(1, 2, 0.0f, 0.1f).Int(1, kGeneration, 1).Int(1, kLeafMaterial, 2);
        // The terminating zero is not copied; the name ends because the field holds zeros behind
        // it.
        std::memcpy(sketch.d->kinds[1] + kTubeTexture, "bark.tga", 8);
        std::memcpy(sketch.d->kinds[1] + kLeafTexture, "leaves.tga", 10);
        sketch.d->SetHeaderFloat(TreeDescription::kSinkOffset, 0.25f);
    }

    bool Load(const std::vector<uint8_t>& bytes, const char* name = "TREES\\OAK.TRE")
    {
        fs.AddFile("/data/trees/oak.tre", bytes);
        return LoadTreeDescription(loaded, name, fs);
    }

    TestConsole console;
    ScopedPaths paths;
    FakeFileSystem fs;
    TreeSketch sketch;
    TreeDescription loaded;
};

} // namespace

TEST_F(TreeLoaderTest, BothLayoutsLoadWithTheNameAndTheTexturesInTheDescriptionsFolder)
{
    // 101 and 102 stand on either side of the change of layout.
    for (const int32_t version : {100, 101, 102, 140}) {
        SCOPED_TRACE(version);
        loaded = TreeDescription();
        ASSERT_TRUE(Load(TreeFileBytes(*sketch.d, version)));
        EXPECT_EQ(loaded.Version(), version > 101 ? version : 0);
        EXPECT_EQ(loaded.HeaderInt(TreeDescription::kCountOffset), 9);
        EXPECT_EQ(loaded.HeaderInt(TreeDescription::kSizeOffset), 552);
        EXPECT_FLOAT_EQ(loaded.Sink(), version > 101 ? 0.25f : 0.0f) << "an older file has no header";
        EXPECT_STREQ(loaded.Name(), "TREES\\OAK.TRE");
        EXPECT_STREQ(loaded.fileName, "TREES\\OAK.TRE");
        EXPECT_EQ(std::memcmp(loaded.kinds[0], sketch.d->kinds[0], 552), 0);
        EXPECT_STREQ(reinterpret_cast<const char*>(loaded.kinds[1] + kTubeTexture), "DB:>TREES\\bark.tga");
        EXPECT_STREQ(reinterpret_cast<const char*>(loaded.kinds[1] + kLeafTexture), "DB:>TREES\\leaves.tga");
        EXPECT_EQ(loaded.KindInt(1, kTubeMaterial), 0) << "a texture's material is left to whoever assigns groups";
        EXPECT_EQ(loaded.KindInt(1, kLeafMaterial), 0);
        // Slot 0 has no texture, so its material survives.
        EXPECT_EQ(loaded.KindInt(0, kTubeMaterial), 1);
    }
}

TEST_F(TreeLoaderTest, AHeaderWithFewerShorterRecordsFillsOnlyThoseSlots)
{
    std::memset(loaded.kinds[2], 0x5A, 552);
    ASSERT_TRUE(Load(TreeFileBytes(*sketch.d, 102, 2, 100)));
    for (size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(std::memcmp(loaded.kinds[k], sketch.d->kinds[k], 100), 0);
        EXPECT_EQ(loaded.kinds[k][100], 0);
        EXPECT_EQ(loaded.KindInt(k, kTubeMaterial), 0) << "past the stored bytes the slot is zeroed";
    }
    EXPECT_EQ(loaded.kinds[2][0], 0x5A) << "slots past the count stay as they were";
}

TEST_F(TreeLoaderTest, RefusedFilesLeaveTheDescriptionAsItWas)
{
    loaded.triangles[3] = 42.0f;
    std::memcpy(loaded.header + TreeDescription::kNameOffset, "BEFORE", 6);
    const TreeDescription before = loaded;
    const std::vector<uint8_t> whole = TreeFileBytes(*sketch.d, 102);
    // One byte less leaves the header valid and the last record 551 bytes long.
    const std::vector<uint8_t> cut(whole.begin(), whole.end() - 1);
    struct Case { const char* what; std::vector<uint8_t> bytes; };
    // The 600 zero bytes read as version 0, hence the old layout: after the 4-byte word there is
    // one full record and 44 bytes of the next, so the shortage shows only at the second record.
    const Case cases[] = {
        {"more than 9 records", TreeFileBytes(*sketch.d, 102, 10)},
        {"records over 552 bytes", TreeFileBytes(*sketch.d, 102, 9, 553)},
        {"a negative count", TreeFileBytes(*sketch.d, 102, -1)},
        {"records cut short", cut},
        {"no whole header", std::vector<uint8_t>(whole.begin(), whole.begin() + 100)},
        {"an old file cut short", std::vector<uint8_t>(600, 0)},
        {"no version word", {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Searching from the old end of the history keeps a message of an earlier case from
        // satisfying this one.
        const size_t seen = std::strlen(console->History());
        EXPECT_FALSE(Load(c.bytes));
        EXPECT_NE(std::string(console->History()).find(">? LoadTreeDescription TREES\\OAK.TRE", seen), std::string::npos);
        EXPECT_EQ(std::memcmp(&loaded, &before, sizeof loaded), 0);
    }
    EXPECT_FALSE(LoadTreeDescription(loaded, "TREES\\NONE.TRE", fs));
    EXPECT_EQ(std::memcmp(&loaded, &before, sizeof loaded), 0);
}

TEST_F(TreeLoaderTest, NamesAndTexturePathsAreCutToTheirFields)
{
    // These 31 characters plus the 10 of the folder prefix make 41; the first 31 are kept, so the
    // texture name ends at its letter u.
    std::memcpy(sketch.d->kinds[1] + kTubeTexture, "abcdefghijklmnopqrstuvwxyz01234", 31);
    const std::string longName = "TREES\\" + std::string(60, 'A') + ".TRE";
    fs.AddFile("/data/trees/" + std::string(60, 'a') + ".tre", TreeFileBytes(*sketch.d, 102));
    ASSERT_TRUE(LoadTreeDescription(loaded, longName.c_str(), fs));
    // The name is 70 characters long: fileName holds it whole, Name() only the first kNameBytes -
    // 1.
    EXPECT_EQ(std::string(loaded.Name()), longName.substr(0, TreeDescription::kNameBytes - 1));
    EXPECT_EQ(std::string(loaded.fileName), longName);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(loaded.kinds[1] + kTubeTexture)),
              std::string("DB:>TREES\\abcdefghijklmnopqrstuvwxyz01234").substr(0, 31));
}

TEST_F(TreeLoaderTest, StatisticsCountTheTrianglesOfTenSeedsAndTheLargestExtents)
{
    // A lone trunk of two points: three sides up to u = 0.6, seven at u = 1.
    TreeSketch trunk;
    trunk.Tube(0, 2, 10.0f, 0.5f);
    ASSERT_TRUE(Load(TreeFileBytes(*trunk.d, 102)));
    // Index 6 is u = 0.6 and index 10 is u = 1. One segment between two points takes two triangles
    // a side: 3 * 2 = 6 and 7 * 2 = 14.
    EXPECT_FLOAT_EQ(loaded.triangles[0], 6.0f);
    EXPECT_FLOAT_EQ(loaded.triangles[6], 6.0f);
    EXPECT_FLOAT_EQ(loaded.triangles[10], 14.0f);
    EXPECT_NEAR(loaded.largestHeight, 10.0f, 1e-4f);
    EXPECT_NEAR(loaded.largestWidth, 5.0f, 1e-4f) << "radii are shares of the branch's length";
}
