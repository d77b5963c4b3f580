#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/maths/Vec3f.h"
#include "engine/render/Vertex2D.h"

#include <cstdint>

class D3DTnL_VertexBuffer_Z;
class Material_Z;
struct PrimitiveRecord;

/// One vertex of the screen ring: the renderer's 2-D vertex, so that 2-D primitives are written
/// straight into the ring.
using ScreenVertex = Vertex2D;

/// The write position of the 3D immediate ring. Its buffers, bank and open index are those of the
/// renderer's second quad ring (QuadRingBuffers); this holds what the drawing fills.
struct WorldRingWriter {
    static constexpr uint32_t kVertexBytes = 40;
    static constexpr int32_t kVerticesPerBuffer = 8192;
    static constexpr uint16_t kGeometryClass = 15;
    static constexpr int32_t kQuadList = 200;

    float* writePointer = nullptr;
    int32_t verticesLeft = 0;
    uint16_t nextIndex = 0;
    uint8_t shaderMode = 0;
    int32_t usedBuffers = 0;            ///< buffers of the bank taken this frame
    PrimitiveRecord* primitive = nullptr;   ///< the shape between BeginPrimitive and EndPrimitive
    int32_t reserved = 0;
    int32_t type = 0;                   ///< 4, 5 or 200 as asked
};

/// The screen ring: per bank a list of 24-byte vertex buffers, and the batch being merged into one
/// primitive. A batch stays open while shapes with the same material, state bits, primitive type
/// and shader mode follow each other.
struct ScreenRing {
    static constexpr uint32_t kBufferBytes = 786432;
    static constexpr int32_t kVerticesPerBuffer = 32768;
    static constexpr uint16_t kGeometryClass = 16;
    static constexpr int32_t kLineList = 2;
    static constexpr int32_t kStrip = 5;

    DynArray_Z<D3DTnL_VertexBuffer_Z*, 8> lists[2];
    uint8_t bank = 0;
    int32_t openBuffer = -1;            ///< index in the bank's list, -1 when none is locked
    int32_t usedBuffers = 0;            ///< buffers of the bank taken this frame
    ScreenVertex* writePointer = nullptr;
    int32_t nextIndex = 0;              ///< next free vertex of the open buffer
    // The open batch.
    PrimitiveRecord* primitive = nullptr;
    Material_Z* material = nullptr;
    uint16_t stateBits = 0;
    int32_t type = 0;
    uint8_t shaderMode = 0;
    int32_t pendingVertices = 0;        ///< vertices of the batch's primitive so far
    bool holdsShape = false;            ///< a strip shape was written: the next one joins it
    Vec3f lastPoint;                    ///< last position of the previous strip shape
    // The shape between BeginShape2D and EndShape2D.
    int32_t shapeReserved = 0;
    bool shapeJoined = false;

    int32_t VerticesLeft() const { return openBuffer < 0 ? 0 : kVerticesPerBuffer - nextIndex; }
};

/// The glyph table entry of one character code of the screen font.
struct ScreenGlyph {
    float u0 = 0.0f;
    float v0 = 0.0f;
    float u1 = 0.0f;
    float v1 = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    uint8_t valid = 0;
};

/// 0xAARRGGBB from colour channels 0 to 1 (clamped), each scaled by 255 and truncated.
uint32_t PackScreenColour(float r, float g, float b, float a);
