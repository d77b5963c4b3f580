#pragma once

#include "platform/host/gfx/GfxDevice.h"
#include "platform/host/gfx/GfxResourceSink.h"
#include "platform/host/gfx/GlContext.h"

#include <array>
#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace host {

/// The OpenGL 3.3 core device. Every target, the back buffer included, is a texture drawn through
/// one framebuffer object with its rows top first; Present copies the back buffer to the window
/// upside down. The layer's conventions are absorbed here: the vertex program's epilogue maps
/// depth 0..1 to GL's -1..1, flips y for the row order, moves by half a pixel so that pixel
/// centres fall on integer coordinates, and computes the clip distances; the pixel program's
/// epilogue does the alpha test; vertex colours and A8R8G8B8 texels are read as B, G, R, A bytes.
///
/// Program sources (GLSL 330 without #version) follow these rules:
/// - the entry point is a `void` function without arguments; the device supplies `main`;
/// - a vertex program reads the shared constant registers as `c[0]` .. `c[255]` and its inputs
///   as `in` variables named a + usage + usage index: aPosition0, aBlendWeight0, aBlendIndices0,
///   aNormal0, aTexCoord0 .. aTexCoord7, aTangent0, aBinormal0, aColor0, aColor1; it writes
///   gl_Position in the layer's clip space;
/// - a pixel program writes `oColor0` (and oColor1 .. oColor3 for more targets); its float,
///   vector and matrix uniforms are its constants and its sampler uniforms its samplers;
/// - names starting with "host" are the device's own; HOST_VERTEX or HOST_PIXEL is defined for the stage.
/// Main thread only (the thread that made it), except CreateProgram and the release of a program,
/// which other threads may call when the context has a worker; only one GlDevice per GlAdapter.
class GlDevice final : public GfxDevice, private GfxResourceSink {
public:
    static GfxResult Create(GlContext& context, bool hasS3tc, bool hasAnisotropy, const GfxPresentParams& params,
                            std::unique_ptr<GlDevice>& out);
    ~GlDevice() override;

    GfxResult TestCooperativeLevel() override { return GfxResult::Ok; }
    GfxResult Reset(const GfxPresentParams& params) override;
    const GfxPresentParams& PresentParams() const override { return params; }
    GfxResult BeginScene() override;
    GfxResult EndScene() override;
    GfxResult Present() override;
    /// The ramp reaches the display in full-screen mode only, as the renderer expects.
    void SetGammaRamp(const GfxGammaRamp& ramp) override;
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
    /// On another thread than the device's, compiles in the context's worker, waits for the driver
    /// to finish there (so that the device's own context sees a complete program) and unbinds it;
    /// such calls take turns. NotAvailable when the worker cannot be made current.
    GfxResult CreateProgram(const GfxProgramCode& code, std::unique_ptr<GfxProgram>& out, std::string& log) override;
    /// True when the context has a worker sharing its objects.
    bool CreatesProgramsOnAnyThread() const override { return context.HasWorker(); }
    GfxResult CreateQuery(GfxQueryType type, std::unique_ptr<GfxQuery>& out) override;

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

    /// The link messages of the last vertex and pixel program pair that failed to link.
    const std::string& LastLinkLog() const { return lastLinkLog; }

private:
    struct Stream {
        GfxVertexBuffer* buffer = nullptr;  ///< null for the caller's vertices of DrawPrimitiveUp
        uint32_t name = 0;
        uint32_t size = 0;
        uint32_t offset = 0;
        uint32_t stride = 0;
    };
    /// A pixel program constant as the driver reports it.
    struct PixelUniform {
        std::string name;
        uint32_t type = 0;
        uint32_t elements = 0;
        uint32_t firstRegister = 0;
        uint32_t registersPerElement = 1;
    };
    struct Attribute {
        GfxDeclUsage usage = GfxDeclUsage::Position;
        uint32_t usageIndex = 0;
        int32_t location = -1;
    };
    struct LinkedUniform {
        PixelUniform uniform;
        int32_t location = -1;
    };
    /// One linked vertex and pixel program pair.
    struct Linked {
        uint32_t program = 0;
        std::vector<Attribute> attributes;
        std::vector<LinkedUniform> uniforms;
        uint64_t uploadedConstants = 0;
    };

    GlDevice(GlContext& context, bool hasS3tc, bool hasAnisotropy, const GfxPresentParams& params);
    GfxResult MakeScreenSurfaces();
    void DropScreenSurfaces();
    void SetDefaultStates();
    void ApplyGammaRamp();
    uint32_t NewId(bool defaultPool);
    /// Calls judged by GL's error flag first forget any older error.
    static void ClearErrors();

    GfxResourceSink& Sink() { return *this; }
    void SurfaceUnlocked(GfxSurface& surface) override;
    void BufferUnlocked(GfxBuffer& buffer, uint32_t offset, uint32_t size) override;
    void ResourceReleased(GfxResourceKind kind, uint32_t id, uint32_t backendName) override;
    void ForgetBindings(uint32_t id);

