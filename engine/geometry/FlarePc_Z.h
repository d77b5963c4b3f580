#pragma once

#include "engine/geometry/Flare_Z.h"
#include "engine/render/PrimitiveRecord.h"
#include "engine/render/RenderPackets.h"

#include <vector>

class Renderer_Z;
class VertexBuffer_Z;

/// The PC form of a flare: one vertex buffer of four 36-byte vertices an element plus an occluder
/// quad (colour, texture coordinates, corner offset, axis position), built when the flare links;
/// its draw tests the flare's screen position with a 32-pixel occlusion query and chains the
/// occluder and the elements after it, between a FlareConstant_Z packet and a closing record.
/// Owned by the class manager; main thread.
class FlarePc_Z : public Flare_Z {
public:
    static constexpr uint32_t kVertexBytes = 36;
    static constexpr uint32_t kBufferUsage = 0x22;
    static constexpr uint16_t kFlareVertexFormat = 14;
    /// Draw kinds: the query and the elements, and the closing record.
    static constexpr uint8_t kQueryKind = 20;
    static constexpr uint8_t kClosingKind = 24;
    /// The renderer's view-mode byte while a flare draws: screen space.
    static constexpr uint8_t kScreenViewMode = 1;
    /// The occlusion query's square is kept this far inside the viewport.
    static constexpr float kQueryInset = 32.0f;

    ~FlarePc_Z() override;
    /// The flare's link, then the vertex buffer is built again (the old one released first;
    /// none for a flare without elements).
    void LinkHandles() override;
    void Draw(DrawContext& context, ObjectDatas_Z* datas) override;

    VertexBuffer_Z* GetVertexBuffer() const { return vertexBuffer; }
    /// The screen position (pixels, and depth) of a view direction pushed to 0.9 times the far
    /// distance, clamped 32 pixels inside the current viewport's rectangle.
    static Vec3f ScreenPosition(const Renderer_Z& renderer, const Float4& direction, float farDistance);
    /// The screen position (pixels, and depth) of a view-space point in the current viewport,
    /// divided by its depth when that is positive.
    static Vec3f ProjectToScreen(const Renderer_Z& renderer, const Vec3f& view);

private:
    void BuildVertexBuffer();
    void ReleaseVertexBuffer();

    VertexBuffer_Z* vertexBuffer = nullptr;
    /// The occluder quad's record (it carries a FlareConstant_Z of its own), the elements' records
    /// and the closing record; kept with the flare so that they outlive the frame's records.
    PrimitiveRecord occluder;
    FlareConstant_Z occluderConstant;
    int32_t occluderConstantType = static_cast<int32_t>(PacketType::Flare);
    std::vector<PrimitiveRecord> elementRecords;
    PrimitiveRecord closing;
};
