#pragma once

#include "worldgen/decor/TreeBranchRecord.h"

#include <cstdint>

/// The leaf block of a stored branch record, read in place: entry i is five bytes on from entry
/// i - 1, and each accessor answers one byte of it (bytes 13, 12 and 14 counted from the entry's
/// start in the block). A reader over the record's bytes, never an object laid over them; an entry
/// that would pass the block answers 0. Any thread; the record must outlive the reader.
class Tree_Leaf {
public:
    explicit Tree_Leaf(const TreeBranchRecord& record)
        : Tree_Leaf(record, TreeBranchRecord::kLeafBlockOffset, 13, 12, 14)
    {
    }
    virtual ~Tree_Leaf() = default;

    uint8_t First(uint32_t entry) const { return ByteOf(entry, offsets[0]); }
    uint8_t Second(uint32_t entry) const { return ByteOf(entry, offsets[1]); }
    uint8_t Third(uint32_t entry) const { return ByteOf(entry, offsets[2]); }

protected:
    Tree_Leaf(const TreeBranchRecord& record, uint32_t blockOffset, uint32_t first, uint32_t second, uint32_t third)
        : block(record.bytes + blockOffset), offsets{first, second, third}
    {
    }

private:
    uint8_t ByteOf(uint32_t entry, uint32_t offset) const;

    const uint8_t* block;
    uint32_t offsets[3];
};

/// The impostor block of a stored branch record: a leaf block whose accessors answer bytes 16, 15
/// and 17 of each entry.
class Tree_Impostor : public Tree_Leaf {
public:
    explicit Tree_Impostor(const TreeBranchRecord& record)
        : Tree_Leaf(record, TreeBranchRecord::kImpostorBlockOffset, 16, 15, 17)
    {
    }
};
