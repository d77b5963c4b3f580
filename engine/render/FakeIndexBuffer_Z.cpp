/*
 * Sizes a system-memory buffer at two bytes per index, checking the count before the base
 * constructor gets the byte size.
 */
#include "engine/render/FakeIndexBuffer_Z.h"

#include "engine/kernel/EngineCheck.h"

namespace {

uint32_t IndexBytes(uint32_t indexCount)
{
    // The largest count doubles to 0xFFFFFFFE, which still fits 32 bits; one more would wrap to 0.
    ENGINE_CHECK(indexCount <= 0x7FFFFFFFu, "an index buffer of more than 2^31 indices");
    return indexCount * 2u;
}

} // namespace

FakeIndexBuffer_Z::FakeIndexBuffer_Z(uint32_t indexCount)
    : SystemMemoryBuffer(IndexBytes(indexCount), "FakeIndexBuffer_Z", "out of memory for an index buffer")
{
}
