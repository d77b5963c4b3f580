#pragma once

#include "engine/geometry/HField_Z.h"
#include "engine/kernel/DynArray_Z.h"
#include "engine/maths/Mat4x4.h"
#include "engine/render/PrimitiveRecord.h"
#include "engine/render/RenderPackets.h"

#include <cstdint>

/// The per-patch layer packet of a height field: the least record, a packet header and the
/// layer's index (-1 until a draw gives it one). Nothing draws it yet.
struct alignas(16) LayerConstant_Z : ObjConstant_Z {
    uint32_t header[4] = {0, 0, 0, 0};
    int32_t index = -1;
};

/// The PC form of a height field: a screen quad (four 32-byte vertices, six 16-bit indices
/// 0 2 1 3 3 2) made when the object gets its handle, its primitive record with a transform that
/// flips y, and one layer packet per patch, sized in the second post-load pass. Owned by the class
/// manager; main thread.
class HFieldPc_Z : public HField_Z {
public:
    static constexpr uint32_t kQuadBytes = 128;
    static constexpr uint32_t kQuadIndices = 6;
    static constexpr uint32_t kQuadUsage = 34;
    static constexpr uint16_t kQuadDeclaration = 21;
    static constexpr uint32_t kQuadKind = 5;

    ~HFieldPc_Z() override;
    /// Makes the quad's buffers through the renderer (none without one) and its record.
    void Init() override;
    /// Sizes the layer packets to the patch count.
    void PostLink() override;

    PrimitiveRecord quad;
    Mat4x4 quadTransform = Mat4x4::Identity();
    DynArray_Z<LayerConstant_Z, 8> layers;
};
