/*
 * Covers StreamPackTable and the StreamPack functions: first the parsing of stored bytes, then how
 * packs follow the load state of live objects. The first tests build a StoredTable, turn it into
 * bytes and read it back, or damage one field and expect a refusal. The fixture then ties object
 * numbers to named objects in a class manager, whose entry flags say what is loaded. A pack names
 * a range of the object lists, the lists hold object numbers, and these index the names, sector
 * counts and counters, so one object can belong to two packs.
 */
#include "engine/io/StreamPackTable.h"

#include "engine/kernel/BaseObject_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "tests/support/TestClassManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct StoredPack {
    uint32_t firstSector;
    uint32_t firstEntry;
    uint16_t objectCount;
};

// The stored rows of a table: object lists, per object name key and sector count, and packs.
struct StoredTable {
    std::vector<uint32_t> lists;
    std::vector<NameKey_Z> keys;
    std::vector<uint32_t> sectors;
    std::vector<StoredPack> packs;
    uint32_t keptRecords = 0;

    // Writes three header words, five rows that each start with their count, the packs, the kept
    // records and three trailer words. The third and fifth rows take their length from keys, so
    // changing the length of sectors alone makes the rows disagree.
    std::vector<uint8_t> Bytes() const
    {
        std::vector<uint8_t> bytes;
        ByteWriter out(bytes);
        for (uint32_t word : {7u, 8u, 9u})
            out.WriteU32(word);
        auto row = [&](const std::vector<uint32_t>& words) {
            out.WriteU32(static_cast<uint32_t>(words.size()));
            for (const uint32_t word : words)
                out.WriteU32(word);
        };
        row(lists);
        row(keys);
        row(std::vector<uint32_t>(keys.size(), 0));
        row(sectors);
        row(std::vector<uint32_t>(keys.size(), packs.empty() ? 0 : 1));
        out.WriteU32(static_cast<uint32_t>(packs.size()));
        for (const StoredPack& pack : packs) {
            out.WriteU32(pack.firstSector);
            out.WriteU32(0);
            out.WriteU32(pack.firstEntry);
            out.WriteU8(3);     // a stored state is not kept
            out.WriteU8(0);
            out.WriteU16(pack.objectCount);
            // Non-zero filler. A pack read back must still start with a lastRequestFrame of 0.
            for (int i = 0; i < 3; ++i)
                out.WriteU32(0xAAAAAAAAu);
        }
        out.WriteU32(keptRecords);
        // Nine words make one record and the numbering runs on across records, so record 1 starts
        // with 9.
        for (uint32_t i = 0; i < keptRecords * 9; ++i)
            out.WriteU32(i);
        for (uint32_t word : {1u, 2u, 3u})
            out.WriteU32(word);
        return bytes;
    }
};

// Pack 0 covers list entries 0 and 1 (A, B), pack 1 entries 2 and 3 (B, C), so B is in both.
// Objects A, B and C take 2, 3 and 4 sectors.
StoredTable TwoPacks()
{
    return StoredTable{{0, 1, 1, 2}, {NameKeyOf("A"), NameKeyOf("B"), NameKeyOf("C")}, {2, 3, 4}, {{10, 0, 2}, {20, 2, 2}}};
}

bool ReadInto(StreamPackTable& table, const std::vector<uint8_t>& bytes)
{
    ByteReader cursor(bytes.data(), bytes.size());
    return table.Read(cursor, "test");
}

} // namespace

TEST(StreamPackTableRead, ReadsEveryRowAndStartsEveryPackIdle)
{
    StreamPackTable table;
    const StoredTable stored = TwoPacks();
    StoredTable withKept = stored;
    withKept.keptRecords = 2;
    ASSERT_TRUE(ReadInto(table, withKept.Bytes()));
    EXPECT_EQ(table.headerWords[2], 9u);
    EXPECT_EQ(table.trailerWords[0], 1u);
    EXPECT_EQ(table.GetObjectCount(), 3u);
    ASSERT_EQ(table.GetPackCount(), 2u);
    EXPECT_EQ(table.packs[1].firstSector, 20u);
    EXPECT_EQ(table.packs[1].firstEntry, 2u);
    EXPECT_EQ(table.packs[1].objectCount, 2);
    EXPECT_EQ(table.packs[1].state, StreamPack::kIdle);
    EXPECT_EQ(table.packs[1].lastRequestFrame, 0u);
    EXPECT_EQ(table.keptRecords.GetCount(), 2u);
    EXPECT_EQ(table.keptRecords[1].words[0], 9u);
    EXPECT_EQ(table.LargestObjectSectors(), 4u);
}

