#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/render/ParticleVertexRing.h"
#include "engine/render/Renderer_Z.h"
#include "platform/device/AdapterIdentifier.h"
#include "platform/device/AviWriter.h"
#include "platform/device/BufferWrapperPool.h"
#include "platform/device/BuiltinPrimitives.h"
#include "platform/device/D3DTnL_IndexBuffer_Z.h"
#include "platform/device/D3DTnL_VertexBuffer_Z.h"
#include "platform/device/DrawRecordList.h"
#include "platform/device/DrawRecordSorter.h"
#include "platform/device/DeviceTextureTable.h"
#include "platform/device/FrameContext.h"
#include "platform/device/ImmediateRings.h"
#include "platform/device/PacketManager.h"
#include "platform/device/PrimitiveRecordBlocks.h"
#include "platform/device/ScreenEffectData.h"
#include "platform/device/ShaderProfile.h"
#include "platform/device/ShaderRegistry.h"
#include "platform/device/ShaderSetTree.h"
#include "platform/device/VertexDeclRegistry.h"
#include "platform/host/gfx/GfxAdapter.h"
#include "platform/host/gfx/GfxDevice.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <span>
#include <string>

class Thread_Z;

class AdapterSource;
class Bitmap_Z;
class Options;

/// The render targets of the screen's size that the renderer makes after device creation and
/// every reset, as texture table indices (-1: none), with the sizes they were made with.
struct ScreenTargets {
    static constexpr int kAdaptedLuminance = 6;     ///< one per viewport
    static constexpr int kMeasureLuminance = 8;     ///< 128 down to 1
    static constexpr int kGlow = 4;
    int32_t sceneColour = -1;
    int32_t screenCopy = -1;
    int32_t shrunkCopy = -1;
    int32_t motionBlur[2] = {-1, -1};
    uint8_t motionBlurIndex = 0;        ///< which motion-blur target is written next
    /// The motion-blur target that is written next holds the final picture of the frame before
    /// (its trail); set for the frame after the one whose motion blur kept its picture there.
    uint8_t motionBlurTrailHeld = 0;
    uint8_t motionBlurTrailKept = 0;    ///< this frame's motion blur kept its picture
    int32_t sceneCopy128 = -1;
    int32_t adaptedLuminance[kAdaptedLuminance] = {-1, -1, -1, -1, -1, -1};
    /// The second adapted target of each viewport: the adaptation reads one and writes the other,
    /// then the two swap, so adaptedLuminance always names the latest.
    int32_t adaptedLuminanceSpare[kAdaptedLuminance] = {-1, -1, -1, -1, -1, -1};
    int32_t measureLuminance[kMeasureLuminance] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int32_t glow[kGlow] = {-1, -1, -1, -1};
    int32_t roundedWidth = 0;           ///< the screen size rounded down to a multiple of 8
    int32_t roundedHeight = 0;
    int32_t shrunkWidth = 0;            ///< the rounded size over 4 with high dynamic range, else over 2
    int32_t shrunkHeight = 0;
    float shadowMapSettings[4] = {};    ///< the exponential shadow map's settings ("gESMSettings")
    host::GfxSurface* deviceDepth = nullptr;    ///< the device's own depth surface
    int32_t overrideTarget = -1;        ///< set by the frame execution; wins over the viewport target
    int32_t viewportTarget = -1;
};

/// What the device renderer's capability checks opened, one byte each (Direct3D's names).
struct DeviceCapabilities {
    uint8_t hardwareVertexProcessing = 0;
    uint8_t screenTargetsReady = 1;     ///< set again each time the screen targets are made
    uint8_t postProcessing = 0;         ///< the back buffer can be copied to itself: screen copies work
    uint8_t twoSidedStencil = 0;
    uint8_t stencilShadows = 0;         ///< the depth format has stencil bits (D24S8)
    uint8_t occlusionQueries = 0;       ///< set by the shader variant table's initialisation
    uint8_t depthFailShadowVolumes = 1; ///< selects the shadow-volume stencil operations
    uint8_t highDynamicRange = 0;       ///< "VideoHDRI" on and 16-bit float targets offered
    uint8_t multipleRenderTargets = 0;  ///< "VideoHDRI" on and more than one target at once
};

/// One of the immediate-drawing rings' buffer sets: a list of vertex-buffer wrappers per frame
/// bank and the quad index buffer that every quad drawn from the ring uses. The write state is
/// the ring's own (the immediate drawing fills it).
struct QuadRingBuffers {
    DynArray_Z<D3DTnL_VertexBuffer_Z*, 8> lists[2];
    D3DTnL_IndexBuffer_Z* quadIndices = nullptr;
    uint8_t bank = 0;
    int32_t openBuffer = -1;            ///< index in the current bank's list, -1 when none is locked
    int32_t secondIndex = -1;
    uint32_t writePosition = 0;
};

/// The device renderer: the engine renderer drawn through the graphics device layer (OpenGL, or
/// the recording null back end). It creates the device from the video options, checks what the
/// device offers, keeps the vertex and index buffers of the engine in wrapper pools, sets the
/// display gamma and releases everything in order at Close. Created by the platform start-up into
/// gData.renderer; main thread, except what the renderer lock guards.
class D3D_Renderer_Z : public Renderer_Z {
public:
    /// Creation flags of CreateVertexBuffer and CreateIndexBuffer.
    static constexpr uint32_t kBufferDefaultPool = 0x01;   ///< wins over the next three
    static constexpr uint32_t kBufferManagedPool = 0x02;
    static constexpr uint32_t kBufferSystemPool = 0x04;
    static constexpr uint32_t kBufferScratchPool = 0x08;
    static constexpr uint32_t kBufferDynamic = 0x10;
    static constexpr uint32_t kBufferWriteOnly = 0x20;
    static constexpr uint32_t kRingBufferFlags = kBufferManagedPool | kBufferWriteOnly;
    static constexpr uint32_t kRingVertexBytes = 0x50000;
    static constexpr uint32_t kParticleRingVertexBytes = 0x58000;
    static constexpr uint32_t kQuadIndexCount = 0x3000;     ///< 2048 quads of six indices
    static constexpr int kStreamSlots = 5;
    static constexpr int kSamplerStages = 8;
    /// Behaviour flags of the device (Direct3D's values).
    static constexpr uint32_t kCreateMultithreaded = 0x4;
    static constexpr uint32_t kCreateSoftwareVertexProcessing = 0x20;
    static constexpr uint32_t kCreateHardwareVertexProcessing = 0x80;
    /// Bit of the display flags word (gData.debugFlags[0]) set while the device runs full screen.
    static constexpr uint32_t kDisplayFullScreen = 0x1;
    /// Each failing step of device creation is tried this many more times, a second apart.
    static constexpr int kCreateRetries = 50;
    static constexpr uint32_t kRetryWaitMilliseconds = 1000;
    /// The record executor's state bits: the defaults, and the cache value that sends them all.
    static constexpr uint16_t kDefaultStateBits = 0x008F;
    static constexpr uint16_t kStateBitsResendAll = 0xFF70;

