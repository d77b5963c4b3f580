#pragma once

#include "engine/render/PrimitiveRecord.h"
#include "engine/render/RenderPackets.h"

#include <cstdint>

struct HFieldGrids;
struct HFieldElement;

/// The packet of a square height-field tile. It travels in a pool element beside the four
/// ready-made draw records of its levels of detail, which all point at it (reference1). Its type
/// number stays -1: it is applied through its records, never queued by type.
struct HFieldConstant_Z : ObjConstant_Z {
    static constexpr uint16_t kDeclaration = 44;
    static constexpr uint16_t kStride = 8;

    int32_t typeNumber = -1;

    /// Constructs a pool element in place: record i draws level i of the shared grid.
    static void Init(HFieldElement& element, const HFieldGrids& grids);
};

/// One element of a height-field pool: the records of levels 0 to 3, then the packet.
struct HFieldElement {
    static constexpr int kLevelCount = 4;
    PrimitiveRecord records[kLevelCount];
    HFieldConstant_Z packet;
};