TEST(StreamPackTableRead, KeepsArraysOfTheSameCountAndFreesEmptiedOnes)
{
    StreamPackTable table;
    ASSERT_TRUE(ReadInto(table, TwoPacks().Bytes()));
    // The addresses are kept to tell reused storage from a new block, which the contents alone
    // couldn't show.
    const uint32_t* lists = table.objectLists.GetArray();
    const NameKey_Z* keys = table.nameKeys.GetArray();

    StoredTable changed = TwoPacks();
    // Still four entries but other values: the storage must stay while the contents change.
    changed.lists = {2, 1, 0, 0};
    ASSERT_TRUE(ReadInto(table, changed.Bytes()));
    EXPECT_EQ(table.objectLists.GetArray(), lists);
    EXPECT_EQ(table.nameKeys.GetArray(), keys);
    EXPECT_EQ(table.objectLists[0], 2u);

    // A table with no rows is valid. Its counts of 0 have to release the arrays left from the read
    // before.
    ASSERT_TRUE(ReadInto(table, StoredTable{}.Bytes()));
    EXPECT_EQ(table.objectLists.GetArray(), nullptr);
    EXPECT_EQ(table.packs.GetArray(), nullptr);
    EXPECT_EQ(table.GetObjectCount(), 0u);
}

TEST(StreamPackTableRead, RefusesCountsPastItsBytesAndRowsThatDisagree)
{
    const std::vector<uint8_t> good = TwoPacks().Bytes();
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    // Takes away the last trailer word, so everything before it still parses and the refusal has
    // to come at the very end.
    cases.push_back({"cut short", std::vector<uint8_t>(good.begin(), good.end() - 4)});
    std::vector<uint8_t> huge = good;
    // Offset 12 is where the list count starts, after the three header words; with these two bytes
    // set it asks for at least 65,535 words.
    huge[12] = 0xFF;
    huge[13] = 0xFF;
    cases.push_back({"list count past the bytes", huge});
    StoredTable badObject = TwoPacks();
    // With three objects the valid numbers are 0 to 2, so 3 is the first one out of range.
    badObject.lists[3] = 3;
    cases.push_back({"list names a missing object", badObject.Bytes()});
    StoredTable badPack = TwoPacks();
    // The pack starts at entry 2, and 2 + 3 = 5 runs past the four list entries.
    badPack.packs[1].objectCount = 3;
    cases.push_back({"pack runs past the lists", badPack.Bytes()});
    StoredTable badRows = TwoPacks();
    badRows.sectors.pop_back();
    cases.push_back({"rows differ", badRows.Bytes()});
    StoredTable emptyObject = TwoPacks();
    emptyObject.sectors[1] = 0;
    cases.push_back({"object of no sector", emptyObject.Bytes()});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StreamPackTable table;
        // The table is filled first, so the checks after the refused read show that the earlier
        // contents are still there and not half replaced.
        ASSERT_TRUE(ReadInto(table, good));
        EXPECT_FALSE(ReadInto(table, c.bytes));
        EXPECT_EQ(table.GetPackCount(), 2u);
        EXPECT_EQ(table.objectLists[3], 2u);
        EXPECT_EQ(table.sectorCounts[2], 4u);
    }
}

namespace {

// Counts the Minimize calls, which is how the reset test sees whose payload was dropped.
class Resource : public BaseObject_Z {
public:
    void Minimize() override { ++minimized; }
    int minimized = 0;
};

// A merged-looking table over live streamed objects A to E.
class StreamPackTest : public ::testing::Test {
protected:
    TestClassManager classes;
    StreamPackTable table;