    enum class DeviceType : uint32_t { Hal = 1, Software = 3 };

    /// What device creation reads and calls outside the renderer. The platform start-up gives the
    /// real ones; tests give the null back end, their own options and a wait that only counts.
    struct Environment {
        AdapterSource* adapters = nullptr;          ///< required by CreateDevice
        const Options* options = nullptr;           ///< null: every setting takes its default
        std::function<void(uint32_t milliseconds)> wait;    ///< null: the thread sleeps
        /// Places the main window for the presentation mode and the screen size; null: none.
        std::function<void(bool windowed, int32_t width, int32_t height)> applyWindowMode;
        const char* applicationTitle = "";          ///< caption of the video-mode message
        /// The system data's resident default bitmap, bound in place of a missing or streaming
        /// one; null: none (such a binding binds no texture).
        std::function<Bitmap_Z*()> defaultBitmap;
        /// Ends the process after a fatal screen-target failure; null: the process exits at once.
        std::function<void(int exitCode)> exitProcess;
        std::string shaderFolder;                   ///< the shader sources ("<data root>/Shaders/")
        std::string shaderCacheFolder;              ///< shader cache files; empty: none written
        /// The system data's objects that the render passes draw with; null: none of them.
        std::function<ScreenEffectData()> screenEffectData;
        /// The engine clock in seconds that the wavy blur follows; null: QueryTimer's.
        std::function<double()> clock;
        /// The frame clock's ResetTime (frames per update, 0: free running); null: only the global
        /// frames-per-update value is cleared.
        std::function<void(float framesPerUpdate)> resetClock;
    };

    /// One sampler stage as last sent to the device (the device textures complete it).
    struct SamplerStageCache {
        static constexpr uint32_t kNotSent = 0xFFFFFFFFu;
        uint32_t stage = 0;
        host::GfxDevice* device = nullptr;
        host::GfxTexture* texture = nullptr;
        uint32_t values[host::kGfxSamplerStateCount] = {};
    };

    /// Runs the engine renderer's constructor, then sets the level-of-detail render level 8, the
    /// lighting type 2 and the level-of-detail texture setting 0. No device object is made.
    D3D_Renderer_Z();
    /// Frees the renderer's own memory; Close must have released the device objects before.
    ~D3D_Renderer_Z() override;

    void SetEnvironment(Environment environment)
    {
        env = std::move(environment);
        shaders.SetFolders(env.shaderFolder, env.shaderCacheFolder);
    }

    /// Creates the device at width x height for the video options; false after any failure, each
    /// having shown its own message (the caller then shows its fatal message and ends the program).
    virtual bool CreateDevice(int32_t width, int32_t height, uint32_t adapter, bool allowHardwareVertexProcessing);
    /// The mode switches of a running device: each resets the device into the mode and places the
    /// window. True when the device runs in the mode afterwards; the full-screen display bit always
    /// follows the mode the device has. Without a device they change nothing and report false.
    virtual bool SetFullScreen();
    virtual bool SetWindowed();
    virtual void SwitchFullScreen();
    /// Stored as given; CreateDevice checks it against the device.
    virtual void SetMultisampleType(uint32_t type);
    virtual uint32_t GetMultisampleType();

    /// Releases the rings, the quad buffers, every pooled buffer, the device textures, the shader
    /// objects, then the device and the adapter.
    void Close() override;
    bool MinimizePoolBuffer() override;
    /// The current viewport's five values with the second negated (the device's y runs down).
    void GetCameraParams(CameraParams& out) override;
    /// False, outputs untouched, when the viewport's camera does not resolve; otherwise its screen
    /// scales and centre as (x scale, -y scale, 1, centre x, centre y).
    bool GetViewportCameraParams(int32_t index, CameraParams& out) override;
    /// Stores the three values as given and sends the ramp built from them (GammaRamp.h).
    void SetGammaRamp(float brightness, float contrast, float gamma) override;
    void SetBrightness(float value) override;
    void SetContrast(float value) override;
    void SetGamma(float value) override;
    float GetBrightness() override { return brightness; }
    float GetContrast() override { return contrast; }
    float GetGamma() override { return gammaValue; }
    /// A wrapper from the pool with a device buffer made for the flags; the wrapper is returned
    /// even when the device refuses the buffer (it then has none).
    VertexBuffer_Z* CreateVertexBuffer(uint32_t size, uint32_t flags) override;
    IndexBuffer_Z* CreateIndexBuffer(uint32_t count, uint32_t flags) override;
    /// Gives the wrapper back to its pool (its device buffer is released); nothing for null.
    void ReleaseVertexBuffer(VertexBuffer_Z* buffer) override;
    void ReleaseIndexBuffer(IndexBuffer_Z* buffer) override;
    void OptimizeVertices(const uint16_t* faces, int32_t faceCount, int32_t vertexCount, bool indices32,
                          uint32_t* remap) override;
    void OptimizeFaces(const uint16_t* faces, int32_t faceCount, int32_t vertexCount, bool indices32,
                       uint32_t* remap) override;
    /// Asks for a screen capture at the end of the frame (flag kFlagFrameCapture).
    void RequestCapture(const char* fileName) override;

    /// Stream 0 becomes the wrapper's buffer; always sent.
    void SetVertexStream(VertexBuffer_Z* buffer, uint32_t stride);
    /// Sent only when the buffer differs from the bound one; null forgets the binding unsent.
    void SetIndexBuffer(IndexBuffer_Z* buffer);
    /// Forgets every binding and unbinds stream 0 on the device.
    void ForgetStreamBindings();
    /// Frees the index pool, then the vertex pool, with every buffer their wrappers still hold.
    void ReleaseAllBuffers();
    /// The second immediate ring's two vertex buffers and its quad index buffer; nothing when made.
    void CreateRingBuffers();
    void CreateParticleRingBuffers();
    void ReleaseRingBuffers();
    void ReleaseParticleRingBuffers();
    /// The device's default states, after creation and after every reset.
    void SetDefaultDeviceStates();

