/*
 * Cuts packets from the current chunk by advancing a byte offset, and moves to the next chunk,
 * kept or new, when a packet does not fit.
 */
#include "engine/render/PacketArena.h"

static_assert(kLargestPacketSize <= PacketArena::kChunkBytes, "every packet fits in one chunk");

PacketArena::PacketArena()
{
    chunks.push_back(std::make_unique<Chunk>());
}

ObjConstant_Z* PacketArena::Alloc(PacketType type)
{
    ++packetCount;
    if (IsFallbackPacketType(type))
        return &fallback;
    const PacketClass& packetClass = kPacketClasses[PacketIndex(type)];
    // A packet does not span chunks, so a tail too short for it stays unused until Reset.
    if (used + packetClass.size > kChunkBytes) {
        ++chunkIndex;
        used = 0;
        if (chunkIndex == chunks.size())
            chunks.push_back(std::make_unique<Chunk>());
    }
    void* storage = chunks[chunkIndex]->bytes + used;
    used += packetClass.size;
    return packetClass.construct(storage);
}

void PacketArena::Reset()
{
    chunkIndex = 0;
    used = 0;
    packetCount = 0;
}

void PacketArena::Trim()
{
    chunks.resize(chunkIndex + 1);
}
