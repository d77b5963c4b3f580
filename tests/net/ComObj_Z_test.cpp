#include "net/ComObj_Z.h"
#include "net/CompField_Z.h"
#include "tests/support/ComTestObjects.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// n one-byte fields, registered in order (field k is member k).
class ByteFields : public ComObj_Z {
public:
    explicit ByteFields(int n, float period = 2.0f) : values(static_cast<size_t>(n))
    {
        for (uint8_t& v : values)
            AddField(&v, kCompU_8, period);
        flags = kWrittenHere;
        id = 0x01020304;
        type = 7;
    }
    void Set(int k, uint8_t value)
    {
        values[static_cast<size_t>(k)] = value;
        MarkFieldChanged(&values[static_cast<size_t>(k)]);
    }
    std::vector<uint8_t> Record()
    {
        const uint8_t* data;
        uint32_t size;
        GetPackedData(data, size);
        return std::vector<uint8_t>(data, data + size);
    }
    std::vector<uint8_t> values;
};

// How many packings in the seconds send the object, one packing a frame of dt.
int CountSends(ByteFields& object, uint32_t& counter, float seconds, float dt, bool changeEachFrame, uint8_t& value)
{
    int sends = 0;
    for (float t = 0.0f; t < seconds - 1e-4f; t += dt) {
        if (changeEachFrame)
            object.Set(0, ++value);
        const uint32_t before = counter;
        counter += static_cast<uint32_t>(1300.0f * dt + 0.5f);
        object.SelectChanges(0, counter ^ before, 0);
        sends += object.Record().empty() ? 0 : 1;
        object.ClearChangedFlags();
        object.AgeFields(dt);
    }
    return sends;
}

} // namespace

TEST(ComObjRecords, TheMaskCountsFromTheLastRegisteredField)
{
    ByteFields object(3);
    object.Set(0, 0xA);
    object.Set(1, 0xB);
    object.Set(2, 0xC);
    object.SelectChanges(0, 0, 0);
    EXPECT_EQ(object.Record(), (std::vector<uint8_t>{4, 3, 2, 1, 7, 0, 0b111, 0xC, 0xB, 0xA}));

    object.ClearChangedFlags();
    object.SelectChanges(0, 0, 0);
    EXPECT_TRUE(object.Record().empty()) << "nothing changed or due";
}

TEST(ComObjRecords, NineFieldsAreNumberedNewestFirst)
{
    ByteFields object(9);
    for (int k = 0; k < 9; ++k)
        object.Set(k, static_cast<uint8_t>(0x10 + k));
    object.ClearChangedFlags();
    object.Set(1, 0x22);  // field number 2
    object.Set(6, 0x77);  // field number 7
    object.ClearChangedFlags();
    // Set for the first time, then quiet for 6 s: the next change goes out at once.
    object.AgeFields(6.0f);
    object.Set(1, 0x23);
    object.Set(6, 0x78);
    object.SelectChanges(0, 0, 0);
    EXPECT_EQ(object.Record(), (std::vector<uint8_t>{4, 3, 2, 1, 7, 0, 7, 0x78, 2, 0x23}));

    ByteFields reader(9);
    reader.flags = 0;
    const std::vector<uint8_t> record = object.Record();
    reader.UnpackChanges(record.data() + 6, static_cast<uint32_t>(record.size() - 6));
    EXPECT_EQ(reader.values[1], 0x23);
    EXPECT_EQ(reader.values[6], 0x78);
    EXPECT_EQ(reader.CountSetFields(), 2);
}

TEST(ComObjRecords, AFieldThatChangesAllTheTimeGoesOutAtItsPeriod)
{
    ByteFields object(1, 0.1f);
    uint32_t counter = 0;
    uint8_t value = 0;
    // 60 frames a second for 10 s: about once per 128 ticks, not once a frame.
    const int sends = CountSends(object, counter, 10.0f, 1.0f / 60.0f, true, value);
    EXPECT_NEAR(sends, 10.0 * 1300.0 / 128.0, 3.0);

    // Quiet for 6 s, then one change: it leaves at the very next packing, whatever the tick bits.
    ByteFields quiet(1, 10.0f);
    quiet.Set(0, 1);
    quiet.ClearChangedFlags();
    quiet.AgeFields(6.0f);
    quiet.Set(0, 2);
    quiet.SelectChanges(0, 0, 0);
    EXPECT_FALSE(quiet.Record().empty());
    // A change after only a second of quiet waits for the period.
    quiet.ClearChangedFlags();
    quiet.AgeFields(1.0f);
    quiet.Set(0, 3);
    quiet.SelectChanges(0, 0, 0);
    EXPECT_TRUE(quiet.Record().empty());
}

