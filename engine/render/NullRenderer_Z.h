#pragma once

#include "engine/render/BufferLockStats.h"
#include "engine/render/PacketArena.h"
#include "engine/render/ParticleVertexRing.h"
#include "engine/render/RenderLog.h"
#include "engine/render/Renderer_Z.h"

#include <memory>
#include <vector>

class Bitmap_Z;

/// The null render back end: it does what a device back end does with the renderer's calls
/// (per-frame packet storage, draw lists per viewport, the frame's execution at EndRender) without
/// a device, and records every call in a readable per-frame log, 2D shapes as they were asked for.
/// It lets the engine run headless and lets tests draw and assert on what was asked. Put in
/// gData.renderer by Install, in place of the generic renderer. Main thread.
class NullRenderer_Z : public Renderer_Z {
public:
    static constexpr uint32_t kListGrowth = 2048;

    NullRenderer_Z();
    ~NullRenderer_Z() override;

    /// Creates a null renderer in gData.renderer, initialised for the screen size; false (and
    /// nothing changed) when the slot already holds a renderer.
    static bool Install(int32_t width, int32_t height);

    bool Init(int32_t width, int32_t height) override;
    void Close() override;
    void BeginRender() override;
    void EndRender(float dt) override;
    void DrawViewport(int32_t index, float dt) override;
    void Draw(float dt) override;
    void WaitForRetrace(float dt) override;
    void FlushFrame() override;
    bool MinimizePoolBuffer() override;
    int32_t BeginDrawRecord(PrimitiveRecord* primitive, uint8_t option) override;
    /// Links the records both ways as the device back end does.
    int32_t BeginChainedDrawRecord(int32_t previous, PrimitiveRecord* primitive, uint8_t option) override;
    void BeginGBufferPass() override;
    int32_t GetRecordCount() override;
    void QueueClear(int32_t x, int32_t y, int32_t width, int32_t height, const Float4* colour, float z,
                    uint32_t stencil, uint32_t flags) override;
    void SetWorldMatrix(const Mat4x4& matrix, const Mat4x4* second = nullptr) override;
    void SetViewPosition(const Mat4x4& matrix) override;
    void SetViewMatrix(const Mat4x4& matrix, const Vec3f& position) override;
    void SetObjectMatrix(const Mat4x4& matrix, Node_Z* node) override;
    ObjConstant_Z* AllocPacket(PacketType type) override;
    void InvalidateOverlapping(PacketType type) override;
    void SetMaterial(Material_Z* material) override;
    VertexBuffer_Z* CreateVertexBuffer(uint32_t size, uint32_t flags) override;
    IndexBuffer_Z* CreateIndexBuffer(uint32_t count, uint32_t flags) override;
    void ReleaseVertexBuffer(VertexBuffer_Z* buffer) override;
    void ReleaseIndexBuffer(IndexBuffer_Z* buffer) override;
    void DrawLine2D(const Vec2f& from, const Vec2f& to, const Float4& colour, float width) override;
    void DrawQuad2D(const Vec2f (&corners)[4], Bitmap_Z* texture, const Vec3f (&colours)[4], const Vec2f (&uv)[4],
                    float depth, float alpha, int32_t flag) override;
    void DrawRect2D(const Vec2f& topLeft, const Vec2f& bottomRight, const Vec2f& uv0, const Vec2f& uv1,
                    const Float4& colour0, const Float4& colour1, float depth, int32_t flag) override;
    void DrawTriangle2D(const Vec2f (&points)[3], const Float4& colour, float depth) override;
    /// Room for the primitive in a scratch array; EndPrimitive2D logs it ("primitive2d") with the
    /// vertices written.
    Vertex2D* BeginPrimitive2D(const Vertex2D& first, int32_t count, bool blend, int32_t type, uint16_t layer) override;
    void EndPrimitive2D(Vertex2D* vertices, int32_t count) override;
    /// Logged as "strip2d" at the depth raised to kMinStripDepth.
    void DrawColoredStrip2D(const Vec2f* points, int32_t triangleCount, const Float4& colour, float depth) override;
    /// The vertices of the last 2-D primitive, as they were written.
    const std::vector<Vertex2D>& GetLastPrimitive2D() const { return primitive2D; }
    /// Records "Capture <file>": the null device has no frame to save.
    void RequestCapture(const char* fileName) override;
    Bitmap_Z* GetShadowSliceZBuffer(int32_t slice) override;
    Bitmap_Z* GetShadowTarget(int32_t slice) override;
    Bitmap_Z* GetCubeMapBitmapOf(int32_t face) override;
    Bitmap_Z* GetCubeMapZBuffer(int32_t face) override;
    Bitmap_Z* GetCubeMapFace(int32_t face) override;
    Bitmap_Z* GetCubeMapBitmap() override;
    Bitmap_Z* GetLightBufferBitmap() override;
    void DrawTriangle(const ImmediateVertex& a, const ImmediateVertex& b, const ImmediateVertex& c) override;
    void DrawLine3D(const Vec3f& from, const Vec3f& to, const Float4& colour, bool depthTested, int32_t unused) override;
    void DrawString(const Vec2f& position, const char* text, const Float4& colour, float depth, float scale,
                    int32_t flag) override;
    void SetProjection(const Mat4x4& projection) override;
    void SwitchTarget(Bitmap_Z* colour, Bitmap_Z* depth, int32_t face) override;
    /// The ring's unlock at each viewport and at the end of the frame.
    void CloseImmediateRings() override;
    /// The particle ring's batches, each logged ("particles ... begin", "particles ... close").
    float* BeginParticleBatch(const ParticleBatchRequest& request) override;
    void CloseParticleBatch(int32_t written) override;
    const ParticleVertexRing& GetParticleRing() const { return particleRing; }