    host::GfxAdapter* GetAdapter() const { return direct3D.get(); }
    host::GfxDevice* GetDevice() const { return device.get(); }
    const host::GfxPresentParams& GetPresentParams() const { return presentParams; }
    const host::GfxCaps& GetDeviceCaps() const { return deviceCaps; }
    const AdapterIdentifier& GetAdapterIdentifier() const { return adapterIdentifier; }
    DeviceType GetDeviceType() const { return deviceType; }
    host::GfxFormat GetDepthStencilFormat() const { return depthStencilFormat; }
    uint32_t GetBehaviourFlags() const { return behaviourFlags; }
    uint8_t GetHdrSetting() const { return hdrSetting; }
    const DynArray_Z<ShaderProfile, 8>& GetPixelProfiles() const { return pixelProfiles; }
    const DynArray_Z<ShaderProfile, 8>& GetVertexProfiles() const { return vertexProfiles; }
    const BufferWrapperPool<D3DTnL_VertexBuffer_Z>& GetVertexPool() const { return vertexPool; }
    const BufferWrapperPool<D3DTnL_IndexBuffer_Z>& GetIndexPool() const { return indexPool; }
    const QuadRingBuffers& GetSecondRing() const { return secondRing; }
    const ParticleVertexRing& GetParticleRing() const { return particleRing; }
    /// The particle ring's batches (ParticleVertexRing), written between the frame's opening and
    /// the close of the immediate rings.
    float* BeginParticleBatch(const ParticleBatchRequest& request) override;
    void CloseParticleBatch(int32_t written) override;
    const SamplerStageCache& GetSamplerStage(int stage) const { return samplerStages[stage]; }
    uint16_t GetAppliedStateBits() const { return appliedStateBits; }
    /// Sends the device states of the bits that changed (the ds_ bits of a draw record).
    void ApplyStateBits(uint16_t bits);
    bool IsStreamKnown(int slot) const { return streamSlots[slot].known; }
    const IndexBuffer_Z* GetCurrentIndexBuffer() const { return currentIndexBuffer; }

    // Device textures, render targets, screen copies and the back-buffer grab
    // (D3D_Renderer_Z_Textures.cpp, D3D_Renderer_Z_Targets.cpp).
    /// A one-level render-target texture in a new table entry without owner; -1 when refused.
    int32_t CreateTargetTexture(uint32_t width, uint32_t height, host::GfxFormat format);
    /// The bitmap's texture (pool Default for render targets), its pixels uploaded when managed;
    /// the bitmap keeps the new index. -1, the bitmap unchanged, for formats without a device
    /// texture and when the device refuses it. Takes the renderer lock.
    int32_t CreateBitmapTexture(uint32_t usage, Bitmap_Z& bitmap, host::GfxPool pool);
    /// A depth-stencil surface for a BM_D24X8 bitmap; -1 for other formats or when refused.
    int32_t CreateDepthTarget(Bitmap_Z& bitmap);
    /// Releases the entry's texture and surface and frees the index; nothing for -1. The owner's
    /// index is left to the caller.
    void ReleaseTexture(int32_t textureIndex) override;
    /// Every texel of every level of the entry's texture := the colour (red, green, blue, alpha).
    void FillTexture(int32_t index, const float (&colour)[4]);
    /// Copies rowCount packed rows of rowBytes into level 0 of the bitmap's texture at its pitch.
    void UpdateTextureRows(const Bitmap_Z& bitmap, const uint8_t* source, uint32_t rowCount, uint32_t rowBytes);
    host::GfxTexture* GetTexture(int32_t index);
    host::GfxSurface* GetTextureSurface(int32_t index);
    host::GfxTexture* GetBitmapTexture(const Bitmap_Z& bitmap);
    /// Binds the bitmap (the default bitmap while it is missing or streaming), uploading it first
    /// when it has no texture, with its level-of-detail bias. The stage's record, or null when
    /// nothing could be bound and the stage had no texture.
    SamplerStageCache* BindBitmap(uint32_t stage, Bitmap_Z* bitmap);
    using Renderer_Z::BindTexture;
    /// The entry's texture (none for -1) on the stage; sent only on change.
    void BindTexture(uint32_t stage, int32_t index);
    void SetSamplerStateCached(uint32_t stage, host::GfxSamplerState state, uint32_t value);
    void SetLinearFilters();
    void SetPointFilters();
    /// Level 0 (of the cube face when face >= 0) of the entry's texture becomes render target
    /// number renderTarget; nothing for -1.
    void BindTargetTexture(int32_t index, int32_t face, uint32_t renderTarget);
    /// Target 0 := the override target, else the viewport target, else the back buffer; target 1 := none.
    void BindDefaultTargets();
    void BindViewportTarget();
    /// Copies the back buffer into *pixels (allocated with malloc when null; the caller frees it):
    /// packed rows, top first or bottom first, 4 bytes a pixel for 32-bit formats, else 3.
    bool GrabBackBuffer(uint8_t** pixels, uint32_t& width, uint32_t& height, uint8_t& depth, bool bottomUp);
    Material_Z* GetShadowSliceMaterial(int32_t slice) override;
    Bitmap_Z* GetShadowSliceZBuffer(int32_t slice) override;
    /// The shadow slice target: S x 4S, S = 2048 with "-HS" on the command line, else 1024.
    Bitmap_Z* GetShadowTarget(int32_t slice) override;
    Bitmap_Z* GetSpotShadowTarget() override;
    Bitmap_Z* GetSpotShadowZBuffer() override;
    Material_Z* GetSpotShadowMaterial() override;
    Bitmap_Z* GetCubeMapZBuffer(int32_t face) override;
    /// The target a face of the environment cube (0 to 5: +x, -x, +y, -y, +z, -z) is drawn into:
    /// the cube itself, the face going with the target switch; null for any other face.
    Bitmap_Z* GetCubeMapBitmapOf(int32_t face) override;
    Bitmap_Z* GetCubeMapBitmap() override;
    Material_Z* GetCubeMapMaterial() override;
    Bitmap_Z* GetGBufferBitmap() override;
    Material_Z* GetGBufferMaterial() override;
    Bitmap_Z* GetZBufferBitmap() override;
    Material_Z* GetZBufferMaterial() override;
    Bitmap_Z* GetLightBufferBitmap() override;
    Material_Z* GetLightBufferMaterial() override;
    /// The device textures of the depth copy and of the G-buffer as they stand, never made here:
    /// -1 while the passes that make them have not.
    int32_t GetDepthCopyTexture() const;
    int32_t GetGBufferTexture() const;
    /// The index-th of the six rendered bitmaps, or null.
    Bitmap_Z* GetRenderedBitmap(int32_t index);
    const DeviceTextureTable& GetTextureTable() const { return textureTable; }
    const ScreenTargets& GetScreenTargets() const { return screenTargets; }
    ScreenTargets& GetScreenTargets() { return screenTargets; }
    float lodBiasOffset = -1.0f;        ///< added to every bitmap's level-of-detail bias
    // Shader programs and vertex declarations (D3D_Renderer_Z_Shaders.cpp). Flag strings as
    // NormalizeShaderFlags takes them ("bEnvmap+bSpecular", "-bSpecular", "bCompil").
    PShaderDecl_Z* DeclarePixelShader(const char* source, const char* entryPoint,
                                      std::initializer_list<const char*> flags = {});
    VShaderDecl_Z* DeclareVertexShader(const char* source, const char* entryPoint,
                                       std::initializer_list<const char*> flags = {});
    VertexDeclRegistry::Entry* DeclareVertexDecl(std::span<const VertexElement9> list, const char* name);
    PShaderDecl_Z* GetLoadedPixelShader(PShaderDecl_Z* program);
    VShaderDecl_Z* GetLoadedVertexShader(VShaderDecl_Z* program);
    /// Releases every loaded program whose source or include files changed; they load again at next use.
    void UpdateResource() override;
    /// The device, adapter key and profile lists that program loads use.
    ShaderTarget GetShaderTarget() const;
    ShaderRegistry& GetShaders() { return shaders; }
    VertexDeclRegistry& GetVertexDecls() { return vertexDecls; }
    DynArray_Z<ShaderProfile, 8>& GetPixelProfiles() { return pixelProfiles; }
    DynArray_Z<ShaderProfile, 8>& GetVertexProfiles() { return vertexProfiles; }

