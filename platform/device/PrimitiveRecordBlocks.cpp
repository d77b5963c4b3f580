/*
 * Hands out records in sequence from fixed-size blocks; growing the list moves only the owning
 * pointers, so record addresses stay valid.
 */
#include "platform/device/PrimitiveRecordBlocks.h"

PrimitiveRecord* PrimitiveRecordBlocks::Alloc()
{
    // Record 300 is entry 44 of block 1.
    const uint32_t block = used / kBlockRecords;
    if (block == blocks.size())
        blocks.push_back(std::make_unique<PrimitiveRecord[]>(kBlockRecords));
    PrimitiveRecord& record = blocks[block][used % kBlockRecords];
    ++used;
    ResetPrimitiveRecord(record);
    return &record;
}

void PrimitiveRecordBlocks::Empty()
{
    for (uint32_t i = 0; i < used; ++i)
        ResetPrimitiveRecord(blocks[i / kBlockRecords][i % kBlockRecords]);
    used = 0;
}
