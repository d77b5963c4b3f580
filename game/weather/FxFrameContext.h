#pragma once

#include "engine/kernel/DynArray_Z.h"

#include <cstdint>

class VertexBuffer_Z;

/// A buffer of one of the effects' vertex streams and whether it is locked now.
struct FxStreamBuffer {
    uint8_t locked = 0;
    VertexBuffer_Z* buffer = nullptr;
};

/// The vertex streams of one frame slot: stream A of 32-byte vertices, stream B of 56-byte track
/// vertices, each in buffers of 8192 vertices made on demand and kept for the manager's life; the
/// buffers used by the current rebuild and the vertices written into the current one.
struct FxFrameContext {
    static constexpr int32_t kStreamVertices = 8192;
    static constexpr uint32_t kStreamABytes = 262144;
    static constexpr uint32_t kStreamBBytes = 458752;

    DynArray_Z<FxStreamBuffer, 8> streamA;
    DynArray_Z<FxStreamBuffer, 8> streamB;
    int32_t aBuffersUsed = 0;
    int32_t aWritten = 0;
    int32_t bBuffersUsed = 0;
    int32_t bWritten = 0;
};
