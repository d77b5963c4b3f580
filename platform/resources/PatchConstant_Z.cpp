/*
 * Fills and clears a patch element's drawing records, one per subdivision level with the finest
 * first. Init points the records at the shared index buffer and works out each level's counts and
 * vertex offset; Release gives back the vertex buffers and resets the packet.
 */
#include "platform/resources/PatchConstant_Z.h"

#include "engine/render/Renderer_Z.h"
#include "platform/resources/PatchGrids.h"

namespace {

// Parameter vertices of the levels before level n in the shared buffer (levels 8 down to n + 1).
uint16_t PatchVerticesBefore(int n)
{
    // For level 6 this adds 81 and 64, giving 145. The largest sum, for level 1, is 280, so 16
    // bits are enough.
    int total = 0;
    for (int level = PatchGrids::kLevelCount; level > n; --level)
        total += (level + 1) * (level + 1);
    return static_cast<uint16_t>(total);
}

} // namespace

void PatchConstant_Z::Init(PatchElement& element, const PatchGrids& grids)
{
    for (PrimitiveRecord& record : element.records)
        ResetPrimitiveRecord(record);
    element.packet.typeNumber = kTypeNumber;
    for (int k = 0; k < PatchElement::kLevelCount; ++k) {
        const int n = PatchElement::kLevelCount - k;
        PrimitiveRecord& record = element.records[k];
        record.indexBuffer = grids.indices;
        record.primitiveType = PrimitiveRecord::kTriangleStrip;
        record.declaration = kDeclaration;
        record.vertexCount = static_cast<uint32_t>((n + 1) * (n + 1));
        record.indexStart = grids.starts[k];
        // This equals n rows of 2(n + 1) strip indices with 2 joining indices between rows, less
        // 2: 156 for level 8.
        record.primitiveCount = static_cast<uint32_t>(2 * n * (n + 2) - 4);
        record.minIndex = PatchVerticesBefore(n);
        record.vertexStart = 0;
        record.stride = kStride;
    }
    // Level 3 addresses its vertices from the buffer's start; its user supplies the offset.
    element.records[5].minIndex = 0;
}

void PatchConstant_Z::Release(PatchElement& element, Renderer_Z& renderer)
{
    for (PrimitiveRecord& record : element.records) {
        renderer.ReleaseVertexBuffer(record.vertexBuffer);
        // Cleared so that a second Release does not pass the same buffer again.
        record.vertexBuffer = nullptr;
    }
    element.packet.typeNumber = -1;
    for (PrimitiveRecord& record : element.records)
        SetPrimitiveSubEntries(record, 0);
}
