/*
 * Prepares a pool element so that drawing a level only takes choosing its record: buffers and
 * packet are shared, while the index range differs.
 */
#include "platform/device/HFieldConstant_Z.h"

#include "platform/device/HFieldGrids.h"

void HFieldConstant_Z::Init(HFieldElement& element, const HFieldGrids& grids)
{
    for (PrimitiveRecord& record : element.records)
        ResetPrimitiveRecord(record);
    element.packet.typeNumber = -1;
    for (int i = 0; i < HFieldElement::kLevelCount; ++i) {
        PrimitiveRecord& record = element.records[i];
        record.vertexBuffer = grids.vertices;
        record.indexBuffer = grids.indices;
        // Both pointers lead into the element itself, so it must not move after Init.
        record.reference1 = &element.packet;
        record.reference2 = &element.packet.typeNumber;
        record.primitiveType = PrimitiveRecord::kTriangleStrip;
        record.declaration = kDeclaration;
        record.stride = kStride;
        record.vertexCount = HFieldGrids::kVertexCount;
        // A strip of n indices makes n - 2 triangles: level 0 has 4 indices and 2 triangles.
        record.primitiveCount = static_cast<uint32_t>(grids.counts[i] - 2);
        record.indexStart = grids.starts[i];
        record.minIndex = 0;
        record.vertexStart = 0;
    }
}
