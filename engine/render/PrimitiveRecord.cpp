/*
 * Manages the heap block of sub-entries that a plain record owns: no destructor frees it, so each
 * function here releases the old block before its pointer is overwritten or dropped.
 */
#include "engine/render/PrimitiveRecord.h"

#include <cstdlib>
#include <new>

void ResetPrimitiveRecord(PrimitiveRecord& record)
{
    std::free(record.subEntries);
    record = PrimitiveRecord{};
}

void SetPrimitiveSubEntries(PrimitiveRecord& record, uint32_t subEntryCount)
{
    std::free(record.subEntries);
    record.subEntries = nullptr;
    record.subEntryCount = 0;
    if (subEntryCount == 0)
        return;
    void* block = std::calloc(subEntryCount, sizeof(PrimitiveSubEntry));
    ENGINE_CHECK(block != nullptr, "out of memory for primitive sub-entries");
    record.subEntries = static_cast<PrimitiveSubEntry*>(block);
    record.subEntryCount = subEntryCount;
}

void ResizePrimitiveRecordArray(PrimitiveRecordArray& records, uint32_t newCount, bool keepSpare)
{
    const uint32_t count = records.GetCount();
    // Runs before the count shrinks, while the dropped records are still reachable; when growing
    // it does nothing, and the loop below builds the new records.
    for (uint32_t i = newCount; i < count; ++i) {
        std::free(records[i].subEntries);
        records[i].subEntries = nullptr;
    }
    records.SetCount(newCount, keepSpare);
    for (uint32_t i = count; i < newCount; ++i)
        new (&records[i]) PrimitiveRecord{};
}
