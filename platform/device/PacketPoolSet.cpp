/*
 * Routes each packet type to its pool through the constant tables, so types that share a class
 * fill the same blocks.
 */
#include "platform/device/PacketPoolSet.h"

#include "engine/kernel/EngineCheck.h"

PacketPoolSet::PacketPoolSet()
{
    for (int i = 0; i < kPacketPoolCount; ++i)
        pools[i] = std::make_unique<PacketPool>(kPacketPools[i].packetClass, kPacketPools[i].blockCapacity);
}

ObjConstant_Z* PacketPoolSet::Alloc(PacketType type)
{
    ENGINE_CHECK(PacketIndex(type) < kPacketTypeCount, "packet type out of range");
    const int pool = kPoolOfType[PacketIndex(type)];
    // Must precede the indexing, as the fallback value is -1. Every such request returns the same
    // object, so its callers share it.
    if (pool == kFallbackPool)
        return &fallback;
    return pools[pool]->Alloc();
}

void PacketPoolSet::Reset()
{
    for (const std::unique_ptr<PacketPool>& pool : pools)
        pool->Reset();
}

uint32_t PacketPoolSet::GetHeapAllocations() const
{
    uint32_t total = 0;
    for (const std::unique_ptr<PacketPool>& pool : pools)
        total += pool->GetHeapAllocations();
    return total;
}
