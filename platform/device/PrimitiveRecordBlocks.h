#pragma once

#include "engine/render/PrimitiveRecord.h"

#include <cstdint>
#include <memory>
#include <vector>

/// The primitive records that the frame's drawing takes for one viewport and frame bank, in blocks
/// of kBlockRecords that keep their memory from frame to frame; a record stays where it is until
/// the next frame opening, so draw records may point at it.
class PrimitiveRecordBlocks {
public:
    static constexpr uint32_t kBlockRecords = 256;

    /// A record in its reset state: no buffers, a triangle list of geometry class 46, no counts,
    /// material index -1.
    PrimitiveRecord* Alloc();
    /// Resets every record taken this frame (their sub-entries freed); the blocks stay.
    void Empty();
    uint32_t Used() const { return used; }
    size_t BlockCount() const { return blocks.size(); }

    PrimitiveRecordBlocks() = default;
    ~PrimitiveRecordBlocks() { Empty(); }
    PrimitiveRecordBlocks(const PrimitiveRecordBlocks&) = delete;
    PrimitiveRecordBlocks& operator=(const PrimitiveRecordBlocks&) = delete;

private:
    std::vector<std::unique_ptr<PrimitiveRecord[]>> blocks;
    uint32_t used = 0;
};
