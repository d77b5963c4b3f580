/*
 * Builds packets in place inside fixed-capacity blocks reached through a table of header pointers.
 * The first usedBlocks entries are in use and only the last of them is being filled; the
 * freeEntries entries after them hold null or a header kept from an earlier frame. Alloc moves
 * that boundary up as blocks fill, and Reset moves it back to zero.
 */
#include "platform/device/PacketPool.h"

#include "engine/kernel/EngineCheck.h"

#include <bit>
#include <cstring>
#include <new>

namespace {

// Shared by the aligned new and delete, which must agree on it.
constexpr std::align_val_t kPacketAlignment{16};

} // namespace

PacketPool::PacketPool(PacketClass packetClassValue, uint32_t blockCapacity)
    : blockShift(static_cast<uint16_t>(std::countr_zero(blockCapacity))),
      blockMask(static_cast<uint16_t>(blockCapacity - 1u)),
      packetClass(packetClassValue)
{
    ENGINE_CHECK(std::has_single_bit(blockCapacity) && blockCapacity <= kMaxSpare, "packet block capacity");
    GrowTable();
}

PacketPool::~PacketPool()
{
    // Covers the free entries too, since Reset leaves headers there.
    for (uint32_t i = 0; i < usedBlocks + freeEntries; ++i) {
        if (table[i] == nullptr)
            continue;
        FreeStorage(*table[i]);
        delete table[i];
    }
    delete[] table;
}

ObjConstant_Z* PacketPool::Alloc()
{
    if (usedBlocks == 0 || table[usedBlocks - 1]->count == GetBlockCapacity())
        OpenBlock();
    Block& block = *table[usedBlocks - 1];
    // The block is not full here, so a spare of 0 means it has no storage yet.
    if (block.spare == 0)
        GiveStorage(block);
    void* at = block.storage + static_cast<size_t>(block.count) * packetClass.size;
    ++block.count;
    --block.spare;
    return packetClass.construct(at);
}

void PacketPool::Reset()
{
    while (usedBlocks > 0) {
        --usedBlocks;
        ++freeEntries;
        Block& block = *table[usedBlocks];
        // Restores the full capacity: 10 packets used of 256 gives 246 + 10.
        block.spare += block.count;
        block.count = 0;
        if (block.spare > kMaxSpare) {
            FreeStorage(block);
            block.spare = 0;
        }
    }
}

void PacketPool::OpenBlock()
{
    if (freeEntries == 0)
        GrowTable();
    // Null only the first time this entry is reached; later frames reuse the header.
    if (table[usedBlocks] == nullptr) {
        table[usedBlocks] = new Block;
        ++heapAllocations;
    }
    ++usedBlocks;
    --freeEntries;
}

// The table only grows when every entry is used, so the entries past the used ones are the new
// ones: the old headers keep their places.
void PacketPool::GrowTable()
{
    const uint32_t entries = usedBlocks + kTableGrowth;
    // The trailing parentheses zero the table, and OpenBlock and the destructor rely on null for
    // unopened entries.
    auto** grown = new Block*[entries]();
    if (table != nullptr)
        std::memcpy(grown, table, sizeof(Block*) * usedBlocks);
    delete[] table;
    table = grown;
    freeEntries = kTableGrowth;
    ++heapAllocations;
}

void PacketPool::GiveStorage(Block& block)
{
    const size_t bytes = size_t{packetClass.size} << blockShift;
    block.storage = static_cast<unsigned char*>(::operator new(bytes, kPacketAlignment));
    block.spare = GetBlockCapacity();
    ++heapAllocations;
}

void PacketPool::FreeStorage(Block& block)
{
    if (block.storage != nullptr)
        ::operator delete(block.storage, kPacketAlignment);
    block.storage = nullptr;
}