    // Render packets (D3D_Renderer_Z_Packets.cpp): the frame pools, the record template's
    // bookkeeping and the packets' execution on the device.
    /// A packet of the type from the current pool set, made the template's current one.
    ObjConstant_Z* AllocPacket(PacketType type) override;
    /// Forgets the template's current packets whose registers the type's packets overwrite.
    void InvalidateOverlapping(PacketType type) override;
    /// The frame opening's packet work, under the renderer lock: pools, default packets, both blocks.
    void ResetPacketFrame();
    /// A packet taken while the frame executes (the passes' visibility and viewport packets).
    ObjConstant_Z* AllocExecutionPacket(PacketType type) { return packetManager.AllocForExecution(type); }
    /// Sends one packet for the slot it sits in: its registers and the device state it carries.
    void ApplyPacket(ObjConstant_Z& packet, PacketType slot);
    /// Applies the packets of the record's block that differ from the applied block, then the pixel
    /// constants fed from them; the program changed when it differs from lastProgram (null: none).
    void ApplyPacketState(const PacketStateBlock& record, const PShaderDecl_Z* program,
                          const PShaderDecl_Z* lastProgram);
    PacketManager& GetPacketManager() { return packetManager; }
    const PacketStateBlock& GetPacketTemplate() const { return drawState.packets; }
    const PacketStateBlock& GetAppliedPackets() const { return appliedPackets; }

    // The frame bracket and its execution (D3D_Renderer_Z_Frame.cpp).
    static constexpr int kPassKinds = 26;
    static constexpr int kRecordBanks = 2;
    /// Opens the frame: a lost device is tested (and reset when it can be), the lists emptied.
    void BeginRender() override;
    /// The engine's end of frame, then every recorded list executed in one scene, and Present.
    void EndRender(float dt) override;
    /// Empties the lists and the packet pools of both banks so that nothing refers to a resource.
    void FlushFrame() override;
    /// The engine's drawing of the viewports, skipped while the device is lost or the last
    /// BeginScene failed.
    void Draw(float dt) override;
    /// Prepares the viewport's packets (device viewport, overlap clear, post-processing settings,
    /// camera, filters, scattering), then the engine's drawing of it.
    void DrawViewport(int32_t index, float dt) override;
    /// A viewport packet for the rectangle in the record template.
    void BuildRecordViewportPacket(int32_t x, int32_t y, int32_t width, int32_t height);
    /// The effective near plane of the last viewport set up; 0.05 until one is.
    float GetNearPlaneGlobal() const { return nearPlaneGlobal; }
    /// Executes the lists of the recording bank, writes a requested capture and presents. Runs
    /// inside EndRender, with the bank index switched to the other bank.
    void RenderFrame();
    bool IsDeviceLost() const { return deviceLost != 0; }
    bool IsSceneBegun() const { return sceneBegun != 0; }
    uint8_t GetBankIndex() const { return bankIndex; }
    uint8_t GetPacketFrameIndex() const override { return bankIndex; }
    uint8_t GetCurrentPassKind() const { return currentPassKind; }
    const uint8_t* GetPassEnables() const { return passEnabled; }
    /// The number given to the next numbered capture.
    int32_t GetCaptureCounter() const { return captureCounter; }
    const DrawRecordSorter& GetSorter() const { return sorter; }
    /// Records executed by the last RenderFrame, chained ones included.
    uint32_t GetExecutedRecordCount() const { return executedRecords; }
    const DrawRecordList& GetRecordList(int32_t viewport, int32_t bank) const { return recordLists[viewport][bank]; }
    DrawRecordList& GetRecordList(int32_t viewport, int32_t bank) { return recordLists[viewport][bank]; }
    /// The live-service library's per-frame entry; empty here, since our stand-in draws nothing.
    void RenderLiveService() {}

