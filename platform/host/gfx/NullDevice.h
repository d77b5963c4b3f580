/*
 * Declares a graphics device that keeps the bindings a real one would have (targets, depth
 * surface, streams, indices, programs, scene flag) beside a shared recorder, so a call can be
 * judged without drawing. New resources leave through unique_ptr out parameters and belong to the
 * caller; the back buffer and the automatic depth surface stay with the device. The bindings are
 * plain pointers and own nothing. Resources report back through the private GfxResourceSink
 * callbacks, which tell the device of unlocks and releases.
 */
#pragma once

#include "platform/host/gfx/GfxDevice.h"
#include "platform/host/gfx/GfxResourceSink.h"
#include "platform/host/gfx/NullRecorder.h"

#include <array>
#include <set>

namespace host {

/// The recording back end: checks every call as the GL back end does, records it as one line in
/// the recorder and draws nothing. Calls fail when the recorder says so; TestCooperativeLevel and
/// Present report the recorder's device state. Lines name resources by their id ("#3").
class NullDevice final : public GfxDevice, private GfxResourceSink {
public:
    NullDevice(NullRecorder& recorder, const GfxPresentParams& params);
    ~NullDevice() override;

    GfxResult TestCooperativeLevel() override;
    GfxResult Reset(const GfxPresentParams& params) override;
    // The reference is to the device's own copy, so it is good only while the device lives.
    const GfxPresentParams& PresentParams() const override { return params; }
    GfxResult BeginScene() override;
    GfxResult EndScene() override;
    GfxResult Present() override;
    void SetGammaRamp(const GfxGammaRamp& ramp) override;
    // Copies out the stored ramp without going through the recorder, so reading it back leaves no
    // line in the trace and cannot be made to fail.
    void GetGammaRamp(GfxGammaRamp& out) const override { out = gammaRamp; }

    GfxResult CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, GfxFormat format,
                            GfxPool pool, std::unique_ptr<GfxTexture>& out) override;
    GfxResult CreateCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, GfxFormat format, GfxPool pool,
                                std::unique_ptr<GfxTexture>& out) override;
    GfxResult CreateDepthStencilSurface(uint32_t width, uint32_t height, GfxFormat format,
                                        std::unique_ptr<GfxSurface>& out) override;
    GfxResult CreateOffscreenPlainSurface(uint32_t width, uint32_t height, GfxFormat format, GfxPool pool,
                                          std::unique_ptr<GfxSurface>& out) override;
    GfxResult CreateVertexBuffer(uint32_t size, uint32_t usage, GfxPool pool,
                                 std::unique_ptr<GfxVertexBuffer>& out) override;
    GfxResult CreateIndexBuffer(uint32_t size, uint32_t usage, GfxPool pool,
                                std::unique_ptr<GfxIndexBuffer>& out) override;
    GfxResult CreateVertexDecl(std::span<const GfxVertexElement> elements,
                               std::unique_ptr<GfxVertexDecl>& out) override;
    GfxResult CreateProgram(const GfxProgramCode& code, std::unique_ptr<GfxProgram>& out, std::string& log) override;
    bool CreatesProgramsOnAnyThread() const override;
    GfxResult CreateQuery(GfxQueryType type, std::unique_ptr<GfxQuery>& out) override;

    // The caller borrows the surface: the device's unique_ptr keeps ownership, so the pointer must
    // not be deleted or held past the device. Like the getter below, it adds no line to the trace.
    GfxSurface* GetBackBuffer() override { return backBuffer.get(); }
    GfxSurface* GetDepthStencilSurface() override { return depthSurface; }

    GfxResult SetRenderTarget(uint32_t index, GfxSurface* surface) override;
    GfxResult SetDepthStencilSurface(GfxSurface* surface) override;
    GfxResult SetViewport(const GfxViewport& viewport) override;
    GfxResult SetRenderState(GfxRenderState state, uint32_t value) override;
    GfxResult SetSamplerState(uint32_t stage, GfxSamplerState state, uint32_t value) override;
    GfxResult SetTexture(uint32_t stage, GfxTexture* texture) override;
    GfxResult SetTextureStageState(uint32_t stage, GfxTextureStageState state, uint32_t value) override;
    GfxResult SetClipPlane(uint32_t index, const float plane[4]) override;
    GfxResult SetVertexDecl(GfxVertexDecl* decl) override;
    GfxResult SetStreamSource(uint32_t stream, GfxVertexBuffer* buffer, uint32_t offset, uint32_t stride) override;
    GfxResult SetIndices(GfxIndexBuffer* buffer) override;
    GfxResult SetVertexProgram(GfxProgram* program) override;
    GfxResult SetPixelProgram(GfxProgram* program) override;
    GfxResult SetVertexConstants(uint32_t firstRegister, const float* data, uint32_t count) override;
    GfxResult SetPixelConstants(uint32_t firstRegister, const float* data, uint32_t count) override;

    GfxResult Clear(std::span<const GfxRect> rects, uint32_t flags, GfxColor color, float z,
                    uint32_t stencil) override;
    GfxResult DrawPrimitive(GfxPrimitive type, uint32_t startVertex, uint32_t primitiveCount) override;
    GfxResult DrawIndexedPrimitive(GfxPrimitive type, int32_t baseVertex, uint32_t minIndex, uint32_t vertexCount,
                                   uint32_t startIndex, uint32_t primitiveCount) override;
    GfxResult DrawPrimitiveUp(GfxPrimitive type, uint32_t primitiveCount, const void* vertices,
                              uint32_t stride) override;
    GfxResult StretchRect(GfxSurface& source, const GfxRect* sourceRect, GfxSurface& target,
                          const GfxRect* targetRect, GfxTextureFilter filter) override;
    GfxResult GetRenderTargetData(GfxSurface& renderTarget, GfxSurface& target) override;
    GfxResult ColorFill(GfxSurface& surface, const GfxRect* rect, GfxColor color) override;
    GfxResult IssueQuery(GfxQuery& query, GfxQueryIssue issue) override;
    GfxResult GetQueryData(GfxQuery& query, uint32_t& samples, bool flush) override;

