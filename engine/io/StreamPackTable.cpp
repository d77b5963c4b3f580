#include "engine/io/StreamPackTable.h"

#include "engine/kernel/BaseObject_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Log_Z.h"

#include <cstring>
#include <utility>

namespace {

constexpr uint32_t kMaxCount = DynArray_Z<uint32_t, 32>::kMaxCount;

// The count of a row, when that many records of recordBytes are left and an array can hold them.
bool ReadCount(ByteReader& cursor, size_t recordBytes, uint32_t& count)
{
    count = cursor.ReadU32();
    return !cursor.Failed() && count <= kMaxCount && count <= cursor.Remaining() / recordBytes;
}

bool ReadWordRow(ByteReader& cursor, DynArray_Z<uint32_t, 32>& out)
{
    uint32_t count = 0;
    if (!ReadCount(cursor, 4, count))
        return false;
    out.SetCount(count, false);
    for (uint32_t i = 0; i < count; ++i)
        out[i] = cursor.ReadU32();
    return true;
}

bool ReadPackRow(ByteReader& cursor, DynArray_Z<StreamPack, 32>& out)
{
    uint32_t count = 0;
    if (!ReadCount(cursor, StreamPack::kBytes, count))
        return false;
    out.SetCount(count, false);
    for (uint32_t i = 0; i < count; ++i) {
        StreamPack& pack = out[i];
        pack.firstSector = cursor.ReadU32();
        pack.word4 = cursor.ReadU32();
        pack.firstEntry = cursor.ReadU32();
        cursor.ReadU8();
        pack.state = StreamPack::kIdle;
        pack.fileNumber = cursor.ReadU8();
        pack.objectCount = cursor.ReadU16();
        pack.word16 = cursor.ReadU32();
        cursor.ReadU32();
        cursor.ReadU32();
        pack.lastRequestFrame = 0;
        pack.active = 0;
    }
    return true;
}

bool ReadKeptRow(ByteReader& cursor, DynArray_Z<StreamPackTable::KeptRecord, 8>& out)
{
    uint32_t count = 0;
    if (!ReadCount(cursor, StreamPackTable::kKeptRecordBytes, count))
        return false;
    out.SetCount(count, false);
    for (uint32_t i = 0; i < count; ++i) {
        for (uint32_t& word : out[i].words)
            word = cursor.ReadU32();
    }
    return true;
}

// Null when the rows of a table just read hold together; otherwise what is wrong.
const char* FindTableFault(const StreamPackTable& table)
{
    const uint32_t objects = table.nameKeys.GetCount();
    if (table.objectWords.GetCount() != objects || table.sectorCounts.GetCount() != objects ||
        table.packNumbers.GetCount() != objects)
        return "its per-object rows differ in length";
    for (const uint32_t object : table.objectLists) {
        if (object >= objects)
            return "an object list names an object it does not have";
    }
    for (const uint32_t number : table.packNumbers) {
        if (number > table.packs.GetCount())
            return "an object names a pack it does not have";
    }
    for (const StreamPack& pack : table.packs) {
        if (uint64_t{pack.firstEntry} + pack.objectCount > table.objectLists.GetCount())
            return "a pack's objects run past the object lists";
        for (uint32_t i = 0; i < pack.objectCount; ++i) {
            if (table.sectorCounts[table.ObjectOfPack(pack, i)] == 0)
                return "an object of a pack takes no sector";
        }
    }
    return nullptr;
}

// An array whose count does not change keeps its block; any other takes over the new one.
template <class T, uint32_t Step>
void Adopt(DynArray_Z<T, Step>& into, DynArray_Z<T, Step>& from)
{
    if (into.GetCount() == from.GetCount() && from.GetCount() != 0)
        std::memcpy(static_cast<void*>(into.GetArray()), from.GetArray(), sizeof(T) * from.GetCount());
    else
        into = std::move(from);
}

} // namespace

bool StreamPackTable::Read(ByteReader& cursor, const char* source)
{
    StreamPackTable read;
    for (uint32_t& word : read.headerWords)
        word = cursor.ReadU32();
    bool ok = !cursor.Failed() && ReadWordRow(cursor, read.objectLists) && ReadWordRow(cursor, read.nameKeys) &&
              ReadWordRow(cursor, read.objectWords) && ReadWordRow(cursor, read.sectorCounts) &&
              ReadWordRow(cursor, read.packNumbers) && ReadPackRow(cursor, read.packs) &&
              ReadKeptRow(cursor, read.keptRecords);
    for (uint32_t& word : read.trailerWords)
        word = cursor.ReadU32();
    const char* fault = !ok || cursor.Failed() ? "its counts run past its sectors" : FindTableFault(read);
    if (fault) {
        LogF(kLogChannel, 0, ">? pack table of %s refused: %s (byte %zu)", source ? source : "?", fault,
             cursor.Position());
        return false;
    }
    std::memcpy(headerWords, read.headerWords, sizeof(headerWords));
    Adopt(objectLists, read.objectLists);
    Adopt(nameKeys, read.nameKeys);
    Adopt(objectWords, read.objectWords);
    Adopt(sectorCounts, read.sectorCounts);
    Adopt(packNumbers, read.packNumbers);
    Adopt(packs, read.packs);
    Adopt(keptRecords, read.keptRecords);
    std::memcpy(trailerWords, read.trailerWords, sizeof(trailerWords));
    return true;
}

void StreamPackTable::Reset(ClassManager_Z& classes)
{
    for (uint32_t& counter : wantedCounters)
        counter = 0;
    for (uint32_t& counter : completeCounters)
        counter = 0;
    for (uint32_t& word : requestBits)
        word = 0;
    // A pack left complete or wanted would never read its objects again once they are dropped.
    for (StreamPack& pack : packs) {
        pack.state = StreamPack::kIdle;
        pack.lastRequestFrame = 0;
        pack.active = 0;
    }
    constexpr uint8_t kLoaded = HandleManager_Z::kEntryPayloadRead | HandleManager_Z::kEntryPayloadPresent;
    for (const NameKey_Z key : nameKeys) {
        const Handle_Z handle = classes.FindNamedObject(key);
        const HandleManager_Z::Entry* entry = classes.FindEntry(handle);
        if (!entry || !(entry->flags & HandleManager_Z::kEntryStreamed) || !(entry->flags & kLoaded))
            continue;
        entry->object->Minimize();
        classes.SetStreamFlags(handle, static_cast<uint8_t>(entry->flags & ~(kLoaded | HandleManager_Z::kEntryStreamPending)));
    }
}

uint32_t StreamPackTable::LargestObjectSectors() const
{
    uint32_t largest = 0;
    for (const uint32_t sectors : sectorCounts)
        largest = sectors > largest ? sectors : largest;
    return largest;
}