    void SetUp() override
    {
        classes->RegisterClass(nullptr, "Resource", &Construct<Resource>);
        StoredTable stored;
        stored.keys = {NameKeyOf("A"), NameKeyOf("B"), NameKeyOf("C"), NameKeyOf("D"), NameKeyOf("E")};
        stored.sectors = {500, 300, 400, 2, 1};
        // Entries 0 to 3 are pack 0 (A, B, C, D) and entries 4 and 5 are pack 1 (D, E). D is the
        // shared object the counting test relies on.
        stored.lists = {0, 1, 2, 3, 3, 4};
        stored.packs = {{100, 0, 4}, {2000, 4, 2}};
        ASSERT_TRUE(ReadInto(table, stored.Bytes()));
        for (const char* name : {"A", "B", "C", "D", "E"}) {
            const Handle_Z handle = classes->NewNamedObject(NameKeyOf("Resource"), NameKeyOf(name));
            classes->SetStreamFlags(handle, HandleManager_Z::kEntryStreamed);
        }
        // One counter for each of the five objects; a single 32-bit word has more request bits
        // than five objects need.
        table.wantedCounters.SetCount(5, false, 0);
        table.completeCounters.SetCount(5, false, 0);
        table.requestBits.SetCount(1, false, 0);
    }
    void TearDown() override
    {
        for (const char* name : {"A", "B", "C", "D", "E"})
            classes->Delete(classes->FindNamedObject(NameKeyOf(name)), false);
        // With the five named objects deleted, anything still alive was left behind by the test
        // itself.
        EXPECT_EQ(classes.LiveCount(), 0u);
    }
    // Passes kEntryStreamed along with the given flags, so the object goes on counting as
    // streamed.
    void SetFlags(const char* name, uint8_t flags)
    {
        classes->SetStreamFlags(classes->FindNamedObject(NameKeyOf(name)), HandleManager_Z::kEntryStreamed | flags);
    }
    uint8_t Flags(const char* name) { return classes->FindEntry(classes->FindNamedObject(NameKeyOf(name)))->flags; }
};

} // namespace

TEST_F(StreamPackTest, MeasureSpansTheObjectsThatNeedReadingWithin1024Sectors)
{
    uint32_t first = 0;
    uint32_t end = 0;
    // A 100..600, B 600..900, C 900..1300, D 1300..1302: A to B fit, C would pass 1,024 sectors.
    ASSERT_TRUE(StreamPack_Measure(table, table.packs[0], *classes, first, end));
    EXPECT_EQ(first, 100u);
    EXPECT_EQ(end, 900u);

    // With A loaded the span starts at 100 + 500 = 600. B, C and D then take 300 + 400 + 2 = 702
    // sectors, which fits the limit, so the end moves on to 1302.
    SetFlags("A", HandleManager_Z::kEntryPayloadPresent);
    ASSERT_TRUE(StreamPack_Measure(table, table.packs[0], *classes, first, end));
    EXPECT_EQ(first, 600u) << "leading objects that need no reading move the start";
    EXPECT_EQ(end, 1302u);

    // A payload that has been read counts as not needing a read, even before it is marked present.
    // Only B is left, at 600 to 900.
    SetFlags("C", HandleManager_Z::kEntryPayloadRead);
    SetFlags("D", HandleManager_Z::kEntryPayloadRead);
    ASSERT_TRUE(StreamPack_Measure(table, table.packs[0], *classes, first, end));
    EXPECT_EQ(end, 900u) << "objects after the last one needed are not read";
}

