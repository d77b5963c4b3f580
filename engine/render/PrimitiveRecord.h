#pragma once

#include "engine/kernel/DynArray_Z.h"

#include <cstdint>

class IndexBuffer_Z;
class VertexBuffer_Z;

/// One draw range of a primitive record.
struct PrimitiveSubEntry {
    uint32_t indexStart = 0;
    uint32_t primitiveCount = 0;
};

/// The draw-primitive record that every drawing object embeds to refer to its buffers. A plain
/// record, copied with memory copies inside record arrays; it owns its sub-entry block, which
/// ResetPrimitiveRecord and ResizePrimitiveRecordArray free.
struct PrimitiveRecord {
    static constexpr uint16_t kTriangleList = 4;
    static constexpr uint16_t kTriangleStrip = 5;
    static constexpr uint16_t kDefaultDeclaration = 46;

    VertexBuffer_Z* vertexBuffer = nullptr;
    IndexBuffer_Z* indexBuffer = nullptr;
    /// The primitive's own packet (an ObjConstant_Z), applied right before it is drawn, or null.
    void* reference1 = nullptr;
    /// The own packet's type number (an int32_t that the packet keeps); none or -1 uploads nothing.
    void* reference2 = nullptr;
    uint16_t primitiveType = kTriangleList;
    uint16_t declaration = kDefaultDeclaration;    ///< vertex declaration code
    uint16_t minIndex = 0;
    uint16_t maxIndex = 0;
    uint32_t vertexCount = 0;
    uint32_t indexStart = 0;            ///< in indices
    uint32_t primitiveCount = 0;
    uint32_t vertexStart = 0;           ///< in vertices
    uint32_t extra = 0;
    uint16_t stride = 0;                ///< bytes per vertex
    int16_t materialIndex = -1;
    uint32_t subEntryCount = 0;
    PrimitiveSubEntry* subEntries = nullptr;    ///< heap block of subEntryCount entries
};

using PrimitiveRecordArray = DynArray_Z<PrimitiveRecord, 8>;

/// Frees the record's sub-entries and sets every field to its default.
void ResetPrimitiveRecord(PrimitiveRecord& record);

/// Gives the record subEntryCount sub-entries (zeroed), freeing the ones it had.
void SetPrimitiveSubEntries(PrimitiveRecord& record, uint32_t subEntryCount);

/// Growing uses the spare records when keepSpare is set and they suffice, else reallocates to
/// exactly newCount; new records are reset. Shrinking frees the dropped records' sub-entries.
void ResizePrimitiveRecordArray(PrimitiveRecordArray& records, uint32_t newCount, bool keepSpare);
