/*
 * A manifest with a `stream` section is built into the bytes of a big file, which are then looked
 * at from three sides: the engine's header and pack table readers, the lister, and a full
 * streaming run through `MetaStreamFile_Z`. Most tests share one small manifest, in which one
 * payload is stored plain, one packed and one twice. Places in the file are counted in sectors, so
 * they are multiplied by `kSector` before use as offsets.
 */
#include "tools/bigfile/StreamSectionWriter.h"

#include "engine/kernel/BaseObject_Z.h"
#include "engine/io/BigFileHeaders_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/DbPath.h"
#include "engine/io/MetaStreamFile_Z.h"
#include "engine/io/StreamBigFileLoader_Z.h"
#include "engine/io/StreamManager_Z.h"
#include "tests/support/FakeFileSystem.h"
#include "tests/support/ScopedPaths.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TestClassManager.h"
#include "tests/support/TestConsole.h"
#include "tests/support/TestData.h"
#include "tools/bigfile/BigFileLister.h"
#include "tools/bigfile/BigFileManifest.h"
#include "tools/bigfile/BigFileWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kSector = BigFileHeader::kSectorBytes;

// ROCK becomes object 0 and TREE object 1, in the order of the block. The first pack holds ROCK,
// the second holds TREE and then ROCK again by way of `share`.
const char* const kManifest = R"(
block
object Blob ROCK
    key namekey ROCK
object Blob TREE
    key namekey TREE
stream
pack
payload Blob ROCK
    data text "rock"
pack
payload Blob TREE packed
    data zeros 5000
share ROCK
)";

// Failures are reported with EXPECT, since ASSERT cannot be used in a function that returns a
// value. The test therefore goes on with whatever bytes there are.
std::vector<uint8_t> Build(const std::string& text)
{
    BigFileManifest manifest;
    std::string error;
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(manifest.Parse(text, error)) << error;
    EXPECT_TRUE(BigFileWriter::Write(manifest, bytes, error)) << error;
    return bytes;
}

// Does no range check: the caller must see to it that four bytes follow the offset.
uint32_t WordAt(const std::vector<uint8_t>& bytes, size_t offset)
{
    ByteReader reader(bytes.data() + offset, 4);
    return reader.ReadU32();
}

} // namespace

TEST(StreamSectionManifest, RefusesLinesThatDoNotFit)
{
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"stream\npayload Blob A", "line 2: a payload before the first pack"},
        {"stream\npack\ndata u8 1", "line 3: \"data\" that follows no payload"},
        {"stream\npack\nshare A", "line 3: no earlier payload of A"},
        {"stream\npack\npayload Blob A\npayload Blob A", "line 4: a second payload of A (\"share\" stores it again)"},
        {"stream\nstream", "line 2: a second \"stream\" line"},
        {"stream work x", "line 1: \"stream\" takes only \"work <sectors>\""},
        {"stream\nblock", "line 2: \"block\" line not understood in the streamed section"},
        {"stream\npack\npayload Blob A\ndata u8 300", "line 4: \"300\" is not a u8 value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        BigFileManifest manifest;
        std::string error;
        EXPECT_FALSE(manifest.Parse(c.text, error));
        EXPECT_EQ(error, c.error);
        // A refused manifest shows no stream section, even where the `stream` line itself was good
        // and a later line failed.
        EXPECT_FALSE(manifest.stream.present);
    }
}

TEST(StreamSectionWriter, WritesPacksAndATableTheEngineReads)
{
    const std::vector<uint8_t> bytes = Build(kManifest);
    BigFileHeader header;
    ASSERT_TRUE(ReadBigFileHeader(bytes.data(), bytes.size(), header));
    const uint32_t* descriptor = header.streamDescriptor;
    EXPECT_EQ(descriptor[0], 1u);
    // Word 0 is the table's length in sectors and word 1 its first sector. Their sum is the size
    // of the file, so the table is the last thing in it.
    EXPECT_EQ(size_t{descriptor[1] + descriptor[0]} * kSector, bytes.size());
    EXPECT_EQ(descriptor[4], 3u) << "5,000 unpacked bytes need three sectors";

    StreamPackTable table;
    ByteReader cursor(bytes.data() + size_t{descriptor[1]} * kSector, kSector);
    ASSERT_TRUE(table.Read(cursor, "test"));
    ASSERT_EQ(table.GetPackCount(), 2u);
    ASSERT_EQ(table.GetObjectCount(), 2u);
    EXPECT_EQ(table.nameKeys[0], NameKeyOf("ROCK"));
    EXPECT_EQ(table.objectWords[1], NameKeyOf("Blob"));
    // Pack numbers count from 1, while `packs` is indexed from 0. ROCK is in both packs and keeps
    // number 1.
    EXPECT_EQ(table.packNumbers[0], 1u) << "the first pack that holds it";
    EXPECT_EQ(table.packNumbers[1], 2u);
    EXPECT_EQ(table.packs[1].objectCount, 2);
    EXPECT_EQ(table.ObjectOfPack(table.packs[1], 1), 0u) << "the shared payload keeps its object index";
    EXPECT_EQ(descriptor[2], table.packs[0].firstSector);
    // The shared rock is stored again right behind the tree in the second pack.
    const size_t again = (size_t{table.packs[1].firstSector} + table.sectorCounts[1]) * kSector;
    // `sectorCounts[1]` belongs to TREE, object 1, so adding it to the pack's first sector lands
    // on the record after the tree. The name key is 20 bytes into a record.
    EXPECT_EQ(WordAt(bytes, again + 20), NameKeyOf("ROCK"));
    // The word at byte 8 of the rock's record is its payload size, the four letters of "rock".
    EXPECT_EQ(WordAt(bytes, size_t{table.packs[0].firstSector} * kSector + 8), 4u);

    std::string listing;
    std::string error;
    ASSERT_TRUE(BigFileLister::List(bytes.data(), bytes.size(), listing, error)) << error;
    EXPECT_NE(listing.find("pack 1: sector"), std::string::npos) << listing;
    // The 5,000 zeros shrink to one sector in the file, although they need three once unpacked.
    EXPECT_NE(listing.find("Blob TREE  1 sectors, payload 5000 bytes packed in"), std::string::npos) << listing;
}

