#include "worldgen/decor/Tree_Leaf.h"

namespace {

constexpr uint32_t kEntryBytes = 5;

} // namespace

uint8_t Tree_Leaf::ByteOf(uint32_t entry, uint32_t offset) const
{
    // Entries are counted from the block's start; one that would read past the block answers 0.
    const uint64_t at = static_cast<uint64_t>(entry) * kEntryBytes + offset;
    return at < TreeBranchRecord::kBlockBytes ? block[at] : 0;
}
