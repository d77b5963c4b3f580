#pragma once

#include "platform/host/gfx/GfxIndexBuffer.h"
#include "platform/host/gfx/GfxProgram.h"
#include "platform/host/gfx/GfxQuery.h"
#include "platform/host/gfx/GfxSurface.h"
#include "platform/host/gfx/GfxTexture.h"
#include "platform/host/gfx/GfxTypes.h"
#include "platform/host/gfx/GfxVertexBuffer.h"
#include "platform/host/gfx/GfxVertexDecl.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace host {

/// The rendering device: creates textures, surfaces, buffers, declarations, programs and queries,
/// keeps the render and sampler states, and draws. Conventions are those of the renderer above:
/// clip-space depth 0..1, pixel centres on integer coordinates, rows of every target and texture
/// top first, colours as 0xAARRGGBB words and B, G, R, A bytes, clockwise triangles front-facing.
/// Vertex constant registers are one file shared by every vertex program and keep their values
/// across program changes; pixel constant registers likewise for pixel programs.
/// Every call returns its failure as a result; a creation that fails leaves `out` empty.
/// Main thread only, except what CreatesProgramsOnAnyThread allows. Every resource must be destroyed
/// before the device; destroying a bound resource unbinds it (render target 0 falls back to the back
/// buffer).
class GfxDevice {
public:
    virtual ~GfxDevice() = default;

    virtual GfxResult TestCooperativeLevel() = 0;
    /// Re-creates the back buffer and its depth surface. InvalidCall while any default-pool
    /// resource (render target, depth surface, default-pool buffer, query) still exists.
    virtual GfxResult Reset(const GfxPresentParams& params) = 0;
    virtual const GfxPresentParams& PresentParams() const = 0;
    virtual GfxResult BeginScene() = 0;
    virtual GfxResult EndScene() = 0;
    virtual GfxResult Present() = 0;
    virtual void SetGammaRamp(const GfxGammaRamp& ramp) = 0;
    virtual void GetGammaRamp(GfxGammaRamp& out) const = 0;

    virtual GfxResult CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                    GfxFormat format, GfxPool pool, std::unique_ptr<GfxTexture>& out) = 0;
    virtual GfxResult CreateCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, GfxFormat format,
                                        GfxPool pool, std::unique_ptr<GfxTexture>& out) = 0;
    virtual GfxResult CreateDepthStencilSurface(uint32_t width, uint32_t height, GfxFormat format,
                                                std::unique_ptr<GfxSurface>& out) = 0;
    /// A lockable surface outside any texture; render targets are read back into one.
    virtual GfxResult CreateOffscreenPlainSurface(uint32_t width, uint32_t height, GfxFormat format, GfxPool pool,
                                                  std::unique_ptr<GfxSurface>& out) = 0;
    virtual GfxResult CreateVertexBuffer(uint32_t size, uint32_t usage, GfxPool pool,
                                         std::unique_ptr<GfxVertexBuffer>& out) = 0;
    virtual GfxResult CreateIndexBuffer(uint32_t size, uint32_t usage, GfxPool pool,
                                        std::unique_ptr<GfxIndexBuffer>& out) = 0;
    virtual GfxResult CreateVertexDecl(std::span<const GfxVertexElement> elements,
                                       std::unique_ptr<GfxVertexDecl>& out) = 0;
    /// Compiles preprocessed code (GfxShaderPreprocessor). CompileError fills `log`.
    virtual GfxResult CreateProgram(const GfxProgramCode& code, std::unique_ptr<GfxProgram>& out,
                                    std::string& log) = 0;
    /// Whether CreateProgram, and the release of the programs it makes, may be called from a thread
    /// other than the one that made the device. The GL device can when its context has a worker.
    virtual bool CreatesProgramsOnAnyThread() const { return false; }
    virtual GfxResult CreateQuery(GfxQueryType type, std::unique_ptr<GfxQuery>& out) = 0;

    /// The device keeps these two; they live until the next Reset.
    virtual GfxSurface* GetBackBuffer() = 0;
    virtual GfxSurface* GetDepthStencilSurface() = 0;

    /// Target 0 cannot be null; setting it also sets the viewport to the whole target.
    virtual GfxResult SetRenderTarget(uint32_t index, GfxSurface* surface) = 0;
    virtual GfxResult SetDepthStencilSurface(GfxSurface* surface) = 0;
    virtual GfxResult SetViewport(const GfxViewport& viewport) = 0;
    virtual GfxResult SetRenderState(GfxRenderState state, uint32_t value) = 0;
    virtual GfxResult SetSamplerState(uint32_t stage, GfxSamplerState state, uint32_t value) = 0;
    virtual GfxResult SetTexture(uint32_t stage, GfxTexture* texture) = 0;
    virtual GfxResult SetTextureStageState(uint32_t stage, GfxTextureStageState state, uint32_t value) = 0;
    /// A plane (a, b, c, d) in clip space: points with a x + b y + c z + d w < 0 are clipped.
    virtual GfxResult SetClipPlane(uint32_t index, const float plane[4]) = 0;
    virtual GfxResult SetVertexDecl(GfxVertexDecl* decl) = 0;
    virtual GfxResult SetStreamSource(uint32_t stream, GfxVertexBuffer* buffer, uint32_t offset,
                                      uint32_t stride) = 0;
    virtual GfxResult SetIndices(GfxIndexBuffer* buffer) = 0;
    virtual GfxResult SetVertexProgram(GfxProgram* program) = 0;
    virtual GfxResult SetPixelProgram(GfxProgram* program) = 0;
    /// `count` float4 registers from `firstRegister`.
    virtual GfxResult SetVertexConstants(uint32_t firstRegister, const float* data, uint32_t count) = 0;
    virtual GfxResult SetPixelConstants(uint32_t firstRegister, const float* data, uint32_t count) = 0;

    /// Clears the viewport, or the parts of the given rectangles inside it. Ignores the colour
    /// write mask and the stencil write mask, as clears do.
    virtual GfxResult Clear(std::span<const GfxRect> rects, uint32_t flags, GfxColor color, float z,
                            uint32_t stencil) = 0;
    virtual GfxResult DrawPrimitive(GfxPrimitive type, uint32_t startVertex, uint32_t primitiveCount) = 0;
    virtual GfxResult DrawIndexedPrimitive(GfxPrimitive type, int32_t baseVertex, uint32_t minIndex,
                                           uint32_t vertexCount, uint32_t startIndex,
                                           uint32_t primitiveCount) = 0;
    /// Draws vertices from the caller's memory as stream 0; leaves stream 0 unbound afterwards.
    virtual GfxResult DrawPrimitiveUp(GfxPrimitive type, uint32_t primitiveCount, const void* vertices,
                                      uint32_t stride) = 0;
    /// Copies between render-target surfaces (or from the back buffer), scaling with the filter.
    virtual GfxResult StretchRect(GfxSurface& source, const GfxRect* sourceRect, GfxSurface& target,
                                  const GfxRect* targetRect, GfxTextureFilter filter) = 0;
    /// Reads a render target into a lockable surface of the same size and format.
    virtual GfxResult GetRenderTargetData(GfxSurface& renderTarget, GfxSurface& target) = 0;
    virtual GfxResult ColorFill(GfxSurface& surface, const GfxRect* rect, GfxColor color) = 0;
    virtual GfxResult IssueQuery(GfxQuery& query, GfxQueryIssue issue) = 0;
    /// Pending until the count is known; with `flush` the call waits for the count.
    virtual GfxResult GetQueryData(GfxQuery& query, uint32_t& samples, bool flush) = 0;
};

} // namespace host