TEST(ComObjRecords, ModesChooseTheHeaderFlagsAndTheBody)
{
    ByteFields object(2);
    object.flags = 0x80;  // the server's copy of an object that its client writes
    object.Set(0, 5);
    object.SelectChanges(ComObj_Z::kModeExistence | ComObj_Z::kModeReceiverOwns, 1024, 0);
    const std::vector<uint8_t> existence = object.Record();
    ASSERT_EQ(existence.size(), 6u) << "existence only: flags bit 0 replaced, no body for a reader";
    EXPECT_EQ(existence[5], 0x83);
    EXPECT_EQ(object.sendPeriod, 1024u);

    object.SelectChanges(ComObj_Z::kModeExistence, 512, 0);
    EXPECT_TRUE(object.Record().empty()) << "not due: bit 1024 did not flip";

    ByteFields remote(2);
    remote.flags = 0;
    remote.Set(0, 9);
    remote.SelectChanges(0, 0xFFFFFFFF, 0);
    EXPECT_TRUE(remote.Record().empty()) << "an object read here packs nothing without a mode";
    remote.SelectChanges(ComObj_Z::kModeFields, 0, 0);
    EXPECT_EQ(remote.Record().size(), 8u);
}

TEST(ComObjRecords, UnpackingStopsAtTheEndOfTheBytesOrTheFields)
{
    struct Case { const char* what; std::vector<uint8_t> body; int setFields; };
    const std::vector<Case> cases = {
        {"field number 0 ends the body", {3, 0x33, 0, 2, 0x22}, 1},
        {"a number above the count ends it", {3, 0x33, 12, 2, 0x22}, 1},
        {"a truncated value stops before the field", {3, 0x33, 2}, 1},
        {"empty", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ByteFields reader(9);
        reader.flags = 0;
        reader.UnpackChanges(c.body.data(), static_cast<uint32_t>(c.body.size()));
        EXPECT_EQ(reader.CountSetFields(), c.setFields);
    }
    // The mask form: a u32 field whose bytes are cut short is left alone.
    AllCodecsObject masked(AllCodecsObject::kMasked);
    const std::vector<uint8_t> cut = {0x01, 0xAA};  // bit 0: the newest field, the moved state (30 bytes)
    masked.UnpackChanges(cut.data(), static_cast<uint32_t>(cut.size()));
    EXPECT_EQ(masked.CountSetFields(), 0);
}

TEST(ComObjRecords, EveryCodecLayoutRoundTripsThroughARecord)
{
    for (const uint8_t layout : {AllCodecsObject::kMasked, AllCodecsObject::kNumbered}) {
        SCOPED_TRACE(layout);
        AllCodecsObject writer(layout);
        writer.flags = ComObj_Z::kWrittenHere;
        writer.u8 = 7;
        writer.u16 = 0x1234;
        std::strcpy(writer.text16, "sixteen chars!!!");
        writer.vec3300[1] = 12.5f;
        writer.mov.position[2] = 77.0f;
        writer.u64 = 99;
        for (void* member : {static_cast<void*>(&writer.u8), static_cast<void*>(&writer.u16),
                             static_cast<void*>(writer.text16), static_cast<void*>(writer.vec3300),
                             static_cast<void*>(&writer.mov), static_cast<void*>(&writer.u64)})
            writer.MarkFieldChanged(member);
        writer.SelectChanges(0, 0, 0);
        const uint8_t* data;
        uint32_t size;
        writer.GetPackedData(data, size);
        ASSERT_GT(size, 6u);
        AllCodecsObject reader(layout);
        reader.UnpackChanges(data + 6, size - 6);
        EXPECT_EQ(reader.u8, 7);
        EXPECT_EQ(reader.u16, 0x1234);
        EXPECT_STREQ(reader.text16, "sixteen chars!!!");
        EXPECT_NEAR(reader.vec3300[1], 12.5f, 0.01f);
        EXPECT_NEAR(reader.mov.position[2], 77.0f, 0.02f);
        EXPECT_EQ(reader.u64, layout == AllCodecsObject::kNumbered ? 99u : 0u);
    }
}
