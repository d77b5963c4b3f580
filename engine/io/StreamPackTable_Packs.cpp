#include "engine/kernel/ClassManager_Z.h"
#include "engine/io/StreamPackTable.h"

namespace {

using Entry = HandleManager_Z::Entry;

constexpr uint8_t kStreamed = HandleManager_Z::kEntryStreamed;
constexpr uint8_t kReady = HandleManager_Z::kEntryPayloadPresent;
constexpr uint8_t kArrived = HandleManager_Z::kEntryStreamPending;
constexpr uint8_t kLoaded = HandleManager_Z::kEntryPayloadRead;

const Entry* EntryOfObject(const ClassManager_Z& classes, const StreamPackTable& table, uint32_t object, Handle_Z& handle)
{
    handle = classes.FindNamedObject(table.nameKeys[object]);
    return classes.FindEntry(handle);
}

bool NeedsReading(const Entry* entry)
{
    return entry && (entry->flags & kStreamed) && !(entry->flags & (kReady | kArrived | kLoaded));
}

void CountDown(uint32_t& counter)
{
    if (counter > 0)
        --counter;
}

} // namespace

bool StreamPack_FindUnloaded(const StreamPack& pack, const StreamPackTable& table, ClassManager_Z& classes)
{
    Handle_Z handle;
    for (uint32_t i = 0; i < pack.objectCount; ++i) {
        const Entry* entry = EntryOfObject(classes, table, table.ObjectOfPack(pack, i), handle);
        if (entry && (entry->flags & kStreamed) && !(entry->flags & (kLoaded | kReady)))
            return false;
    }
    for (uint32_t i = 0; i < pack.objectCount; ++i) {
        const Entry* entry = EntryOfObject(classes, table, table.ObjectOfPack(pack, i), handle);
        if (entry && (entry->flags & kStreamed))
            classes.SetStreamFlags(handle, static_cast<uint8_t>((entry->flags & ~(kArrived | kLoaded)) | kReady));
    }
    return true;
}

void StreamPack_Release(StreamPack& pack, StreamPackTable& table)
{
    pack.state = StreamPack::kComplete;
    for (uint32_t i = 0; i < pack.objectCount; ++i) {
        const uint32_t object = table.ObjectOfPack(pack, i);
        CountDown(table.wantedCounters[object]);
        ++table.completeCounters[object];
    }
}

bool StreamPack_Measure(StreamPackTable& table, StreamPack& pack, ClassManager_Z& classes, uint32_t& firstSector,
                        uint32_t& endSector, uint32_t maxSectors)
{
    uint64_t start = pack.firstSector;
    uint64_t sector = pack.firstSector;
    uint64_t end = 0;
    bool found = false;
    Handle_Z handle;
    for (uint32_t i = 0; i < pack.objectCount; ++i) {
        const uint32_t object = table.ObjectOfPack(pack, i);
        const uint64_t objectEnd = sector + table.sectorCounts[object];
        if (NeedsReading(EntryOfObject(classes, table, object, handle))) {
            if (!found) {
                start = sector;
                found = true;
            } else if (objectEnd - start > maxSectors) {
                break;
            }
            end = objectEnd;
        }
        sector = objectEnd;
    }
    if (!found) {
        if (StreamPack_FindUnloaded(pack, table, classes))
            StreamPack_Release(pack, table);
        return false;
    }
    firstSector = static_cast<uint32_t>(start);
    endSector = static_cast<uint32_t>(end);
    return true;
}

void StreamPack_CountUse(const StreamPack& pack, const StreamPackTable& table, DynArray_Z<uint32_t, 32>& bits,
                         uint32_t& newSectors, uint32_t& againSectors, uint32_t& newObjects)
{
    for (uint32_t i = 0; i < pack.objectCount; ++i) {
        const uint32_t object = table.ObjectOfPack(pack, i);
        const uint32_t sectors = table.sectorCounts[object];
        uint32_t& word = bits[object >> 5];
        const uint32_t bit = 1u << (object & 31);
        if (word & bit) {
            againSectors += sectors;
        } else {
            word |= bit;
            newSectors += sectors;
            ++newObjects;
        }
    }
}