    // Recording (D3D_Renderer_Z_Records.cpp): every call edits the record template or appends it.
    int32_t BeginDrawRecord(PrimitiveRecord* primitive, uint8_t shaderMode) override;
    /// BeginDrawRecord, chained after previous (-1: a chain head).
    int32_t BeginChainedDrawRecord(int32_t previous, PrimitiveRecord* primitive, uint8_t shaderMode) override;
    /// The bitmap as texture reference index when its payload is present for the draw distance.
    void SetTextureOverride(Bitmap_Z* bitmap, int32_t index) override;
    int32_t GetRecordCount() override;
    /// A reset primitive record from the current viewport's blocks, valid until the frame opening.
    PrimitiveRecord* AllocPrimitiveRecord();
    /// An occlusion query of the renderer's query square at the position (size 32), recorded with
    /// its visibility packet; the records chained after it draw only when it finds pixels. Its index.
    int32_t RecordOcclusionQuery(const Vec3f& position) override;
    /// The renderer's query square, made with the device; null before.
    const PrimitiveRecord* GetQueryPrimitive() const { return queryPrimitive.vertexBuffer ? &queryPrimitive : nullptr; }
    /// The screen effects' radial grid (an indexed strip) and the unit quad, made with the device;
    /// null before. Their users copy them and give the copy its geometry class; the sprite records
    /// (classes 11 and 12), which carry no vertices, draw the unit quad's.
    const PrimitiveRecord* GetRadialGrid() const { return radialGrid.vertexBuffer ? &radialGrid : nullptr; }
    const PrimitiveRecord* GetUnitQuad() const { return unitQuad.vertexBuffer ? &unitQuad : nullptr; }
    void BeginGBufferPass() override;
    void QueueClear(int32_t x, int32_t y, int32_t width, int32_t height, const Float4* colour, float z,
                    uint32_t stencil, uint32_t flags) override;
    void SetMaterial(Material_Z* material) override;
    /// The projection of the following records (type 3, transposed).
    void SetProjection(const Mat4x4& projection) override;
    /// A viewport packet for the rectangle, keeping the current one's camera registers.
    void SetViewportRect(int32_t x, int32_t y, int32_t width, int32_t height) override;
    /// The view from the camera matrix's inverse, its translation as the camera position.
    void SetViewPosition(const Mat4x4& camera) override;
    void SetViewMatrix(const Mat4x4& matrix, const Vec3f& position) override;
    /// The object matrix (type 12) relative to the camera position of the current view packet;
    /// with a second matrix and a viewport packet, its position is the viewport's eye position
    /// through the second matrix.
    void SetWorldMatrix(const Mat4x4& matrix, const Mat4x4* second = nullptr) override;
    /// The same object matrix packet, for the generated world's layer items (no node).
    void SetObjectMatrix(const Mat4x4& matrix, Node_Z* node) override;
    // Object lighting (D3D_Renderer_Z_Lighting.cpp).
    /// Light count and omni packets 23 to 25 of the template, the lights' spot maps as texture
    /// references 10 to 12.
    void SetOmniLights(const DrawInfo& info) override;
    /// The omni lights, then the light packet (camera and alpha, sun direction in the node's frame
    /// and scale, sun and ambient colours, the secondary light), the fog packet of the object's fog
    /// volume and its radiosity maps as references 2 and 3.
    bool SetObjectLighting(const DrawInfo& info) override;
    /// The trigger records of the post-processing and stencil-shadow passes (viewports 0 to 3).
    void QueuePostPasses(int32_t viewport);
    /// The engine's viewport drawing hands its context over once the world is recorded.
    void QueueScenePasses(DrawContext& context) override;

    // Immediate drawing (D3D_Renderer_Z_Immediate3D.cpp, _ImmediateScreen.cpp, _ScreenShapes.cpp):
    // shapes written into the rings' buffers and recorded like everything else.
    /// Reserves count 40-byte vertices (type 4 list, 5 strip, 200 quad list) for the caller to write;
    /// null, with a log line, for a count that no buffer holds.
    float* BeginPrimitive(int32_t type, int32_t unused1, int32_t count, int32_t unused2) override;
    /// Records the shape with usedCount of its vertices; the rest goes back to the ring.
    void EndPrimitive(int32_t usedCount) override;
    void DrawTriangle(const ImmediateVertex& a, const ImmediateVertex& b, const ImmediateVertex& c) override;
    /// triangleCount + 2 vertices as a strip, blended when a vertex alpha is below 1.
    void DrawTriangleStrip(const ImmediateVertex* vertices, int32_t triangleCount) override;
    /// The same strip drawn over the final picture.
    void DrawStripOverlay3D(const ImmediateVertex* vertices, int32_t triangleCount);
    /// A screen line at the depth (the fourth value is the depth here).
    void DrawLine2D(const Vec2f& from, const Vec2f& to, const Float4& colour, float depth) override;
    /// A line between two view-space points, projected with the current projection and viewport.
    void DrawLine3D(const Vec3f& from, const Vec3f& to, const Float4& colour, bool depthTested, int32_t) override;
    /// A projected cross of two lines of +-halfSize pixels; nothing behind the camera.
    void DrawPoint3D(const Vec3f& point, const Float4& colour, float halfSize, bool depthTested) override;
    void DrawQuad2D(const Vec2f (&corners)[4], Bitmap_Z* texture, const Vec3f (&colours)[4], const Vec2f (&uv)[4],
                    float depth, float alpha, int32_t depthTest) override;
    void DrawRect2D(const Vec2f& topLeft, const Vec2f& bottomRight, const Vec2f& uv0, const Vec2f& uv1,
                    const Float4& colour0, const Float4& colour1, float depth, int32_t depthTest) override;
    void DrawTriangle2D(const Vec2f (&points)[3], const Float4& colour, float depth) override;
    /// A fan of triangleCount triangles around the first of triangleCount + 2 points.
    void DrawPolygon2D(const Vec2f* points, int32_t triangleCount, const Float4& colour, float depth) override;
    void DrawTriangles2D(const Vec2f* points, int32_t triangleCount, const Float4& colour, float depth);
    /// triangleCount + 2 points as one strip.
    void DrawStrip2D(const Vec2f* points, int32_t triangleCount, const Float4& colour, float depth);
    /// Space for count screen vertices that the caller writes (type 2 line list, 5 strip); null when
    /// the shape cannot be placed. EndShape2D gives back what was not written.
    ScreenVertex* BeginShape2D(const Vec3f& first, int32_t count, bool transparent, int32_t type, uint8_t shaderMode);
    void EndShape2D(const Vec3f& last, int32_t usedCount);
    /// BeginShape2D at the first vertex's position, in shader mode 0; the layer is the screen
    /// ring's own.
    Vertex2D* BeginPrimitive2D(const Vertex2D& first, int32_t count, bool blend, int32_t type, uint16_t layer) override;
    void EndPrimitive2D(Vertex2D* vertices, int32_t count) override;
    /// DrawStrip2D at the depth raised to kMinStripDepth.
    void DrawColoredStrip2D(const Vec2f* points, int32_t triangleCount, const Float4& colour, float depth) override;
    /// Closes the open buffer of every ring, without switching banks.
    void CloseImmediateRings() override;
    const QuadRingBuffers& GetWorldRingBuffers() const { return secondRing; }
    const WorldRingWriter& GetWorldRing() const { return worldRing; }
    const ScreenRing& GetScreenRing() const { return screenRing; }

