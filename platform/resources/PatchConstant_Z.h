#pragma once

#include "engine/render/PrimitiveRecord.h"
#include "engine/render/RenderPackets.h"

#include <cstdint>

struct PatchGrids;
class Renderer_Z;
struct PatchElement;

/// The packet of a curved surface patch (packet type 20). It travels in a pool element beside
/// the eight ready-made draw records of its tessellation levels; the record's reference1 carries
/// the packet applied before drawing. A plain packet has type number -1.
struct PatchConstant_Z : ObjConstant_Z {
    static constexpr int32_t kTypeNumber = 20;
    static constexpr uint16_t kDeclaration = 9;
    static constexpr uint16_t kStride = 40;

    int32_t typeNumber = -1;

    /// Constructs a pool element in place: level n = 8 - k in record k over the shared strips,
    /// each level's first parameter vertex in its minimum index (record 5's set back to 0).
    static void Init(PatchElement& element, const PatchGrids& grids);
    /// Returns every record's vertex buffer to the renderer, turns the packet back into a plain
    /// one and frees the records' sub-entries.
    static void Release(PatchElement& element, Renderer_Z& renderer);
};

/// One element of a patch pool: the records of levels 8 down to 1, then the packet.
struct PatchElement {
    static constexpr int kLevelCount = 8;
    PrimitiveRecord records[kLevelCount];
    PatchConstant_Z packet;
};
