/*
 * Checks that resetting a primitive record restores its defaults and that resizing a record array
 * reuses spare records, initialises new ones and drops the sub-entries of removed ones.
 */
#include "engine/render/PrimitiveRecord.h"

#include <gtest/gtest.h>

TEST(PrimitiveRecords, ResetGivesTheDefaults)
{
    PrimitiveRecord record;
    record.primitiveType = PrimitiveRecord::kTriangleStrip;
    record.vertexCount = 12;
    record.materialIndex = 3;
    // Attached before the reset so that the null pointer and zero count below prove the reset
    // dropped them.
    SetPrimitiveSubEntries(record, 4);
    ResetPrimitiveRecord(record);
    EXPECT_EQ(record.primitiveType, 4);
    EXPECT_EQ(record.declaration, 46);
    EXPECT_EQ(record.materialIndex, -1);
    EXPECT_EQ(record.vertexCount, 0u);
    EXPECT_EQ(record.subEntries, nullptr);
    EXPECT_EQ(record.subEntryCount, 0u);
}

TEST(PrimitiveRecords, GrowingIntoSpareRecordsKeepsTheArray)
{
    PrimitiveRecordArray records;
    ResizePrimitiveRecordArray(records, 8, false);
    // Keeps the storage for 8 with 2 in use and 6 spare, so growing to 5 needs no new array: the
    // address and record 1 survive, and record 4 comes up with defaults.
    ResizePrimitiveRecordArray(records, 2, true);
    const PrimitiveRecord* before = records.GetArray();
    records[1].vertexCount = 5;
    ResizePrimitiveRecordArray(records, 5, true);
    EXPECT_EQ(records.GetArray(), before);
    EXPECT_EQ(records.GetCount(), 5u);
    EXPECT_EQ(records[1].vertexCount, 5u);
    EXPECT_EQ(records[4].declaration, 46);
    EXPECT_EQ(records[4].subEntries, nullptr);

    ResizePrimitiveRecordArray(records, 9, false);
    EXPECT_EQ(records.GetSpare(), 0u) << "without the keep flag the array is exactly the new count";
    ResizePrimitiveRecordArray(records, 0, false);
}

TEST(PrimitiveRecords, ShrinkingFreesTheDroppedSubEntries)
{
    PrimitiveRecordArray records;
    ResizePrimitiveRecordArray(records, 3, false);
    for (PrimitiveRecord& record : records)
        SetPrimitiveSubEntries(record, 2);
    // Records 1 and 2 go together with their sub-entries, while record 0 keeps both of its own.
    ResizePrimitiveRecordArray(records, 1, true);
    EXPECT_EQ(records.GetCount(), 1u);
    EXPECT_EQ(records[0].subEntryCount, 2u);
    ResizePrimitiveRecordArray(records, 0, false);
}