TEST(StreamSectionWriter, ListingRefusesATableThatPointsPastItsRecords)
{
    std::vector<uint8_t> bytes = Build(kManifest);
    // The header word at byte 1828 gives the table's first sector.
    const size_t tableOffset = size_t{WordAt(bytes, 1828)} * kSector;
    // The first word of the object lists: an object index the table does not have.
    bytes[tableOffset + 16] = 9;
    std::string listing;
    std::string error;
    EXPECT_FALSE(BigFileLister::List(bytes.data(), bytes.size(), listing, error));
    EXPECT_EQ(error, ">? the pack table does not hold together");
}

TEST(StreamSectionWriter, TheSampleStreamedBigFileHoldsTogether)
{
    std::ifstream in(TestDataDir() + "/../../data/Stream.DPC.txt", std::ios::binary);
    ASSERT_TRUE(in.good());
    // The extra parentheses round the first argument keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::vector<uint8_t> bytes = Build(text);
    std::string listing;
    std::string error;
    ASSERT_TRUE(BigFileLister::List(bytes.data(), bytes.size(), listing, error)) << error;
    EXPECT_NE(listing.find("streamed section"), std::string::npos);
}

namespace {

// A minimal streamed class whose payload has no format: `Load` takes all the bytes that are left.
// They are copied, so the test can still compare them after the reader's memory is gone.
class Blob : public BaseObject_Z {
public:
    bool Load(ByteReader& cursor) override
    {
        const size_t size = cursor.Remaining();
        const uint8_t* bytes = cursor.ReadSpan(size);
        data.assign(bytes, bytes + size);
        return true;
    }
    std::vector<uint8_t> data;
};

// The clock handed to the manager, the stream and the loader. It lies outside the test so that
// lambdas without captures can read it, and it stays at 0 throughout.
double now = 0.0;

} // namespace

TEST(StreamSectionWriter, WrittenFileStreamsItsPayloadsIntoTheEngine)
{
    FakeFileSystem fs;
    ScopedPaths paths;
    ScopedPaths::Set(kPathDbRoot, "/DATA");
    // The frame counter is global and is raised by hand below, so its value is kept and put back
    // at the end.
    const uint32_t savedFrame = gData.frameCounter;
    StreamManager_Z manager{fs, [] { return now; }};
    ScopedSlot<StreamManager_Z> managerSlot{gData.streamManager, &manager};
    TestConsole console;
    TestClassManager classes;
    // The class has to be known under the name used in the manifest, and marked as streamable,
    // before the file is opened.
    classes->RegisterClass(nullptr, "Blob", &Construct<Blob>);
    classes->SetClassFlags("Blob", ClassManager_Z::kClassStreamable);
    fs.AddFile("/data/w.dpc", Build(kManifest));

    MetaStreamFile_Z& stream = MetaStreamFile_Z::Of(*classes);
    stream.SetClock([] { return now; });
    ASSERT_TRUE(stream.Open("DB:\\W.DPC"));
    stream.GetLoader(0).SetClock([] { return now; });
    // Runs one frame by hand, everything on the test's own thread: file work first, then the
    // requests, then the class manager's update. The objects may not exist yet in early frames,
    // hence the null check. A request is made anew in each frame.
    auto frame = [&](bool ask) {
        manager.ThreadPass();
        manager.Update();
        for (const char* name : {"ROCK", "TREE"}) {
            BaseObject_Z* object = classes->KeyToObject(NameKeyOf(name));
            if (ask && object)
                object->RequestStream(1.0f);
        }
        classes->Update(1.0f / 30.0f);
        ++gData.frameCounter;
    };
    // Twenty frames without requests give the file time to open and its pack table to be read,
    // which `HasPacks` then confirms.
    for (int i = 0; i < 20; ++i)
        frame(false);
    ASSERT_TRUE(stream.HasPacks());
    for (int i = 0; i < 6; ++i)
        frame(true);
    Blob* rock = classes.Get<Blob>(classes->FindNamedObject(NameKeyOf("ROCK")));
    Blob* tree = classes.Get<Blob>(classes->FindNamedObject(NameKeyOf("TREE")));
    ASSERT_TRUE(rock && tree);
    EXPECT_EQ(rock->GetStreamState(), BaseObject_Z::kStreamPresent);
    EXPECT_EQ(tree->GetStreamState(), BaseObject_Z::kStreamPresent);
    EXPECT_EQ(rock->data, std::vector<uint8_t>({'r', 'o', 'c', 'k'}));
    EXPECT_EQ(tree->data, std::vector<uint8_t>(5000, 0));

    // The objects go while the stream manager and the file system are still there.
    classes.DeleteAll();
    gData.frameCounter = savedFrame;
}