    GfxResult CreateTextureObject(GfxTextureType type, uint32_t width, uint32_t height, uint32_t levels,
                                  uint32_t usage, GfxFormat format, GfxPool pool, std::unique_ptr<GfxTexture>& out);
    GfxResult CreateBufferObject(GfxBuffer& buffer);

    // Programs (GlDevice_Programs.cpp).
    GfxResult MakeProgram(const GfxProgramCode& code, std::unique_ptr<GfxProgram>& out, std::string& log);
    GfxResult CompileShader(const GfxProgramCode& code, uint32_t& shader, std::string& log);
    /// The pixel program's samplers and constants; false with the driver's log when it does not fit.
    bool ReadPixelProgram(uint32_t shader, GfxProgram& program, std::vector<PixelUniform>& uniforms, std::string& log);
    bool IsOwnerThread() const;
    /// Programs released on other threads are forgotten and deleted here, on the device's thread.
    void DeleteProgramsReleasedElsewhere();
    Linked* FindLinked();
    GfxResult LinkPair(GfxProgram& vertex, GfxProgram& pixel, Linked& out);
    void UploadPixelConstants(Linked& linked);

    // State application (GlDevice_States.cpp).
    void ApplyRenderStates();
    void ApplyStencil();
    void ApplyHostState();
    void ApplySampler(uint32_t stage, GfxSamplerState state);
    void ApplyTextures();
    void ApplyVertexConstants();
    void ForgetAppliedStates();

    // Drawing (GlDevice_Draw.cpp).
    GfxResult BindTargets();
    uint32_t AttachSurface(uint32_t framebuffer, uint32_t attachment, GfxSurface* surface);
    GfxResult PrepareDraw(GfxPrimitive type, uint32_t primitiveCount, uint64_t firstVertex, uint64_t vertexEnd);
    GfxResult BindAttributes(const Linked& linked, uint64_t firstVertex, uint64_t vertexEnd);
    GfxResult MaxIndex(uint32_t startIndex, uint32_t count, uint32_t& maxIndex) const;

    GlContext& context;
    std::thread::id ownerThread;
    std::mutex workerLock;      ///< one program creation in the worker context at a time
    std::mutex programLock;     ///< pixelUniforms and releasedElsewhere, which worker threads touch too
    std::vector<std::pair<uint32_t, uint32_t>> releasedElsewhere;    ///< id and shader name
    bool hasS3tc;
    bool hasAnisotropy;
    GfxPresentParams params;
    GfxGammaRamp gammaRamp = GfxGammaRamp::Identity();
    std::atomic<uint32_t> nextId{1};
    std::set<uint32_t> defaultPoolIds;
    bool inScene = false;

    uint32_t vertexArray = 0;
    uint32_t drawFramebuffer = 0;
    uint32_t readFramebuffer = 0;
    uint32_t copyFramebuffer = 0;
    uint32_t vertexConstantBuffer = 0;
    uint32_t hostStateBuffer = 0;
    uint32_t userVertexBuffer = 0;
    std::array<uint32_t, kGfxMaxStages> samplers{};

    std::unique_ptr<GfxSurface> backBuffer;
    uint32_t backBufferId = 0;
    std::unique_ptr<GfxSurface> autoDepth;
    std::array<GfxSurface*, kGfxMaxRenderTargets> renderTargets{};
    GfxSurface* depthSurface = nullptr;
    bool targetsDirty = true;
    GfxViewport viewport;

    std::array<uint32_t, kGfxRenderStateCount> renderStates{};
    std::array<uint32_t, kGfxRenderStateCount> appliedStates{};
    std::array<std::array<uint32_t, kGfxSamplerStateCount>, kGfxMaxStages> samplerStates{};
    std::array<std::array<float, 4>, kGfxMaxClipPlanes> clipPlanes{};
    bool hostStateDirty = true;

    std::array<GfxTexture*, kGfxMaxStages> textures{};
    static constexpr uint32_t kUnknownTexture = ~0u;   ///< a unit whose binding the device changed itself
    std::array<uint32_t, kGfxMaxStages> boundTextures{};
    std::array<uint32_t, kGfxMaxStages> boundTargets{};
    bool texturesDirty = true;

    std::array<float, kGfxVertexConstantRegisters * 4> vertexConstants{};
    uint32_t vertexDirtyFirst = 0;
    uint32_t vertexDirtyEnd = kGfxVertexConstantRegisters;
    std::array<float, kGfxPixelConstantRegisters * 4> pixelConstants{};
    uint64_t pixelConstantsVersion = 1;

    GfxVertexDecl* decl = nullptr;
    std::array<Stream, kGfxMaxStreams> streams{};
    GfxIndexBuffer* indices = nullptr;
    GfxProgram* vertexProgram = nullptr;
    GfxProgram* pixelProgram = nullptr;
    std::map<uint32_t, std::vector<PixelUniform>> pixelUniforms;    ///< by program id
    std::map<std::pair<uint32_t, uint32_t>, Linked> linkedPrograms; ///< by vertex and pixel program id
    uint32_t currentProgram = 0;
    bool attributesDirty = true;
    std::string lastLinkLog;
    GfxQuery* activeQuery = nullptr;
};

} // namespace host
