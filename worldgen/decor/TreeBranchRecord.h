#pragma once

#include <cstdint>
#include <cstring>

/// One stored branch record of a Tree_Z: 796 bytes kept exactly as loaded and never interpreted
/// by the resource. A record made in memory starts with three 32-bit indices of -1 and the name
/// "Branch"; the leaf and impostor blocks near its end are read through Tree_Leaf and
/// Tree_Impostor. Plain bytes, so that DynArray_Z can move it.
struct TreeBranchRecord {
    static constexpr uint32_t kBytes = 796;
    static constexpr uint32_t kNameOffset = 12;
    static constexpr uint32_t kNameBytes = 32;
    /// Where the leaf and the impostor blocks lie in the record, and their sizes.
    static constexpr uint32_t kLeafBlockOffset = 636;
    static constexpr uint32_t kImpostorBlockOffset = 716;
    static constexpr uint32_t kBlockBytes = 80;
    static_assert(kImpostorBlockOffset + kBlockBytes == kBytes, "the impostor block ends the record");

    uint8_t bytes[kBytes];

    /// A new record as the resource makes one when its array grows: indices -1, then name (cut to
    /// its field, always ending with a zero), everything else zero.
    static TreeBranchRecord Fresh(const char* name = "Branch")
    {
        TreeBranchRecord record;
        std::memset(record.bytes, 0, kBytes);
        std::memset(record.bytes, 0xFF, kNameOffset);
        const size_t length = std::strlen(name);
        std::memcpy(record.bytes + kNameOffset, name, length < kNameBytes ? length : kNameBytes - 1);
        return record;
    }
};
static_assert(sizeof(TreeBranchRecord) == TreeBranchRecord::kBytes);
