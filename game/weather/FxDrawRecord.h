#pragma once

#include "engine/render/PrimitiveRecord.h"

#include <cstdint>

/// One draw call of the effects: the primitive over a shared buffer, the render layer handed to
/// BeginDrawRecord, the effect material, the state flag (1: state flags 0x1d, 0: 0x1c) and the
/// depth key. Plain record, copied with memory copies inside the record sets.
struct FxDrawRecord {
    PrimitiveRecord primitive;
    int32_t layer = 0;
    int32_t material = 0;
    uint8_t stateFlag = 1;
    float depth = 0.0f;
};