TEST_F(StreamPackTest, PackWithEveryObjectLoadedMeasuresNothingAndCompletes)
{
    table.packs[0].state = StreamPack::kWanted;
    for (const char* name : {"A", "B", "C", "D"})
        SetFlags(name, HandleManager_Z::kEntryPayloadRead | HandleManager_Z::kEntryStreamPending);
    for (uint32_t object = 0; object < 4; ++object)
        table.wantedCounters[object] = 1;
    uint32_t first = 0;
    uint32_t end = 0;
    // Measuring also changes state: when nothing is left to read it completes the pack, and the
    // checks below look at those effects.
    EXPECT_FALSE(StreamPack_Measure(table, table.packs[0], *classes, first, end));
    EXPECT_EQ(table.packs[0].state, StreamPack::kComplete);
    // The read flag has turned into the present flag and the pending flag is gone, while the named
    // flag is untouched.
    EXPECT_EQ(Flags("B"), HandleManager_Z::kEntryNamed | HandleManager_Z::kEntryStreamed |
                              HandleManager_Z::kEntryPayloadPresent);
    // The object's count moves from wanted to complete: 1 and 0 become 0 and 1.
    EXPECT_EQ(table.wantedCounters[1], 0u);
    EXPECT_EQ(table.completeCounters[1], 1u);
}

TEST_F(StreamPackTest, FindUnloadedWaitsForEveryPlaceholder)
{
    SetFlags("D", HandleManager_Z::kEntryPayloadRead);
    EXPECT_FALSE(StreamPack_FindUnloaded(table.packs[1], table, *classes)) << "E is still a placeholder";
    // A refusal must not advance the objects that are ready: D stays merely read until E is loaded
    // too.
    EXPECT_EQ(Flags("D") & HandleManager_Z::kEntryPayloadPresent, 0);
    SetFlags("E", HandleManager_Z::kEntryPayloadPresent);
    EXPECT_TRUE(StreamPack_FindUnloaded(table.packs[1], table, *classes));
    EXPECT_EQ(Flags("D") & HandleManager_Z::kEntryStreamBits,
              HandleManager_Z::kEntryStreamed | HandleManager_Z::kEntryPayloadPresent);
}

TEST_F(StreamPackTest, ObjectInTwoPacksCountsOnceAsNewThenAsAgain)
{
    // One bit per object remembers what was counted. It is passed to both calls below, so the
    // second can recognise D from the first.
    DynArray_Z<uint32_t, 32> bits;
    bits.SetCount(1, false, 0);
    uint32_t fresh = 0;
    uint32_t again = 0;
    uint32_t objects = 0;
    StreamPack_CountUse(table.packs[0], table, bits, fresh, again, objects);
    // 500 + 300 + 400 + 2 = 1202 sectors, all seen for the first time.
    EXPECT_EQ(fresh, 1202u);
    EXPECT_EQ(again, 0u);
    StreamPack_CountUse(table.packs[1], table, bits, fresh, again, objects);
    // E adds its 1 sector as new, D its 2 as again, and the object total rises from 4 to 5 because
    // D isn't counted twice.
    EXPECT_EQ(fresh, 1203u);
    EXPECT_EQ(again, 2u);
    EXPECT_EQ(objects, 5u);
}

TEST_F(StreamPackTest, ResetDropsLoadedPayloadsAndEveryCounter)
{
    // Three starting states: A has its payload present, B has it read but not yet present, and C
    // is untouched. All three must end with only the streamed flag.
    SetFlags("A", HandleManager_Z::kEntryPayloadPresent);
    SetFlags("B", HandleManager_Z::kEntryPayloadRead);
    table.packs[0].state = StreamPack::kComplete;
    table.completeCounters[0] = 2;
    table.requestBits[0] = 0x1F;
    table.Reset(*classes);
    EXPECT_EQ(table.packs[0].state, StreamPack::kIdle);
    EXPECT_EQ(table.completeCounters[0], 0u);
    EXPECT_EQ(table.requestBits[0], 0u);
    for (const char* name : {"A", "B", "C"}) {
        EXPECT_EQ(Flags(name) & HandleManager_Z::kEntryStreamBits, HandleManager_Z::kEntryStreamed) << name;
    }
    // Minimize runs for A, whose payload was present, and not for C, which had nothing to drop.
    EXPECT_EQ(classes.Get<Resource>(classes->FindNamedObject(NameKeyOf("A")))->minimized, 1);
    EXPECT_EQ(classes.Get<Resource>(classes->FindNamedObject(NameKeyOf("C")))->minimized, 0);
}