    // Screen text (D3D_Renderer_Z_ScreenText.cpp).
    /// The text glyph by glyph as screen rectangles; "\n" and "~" start a line 11 pixels lower,
    /// "^" and three digits scale the colour, 0xA3 right-aligns, 0xB5 switches the outline.
    void DrawString(const Vec2f& position, const char* text, const Float4& colour, float depth, float unused,
                    int32_t depthTest) override;
    /// Marks the renderer's resources, the screen font's material among them, for the handle check.
    void MarkResources();
    Handle_Z GetFontMaterial() const { return fontMaterial; }
    const ScreenGlyph& GetGlyph(uint8_t code) const { return glyphs[code]; }
    /// The colour of the outline copies of every renderer.
    static Float4 outlineColour;

    // Execution of one record (D3D_Renderer_Z_Execute.cpp).
    bool ExecuteDrawRecord(const DrawRecord& record);
    bool DrawRecordPrimitive(const DrawRecord& record);
    /// The primitive's own packet, uploaded for the type number it carries (-1: nothing).
    void ApplyOwnPacket(const PrimitiveRecord& primitive);
    /// The passes of the shader set of the key; 0 draws nothing.
    int32_t SelectShaderSet(uint8_t shaderMode, uint32_t geometryClass, uint8_t requestedLighting);
    bool BindPass();
    void NextPass();
    /// Draws user-memory vertices of 24 bytes (geometry class 16) with every pass of the shader set
    /// of the mode, lit as the renderer's lighting type; the stream bindings are forgotten after.
    void DrawScreenPrimitive(uint16_t primitiveType, const void* vertices, uint32_t primitiveCount,
                             uint8_t shaderMode);
    void ApplyMaterialBlend(uint32_t materialFlags);
    uint32_t GetAppliedBlendFlags() const { return appliedBlendFlags; }
    uint32_t GetLastShaderKey() const { return lastShaderKey; }
    const PacketStateBlock& GetExecutionPackets() const { return executionPackets; }

    // The shader set tree and the variant table that fills it (ShaderVariantTable.cpp).
    /// Builds the whole table into an empty tree, then sets the compile progress to 0 and makes the
    /// occlusion query when the device offers one (the occlusion-query capability says so).
    void InitShaderVariantTable();
    /// Destroys every shader object: the occlusion query, the set tree, the vertex declarations and
    /// the programs. The next InitShaderVariantTable declares everything anew.
    void ReleaseShaderObjects();
    ShaderSetTree& GetShaderSets() { return shaderSets; }
    host::GfxQuery* GetOcclusionQuery() const { return occlusionQuery.get(); }

    DeviceCapabilities capabilities;
    uint32_t textureQuality = 0;        ///< "VideoTextureQuality" (0 to 2)

private:
    bool OpenDirect3D();
    bool ReadDeviceCaps(uint32_t adapter);
    bool SelectDeviceFormats();
    void SelectDepthFormat();
    void CheckMultisampleType();
    void ChooseBehaviourFlags(bool allowHardwareVertexProcessing);
    void FillPresentParams(int32_t width, int32_t height);
    bool CreateDeviceWithRetries();
    bool SetDefaultViewportAndClear();
    void CreateDeviceObjects();
    uint32_t ReadVideoOption(const char* name, uint32_t defaultValue) const;
    void Wait(uint32_t milliseconds);
    void ShowVideoModeError();
    void SendGammaRamp();

    // The objects of the device that later work completes, in their creation order.
    void CreateScreenTargets();
    void CreateScreenFont();
    void CreateImmediateRings();
    void BuildBuiltinPrimitives();
    void BuildQueryPrimitive();
    void BuildRadialGrid();
    void BuildUnitQuad();
    void ApplyWindowMode();
    void ResetRecordTemplates();
    void ResetFrameState();
    void ReleaseShaderCaches();
    void ReleaseImmediateRings();
    void ReleaseDeviceTextures();

    void ResetSamplerStages();
    void ForgetScreenTargets();
    bool MakeScreenTarget(int32_t& index, uint32_t width, uint32_t height, host::GfxFormat format, const char* name);
    bool FailScreenTarget(const char* name);
    void ReleaseEntry(DeviceTextureEntry& entry);
    void MakeNamedTarget(Bitmap_Z& bitmap, uint8_t format, int32_t width, int32_t height, uint16_t kind,
                         bool releaseOld);
    void MakeQuadRing(QuadRingBuffers& ring, uint32_t vertexBytes);
    void ReleaseQuadRing(QuadRingBuffers& ring);
    void FillQuadIndices(IndexBuffer_Z& buffer);
    template <class Wrapper>
    void MakeDeviceBuffer(Wrapper& wrapper, uint32_t size, uint32_t flags);

