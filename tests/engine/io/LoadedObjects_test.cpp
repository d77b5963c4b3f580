/*
 * Feeds single stored objects to RegisterLoadedObject and checks what becomes of them. The bytes
 * come from a big file that the writer makes in memory, cut down to one object, so the header and
 * the packing are the writer's own. Two class names share one counting object type and differ in
 * the streamable flag. The results are read from the record's current object, from a lookup by
 * name and from the counters.
 */
#include "engine/io/LoadedObjects.h"

#include "engine/kernel/BaseObject_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ClassManager_Z.h"
#include "tests/support/SampleBytes.h"
#include "tests/support/TestClassManager.h"
#include "tests/support/TestConsole.h"
#include "tools/bigfile/BigFileWriter.h"

#include <gtest/gtest.h>

namespace {

class LoadCountingObject : public BaseObject_Z {
public:
    bool ReadKey(ByteReader& cursor) override
    {
        ++keyReads;
        return BaseObject_Z::ReadKey(cursor);
    }
    bool Load(ByteReader& cursor) override
    {
        ++loads;
        // Takes all that remains after the key, so payload shows exactly which bytes the object
        // was given.
        payload.resize(cursor.Remaining());
        return cursor.ReadBytes(payload.data(), payload.size());
    }
    int keyReads = 0;
    int loads = 0;
    std::vector<uint8_t> payload;
};

// The bytes of one stored object (its header and what follows), as the writer stores it.
std::vector<uint8_t> StoredObject(const char* className, const char* name, std::vector<uint8_t> payload, bool packed)
{
    BigFileManifest manifest;
    // The name key is stored ahead of the payload, lowest byte first.
    const NameKey_Z key = NameKeyOf(name);
    manifest.blocks.push_back({{{className, name, packed,
                                 {static_cast<uint8_t>(key), static_cast<uint8_t>(key >> 8),
                                  static_cast<uint8_t>(key >> 16), static_cast<uint8_t>(key >> 24)},
                                 std::move(payload)}}});
    std::vector<uint8_t> file;
    std::string error;
    EXPECT_TRUE(BigFileWriter::Write(manifest, file, error)) << error;
    // The object starts at offset 2048, and the first word of its 24-byte header counts the bytes
    // after that header; a count of 7 gives a slice of 31 bytes.
    const uint32_t after = file[2048] | file[2049] << 8 | file[2050] << 16 | file[2051] << 24;
    return std::vector<uint8_t>(file.begin() + 2048, file.begin() + 2048 + 24 + after);
}

class LoadedObjectsTest : public ::testing::Test {
protected:
    TestConsole console;
    TestClassManager classes;

    void SetUp() override
    {
        classes->RegisterClass("BaseObject_Z", "Stored", &Construct<LoadCountingObject>);
        classes->RegisterClass("BaseObject_Z", "Streamed", &Construct<LoadCountingObject>);
        // Both names construct the same type, so this flag is what sets them apart.
        classes->SetClassFlags("Streamed", ClassManager_Z::kClassStreamable);
    }

    LoadCountingObject* Find(const char* name)
    {
        return classes.Get<LoadCountingObject>(classes->FindNamedObject(NameKeyOf(name)));
    }
};

} // namespace

TEST_F(LoadedObjectsTest, PackedPayloadsUnpackIntoTheAreaWhenItIsLargeEnough)
{
    const std::vector<uint8_t> text = TextBytes(2000, 5);
    const std::vector<uint8_t> bytes = StoredObject("Stored", "P", text, true);
    std::vector<uint8_t> small(100, 0xAA);
    std::vector<uint8_t> large(4000, 0xAA);
    // The text has 2000 bytes: the area of 100 cannot hold it, the one of 4000 can. The fill of
    // 0xAA shows whether anything was written there; in both cases the object must get the whole
    // text.
    for (std::vector<uint8_t>* area : {&small, &large}) {
        SCOPED_TRACE(area->size());
        LoaderRecord record{bytes.data(), bytes.size(), area->data(), area->size(), nullptr};
        ASSERT_EQ(RegisterLoadedObject(*classes, record), LoadOutcome::Done);
        ASSERT_EQ(record.current, Find("P"));
        EXPECT_EQ(Find("P")->payload, text);
        EXPECT_EQ(area == &large, (*area)[0] != 0xAA) << "unpacked in place only when it fits";
        // The next round registers the same name again, so this round's object has to go first.
        classes->Delete(record.current->GetHandle(), false);
    }
}

TEST_F(LoadedObjectsTest, AStreamableObjectStoredWithoutPayloadReadsOnlyItsKey)
{
    const std::vector<uint8_t> bytes = StoredObject("Streamed", "S", {}, false);
    LoaderRecord record{bytes.data(), bytes.size(), nullptr, 0, nullptr};
    ASSERT_EQ(RegisterLoadedObject(*classes, record), LoadOutcome::Done);
    ASSERT_NE(Find("S"), nullptr);
    EXPECT_EQ(Find("S")->keyReads, 1);
    EXPECT_EQ(Find("S")->loads, 0);
    EXPECT_EQ(classes->LoadedObjects().GetCount(), 1u);
}

TEST_F(LoadedObjectsTest, ARecordShorterThanItsHeaderSaysMakesNothing)
{
    const std::vector<uint8_t> bytes = StoredObject("Stored", "T", {1, 2, 3}, false);
    // With the last payload byte cut off, the header promises more than the record holds. The
    // refusal must leave no trace: no live object, no loaded entry and no current object.
    LoaderRecord record{bytes.data(), bytes.size() - 1, nullptr, 0, nullptr};
    EXPECT_EQ(RegisterLoadedObject(*classes, record), LoadOutcome::Refused);
    EXPECT_EQ(classes.LiveCount(), 0u);
    EXPECT_EQ(classes->LoadedObjects().GetCount(), 0u);
    EXPECT_EQ(record.current, nullptr);
}
