#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/HashTable_Z.h"
#include "engine/kernel/NameKey_Z.h"

#include <cstddef>
#include <cstdint>

class ByteReader;
class ClassManager_Z;

/// One pack of a streamed section: a run of sectors holding the payloads of a few objects, one
/// after the other, each behind its 24-byte object header. Stored as 28 bytes.
struct StreamPack {
    static constexpr size_t kBytes = 28;
    static constexpr uint8_t kIdle = 0;
    static constexpr uint8_t kWanted = 1;
    static constexpr uint8_t kComplete = 3;    ///< every object of the pack is loaded

    uint32_t firstSector = 0;
    uint32_t word4 = 0;             ///< not interpreted
    uint32_t firstEntry = 0;        ///< first entry of the pack in the object lists
    uint8_t state = kIdle;
    uint8_t fileNumber = 0;         ///< the loader the pack belongs to, set by the merge
    uint16_t objectCount = 0;
    uint32_t word16 = 0;            ///< not interpreted
    uint32_t lastRequestFrame = 0;  ///< run-time word: frame of the last request
    uint32_t active = 0;            ///< run-time word: 1 while the pack is in the stream file's active list
};

/// The pack table of a streamed big file, and the same layout merged over every streamed file
/// with the run-time parts the stream file keeps per object (class index, wanted and complete
/// counters, request bits, name index) and the object-to-pack references. Stored rows, all
/// little-endian words: 3 header words; the object lists; per object its name key (-1: no name),
/// a word, its sector count and its 1-based pack number; the pack records; 36-byte records kept
/// with the table; 3 trailer words. Every count precedes its array. Main thread.
class StreamPackTable {
public:
    struct KeptRecord {
        uint32_t words[9];
    };
    static constexpr size_t kKeptRecordBytes = sizeof(KeptRecord::words);
    static constexpr NameKey_Z kNoName = 0xFFFFFFFFu;
    /// The unpack buffer of DumpUnnamed: this many bytes per payload sector.
    static constexpr uint32_t kDumpBytesPerSector = 5 * 2048;

    StreamPackTable() = default;
    StreamPackTable(const StreamPackTable&) = delete;
    StreamPackTable& operator=(const StreamPackTable&) = delete;

    /// Reads the stored rows from the cursor, each array resized to its stored count (an array
    /// whose count is already that keeps its memory; a count of 0 frees it), every pack idle with
    /// its run-time words 0. False, with a ">?" log line naming source and the table unchanged,
    /// when a count runs past the bytes, the per-object rows disagree in length, or an object list
    /// entry, pack number or pack's entry range lies outside its array.
    bool Read(ByteReader& cursor, const char* source);

    /// Drops every streamed payload: counters and request bits to 0, every pack idle, and every
    /// object whose entry is loaded or ready is minimized and loses both flags.
    void Reset(ClassManager_Z& classes);

    /// Debugging aid: writes the stored payload of every unnamed object of every pack, as read
    /// from the big file fileName, to "PACK%d" and its unpacked bytes to "FILE%d" in the output
    /// folder, numbered over the run. A file that cannot be opened or written is skipped.
    void DumpUnnamed(const char* fileName) const;

    uint32_t GetObjectCount() const { return nameKeys.GetCount(); }
    uint32_t GetPackCount() const { return packs.GetCount(); }
    /// Object index of entry i of pack p's objects.
    uint32_t ObjectOfPack(const StreamPack& pack, uint32_t i) const { return objectLists[pack.firstEntry + i]; }
    /// The largest sector count of any object, 0 for none.
    uint32_t LargestObjectSectors() const;

    uint32_t headerWords[3] = {};
    DynArray_Z<uint32_t, 32> objectLists;
    DynArray_Z<NameKey_Z, 32> nameKeys;
    DynArray_Z<uint32_t, 32> objectWords;
    DynArray_Z<uint32_t, 32> sectorCounts;
    DynArray_Z<uint32_t, 32> packNumbers;
    DynArray_Z<StreamPack, 32> packs;
    DynArray_Z<KeptRecord, 8> keptRecords;
    uint32_t trailerWords[3] = {};

    /// Merged run-time parts, per merged object.
    DynArray_Z<int16_t, 32> classIndices;
    DynArray_Z<uint32_t, 32> wantedCounters;
    DynArray_Z<uint32_t, 32> completeCounters;
    /// One bit per merged object: the object was counted by a request of one of its packs.
    DynArray_Z<uint32_t, 32> requestBits;
    /// Pack of each streamed object that has one; a streamed entry's stream slot indexes it.
    DynArray_Z<uint32_t, 32> objectPacks;
    /// Name key to merged object index.
    HashTable_Z nameIndex;
    /// Class index of Sound_Z, -1 when that class is not registered.
    int32_t soundClassIndex = -1;
};

/// False when some object of the pack is a streamed placeholder neither loaded nor ready;
/// otherwise every streamed object of the pack becomes ready (the loaded and arrived flags go)
/// and the answer is true.
bool StreamPack_FindUnloaded(const StreamPack& pack, const StreamPackTable& table, ClassManager_Z& classes);

/// The pack becomes complete: each of its objects moves one count from wanted to complete.
void StreamPack_Release(StreamPack& pack, StreamPackTable& table);

/// The sectors to read for the pack, [first, end): from the first object that needs reading,
/// extended object by object (objects between are read along) while the range stays within
/// maxSectors. When no object needs reading the pack is completed instead and the answer is false.
bool StreamPack_Measure(StreamPackTable& table, StreamPack& pack, ClassManager_Z& classes, uint32_t& firstSector,
                        uint32_t& endSector, uint32_t maxSectors = 1024);

/// For each object of the pack: its sectors go to newSectors when its bit in bits was clear (the
/// bit is then set, and newObjects counts it), else to againSectors.
void StreamPack_CountUse(const StreamPack& pack, const StreamPackTable& table, DynArray_Z<uint32_t, 32>& bits,
                         uint32_t& newSectors, uint32_t& againSectors, uint32_t& newObjects);