    Environment env;
    std::unique_ptr<host::GfxAdapter> direct3D;
    std::unique_ptr<host::GfxDevice> device;
    host::GfxPresentParams presentParams;
    host::GfxCaps deviceCaps;
    AdapterIdentifier adapterIdentifier;
    uint32_t adapterOrdinal = 0;
    DeviceType deviceType = DeviceType::Hal;
    host::GfxFormat displayFormat = host::GfxFormat::X8R8G8B8;
    host::GfxFormat backBufferFormat = host::GfxFormat::A8R8G8B8;
    host::GfxFormat depthStencilFormat = host::GfxFormat::D16;
    uint32_t multisampleType = 0;
    uint32_t behaviourFlags = 0;
    uint8_t hdrSetting = 0;
    float brightness = 0.0f;
    float contrast = 1.0f;
    float gammaValue = 1.0f;
    DynArray_Z<ShaderProfile, 8> pixelProfiles;
    DynArray_Z<ShaderProfile, 8> vertexProfiles;
    int32_t currentBlendSetting = -1;
    float lightingScales[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    uint16_t appliedStateBits = kStateBitsResendAll;
    SamplerStageCache samplerStages[kSamplerStages];
    QuadRingBuffers secondRing;
    ParticleVertexRing particleRing;
    BufferWrapperPool<D3DTnL_VertexBuffer_Z> vertexPool;
    BufferWrapperPool<D3DTnL_IndexBuffer_Z> indexPool;
    D3DTnL_IndexBuffer_Z* currentIndexBuffer = nullptr;
    /// Stream bindings as last sent; a slot not `known` must be sent again whatever it holds.
    struct StreamSlot {
        D3DTnL_VertexBuffer_Z* buffer = nullptr;
        bool known = false;
    };
    StreamSlot streamSlots[kStreamSlots];
    /// Guards the texture table, the packet pools' reset and the shader lists (loader and
    /// shader-compilation threads beside the main thread).
    std::mutex rendererLock;
    DeviceTextureTable textureTable;
    ScreenTargets screenTargets;
    /// After the device: destroyed first, so their device objects go back to a live device.
    ShaderRegistry shaders;
    VertexDeclRegistry vertexDecls;
    ShaderSetTree shaderSets;
    std::unique_ptr<host::GfxQuery> occlusionQuery;

    // Frame state.
    void CheckLostDevice();
    void FillThreadViewportPacket(const Viewport_Z& viewport, float time);
    void SetUpViewportCamera(int32_t index, const Viewport_Z& viewport);
    float nearPlaneGlobal = 0.05f;
    Vec3f cameraRight{1.0f, 0.0f, 0.0f};
    Vec3f cameraUp{0.0f, 1.0f, 0.0f};
    void OpenFrame(uint8_t flag);
    void ForgetExecutorBindings();
    void BindMaterialSamplers(const PShaderDecl_Z& pixel);
    void BindSpecialSamplers(const PShaderDecl_Z& pixel);
    void SetSamplerFilters(uint32_t stage, host::GfxTextureFilter minFilter, host::GfxTextureFilter magFilter,
                           host::GfxTextureFilter mipFilter);
    void SetSamplerAddress(uint32_t stage, uint32_t addressU, uint32_t addressV);
    void RestorePassState();
    void ExecuteList(int32_t viewport, DrawRecordList& list);
    void BuildPassEnables(int32_t viewport);
    /// The frame's clear colour (the global colour), opaque.
    host::GfxColor FrameClearColour() const;
    void WriteCapture();
    void ReleaseForReset();
    uint8_t deviceLost = 0;
    uint8_t sceneBegun = 0;
    uint8_t frameOpen = 0;
    uint8_t bankIndex = 0;
    uint8_t currentPassKind = 1;
    uint8_t passEnabled[kPassKinds] = {};
    int32_t captureCounter = 0;
    uint32_t executedRecords = 0;
    std::string captureName;            ///< a named capture's host path; empty: a numbered one
    DrawRecordList recordLists[kViewportCount][kRecordBanks];
    DrawRecordSorter sorter;
    PrimitiveRecordBlocks primitiveBlocks[kViewportCount][kRecordBanks];
    PrimitiveRecord queryPrimitive;
    PrimitiveRecord radialGrid;
    PrimitiveRecord unitQuad;

    // Executor state, forgotten at every frame opening.
    Material_Z* currentMaterial = nullptr;
    Material_Z* boundMaterial = nullptr;
    uint32_t appliedBlendFlags = 0xFFFFFFFFu;
    const DrawRecord* executing = nullptr;
    PacketStateBlock executionPackets;  ///< the packets of the record being executed
    uint32_t lastShaderKey = 0xFFFFFFFFu;
    ShaderSet* lastShaderSet = nullptr;
    ShaderSet* currentSet = nullptr;
    int32_t passIndex = 0;
    int32_t passCount = 0;
    uint16_t savedPassBits = 0;
    int32_t forcedShaderMode = 0;
    uint32_t featureFlags = 0;
    PShaderDecl_Z* boundPixelShader = nullptr;
    VShaderDecl_Z* boundVertexShader = nullptr;
    VertexDeclRegistry::Entry* boundDeclaration = nullptr;
    VertexBuffer_Z* lastVertexBuffer = nullptr;
    IndexBuffer_Z* lastIndexBuffer = nullptr;

    // Immediate drawing.
    void OpenImmediateRings();
    bool TakeWorldBuffer();
    void CloseWorldBuffer();
    void CloseQuadRing(QuadRingBuffers& ring);
    float* ReserveWorldShape(int32_t count, int32_t type, uint8_t kind, bool opaque);
    void RecordWorldShape(int32_t usedCount);
    void DrawWorldStrip(const ImmediateVertex* vertices, int32_t triangleCount, uint8_t kind);
    bool TakeScreenBuffer();
    void CloseScreenBuffer();
    void CloseScreenBatch();
    ScreenVertex* PlaceScreenShape(int32_t vertices, int32_t slots, uint16_t bits, int32_t type, uint8_t shaderMode);
    ScreenVertex* BeginScreenStrip(const Vec3f& first, int32_t vertices, uint16_t bits, uint8_t shaderMode = 0);
    void EndScreenStrip(const ScreenVertex* end);
    void DrawScreenLine(const Vec3f& from, const Vec3f& to, uint32_t colour, uint16_t bits);
    bool ProjectToScreen(const Vec3f& point, Vec3f& out);
    uint16_t ScreenShapeBits(float& alpha, bool depthTest) const;
    WorldRingWriter worldRing;
    ScreenRing screenRing;
    Handle_Z fontMaterial;
    ScreenGlyph glyphs[256];

    // Render packets.
    void BindPacketStream(uint32_t stream, VertexBuffer_Z* buffer, uint32_t stride);
    PacketManager packetManager;
    PacketStateBlock appliedPackets;    ///< the packets as last applied to the device

    // Render passes and screen effects (D3D_Renderer_Z_Passes.cpp, D3D_Renderer_Z_ScreenEffects.cpp).
public:
    /// Bit of the flag word that draws the high-dynamic-range chain's targets over the picture.
    static constexpr uint32_t kFlagHdrDebugView = 0x40;
    /// The device work at the start of a pass kind (and at the end of the shadow-volume pass);
    /// nothing when the kind is the current one.
    void PassTransition(uint8_t kind, const FrameContext& context);
    /// The context of a list: the rectangle and flags of its first record's thread-viewport packet.
    FrameContext MakeFrameContext(int32_t viewport, const DrawRecordList& list) const;
    /// One textured rectangle on the current render target: source corners in units of size,
    /// destination corners in the units of the viewport packet, the colour r, g, b, a.
    void DrawScreenQuad(const Vec2f& size, const Float4& colour, const Vec2f& source0, const Vec2f& source1,
                        const Vec2f& destination0, const Vec2f& destination1, float depth, uint8_t shaderMode);
    /// A new viewport packet for the rectangle in packet slot 0 of the execution block.
    void BuildViewportPacket(int32_t x, int32_t y, int32_t width, int32_t height);
    /// The stencil states that count the shadow volumes, after clearing the stencil.
    void BeginShadowVolumeStencil();
    /// The stencil and depth states of normal drawing.
    void EndShadowVolumeStencil();
    /// Flag 0x10: the screen copy drawn twice more, faintly, a pixel right and a pixel down.
    void DrawScreenSmear(const FrameContext& context);
    /// Flag 0x8000 without high dynamic range: the radial blur of the motion-blur parameters.
    void DrawRadialBlur(const FrameContext& context);
    /// Flag 0x80: the radial blur that wobbles with the clock.
    void DrawWavyRadialBlur(const FrameContext& context);
    /// Flag 0x8000 after the high-dynamic-range chain: the last picture through the motion blur,
    /// over the trail of the frames before it.
    void DrawHdrMotionBlur(const FrameContext& context);
    /// Renderer flag 0x1000 (the cut-scenes' screen blur): the viewport's final picture blurred
    /// back over itself in the screen-blur colour, by the screen-blur amount.
    void DrawScreenBlur(const FrameContext& context);

private:
    /// The reduced copy as texture 0, drawn blended over the viewport's own target and area.
    void BeginShrunkCopyOverlay(const FrameContext& context);
    /// The shadow colour over the pixels that the shadow volumes left counted in the stencil; with
    /// nothing counted since the stencil was cleared, no pixel is, and no quad is drawn.
    void DarkenShadowedPixels(const FrameContext& context);
    bool CopySceneToScreenCopy();
    void PostProcess(const FrameContext& context);
    void HdrChain(const FrameContext& context);
    void HdrWholeTargetQuad(int32_t target, uint8_t shaderMode);
    void HdrTargetQuad(int32_t target, const Vec2f& source0, const Vec2f& source1, uint8_t shaderMode);
    void HdrBlurStep(int32_t source, int32_t target, int count, float xScale, float yScale);
    void HdrComposite(const FrameContext& context);
    void HdrDebugView(const FrameContext& context);
    void LdrEffects(const FrameContext& context);
    void LdrGlow(const FrameContext& context, const Material_Z& bloom, Bitmap_Z* whiteTexture);
    void SmearGlowStep(int32_t source, int32_t target, float a, float b);
    void DrawRadialFans(const FrameContext& context, const RadialBlurParams& params, bool wavy);
    /// Copies the motion blur's final picture into the composite's target of this frame, the
    /// next frame's trail.
    void KeepMotionBlurTrail(int32_t picture);
    ScreenEffectData GetScreenEffectData() const;
    /// Level 0 of the entry's texture as render target 0 (target 1 none), noted for the quads.
    void BindPassTarget(int32_t index);
    host::GfxSurface* DefaultTargetSurface();
    void BindPassDefaultTargets();
    void BindPassViewportTarget();
    /// The device's own depth surface back in place after passes that drew without one (the
    /// device only reports the surface currently set, which is then none).
    void RestoreDeviceDepth();
    void ResetBlendToDefault();
    host::GfxSurface* passTarget = nullptr;     ///< render target 0 of the passes' quads
    uint8_t passTexturesBound = 0;  ///< set while a quad without material samples what the pass bound
    /// The stencil may hold a count: since the shadow-volume pass cleared it, a volume was drawn or
    /// a clear wrote a stencil value other than 0.
    uint8_t stencilCounted = 0;

    // Device reset, mode switches and AVI capture (D3D_Renderer_Z_Reset.cpp, D3D_Renderer_Z_Avi.cpp).
public:
    /// The capture file, in the output folder.
    static constexpr const char* kAviFileName = "zob.avi";
    /// Closes a capture in progress, then opens one of bufferCount frame buffers at frameRate frames
    /// a second at the back buffer's size and depth; sets the recording bit and turns the frame-rate
    /// display off. Nothing opens (a ">?" line) when the back buffer cannot be read or the capture
    /// cannot be made.
    void MakeAVI(int32_t bufferCount, int32_t frameRate) override;
    /// Writes the buffered frames and finishes the file, sets the clock free running at time factor
    /// 1 and clears the recording bit; only clears the bit when no capture is open.
    void CloseAVI() override;
    const AviWriter& GetAviWriter() const { return aviWriter; }
    AviWriter& GetAviWriter() { return aviWriter; }
    /// The host path that captures are written to; empty when the output folder gives none.
    static std::string AviFilePath();

private:
    /// Re-creates what a reset destroyed: default states, screen targets, the variant table.
    void RestoreDeviceObjects();
    /// Frame reset, release, Reset into the mode, restore and window placement; true when Reset
    /// succeeded. The presentation mode and the display bit follow the mode the device has.
    bool ResetIntoMode(bool windowed);
    /// Grabs the presented frame into the capture's next buffer (the frame execution, after EndScene).
    void RecordAviFrame();
    AviWriter aviWriter;
    // Background shader compilation (D3D_Renderer_Z_Compile.cpp).
public:
    /// One step of loading the shader sets of the groups (lighting modes) of mask bits 0 to 7: at
    /// most 5 compilations or 100 cache loads. -1 when a set fails, else the part done, 1 at the end.
    float CompileShaderBatch(uint32_t groupMask) override;
    /// Starts the "CompileShader" thread over CompileShaderBatch unless it runs; always true. A
    /// device that creates programs only on its own thread gets the steps from EndRender instead.
    bool StartShaderCompilation(uint32_t groupMask) override;
    /// Loads every program of the set, pixel then vertex per pass; false at a missing or failed one.
    /// compiled tells whether the last program it loaded was compiled from its source.
    bool LoadShaderSet(ShaderSet& set, bool& compiled);
    /// Sets the stop flag and waits for the compile thread's end (Close does).
    void StopShaderCompilation();
    bool IsCompilingShaders() const { return compileRunning; }
    /// Prints the progress on the console at every EndRender until it reaches 1 or below 0 (the
    /// "CompileShaders" command, standing in for the front end's compile dialog).
    void WatchCompileProgress() { compileWatch = true; }

private:
    static uint32_t RunCompileStep(void* renderer);
    void StepCompilationOnMainThread();
    /// A reset frees the shader sets that the batch points to: a compilation under way stops and
    /// drops its batch before (ReleaseForReset), and starts again with its mask once the reset is
    /// through.
    void PauseCompilationForReset();
    void ResumeCompilationAfterReset();
    ShaderSetList compileBatch;
    int32_t compileCursor = 0;
    uint16_t compileGroupMask = 0;
    bool compileRunning = false;        ///< main thread: a thread or the main-thread steps are under way
    bool compileOnMainThread = false;
    bool compileWatch = false;
    bool compileResumes = false;        ///< paused by a reset before its end
    std::unique_ptr<Thread_Z> compileThread;
};
