#pragma once

#include "engine/render/PacketType.h"
#include "engine/render/RenderPackets.h"

#include <cstdint>
#include <memory>
#include <vector>

/// The null back end's per-frame packet storage: packets are cut, 16-byte aligned, from chunks
/// that never move, so a packet's address stays valid until the next Reset. Reset keeps the
/// chunks, so after the first frames no packet touches the heap, and the next frame hands out the
/// same addresses in the same order. Types without a class of their own share one packet without
/// registers. Main thread.
class PacketArena {
public:
    static constexpr uint32_t kChunkBytes = 64 * 1024;

    PacketArena();

    /// A packet of the type's class, constructed in place (class defaults, registers untouched).
    ObjConstant_Z* Alloc(PacketType type);
    /// Makes every chunk free again; no packet destructor runs.
    void Reset();
    /// Frees the chunks that the current frame does not use.
    void Trim();

    uint32_t GetPacketCount() const { return packetCount; }
    uint32_t GetChunkCount() const { return static_cast<uint32_t>(chunks.size()); }

private:
    struct alignas(16) Chunk {
        unsigned char bytes[kChunkBytes];
    };

    std::vector<std::unique_ptr<Chunk>> chunks;
    uint32_t chunkIndex = 0;            ///< chunk being cut
    uint32_t used = 0;                  ///< bytes cut from that chunk
    uint32_t packetCount = 0;           ///< packets handed out since the last Reset
    ObjConstant_Z fallback;
};