private:
    // The sink base is private, so only code with access to the class can turn the device into a
    // GfxResourceSink; outside callers cannot reach the three callbacks through a NullDevice.
    GfxResourceSink& Sink() { return *this; }
    void SurfaceUnlocked(GfxSurface& surface) override;
    void BufferUnlocked(GfxBuffer& buffer, uint32_t offset, uint32_t size) override;
    // Takes kind and numbers instead of the object, so handling a release does not need a resource
    // that is still usable.
    void ResourceReleased(GfxResourceKind kind, uint32_t id, uint32_t backendName) override;

    GfxResult Begin(const char* call, bool argumentsValid);
    void MakeScreenSurfaces();
    uint32_t NewId(bool defaultPool);
    // Const, so it can only judge a draw against the current bindings and cannot change them.
    GfxResult CheckDraw(GfxPrimitive type, uint32_t primitiveCount) const;

    // Held by reference: the recorder must outlive the device.
    NullRecorder& recorder;
    GfxPresentParams params;
    // Starts as the identity ramp, so GetGammaRamp has a defined answer before the first
    // SetGammaRamp.
    GfxGammaRamp gammaRamp = GfxGammaRamp::Identity();
    // Starts at 1 while backBufferId and autoDepthId start at 0, so their untouched value differs
    // from the first id.
    uint32_t nextId = 1;
    std::set<uint32_t> defaultPoolIds;
    // Keep both owned surfaces declared after defaultPoolIds and nextId: members are destroyed in
    // reverse order, so that bookkeeping still exists while the surfaces go and may report their
    // release.
    std::unique_ptr<GfxSurface> backBuffer;
    std::unique_ptr<GfxSurface> autoDepth;
    uint32_t backBufferId = 0;
    uint32_t autoDepthId = 0;
    // Not owned, unlike autoDepth; null means no depth surface, and GetDepthStencilSurface hands
    // that null out as it is.
    GfxSurface* depthSurface = nullptr;
    std::array<GfxSurface*, kGfxMaxRenderTargets> renderTargets{};
    GfxVertexDecl* decl = nullptr;
    GfxProgram* vertexProgram = nullptr;
    GfxProgram* pixelProgram = nullptr;
    GfxIndexBuffer* indices = nullptr;
    // The three stream arrays run in parallel: one index gives the buffer, byte offset and stride
    // of one stream, so they must change together. With offset 64 and stride 32, vertex 3 starts
    // at byte 64 + 3 * 32 = 160.
    std::array<GfxVertexBuffer*, kGfxMaxStreams> streams{};
    std::array<uint32_t, kGfxMaxStreams> streamOffsets{};
    std::array<uint32_t, kGfxMaxStreams> streamStrides{};
    bool inScene = false;
};

} // namespace host