    /// Device texture ids of the null back end's render targets, as the target switches log them.
    static constexpr uint16_t kShadowAtlasId = 100;
    static constexpr uint16_t kShadowDepthId = 110;     ///< + slice
    static constexpr uint16_t kCubeFaceId = 120;        ///< + face
    static constexpr uint16_t kCubeDepthId = 130;
    static constexpr uint16_t kEnvironmentCubeId = 140;
    static constexpr uint16_t kLightBufferId = 150;
    /// Shadow slices are this many texels square, twice that with "-HS" on the command line.
    static constexpr int32_t kShadowSliceSize = 1024;
    static constexpr int32_t kCubeSize = 128;

    RenderLog& GetLog() { return log; }
    const RenderLog& GetLog() const { return log; }
    const BufferLockStats& GetLockStats() const { return lockStats; }
    /// The records of a viewport's draw list for a frame-list index.
    const std::vector<DrawRecord>& GetDrawList(int32_t viewport, int32_t listIndex) const
    {
        return drawLists[viewport][listIndex];
    }
    uint32_t GetPacketCount() const { return packets.GetPacketCount(); }
    uint32_t GetFrameCount() const { return frameCount; }

private:
    std::vector<DrawRecord>& CurrentList() { return drawLists[currentViewport][frameListIndex]; }
    int32_t AppendRecord(const DrawRecord& record);
    void OpenFrame();
    void ExecuteLists();
    void ExecuteList(int32_t viewport, int32_t listIndex);
    void LogSimple(RenderEvent event, float value = 0.0f);
    /// A shape record of the event with the current material.
    RenderLogShape2D Shape(RenderEvent event) const;

    RenderLog log;
    PacketArena packets;
    ParticleVertexRing particleRing;
    BufferLockStats lockStats;
    std::vector<DrawRecord> drawLists[kViewportCount][2];
    void ReleaseTargets();
    Bitmap_Z* Target(Bitmap_Z*& slot, uint16_t id, int32_t width, int32_t height);

    Vec3f viewPosition;
    /// The open 2-D primitive: its vertices and what BeginPrimitive2D was told.
    std::vector<Vertex2D> primitive2D;
    RenderLogShape2D openPrimitive2D;
    /// Render targets made on first use: the shadow atlas, the slices' depth buffers, the cube's
    /// faces, its depth buffer and the cube texture, and the light buffer.
    /// They come from the scene object link and go back to it.
    Bitmap_Z* shadowAtlas = nullptr;
    Bitmap_Z* shadowDepths[4] = {};
    Bitmap_Z* cubeFaces[6] = {};
    Bitmap_Z* cubeDepth = nullptr;
    Bitmap_Z* environmentCube = nullptr;
    Bitmap_Z* lightBuffer = nullptr;
    int32_t nextBufferId = 1;
    uint32_t frameCount = 0;
};
