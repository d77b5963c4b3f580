/*
 * Forwards the byte size, unscaled, and two texts to SystemMemoryBuffer.
 */
#include "engine/render/FakeVertexBuffer_Z.h"

FakeVertexBuffer_Z::FakeVertexBuffer_Z(uint32_t bytes)
    : SystemMemoryBuffer(bytes, "FakeVertexBuffer_Z", "out of memory for a vertex buffer")
{
}
